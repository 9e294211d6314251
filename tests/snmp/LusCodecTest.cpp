// The BER codec "TransStream" through the codec registry: byte-exact
// encodings and decodings, framing errors, reuse of decoded objects, traps.
#include <gtest/gtest.h>

#include <string.h>
#include <functional>
#include <string>
#include "CLusTranslatorRegistry.h"
#include "ILusUsmTarget.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LusCodecTestUtil.h"
#include "LusLogCapture.h"
#include "LurTestAllocHook.h"

namespace {

// Lengths nest from the inside out. The binding is 10 bytes of name and 2 of NULL, so 0c; the list
// is 0e; the PDU is three 3-byte integers and the 16-byte list, so 25 or 19 in hex; the message
// adds 3 bytes of version and 8 of community to the 27-byte PDU, which gives 38 or 26 in hex. A
// change to one field means redoing each length around it.
const char kSysObjectIdGet[] =
    "30 26 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00"
    " 30 0e 30 0c 06 08 2b 06 01 02 01 01 02 00 05 00";

// The caller owns the result. Tests either release it themselves or hand it to a packet and then
// release only the packet.
ILusPdu *make_pdu(ELusPduType type, int32_t request_id = 1)
{
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(type);
    pdu->set_request_id(request_id);
    return pdu;
}

// Hex of the last n bytes, used to look at the element that ends a message.
std::string tail_hex(const CBytes &bytes, size_t n)
{
    // Without this check the subtraction below would wrap around in size_t and point outside the
    // vector. The text returned can't equal a hex dump, so the comparison fails with a readable
    // reason.
    if (n > bytes.size())
        return "<message shorter than " + std::to_string(n) + ">";
    return lus_to_hex(bytes.data() + bytes.size() - n, n);
}

}  // namespace

// Nothing in this program registers the codec: the registration that runs
// while the objects are loaded must have made it current.
TEST(LusTranslatorRegistry, TransStreamIsCurrentAtLoad)
{
    ASSERT_NE(nullptr, lus_get_translator_registry());
    // Both accessors have to give the same object, since the tests below reach the registry
    // through either of them.
    EXPECT_EQ(lus_get_translator_registry(), lus_translator_registry_instance());
    EXPECT_STREQ("TransStream", lus_translator_registry_instance()->get_name());
}

TEST(LusTransStream, GetOfSysObjectIdIsByteExact)
{
    // Both versions use the same layout for a Get, so a single expected message serves the two
    // rounds with one byte changed.
    for (int version : {0, 1}) {
        ILusPdu *pdu = make_pdu(kPduGet, 1);
        // A null value is written as the NULL element 05 00 that ends the expected message.
        pdu->add_varbind_back(lus_test_oid("1.3.6.1.2.1.1.2.0"), nullptr);
        ILusCommunityTarget *target = lus_test_target(version);
        CEncoded encoded = lus_encode(pdu, target);
        ASSERT_EQ(kLurOk, encoded.status);
        EXPECT_EQ(1u, encoded.count);
        CBytes expected = lus_hex(kSysObjectIdGet);
        // Index 4 is the content of the version: 30 and 26 are bytes 0 and 1, and the integer's
        // tag and length 02 01 are bytes 2 and 3.
        expected[4] = static_cast<unsigned char>(version);
        EXPECT_EQ(lus_to_hex(expected), lus_to_hex(encoded.bytes)) << "version " << version;
        target->release();
        pdu->release();
    }
}

// One value and the element it must become. The value comes from a function, not a ready object,
// so that each test run creates its own and can give it away to the PDU.
struct ValueCase {
    const char *label;
    std::function<ILusSnmpValue *()> make;
    // Only the pointer is kept, so the text must outlive the table: a literal, or one of the
    // constant strings defined above the table.
    const char *element;   // hex of the value element
    // When false, the value can be written but the decoder has to refuse the message with
    // kLurDecodeError.
    bool decodes;          // the element reads back as the same value
};

class LusTransStreamValue : public ::testing::TestWithParam<ValueCase> {};

// Each value is the last element of its message, so the message ends with
// the value's element; decoding the message gives the value back.
TEST_P(LusTransStreamValue, EncodesAndReadsBack)
{
    const ValueCase &c = GetParam();
    ILusPdu *pdu = make_pdu(kPduResponse);
    ILusSnmpValue *value = c.make();
    ASSERT_NE(nullptr, value) << c.label;
    // The PDU takes the value over: it is not released here on its own. It is still needed for the
    // comparisons below, so the PDU has to be released after them.
    pdu->add_varbind_back(lus_test_oid("1.3"), value);
    ILusCommunityTarget *target = lus_test_target();
    CEncoded encoded = lus_encode(pdu, target);
    ASSERT_EQ(kLurOk, encoded.status) << c.label;
    CBytes element = lus_hex(c.element);
    // The expected element sets how many bytes are compared, so its tag, its length bytes and its
    // content are all checked while the message around it is left out.
    EXPECT_EQ(lus_to_hex(element), tail_hex(encoded.bytes, element.size())) << c.label;

    ILusPdu *decoded = lus_create_pdu();
    ILusCommunityTarget *source = lus_create_community_target();
    ELurStatus status = lus_decode(encoded.bytes, decoded, source);
    if (c.decodes) {
        // A fatal check, because the lines after it read binding 0, which a failed decode need not
        // have produced.
        ASSERT_EQ(kLurOk, status) << c.label;
        ASSERT_EQ(1u, decoded->get_varbind_list()->count());
        ILusSnmpValue *back = decoded->get_varbind_list()->get_at(0)->get_value();
        EXPECT_TRUE(back->equals(value)) << c.label;
        // The wider comparison also covers what surrounds the value, such as the PDU type and the
        // name 1.3.
        EXPECT_TRUE(decoded->equals(pdu)) << c.label;
    } else {
        EXPECT_EQ(kLurDecodeError, status) << c.label;
    }
    source->release();
    decoded->release();
    target->release();
    pdu->release();
}

