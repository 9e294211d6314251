/*
 * Runs blocking SNMP exchanges over the socket that SessionChannel holds. send_sync() opens the
 * socket, then _send_and_receive() encodes the PDU, sends it, waits, and decodes the accepted
 * reply into that same PDU, so the PDU is both request and result. A part count other than zero
 * diverts the exchange to fragment_process(), which splits the bindings, runs each part through
 * _send_and_receive() on the same socket, and merges the replies. The broadcast path shares the
 * encoding and the time accounting, but collects replies into a list of new packets and leaves the
 * request PDU's bindings alone.
 */
#include "RequestSession.h"

#include <windows.h>
#include <string.h>
#include "ILurByteBuffer.h"
#include "ILurDataGramSocket.h"
#include "ILurNetworkAddress.h"
#include "ILusCommunityTarget.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpTarget.h"
#include "ILusTranslatorRegistry.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LurLog.h"

namespace {

ILurLogger *snmp_log()
{
    return lur_snmp_log().get();
}

// Turns a null address, or one without text, into an empty string, because the result goes
// straight to %s formats and to strncmp, and neither accepts a null pointer.
const char *address_text(const ILurNetworkAddress *address)
{
    const char *text = address != nullptr ? address->get_address() : nullptr;
    return text != nullptr ? text : "";
}

// Tries of a request: retries + 1.  Retries of -1 give none; values below
// -1 are outside the settings' range and give none too, instead of the
// four billion tries their unsigned reading would give.
uint32_t count_tries(int32_t retries)
{
    if (retries < 0)
        return 0;
    // The cast comes before the addition, so even the largest retries value, 2147483647, gives
    // 2147483648 tries without signed overflow; 2 retries give 3 tries.
    return static_cast<uint32_t>(retries) + 1u;
}

// The time left of a try after the ticks since *mark, in 64 bits: the 32-bit
// tick difference is correct across the tick count's wrap, and the signed
// subtraction can neither wrap below 0 nor overflow.
int64_t reduce_remaining(int64_t remaining, DWORD *mark)
{
    // The clock is read once and serves both as the end of this interval and as the start of the
    // next, so no tick is lost or counted twice between calls.
    DWORD now = GetTickCount();
    // Unsigned subtraction carries over the wrap: from a mark of 0xFFFFFFF0 to a now of 0x00000010
    // it gives 0x20, which is 32 ms.
    DWORD elapsed = now - *mark;
    *mark = now;
    return remaining - static_cast<int64_t>(elapsed);
}

// Narrows the remaining time to the 32-bit time-out that receive() takes. The callers' loops run
// only while the time is above 0, so a zero or negative wait is not passed on.
int32_t wait_slice(int64_t remaining)
{
    return remaining > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(remaining);
}

// A unicast reply counts only from the address and port the request went to;
// anything else on the network could otherwise answer for the agent.
bool is_from_destination(const ILurNetworkAddress *destination, const ILurNetworkAddress *source)
{
    // A datagram whose sender is unknown is treated like a stranger's.
    if (destination == nullptr || source == nullptr)
        return false;
    return destination->get_protocol() == source->get_protocol() &&
           destination->get_port() == source->get_port() && destination->equals(source);
}

size_t varbind_count(const ILusPdu *pdu)
{
    // A PDU without a list counts as one with no bindings, so the split arithmetic needs no null
    // case of its own.
    const ILusVarBindList *list = pdu->get_varbind_list();
    return list != nullptr ? list->count() : 0;
}

// The community of a target; null when it is not a community target or has
// none.
const char *community_of(const ILusSnmpTarget *target)
{
    // The view starts as null so that a target which does not fill it in reads as having no
    // community.
    void *view = nullptr;
    target->query(kTargetViewCommunity, &view);
    return view != nullptr ? static_cast<ILusCommunityTarget *>(view)->get_community() : nullptr;
}

// Whether a decoded broadcast answer is the response to the request: anyone
// on the network can send a datagram to the collecting port, and only a
// response with the request's id and community is an agent's answer.
bool answers_request(const ILusPdu *answer, const ILusSnmpTarget *answer_target, const ILusPdu *request,
                     const ILusSnmpTarget *request_target)
{
    if (answer->get_type() != kPduResponse || answer->get_request_id() != request->get_request_id())
        return false;
    const char *asked = community_of(request_target);
    const char *answered = community_of(answer_target);
    // With a community missing on either side, only two missing ones match. This test also keeps
    // null pointers away from strcmp.
    if (asked == nullptr || answered == nullptr)
        return asked == answered;
    return strcmp(asked, answered) == 0;
}

// Releases a received datagram and its sender.
void drop_datagram(ILurByteBuffer *raw, ILurNetworkAddress *source)
{
    // Either pointer may be null: a failed receive yields no buffer but may still name a sender.
    // The two objects also end differently, one by release() and the other by destroy().
    if (raw != nullptr)
        raw->release();
    if (source != nullptr)
        source->destroy();
}

}  // namespace

