/*
 * Turns each packet given to on_trap into a plain record of strings and numbers, so that a test
 * can look at it after the packet is gone. One mutex and one condition variable guard the records
 * and the hold flag: the dispatching thread adds a record and wakes the waiters, and a test can
 * keep it inside the call with hold, wait_entered and let_go, in that order. The other helpers
 * encode a trap and send its bytes over loopback, the input whose records are then compared with
 * the shared names and values.
 */
#include "TrapTestUtil.h"

#include <chrono>
#include "CLurAutoRelease.h"
#include "ILurByteBuffer.h"
#include "ILurByteString.h"
#include "ILurDataGramSocket.h"
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpTarget.h"
#include "ILusSnmpValue.h"
#include "ILusTranslatorRegistry.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"

// Records hold text, so the integer 42 of lus_test_encode_trap appears here as "42". The encoder
// writes that integer as a literal of its own, so the two must be changed together.
const char *const kTestTrapNames[2] = {"1.3.6.1.4.1.32473.1.1", "1.3.6.1.4.1.32473.1.2"};
const char *const kTestTrapValues[2] = {"hello", "42"};

namespace {

// Copies the text by its length before destroying the string object that to_text gave. A null
// value, text or data gives an empty string, so a record does not tell a missing value from an
// empty one.
std::string value_text(const ILusSnmpValue *value)
{
    if (value == nullptr)
        return std::string();
    ILurByteString *text = value->to_text();
    std::string result = text != nullptr && text->data() != nullptr ? std::string(text->data(), text->length())
                                                                   : std::string();
    if (text != nullptr)
        text->destroy();
    return result;
}

std::chrono::milliseconds wait_limit() { return std::chrono::milliseconds(kTrapTestWaitMs); }

}  // namespace

void CRecordingObserver::on_trap(ILusSnmpPacket *packet)
{
    CTrapRecord record{packet, "", false, 0, {}, {}, "", "", -1};
    const ILusPdu *pdu = packet != nullptr ? packet->get_pdu() : nullptr;
    if (pdu != nullptr) {
        record.trap_oid = value_text(pdu->get_trap_oid());
        if (pdu->get_time_stamp() != nullptr) {
            record.has_time_stamp = true;
            record.time_stamp = pdu->get_time_stamp()->get_uint();
        }
        const ILusVarBindList *list = pdu->get_varbind_list();
        // One name and one value are added per binding, even when their text is empty, so index i
        // means the same binding in both vectors.
        for (size_t i = 0; list != nullptr && i < list->count(); ++i) {
            record.names.push_back(value_text(list->get_at(i)->get_oid()));
            record.values.push_back(value_text(list->get_at(i)->get_value()));
        }
    }
    const ILusSnmpTarget *target = packet != nullptr ? packet->get_target() : nullptr;
    if (target != nullptr) {
        record.version = target->get_version();
        if (target->get_address() != nullptr && target->get_address()->get_address() != nullptr)
            record.sender = target->get_address()->get_address();
        void *view = nullptr;
        target->query(kTargetViewCommunity, &view);
        const ILusCommunityTarget *community = static_cast<const ILusCommunityTarget *>(view);
        if (community != nullptr && community->get_community() != nullptr)
            record.community = community->get_community();
    }
    // The packet has been read before the lock is taken, and the record is stored before any hold,
    // so wait_for can succeed while this call is still held.
    std::unique_lock<std::mutex> guard(m_lock);
    m_records.push_back(record);
    m_changed.notify_all();
    if (m_hold) {
        ++m_entered;
        m_changed.notify_all();
        // Waiting gives up the lock, which lets let_go, records and count run meanwhile. After the
        // time limit the call returns, still held or not.
        m_changed.wait_for(guard, wait_limit(), [this] { return !m_hold; });
    }
}

bool CRecordingObserver::wait_for(size_t n)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, wait_limit(), [this, n] { return m_records.size() >= n; });
}

std::vector<CTrapRecord> CRecordingObserver::records()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records;
}

size_t CRecordingObserver::count()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records.size();
}

void CRecordingObserver::hold()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hold = true;
}

void CRecordingObserver::let_go()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hold = false;
    m_changed.notify_all();
}

bool CRecordingObserver::wait_entered()
{
    std::unique_lock<std::mutex> guard(m_lock);
    // m_entered is never set back, so after a first held call this answers at once, also in a
    // later hold.
    return m_changed.wait_for(guard, wait_limit(), [this] { return m_entered > 0; });
}

std::atomic<int> CCountingPacket::released(0);

void CCountingPacket::release()
{
    // The count is static and outlives the packet. The packet deletes itself, so it must have been
    // made with new.
    ++released;
    delete this;
}

ILusSnmpPacket *CCountingPacket::clone(ELurStatus *err) const
{
    lur_set_status(err, kLurNotSupported);
    return nullptr;
}

const char *lus_test_loopback(ILurNetworkAddress::EProtocol protocol)
{
    return protocol == ILurNetworkAddress::kIPv6 ? "::1" : "127.0.0.1";
}

std::vector<unsigned char> lus_test_encode_trap(const CTestTrap &trap)
{
    std::vector<unsigned char> bytes;
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *community = lus_create_community_target();
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    if (pdu != nullptr && community != nullptr && buffer != nullptr) {
        ILusSnmpTarget *target = community;
        community->set_community("public");
        target->set_version(kSnmpV1);
        target->set_max_message_size(1400);
        pdu->set_type(kPduTrap);
        pdu->set_trap_oid(lus_create_oid_from_text(trap.trap_oid));
        pdu->set_time_stamp(lus_create_uint_value(trap.time_stamp, kSmiTimeTicks));
        pdu->add_varbind_back(lus_create_oid_from_text(kTestTrapNames[0]),
                              lus_create_value_from_text(kTestTrapValues[0], kSmiOctetString));
        pdu->add_varbind_back(lus_create_oid_from_text(kTestTrapNames[1]), lus_create_int_value(42, kSmiInteger));
        size_t count = 0;
        // Failure to create or encode leaves the vector empty. The bytes are copied here because
        // the buffer is released below.
        if (lus_translator_registry_instance()->encode(pdu, target, buffer, &count) == kLurOk) {
            const unsigned char *start = static_cast<const unsigned char *>(buffer->start());
            bytes.assign(start, start + buffer->remaining());
        }
    }
    if (buffer != nullptr)
        buffer->release();
    if (community != nullptr)
        community->release_community_target();
    if (pdu != nullptr)
        pdu->release();
    return bytes;
}

bool lus_test_send_datagram(ILurNetworkAddress::EProtocol protocol, uint16_t port,
                            const std::vector<unsigned char> &bytes)
{
    ILurDataGramSocket *socket = nullptr;
    if (lur_create_datagram_socket(protocol, &socket) != kLurOk)
        return false;
    CLurAutoRelease<ILurDataGramSocket> socket_holder(socket);
    ILurNetworkAddress *peer = lur_create_network_address_from_string(lus_test_loopback(protocol), port);
    if (peer == nullptr)
        return false;
    CLurAutoRelease<ILurNetworkAddress> peer_holder(peer);
    // True means only that the bytes were sent. A datagram's arrival is not reported, so a test
    // has to wait on the observer.
    return socket->send(bytes.data(), static_cast<int32_t>(bytes.size()), peer) == kLurOk;
}