// Makes n bytes in which any 256 neighbours are all different, because 7 is odd: byte 36 is 252
// and byte 37 is 259 - 256 = 3. A lost, doubled or shifted byte therefore shows. Byte 0 is zero,
// so the content must travel with its length and not as a C string.
std::string filled(size_t n)
{
    std::string bytes(n, 'x');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// Joins a hand-written tag and length with the content filled(n). Nothing here derives the header
// from n, so the two must be kept in step by whoever adds a case.
std::string length_case(size_t n, const char *header)
{
    std::string hex = header;
    std::string content = filled(n);
    hex += " " + lus_to_hex(reinterpret_cast<const unsigned char *>(content.data()), n);
    return hex;
}

// Keeps the texts of the long-form cases alive for the table.
const std::string kOctets127 = length_case(127, "04 7f");
// 128 is the first length that does not fit the seven bits of the short form. 81 announces one
// length byte and 80 is that byte.
const std::string kOctets128 = length_case(128, "04 81 80");
// Still one length byte: c8 is 200.
const std::string kOctets200 = length_case(200, "04 81 c8");
// 256 is the first length to need two bytes, 01 00, announced by 82.
const std::string kOctets256 = length_case(256, "04 82 01 00");
// 65536 needs three length bytes, 01 00 00. The value, binding, list, PDU and message lengths
// around this content all pass 16 bits as well.
const std::string kOctets65536 = length_case(65536, "04 83 01 00 00");

// Integers take the fewest two's complement bytes: 128 needs a leading 00 because 80 alone is
// -128, and -129 is ff 7f. Unsigned types follow the same rule, so a set top bit costs one more
// byte: 2^31 timeticks take five and the largest counter64 takes nine. An OID's first two parts
// share one number, 2.40 being 2 * 40 + 40 = 120 or 78 in hex. 4294967295 splits into four bits
// and four groups of seven, 8f ff ff ff 7f.
INSTANTIATE_TEST_SUITE_P(
    Syntaxes, LusTransStreamValue,
    ::testing::Values(
        ValueCase{"int 0", [] { return lus_test_int(0); }, "02 01 00", true},
        ValueCase{"int 127", [] { return lus_test_int(127); }, "02 01 7f", true},
        ValueCase{"int 128", [] { return lus_test_int(128); }, "02 02 00 80", true},
        ValueCase{"int -1", [] { return lus_test_int(-1); }, "02 01 ff", true},
        ValueCase{"int -128", [] { return lus_test_int(-128); }, "02 01 80", true},
        ValueCase{"int -129", [] { return lus_test_int(-129); }, "02 02 ff 7f", true},
        ValueCase{"int 32768", [] { return lus_test_int(32768); }, "02 03 00 80 00", true},
        ValueCase{"int -8388609", [] { return lus_test_int(-8388609); }, "02 04 ff 7f ff ff", true},
        ValueCase{"int max", [] { return lus_test_int(INT32_MAX); }, "02 04 7f ff ff ff", true},
        ValueCase{"int min", [] { return lus_test_int(INT32_MIN); }, "02 04 80 00 00 00", true},
        ValueCase{"gauge 0", [] { return lus_test_uint(kSmiGauge32, 0); }, "42 01 00", true},
        ValueCase{"gauge max", [] { return lus_test_uint(kSmiGauge32, 0xFFFFFFFFu); },
                  "42 05 00 ff ff ff ff", true},
        ValueCase{"counter32 128", [] { return lus_test_uint(kSmiCounter32, 128); }, "41 02 00 80", true},
        ValueCase{"timeticks 2^31-1", [] { return lus_test_uint(kSmiTimeTicks, 0x7FFFFFFFu); },
                  "43 04 7f ff ff ff", true},
        ValueCase{"timeticks 2^31", [] { return lus_test_uint(kSmiTimeTicks, 0x80000000u); },
                  "43 05 00 80 00 00 00", true},
        ValueCase{"counter64 0", [] { return lus_test_counter64(0, 0); }, "46 01 00", true},
        ValueCase{"counter64 2^32", [] { return lus_test_counter64(1, 0); }, "46 05 01 00 00 00 00", true},
        ValueCase{"counter64 low max", [] { return lus_test_counter64(0, 0xFFFFFFFFu); },
                  "46 05 00 ff ff ff ff", true},
        ValueCase{"counter64 high 0x80", [] { return lus_test_counter64(0x80, 0); },
                  "46 06 00 80 00 00 00 00", true},
        ValueCase{"counter64 max", [] { return lus_test_counter64(0xFFFFFFFFu, 0xFFFFFFFFu); },
                  "46 09 00 ff ff ff ff ff ff ff ff", true},
        ValueCase{"octets abc", [] { return lus_test_bytes(kSmiOctetString, "abc"); }, "04 03 61 62 63", true},
        ValueCase{"octets empty", [] { return lus_test_bytes(kSmiOctetString, ""); }, "04 00", true},
        ValueCase{"octets with NUL", [] { return lus_test_bytes(kSmiOctetString, std::string("a\0b", 3)); },
                  "04 03 61 00 62", true},
        ValueCase{"octets 127", [] { return lus_test_bytes(kSmiOctetString, filled(127)); }, kOctets127.c_str(), true},
        ValueCase{"octets 128", [] { return lus_test_bytes(kSmiOctetString, filled(128)); }, kOctets128.c_str(), true},
        ValueCase{"octets 200", [] { return lus_test_bytes(kSmiOctetString, filled(200)); }, kOctets200.c_str(), true},
        ValueCase{"octets 256", [] { return lus_test_bytes(kSmiOctetString, filled(256)); }, kOctets256.c_str(), true},
        ValueCase{"octets 65536", [] { return lus_test_bytes(kSmiOctetString, filled(65536)); },
                  kOctets65536.c_str(), true},
        ValueCase{"opaque", [] { return lus_test_bytes(kSmiOpaque, "\x01\x02"); }, "44 02 01 02", true},
        ValueCase{"ip address", [] { return lus_test_bytes(kSmiIpAddress, std::string("\xc0\x00\x02\x01", 4)); },
                  "40 04 c0 00 02 01", true},
        ValueCase{"ipv6 address",
                  [] { return lus_test_bytes(kSmiIpv6Address, std::string("\xfe\x80", 2) + std::string(13, '\0') + "\x01"); },
                  "48 10 fe 80 00 00 00 00 00 00 00 00 00 00 00 00 00 01", false},
        ValueCase{"null", [] { return lus_test_value(kSmiNull); }, "05 00", true},
        ValueCase{"noSuchObject", [] { return lus_test_value(kSmiNoSuchObject); }, "80 00", true},
        ValueCase{"noSuchInstance", [] { return lus_test_value(kSmiNoSuchInstance); }, "81 00", true},
        ValueCase{"endOfMibView", [] { return lus_test_value(kSmiEndOfMibView); }, "82 00", true},
        ValueCase{"oid 1.3", [] { return lus_test_oid("1.3"); }, "06 01 2b", true},
        ValueCase{"oid empty", [] { return lus_test_oid(""); }, "06 00", true},
        ValueCase{"oid 0.0", [] { return lus_test_oid("0.0"); }, "06 01 00", true},
        ValueCase{"oid 2.40", [] { return lus_test_oid("2.40"); }, "06 01 78", true},
        ValueCase{"oid 1.3.128", [] { return lus_test_oid("1.3.128"); }, "06 03 2b 81 00", true},
        ValueCase{"oid largest sub-identifier", [] { return lus_test_oid("1.3.6.1.4.1.4294967295"); },
                  "06 0a 2b 06 01 04 01 8f ff ff ff 7f", true}));

// A value element given byte by byte, for forms the encoder would not write itself, such as padded
// integers and broken lengths.
struct DecodedValueCase {
    const char *label;
    const char *element;
    ELurStatus status;
    // Called only after a successful decode. Rows that expect an error leave it null, and calling
    // an empty std::function would throw.
    std::function<void(ILusSnmpValue *)> check;
};

class LusTransStreamRead : public ::testing::TestWithParam<DecodedValueCase> {};

TEST_P(LusTransStreamRead, ReadsValueElements)
{
    const DecodedValueCase &c = GetParam();
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *target = lus_create_community_target();
    // The element is put as it stands into an otherwise good response, so a wrong status can be
    // traced to the element alone.
    ELurStatus status = lus_decode(lus_response_with_value(lus_hex(c.element)), pdu, target);
    // Fatal on purpose: if a row that expects an error decoded after all, going on would call its
    // null check.
    ASSERT_EQ(c.status, status) << c.label;
    if (status == kLurOk) {
        ILusSnmpValue *value = pdu->get_varbind_list()->get_at(0)->get_value();
        c.check(value);
    }
    target->release();
    pdu->release();
}

// Padding is accepted when the number still fits: ff 80 00 00 00 is -2^31, while ff 00 00 00 01 is
// -2^32 + 1 and is refused. The 32-bit unsigned types also take small negative numbers as bit
// patterns, so -1 reads as ffffffff, but -2^31 - 1 is refused. OID parts differ: they keep their
// low 32 bits without an error. 8f 7f is 15 * 128 + 127 = 2047, and less 80 that gives 2.1967. An
// address of the wrong size is kLurBadArgument, not a decode error.
INSTANTIATE_TEST_SUITE_P(
    Elements, LusTransStreamRead,
    ::testing::Values(
        DecodedValueCase{"empty integer", "02 00", kLurDecodeError, nullptr},
        DecodedValueCase{"integer +2^31 does not fit", "02 05 00 80 00 00 00", kLurDecodeError, nullptr},
        DecodedValueCase{"integer 2^32 does not fit", "02 05 01 00 00 00 00", kLurDecodeError, nullptr},
        DecodedValueCase{"integer 2^40 + 7 does not fit", "02 06 01 00 00 00 00 07", kLurDecodeError, nullptr},
        DecodedValueCase{"integer -2^31 - 1 does not fit", "02 05 ff 7f ff ff ff", kLurDecodeError, nullptr},
        DecodedValueCase{"integer zero padding", "02 06 00 00 00 00 00 07", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(7, v->get_int()); }},
        DecodedValueCase{"integer sign padding", "02 05 ff 80 00 00 00", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(INT32_MIN, v->get_int()); }},
        DecodedValueCase{"integer padding of ones before a clear top bit", "02 05 ff 00 00 00 01",
                         kLurDecodeError, nullptr},
        DecodedValueCase{"gauge zero padding", "42 05 00 ff ff ff ff", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(0xFFFFFFFFu, v->get_uint()); }},
        DecodedValueCase{"gauge of seven bytes", "42 07 00 00 00 80 00 00 01", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(0x80000001u, v->get_uint()); }},
        DecodedValueCase{"gauge 2^32 does not fit", "42 05 01 00 00 00 00", kLurDecodeError, nullptr},
        DecodedValueCase{"counter32 2^40 does not fit", "41 06 01 00 00 00 00 00", kLurDecodeError, nullptr},
        DecodedValueCase{"timeticks 2^32 + 5 does not fit", "43 05 01 00 00 00 05", kLurDecodeError, nullptr},
        DecodedValueCase{"counter32 -1 padded is all ones", "41 05 ff ff ff ff ff", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(0xFFFFFFFFu, v->get_uint()); }},
        DecodedValueCase{"counter32 below -2^31 does not fit", "41 05 ff 7f ff ff ff", kLurDecodeError, nullptr},
        DecodedValueCase{"empty gauge is 0", "42 00", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(0u, v->get_uint()); }},
        DecodedValueCase{"sign extension", "02 02 ff 7f", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(-129, v->get_int()); }},
        DecodedValueCase{"counter32 ff is all ones", "41 01 ff", kLurOk,
                         [](ILusSnmpValue *v) {
                             EXPECT_EQ(kSmiCounter32, v->get_type());
                             // The single byte ff is read as a signed -1 and extended to 32 bits,
                             // not taken as 255.
                             EXPECT_EQ(0xFFFFFFFFu, v->get_uint());
                         }},
        DecodedValueCase{"counter64 empty", "46 00", kLurOk,
                         [](ILusSnmpValue *v) {
                             // No content bytes means zero here, as for the empty gauge, whereas
                             // an empty INTEGER is an error.
                             EXPECT_EQ(0u, v->get_high());
                             EXPECT_EQ(0u, v->get_low());
                         }},
        DecodedValueCase{"counter64 short", "46 02 01 02", kLurOk,
                         [](ILusSnmpValue *v) {
                             EXPECT_EQ(0u, v->get_high());
                             // Short content fills the low half from its right end: 01 02 is 1 *
                             // 256 + 2 = 0x102.
                             EXPECT_EQ(0x102u, v->get_low());
                         }},
        DecodedValueCase{"counter64 zero padding", "46 0a 00 00 00 00 00 01 00 00 00 02", kLurOk,
                         [](ILusSnmpValue *v) {
                             // Of the ten content bytes the first two are zero padding. The next
                             // four, 00 00 00 01, are the high half and the last four the low
                             // half.
                             EXPECT_EQ(1u, v->get_high());
                             EXPECT_EQ(2u, v->get_low());
                         }},
        DecodedValueCase{"counter64 beyond 64 bits", "46 0a aa bb 00 00 00 01 00 00 00 02", kLurDecodeError,
                         nullptr},
        DecodedValueCase{"counter64 2^64", "46 09 01 00 00 00 00 00 00 00 00", kLurDecodeError, nullptr},
        DecodedValueCase{"counter64 past the end", "46 05 00", kLurDecodeError, nullptr},
        DecodedValueCase{"oid 1.3.6.1", "06 03 2b 06 01", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ("1.3.6.1", lus_oid_text(v->as_oid())); }},
        DecodedValueCase{"oid 2.40", "06 01 78", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ("2.40", lus_oid_text(v->as_oid())); }},
        DecodedValueCase{"oid first value 39", "06 01 27", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ("0.39", lus_oid_text(v->as_oid())); }},
        DecodedValueCase{"oid first value 2047", "06 02 8f 7f", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ("2.1967", lus_oid_text(v->as_oid())); }},
        DecodedValueCase{"oid empty", "06 00", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ("", lus_oid_text(v->as_oid())); }},
        DecodedValueCase{"oid bits above 32 are lost", "06 07 2b 9f ff ff ff ff 7f", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ("1.3.4294967295", lus_oid_text(v->as_oid())); }},
        DecodedValueCase{"oid past the end", "06 05 2b", kLurDecodeError, nullptr},
        DecodedValueCase{"oid unterminated at the end", "06 02 2b 86", kLurDecodeError, nullptr},
        DecodedValueCase{"octets", "04 02 00 ff", kLurOk,
                         [](ILusSnmpValue *v) {
                             // The length comes back through n. It is checked before b[1] is read,
                             // and it must count the leading zero byte, which would end a C
                             // string.
                             size_t n = 0;
                             const unsigned char *b = v->get_bytes(&n);
                             ASSERT_EQ(2u, n);
                             EXPECT_EQ(0xff, b[1]);
                         }},
        DecodedValueCase{"opaque", "44 01 05", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(kSmiOpaque, v->get_type()); }},
        DecodedValueCase{"octets past the end", "04 09 00", kLurDecodeError, nullptr},
        DecodedValueCase{"ip address", "40 04 0a 00 00 01", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(0x0A000001u, v->get_uint()); }},
        DecodedValueCase{"ip address of three bytes", "40 03 01 02 03", kLurBadArgument, nullptr},
        DecodedValueCase{"null with content", "05 01 00", kLurDecodeError, nullptr},
        DecodedValueCase{"exception with content", "81 01 00", kLurDecodeError, nullptr},
        DecodedValueCase{"exception", "82 00", kLurOk,
                         [](ILusSnmpValue *v) { EXPECT_EQ(kSmiEndOfMibView, v->get_type()); }},
        DecodedValueCase{"ipv6 tag is unknown", "48 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                         kLurDecodeError, nullptr},
        DecodedValueCase{"tag 0x47 is unknown", "47 00", kLurDecodeError, nullptr},
        DecodedValueCase{"tag 0x45 is unknown", "45 00", kLurDecodeError, nullptr}));

