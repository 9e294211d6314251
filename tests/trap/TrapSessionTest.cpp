// The trap session on loopback: SNMPv1 traps from Net-SNMP's snmptrap (on
// Linux) and from our own encoder reach every observer with their identity,
// time stamp, bindings and sender; undecodable datagrams are skipped; the
// session's creation errors and its destruction.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include "CLurAutoRelease.h"
#include "LusLogCapture.h"
#include "ILusSnmpTarget.h"
#include "TrapSession.h"
#include "TrapTestUtil.h"

namespace {

// Each test opens a session on a port the system picks, sends datagrams to it over loopback and
// checks what the session's receive loop hands to recording observers or writes to the log. The
// delivery cases come from one table that pairs what snmptrap is told with the trap an observer
// should see; the own encoder works from that expected form directly. Observers are attached
// before start(), and stop() ends the session before final records are compared, so that a late or
// surplus delivery cannot slip past the checks.
typedef ILurNetworkAddress::EProtocol EProtocol;
const EProtocol kIPv4 = ILurNetworkAddress::kIPv4;
const EProtocol kIPv6 = ILurNetworkAddress::kIPv6;

// A session is given up through destroy(), not delete, also when a failed assertion leaves a test
// early.
struct CSessionDeleter {
    void operator()(TrapSession *session) const { session->destroy(); }
};
typedef std::unique_ptr<TrapSession, CSessionDeleter> CSessionPtr;

// Asks for port 0 so that tests do not collide on a fixed number, then reads the real port back
// from the session. Null means failure. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value, so callers must test the result.
CSessionPtr open_session(EProtocol protocol, uint16_t *port)
{
    ELurStatus status = kLurFailed;
    CSessionPtr session(lus_create_trap_session(protocol, 0, &status));
    EXPECT_EQ(kLurOk, status);
    if (!session)
        return session;
    ILurNetworkAddress *local = session->get_local_address(&status);
    EXPECT_EQ(kLurOk, status);
    if (local == nullptr)
        return CSessionPtr();
    *port = local->get_port();
    // The caller owns the returned address; the port is copied out before it is destroyed.
    local->destroy();
    EXPECT_NE(0, *port);
    return session;
}

// The cancel has to come first, as join() alone would wait for a loop that nobody has told to end.
// Tests call this while their observers still exist: those are declared after the session and so
// are destroyed before it.
void stop(TrapSession *session)
{
    session->cancel();
    session->join();
}

enum ESender { kSnmptrap, kOwnEncoder };

// One trap in two forms: snmptrap takes enterprise, generic and specific numbers, while observers
// see a single trap OID. The own encoder uses only the second form, so its rows leave the first
// one empty.
struct CTrapCase {
    const char *name;
    ESender sender;
    EProtocol protocol;
    // snmptrap's arguments: enterprise, generic, specific.
    const char *enterprise;
    int generic;
    int specific;
    CTestTrap trap;     // the packet's form of the same trap
};

const CTrapCase kTrapCases[] = {
    {"SnmptrapIPv4EnterpriseSpecific", kSnmptrap, kIPv4, "1.3.6.1.4.1.32473", 6, 7, {"1.3.6.1.4.1.32473.0.7", 12345}},
    {"SnmptrapIPv4ColdStart", kSnmptrap, kIPv4, "1.3.6.1.4.1.32473", 0, 0, {"1.3.6.1.6.3.1.1.5.0.1", 1}},
    {"SnmptrapIPv6EnterpriseSpecific", kSnmptrap, kIPv6, "1.3.6.1.4.1.32473.5", 6, 1, {"1.3.6.1.4.1.32473.5.0.1", 4000000000u}},
    {"SnmptrapIPv6LinkDown", kSnmptrap, kIPv6, "1.3.6.1.4.1.32473", 2, 0, {"1.3.6.1.6.3.1.1.5.0.3", 0}},
    {"OwnEncoderIPv4", kOwnEncoder, kIPv4, nullptr, 0, 0, {"1.3.6.1.4.1.32473.0.9", 777}},
    {"OwnEncoderIPv6", kOwnEncoder, kIPv6, nullptr, 0, 0, {"1.3.6.1.6.3.1.1.5.0.5", 778}},
};

// Sends the case's trap to loopback:port; false (with a message) when it
// could not be sent.
::testing::AssertionResult send_trap(const CTrapCase &c, uint16_t port)
{
    if (c.sender == kOwnEncoder) {
        // An empty result means the encoder refused the trap; sending it anyway would only show up
        // later as a missing delivery.
        std::vector<unsigned char> bytes = lus_test_encode_trap(c.trap);
        if (bytes.empty())
            return ::testing::AssertionFailure() << "the trap could not be encoded";
        return lus_test_send_datagram(c.protocol, port, bytes) ? ::testing::AssertionSuccess()
                                                                : ::testing::AssertionFailure() << "send failed";
    }
#ifdef _WIN32
    return ::testing::AssertionFailure() << "snmptrap is a Linux program";
#else
    // The agent address is IPv4 in every SNMPv1 trap; the codec does not keep it.
    std::string peer = c.protocol == kIPv6 ? "udp6:[::1]:" + std::to_string(port) : "udp:127.0.0.1:" + std::to_string(port);
    // The timeout of 10 seconds keeps a stuck snmptrap from hanging the test. Both bindings are
    // passed with their type, s for a string and i for an integer. The output is discarded, so a
    // failure is reported by the command line and its return code.
    std::string command = "MIBS= timeout 10 snmptrap -v 1 -c public " + peer + " " + c.enterprise +
                          " 192.0.2.99 " + std::to_string(c.generic) + " " + std::to_string(c.specific) + " " +
                          std::to_string(c.trap.time_stamp) + " " + kTestTrapNames[0] + " s " +
                          kTestTrapValues[0] + " " + kTestTrapNames[1] + " i " + kTestTrapValues[1] +
                          " >/dev/null 2>&1";
    int rc = system(command.c_str());
    return rc == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << command << ": " << rc;
#endif
}

class TrapSessionDeliveryTest : public ::testing::TestWithParam<CTrapCase> {};

TEST_P(TrapSessionDeliveryTest, EveryObserverReceivesTheTrap)
{
    const CTrapCase &c = GetParam();
#ifdef _WIN32
    if (c.sender == kSnmptrap)
        GTEST_SKIP() << "snmptrap runs on Linux only";
#else
    // Only the snmptrap rows depend on the tool; the own encoder rows run without it.
    if (system("command -v snmptrap >/dev/null 2>&1") != 0 && c.sender == kSnmptrap)
        GTEST_SKIP() << "snmptrap (Debian package snmp) is not installed";
#endif
    uint16_t port = 0;
    CSessionPtr session = open_session(c.protocol, &port);
    ASSERT_TRUE(session);
    CRecordingObserver first, second;
    // Both observers are attached before the loop starts, so the single trap cannot arrive while
    // one is still missing.
    ASSERT_EQ(kLurOk, session->attach(&first));
    ASSERT_EQ(kLurOk, session->attach(&second));
    ASSERT_TRUE(session->start());
    ASSERT_TRUE(send_trap(c, port));
    ASSERT_TRUE(first.wait_for(1));
    ASSERT_TRUE(second.wait_for(1));
    // Ends the session before the records are counted, so the check for exactly one record is made
    // on a finished run.
    stop(session.get());

    for (CRecordingObserver *observer : {&first, &second}) {
        std::vector<CTrapRecord> records = observer->records();
        ASSERT_EQ(1u, records.size());
        const CTrapRecord &r = records[0];
        EXPECT_EQ(c.trap.trap_oid, r.trap_oid);
        EXPECT_TRUE(r.has_time_stamp);
        EXPECT_EQ(c.trap.time_stamp, r.time_stamp);
        EXPECT_EQ((std::vector<std::string>{kTestTrapNames[0], kTestTrapNames[1]}), r.names);
        EXPECT_EQ((std::vector<std::string>{kTestTrapValues[0], kTestTrapValues[1]}), r.values);
        EXPECT_EQ(lus_test_loopback(c.protocol), r.sender);
        EXPECT_EQ("public", r.community);
        EXPECT_EQ(kSnmpV1, r.version);
    }
    // Only the pointers are compared: both observers must have been given the same packet object.
    EXPECT_EQ(first.records()[0].packet, second.records()[0].packet);
}

INSTANTIATE_TEST_SUITE_P(Traps, TrapSessionDeliveryTest, ::testing::ValuesIn(kTrapCases),
                         [](const ::testing::TestParamInfo<CTrapCase> &param_info) { return std::string(param_info.param.name); });

// Sends five bad datagrams and then a valid one twice. The first valid trap shows that the loop
// outlived the bad ones, the second that it still goes on after a delivery.
TEST(TrapSessionTest, UndecodableDatagramsAreSkippedAndTheLoopGoesOn)
{
    uint16_t port = 0;
    CSessionPtr session = open_session(kIPv4, &port);
    ASSERT_TRUE(session);
    CRecordingObserver observer;
    ASSERT_EQ(kLurOk, session->attach(&observer));
    ASSERT_TRUE(session->start());

    // Also the source of the truncated case, which keeps the first half of these bytes and so
    // begins like a real message but ends too early.
    std::vector<unsigned char> valid = lus_test_encode_trap({"1.3.6.1.4.1.32473.0.1", 10});
    ASSERT_FALSE(valid.empty());
    const std::string text = "not an SNMP message";
    // The cases fail at different depths: plain text, a cut message, an oversized datagram, a
    // well-formed message with a generic trap number outside 0 to 6, and a lone first byte with
    // nothing behind it.
    const std::vector<std::vector<unsigned char>> garbage = {
        std::vector<unsigned char>(text.begin(), text.end()),
        std::vector<unsigned char>(valid.begin(), valid.begin() + valid.size() / 2),   // cut short
        std::vector<unsigned char>(3000, 0x30),                                           // larger than a receive
        lus_test_encode_trap({"1.3.6.1.6.3.1.1.5.0.10", 10}),                           // generic trap 9
        std::vector<unsigned char>(1, 0x30),
    };
    for (const std::vector<unsigned char> &bytes : garbage)
        ASSERT_TRUE(lus_test_send_datagram(kIPv4, port, bytes));
    ASSERT_TRUE(lus_test_send_datagram(kIPv4, port, valid));
    ASSERT_TRUE(observer.wait_for(1));
    ASSERT_TRUE(lus_test_send_datagram(kIPv4, port, valid));
    ASSERT_TRUE(observer.wait_for(2));
    stop(session.get());
    for (const CTrapRecord &r : observer.records())
        EXPECT_EQ("1.3.6.1.4.1.32473.0.1", r.trap_oid);
    // Seven datagrams were sent and two delivered. Together with the OID check above, this shows
    // that no bad one reached the observer as a trap.
    EXPECT_EQ(2u, observer.count());
}

TEST(TrapSessionTest, WithoutObserverATrapIsLoggedWithItsFullIdentity)
{
    CLusLogCapture log;
    uint16_t port = 0;
    CSessionPtr session = open_session(kIPv4, &port);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->start());
    ASSERT_TRUE(lus_test_send_datagram(kIPv4, port, lus_test_encode_trap({"1.3.6.1.4.1.32473.0.1", 10})));
    bool dispatched = false;
    // With no observer to wait on, the dispatcher's log line is the only sign that the trap got
    // through, so the log is polled until the time limit.
    for (int waited = 0; !dispatched && waited < kTrapTestWaitMs; waited += 10) {
        dispatched = log.contains("[ObserverInvoker]: accept kFireTrap.");
        Sleep(10);
    }
    EXPECT_TRUE(dispatched);
    stop(session.get());
    EXPECT_TRUE(log.contains("[TrapSession]: canceled."));
    // The 0x before and the bracket after the digits make the count exact: 16 hex digits for an
    // 8-byte pointer, so a shortened identity does not match.
    const std::regex identity("\\[TrapSession\\]: receive packet\\(0x[0-9a-f]{" +
                              std::to_string(2 * sizeof(void *)) + "}\\)\\.");
    bool found = false;
    for (const std::string &line : log.lines())
        found = found || std::regex_search(line, identity);
    EXPECT_TRUE(found) << "no receive line with an identity of pointer width";
}

