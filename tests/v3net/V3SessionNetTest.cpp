// SNMPv3 requests through the session dispatcher against Debian's snmpd on
// hosts of the test network harness: every security level and protocol, a
// walk, a SET, security failures, an address without agent, two threads at
// once, the engine-ID probe of every request, and a long run of requests
// that must leave no file behind.  The test thread (and every thread it
// starts) enters the client host's namespace, so every datagram stays inside
// the harness's network.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ILusSnmpPacket.h"
#include "ILusSnmpSession.h"
#include "ILusSnmpValue.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "NetNamespaceScope.h"
#include "V3LibraryFolders.h"
#include "V3NetAgents.h"

namespace {

// HOME of this program: a scratch folder, so that a file the library would
// write below the home directory shows up (and lands nowhere real).
class CScratchHome {
public:
    // Folder name carries the process ID, so two runs of the program at the same time do not share
    // a scratch folder or delete each other's.
    CScratchHome() : m_path("/tmp/lus_v3net_home_" + std::to_string(getpid()))
    {
        // The error_code overload does not report file system errors by throwing. This constructor
        // runs during static initialisation, where an exception that escapes would end the program
        // before any test ran.
        std::error_code ec;
        std::filesystem::create_directories(m_path, ec);
        setenv("HOME", m_path.c_str(), 1);
    }
    // Runs at normal program exit, after the last test, so the folder exists for as long as tests
    // can look into it. A destructor must not throw either, hence the error_code here too.
    ~CScratchHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};
// Being a namespace-scope object, it sets HOME before main runs the tests, and so before any
// request of this program. The file check at the end therefore covers what earlier tests of the
// run wrote as well.
CScratchHome s_home;

const int kClient = 0;
const int kAgent = 1;         // every user
const int kOtherAgent = 2;    // every user, another engine ID
const int kSilentHost = 3;    // no agent; hosts beyond 3 do not exist

// One network with two agents for the whole suite.
class V3Unicast : public ::testing::Test {
protected:
    // Every suite built on this fixture, the parameterised ones derived from it included, runs
    // this and TearDownTestSuite for itself. Each suite thus starts fresh agents, and a value
    // changed by a SET in one is not seen in another.
    static void SetUpTestSuite()
    {
        std::string why;
        // Without the harness s_network stays null and s_failed false. SetUp therefore checks the
        // harness before anything dereferences the network, and the static helpers must not be
        // called from a place that check does not guard.
        if (!CLurNetHarness::available(&why))
            return;
        // Four hosts give the indices 0 to 3, from kClient to kSilentHost.
        s_network = new CV3Network(4);
        // Stops at the first step that fails, with its reason in s_error. The result is kept in
        // s_failed so that SetUp can fail each test with that reason.
        if (!s_network->start(&s_error) || !s_network->start_agent(kAgent, {}, &s_error) ||
            !s_network->start_agent(kOtherAgent, {}, &s_error))
            s_failed = true;
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }
    void SetUp() override
    {
        LUR_REQUIRE_NET_HARNESS();
        ASSERT_FALSE(s_failed) << s_error;
        // The scope is a fixture member, so the test body and TearDown both run while it is held;
        // it goes when the fixture object is destroyed. A local here would end with SetUp, before
        // the first request.
        m_client.reset(new CNamespaceScope(net().host_namespace(kClient)));
        ASSERT_TRUE(m_client->entered());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed or skipped the test, so the network may
        // be null here.
        if (HasFailure() && s_network != nullptr)
            std::cerr << "agent output:\n" << s_network->agent_output(kAgent) << std::endl;
    }