// One whole message and the status the decoder must give it.
struct FramingCase {
    const char *label;
    // A function, so that each message can be built by cutting, patching or rewrapping a good one
    // when the test runs.
    std::function<CBytes()> make;
    ELurStatus status;
    // Must not be null, because the test reads its first character.
    const char *logged;   // a line that must be logged, or ""
};

class LusTransStreamFraming : public ::testing::TestWithParam<FramingCase> {};

// The starting point of most framing rows. The patches work by fixed offsets, so a change in the
// length of any field before the binding moves them: the PDU tag is at 13 after 2 bytes of message
// header, 3 of version and 8 of community.
CBytes valid_response()
{
    return lus_response_with_value(lus_hex("02 01 05"));
}

// Changes one byte of a private copy, which leaves the total size as it was, so that a wrong inner
// length is met and not a short datagram. The sum is cut to eight bits. Response tag a2 plus 9
// becomes ab, a tag the decoder does not know. The offset is not checked and must lie inside the
// message.
CBytes patched(CBytes bytes, size_t at, int delta)
{
    bytes[at] = static_cast<unsigned char>(bytes[at] + delta);
    return bytes;
}

TEST_P(LusTransStreamFraming, ChecksEveryLength)
{
    const FramingCase &c = GetParam();
    // Has to exist before the decode, or the lines logged by it would be missed.
    CLusLogCapture log;
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *target = lus_create_community_target();
    EXPECT_EQ(c.status, lus_decode(c.make(), pdu, target)) << c.label;
    // Rows without a line check the status alone; they do not claim that nothing was logged.
    if (c.logged[0] != '\0') {
        EXPECT_TRUE(log.contains(c.logged)) << c.label << ": no line \"" << c.logged << "\"";
    }
    target->release();
    pdu->release();
}

