// The value family: creation, visitor slots, views, text forms and parsing,
// the unsupported defaults, copies and comparison, and octet-string growth.
#include <gtest/gtest.h>

#include <string.h>
#include <vector>

#include "CLusOctetString.h"
#include "ILusValueVisitor.h"
#include "SmiTestUtil.h"

namespace {

// ---- creation ------------------------------------------------------------

TEST(ValueCreate, EveryKnownTagMakesAnEmptyValueOfThatTag)
{
    for (ELusSmiType tag : kAllSmiTags) {
        SCOPED_TRACE(tag);
        // Preset to a failure, so that the factory has to write kLurOk itself.
        ELurStatus status = kLurFailed;
        ValuePtr value(lus_create_value(tag, &status));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(status, kLurOk);
        EXPECT_EQ(value->get_type(), tag);
        EXPECT_TRUE(value->is_valid());
    }
}

TEST(ValueCreate, UnknownTagsAreRefused)
{
    for (int32_t tag : {0, 1, 3, 7, 0x45, 0x47, 0x49, 0x83, 0xFF, 0xFF00, 0xFF01, 0xFF04, -1}) {
        SCOPED_TRACE(tag);
        // Preset to success, so a refusal that left the status untouched would show.
        ELurStatus status = kLurOk;
        EXPECT_EQ(lus_create_value(static_cast<ELusSmiType>(tag), &status), nullptr);
        EXPECT_EQ(status, kLurBadArgument);
    }
}

TEST(ValueCreate, NumberAndTextFactories)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        ILusSnmpValue *(*make)(ELurStatus *);
        ELurStatus status;
        // A null text means that no value may be created; otherwise it is the expected text of the
        // new value.
        const char *text;
    };
    const Case cases[] = {
        {"int into INTEGER", [](ELurStatus *s) { return lus_create_int_value(-5, kSmiInteger, s); }, kLurOk, "-5"},
        {"int into Gauge32", [](ELurStatus *s) { return lus_create_int_value(5, kSmiGauge32, s); }, kLurNotSupported, nullptr},
        {"uint into Gauge32", [](ELurStatus *s) { return lus_create_uint_value(5, kSmiGauge32, s); }, kLurOk, "5"},
        {"uint into INTEGER", [](ELurStatus *s) { return lus_create_uint_value(5, kSmiInteger, s); }, kLurNotSupported, nullptr},
        {"uint into IpAddress", [](ELurStatus *s) { return lus_create_uint_value(0xC0000201u, kSmiIpAddress, s); }, kLurOk, "192.0.2.1"},
        {"uint into bad tag", [](ELurStatus *s) { return lus_create_uint_value(5, static_cast<ELusSmiType>(0x45), s); }, kLurBadArgument, nullptr},
        {"text null", [](ELurStatus *s) { return lus_create_value_from_text(nullptr, kSmiOctetString, s); }, kLurBadArgument, nullptr},
        {"text OID valid", [](ELurStatus *s) { return lus_create_value_from_text("1.3.6", kSmiObjectId, s); }, kLurOk, "1.3.6"},
        {"text OID invalid", [](ELurStatus *s) { return lus_create_value_from_text("1..3", kSmiObjectId, s); }, kLurBadArgument, nullptr},
        {"text Counter64 bad", [](ELurStatus *s) { return lus_create_value_from_text("12a", kSmiCounter64, s); }, kLurBadArgument, nullptr},
        {"text NULL", [](ELurStatus *s) { return lus_create_value_from_text("", kSmiNull, s); }, kLurNotSupported, nullptr},
        {"text IpAddress", [](ELurStatus *s) { return lus_create_value_from_text("10.0.0.1", kSmiIpAddress, s); }, kLurOk, "10.0.0.1"},
        {"counter64", [](ELurStatus *s) { return lus_create_counter64(1, 0, s); }, kLurOk, "4294967296"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects kLurFailed, so each factory has to write its own answer.
        ELurStatus status = kLurFailed;
        ValuePtr value(c.make(&status));
        EXPECT_EQ(status, c.status);
        if (c.text == nullptr) {
            EXPECT_EQ(value, nullptr);
        } else {
            // Fatal, because the next line dereferences the value.
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(text_of(value.get()), c.text);
        }
    }
}

// ---- visitor and views ---------------------------------------------------

class RecordingVisitor : public ILusValueVisitor {
public:
    // Stays -1 if accept calls no slot at all.
    int slot = -1;
    // Kept as an untyped address, since visit_oid receives an ILusOid and the other slots an
    // ILusSnmpValue. It is compared and never dereferenced.
    const void *visited = nullptr;