    static CLurNetHarness &net() { return s_network->net(); }
    // With the defaults a request makes at most two tries of 500 ms each, so a silent agent costs
    // about one second. Tests that depend on timing pass their own values.
    static CTargetPtr target_for(const CV3User &user, int host = kAgent, int32_t timeout_ms = 500,
                                 int32_t retries = 1)
    {
        return lus_v3_target(user, net().ipv4(host), 161, timeout_ms, retries);
    }
    // The value of one object, read with the noAuthNoPriv user.
    static std::string read_value(const std::string &name)
    {
        // Each call is a complete request with a new target, which matters to tests that count
        // what the agent sees.
        CPduPtr pdu = lus_test_request({name});
        CTargetPtr target = target_for(lus_v3_user("NoAuthNoPriv"));
        // The function returns a value, so the fatal ASSERT form cannot be used here; a failed
        // request is recorded and the function goes on to return something.
        EXPECT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get())) << name;
        std::vector<std::string> values = lus_test_pdu_values(pdu.get());
        // A reply without exactly one value yields a text such as "(0 values)", which no expected
        // object value equals and which shows the count in the failure message.
        return values.size() == 1 ? values[0] : "(" + std::to_string(values.size()) + " values)";
    }

    static CV3Network *s_network;
    static bool s_failed;
    static std::string s_error;
    std::unique_ptr<CNamespaceScope> m_client;
};
CV3Network *V3Unicast::s_network = nullptr;
bool V3Unicast::s_failed = false;
std::string V3Unicast::s_error;

// ---------------------------------------------------------------------------
// GET over every user.

class V3UnicastGet : public V3Unicast, public ::testing::WithParamInterface<std::string> {};

TEST_P(V3UnicastGet, ReadsTheAgentsValuesAndNamesTheAgent)
{
    const CV3User &user = lus_v3_user(GetParam());
    // Asks for a scalar and for row 2 of the test column, whose value is 12, so the order of names
    // and values in a reply of two is checked too.
    CPduPtr pdu = lus_test_request({kV3SysName, std::string(kV3Column) + ".2"});
    CTargetPtr target = target_for(user);
    ASSERT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get()));

    // The reply is written into the request's own PDU object: what was sent as a GET now has the
    // response type and the agent's values.
    EXPECT_EQ(kPduResponse, pdu->get_type());
    EXPECT_EQ(0, pdu->get_error_status());
    EXPECT_EQ((std::vector<std::string>{kV3SysName, std::string(kV3Column) + ".2"}), lus_test_pdu_names(pdu.get()));
    EXPECT_EQ((std::vector<std::string>{lus_v3_sys_name(kAgent), "12"}), lus_test_pdu_values(pdu.get()));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(0, pdu->get_varbind_list()->get_at(i)->get_status()) << i;

    // The target now names the agent that answered: its source address
    // with port 0, its engine ID, and the user and level of the reply.
    EXPECT_EQ(net().ipv4(kAgent), lus_test_address_text(target.get()));
    EXPECT_EQ(0, lus_v3_target_port(target.get()));
    EXPECT_EQ(lus_v3_hex(lus_v3_engine_id(kAgent)), lus_v3_hex(lus_test_target_engine_id(target.get())));
    EXPECT_EQ(user.user, lus_v3_target_user(target.get()));
    EXPECT_EQ(user.level, lus_v3_target_level(target.get()));
    EXPECT_EQ(kSnmpV3, target->get_version());
}

// The row names serve both as test parameters and, through the generator below, as the end of the
// test names. GoogleTest accepts only letters, digits and underscores there and wants each name
// once.
std::vector<std::string> all_user_rows()
{
    std::vector<std::string> rows;
    for (const CV3User &u : lus_v3_users())
        rows.push_back(u.name);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Users, V3UnicastGet, ::testing::ValuesIn(all_user_rows()),
                         [](const ::testing::TestParamInfo<std::string> &p) { return p.param; });

TEST_F(V3Unicast, EverySyntaxComesThroughWithItsValue)
{
    std::vector<std::string> names;
    for (const CV3Scalar &scalar : lus_v3_scalars())
        names.push_back(scalar.oid);
    // All scalars travel in one request, so position i of the reply belongs to row i of
    // lus_v3_scalars(). The count is asserted before the loop uses that pairing.
    CPduPtr pdu = lus_test_request(names);
    CTargetPtr target = target_for(lus_v3_user("PrivShaAes"));
    ASSERT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get()));
    EXPECT_EQ(names, lus_test_pdu_names(pdu.get()));
    const ILusVarBindList *list = pdu->get_varbind_list();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(names.size(), list->count());
    for (size_t i = 0; i < names.size(); ++i) {
        const CV3Scalar &scalar = lus_v3_scalars()[i];
        const ILusSnmpValue *value = list->get_at(i)->get_value();
        ASSERT_NE(nullptr, value) << scalar.oid;
        EXPECT_EQ(scalar.syntax, static_cast<int32_t>(value->get_type())) << scalar.config_type;
        EXPECT_EQ(scalar.rendered, lus_v3_render(value)) << scalar.config_type;
    }
}

