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

// Numbers and lengths at the edge of what a 32-bit syntax holds.  Where we
// read a value, Net-SNMP reads the same one; where we refuse a value that
// does not fit, Net-SNMP either refuses too or cuts it to its low-order bits
// (netsnmp_reads says which), so the table also shows where we are stricter.
struct StrictCase {
    const char *label;
    const char *element;      // the value of a one-binding response
    int length_bytes;         // >0: the message's length in long form of so many bytes
    int length_excess;        // added to that length
    bool we_read;
    bool netsnmp_reads;
    uint32_t high;            // Counter64 only
    int64_t number;           // what both read, when we read
};

class LusCodecDiffStrict : public ::testing::TestWithParam<StrictCase> {
protected:
    static void SetUpTestSuite() { lus_netsnmp_start(); }
};

TEST_P(LusCodecDiffStrict, RefusesWhatDoesNotFit)
{
    const StrictCase &c = GetParam();
    CBytes bytes = lus_response_with_value(lus_hex(c.element));
    if (c.length_bytes > 0) {
        // The same message with its outer length in the long form.
        size_t length = bytes.size() - 2 + static_cast<size_t>(c.length_excess);
        CBytes framed{0x30, static_cast<unsigned char>(0x80 | c.length_bytes)};
        for (int i = c.length_bytes - 1; i >= 0; --i)
            framed.push_back(static_cast<unsigned char>(i < 4 ? length >> (8 * i) : 0));
        framed.insert(framed.end(), bytes.begin() + 2, bytes.end());
        bytes = framed;
    }
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *target = lus_create_community_target();
    ELurStatus ours = lus_decode(bytes, pdu, target);
    CLusTestMessage theirs{};
    bool netsnmp_read = lus_netsnmp_parse(bytes, &theirs);
    EXPECT_EQ(c.netsnmp_reads, netsnmp_read) << c.label;
    if (!c.we_read) {
        EXPECT_EQ(kLurDecodeError, ours) << c.label;
    } else {
        ASSERT_EQ(kLurOk, ours) << c.label;
        CLusTestMessage decoded = lus_from_model(pdu, target);
        ASSERT_EQ(1u, decoded.bindings.size()) << c.label;
        EXPECT_EQ(c.number, decoded.bindings[0].number) << c.label;
        EXPECT_EQ(c.high, decoded.bindings[0].high) << c.label;
        if (netsnmp_read) {
            EXPECT_TRUE(decoded == theirs) << c.label << "\nNet-SNMP read:\n" << lus_describe(theirs);
        }
    }
    target->release();
    pdu->release();
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LusCodecDiffStrict,
    ::testing::Values(
        StrictCase{"integer +2^31", "02 05 00 80 00 00 00", 0, 0, false, true, 0, 0},
        StrictCase{"integer 2^40 + 7", "02 06 01 00 00 00 00 07", 0, 0, false, true, 0, 0},
        StrictCase{"integer -2^31 - 1", "02 05 ff 7f ff ff ff", 0, 0, false, true, 0, 0},
        StrictCase{"empty integer", "02 00", 0, 0, false, false, 0, 0},
        StrictCase{"gauge 2^32", "42 05 01 00 00 00 00", 0, 0, false, true, 0, 0},
        StrictCase{"timeticks 2^32 + 5", "43 05 01 00 00 00 05", 0, 0, false, true, 0, 0},
        StrictCase{"counter32 2^40", "41 06 01 00 00 00 00 00", 0, 0, false, true, 0, 0},
        StrictCase{"counter64 2^64", "46 09 01 00 00 00 00 00 00 00 00", 0, 0, false, false, 0, 0},
        StrictCase{"counter64 beyond 64 bits", "46 0a aa bb 00 00 00 01 00 00 00 02", 0, 0, false, false, 0, 0},
        StrictCase{"integer zero padding", "02 06 00 00 00 00 00 07", 0, 0, true, true, 0, 7},
        StrictCase{"integer sign padding", "02 05 ff 80 00 00 00", 0, 0, true, true, 0, INT32_MIN},
        StrictCase{"gauge 2^32 - 1", "42 05 00 ff ff ff ff", 0, 0, true, true, 0, 0xFFFFFFFF},
        StrictCase{"counter32 -1 padded", "41 05 ff ff ff ff ff", 0, 0, true, true, 0, 0xFFFFFFFF},
        StrictCase{"timeticks zero padding", "43 06 00 00 80 00 00 00", 0, 0, true, true, 0, 0x80000000},
        StrictCase{"counter64 2^64 - 1", "46 09 00 ff ff ff ff ff ff ff ff", 0, 0, true, true, 0xFFFFFFFFu,
                   0xFFFFFFFF},
        StrictCase{"length of four bytes", "02 01 05", 4, 0, true, true, 0, 5},
        StrictCase{"length of five bytes", "02 01 05", 5, 0, false, true, 0, 0},
        StrictCase{"long length beyond the data", "02 01 05", 2, 1, false, false, 0, 0}));
