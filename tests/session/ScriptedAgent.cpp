/*
 * Runs an SNMP agent on a thread of its own. A datagram arriving on socket 0 is copied into a
 * request record, decoded through the translator registry, appended to a list under a lock and
 * then handed to the test's handler. The handler can build reply bytes with the static response
 * functions and pass them to send(), which picks the socket they leave from. start() has to
 * succeed before ports are read or anything is sent, and stop() joins the thread before the
 * sockets are destroyed.
 */
#include "ScriptedAgent.h"

#include <stdlib.h>
#include <string.h>
#include <chrono>
#include "ILurByteBuffer.h"
#include "ILurByteString.h"
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusSnmpValue.h"
#include "ILusTranslatorRegistry.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"

uint64_t lus_test_now_ms()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

namespace {

ILusSnmpValue *value_from_text(const std::string &text)
{
    if (text.empty())
        return lus_create_value(kSmiNull);
    char *end = nullptr;
    long number = strtol(text.c_str(), &end, 10);
    // The whole text must parse for an INTEGER: "42" stops at the terminator and becomes 42, while
    // "42a" or "1.3" stops earlier and becomes an OCTET STRING.
    if (end != nullptr && *end == '\0')
        return lus_create_int_value(static_cast<int32_t>(number), kSmiInteger);
    ILusSnmpValue *value = lus_create_value(kSmiOctetString);
    value->set_bytes(text.data(), text.size());
    return value;
}

}  // namespace

CScriptedAgent::CScriptedAgent(Handler handler, int extra_sockets)
    : m_handler(std::move(handler)), m_sockets(static_cast<size_t>(extra_sockets + 1), nullptr),
      m_port(0), m_stop(false), m_start_ms(0)
{
}

CScriptedAgent::~CScriptedAgent()
{
    // The thread must be gone first, because run() receives on socket 0 and the handler may be
    // sending from another.
    stop();
    for (ILurDataGramSocket *s : m_sockets) {
        if (s != nullptr)
            s->destroy();
    }
}

bool CScriptedAgent::start()
{
    // The reference to the pointer lets each new socket land directly in its slot. After a
    // failure, the sockets already opened stay there for the destructor.
    for (ILurDataGramSocket *&s : m_sockets) {
        if (lur_create_datagram_socket(ILurNetworkAddress::kIPv4, &s) != kLurOk)
            return false;
    }
    m_port = m_sockets[0]->get_local_address()->get_port();
    // Set before the thread starts, since run() reads it without a lock to compute at_ms.
    m_start_ms = lus_test_now_ms();
    m_thread = std::thread([this] { run(); });
    return true;
}

void CScriptedAgent::stop()
{
    m_stop = true;
    // A second call, or a call without a successful start(), finds nothing to join. The handler
    // must not call stop(), as it runs on the very thread being joined.
    if (m_thread.joinable())
        m_thread.join();
}

uint16_t CScriptedAgent::port_of(int socket_index) const
{
    return m_sockets[static_cast<size_t>(socket_index)]->get_local_address()->get_port();
}

