// SNMPv3 requests while the platform offers no CryptoAPI (one of its entry
// points is hidden before anything binds advapi32, so the whole program runs
// without it): requests that need a key fail with kLurNoSystemLibrary, a
// noAuthNoPriv request still reaches the agent.  Linux only: the hook is the
// stand-in platform's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <lurplat_test.h>
#include "NetNamespaceScope.h"
#include "V3NetAgents.h"

namespace {

const int kClient = 0;
const int kAgent = 1;

class V3NoCryptoApi : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        // Before the first SNMPv3 request of the process: advapi32 is bound
        // once and stays bound.
        lurplat_hide_proc("advapi32.dll", "CryptHashData");
        std::string why;
        if (!CLurNetHarness::available(&why))
            return;
        s_network = new CV3Network(2);
        s_failed = !s_network->start(&s_error) || !s_network->start_agent(kAgent, {}, &s_error);
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
        lurplat_reset_hooks();
    }
    void SetUp() override
    {
        LUR_REQUIRE_NET_HARNESS();
        ASSERT_FALSE(s_failed) << s_error;
        m_client.reset(new CNamespaceScope(s_network->net().host_namespace(kClient)));
        ASSERT_TRUE(m_client->entered());
    }

    static CV3Network *s_network;
    static bool s_failed;
    static std::string s_error;
    std::unique_ptr<CNamespaceScope> m_client;
};
CV3Network *V3NoCryptoApi::s_network = nullptr;
bool V3NoCryptoApi::s_failed = false;
std::string V3NoCryptoApi::s_error;

TEST_P(V3NoCryptoApi, OnlyRequestsWithoutKeysWork)
{
    const CV3User &user = lus_v3_user(GetParam());
    // Every level but noAuthNoPriv needs a key.
    const ELurStatus expected = user.level == 0 ? kLurOk : kLurNoSystemLibrary;
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target = lus_v3_target(user, s_network->net().ipv4(kAgent), 161, 500, 1);
    ASSERT_EQ(expected, lus_v3_send(pdu.get(), target.get()));
    if (expected == kLurOk)
        EXPECT_EQ((std::vector<std::string>{lus_v3_sys_name(kAgent)}), lus_test_pdu_values(pdu.get()));
    else
        EXPECT_EQ((std::vector<std::string>{""}), lus_test_pdu_values(pdu.get())) << "the request is untouched";
}

INSTANTIATE_TEST_SUITE_P(Users, V3NoCryptoApi,
                         ::testing::Values("NoAuthNoPriv", "AuthMd5", "AuthSha", "PrivMd5Des", "PrivShaAes",
                                           "Defaults"),
                         [](const ::testing::TestParamInfo<std::string> &p) { return p.param; });

}  // namespace