    // The numbers passed to note are the slots named in kClassRows; a new slot needs its number in
    // both places.
    ELurStatus visit_oid(ILusOid *oid) override { return note(0, oid); }
    ELurStatus visit_octet_string(ILusSnmpValue *v) override { return note(1, v); }
    ELurStatus visit_integer(ILusSnmpValue *v) override { return note(2, v); }
    ELurStatus visit_null(ILusSnmpValue *v) override { return note(3, v); }
    ELurStatus visit_counter32(ILusSnmpValue *v) override { return note(4, v); }
    ELurStatus visit_gauge32(ILusSnmpValue *v) override { return note(5, v); }
    ELurStatus visit_timeticks(ILusSnmpValue *v) override { return note(6, v); }
    ELurStatus visit_counter64(ILusSnmpValue *v) override { return note(7, v); }
    ELurStatus visit_ip_address(ILusSnmpValue *v) override { return note(8, v); }
    ELurStatus visit_ipv6_address(ILusSnmpValue *v) override { return note(9, v); }
    ELurStatus visit_udp_address(ILusSnmpValue *v) override { return note(10, v); }
    ELurStatus visit_ipx_address(ILusSnmpValue *v) override { return note(11, v); }
    ELurStatus visit_exception(ILusSnmpValue *v) override { return note(12, v); }

private:
    // Records the call and derives the answer from the slot: slot 8 answers -1008. A second call
    // would overwrite the first record.
    ELurStatus note(int s, const void *v)
    {
        slot = s;
        visited = v;
        // A distinctive answer, to see accept pass it back unchanged.
        return static_cast<ELurStatus>(-1000 - s);
    }
};

// What one tag promises: the visitor slot that accept must call, and the ids that query must
// answer or refuse.
struct ClassRow {
    ELusSmiType tag;
    int slot;
    std::vector<uint32_t> ids;       // ids answered with a view
    std::vector<uint32_t> not_ids;   // ids of relatives that must not be answered
};

// Views lead to a class's own id and to its bases, not down or sideways. Counter32 and TimeTicks
// answer kLusIdGauge32, but Gauge32 refuses both of their ids; Opaque and the address classes
// answer kLusIdOctetString, but an octet string refuses kLusIdOpaque. The three exception tags
// share slot 12 and one id.
const ClassRow kClassRows[] = {
    {kSmiObjectId, 0, {kLusIdOid, kLusIdOidClass}, {kLusIdOctetString}},
    {kSmiOctetString, 1, {kLusIdOctetString}, {kLusIdOpaque, kLusIdOid}},
    {kSmiOpaque, 1, {kLusIdOpaque, kLusIdOctetString}, {kLusIdIpAddress}},
    {kSmiInteger, 2, {kLusIdInteger}, {kLusIdGauge32}},
    {kSmiNull, 3, {kLusIdNull}, {kLusIdException}},
    {kSmiCounter32, 4, {kLusIdCounter32, kLusIdGauge32}, {kLusIdTimeTicks}},
    {kSmiGauge32, 5, {kLusIdGauge32}, {kLusIdCounter32, kLusIdTimeTicks}},
    {kSmiTimeTicks, 6, {kLusIdTimeTicks, kLusIdGauge32}, {kLusIdCounter32}},
    {kSmiCounter64, 7, {kLusIdCounter64}, {kLusIdGauge32}},
    {kSmiIpAddress, 8, {kLusIdIpAddress, kLusIdOctetString}, {kLusIdUdpAddress}},
    {kSmiIpv6Address, 9, {kLusIdIpv6Address, kLusIdOctetString}, {kLusIdIpAddress}},
    {kSmiUdpAddress, 10, {kLusIdUdpAddress, kLusIdOctetString}, {kLusIdIpAddress}},
    {kSmiIpxAddress, 11, {kLusIdIpxAddress, kLusIdOctetString}, {kLusIdIpAddress}},
    {kSmiNoSuchObject, 12, {kLusIdException}, {kLusIdNull}},
    {kSmiNoSuchInstance, 12, {kLusIdException}, {}},
    {kSmiEndOfMibView, 12, {kLusIdException}, {}},
};