TEST(TrapSessionTest, CreationErrorsAnswerTheirStatusAndNoSession)
{
    uint16_t port = 0;
    // Stays open to the end of the test: it keeps its port occupied for the first case and serves
    // the null argument checks below.
    CSessionPtr first = open_session(kIPv4, &port);
    ASSERT_TRUE(first);
    struct {
        const char *what;
        EProtocol protocol;
        uint16_t port;
    } const cases[] = {
        {"port in use", kIPv4, port},
        {"no protocol", ILurNetworkAddress::kNoProtocol, 0},
    };
    for (const auto &c : cases) {
        // Starts as success, so the check below passes only if the failed creation really writes
        // an error status.
        ELurStatus status = kLurOk;
        TrapSession *session = lus_create_trap_session(c.protocol, c.port, &status);
        EXPECT_EQ(nullptr, session) << c.what;
        EXPECT_NE(kLurOk, status) << c.what;
        // A session that should not exist is still destroyed, so a failing case does not keep its
        // port or threads.
        if (session != nullptr)
            session->destroy();
    }
    // Without a place for the status no address is returned, so there is nothing to destroy here.
    EXPECT_EQ(nullptr, first->get_local_address(nullptr));
    EXPECT_EQ(kLurBadArgument, first->attach(nullptr));
    EXPECT_EQ(kLurBadArgument, first->detach(nullptr));
}

TEST(TrapSessionTest, DestroyEndsThreadsTheOwnerLeftRunningOrNeverStarted)
{
    // The session is dropped without stop() in both rounds, once with threads that were never
    // started and once with the receive loop running. A hang in destroy() would show as a test
    // that does not finish.
    for (bool started : {false, true}) {
        uint16_t port = 0;
        CSessionPtr session = open_session(kIPv6, &port);
        ASSERT_TRUE(session);
        if (started) {
            ASSERT_TRUE(session->start());
        }
        session.reset();   // must come back: the receive thread is cancelled and joined first
    }
}

}  // namespace
