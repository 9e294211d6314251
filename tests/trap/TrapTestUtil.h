// Helpers of the trap tests: an observer that records what it is given (and
// can hold the dispatch thread), a packet that counts its releases, and
// senders of traps and raw datagrams to a port on loopback.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "ILurNetworkAddress.h"
#include "ILusSnmpPacket.h"
#include "ILusTrapObserver.h"

// Bound for every wait of these tests.
const int kTrapTestWaitMs = 10000;

struct CTrapRecord {
    const ILusSnmpPacket *packet;   // identity only: the packet is gone after the call
    std::string trap_oid;
    bool has_time_stamp;
    uint32_t time_stamp;
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::string sender;
    std::string community;
    int32_t version;
};

class CRecordingObserver : public ILusTrapObserver {
public:
    CRecordingObserver() : m_hold(false), m_entered(0) {}
    void on_trap(ILusSnmpPacket *packet) override;

    // True once n calls were recorded, false after kTrapTestWaitMs.
    bool wait_for(size_t n);
    std::vector<CTrapRecord> records();
    size_t count();
    // While held, every call waits (at most kTrapTestWaitMs) until let go.
    void hold();
    void let_go();
    // True once a call is waiting in hold.
    bool wait_entered();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<CTrapRecord> m_records;
    bool m_hold;
    size_t m_entered;
};

// A packet without PDU or target that counts its releases.
class CCountingPacket final : public ILusSnmpPacket {
public:
    static std::atomic<int> released;
    void release() override;
    ILusSnmpPacket *clone(ELurStatus *err) const override;
    bool equals(const ILusSnmpPacket *other) const override { return other == this; }
    void set_target(ILusSnmpTarget *) override {}
    void set_pdu(ILusPdu *) override {}
    ILusSnmpTarget *detach_target() override { return nullptr; }
    ILusPdu *detach_pdu() override { return nullptr; }
    ILusSnmpTarget *get_target() const override { return nullptr; }
    ILusPdu *get_pdu() const override { return nullptr; }
};

struct CTestTrap {
    const char *trap_oid;       // the packet's form: enterprise.0.specific or 1.3.6.1.6.3.1.1.5.0.(generic + 1)
    uint32_t time_stamp;
};

// "127.0.0.1" or "::1".
const char *lus_test_loopback(ILurNetworkAddress::EProtocol protocol);
// The trap with two bindings (an OCTET STRING "hello" and an INTEGER 42),
// encoded by our own codec as SNMPv1 with community "public".
std::vector<unsigned char> lus_test_encode_trap(const CTestTrap &trap);
// One datagram to loopback:port from a new socket of the protocol.
bool lus_test_send_datagram(ILurNetworkAddress::EProtocol protocol, uint16_t port,
                            const std::vector<unsigned char> &bytes);
// The names and values lus_test_encode_trap gives every trap.
extern const char *const kTestTrapNames[2];
extern const char *const kTestTrapValues[2];