TEST(ValueClass, AcceptCallsTheClassSlotAndPassesItsAnswerBack)
{
    for (const ClassRow &row : kClassRows) {
        SCOPED_TRACE(row.tag);
        ValuePtr value = make_value(row.tag);
        RecordingVisitor visitor;
        // The slot is checked twice: here through the answer that accept returns, then through
        // what the visitor recorded.
        EXPECT_EQ(value->accept(&visitor), -1000 - row.slot);
        EXPECT_EQ(visitor.slot, row.slot);
        // The OID hands over its ILusOid, everything else its ILusSnmpValue.
        const void *expected = row.tag == kSmiObjectId ? static_cast<const void *>(value->as_oid())
                                                       : static_cast<const void *>(value.get());
        // The ILusOid part of an object need not start at the address of its ILusSnmpValue part,
        // so the OID row takes its expected address from as_oid.
        EXPECT_EQ(visitor.visited, expected);
    }
}

TEST(ValueClass, QueryAnswersOwnAndBaseIdsOnly)
{
    for (const ClassRow &row : kClassRows) {
        SCOPED_TRACE(row.tag);
        ValuePtr value = make_value(row.tag);
        // A non-null pointer that no object has, so a query that wrote nothing would be noticed.
        void *view = reinterpret_cast<void *>(1);
        value->query(kLusIdSnmpValue, &view);
        EXPECT_EQ(view, static_cast<void *>(value.get()));
        view = nullptr;
        value->query(kLusIdValueBase, &view);
        EXPECT_NE(view, nullptr);
        for (uint32_t id : row.ids) {
            // Cleared for each id, so an answer left by the id before cannot pass for this one.
            view = nullptr;
            value->query(id, &view);
            EXPECT_NE(view, nullptr) << std::hex << id;
        }
        for (uint32_t id : row.not_ids) {
            // The opposite preset: a refusal has to store null actively and may not merely leave
            // the caller's pointer alone.
            view = reinterpret_cast<void *>(1);
            value->query(id, &view);
            EXPECT_EQ(view, nullptr) << std::hex << id;
        }
        value->query(kLusIdOid, nullptr);   // no out: nothing happens
        // as_oid has to agree with the table: null for each tag but kSmiObjectId.
        EXPECT_EQ(value->as_oid() != nullptr, row.tag == kSmiObjectId);
    }
}

TEST(ValueClass, OidViewsAreTheSameObject)
{
    ValuePtr value = make_value(kSmiObjectId);
    void *view = nullptr;
    value->query(kLusIdOid, &view);
    // The cast from void * is valid only to the exact type that query stored for this id, here
    // ILusOid.
    ILusOid *oid = static_cast<ILusOid *>(view);
    ASSERT_EQ(oid, value->as_oid());
    // Written through the OID view and read back through the value. A new OID is empty, so the
    // text is just "7" and not ".7".
    oid->append_subid(7);
    EXPECT_EQ(text_of(value.get()), "7");
}

// ---- text forms ----------------------------------------------------------

struct TextCase {
    ELusSmiType tag;
    const char *input;          // set_text argument
    ELurStatus status;          // set_text answer
    // Also checked after a refused text, where the value must still read as a new one.
    const char *text;           // to_text afterwards
};

TEST(ValueText, ParseAndWriteNumbers)
{
    // The 32-bit types skip leading blanks and stop at the first character that is not a digit, so
    // " -12x" gives -12; a sign must touch its digits, so "- 5" gives 0. Values wrap: 4294967297
    // is 2^32 + 1 and gives 1, and 2^31 in an INTEGER gives -2147483648. Counter64 is strict and
    // refuses blanks, signs and trailing letters, though the empty text still counts as 0.
    const TextCase cases[] = {
        {kSmiInteger, "0", kLurOk, "0"},
        {kSmiInteger, "-2147483648", kLurOk, "-2147483648"},
        {kSmiInteger, "2147483647", kLurOk, "2147483647"},
        {kSmiInteger, "2147483648", kLurOk, "-2147483648"},       // modulo 2^32
        {kSmiInteger, "4294967297", kLurOk, "1"},
        {kSmiInteger, "abc", kLurOk, "0"},
        {kSmiInteger, " -12x", kLurOk, "-12"},
        {kSmiInteger, "\t+7 8", kLurOk, "7"},
        {kSmiInteger, "- 5", kLurOk, "0"},
        {kSmiInteger, "", kLurOk, "0"},
        {kSmiGauge32, "-1", kLurOk, "4294967295"},
        {kSmiGauge32, "4294967295", kLurOk, "4294967295"},
        {kSmiGauge32, "4294967296", kLurOk, "0"},
        {kSmiCounter32, "  123abc", kLurOk, "123"},
        {kSmiTimeTicks, "360000", kLurOk, "360000"},
        {kSmiCounter64, "0", kLurOk, "0"},
        {kSmiCounter64, "", kLurOk, "0"},
        {kSmiCounter64, "4294967296", kLurOk, "4294967296"},
        {kSmiCounter64, "18446744073709551615", kLurOk, "18446744073709551615"},
        {kSmiCounter64, "18446744073709551616", kLurOk, "0"},     // modulo 2^64
        {kSmiCounter64, "12a", kLurBadArgument, "0"},
        {kSmiCounter64, " 1", kLurBadArgument, "0"},
        {kSmiCounter64, "-1", kLurBadArgument, "0"},
        {kSmiOctetString, "a b\tc", kLurOk, "a b\tc"},
        {kSmiOpaque, "xyz", kLurOk, "xyz"},
        {kSmiObjectId, "1.3.6.1", kLurOk, "1.3.6.1"},
    };
    for (const TextCase &c : cases) {
        // Building a std::string from a null pointer is undefined, so null inputs have a test of
        // their own and must not be added to this table.
        SCOPED_TRACE(std::string(c.input) + " as " + std::to_string(c.tag));
        ValuePtr value = make_value(c.tag);
        EXPECT_EQ(value->set_text(c.input), c.status);
        EXPECT_EQ(text_of(value.get()), c.text);
    }
}