RequestSession::RequestSession() {}

RequestSession::~RequestSession() {}

// Valid only for a session created with new; nothing may touch the object after this call.
void RequestSession::destroy()
{
    delete this;
}

ELurStatus RequestSession::unsupported_operation()
{
    return kLurNotSupported;
}

ELurStatus RequestSession::send_sync(ILusPdu *pdu, ILusSnmpTarget *target)
{
    if (pdu == nullptr || target == nullptr || target->get_address() == nullptr)
        return kLurBadArgument;
    // Opening replaces the socket of the previous exchange, so this must come before any send. The
    // parts of a split request then share this socket, because fragment_process() does not open
    // one.
    ELurStatus status = open(target->get_address()->get_protocol(), target->get_local_port());
    if (status != kLurOk)
        return status;
    size_t parts = 0;
    status = _send_and_receive(pdu, target, &parts);
    // The part count decides before the status does: it is nonzero only together with
    // kLurRequestTooBig or kLurReplyTooBig, and then the outcome of the split replaces that
    // status.
    if (parts != 0)
        return fragment_process(pdu, target, parts);
    return status;
}

ELurStatus RequestSession::send_sync(ILusSnmpPacket *packet)
{
    if (packet == nullptr)
        return kLurBadArgument;
    // The PDU and target are taken out for the exchange and put back below whatever the status, so
    // the packet owns them again even after a failure. If either is missing, the inner call gets a
    // null and answers kLurBadArgument.
    ILusPdu *pdu = packet->detach_pdu();
    ILusSnmpTarget *target = packet->detach_target();
    ELurStatus status = send_sync(pdu, target);
    if (pdu != nullptr)
        packet->set_pdu(pdu);
    if (target != nullptr)
        packet->set_target(target);
    return status;
}

ELurStatus RequestSession::send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out)
{
    if (packet == nullptr)
        return kLurBadArgument;
    // Same borrowing as in send_sync(packet): both objects return to the packet on every outcome,
    // while the replies arrive separately through out.
    ILusPdu *pdu = packet->detach_pdu();
    ILusSnmpTarget *target = packet->detach_target();
    ELurStatus status = send_broad_cast_sync(pdu, target, out);
    if (pdu != nullptr)
        packet->set_pdu(pdu);
    if (target != nullptr)
        packet->set_target(target);
    return status;
}