TEST_F(V3Unicast, ExceptionsArriveAsTheirOwnSyntax)
{
    // The first case mixes one good name with two bad ones: 99999.77.0 belongs to no object, while
    // 1.5.1 is sysName, which exists, with an instance it does not have. The good value must still
    // arrive beside the two exceptions. In the second case nothing follows 1.3.6.1.7, so the reply
    // repeats the requested name with the end-of-view syntax.
    struct {
        const char *name;
        ELusPduType type;
        std::vector<std::string> names;
        std::vector<std::string> reply_names;
        std::vector<int32_t> syntaxes;
    } cases[] = {
        {"GetOfMissingObjectAndInstance", kPduGet,
         {kV3SysName, "1.3.6.1.4.1.99999.77.0", "1.3.6.1.2.1.1.5.1"},
         {kV3SysName, "1.3.6.1.4.1.99999.77.0", "1.3.6.1.2.1.1.5.1"},
         {kSmiOctetString, kSmiNoSuchObject, kSmiNoSuchInstance}},
        {"GetNextPastTheEnd", kPduGetNext, {"1.3.6.1.7"}, {"1.3.6.1.7"}, {kSmiEndOfMibView}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CPduPtr pdu = lus_test_request(c.names, c.type);
        CTargetPtr target = target_for(lus_v3_user("AuthMd5"));
        ASSERT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get()));
        EXPECT_EQ(0, pdu->get_error_status()) << "exceptions are no error";
        EXPECT_EQ(c.reply_names, lus_test_pdu_names(pdu.get()));
        std::vector<int32_t> syntaxes;
        const ILusVarBindList *list = pdu->get_varbind_list();
        for (size_t i = 0; list != nullptr && i < list->count(); ++i) {
            const ILusSnmpValue *value = list->get_at(i)->get_value();
            // A missing value is entered as -1 instead of being left out, so the later entries
            // keep their positions and the comparison shows which one was missing.
            syntaxes.push_back(value != nullptr ? static_cast<int32_t>(value->get_type()) : -1);
            EXPECT_EQ(0, list->get_at(i)->get_status());
        }
        EXPECT_EQ(c.syntaxes, syntaxes);
    }
}

// ---------------------------------------------------------------------------
// Walk, SET.

TEST_F(V3Unicast, GetNextChainWalksTheColumnUntilItLeavesIt)
{
    // The final dot makes the comparison stop at a whole sub-identifier; without it a column
    // ending in 1 would also match one ending in 10.
    const std::string prefix = std::string(kV3Column) + ".";
    std::vector<std::vector<std::string>> rows;
    // The walk starts at the column's own name, without an index, so the first GETNEXT gives row
    // 1. "left" stays empty until a reply lies outside the column, and that ends the loop.
    std::string name = kV3Column, left;
    // Four steps are enough: three replies give rows 1 to 3 and the fourth leaves the column. The
    // limit of ten ends the loop if the agent keeps answering inside the column; "left" is then
    // still empty and the last check fails.
    for (int step = 0; step < 10 && left.empty(); ++step) {
        CPduPtr pdu = lus_test_request({name}, kPduGetNext);
        CTargetPtr target = target_for(lus_v3_user("PrivShaAes"));
        ASSERT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get())) << name;
        std::vector<std::string> names = lus_test_pdu_names(pdu.get());
        ASSERT_EQ(1u, names.size()) << name;
        if (names[0].compare(0, prefix.size(), prefix) != 0)
            left = names[0];
        else
            rows.push_back({names[0], lus_test_pdu_values(pdu.get())[0]});
        // The name just received is the next one to ask from; this is what moves the walk forward.
        name = names[0];
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{
                  {prefix + "1", "11"}, {prefix + "2", "12"}, {prefix + "3", "13"}}),
              rows);
    EXPECT_EQ("1.3.6.1.4.1.99999.2.1.2.1", left) << "the object after the column";
}