// Offsets in valid_response(): 13 the PDU tag, 14 its length, 25 the length
// of the binding list, 27 the length of the binding.
INSTANTIATE_TEST_SUITE_P(
    Messages, LusTransStreamFraming,
    ::testing::Values(
        FramingCase{"valid", valid_response, kLurOk, ""},
        FramingCase{"one byte short",
                    [] { CBytes b = valid_response(); b.pop_back(); return b; }, kLurDecodeError,
                    "decode error: lack of received packet. can't go on decoding any more."},
        FramingCase{"trailing bytes are cut",
                    [] { CBytes b = valid_response(); b.insert(b.end(), {0, 0, 0}); return b; }, kLurOk,
                    "received packet is redundancy. be cut down."},
        FramingCase{"empty datagram", [] { return CBytes(); }, kLurDecodeError, ""},
        FramingCase{"indefinite length", [] { return lus_hex("30 80 02 01 00 00 00"); }, kLurDecodeError, ""},
        FramingCase{"long length of three bytes",
                    [] {
                        CBytes b = valid_response();
                        // Everything after the tag and the one-byte length of the outer sequence,
                        // ready to go behind a longer length form.
                        CBytes body(b.begin() + 2, b.end());
                        CBytes out = lus_hex("30 83 00 00");
                        // The size fits in this last length byte because the message is short.
                        // With the two zero bytes before it the three bytes give the same length
                        // as the short form did.
                        out.push_back(static_cast<unsigned char>(body.size()));
                        out.insert(out.end(), body.begin(), body.end());
                        return out;
                    },
                    kLurOk, ""},
        FramingCase{"long length of four bytes",
                    [] {
                        CBytes b = valid_response();
                        CBytes out = lus_hex("30 84 00 00 00");
                        // The two bytes taken off are the old tag and length. Four length bytes
                        // are the longest form in this table that is accepted.
                        out.push_back(static_cast<unsigned char>(b.size() - 2));
                        out.insert(out.end(), b.begin() + 2, b.end());
                        return out;
                    },
                    kLurOk, ""},
        // Five length bytes would lose their high-order byte in 32 bits.
        FramingCase{"long length of five bytes",
                    [] {
                        CBytes b = valid_response();
                        CBytes out = lus_hex("30 85 01 00 00 00");
                        // The length is 2^32 plus the true size. Cut to 32 bits it would equal the
                        // true size and the message would look right, so it has to be refused for
                        // the number of length bytes.
                        out.push_back(static_cast<unsigned char>(b.size() - 2));
                        out.insert(out.end(), b.begin() + 2, b.end());
                        return out;
                    },
                    kLurDecodeError, ""},
        FramingCase{"long length beyond the data",
                    [] {
                        CBytes b = valid_response();
                        // 01 00 announces 256 bytes, more than the short response that follows
                        // holds.
                        CBytes out = lus_hex("30 82 01 00");
                        out.insert(out.end(), b.begin() + 2, b.end());
                        return out;
                    },
                    kLurDecodeError, ""},
        FramingCase{"long value length beyond the data",
                    [] { return lus_response_with_value(lus_hex("04 81 05 61 62")); }, kLurDecodeError, ""},
        FramingCase{"not a sequence", [] { return patched(valid_response(), 0, 1); }, kLurDecodeError, ""},
        FramingCase{"version 2",
                    [] { return lus_message(2, "public", 0xA2, 1, 0, 0, CBytes()); }, kLurDecodeError,
                    "decode error: unsupported snmp version."},
        FramingCase{"unknown pdu tag", [] { return patched(valid_response(), 13, 9); }, kLurDecodeError,
                    "decode error: unknown pdu type."},
        FramingCase{"pdu length short", [] { return patched(valid_response(), 14, -1); }, kLurDecodeError,
                    "decode error: pdu length is wrong."},
        FramingCase{"error status 19",
                    [] { return lus_message(0, "public", 0xA2, 1, 19, 0, CBytes()); }, kLurDecodeError,
                    "decode error: error_status's value is wrong."},
        FramingCase{"error status -1",
                    [] { return lus_message(0, "public", 0xA2, 1, -1, 0, CBytes()); }, kLurDecodeError,
                    "decode error: error_status's value is wrong."},
        FramingCase{"binding list length short", [] { return patched(valid_response(), 25, -1); },
                    kLurDecodeError, "decode error: length of var bind list is wrong."},
        FramingCase{"binding length short", [] { return patched(valid_response(), 27, -1); },
                    kLurDecodeError, "decode error: length of var bind is wrong."},
        FramingCase{"unknown value tag", [] { return lus_response_with_value(lus_hex("47 00")); },
                    kLurDecodeError, "decode error: unknown asn type."},
        FramingCase{"oid past the end", [] { return lus_response_with_value(lus_hex("06 05 2b")); },
                    kLurDecodeError, "decode error. oid format is wrong."},
        FramingCase{"counter64 past the end", [] { return lus_response_with_value(lus_hex("46 05 00")); },
                    kLurDecodeError, "decode error: counter64 format is wrong."},
        FramingCase{"name running over its length",
                    [] {
                        // The name claims one content byte, 86, whose top bit says that another
                        // byte follows. The next byte, 05, has a clear top bit and would end the
                        // number, but it is the tag of the NULL value, so reading it would take
                        // the name past its length.
                        CBytes varbind = lus_tlv(0x30, lus_hex("06 01 86 05 00"));
                        return lus_message(0, "public", 0xA2, 1, 0, 0, varbind);
                    },
                    kLurDecodeError, ""},
        FramingCase{"trap in a version-1 message",
                    [] { return lus_message(1, "public", 0xA4, 1, 0, 0, CBytes()); }, kLurNotSupported, ""},
        FramingCase{"SNMPv2 trap tag in a version-1 message",
                    [] { return lus_message(1, "public", 0xA7, 1, 0, 0, CBytes()); }, kLurNotSupported, ""}));

// An answer's error fields and the status each of its three bindings must then show.
struct ErrorIndexCase {
    int32_t error_status;
    int32_t error_index;
    // One entry for each binding, in list order.
    std::vector<int32_t> expected;
};

class LusTransStreamErrorIndex : public ::testing::TestWithParam<ErrorIndexCase> {};

TEST_P(LusTransStreamErrorIndex, MarksTheBindings)
{
    const ErrorIndexCase &c = GetParam();
    // Name 1.3, which is the single byte 2b, with a NULL value.
    CBytes one = lus_tlv(0x30, lus_hex("06 01 2b 05 00"));
    CBytes three = lus_cat(lus_cat(one, one), one);
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *target = lus_create_community_target();
    ASSERT_EQ(kLurOk, lus_decode(lus_message(0, "public", 0xA2, 9, c.error_status, c.error_index, three),
                                 pdu, target));
    // The two fields are kept as received, even when the index points at no binding.
    EXPECT_EQ(c.error_status, pdu->get_error_status());
    EXPECT_EQ(c.error_index, pdu->get_error_index());
    std::vector<int32_t> statuses;
    for (size_t i = 0; i < pdu->get_varbind_list()->count(); ++i)
        statuses.push_back(pdu->get_varbind_list()->get_at(i)->get_status());
    // Comparing the whole vectors checks the number of bindings together with their statuses.
    EXPECT_EQ(c.expected, statuses);
    target->release();
    pdu->release();
}

