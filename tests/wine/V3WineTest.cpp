// The SNMPv3 path of the Windows build under Wine, against Debian's snmpd on
// another host of a private test network: requests go through the session
// dispatcher with user-based targets, so the dispatcher's choice of the
// SNMPv3 session, the cross-built Net-SNMP library (its internal DES and the
// project's AES patch), our key generation on the CryptoAPI and our
// transports on Winsock all take part.
//
// v3_wine_test.sh builds the network, starts the agent with the users below
// and runs this program inside the client host's namespace with
//   LUR_V3_AGENT    the agent's IPv4 address
//   LUR_V3_AGENT6   the agent's IPv6 address
// The users and the agent's values are the ones the script writes into
// snmpd.conf; keep both files in step.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CLurByteString.h"
#include "ILurNetworkAddress.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpSession.h"
#include "ILusUsmTarget.h"
#include "SessionTestUtil.h"

namespace {

// What the agent serves.
const char kSysName[] = "1.3.6.1.2.1.1.5.0";
const char kPrivateValue[] = "1.3.6.1.4.1.99999.7.0";
const char kAgentSysName[] = "lur-v3-agent";
const char kAgentPrivateValue[] = "42";
// The agent's engine ID (exactEngineID in snmpd.conf).
const char kAgentEngineId[] = "lur-v3-engine";

enum EUser { kShaAes, kMd5Des, kNoAuth };

struct CUser {
    const char *name;
    int32_t level;          // 0 noAuthNoPriv, 1 authNoPriv, 2 authPriv
    int32_t auth;           // 1 MD5, 2 SHA
    const char *auth_pass;
    int32_t priv;           // 1 DES, 2 AES
    const char *priv_pass;
};

const CUser kUsers[] = {
    {"lursha", 2, 2, "sha-auth-pass", 2, "aes-priv-pass"},
    {"lurmd5", 2, 1, "md5-auth-pass", 1, "des-priv-pass"},
    {"lurnone", 0, 0, "", 0, ""},
};

std::string env(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "";
}

struct CSessionDeleter {
    void operator()(ILusSnmpSession *p) const { if (p != nullptr) p->destroy(); }
};
typedef std::unique_ptr<ILusSnmpSession, CSessionDeleter> CSessionPtr;

struct CPacketListDeleter {
    void operator()(ILusSnmpPacketList *p) const { if (p != nullptr) p->destroy(); }
};
typedef std::unique_ptr<ILusSnmpPacketList, CPacketListDeleter> CPacketListPtr;

// A user-based SNMPv3 target for the user at address:161.  Pass phrases
// other than the user's replace them when given.
CTargetPtr usm_target(const CUser &user, const std::string &address, int32_t timeout_ms, int32_t retries,
                      const char *name = nullptr, const char *auth_pass = nullptr)
{
    return lus_test_v3_target({name != nullptr ? name : user.name, user.level, user.auth, user.priv,
                               auth_pass != nullptr ? auth_pass : user.auth_pass, user.priv_pass},
                              address.c_str(), 161, timeout_ms, retries);
}

class V3WineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_agent = env("LUR_V3_AGENT");
        m_agent6 = env("LUR_V3_AGENT6");
        // Run by v3_wine_test.sh only: without the agent's address the
        // program has no network to test, and must not pass.
        ASSERT_FALSE(m_agent.empty()) << "LUR_V3_AGENT is not set (run through tests/wine/v3_wine_test.sh)";
        ASSERT_FALSE(m_agent6.empty()) << "LUR_V3_AGENT6 is not set";
        m_session.reset(lus_create_session_dispatcher());
        ASSERT_NE(m_session, nullptr);
    }

    std::string address(bool ipv6) const { return ipv6 ? m_agent6 : m_agent; }

    std::string m_agent;
    std::string m_agent6;
    CSessionPtr m_session;
};

// ---- unicast GET -------------------------------------------------------------

struct CGetCase {
    const char *label;
    EUser user;
    bool ipv6;
    const char *name;           // null: the user's own
    const char *auth_pass;      // null: the user's own
    ELurStatus status;
};

void PrintTo(const CGetCase &row, std::ostream *os) { *os << row.label; }

class V3WineGetTest : public V3WineTest, public ::testing::WithParamInterface<CGetCase> {};

const CGetCase kGetCases[] = {
    // authPriv with SHA-1 and AES-128: a privacy transform that did not
    // encrypt would leave the agent unable to read the request.
    {"sha_aes", kShaAes, false, nullptr, nullptr, kLurOk},
    {"md5_des", kMd5Des, false, nullptr, nullptr, kLurOk},
    {"no_auth_no_priv", kNoAuth, false, nullptr, nullptr, kLurOk},
    {"sha_aes_over_ipv6", kShaAes, true, nullptr, nullptr, kLurOk},
    // The agent answers an authentication failure with a report.
    {"sha_wrong_pass_phrase", kShaAes, false, nullptr, "not-the-sha-pass", kLurSecurityFailure},
    {"md5_wrong_pass_phrase", kMd5Des, false, nullptr, "not-the-md5-pass", kLurSecurityFailure},
    {"unknown_user", kShaAes, false, "lurnobody", nullptr, kLurSecurityFailure},
};