// Needs a socket opened beforehand. An outer loop sends the message once per try and an inner loop
// listens until the try's time is used up, dropping datagrams that do not answer. Every path out
// releases the message, and each received datagram and sender is freed before the next wait.
ELurStatus RequestSession::_send_and_receive(ILusPdu *pdu, ILusSnmpTarget *target, size_t *parts)
{
    size_t ignored_parts = 0;
    if (parts == nullptr)
        parts = &ignored_parts;
    *parts = 0;
    if (pdu == nullptr || target == nullptr || target->get_address() == nullptr)
        return kLurBadArgument;

    ELurStatus status = kLurOk;
    size_t written = 0;
    ILurByteBuffer *message = encode(pdu, target, &status, &written);
    if (message == nullptr) {
        if (status == kLurRequestTooBig) {
            // The bindings that fitted before the overflow give the estimate: with 10 bindings of
            // which 4 fitted, (10 + 3) / 4 gives 3 parts. If all were written and the message
            // still overflowed, the count says nothing useful, so the request is halved.
            size_t count = varbind_count(pdu);
            // Not one binding fitted: no split can help, and the part count
            // would need a division by zero.
            if (written == 0)
                *parts = 0;
            else if (written >= count)
                *parts = 2;
            else
                *parts = (count + written - 1) / written;
        }
        return status;
    }
    size_t length = message->remaining();
    size_t max_size = target->get_max_message_size();
    // A maximum size of 0 means no limit. Otherwise the part count is rounded up: 2500 bytes
    // against a limit of 1000 give 3499 / 1000 = 3. As the length is above the limit here, the
    // result is at least 2 and the split makes progress.
    if (max_size > 0 && length > max_size) {
        message->release();
        *parts = (length + max_size - 1) / max_size;
        return kLurRequestTooBig;
    }

    const ILurNetworkAddress *destination = target->get_address();
    int32_t timeout = target->get_timeout();
    int32_t retries = target->get_retries();
    snmp_log()->print(kInfo, "_send_and_receive(): timeout= %d, retries=%d", timeout, retries);

    uint32_t tries = count_tries(retries);
    bool waited = false;
    // Only the last try decides the result: if one try ends in a decode error and the next hears
    // nothing, the caller gets kLurTimeout. It is also the answer when no try is made at all.
    ELurStatus last = kLurTimeout;
    for (uint32_t attempt = 0; attempt < tries; ++attempt) {
        snmp_log()->print(kDebug, "_send_and_receive(): try %d, destination=%s",
                          static_cast<int>(attempt), address_text(destination));
        // Each try sends the same buffer and therefore the same request id, so a late answer to an
        // earlier try is still accepted during a later one.
        status = send(message, destination);
        // A failed send ends the whole exchange; the remaining tries are not used.
        if (status != kLurOk) {
            message->release();
            return status;
        }
        // The clock starts after the send, so sending does not shorten the wait. A time-out of 0
        // or less sends the message without listening for an answer.
        int64_t remaining = timeout;
        DWORD mark = GetTickCount();
        ELurStatus try_status = kLurTimeout;
        if (remaining > 0)
            waited = true;
        while (remaining > 0) {
            ILurNetworkAddress *source = nullptr;
            ILurByteBuffer *raw = receive(wait_slice(remaining), &source, &status);
            if (raw == nullptr) {
                // A silent rest of the wait overrides an earlier mismatch or decode error in this
                // try. Those results survive only when handling the dropped datagram used up the
                // remaining time.
                if (status == kLurTimeout) {
                    snmp_log()->print(kError, "_send_and_receive(): receive timeout.");
                    try_status = kLurTimeout;
                    break;
                }
                // A datagram too large to receive counts only from the
                // target; from anyone else it is dropped like any stranger's.
                if (source != nullptr && !is_from_destination(destination, source)) {
                    snmp_log()->print(kDebug, "_send_and_receive(): oversized datagram from %s port %u dropped.",
                                      address_text(source), static_cast<unsigned>(source->get_port()));
                    drop_datagram(nullptr, source);
                    try_status = kLurRequestIdMismatch;
                    // The wait goes on with what is left, not with a fresh time-out, so a stream
                    // of foreign datagrams cannot prolong the try.
                    remaining = reduce_remaining(remaining, &mark);
                    continue;
                }
                // Any other receive error, or an oversized datagram from the target itself, ends
                // the exchange without further tries. The source may be null here.
                drop_datagram(nullptr, source);
                snmp_log()->print(kError, "_send_and_receive(): error=%d.", static_cast<int>(status));
                message->release();
                return status;
            }
            snmp_log()->print(kDebug, "_send_and_receive(): receive from %s", address_text(destination));
            if (!is_from_destination(destination, source)) {
                snmp_log()->print(kDebug, "_send_and_receive(): datagram from %s port %u dropped.",
                                  address_text(source),
                                  static_cast<unsigned>(source != nullptr ? source->get_port() : 0));
                try_status = kLurRequestIdMismatch;
            } else {
                // The header is checked before decode(), because decoding writes into the caller's
                // PDU and a datagram meant for another request must not overwrite it.
                ELurStatus check = check_received_raw_packet(pdu, target, raw);
                if (check == kLurRequestIdMismatch) {
                    try_status = check;
                } else if (check == kLurReplyTooBig) {
                    // A tooBig reply does not say how much would have fitted, so the request is
                    // halved. If a half is still too big, it is halved again: 8 bindings become 4
                    // and 4, then 2 and 2.
                    snmp_log()->print(kDebug, "_send_and_receive(): receive packet is too big.");
                    drop_datagram(raw, source);
                    message->release();
                    *parts = 2;
                    return kLurReplyTooBig;
                } else {
                    ELurStatus decoded = decode(raw, pdu, target);
                    // Only a decode error keeps the try listening. Every other status, success
                    // included, is final and goes back to the caller as it is.
                    if (decoded != kLurDecodeError) {
                        // The reply came from the destination itself, so the
                        // target's address stays as the caller gave it.
                        drop_datagram(raw, source);
                        message->release();
                        return decoded;
                    }
                    try_status = kLurDecodeError;
                }
            }
            drop_datagram(raw, source);
            // Example: with a time-out of 1000 ms, a datagram dropped after 300 ms leaves 700 ms
            // for the next receive.
            remaining = reduce_remaining(remaining, &mark);
        }
        last = try_status;
    }
    message->release();
    return waited ? last : kLurTimeout;
}

