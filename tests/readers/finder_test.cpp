// The device finder: which answers it keeps, its filters, its cursor, the
// request it sends and its failures.
#include <string.h>
#include <string>
#include <vector>
#include "CTIQFinder.h"
#include "ReaderTestUtil.h"

namespace reader_test {
namespace {

// Drives the device finder over a fake SNMP network. A test puts agents on the network, runs
// prepare and search through the find helper, and then drains the kept devices with get_next until
// it answers false. The fake network and the log recorder outlive a single test, so SetUp resets
// both, and TearDown checks that the finder gave back its request objects. Filters and the
// community text belong to the finder and last from one discovery to the next, which several tests
// use by calling find more than once.
const char kBroadcast[] = "255.255.255.255";

// One device as get_next hands it out.
struct Device {
    // The order is that of get_next's arguments, because all() fills the struct by position;
    // swapping two fields would still compile and mix up the texts.
    std::string address, model, reserved, oid;
};

// Unlike ReaderTest, this fixture adds no printer, so the only devices that can answer are the
// ones a test adds itself.
class FinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lur_test::fake_snmp_network().reset();
        // The number of live request objects before the finder exists; TearDown compares with this
        // number and not with zero.
        m_live = lur_test::fake_snmp_network().live_objects();
        m_settings = CTIQPluginUSM::create();
        ASSERT_NE(m_settings, nullptr);
        m_finder = new CTIQFinder();
        tiq_log().clear();
    }
    void TearDown() override
    {
        // The finder holds on to its last request object, so it must be deleted before the live
        // objects are counted. The settings go last because prepare was given a pointer to them.
        delete m_finder;
        EXPECT_EQ(lur_test::fake_snmp_network().live_objects(), m_live) << "a request object was not destroyed";
        m_settings->destroy();
    }

    // An agent that holds only its sysObjectID.
    lur_test::FakeAgent &agent(const std::string &address, const std::string &oid,
                               ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4)
    {
        lur_test::FakeAgent &a = lur_test::fake_snmp_network().add_agent(address, protocol);
        // The value is stored as an OBJECT IDENTIFIER; a test that needs the same characters as a
        // text calls set_text instead.
        a.set_oid(kSysObjectId0, oid);
        return a;
    }

    // Runs one whole discovery and returns the first status that is not kLurOk. If prepare fails,
    // search is not called and *found keeps the caller's value, so a preset of -1 shows which half
    // failed.
    ELurStatus find(int32_t *found, const char *address = kBroadcast,
                    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4)
    {
        ELurStatus status = m_finder->prepare(protocol, address, m_settings, 500, 1, 0);
        if (status != kLurOk)
            return status;
        return m_finder->search(kTIQSupportedModels, found);
    }

    // Reads on from the cursor's present position, so a second call without reset_position or a
    // new search returns an empty list. The limit of 100 rounds turns a cursor that never ends
    // into a failed test instead of a hang.
    std::vector<Device> all()
    {
        std::vector<Device> out;
        for (int guard = 0; guard < 100; ++guard) {
            char address[64], model[64], reserved[64], oid[64];
            // Filled with 'r' so that an empty reserved text can only come from get_next writing
            // the terminator itself.
            memset(reserved, 'r', sizeof reserved);
            if (!m_finder->get_next(address, model, reserved, oid))
                break;
            out.push_back({address, model, reserved, oid});
        }
        return out;
    }

    CTIQFinder *m_finder = nullptr;
    CTIQPluginUSM *m_settings = nullptr;
    int m_live = 0;
};

// The model test compares whole sub-identifiers: "...19.3" and "...19.3.1" match, but "...19.30"
// does not, although it begins with the same characters.
TEST_F(FinderTest, KeepsOnlyAnswersOfTheSupportedModel)
{
    const std::string prefix = kSupportedPrefix;
    struct Case {
        std::string oid;
        bool kept;
    };
    const Case cases[] = {
        {prefix, true},
        {prefix + ".1", true},
        {prefix + "0", false},                           // "...19.30"
        {"1.3.6.1.4.1.119.1.40.297.93.1.38.19", false},  // the prefix without its last
        {"1.3.6.1.4.1.11.2.3.9.1", false},
    };
    std::vector<std::string> keptAddresses;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        std::string address = "192.0.2." + std::to_string(20 + i);
        agent(address, cases[i].oid);
        // Inserting at the front reverses the order, as get_next does: the expected list is .21,
        // then .20.
        if (cases[i].kept)
            keptAddresses.insert(keptAddresses.begin(), address);
    }
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 2);
    std::vector<Device> devices = all();
    ASSERT_EQ(devices.size(), 2u);
    for (size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].address, keptAddresses[i]);
        EXPECT_EQ(devices[i].model, "Varnel 2600");
        EXPECT_EQ(devices[i].reserved, "");
    }
    EXPECT_EQ(devices[0].oid, prefix + ".1");
    EXPECT_EQ(devices[1].oid, prefix);
    // An answer from an unsupported device is an ordinary event, not an error, so it leaves no log
    // line.
    EXPECT_EQ(tiq_log().size(), 0u) << tiq_log().all();
}