TEST_P(V3WineGetTest, GetThroughTheDispatcher)
{
    const CGetCase &row = GetParam();
    CTargetPtr target = usm_target(kUsers[row.user], address(row.ipv6), 2000, 1, row.name, row.auth_pass);
    ASSERT_NE(target, nullptr);
    CPduPtr pdu = lus_test_request({kSysName, kPrivateValue});
    ASSERT_NE(pdu, nullptr);

    ELurStatus status = m_session->send_sync(pdu.get(), target.get());
    ASSERT_EQ(status, row.status);
    if (row.status != kLurOk)
        return;
    EXPECT_EQ(pdu->get_type(), kPduResponse);
    EXPECT_EQ(pdu->get_error_status(), 0);
    EXPECT_EQ(lus_test_pdu_names(pdu.get()), (std::vector<std::string>{kSysName, kPrivateValue}));
    EXPECT_EQ(lus_test_pdu_values(pdu.get()), (std::vector<std::string>{kAgentSysName, kAgentPrivateValue}));
    EXPECT_EQ(lus_test_address_text(target.get()), address(row.ipv6));
}

INSTANTIATE_TEST_SUITE_P(Users, V3WineGetTest, ::testing::ValuesIn(kGetCases),
                         [](const ::testing::TestParamInfo<CGetCase> &row) { return row.param.label; });

// Two requests on one dispatcher: the second starts from a fresh library
// state and must not trip over what the first left behind.
TEST_F(V3WineTest, SecondRequestOnTheSameDispatcher)
{
    for (int round = 0; round < 2; ++round) {
        CTargetPtr target = usm_target(kUsers[round == 0 ? kShaAes : kMd5Des], m_agent, 2000, 1);
        CPduPtr pdu = lus_test_request({kSysName});
        ASSERT_EQ(m_session->send_sync(pdu.get(), target.get()), kLurOk) << "round " << round;
        EXPECT_EQ(lus_test_pdu_values(pdu.get()), (std::vector<std::string>{kAgentSysName}));
    }
}

// ---- broadcast discovery -------------------------------------------------------

struct CBroadcastCase {
    const char *label;
    const char *auth_pass;      // null: the user's own
    size_t agents;              // packets expected
};

void PrintTo(const CBroadcastCase &row, std::ostream *os) { *os << row.label; }

class V3WineBroadcastTest : public V3WineTest, public ::testing::WithParamInterface<CBroadcastCase> {};

const CBroadcastCase kBroadcastCases[] = {
    {"finds_the_agent", nullptr, 1},
    // Discovery still finds the agent, but its request fails
    // authentication: the agent is left out and the broadcast succeeds.
    {"agent_failing_authentication_is_left_out", "not-the-sha-pass", 0},
};

TEST_P(V3WineBroadcastTest, DiscoveryTo255)
{
    const CBroadcastCase &row = GetParam();
    // retries 0: the discovery waits out one whole time-out.
    CTargetPtr target = usm_target(kUsers[kShaAes], "255.255.255.255", 1500, 0, nullptr, row.auth_pass);
    ASSERT_NE(target, nullptr);
    CPduPtr pdu = lus_test_request({kSysName});
    ILusSnmpPacketList *raw = nullptr;

    ASSERT_EQ(m_session->send_broad_cast_sync(pdu.get(), target.get(), &raw), kLurOk);
    CPacketListPtr list(raw);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), row.agents);
    // The caller's target and PDU stay as they were.
    EXPECT_EQ(lus_test_address_text(target.get()), "255.255.255.255");
    EXPECT_EQ(lus_test_target_engine_id(target.get()), "");
    if (row.agents == 0)
        return;
    ILurListIterator *it = list->create_iterator();
    ASSERT_NE(it, nullptr);
    ILusSnmpPacket *packet = list->get_at(it);
    list->release_iterator(it);
    ASSERT_NE(packet, nullptr);
    ASSERT_NE(packet->get_target(), nullptr);
    ASSERT_NE(packet->get_pdu(), nullptr);
    EXPECT_EQ(lus_test_address_text(packet->get_target()), m_agent);
    EXPECT_EQ(lus_test_target_engine_id(packet->get_target()), kAgentEngineId);
    EXPECT_EQ(packet->get_pdu()->get_type(), kPduResponse);
    EXPECT_EQ(lus_test_pdu_values(packet->get_pdu()), (std::vector<std::string>{kAgentSysName}));
}

INSTANTIATE_TEST_SUITE_P(Broadcast, V3WineBroadcastTest, ::testing::ValuesIn(kBroadcastCases),
                         [](const ::testing::TestParamInfo<CBroadcastCase> &row) { return row.param.label; });

}  // namespace