ELurStatus RequestSession::check_received_raw_packet(ILusPdu *pdu, ILusSnmpTarget *target,
                                                     ILurByteBuffer *raw)
{
    if (pdu == nullptr || target == nullptr || raw == nullptr)
        return kLurBadArgument;
    int32_t error_status = 0;
    int32_t request_id = 0;
    ELurStatus status =
        lus_translator_registry_instance()->peek(raw, &error_status, &request_id, target->get_kind());
    // An unreadable header is reported like a foreign request id, so the caller drops the datagram
    // and keeps listening instead of ending the exchange.
    if (status != kLurOk) {
        snmp_log()->print(kDebug, "[RequestSession::check_received_raw_packet] unreadable packet (%d) dropped.",
                          static_cast<int>(status));
        return kLurRequestIdMismatch;
    }
    if (request_id != pdu->get_request_id()) {
        snmp_log()->print(kDebug,
                          "[RequestSession::check_received_raw_packet] request id not match. "
                          "sended packet[%ud]:received packet[%ud].",
                          static_cast<unsigned>(pdu->get_request_id()), static_cast<unsigned>(request_id));
        return kLurRequestIdMismatch;
    }
    // Error status 1 is SNMP's tooBig. It is tested after the request id, so a tooBig that belongs
    // to another request cannot cause a split of this one.
    if (error_status == 1)
        return kLurReplyTooBig;
    return kLurOk;
}