TEST(ValueText, NullTextByTag)
{
    // Three groups: numbers and addresses refuse a null text, byte strings and OIDs take it as the
    // empty text, and tags without a text form answer kLurNotSupported as they do for other texts.
    const struct {
        ELusSmiType tag;
        ELurStatus status;
    } cases[] = {
        {kSmiInteger, kLurBadArgument},   {kSmiGauge32, kLurBadArgument},
        {kSmiCounter32, kLurBadArgument}, {kSmiTimeTicks, kLurBadArgument},
        {kSmiCounter64, kLurBadArgument}, {kSmiIpAddress, kLurBadArgument},
        {kSmiIpv6Address, kLurBadArgument}, {kSmiUdpAddress, kLurBadArgument},
        {kSmiIpxAddress, kLurBadArgument}, {kSmiOctetString, kLurOk},
        {kSmiOpaque, kLurOk},             {kSmiObjectId, kLurOk},
        {kSmiNull, kLurNotSupported},     {kSmiEndOfMibView, kLurNotSupported},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        ValuePtr value = make_value(c.tag);
        // Gives the tags that accept it some content, so that the emptying below can be seen. The
        // answer is ignored because other tags refuse the text.
        value->set_text("5");
        EXPECT_EQ(value->set_text(nullptr), c.status);
        if (c.status == kLurOk) {
            EXPECT_EQ(value->get_length(), 0u);   // emptied
        }
    }
}