// The second profile's OID ends in 30, so it begins with the characters of the supported prefix
// and must still be left out.
TEST_F(FinderTest, TheShippedProfilesOneSupportedOneNot)
{
    lur_test::fake_snmp_network().add_printer("varnel2600", "192.0.2.31");
    lur_test::fake_snmp_network().add_printer("varnel3000", "192.0.2.32");
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 1);
    std::vector<Device> devices = all();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].address, "192.0.2.31");
    EXPECT_EQ(devices[0].oid, profile_values().find(kSysObjectId0)->oidValue);
}

// A filter compares characters and knows no sub-identifier border: ".5" also keeps ".55". All four
// agents pass the model test, so the counts here depend on the filters alone.
TEST_F(FinderTest, FiltersArePlainPrefixes)
{
    const std::string prefix = kSupportedPrefix;
    agent("192.0.2.41", prefix + ".5");
    agent("192.0.2.42", prefix + ".55");
    agent("192.0.2.43", prefix + ".4");
    agent("192.0.2.44", prefix);
    // Added before prepare and used by search, so prepare must leave the filters alone.
    m_finder->add_filter((prefix + ".5").c_str());
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 2);
    std::vector<Device> devices = all();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].address, "192.0.2.42");
    EXPECT_EQ(devices[1].address, "192.0.2.41");

    // A second filter widens the choice; clearing them lists every model match.
    m_finder->add_filter(prefix.c_str());
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 4);
    // Without this call the wide filter added above would still match and the next count would be
    // 4, not 0.
    m_finder->clear_filters();
    m_finder->add_filter("1.3.6.1.4.1.999");
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 0);
    m_finder->clear_filters();
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 4);
}

// Once filters are set, an answer must match at least one of them. Fifty that match nothing hide
// the agent; found would be 1 if the next one had been stored.
TEST_F(FinderTest, FiftyFilterSlots)
{
    agent("192.0.2.51", std::string(kSupportedPrefix) + ".1");
    for (int i = 0; i < 50; ++i)
        m_finder->add_filter(("1.3.6.1.4.1.999." + std::to_string(i)).c_str());
    // The 51st filter would match, but there is no slot for it.
    m_finder->add_filter(kSupportedPrefix);
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 0);
}

TEST_F(FinderTest, LongFiltersAreCutTo63Characters)
{
    std::string oid = std::string(kSupportedPrefix) + ".1";
    // The prefix has 37 characters, 39 with ".1"; twelve more ".1" give exactly 63.
    while (oid.size() < 63)
        oid += ".1";
    oid = oid.substr(0, 63);
    // With a prefix of even length the cut would fall just after a dot, and an OID must not end in
    // one.
    if (oid.back() == '.')
        oid.back() = '2';
    agent("192.0.2.61", oid);
    // The filter's first 63 characters are the answer; the rest differs.
    std::string filter = oid + std::string(100 - oid.size(), '7');
    // The filter is 63 characters of the OID and 37 sevens. Uncut, it would be longer than the
    // answer and could not be a prefix of it.
    m_finder->add_filter(filter.c_str());
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 1);
}

TEST_F(FinderTest, CursorHandsOutTheLastKeptFirst)
{
    // The three share one OID, so only the order in which they were kept can decide the order in
    // which they come out.
    const std::string oid = std::string(kSupportedPrefix) + ".1";
    agent("192.0.2.71", oid);   // A
    agent("192.0.2.72", oid);   // B
    agent("192.0.2.73", oid);   // C
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    ASSERT_EQ(found, 3);
    std::vector<Device> devices = all();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].address, "192.0.2.73");
    EXPECT_EQ(devices[1].address, "192.0.2.72");
    EXPECT_EQ(devices[2].address, "192.0.2.71");
    char a[64] = "x", m[64] = "x", r[64] = "x", o[64] = "x";
    // At the end get_next answers false and leaves the caller's buffers as they were.
    EXPECT_FALSE(m_finder->get_next(a, m, r, o));
    EXPECT_STREQ(a, "x");
    // Rewinds the same result list; no new search is needed.
    m_finder->reset_position();
    ASSERT_TRUE(m_finder->get_next(a, m, r, o));
    EXPECT_STREQ(a, "192.0.2.73");
}