ILusPduList *RequestSession::fragment_pdu(ILusPdu *pdu, size_t parts, ELurStatus *status)
{
    if (pdu == nullptr || parts == 0) {
        lur_set_status(status, kLurBadArgument);
        return nullptr;
    }
    size_t count = varbind_count(pdu);
    // The remainder goes to the front parts: 10 bindings in 4 parts give each = 2 and extra = 2,
    // hence parts of 3, 3, 2 and 2.
    size_t each = count / parts;
    size_t extra = count % parts;
    // Fewer bindings than parts would leave a part empty. This ends repeated splitting, since a
    // single binding cannot be halved, and it comes before the list is detached, so the PDU is
    // still whole.
    if (each == 0) {
        snmp_log()->print(kError, "[RequestSession::fragment_pdu] can't fragment the packet[%d] any more.",
                          static_cast<int>(pdu->get_request_id()));
        lur_set_status(status, kLurCannotFragment);
        return nullptr;
    }
    ELurStatus result = kLurOk;
    ILusPduList *fragments = lus_create_pdu_list(&result);
    if (fragments == nullptr) {
        lur_set_status(status, result != kLurOk ? result : kLurNoMemory);
        return nullptr;
    }
    // From here until set_varbind_list() below, the list belongs to this method, so the loop
    // leaves by break and not by return.
    ILusVarBindList *all = pdu->detach_varbind_list();
    for (size_t i = 0; i < parts && result == kLurOk; ++i) {
        // The PDU holds no bindings now, so its clone is the part's header.
        ILusPdu *part = pdu->clone(&result);
        if (part == nullptr) {
            if (result == kLurOk)
                result = kLurNoMemory;
            break;
        }
        // Bindings are taken from the front, so the parts in order hold them in the request's
        // order; merge_fragments() relies on this.
        ILusVarBindList *slice = all->take_front(each + (i < extra ? 1 : 0), &result);
        if (slice == nullptr) {
            part->release();
            if (result == kLurOk)
                result = kLurNoMemory;
            break;
        }
        part->set_varbind_list(slice);
        // The list takes over the part only when this succeeds; after a failure the part is still
        // ours to release.
        result = fragments->add_back(part);
        if (result != kLurOk)
            part->release();
    }
    pdu->set_varbind_list(all);
    if (result != kLurOk) {
        fragments->destroy();
        lur_set_status(status, result);
        return nullptr;
    }
    // The part sizes add up to the full count, so the list must be empty now. A binding left here
    // would not be sent in any part, so the split is given up.
    if (all->count() != 0) {
        snmp_log()->print(kError, "[RequestSession::fragment_pdu] vb size of a fragmented packet is zero.");
        fragments->destroy();
        lur_set_status(status, kLurFailed);
        return nullptr;
    }
    lur_set_status(status, kLurOk);
    return fragments;
}

// Calls itself through _send_and_receive() results: each split has at least two parts with at
// least one binding each, so every level works on fewer bindings, and the recursion ends at the
// latest with kLurCannotFragment.
ELurStatus RequestSession::fragment_process(ILusPdu *pdu, ILusSnmpTarget *target, size_t parts)
{
    if (pdu == nullptr || target == nullptr)
        return kLurBadArgument;
    snmp_log()->print(kInfo, "[RequestSession::fragment_process] packet[%d] is fragmented to %d.",
                      static_cast<int>(pdu->get_request_id()), static_cast<int>(parts));
    ELurStatus status = kLurOk;
    ILusPduList *fragments = fragment_pdu(pdu, parts, &status);
    if (fragments == nullptr)
        return status;
    ILurListIterator *it = fragments->create_iterator(&status);
    if (it == nullptr) {
        fragments->destroy();
        return status != kLurOk ? status : kLurNoMemory;
    }
    for (ILusPdu *part; (part = fragments->get_at(it)) != nullptr; fragments->advance(it)) {
        size_t again = 0;
        // Encoding gives each part its own request id, and the reply is decoded into the part
        // itself, so after the loop the fragments hold replies, not requests.
        status = _send_and_receive(part, target, &again);
        if (again != 0)
            status = fragment_process(part, target, again);
        // The first part that fails stops the sequence; the parts after it are not sent and
        // nothing is merged.
        if (status != kLurOk)
            break;
    }
    fragments->release_iterator(it);
    if (status == kLurOk)
        status = merge_fragments(fragments, pdu);
    fragments->destroy();
    return status;
}