// Without an error each binding gets 0, whatever the index says. With one, the binding at the
// index, counted from 1, gets the error status and the others get 100: status 5 at index 3 gives
// 100, 100, 5. An index of 0, below 0 or above 3 marks none, so all get 100. For INT32_MIN, taking
// one off to get a list position would overflow a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(Answers, LusTransStreamErrorIndex,
                         ::testing::Values(ErrorIndexCase{0, 0, {0, 0, 0}},
                                           ErrorIndexCase{0, 2, {0, 0, 0}},
                                           ErrorIndexCase{2, 2, {100, 2, 100}},
                                           ErrorIndexCase{5, 3, {100, 100, 5}},
                                           ErrorIndexCase{2, 0, {100, 100, 100}},
                                           ErrorIndexCase{2, 4, {100, 100, 100}},
                                           ErrorIndexCase{2, -1, {100, 100, 100}},
                                           ErrorIndexCase{2, INT32_MIN, {100, 100, 100}}));

// Decoding into a PDU that already has bindings refills them in place: pointers to the list, the
// first two bindings, the first name and the first value must stay good.
TEST(LusTransStream, DecodeReusesWhatThePduHolds)
{
    ILusPdu *pdu = make_pdu(kPduGet, 4);
    // Five bindings against two in the message, so the list also has to shrink.
    for (int i = 0; i < 5; ++i)
        pdu->add_varbind_back(lus_test_oid("1.3.9"), lus_test_int(i));
    ILusVarBindList *list = pdu->get_varbind_list();
    ILusVarBind *first = list->get_at(0);
    ILusVarBind *second = list->get_at(1);
    ILusOid *first_name = first->get_oid();
    ILusSnmpValue *first_value = first->get_value();
    // Used later only as an address to compare. The decode replaces this value, so it must not be
    // read through this pointer afterwards.
    ILusSnmpValue *second_value = second->get_value();

    // The first binding is 1.3.6 with integer 7, the same syntax as the integer already held. The
    // second is 1.3.7 with the octet string 41, where the PDU held an integer.
    CBytes varbinds = lus_cat(lus_tlv(0x30, lus_hex("06 02 2b 06 02 01 07")),
                              lus_tlv(0x30, lus_hex("06 02 2b 07 04 01 41")));
    ILusCommunityTarget *target = lus_test_target();
    ASSERT_EQ(kLurOk, lus_decode(lus_message(0, "public", 0xA2, 4, 0, 0, varbinds), pdu, target));
    // The PDU began as a Get; its type is taken from the message's tag.
    EXPECT_EQ(kPduResponse, pdu->get_type());
    // Fatal, because the checks that follow read through the old list pointer.
    ASSERT_EQ(list, pdu->get_varbind_list());
    ASSERT_EQ(2u, list->count());
    EXPECT_EQ(first, list->get_at(0));
    EXPECT_EQ(second, list->get_at(1));
    EXPECT_EQ(first_name, first->get_oid());
    EXPECT_EQ("1.3.6", lus_oid_text(first->get_oid()));
    EXPECT_EQ(first_value, first->get_value());   // same syntax: refilled
    // Read through the pointer taken before the decode, which shows that the old object itself
    // received the new number.
    EXPECT_EQ(7, first_value->get_int());
    EXPECT_NE(second_value, second->get_value()); // another syntax: replaced
    EXPECT_EQ(kSmiOctetString, second->get_value()->get_type());
    EXPECT_STREQ("public", target->get_community());
    target->release();
    pdu->release();
}

TEST(LusTransStream, CommunityEndsAtItsFirstZeroByte)
{
    CBytes message = lus_message(1, std::string("ab\0cd", 5).c_str(), 0xA2, 1, 0, 0, CBytes());
    // lus_message stops at the NUL too; write the community bytes by hand.
    CBytes body = lus_cat(lus_hex("02 01 01"), lus_tlv(0x04, lus_hex("61 62 00 63 64")));
    // A response with request id 1, no error, index 0 and an empty binding list.
    body = lus_cat(body, lus_tlv(0xA2, lus_hex("02 01 01 02 01 00 02 01 00 30 00")));
    message = lus_tlv(0x30, body);
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *target = lus_create_community_target();
    // The community's length still counts all five bytes. If the decoder went on from the zero
    // byte, it would take 00 63 64 for the PDU and fail.
    ASSERT_EQ(kLurOk, lus_decode(message, pdu, target));
    EXPECT_STREQ("ab", target->get_community());
    // Version byte 01 stands for kSnmpV2c.
    EXPECT_EQ(kSnmpV2c, target->get_version());
    EXPECT_EQ(0u, pdu->get_varbind_list()->count());
    target->release();
    pdu->release();
}

TEST(LusTransStream, MaximumSizeLimitsTheBindingsWritten)
{
    // Ten bindings of 12 bytes: a name of six content bytes and NULL.
    ILusPdu *pdu = make_pdu(kPduGet);
    for (int i = 0; i < 10; ++i)
        pdu->add_varbind_back(lus_test_oid("1.3.6.1.2.1.1"), nullptr);
    // The count is of bindings alone, even when the message as a whole does not fit. 60 bytes hold
    // exactly five of 12, and 120 hold all ten but leave nothing for the headers. The full message
    // is 120 + 2 for the list, + 9 for the integers, + 3 for the PDU header, + 11 for version and
    // community, + 3 for the outer header, 148 in all, so 150 is enough.
    struct {
        size_t max_size;
        ELurStatus status;
        size_t count;
    } cases[] = {{60, kLurRequestTooBig, 5}, {11, kLurRequestTooBig, 0}, {0, kLurRequestTooBig, 0},
                 {120, kLurRequestTooBig, 10}, {150, kLurOk, 10}};
    for (const auto &c : cases) {
        // The limit belongs to the target, so each row makes a new one. The PDU is shared by the
        // rows, and a refused encode must leave it fit for the next.
        ILusCommunityTarget *target = lus_test_target(0, "public", c.max_size);
        CEncoded encoded = lus_encode(pdu, target);
        EXPECT_EQ(c.status, encoded.status) << c.max_size;
        EXPECT_EQ(c.count, encoded.count) << c.max_size;
        // A refused message has a status and a count to check, but no bytes that must obey the
        // limit.
        if (encoded.status == kLurOk) {
            EXPECT_LE(encoded.bytes.size(), c.max_size);
        }
        target->release();
    }
    pdu->release();
}

// A buffer that cannot be had is a message that does not fit: nothing is
// written into what the buffer held, and no binding counts as written.
TEST(LusTransStream, BufferThatCannotBeAllocatedWritesNothing)
{
    ILusSnmpPacket *packet = lus_create_packet();
    ILusPdu *pdu = make_pdu(kPduGet);
    pdu->add_varbind_back(lus_test_oid("1.3.6"), nullptr);
    // The packet takes over the PDU, and the target in the next line, so at the end only the
    // packet and the buffer are released.
    packet->set_pdu(pdu);
    packet->set_target(lus_test_target());
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    ASSERT_TRUE(buffer->allocate(16));
    // A known pattern, so that a single byte written during the failed call can be found
    // afterwards.
    memset(buffer->data(), 0xEE, 16);
    // Neither 0 nor 1, the counts this one-binding PDU could give, so the 0 expected below must
    // come from the call.
    size_t count = 99;
    ELurStatus status = kLurOk;
    {
        // The encoder is the first allocation, the message buffer the second.
        lur_test_alloc::CFailScope fail(1);
        // The failing scope holds just this call, so allocations made by the test itself are not
        // counted. The argument 1 lets one allocation through and fails the next; an added
        // allocation ahead of the message buffer would shift the failure to another place.
        status = lus_translator_registry_instance()->encode_packet(packet, buffer, &count);
    }
    EXPECT_EQ(kLurRequestTooBig, status);
    EXPECT_EQ(0u, count);
    // The old size must remain as well, and the loop below may read 16 bytes only if it does.
    ASSERT_EQ(16u, buffer->size());
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(0xEE, buffer->data()[i]);
    buffer->release();
    packet->release();
}