TEST_F(FinderTest, NothingToHandOutBeforeASearchOrAfterAFailedPrepare)
{
    char a[64] = "x", m[64] = "x", r[64] = "x", o[64] = "x";
    EXPECT_FALSE(m_finder->get_next(a, m, r, o));
    m_finder->reset_position();
    EXPECT_STREQ(a, "x");

    agent("192.0.2.81", kSupportedPrefix);
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    ASSERT_EQ(found, 1);
    // An IPv4 text given as IPX: refused before anything is sent, and the
    // first discovery's devices are gone.
    EXPECT_EQ(m_finder->prepare(ILurNetworkAddress::kIPX, kBroadcast, m_settings, 500, 1, 0), kLurBadArgument);
    // The device at .81 was never handed out, so false here means that the failed prepare dropped
    // it and not that the cursor had passed it.
    EXPECT_FALSE(m_finder->get_next(a, m, r, o));
    // A failed prepare leaves nothing to search with. search still writes 0 over the earlier count
    // of 1 before it answers the error.
    EXPECT_EQ(m_finder->search(kTIQSupportedModels, &found), kLurNotInitialized);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(tiq_log().size(), 0u) << tiq_log().all();
}

TEST_F(FinderTest, TheRequestOfADiscovery)
{
    TIQUsmParam usm = {};
    strcpy(usm.userName, "finder-user");
    usm.securityLevel = 1;
    usm.authProtocol = 2;
    m_settings->set(2, &usm);
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    // This reference is used only up to the next find, which adds an entry to the list; after that
    // the test indexes the list again.
    const lur_test::FakeRequest &r = lur_test::fake_snmp_network().requests().back();
    EXPECT_TRUE(r.findDevice);
    EXPECT_EQ(r.kind, lur_test::FakeRequest::kBroadcast);
    EXPECT_EQ(r.address, kBroadcast);
    EXPECT_EQ(r.port, 161);
    EXPECT_EQ(r.version, 2);
    EXPECT_EQ(r.userName, "finder-user");
    EXPECT_EQ(r.securityLevel, 1);
    EXPECT_EQ(r.authProtocol, 2);
    EXPECT_EQ(r.timeout, 500);
    EXPECT_EQ(r.retries, 1);
    EXPECT_EQ(r.oids, std::vector<std::string>{kSysObjectId0});
    EXPECT_FALSE(r.communitySet);
    // The request object stays with the finder until the next prepare.
    EXPECT_FALSE(r.destroyed);
    // A discovery that nobody answers succeeds with a count of 0.
    EXPECT_EQ(found, 0);

    m_finder->set_community("private");
    // Null does not clear the community: the next request still carries "private".
    m_finder->set_community(nullptr);
    ASSERT_EQ(find(&found), kLurOk);
    // The second prepare destroyed the first discovery's request object.
    EXPECT_TRUE(lur_test::fake_snmp_network().requests()[0].destroyed);
    EXPECT_TRUE(lur_test::fake_snmp_network().requests().back().communitySet);
    EXPECT_EQ(lur_test::fake_snmp_network().requests().back().community, "private");
}

TEST_F(FinderTest, OnlyAgentsThatKnowTheCommunityAnswer)
{
    lur_test::FakeAgent &a = agent("192.0.2.91", kSupportedPrefix);
    a.readCommunities = {"site-7"};
    int32_t found = -1;
    // No community is set yet, so the agent stays silent, and silence is not a failure.
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 0);
    m_finder->set_community("site-7");
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 1);
}

TEST_F(FinderTest, IPv6AndIPXDiscoveries)
{
    struct Case {
        ILurNetworkAddress::EProtocol protocol;
        const char *target;
        const char *agentAddress;
        uint16_t port;
    };
    const Case cases[] = {
        {ILurNetworkAddress::kIPv6, "ff02::1", "fe80::1234", 161},
        {ILurNetworkAddress::kIPX, "00000000:ffffffffffff", "0000000a:00004c123456", 36879},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        lur_test::fake_snmp_network().reset();
        agent(c.agentAddress, kSupportedPrefix, c.protocol);
        agent("192.0.2.99", kSupportedPrefix);   // IPv4: does not hear it
        int32_t found = -1;
        ASSERT_EQ(find(&found, c.target, c.protocol), kLurOk);
        EXPECT_EQ(found, 1);
        // No caller passes a port; it follows from the protocol.
        EXPECT_EQ(lur_test::fake_snmp_network().requests().back().port, c.port);
        std::vector<Device> devices = all();
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].address, c.agentAddress);
    }
}

