// Our encoder and decoder against Net-SNMP's own, over a generated set of
// messages of every syntax: what one side writes, the other reads back as
// the same message.
#include <gtest/gtest.h>

#include "LusCodecTestUtil.h"
#include "LusNetSnmpBridge.h"

namespace {

const size_t kMessages = 400;

class LusCodecDiff : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lus_netsnmp_start(); }
};

}  // namespace

TEST_F(LusCodecDiff, NetSnmpReadsWhatWeWrite)
{
    for (const CLusTestMessage &m : lus_generate_messages(kMessages, 20240601u, true)) {
        ILusPdu *pdu = nullptr;
        ILusCommunityTarget *target = nullptr;
        lus_to_model(m, &pdu, &target);
        CEncoded encoded = lus_encode(pdu, target);
        ASSERT_EQ(kLurOk, encoded.status) << lus_describe(m);
        CLusTestMessage parsed{};
        ASSERT_TRUE(lus_netsnmp_parse(encoded.bytes, &parsed)) << lus_describe(m);
        EXPECT_TRUE(parsed == m) << "sent:\n" << lus_describe(m) << "\nNet-SNMP read:\n" << lus_describe(parsed);
        target->release();
        pdu->release();
    }
}

TEST_F(LusCodecDiff, WeReadWhatNetSnmpWrites)
{
    for (const CLusTestMessage &m : lus_generate_messages(kMessages, 7u, false)) {
        CBytes bytes;
        ASSERT_TRUE(lus_netsnmp_build(m, &bytes)) << lus_describe(m);
        ILusPdu *pdu = lus_create_pdu();
        ILusCommunityTarget *target = lus_create_community_target();
        ASSERT_EQ(kLurOk, lus_decode(bytes, pdu, target)) << lus_describe(m) << "\n" << lus_to_hex(bytes);
        CLusTestMessage decoded = lus_from_model(pdu, target);
        EXPECT_TRUE(decoded == m) << "Net-SNMP wrote:\n" << lus_describe(m) << "\nwe read:\n" << lus_describe(decoded);
        target->release();
        pdu->release();
    }
}

// Both encoders write minimal definite lengths, so the messages are the
// same bytes; traps differ only in the agent address, which ours leaves 0.
TEST_F(LusCodecDiff, BothWriteTheSameBytes)
{
    for (CLusTestMessage m : lus_generate_messages(kMessages, 99u, false)) {
        CBytes theirs;
        ASSERT_TRUE(lus_netsnmp_build(m, &theirs));
        ILusPdu *pdu = nullptr;
        ILusCommunityTarget *target = nullptr;
        lus_to_model(m, &pdu, &target);
        CEncoded ours = lus_encode(pdu, target);
        ASSERT_EQ(kLurOk, ours.status);
        EXPECT_EQ(lus_to_hex(theirs), lus_to_hex(ours.bytes)) << lus_describe(m);
        target->release();
        pdu->release();
    }
}
