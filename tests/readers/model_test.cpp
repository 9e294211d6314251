// The model reader's Init: the supported-model test and is_supported_OID.
#include <string.h>
#include <string>
#include <vector>
#include "ReaderTestUtil.h"

namespace reader_test {
namespace {

// Tests Init of the model reader, which sends one GET for sysObjectID.0, refuses a device outside
// the supported prefix and keeps the OID it read. is_supported_OID later compares its argument
// with that kept text alone, so its answers depend on the Init before it. Tests that go through a
// table call fresh() and build a new reader for each case, so that neither the printer's changes
// nor a kept OID carry over.
class ModelTest : public ReaderTest {
protected:
    LONG init(const char *address = kPrinterAddress, ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4)
    {
        // RequestOfTheModelTest expects this timeout of 1000 and the single retry in the recorded
        // request.
        return m_reader.Init(protocol, address, m_settings, 1000, 1, 0);
    }
    CTestReader m_reader;
};

// Two different comparisons meet here: Init matches whole sub-identifiers and refuses "...19.30",
// while is_supported_OID compares characters only.
TEST_F(ModelTest, SysObjectIdDecidesTheModel)
{
    const std::string prefix = kSupportedPrefix;
    struct Case {
        std::string oid;
        LONG status;
    };
    const Case cases[] = {
        {prefix, kLurOk},
        {prefix + ".1", kLurOk},
        {prefix + ".1.7.2", kLurOk},
        {prefix + "0", kLurBadArgument},                          // last sub-identifier 30
        {"1.3.6.1.4.1.119.1.40.297.93.1.38.19", kLurBadArgument},  // the prefix without its last
        {"1.3.6.1.4.1.11.2.3.9.1", kLurBadArgument},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.oid);
        fresh();
        printer().set_oid(kSysObjectId0, c.oid);
        CTestReader reader;
        EXPECT_EQ(reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1000, 1, 0), c.status);
        // The device's OID is kept either way: the plain prefix test uses it.
        EXPECT_TRUE(reader.is_supported_OID(c.oid.c_str()));
        // The argument is the prefix and the kept OID the longer text, so a short, general OID
        // passes even for a refused device.
        EXPECT_TRUE(reader.is_supported_OID("1.3.6.1.4.1"));
        EXPECT_FALSE(reader.is_supported_OID("1.3.6.1.4.1.999"));
        // A refused model is reported by the status alone.
        EXPECT_EQ(tiq_log().size(), 0u) << tiq_log().all();
    }
}

TEST_F(ModelTest, AnotherModelsProfileFailsButKeepsItsOid)
{
    // fresh() would put the supported printer at this address, so the network is reset by hand.
    // printer() must not be used afterwards, since m_printer was set before the reset.
    lur_test::fake_snmp_network().reset();
    lur_test::fake_snmp_network().add_printer("varnel3000", kPrinterAddress);
    std::string oid = profile_values("varnel3000").find(kSysObjectId0)->oidValue;
    // The checks below mean something only if the other model's OID really begins with the
    // supported prefix.
    ASSERT_EQ(oid.compare(0, strlen(kSupportedPrefix), kSupportedPrefix), 0);
    EXPECT_EQ(init(), kLurBadArgument);
    // A plain prefix compare: the other model's "...19.30" begins with the
    // supported "...19.3".
    EXPECT_TRUE(m_reader.is_supported_OID(kSupportedPrefix));
    EXPECT_TRUE(m_reader.is_supported_OID(oid.c_str()));
    // A prefix longer than the kept OID cannot match.
    EXPECT_FALSE(m_reader.is_supported_OID((oid + ".1").c_str()));
}