// Expects pdu as fragment_pdu() left it, with an empty binding list, because the replies' bindings
// are appended to what is there. The bindings are moved, not copied, so the fragments end up
// empty.
ELurStatus RequestSession::merge_fragments(ILusPduList *fragments, ILusPdu *pdu)
{
    if (fragments == nullptr || pdu == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ILurListIterator *it = fragments->create_iterator(&status);
    if (it == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    ILusPdu *first = fragments->get_at(it);
    // The caller's PDU still has its request type; taking the type of the first reply makes it
    // look like a single response.
    if (first != nullptr)
        pdu->set_type(first->get_type());
    pdu->set_error_status(0);
    pdu->set_error_index(0);
    // Counts the bindings of the parts already merged, to turn an error index within a part into
    // one within the whole request. With parts of 4, 3 and 3, index 2 in the second part becomes 2
    // + 4 = 6.
    intptr_t before = 0;
    for (ILusPdu *part; status == kLurOk && (part = fragments->get_at(it)) != nullptr;
         fragments->advance(it)) {
        // The first part with an error sets the status and index; errors of later parts do not
        // replace it.
        if (pdu->get_error_status() == 0 && part->get_error_status() != 0) {
            pdu->set_error_status(part->get_error_status());
            pdu->set_error_index(part->get_error_index() + before);
        }
        // Must be counted before the loop below, which empties the part.
        before += static_cast<intptr_t>(varbind_count(part));
        for (ILusVarBind *varbind; (varbind = part->pop_front()) != nullptr;) {
            // On success the binding belongs to pdu; on failure it is in neither PDU and has to be
            // released here.
            status = pdu->add_item_back(varbind);
            if (status != kLurOk) {
                varbind->release();
                break;
            }
        }
    }
    fragments->release_iterator(it);
    return status;
}

bool RequestSession::accept_broadcast_reply(const ILurNetworkAddress *destination,
                                            const ILurNetworkAddress *source)
{
    if (destination == nullptr || source == nullptr)
        return false;
    ILurNetworkAddress::EProtocol protocol = destination->get_protocol();
    if (protocol == ILurNetworkAddress::kIPv4 || protocol == ILurNetworkAddress::kIPv6)
        return true;
    // IPX: the network number, the first 8 characters of the text, decides.
    const char *network = address_text(destination);
    if (strncmp(network, "00000000", 8) == 0)
        return true;
    // Only the network part is compared, so nodes with different addresses on the same network are
    // accepted.
    return strncmp(network, address_text(source), 8) == 0;
}

ELurStatus RequestSession::search_new_packet(ILusSnmpPacketList *packets, const ILurNetworkAddress *source,
                                             bool *is_new)
{
    if (packets == nullptr || source == nullptr || is_new == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ILurListIterator *it = packets->create_iterator(&status);
    // On this failure *is_new is not written, so the caller must look at the status first.
    if (it == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    *is_new = true;
    // An empty list leaves *is_new true. Packets without a target or an address cannot match and
    // are passed over.
    for (ILusSnmpPacket *packet; (packet = packets->get_at(it)) != nullptr; packets->advance(it)) {
        const ILusSnmpTarget *target = packet->get_target();
        const ILurNetworkAddress *address = target != nullptr ? target->get_address() : nullptr;
        if (address != nullptr && address->equals(source)) {
            *is_new = false;
            break;
        }
    }
    packets->release_iterator(it);
    return kLurOk;
}

ELurStatus RequestSession::add_reply_packet(ILusSnmpPacketList *packets, ILurByteBuffer *raw,
                                            const ILurNetworkAddress *source, const ILusPdu *request,
                                            const ILusSnmpTarget *request_target)
{
    if (packets == nullptr || raw == nullptr || source == nullptr || request == nullptr ||
        request_target == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    // The reply's target gets the request target's kind, so that decoding can fill in a community
    // that answers_request() can compare with the one asked.
    ILusSnmpTarget *target = lus_create_target(request_target->get_kind(), &status);
    if (target == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    ILusPdu *pdu = lus_create_pdu(&status);
    if (pdu == nullptr) {
        target->release();
        return status != kLurOk ? status : kLurNoMemory;
    }
    ILusSnmpPacket *packet = lus_create_packet(&status);
    if (packet == nullptr) {
        pdu->release();
        target->release();
        return status != kLurOk ? status : kLurNoMemory;
    }
    status = decode(raw, pdu, target);
    if (status == kLurOk && !answers_request(pdu, target, request, request_target)) {
        snmp_log()->print(kDebug, "broad cast: datagram from %s answers no request of ours; dropped.",
                          address_text(source));
        status = kLurRequestIdMismatch;
    }
    // The address is that of the datagram's sender, and search_new_packet() later finds this agent
    // by it.
    if (status == kLurOk)
        status = target->set_address(source);
    // Until set_pdu() and set_target() below, the three objects are separate and must be released
    // one by one; after that, releasing the packet is enough.
    if (status != kLurOk) {
        packet->release();
        pdu->release();
        target->release();
        return status;
    }
    packet->set_pdu(pdu);
    packet->set_target(target);
    if (packets->add_back(packet) != kLurOk)
        packet->release();
    return kLurOk;
}

ELurStatus RequestSession::send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target,
                                                ILusSnmpPacketList **out)
{
    CLurTraceScope trace(lur_snmp_log(), "RequestSession::send_broad_cast_sync");
    if (out != nullptr)
        *out = nullptr;
    if (pdu == nullptr || target == nullptr || out == nullptr || target->get_address() == nullptr)
        return kLurBadArgument;
    const ILurNetworkAddress *destination = target->get_address();
    ELurStatus status = open(destination->get_protocol(), target->get_local_port());
    if (status != kLurOk)
        return status;
    // Set after every open(), because each exchange has a new socket and sending to a broadcast
    // address needs this option.
    status = socket()->set_broadcast(true);
    if (status != kLurOk)
        return status;
    // The count of written bindings is not asked for: a broadcast is not split, and a request that
    // does not fit returns its error.
    ILurByteBuffer *message = encode(pdu, target, &status, nullptr);
    if (message == nullptr)
        return status;
    ILusSnmpPacketList *packets = lus_create_packet_list(&status);
    if (packets == nullptr) {
        message->release();
        return status != kLurOk ? status : kLurNoMemory;
    }
    int32_t timeout = target->get_timeout();
    int32_t retries = target->get_retries();
    snmp_log()->print(kInfo, "broad cast: timeout= %d, retries=%d, destination=%s", timeout, retries,
                      address_text(destination));

    status = kLurOk;
    uint32_t tries = count_tries(retries);
    // A try that timed out is the normal case and lets the next one start; any other failure stops
    // the tries.
    for (uint32_t attempt = 0; attempt < tries && (status == kLurOk || status == kLurTimeout); ++attempt) {
        snmp_log()->print(kDebug, "broad cast: try %d.", static_cast<int>(attempt));
        status = send(message, destination);
        if (status != kLurOk)
            break;
        int64_t remaining = timeout;
        DWORD mark = GetTickCount();
        while (remaining > 0) {
            ILurNetworkAddress *source = nullptr;
            ILurByteBuffer *raw = receive(wait_slice(remaining), &source, &status);
            if (raw == nullptr) {
                // The source tells the failures apart: receive() names a sender only for a
                // datagram it could not take in.
                if (source == nullptr)
                    break;   // kLurTimeout ends the try, anything else the collection
                // A datagram too large to receive answers nothing; it must
                // not cost what the other agents answered.
                snmp_log()->print(kDebug, "broad cast: oversized datagram from %s dropped.", address_text(source));
                drop_datagram(nullptr, source);
                // Reset because the outer loop reads this status and would otherwise stop the
                // remaining tries.
                status = kLurOk;
                remaining = reduce_remaining(remaining, &mark);
                continue;
            }
            if (accept_broadcast_reply(destination, source)) {
                bool is_new = false;
                ELurStatus searched = search_new_packet(packets, source, &is_new);
                if (searched != kLurOk) {
                    snmp_log()->print(kError, "[RequestSession::send_broad_cast_sync] fail search_new_packet().");
                    drop_datagram(raw, source);
                    status = searched;
                    break;
                }
                // Agents answer every try, so from the second one on most senders may be known
                // already; an agent that answers three tries still yields one packet.
                if (is_new) {
                    snmp_log()->print(kDebug, "broad cast: receive from new address:%s", address_text(source));
                    // A reply that does not decode is not collected; a later
                    // good one from the same agent still can be.
                    add_reply_packet(packets, raw, source, pdu, target);
                }
            }
            drop_datagram(raw, source);
            remaining = reduce_remaining(remaining, &mark);
        }
    }
    message->release();
    // A time-out is the expected end of a collection, so it counts as success, and the list may be
    // empty. Any other status discards the replies collected so far.
    if (status == kLurOk || status == kLurTimeout) {
        *out = packets;
        return kLurOk;
    }
    snmp_log()->print(kError, "broad cast: error=%d.", static_cast<int>(status));
    packets->destroy();
    return status;
}