TEST(ValueText, Counter64HalvesRoundTrip)
{
    ValuePtr value = make_value(kSmiCounter64);
    // Both halves full make 0xFFFFFFFF * 2^32 + 0xFFFFFFFF = 2^64 - 1, the largest value.
    value->set_high(0xFFFFFFFFu);
    value->set_low(0xFFFFFFFFu);
    EXPECT_EQ(text_of(value.get()), "18446744073709551615");
    // Without this the halves read below could be those set above, and not the result of parsing.
    value->clear();
    ASSERT_EQ(value->set_text("18446744073709551615"), kLurOk);
    EXPECT_EQ(value->get_high(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(value->get_low(nullptr), 0xFFFFFFFFu);
    // 4294967301 = 1 * 2^32 + 5, so the high half is 1 and the low half 5.
    ASSERT_EQ(value->set_text("4294967301"), kLurOk);
    EXPECT_EQ(value->get_high(nullptr), 1u);
    EXPECT_EQ(value->get_low(nullptr), 5u);
    // The high half still holds 1 from the step before. set_uint has to reset it, or the value
    // would be 2^32 + 7 and not 7.
    EXPECT_EQ(value->set_uint(7), kLurOk);
    EXPECT_EQ(value->get_high(nullptr), 0u);
    ELurStatus status = kLurFailed;
    EXPECT_EQ(value->get_uint(&status), 7u);
    EXPECT_EQ(status, kLurOk);
}

TEST(ValueText, OctetStringKeepsEveryByte)
{
    // The zero would end a C string early and 0xFF is negative as a signed char; both must pass
    // through as plain bytes.
    const unsigned char bytes[] = {'a', 0, 0xFF, 'b'};
    for (ELusSmiType tag : {kSmiOctetString, kSmiOpaque}) {
        ValuePtr value = make_value(tag);
        ASSERT_EQ(value->set_bytes(bytes, sizeof bytes), kLurOk);
        // The literal is split because "\xffb" would be read as one longer hex escape. The
        // explicit length 4 keeps the text from ending at the embedded zero.
        EXPECT_EQ(text_of(value.get()), std::string("a\0\xff" "b", 4));
        ELurStatus status = kLurFailed;
        BytesPtr copy(value->to_bytes(&status));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(status, kLurOk);
        EXPECT_TRUE(copy->equals(reinterpret_cast<const char *>(bytes), sizeof bytes));
        // A null pointer empties the value whatever size comes with it; the 3 bytes asked for are
        // not read.
        EXPECT_EQ(value->set_bytes(nullptr, 3), kLurOk);
        EXPECT_EQ(value->get_length(), 0u);
    }
}

TEST(ValueText, ByteStringForms)
{
    ValuePtr octets = make_value(kSmiOctetString);
    ValuePtr integer = make_value(kSmiInteger);
    // An existing object with no content, which the calls below treat differently from a null
    // pointer.
    BytesPtr empty(lur_create_byte_string(nullptr, 0));
    BytesPtr digits(lur_create_byte_string("42", 2));
    octets->set_text("abc");
    EXPECT_EQ(octets->set_text_from(empty.get()), kLurOk);
    EXPECT_EQ(octets->get_length(), 0u);
    // INTEGER refuses an empty byte string as it refuses a null text, although set_text("") is
    // accepted and gives 0.
    EXPECT_EQ(integer->set_text_from(empty.get()), kLurBadArgument);
    EXPECT_EQ(integer->set_text_from(digits.get()), kLurOk);
    EXPECT_EQ(integer->get_int(nullptr), 42);
    EXPECT_EQ(octets->set_bytes_from(digits.get()), kLurOk);
    EXPECT_EQ(bytes_of(octets.get()), "42");
    // One class with bytes and one without: a null argument answers kLurBadArgument even where the
    // INTEGER would otherwise answer kLurNotSupported, so the argument is checked first.
    for (ILusSnmpValue *value : {octets.get(), integer.get()}) {
        EXPECT_EQ(value->set_text_from(nullptr), kLurBadArgument);
        EXPECT_EQ(value->set_bytes_from(nullptr), kLurBadArgument);
        EXPECT_EQ(value->write_text(nullptr), kLurBadArgument);
        EXPECT_EQ(value->write_bytes(nullptr), kLurBadArgument);
    }
    // INTEGER has no bytes: write_bytes passes get_bytes' answer on.
    BytesPtr out(lur_create_byte_string("old", 3));
    EXPECT_EQ(integer->write_bytes(out.get()), kLurNotSupported);
    // A refused write_bytes leaves the target's old content in place and does not empty it.
    EXPECT_TRUE(out->equals("old"));
}

TEST(ValueText, WithoutTextFormToTextHandsOutAnEmptyString)
{
    for (ELusSmiType tag : {kSmiNull, kSmiNoSuchObject, kSmiNoSuchInstance, kSmiEndOfMibView}) {
        SCOPED_TRACE(tag);
        ValuePtr value = make_value(tag);
        ELurStatus status = kLurOk;
        // Here a non-null result does not mean success: the caller gets an empty string to hold
        // and has to look at the status.
        BytesPtr text(value->to_text(&status));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(status, kLurNotSupported);
        EXPECT_EQ(text->length(), 0u);
        BytesPtr bytes(value->to_bytes(&status));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(status, kLurNotSupported);
    }
}

// ---- unsupported defaults ------------------------------------------------

TEST(ValueDefaults, ViewsTheSyntaxLacksAnswerTheMarkerAndNotSupported)
{
    // Each flag covers a getter together with its setter, except has_bytes, which covers only
    // get_bytes.
    struct Row {
        ELusSmiType tag;
        bool has_int, has_uint, has_port, has_halves, has_bytes;
    };
    // The groups overlap: an OID, an IpAddress and a UdpAddress have both a number and bytes, a
    // UdpAddress has a port too, and an IpxAddress has a port but no number. Among these tags,
    // only Counter64 has halves.
    const Row rows[] = {
        {kSmiInteger, true, false, false, false, false},
        {kSmiOctetString, false, false, false, false, true},
        {kSmiOpaque, false, false, false, false, true},
        {kSmiNull, false, false, false, false, false},
        {kSmiObjectId, false, true, false, false, true},
        {kSmiIpAddress, false, true, false, false, true},
        {kSmiCounter32, false, true, false, false, false},
        {kSmiGauge32, false, true, false, false, false},
        {kSmiTimeTicks, false, true, false, false, false},
        {kSmiCounter64, false, true, false, true, false},
        {kSmiIpv6Address, false, false, false, false, true},
        {kSmiUdpAddress, false, true, true, false, true},
        {kSmiIpxAddress, false, false, true, false, true},
        {kSmiNoSuchInstance, false, false, false, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.tag);
        ValuePtr v = make_value(r.tag);
        ELurStatus status = kLurOk;
        int32_t i = v->get_int(&status);
        EXPECT_EQ(status == kLurOk, r.has_int);
        if (!r.has_int) {
            // The marker has all bits set in the width of its type: -1 here, 0xFFFFFFFF for
            // unsigned numbers and 0xFFFF for a port. Each of these can also be a real value, so
            // the status decides.
            EXPECT_EQ(i, -1);
        }
        EXPECT_EQ(v->set_int(3) == kLurOk, r.has_int);
        uint32_t u = v->get_uint(&status);
        EXPECT_EQ(status == kLurOk, r.has_uint);
        if (!r.has_uint) {
            EXPECT_EQ(u, 0xFFFFFFFFu);
        }
        EXPECT_EQ(v->set_uint(3) == kLurOk, r.has_uint);
        uint16_t port = v->get_port(&status);
        EXPECT_EQ(status == kLurOk, r.has_port);
        if (!r.has_port) {
            EXPECT_EQ(port, 0xFFFFu);
        }
        EXPECT_EQ(v->set_port(3) == kLurOk, r.has_port);
        uint32_t high = v->get_high(&status);
        EXPECT_EQ(status == kLurOk, r.has_halves);
        uint32_t low = v->get_low(&status);
        EXPECT_EQ(status == kLurOk, r.has_halves);
        if (!r.has_halves) {
            EXPECT_EQ(high, 0xFFFFFFFFu);
            EXPECT_EQ(low, 0xFFFFFFFFu);
            // The setters are tried only where they must be refused; Counter64HalvesRoundTrip
            // covers the class that has them.
            EXPECT_EQ(v->set_high(1), kLurNotSupported);
            EXPECT_EQ(v->set_low(1), kLurNotSupported);
        }
        size_t length = 99;
        const unsigned char *bytes = v->get_bytes(&length, &status);
        EXPECT_EQ(status == kLurOk, r.has_bytes);
        if (!r.has_bytes) {
            EXPECT_EQ(bytes, nullptr);
            EXPECT_EQ(status, kLurNotSupported);
        } else {
            // Even a class with bytes refuses to hand them out without a place for the length,
            // since zeros may occur in the content and cannot mark its end.
            EXPECT_EQ(v->get_bytes(nullptr, &status), nullptr);
            EXPECT_EQ(status, kLurBadArgument);
        }
    }
}

TEST(ValueDefaults, NullAndExceptionsHaveNoLengthAndNoIndex)
{
    // Shared by all the tags and not empty, so that a refused call which cleared or extended it
    // would show at the end.
    OidPtr oid = make_oid("1.2");
    for (ELusSmiType tag : {kSmiNull, kSmiNoSuchObject, kSmiNoSuchInstance, kSmiEndOfMibView}) {
        SCOPED_TRACE(tag);
        ValuePtr v = make_value(tag);
        EXPECT_EQ(v->get_length(), 0u);
        EXPECT_EQ(v->get_index_length(false), 0u);
        EXPECT_EQ(v->append_to_index(oid.get(), false), kLurNotSupported);
        // to_index is refused as well, and may not empty the OID before finding out that there is
        // nothing to write.
        EXPECT_EQ(v->to_index(oid.get(), false), kLurNotSupported);
        EXPECT_EQ(v->from_index(oid.get(), false, kLusAllSubids), kLurNotSupported);
        EXPECT_EQ(v->set_bytes("a", 1), kLurNotSupported);
        ELurStatus status = kLurOk;
        EXPECT_EQ(v->get_subid(0, &status), 0xFFFFFFFFu);
        EXPECT_EQ(status, kLurNotSupported);
    }
    // Checked once after the loop: one wrong write by any of the tags would still be visible here.
    EXPECT_EQ(oid_text(oid.get()), "1.2");
}

// ---- copies and comparison -----------------------------------------------

// Fills a value of each tag with content that differs from a new value.
void fill(ILusSnmpValue *v)
{
    // The default branch leaves kSmiNull and the exceptions as they are, for they hold no content.
    // The tests compare filled values with new ones, so a new tag with content needs a case here.
    switch (v->get_type()) {
    case kSmiInteger: v->set_int(-77); break;
    // Both halves are non-zero and differ, so a copy that lost or swapped one would not compare
    // equal.
    case kSmiCounter64: v->set_high(3); v->set_low(9); break;
    // 4000000000 is above 2^31, so treating the number as signed anywhere would change its text.
    case kSmiGauge32: case kSmiCounter32: case kSmiTimeTicks: v->set_uint(4000000000u); break;
    // The zero in the middle shows a copy that stops at the end of a C string: it would lose the
    // "r".
    case kSmiOctetString: case kSmiOpaque: v->set_bytes("q\0r", 3); break;
    case kSmiObjectId: v->set_text("1.3.6.1.4"); break;
    case kSmiIpAddress: v->set_text("192.0.2.9"); break;
    case kSmiUdpAddress: v->set_text("192.0.2.9/161"); break;
    case kSmiIpv6Address: v->set_text("fe80:0:0:0:0:0:0:1"); break;
    case kSmiIpxAddress: v->set_text("01020304:0a0b0c0d0e0f/900f"); break;
    default: break;
    }
}

TEST(ValueCopy, CloneAndAssignCopyTheContent)
{
    for (ELusSmiType tag : kAllSmiTags) {
        SCOPED_TRACE(tag);
        ValuePtr original = make_value(tag);
        fill(original.get());
        ELurStatus status = kLurFailed;
        ValuePtr copy(original->clone(&status));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(status, kLurOk);
        EXPECT_EQ(copy->get_type(), tag);
        // Equality is asked from both sides, since each object runs its own comparison.
        EXPECT_TRUE(copy->equals(original.get()));
        EXPECT_TRUE(original->equals(copy.get()));
        EXPECT_EQ(text_of(copy.get()), text_of(original.get()));

        ValuePtr target = make_value(tag);
        EXPECT_EQ(target->assign(original.get()), kLurOk);
        EXPECT_TRUE(target->equals(original.get()));
        // Assigning to itself must not clear the target first, as that would destroy the source
        // too.
        EXPECT_EQ(target->assign(target.get()), kLurOk);   // itself: kept
        EXPECT_TRUE(target->equals(original.get()));
        EXPECT_EQ(target->assign(nullptr), kLurBadArgument);
        EXPECT_FALSE(target->equals(nullptr));

        // The copies are independent of the original.
        original->clear();
        EXPECT_EQ(text_of(copy.get()), text_of(target.get()));
    }
}

TEST(ValueCopy, ChangedContentIsNoLongerEqual)
{
    for (ELusSmiType tag : kAllSmiTags) {
        // fill changes nothing for these tags, so two of them would rightly be equal. The range
        // test relies on the exception tags lying between kSmiNoSuchObject and kSmiEndOfMibView,
        // with no tag that has content among them.
        if (tag == kSmiNull || (tag >= kSmiNoSuchObject && tag <= kSmiEndOfMibView))
            continue;
        SCOPED_TRACE(tag);
        ValuePtr a = make_value(tag);
        ValuePtr b = make_value(tag);
        // Only one of the two is filled; the other stays as created.
        fill(a.get());
        EXPECT_FALSE(a->equals(b.get()));
        EXPECT_FALSE(b->equals(a.get()));
    }
}

TEST(ValueCopy, DifferentTagsNeverMeet)
{
    // Many pairs are close relatives, such as Gauge32 and Counter32, where one class answers the
    // other's id. Being able to give such a view must not make two values equal or assignable.
    const std::pair<ELusSmiType, ELusSmiType> pairs[] = {
        {kSmiOctetString, kSmiOpaque},   {kSmiIpAddress, kSmiUdpAddress},
        {kSmiGauge32, kSmiCounter32},    {kSmiGauge32, kSmiTimeTicks},
        {kSmiCounter32, kSmiCounter64},  {kSmiInteger, kSmiGauge32},
        {kSmiNoSuchObject, kSmiNoSuchInstance}, {kSmiNull, kSmiEndOfMibView},
        {kSmiObjectId, kSmiOctetString}, {kSmiIpAddress, kSmiOctetString},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(std::to_string(p.first) + "/" + std::to_string(p.second));
        ValuePtr a = make_value(p.first);
        ValuePtr b = make_value(p.second);
        // For some pairs fill writes the same content on both sides, 4000000000 for Gauge32 and
        // Counter32 or the same three bytes for OctetString and Opaque, so the tag alone has to
        // keep them apart.
        fill(a.get());
        fill(b.get());
        std::string before = text_of(a.get());
        EXPECT_FALSE(a->equals(b.get()));
        EXPECT_FALSE(b->equals(a.get()));
        EXPECT_EQ(a->assign(b.get()), kLurBadArgument);
        EXPECT_EQ(b->assign(a.get()), kLurBadArgument);
        // A refused assign leaves the target's content as it was.
        EXPECT_EQ(text_of(a.get()), before);
    }
}

TEST(ValueCopy, ExceptionCloneKeepsItsTag)
{
    ValuePtr value = make_value(kSmiNoSuchInstance);
    // The three exception tags share one visitor slot and one id, so the tag is what tells them
    // apart and the clone has to carry it. The status pointer may be null.
    ValuePtr copy(value->clone(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_type(), kSmiNoSuchInstance);
}

// ---- octet-string buffer -------------------------------------------------

TEST(OctetStringBuffer, GrowsInStepsOf128AndNeverShrinks)
{
    // From an empty buffer, n bytes get (n / 128 + 1) * 128: 127 gives 128, 300 gives 384, and an
    // exact multiple takes one step more, so 128 gives 256. Zero bytes allocate nothing. The pair
    // {300, 10} shows that a smaller content keeps the larger buffer.
    const struct {
        size_t first, second;        // two set_bytes sizes in a row
        size_t capacity;             // capacity afterwards
    } cases[] = {
        {0, 0, 0}, {1, 0, 128}, {127, 0, 128}, {128, 0, 256}, {255, 0, 256},
        {256, 0, 384}, {300, 10, 384}, {10, 300, 384},
    };
    // Has to be at least as long as the largest size in the table, 300.
    std::vector<unsigned char> data(400, 0x5A);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        ValuePtr value = make_value(kSmiOctetString);
        void *view = nullptr;
        value->query(kLusIdOctetString, &view);
        // capacity is not reached through ILusSnmpValue here, so the test goes through the view of
        // the concrete class. The cast fits because that is what query stores for
        // kLusIdOctetString.
        CLusOctetString *octets = static_cast<CLusOctetString *>(view);
        ASSERT_EQ(value->set_bytes(data.data(), c.first), kLurOk);
        ASSERT_EQ(value->set_bytes(data.data(), c.second), kLurOk);
        EXPECT_EQ(value->get_length(), c.second);
        EXPECT_EQ(octets->capacity(), c.capacity);
        value->clear();
        // clear drops the content but keeps the buffer for later use.
        EXPECT_EQ(octets->capacity(), c.capacity);
    }
}

TEST(OctetStringBuffer, AppendToAFullBufferAndCopyFromItself)
{
    ValuePtr value = make_value(kSmiOctetString);
    void *view = nullptr;
    value->query(kLusIdOctetString, &view);
    CLusOctetString *octets = static_cast<CLusOctetString *>(view);
    std::vector<unsigned char> data(128);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    // 127 bytes leave exactly one free place in the first buffer of 128.
    ASSERT_EQ(value->set_bytes(data.data(), 127), kLurOk);
    ASSERT_EQ(octets->append_byte(127), kLurOk);      // fills capacity 128
    EXPECT_EQ(octets->capacity(), 128u);
    ASSERT_EQ(octets->append_byte(128), kLurOk);      // full: ((128 + 1) / 128 + 1) * 128
    EXPECT_EQ(octets->capacity(), 256u);
    EXPECT_EQ(value->get_length(), 129u);
    // Growing has to carry the old bytes into the new buffer; the 128 before the last append are
    // compared.
    EXPECT_EQ(memcmp(octets->data(), data.data(), 128), 0);
    // A tail of our own bytes copied over the front.
    ASSERT_EQ(value->set_bytes(octets->data() + 100, 29), kLurOk);
    // Bytes 100 to 128 of the old content, the whole tail of 129 - 100 = 29. The source lies in
    // the value's own buffer, so set_bytes may not release or wipe that buffer before it has
    // copied.
    EXPECT_EQ(value->get_length(), 29u);
    // Each byte held its own index, so the first is now 100 and the last, at 28, is 100 + 28 =
    // 128.
    EXPECT_EQ(octets->data()[0], 100);
    EXPECT_EQ(octets->data()[28], 128);
}

TEST(OctetStringBuffer, SubidsAreTheBytes)
{
    ValuePtr value = make_value(kSmiOctetString);
    value->set_bytes("\x01\xff", 2);
    ELurStatus status = kLurFailed;
    // The byte has to be widened as unsigned. With sign extension 0xFF would become 0xFFFFFFFF,
    // the same as the marker for a missing subid.
    EXPECT_EQ(value->get_subid(1, &status), 255u);
    EXPECT_EQ(status, kLurOk);
    // Index 2 equals the length and is the first one out of range. It answers kLurBadArgument,
    // while tags that have no subids answer kLurNotSupported.
    EXPECT_EQ(value->get_subid(2, &status), 0xFFFFFFFFu);
    EXPECT_EQ(status, kLurBadArgument);
}

} // namespace