TEST_F(V3Unicast, SetByTheReadWriteUserChangesTheObject)
{
    // The rows depend on their order, since each starts from what the one before left: 5 becomes
    // 9, the refused 10 and 11 leave it at 9, and the last row makes it 12. The agent keeps that
    // 12 for the rest of the suite, so another test that expects the initial 5 would depend on
    // running earlier.
    struct {
        const char *user;
        int32_t value;
        bool accepted;
    } sets[] = {{"ReadWrite", 9, true},
                {"PrivShaAes", 10, false},   // a read-only user at the same level
                {"NoAuthNoPriv", 11, false},
                {"ReadWrite", 12, true}};
    std::string current = read_value(kV3Writable);
    EXPECT_EQ("5", current) << "the value the agent starts with";
    for (const auto &s : sets) {
        SCOPED_TRACE(std::string(s.user) + " sets " + std::to_string(s.value));
        CPduPtr pdu = lus_v3_set_request(kV3Writable, s.value);
        CTargetPtr target = target_for(lus_v3_user(s.user));
        // A refused SET is still a successful exchange: the send returns kLurOk, and the refusal
        // is found only in the PDU's error status.
        ASSERT_EQ(kLurOk, lus_v3_send(pdu.get(), target.get()));
        EXPECT_EQ(kPduResponse, pdu->get_type());
        if (s.accepted) {
            EXPECT_EQ(0, pdu->get_error_status());
            EXPECT_EQ((std::vector<std::string>{std::to_string(s.value)}), lus_test_pdu_values(pdu.get()));
        } else {
            EXPECT_NE(0, pdu->get_error_status());
            // The error index counts from 1 and get_at() from 0, so index 1 and get_at(0) mean the
            // same varbind. The PDU's error status must also appear as that varbind's own status.
            EXPECT_EQ(1, pdu->get_error_index());
            EXPECT_EQ(pdu->get_error_status(), pdu->get_varbind_list()->get_at(0)->get_status());
        }
        if (s.accepted)
            current = std::to_string(s.value);
        EXPECT_EQ(current, read_value(kV3Writable)) << "a refused SET leaves the object as it was";
    }
}

TEST_F(V3Unicast, PacketFormPutsPduAndTargetBackWhateverTheResult)
{
    struct {
        const char *name;
        const char *user;
        int host;
        const char *auth_pass;  // null: the user's
        ELurStatus expected;
    } cases[] = {{"Answered", "PrivMd5Des", kAgent, nullptr, kLurOk},
                 {"SecurityFailure", "PrivMd5Des", kAgent, "not-the-pass-phrase", kLurSecurityFailure},
                 {"NoAgent", "PrivMd5Des", kSilentHost, nullptr, kLurReceiveFailed}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that the changed pass phrase does not reach later cases or tests.
        CV3User user = lus_v3_user(c.user);
        if (c.auth_pass != nullptr)
            user.auth_pass = c.auth_pass;
        ELurStatus status = kLurFailed;
        ILusSnmpPacket *packet = lus_create_packet(&status);
        ASSERT_NE(nullptr, packet);
        // release() gives up the smart pointers' ownership because the packet takes the two
        // objects over. The raw pointers are kept only to check afterwards that the packet holds
        // the very same objects.
        ILusPdu *pdu = lus_test_request({kV3SysName}).release();
        ILusSnmpTarget *target = target_for(user, c.host).release();
        packet->set_pdu(pdu);
        packet->set_target(target);
        ILusSnmpSession *session = lus_create_session_dispatcher(&status);
        ASSERT_NE(nullptr, session);
        EXPECT_EQ(c.expected, session->send_sync(packet));
        // The session is destroyed before the packet is examined, so the PDU and target must be
        // back in place without its help.
        session->destroy();
        EXPECT_EQ(pdu, packet->get_pdu());
        EXPECT_EQ(target, packet->get_target());
        // The contents are read only if the packet still holds this PDU; otherwise the raw pointer
        // might refer to an object that is gone, and the identity check above has already recorded
        // the failure.
        if (c.expected == kLurOk && packet->get_pdu() == pdu) {
            EXPECT_EQ((std::vector<std::string>{lus_v3_sys_name(kAgent)}), lus_test_pdu_values(pdu));
            EXPECT_EQ(lus_v3_hex(lus_v3_engine_id(kAgent)), lus_v3_hex(lus_test_target_engine_id(target)));
        }
        // Comes last because the test does not touch the PDU and target once the packet that holds
        // them has been let go.
        packet->release();
    }
}