// A packet that cannot be encoded, with the status and, where given, the log line that must say
// why.
struct EncodeErrorCase {
    const char *label;
    // The test owns the returned packet and releases it, and with it the PDU and target inside.
    std::function<ILusSnmpPacket *()> make;
    ELurStatus status;
    const char *logged;
};

// Gives both objects to a new packet, so callers keep nothing to release but the packet. Either
// may be null, which the rows for a missing PDU or target use.
ILusSnmpPacket *packet_of(ILusPdu *pdu, ILusSnmpTarget *target)
{
    ILusSnmpPacket *packet = lus_create_packet();
    packet->set_pdu(pdu);
    packet->set_target(target);
    return packet;
}

// A Get with one binding. The name or the value can be the broken part, and a null value is
// written as NULL.
ILusSnmpPacket *get_with(const char *name, ILusSnmpValue *value)
{
    ILusPdu *pdu = make_pdu(kPduGet);
    pdu->add_varbind_back(lus_test_oid(name), value);
    return packet_of(pdu, lus_test_target());
}

// Builds a trap from which the identity, the time-stamp or the fitting version can be left out one
// at a time, so that a row has a single cause for its refusal.
ILusSnmpPacket *trap_with(const char *trap_oid, bool time_stamp, int version)
{
    ILusPdu *pdu = make_pdu(kPduTrap);
    if (trap_oid != nullptr)
        pdu->set_trap_oid(lus_test_oid(trap_oid));
    if (time_stamp)
        pdu->set_time_stamp(lus_test_uint(kSmiTimeTicks, 1));
    return packet_of(pdu, lus_test_target(version));
}

class LusTransStreamEncodeError : public ::testing::TestWithParam<EncodeErrorCase> {};

TEST_P(LusTransStreamEncodeError, Refuses)
{
    const EncodeErrorCase &c = GetParam();
    CLusLogCapture log;
    ILusSnmpPacket *packet = c.make();
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    // The null count pointer is allowed: a caller that does not need the number of bindings can
    // leave it out.
    EXPECT_EQ(c.status, lus_translator_registry_instance()->encode_packet(packet, buffer, nullptr))
        << c.label;
    if (c.logged[0] != '\0') {
        EXPECT_TRUE(log.contains(c.logged)) << c.label;
    }
    buffer->release();
    packet->release();
}

INSTANTIATE_TEST_SUITE_P(
    Packets, LusTransStreamEncodeError,
    ::testing::Values(
        EncodeErrorCase{"name of one sub-identifier", [] { return get_with("1", nullptr); }, kLurBadArgument,
                        "encode error:oid size is 1."},
        EncodeErrorCase{"oid value of one sub-identifier", [] { return get_with("1.3", lus_test_oid("4")); },
                        kLurBadArgument, "encode error:oid size is 1."},
        EncodeErrorCase{"ipv4 with port",
                        [] { return get_with("1.3", lus_test_value(kSmiUdpAddress)); }, kLurNotSupported, ""},
        EncodeErrorCase{"ipx address",
                        [] { return get_with("1.3", lus_test_value(kSmiIpxAddress)); }, kLurNotSupported, ""},
        EncodeErrorCase{"binding without name",
                        [] {
                            // Adds a binding as it was created, with no name set, where
                            // add_varbind_back would supply one.
                            ILusPdu *pdu = make_pdu(kPduGet);
                            pdu->add_item_back(lus_create_varbind());
                            return packet_of(pdu, lus_test_target());
                        },
                        kLurBadArgument, ""},
        EncodeErrorCase{"no target", [] { return packet_of(make_pdu(kPduGet), nullptr); }, kLurBadArgument, ""},
        EncodeErrorCase{"no pdu", [] { return packet_of(nullptr, lus_test_target()); }, kLurBadArgument, ""},
        EncodeErrorCase{"user-based target",
                        [] {
                            ILusUsmTarget *usm = lus_create_usm_target();
                            // With a size limit set, a lack of room is not what makes the encoder
                            // refuse; the kind of target is.
                            usm->set_max_message_size(1000);
                            return packet_of(make_pdu(kPduGet), usm);
                        },
                        kLurNotSupported, ""},
        EncodeErrorCase{"trap in version 1", [] { return trap_with("1.3.6.1.0.1", true, 1); }, kLurNotSupported, ""},
        EncodeErrorCase{"trap without time-stamp", [] { return trap_with("1.3.6.1.0.1", false, 0); },
                        kLurBadArgument, ""},
        EncodeErrorCase{"trap without identity", [] { return trap_with(nullptr, true, 0); }, kLurBadArgument, ""},
        EncodeErrorCase{"trap identity without 0", [] { return trap_with("1.3.6.1.3.1", true, 0); },
                        kLurBadArgument, ""},
        EncodeErrorCase{"trap identity of one sub-identifier", [] { return trap_with("7", true, 0); },
                        kLurBadArgument, ""}));

// A trap identity and the version 0 message it stands for. The table is read in both directions.
struct TrapCase {
    const char *trap_oid;
    const char *message;
};

class LusTransStreamTrap : public ::testing::TestWithParam<TrapCase> {};

TEST_P(LusTransStreamTrap, MapsBothWays)
{
    const TrapCase &c = GetParam();
    ILusPdu *pdu = make_pdu(kPduTrap);
    pdu->set_trap_oid(lus_test_oid(c.trap_oid));
    pdu->set_time_stamp(lus_test_uint(kSmiTimeTicks, 100));
    ILusCommunityTarget *target = lus_test_target();
    CEncoded encoded = lus_encode(pdu, target);
    ASSERT_EQ(kLurOk, encoded.status);
    // The expected text goes through bytes and back so that both sides have the same spacing.
    EXPECT_EQ(lus_to_hex(lus_hex(c.message)), lus_to_hex(encoded.bytes));

    ILusPdu *decoded = lus_create_pdu();
    ILusCommunityTarget *source = lus_create_community_target();
    ASSERT_EQ(kLurOk, lus_decode(encoded.bytes, decoded, source));
    EXPECT_EQ(kPduTrap, decoded->get_type());
    EXPECT_EQ(c.trap_oid, lus_oid_text(decoded->get_trap_oid()));
    // Fatal, since the next line reads through the pointer.
    ASSERT_NE(nullptr, decoded->get_time_stamp());
    EXPECT_EQ(100u, decoded->get_time_stamp()->get_uint());
    // The message has no field for the request id that make_pdu set, yet the two PDUs must compare
    // equal.
    EXPECT_TRUE(decoded->equals(pdu));
    source->release();
    decoded->release();
    target->release();
    pdu->release();
}

// In the first row the enterprise is 1.3.6.1.6.3.1.1.5 and the last part 3 becomes generic trap 3
// - 1 = 2 with specific 0. For another enterprise the generic number is 6 and the last part
// becomes the specific number, here 7. Part 32473 is 1 * 16384 + 125 * 128 + 89, hence 81 fd 59.
// The address is four zero bytes and the time-stamp 100 is 64 in hex.
INSTANTIATE_TEST_SUITE_P(
    Identities, LusTransStreamTrap,
    ::testing::Values(
        TrapCase{"1.3.6.1.6.3.1.1.5.0.3",
                 "30 28 02 01 00 04 06 70 75 62 6c 69 63 a4 1b 06 08 2b 06 01 06 03 01 01 05"
                 " 40 04 00 00 00 00 02 01 02 02 01 00 43 01 64 30 00"},
        TrapCase{"1.3.6.1.4.1.32473.0.7",
                 "30 28 02 01 00 04 06 70 75 62 6c 69 63 a4 1b 06 08 2b 06 01 04 01 81 fd 59"
                 " 40 04 00 00 00 00 02 01 06 02 01 07 43 01 64 30 00"}));