void CScriptedAgent::run()
{
    // 50 ms slices, so a stop is seen within one slice.
    std::vector<unsigned char> block(4096);
    while (!m_stop) {
        int32_t received = 0;
        ILurNetworkAddress *sender = nullptr;
        ELurStatus status = m_sockets[0]->receive(block.data(), static_cast<int32_t>(block.size()), 50,
                                                  &received, &sender);
        // A wait that ends without a datagram also comes through here, which brings the loop back
        // to its m_stop check.
        if (status != kLurOk)
            continue;
        CAgentRequest request;
        // Only the received part is copied, because block is reused for the next datagram.
        request.bytes.assign(block.begin(), block.begin() + received);
        request.source_port = sender->get_port();
        request.at_ms = lus_test_now_ms() - m_start_ms;
        sender->destroy();

        ILurByteBuffer *raw = lur_create_byte_buffer();
        // The buffer only borrows request.bytes, so the vector must stay unchanged until raw is
        // released below.
        raw->attach(request.bytes.data(), request.bytes.size(), ILurByteBuffer::kNotOwned);
        ILusPdu *pdu = lus_create_pdu();
        ILusSnmpTarget *target = lus_create_target(kCommunityTarget);
        // A datagram that fails to decode keeps the default fields and decoded = false, but it is
        // still recorded and passed to the handler.
        if (lus_translator_registry_instance()->decode(raw, pdu, target, kTargetKindNone) == kLurOk) {
            request.decoded = true;
            request.request_id = pdu->get_request_id();
            request.type = pdu->get_type();
            ILusVarBindList *list = pdu->get_varbind_list();
            for (size_t i = 0; list != nullptr && i < list->count(); ++i) {
                size_t n = 0;
                const unsigned char *text = list->get_at(i)->get_oid()->get_bytes(&n);
                request.names.push_back(std::string(reinterpret_cast<const char *>(text), n));
                ILurByteString *value = list->get_at(i)->get_value()->to_text();
                // A value without text still adds an empty string, so values[i] keeps matching
                // names[i].
                request.values.push_back(value != nullptr && value->data() != nullptr
                                             ? std::string(value->data(), value->length())
                                             : std::string());
                if (value != nullptr)
                    value->destroy();
            }
            request.version = target->get_version();
            ILusCommunityTarget *community = nullptr;
            target->query(kTargetViewCommunity, reinterpret_cast<void **>(&community));
            if (community != nullptr && community->get_community() != nullptr)
                request.community = community->get_community();
        }
        pdu->release();
        target->release();
        raw->release();

        size_t index = 0;
        {
            // The lock ends with this block, before the handler runs, so the handler can call
            // requests() without deadlocking. The index is taken under the same lock: the third
            // datagram gets 2.
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(request);
            index = m_requests.size() - 1;
        }
        if (m_handler)
            m_handler(*this, request, index);
    }
}

void CScriptedAgent::send(int socket_index, const CAgentBytes &bytes, const CAgentRequest &to)
{
    // Only the sender's port was recorded, so the reply goes to that port on loopback.
    // socket_index must lie between 0 and the number of extra sockets.
    ILurNetworkAddress *peer =
        lur_create_network_address_endpoint("127.0.0.1", ILurNetworkAddress::kIPv4, to.source_port);
    m_sockets[static_cast<size_t>(socket_index)]->send(bytes.data(), static_cast<int32_t>(bytes.size()), peer);
    peer->destroy();
}

std::vector<CAgentRequest> CScriptedAgent::requests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy made under the lock, so the caller can read it while the agent keeps
    // receiving.
    return m_requests;
}

CAgentBytes CScriptedAgent::response(const CAgentRequest &request, int32_t error_status, int32_t error_index,
                                     const std::vector<std::string> &values,
                                     const std::vector<std::string> *names)
{
    return response_with_id(request.request_id, names != nullptr ? *names : request.names, values,
                            error_status, error_index);
}

CAgentBytes CScriptedAgent::response_with_id(int32_t request_id, const std::vector<std::string> &names,
                                             const std::vector<std::string> &values, int32_t error_status,
                                             int32_t error_index, ELusPduType type, const char *community)
{
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(type);
    pdu->set_request_id(request_id);
    pdu->set_error_status(error_status);
    pdu->set_error_index(error_index);
    // The names decide how many bindings there are. Three names with values {"5"} give INTEGER 5,
    // NULL and NULL, and surplus values are ignored.
    for (size_t i = 0; i < names.size(); ++i)
        pdu->add_varbind_back(lus_create_oid_from_text(names[i].c_str()),
                              value_from_text(i < values.size() ? values[i] : std::string()));
    ILusCommunityTarget *target = lus_create_community_target();
    target->set_community(community);
    // Replies are encoded as SNMPv1 whatever version the request had.
    target->set_version(kSnmpV1);
    target->set_max_message_size(4000);
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    CAgentBytes bytes;
    // The bytes are copied out before the buffer is released. If encoding fails, the result stays
    // empty.
    if (lus_translator_registry_instance()->encode(pdu, target, buffer, nullptr) == kLurOk)
        bytes.assign(buffer->start(), buffer->start() + buffer->remaining());
    buffer->release();
    static_cast<ILusSnmpTarget *>(target)->release();
    pdu->release();
    return bytes;
}