TEST_F(ModelTest, PrefixTestBeforeAndAfterInit)
{
    // Nothing read yet: only the empty and the null prefix pass.
    EXPECT_TRUE(m_reader.is_supported_OID(nullptr));
    EXPECT_TRUE(m_reader.is_supported_OID(""));
    EXPECT_FALSE(m_reader.is_supported_OID("1"));
    ASSERT_EQ(init(), kLurOk);
    EXPECT_TRUE(m_reader.is_supported_OID(""));
    EXPECT_TRUE(m_reader.is_supported_OID(kSupportedPrefix));
    EXPECT_TRUE(m_reader.is_supported_OID(profile_values().find(kSysObjectId0)->oidValue.c_str()));
    // Differs from the supported prefix in its last character only, 4 instead of 3.
    EXPECT_FALSE(m_reader.is_supported_OID("1.3.6.1.4.1.119.1.40.297.93.1.38.19.4"));
}

TEST_F(ModelTest, RequestOfTheModelTest)
{
    // Must come before Init, because Init itself sends the request that carries it.
    m_reader.SetCommunityStr("private");
    ASSERT_EQ(init(), kLurOk);
    ASSERT_EQ(lur_test::fake_snmp_network().requests().size(), 1u);
    const lur_test::FakeRequest &r = lur_test::fake_snmp_network().requests()[0];
    EXPECT_EQ(r.kind, lur_test::FakeRequest::kGet);
    EXPECT_EQ(r.oids, std::vector<std::string>{kSysObjectId0});
    EXPECT_EQ(r.community, "private");
    EXPECT_EQ(r.port, 161);
    EXPECT_EQ(r.timeout, 1000);
    EXPECT_EQ(r.retries, 1);
    EXPECT_TRUE(r.destroyed);
}

// An agent without sysObjectID answers noSuchName: the reply's NULL value
// leaves the text buffer untouched, which must then be empty.
TEST_F(ModelTest, MissingSysObjectIdIsNoSupportedModel)
{
    printer().remove(kSysObjectId0);
    // The agent did answer, so this is the status of a wrong model and not that of a failed
    // request.
    EXPECT_EQ(init(), kLurBadArgument);
    EXPECT_FALSE(m_reader.is_supported_OID("1"));
    EXPECT_TRUE(m_reader.is_supported_OID(""));
}

TEST_F(ModelTest, AddressOfAnotherProtocolSendsNothing)
{
    EXPECT_EQ(init(kPrinterAddress, ILurNetworkAddress::kIPX), kLurBadArgument);
    // A text that classifies as no address: the classification's status.
    EXPECT_NE(init("not an address"), kLurOk);
    // A request object may have been made by then, but none of them may have been sent.
    for (const lur_test::FakeRequest &r : lur_test::fake_snmp_network().requests())
        EXPECT_EQ(r.kind, lur_test::FakeRequest::kNotSent);
    EXPECT_EQ(tiq_log().size(), 0u) << tiq_log().all();
}

TEST_F(ModelTest, FailuresOfTheModelTest)
{
    using lur_test::FakeStep;
    struct Case {
        FakeStep step;
        ELurStatus status;
        const char *line;   // null: the failure is not logged
    };
    // A failed send is the one step without a log line here; a failed send during refresh_options
    // does write one.
    const Case cases[] = {
        {FakeStep::kCreate, kLurNoMemory, "lur_create_get_data()"},
        {FakeStep::kInit, kLurNoMemory, "pGetData->init()"},
        {FakeStep::kAddOid, kLurBadArgument, "pGetData->add_oid_string()"},
        {FakeStep::kSend, kLurTimeout, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line != nullptr ? c.line : "send");
        fresh();
        lur_test::fake_snmp_network().add_fault({c.step, c.status, -1});
        CTestReader reader;
        EXPECT_EQ(reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1, 0, 0), c.status);
        EXPECT_EQ(tiq_log().size(), c.line != nullptr ? 1u : 0u) << tiq_log().all();
        if (c.line != nullptr) {
            EXPECT_EQ(tiq_log().count(c.line), 1) << tiq_log().all();
        }
        // After a failed Init the kept OID is empty, so even "1" is no prefix of it.
        EXPECT_FALSE(reader.is_supported_OID("1"));
    }
}

}  // namespace
}  // namespace reader_test