TEST_F(FinderTest, AnswersWithoutAValueAreSkipped)
{
    // The good agent is added last, so neither a reply without bindings nor a noSuchName reply may
    // end the collecting.
    agent("192.0.2.101", kSupportedPrefix).reply_without_bindings = true;
    lur_test::fake_snmp_network().add_agent("192.0.2.102");   // no sysObjectID: noSuchName
    agent("192.0.2.103", kSupportedPrefix);
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 1);
    std::vector<Device> devices = all();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].address, "192.0.2.103");
}

// The model comes only from sysObjectID.0 with an OBJECT IDENTIFIER value.
TEST_F(FinderTest, OnlySysObjectIdAsAnObjectIdentifierNamesAModel)
{
    // The first agent replies under sysDescr.0 and the second under sysObjectID without its ".0",
    // both with a supported OID as the value. The third uses the right name but sends a text.
    agent("192.0.2.121", kSupportedPrefix).reply_name = "1.3.6.1.2.1.1.1.0";
    agent("192.0.2.122", kSupportedPrefix).reply_name = "1.3.6.1.2.1.1.2";
    lur_test::fake_snmp_network().add_agent("192.0.2.123").set_text(kSysObjectId0, kSupportedPrefix);
    agent("192.0.2.124", kSupportedPrefix);
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    EXPECT_EQ(found, 1);
    std::vector<Device> devices = all();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].address, "192.0.2.124");
}

TEST_F(FinderTest, LongAnswersAreCutTo63Characters)
{
    std::string oid = std::string(kSupportedPrefix) + ".1";
    // 39 characters and thirteen times ".123" make 91, well past the 63 that fit.
    while (oid.size() < 90)
        oid += ".123";
    agent("192.0.2.111", oid);
    int32_t found = -1;
    ASSERT_EQ(find(&found), kLurOk);
    ASSERT_EQ(found, 1);
    char a[64], m[64], r[64], o[64];
    // The fill shows that the terminator in the last byte was written by get_next.
    memset(o, 'z', sizeof o);
    ASSERT_TRUE(m_finder->get_next(a, m, r, o));
    EXPECT_EQ(std::string(o), oid.substr(0, 63));
    EXPECT_EQ(o[63], '\0');
}

TEST_F(FinderTest, FailuresOfADiscovery)
{
    using lur_test::FakeStep;
    struct Case {
        FakeStep step;
        ELurStatus status;
        const char *line;
    };
    // The first two steps fail inside prepare, the last two inside search.
    const Case cases[] = {
        {FakeStep::kCreate, kLurNoMemory, "lur_create_find_device_snmp()"},
        {FakeStep::kInit, kLurSocketFailed, "m_pFindDeviceSnmp->init()"},
        {FakeStep::kAddOid, kLurNoMemory, "m_pFindDeviceSnmp->add_oid_string()"},
        {FakeStep::kSend, kLurSendFailed, "m_pFindDeviceSnmp->send_broad_cast()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        lur_test::fake_snmp_network().reset();
        agent("192.0.2.121", kSupportedPrefix);
        lur_test::fake_snmp_network().add_fault({c.step, c.status, -1});
        tiq_log().clear();
        int32_t found = -1;
        EXPECT_EQ(find(&found), c.status);
        // search writes 0 first; a failed prepare never reaches it.
        bool searched = c.step == FakeStep::kAddOid || c.step == FakeStep::kSend;
        EXPECT_EQ(found, searched ? 0 : -1);
        EXPECT_EQ(tiq_log().count(c.line), 1) << tiq_log().all();
        // Exactly one line: the step that fails logs it, and no caller logs it again.
        EXPECT_EQ(tiq_log().size(), 1u) << tiq_log().all();
        char a[64], m[64], r[64], o[64];
        EXPECT_FALSE(m_finder->get_next(a, m, r, o));
    }
    // An address that does not classify: its status, unlogged.
    lur_test::fake_snmp_network().reset();
    tiq_log().clear();
    int32_t found = -1;
    // The status is left open, because it is whatever the address classification answers.
    EXPECT_NE(find(&found, "no-such-address"), kLurOk);
    EXPECT_EQ(tiq_log().size(), 0u) << tiq_log().all();
}

}  // namespace
}  // namespace reader_test