// ---------------------------------------------------------------------------
// Failures.

struct CSecurityCase {
    const char *name;
    const char *base;          // the row of lus_v3_users() it starts from
    const char *user;          // null: the base's
    int32_t level;             // -1: the base's
    int32_t auth;              // 0: the base's
    const char *auth_pass;     // null: the base's
    const char *priv_pass;     // null: the base's
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the structure's raw bytes.
void PrintTo(const CSecurityCase &c, std::ostream *os) { *os << c.name; }

class V3UnicastSecurity : public V3Unicast, public ::testing::WithParamInterface<CSecurityCase> {};

TEST_P(V3UnicastSecurity, FailsAsSecurityFailure)
{
    const CSecurityCase &c = GetParam();
    // Starts from a copy of the base row and replaces only the fields the case sets.
    // WrongAuthProtocol, for example, keeps the user, level and pass phrases of AuthMd5 and
    // changes auth to 2. As 0 means "keep", a case cannot ask for no authentication protocol
    // through this field.
    CV3User user = lus_v3_user(c.base);
    if (c.user != nullptr)
        user.user = c.user;
    if (c.level >= 0)
        user.level = c.level;
    if (c.auth != 0)
        user.auth = c.auth;
    if (c.auth_pass != nullptr)
        user.auth_pass = c.auth_pass;
    if (c.priv_pass != nullptr)
        user.priv_pass = c.priv_pass;
    // A case may raise the level to 2 on a user that has no privacy protocol; one is filled in so
    // that the request can be built and the refusal is about the level.
    if (user.level == 2 && user.priv == 0)
        user.priv = 1;
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target = target_for(user);
    EXPECT_EQ(kLurSecurityFailure, lus_v3_send(pdu.get(), target.get()));
    // The agent's value did not come through.
    std::vector<std::string> values = lus_test_pdu_values(pdu.get());
    // The empty check comes first because values[0] does not exist in an empty list. Either
    // outcome is accepted, as long as the agent's name is not there.
    EXPECT_TRUE(values.empty() || values[0] != lus_v3_sys_name(kAgent));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, V3UnicastSecurity,
    ::testing::Values(
        CSecurityCase{"WrongAuthPassPhrase", "AuthMd5", nullptr, -1, 0, "not-the-pass-phrase", nullptr},
        CSecurityCase{"WrongAuthPassPhraseAuthPriv", "PrivShaAes", nullptr, -1, 0, "not-the-pass-phrase", nullptr},
        CSecurityCase{"WrongDefaultsAuthPassPhrase", "Defaults", nullptr, -1, 0, "not-the-pass-phrase", nullptr},
        CSecurityCase{"WrongAuthProtocol", "AuthMd5", nullptr, -1, 2, nullptr, nullptr},
        CSecurityCase{"UnknownUser", "NoAuthNoPriv", "lusnobody", -1, 0, nullptr, nullptr},
        CSecurityCase{"UnknownUserAuthPriv", "PrivMd5Des", "lusnobody", -1, 0, nullptr, nullptr},
        CSecurityCase{"LevelAboveTheUsers", "AuthMd5", nullptr, 2, 0, nullptr, "lus-some-priv"}),
    [](const ::testing::TestParamInfo<CSecurityCase> &p) { return std::string(p.param.name); });

struct CSilentCase {
    const char *name;
    int host;            // a host of the network, or one beyond it (no machine)
    int32_t timeout_ms;
    int32_t retries;
    ELurStatus expected;
    // Selects the timing check: true demands the full waiting time, false demands an end before
    // even the first time-out has passed.
    bool waits;          // whether every try waits its whole time-out
};

void PrintTo(const CSilentCase &c, std::ostream *os) { *os << c.name; }

class V3UnicastSilent : public V3Unicast, public ::testing::WithParamInterface<CSilentCase> {};

TEST_P(V3UnicastSilent, EndsAfterTheTriesOrAtOnce)
{
    const CSilentCase &c = GetParam();
    CPduPtr pdu = lus_test_request({kV3SysName});
    CTargetPtr target = target_for(lus_v3_user("PrivMd5Des"), c.host, c.timeout_ms, c.retries);
    uint64_t begin = lus_v3_now_ms();
    EXPECT_EQ(c.expected, lus_v3_send(pdu.get(), target.get()));
    uint64_t took = lus_v3_now_ms() - begin;
    // One first try plus the retries, each with the whole time-out: 300 ms and one retry make 600
    // ms, 400 ms and no retry make 400 ms.
    uint64_t wait = (static_cast<uint64_t>(c.retries) + 1) * static_cast<uint64_t>(c.timeout_ms);
    if (c.waits) {
        // For a wait of 600 ms the accepted range is 590 to 999 ms. The lower bound proves that no
        // try was cut short or left out, the upper one that no extra 400 ms try was added.
        EXPECT_GE(took + 10, wait);
        EXPECT_LT(took, wait + 400);
    } else {
        // With 400 ms and one retry the request must be over in less than 400 ms, so neither a
        // whole time-out nor a retry after one can have taken place.
        EXPECT_LT(took, static_cast<uint64_t>(c.timeout_ms));
    }
    EXPECT_EQ((std::vector<std::string>{""}), lus_test_pdu_values(pdu.get())) << "no value came back";
}

// Nothing answers at an address without a machine; a machine without agent
// answers with port unreachable, which ends the request at once, as it does
// for the SNMPv1 session.
INSTANTIATE_TEST_SUITE_P(
    Cases, V3UnicastSilent,
    ::testing::Values(CSilentCase{"NoMachineOneRetry", 50, 300, 1, kLurTimeout, true},
                      CSilentCase{"NoMachineNoRetry", 50, 400, 0, kLurTimeout, true},
                      CSilentCase{"NoAgentOnTheMachine", kSilentHost, 400, 1, kLurReceiveFailed, false}),
    [](const ::testing::TestParamInfo<CSilentCase> &p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Threads, probes, repetition.

struct CThreadRun {
    // Each thread fills its own CThreadRun and the test reads them only after joining, so no lock
    // is needed.
    std::vector<ELurStatus> statuses;
    std::vector<std::string> values, users, engines;
};

TEST_F(V3Unicast, TwoThreadsRunRequestsAtOnce)
{
    // The two sides differ in user, protocols and agent, so state mixed up between the threads
    // would show as a wrong user, name or engine ID and not only as a failed request.
    struct {
        const char *user;
        int host;
    } sides[] = {{"AuthSha", kAgent}, {"PrivMd5Des", kOtherAgent}};
    const int kRequests = 4;
    // Holds both threads back until both have been created, so that the first does not finish its
    // few requests before the second begins. Each thread gets its own copy of the shared future.
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    CThreadRun runs[2];
    std::vector<std::thread> threads;
    const std::string ns = net().host_namespace(kClient);
    for (int side = 0; side < 2; ++side) {
        const CV3User &user = lus_v3_user(sides[side].user);
        const std::string address = net().ipv4(sides[side].host);
        CThreadRun *run = &runs[side];
        threads.emplace_back([&user, address, run, started, ns]() {
            CNamespaceScope scope(ns);
            // A thread that cannot enter the namespace returns with empty vectors, and the
            // comparisons with kRequests entries after the join then fail.
            if (!scope.entered())
                return;
            started.wait();
            for (int i = 0; i < kRequests; ++i) {
                CPduPtr pdu = lus_test_request({kV3SysName});
                CTargetPtr target = lus_v3_target(user, address, 161, 500, 1);
                run->statuses.push_back(lus_v3_send(pdu.get(), target.get()));
                std::vector<std::string> values = lus_test_pdu_values(pdu.get());
                run->values.push_back(values.empty() ? "" : values[0]);
                run->users.push_back(lus_v3_target_user(target.get()));
                run->engines.push_back(lus_v3_hex(lus_test_target_engine_id(target.get())));
            }
        });
    }
    // Must come before the joins: the threads wait for this, and joining them first would never
    // return.
    go.set_value();
    for (std::thread &t : threads)
        t.join();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(sides[side].user);
        const CThreadRun &run = runs[side];
        EXPECT_EQ(std::vector<ELurStatus>(kRequests, kLurOk), run.statuses);
        EXPECT_EQ(std::vector<std::string>(kRequests, lus_v3_sys_name(sides[side].host)), run.values);
        EXPECT_EQ(std::vector<std::string>(kRequests, lus_v3_user(sides[side].user).user), run.users);
        EXPECT_EQ(std::vector<std::string>(kRequests, lus_v3_hex(lus_v3_engine_id(sides[side].host))), run.engines);
    }
}

TEST_F(V3Unicast, EveryRequestWithoutEngineIdProbesAgain)
{
    // A request whose target has no engine ID begins with one engine-ID
    // probe, which the agent counts in usmStatsUnknownEngineIDs; nothing of
    // an earlier request on this thread (or dispatcher) spares it.  A target
    // that came back from a reply holds the agent's engine ID and needs none.
    // Every reading of the counter is such a request and counts itself.
    struct {
        // A step with reuse_target uses the target left by the step before it, so it has to follow
        // a step that succeeded with the same user.
        const char *user;
        bool reuse_target;
        uint32_t probes;
    } steps[] = {{"AuthSha", false, 1},    {"AuthSha", false, 1},  {"AuthSha", true, 0},
                 {"PrivShaAes", false, 1}, {"PrivShaAes", true, 0}, {"NoAuthNoPriv", false, 1}};
    ELurStatus status = kLurFailed;
    // One dispatcher serves all steps, so an engine ID it remembered between requests would show
    // as a missing probe.
    ILusSnmpSession *session = lus_create_session_dispatcher(&status);
    ASSERT_NE(nullptr, session);
    CTargetPtr target;
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.user) + (step.reuse_target ? " with the reply's target" : ""));
        if (!step.reuse_target)
            target = target_for(lus_v3_user(step.user));
        // The probe of this reading is already part of the number it returns, so it does not count
        // towards the difference below.
        uint32_t before = static_cast<uint32_t>(std::stoul(read_value(kV3UnknownEngineIds)));
        CPduPtr pdu = lus_test_request({kV3SysName});
        EXPECT_EQ(kLurOk, session->send_sync(pdu.get(), target.get()));
        EXPECT_EQ((std::vector<std::string>{lus_v3_sys_name(kAgent)}), lus_test_pdu_values(pdu.get()));
        uint32_t after = static_cast<uint32_t>(std::stoul(read_value(kV3UnknownEngineIds)));
        // The 1 is the probe of the second reading. If the first reads 7, a request with a new
        // target raises the counter to 8 and the second reading to 9, a difference of 2; with a
        // reused target it is 8, a difference of 1. The unsigned 32-bit subtraction stays right if
        // the counter wraps in between.
        EXPECT_EQ(step.probes + 1, after - before);
    }
    session->destroy();
}