TEST(LusTransStream, TrapWithGenericAboveSixIsRefused)
{
    // 7 is the first number past the range. ff is -1, which is not above 6 as a signed number, but
    // it has to be refused with the same line.
    for (const char *generic : {"02 01 07", "02 01 ff"}) {
        // Enterprise 1.3.6 and a zero agent address come before the generic number, so the decoder
        // must get through both to reach it.
        CBytes body = lus_cat(lus_hex("06 02 2b 06 40 04 00 00 00 00"), lus_hex(generic));
        // Specific number 0, time-stamp 0 and an empty list complete the trap, which leaves the
        // generic number as its only fault.
        body = lus_cat(body, lus_hex("02 01 00 43 01 00 30 00"));
        CBytes message = lus_cat(lus_hex("02 01 00 04 01 70"), lus_tlv(0xA4, body));
        message = lus_tlv(0x30, message);
        // A new capture in each round, so that the line from the first message can't satisfy the
        // check for the second.
        CLusLogCapture log;
        ILusPdu *pdu = lus_create_pdu();
        ILusCommunityTarget *target = lus_create_community_target();
        EXPECT_EQ(kLurDecodeError, lus_decode(message, pdu, target)) << generic;
        EXPECT_TRUE(log.contains("decode error: generic trap No. > 6. ")) << generic;
        target->release();
        pdu->release();
    }
}

TEST(LusTransStream, UnsetVersionIsWrittenAsIs)
{
    ILusPdu *pdu = make_pdu(kPduGet);
    // -1 takes one content byte, ff. For a Get the encoder writes the number without checking that
    // it names a version.
    ILusCommunityTarget *target = lus_test_target(-1, nullptr);
    CEncoded encoded = lus_encode(pdu, target);
    ASSERT_EQ(kLurOk, encoded.status);
    // No community gives an empty one; the PDU got an empty list.
    EXPECT_EQ("30 12 02 01 ff 04 00 a0 0b 02 01 01 02 01 00 02 01 00 30 00", lus_to_hex(encoded.bytes));
    ASSERT_NE(nullptr, pdu->get_varbind_list());
    EXPECT_EQ(0u, pdu->get_varbind_list()->count());
    target->release();
    pdu->release();
}

TEST(LusTranslatorRegistry, SelectAndNoCodec)
{
    // select and find_factory are called on the class itself, so the interface pointer has to be
    // cast down. This holds only while the current registry is of this class.
    CLusTranslatorRegistry *registry = static_cast<CLusTranslatorRegistry *>(lus_get_translator_registry());
    EXPECT_EQ(kLurOk, registry->select("TransStream"));
    // An unknown name is refused and, as the next line checks, leaves the current codec in place.
    EXPECT_EQ(kLurBadArgument, registry->select("BER"));
    EXPECT_STREQ("TransStream", registry->get_name());
    // Starts as a failure, so that the kLurOk below must have been set by the call.
    ELurStatus status = kLurFailed;
    // A null name is a valid request for no codec: there is no factory, but the status is good.
    // This is why select(nullptr) succeeds below.
    EXPECT_EQ(nullptr, registry->find_factory(nullptr, &status));
    EXPECT_EQ(kLurOk, status);

    ASSERT_EQ(kLurOk, registry->select(nullptr));
    EXPECT_EQ(nullptr, registry->get_name());
    ILusPdu *pdu = make_pdu(kPduGet);
    ILusCommunityTarget *target = lus_test_target();
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    ILusSnmpPacket *packet = lus_create_packet();
    int32_t error_status = 0;
    int32_t request_id = 0;
    // From here until the codec is selected again the checks must not be fatal: an early return
    // would leave the shared registry without a codec for the tests that run later in the process.
    EXPECT_EQ(kLurNotInitialized, registry->encode(pdu, target, buffer, nullptr));
    // The packet is empty, but the missing codec is reported ahead of any complaint about the
    // arguments.
    EXPECT_EQ(kLurNotInitialized, registry->encode_packet(packet, buffer, nullptr));
    EXPECT_EQ(kLurNotInitialized, registry->decode(buffer, pdu, target, kTargetKindNone));
    EXPECT_EQ(kLurNotInitialized, registry->decode_packet(buffer, packet, kCommunityTarget));
    EXPECT_EQ(kLurNotInitialized, registry->peek(buffer, &error_status, &request_id, kCommunityTarget));

    // The one process shares the registry with the other tests.
    ASSERT_EQ(kLurOk, registry->select("TransStream"));
    EXPECT_STREQ("TransStream", registry->get_name());
    packet->release();
    buffer->release();
    target->release();
    pdu->release();
}

TEST(LusTranslatorRegistry, NullArgumentsAreRefusedBeforeAnyWork)
{
    ILusTranslatorRegistry *registry = lus_translator_registry_instance();
    ILusSnmpPacket *packet = lus_create_packet();
    // An arbitrary mark. A refused argument must leave it alone, unlike an encode that fails later
    // on, which sets the count to 0.
    size_t count = 77;
    EXPECT_EQ(kLurBadArgument, registry->encode_packet(packet, nullptr, &count));
    EXPECT_EQ(77u, count);
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    ILusPdu *pdu = lus_create_pdu();
    EXPECT_EQ(kLurBadArgument, registry->decode(buffer, pdu, nullptr, kTargetKindNone));
    EXPECT_EQ(kLurBadArgument, registry->decode_packet(nullptr, packet, kCommunityTarget));
    int32_t error_status = 0;
    // Both results must have somewhere to go: a null request id pointer is refused even though the
    // error status pointer is good.
    EXPECT_EQ(kLurBadArgument, registry->peek(buffer, &error_status, nullptr, kCommunityTarget));
    // One variable serves for both results, as nothing is written when the buffer is null.
    EXPECT_EQ(kLurBadArgument, registry->peek(nullptr, &error_status, &error_status, kCommunityTarget));
    pdu->release();
    buffer->release();
    packet->release();
}

// Copies the message into a new buffer, which the caller must release.
ILurByteBuffer *buffer_of(const CBytes &bytes)
{
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    buffer->allocate(bytes.size());
    memcpy(buffer->data(), bytes.data(), bytes.size());
    return buffer;
}

TEST(LusTranslatorRegistry, PeekReadsOnlyTheHeader)
{
    // The binding after the header is broken: a peek never reaches it.
    CBytes answer = lus_message(0, "public", 0xA2, 0x1234, 3, 1, lus_hex("30 03 06 01"));
    ILurByteBuffer *buffer = buffer_of(answer);
    // -9 is in neither field of the message, so a result that was not written would show.
    int32_t error_status = -9;
    int32_t request_id = -9;
    EXPECT_EQ(kLurOk,
              lus_translator_registry_instance()->peek(buffer, &error_status, &request_id, kCommunityTarget));
    EXPECT_EQ(3, error_status);
    // The request id takes two content bytes, 12 34, so this also covers an integer longer than
    // one byte.
    EXPECT_EQ(0x1234, request_id);

    CLusLogCapture log;
    // A peek gets no target object, so the kind argument alone says which message form to read. No
    // kind, and the user-based kind below, are refused as bad arguments.
    EXPECT_EQ(kLurBadArgument,
              lus_translator_registry_instance()->peek(buffer, &error_status, &request_id, kTargetKindNone));
    EXPECT_TRUE(log.contains("decode error: unknown translate type."));
    EXPECT_EQ(kLurBadArgument,
              lus_translator_registry_instance()->peek(buffer, &error_status, &request_id, kUsmTarget));
    buffer->release();
}