TEST_F(V3Unicast, TwoHundredRequestsLeaveNoFile)
{
    const std::string persistent = lus_v3_library_persistent_folder();
    // The library's persistent folder may hold files from before this test, so it is compared with
    // this snapshot, whereas the scratch HOME must be empty.
    const std::vector<std::string> persistent_before = lus_v3_files_below(persistent);
    const std::vector<CV3User> &users = lus_v3_users();
    int failures = 0;
    std::string first_failure;
    for (int i = 0; i < 200; ++i) {
        // Takes the users in turn, so the run mixes all levels and protocols instead of repeating
        // one.
        const CV3User &user = users[static_cast<size_t>(i) % users.size()];
        CPduPtr pdu = lus_test_request({kV3SysName});
        CTargetPtr target = target_for(user);
        ELurStatus status = lus_v3_send(pdu.get(), target.get());
        std::vector<std::string> values = lus_test_pdu_values(pdu.get());
        if (status != kLurOk || values != std::vector<std::string>{lus_v3_sys_name(kAgent)}) {
            // The loop runs on after a failure, so the file checks below still follow all 200
            // requests. Only the first failure is described; the rest are counted.
            if (failures++ == 0)
                first_failure = "request " + std::to_string(i) + " (" + user.name + "): status " +
                                std::to_string(status);
        }
    }
    EXPECT_EQ(0, failures) << first_failure;
    EXPECT_EQ(std::vector<std::string>(), lus_v3_files_below(s_home.path())) << "below HOME";
    EXPECT_EQ(persistent_before, lus_v3_files_below(persistent)) << "below " << persistent;
}

}  // namespace