TEST(LusTranslatorRegistry, DecodePacketMakesTheTargetOfTheAnswer)
{
    ILurByteBuffer *buffer = buffer_of(lus_message(1, "secret", 0xA2, 5, 0, 0, CBytes()));
    ILusSnmpPacket *packet = lus_create_packet();
    // The packet starts without a PDU or target. The call has to create both, with the kind
    // argument choosing the target.
    ASSERT_EQ(kLurOk, lus_translator_registry_instance()->decode_packet(buffer, packet, kCommunityTarget));
    ASSERT_NE(nullptr, packet->get_target());
    ASSERT_NE(nullptr, packet->get_pdu());
    EXPECT_EQ(kCommunityTarget, packet->get_target()->get_kind());
    EXPECT_EQ(kSnmpV2c, packet->get_target()->get_version());
    // Starts as null, so that the check after the query shows whether the view was really handed
    // out.
    ILusCommunityTarget *community = nullptr;
    packet->get_target()->query(kTargetViewCommunity, reinterpret_cast<void **>(&community));
    ASSERT_NE(nullptr, community);
    EXPECT_STREQ("secret", community->get_community());
    EXPECT_EQ(5, packet->get_pdu()->get_request_id());

    // A user-based target in the packet cannot be read into.
    ILusSnmpPacket *usm_packet = lus_create_packet();
    // Here the packet brings its own target and the call names no kind. The codec can read only
    // into a community target, so the message that decoded above is now refused.
    usm_packet->set_target(lus_create_usm_target());
    EXPECT_EQ(kLurNotSupported, lus_translator_registry_instance()->decode_packet(buffer, usm_packet, kTargetKindNone));
    usm_packet->release();
    packet->release();
    buffer->release();
}

namespace {

// The content of an OID text, one part at a time and from the front: each
// part's leading digits modulo 2^32, the first two as 40 * a + b.
CBytes oid_content_of(const std::string &text)
{
    std::vector<uint32_t> parts(1, 0);
    // True while only digits have been seen in the current part. Once another character appears,
    // the rest is ignored up to the next dot, so 6x counts as 6.
    bool leading = true;
    for (char c : text) {
        if (c == '.') {
            // A dot opens a part with value 0, which stays 0 if no digit follows: 1.3..9 gives 1,
            // 3, 0, 9, and 1.3.6. ends with a 0.
            parts.push_back(0);
            leading = true;
        } else if (leading && c >= '0' && c <= '9') {
            parts.back() = parts.back() * 10u + static_cast<uint32_t>(c - '0');
        } else {
            leading = false;
        }
    }
    // Folds the first part into the second, which is why the loop below starts at 1. 1.3 becomes
    // 43 or 2b, and 2.100 becomes 180, which needs two bytes, 81 34.
    parts[1] += 40u * parts[0];
    CBytes content;
    for (size_t i = 1; i < parts.size(); ++i) {
        CBytes groups;
        uint32_t v = parts[i];
        // Runs at least once, so that a part of 0 still gives one byte.
        do {
            // Groups of seven bits are taken from the low end and put in front. The first one
            // taken ends up last and keeps its top bit clear; the others get 80 to say that more
            // follows. 128 gives 00 first and then 81, so 81 00.
            groups.insert(groups.begin(), static_cast<unsigned char>((v & 0x7Fu) | (groups.empty() ? 0 : 0x80u)));
            v >>= 7;
        } while (v != 0);
        content.insert(content.end(), groups.begin(), groups.end());
    }
    return content;
}

// Names for the bindings of one message, in order, chosen for what neighbouring names have in
// common.
struct SharedNamesCase {
    const char *label;
    std::vector<std::string> names;   // NULL bindings, OID values of the same names too when values is set
    bool values;
};

class LusTransStreamNames : public ::testing::TestWithParam<SharedNamesCase> {};

}  // namespace

// The names of one message often begin with the same parts; however they
// share them, every name is written as it would be alone.  With the exact
// maximum size the first names land at the buffer's start, where every
// byte is checked.
TEST_P(LusTransStreamNames, WritesEveryNameAsAlone)
{
    const SharedNamesCase &c = GetParam();
    ILusPdu *pdu = make_pdu(kPduGet);
    CBytes varbinds;
    for (size_t i = 0; i < c.names.size(); ++i) {
        // Values run the other way round, so that a value's neighbours
        // are other names than its binding's.
        const std::string &value_name = c.names[c.names.size() - 1 - i];
        pdu->add_varbind_back(lus_test_oid(c.names[i].c_str()), c.values ? lus_test_oid(value_name.c_str()) : nullptr);
        CBytes value = c.values ? lus_tlv(0x06, oid_content_of(value_name)) : lus_hex("05 00");
        // Each binding is built by itself and appended, so nothing in the expected bytes depends
        // on the names before or after it.
        varbinds = lus_cat(varbinds, lus_tlv(0x30, lus_cat(lus_tlv(0x06, oid_content_of(c.names[i])), value)));
    }
    // a0 is the Get tag and 1 the request id that make_pdu gives by default.
    CBytes expected = lus_message(0, "public", 0xA0, 1, 0, 0, varbinds);
    // The first limit, 1048576 bytes, leaves ample room; the second leaves not one byte spare. The
    // same PDU is encoded both times and must give the same bytes.
    for (size_t max_size : {static_cast<size_t>(1) << 20, expected.size()}) {
        ILusCommunityTarget *target = lus_test_target(0, "public", max_size);
        CEncoded encoded = lus_encode(pdu, target);
        EXPECT_EQ(kLurOk, encoded.status) << c.label << ", maximum " << max_size;
        EXPECT_EQ(lus_to_hex(expected), lus_to_hex(encoded.bytes)) << c.label << ", maximum " << max_size;
        target->release();
    }
    pdu->release();
}

// Shared text is not the same as shared parts: 43.11, 43.1 and 43.111 agree up to 43.1, but that
// cuts through a part. Nor do equal first parts give equal bytes: 1.3, 1.4 and 1.39 start with 2b,
// 2c and 4f, and 2.100 and 2.1000 are 180 and 1080, or 81 34 and 88 38. In the long names a
// hundred dots after 1.3 make 99 parts of 0 and a last one of 7 or 8, so the content is 101 bytes
// and differs in its last byte.
INSTANTIATE_TEST_SUITE_P(
    Shared, LusTransStreamNames,
    ::testing::Values(
        SharedNamesCase{"table columns", {"1.3.6.1.2.1.43.11.1.1.8.1.1", "1.3.6.1.2.1.43.11.1.1.9.1.1",
                                          "1.3.6.1.2.1.43.11.1.1.10.1.1", "1.3.6.1.2.1.43.11.1.1.11.1.1"}, true},
        SharedNamesCase{"a name and its own prefix", {"1.3.6.1.4.1.200", "1.3.6.1.4.1.200.5", "1.3.6.1.4.1.200"}, false},
        SharedNamesCase{"text shared into a part", {"1.3.6.1.2.1.43.11", "1.3.6.1.2.1.43.1", "1.3.6.1.2.1.43.111"},
                        false},
        SharedNamesCase{"multi-byte parts", {"1.3.6.1.4.1.32473.128.1", "1.3.6.1.4.1.32473.129.16384",
                                             "1.3.6.1.4.1.32474.4294967295", "1.3.6.1.4.1.32474.16383"}, true},
        SharedNamesCase{"only the first part shared", {"1.3.6", "1.4.6", "1.39.6", "1.3"}, false},
        SharedNamesCase{"first value from two parts", {"2.100.3", "2.100.4", "2.1000.4"}, false},
        SharedNamesCase{"same names", {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.5.0"}, true},
        SharedNamesCase{"empty and other parts", {"1.3.6.", "1.3.6.1", "1.3.6x.7", "1.3.6x.8", "1.3..9", "1.3..9"},
                        false},
        SharedNamesCase{"long names", {std::string("1.3") + std::string(100, '.') + "7",
                                       std::string("1.3") + std::string(100, '.') + "8", "1.3.6"}, false}));
