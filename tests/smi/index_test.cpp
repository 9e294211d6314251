// Index forms: every syntax written into an instance OID and read back, with
// and without implied, the refusals of malformed indexes, and the OID's own
// index operations (append, take, get, set).
#include <gtest/gtest.h>

#include <string>

#include "SmiTestUtil.h"

namespace {

// Checks how values become parts of an instance OID and how they are read back. One table drives
// the full round trip, from value to index text to value again, and a second one lists malformed
// indexes with the status and the content they leave. The remaining tests cover the OID's own
// index operations, including null arguments, unsupported tags and an OID used as its own source.
// Throughout, reading must leave the source OID alone, while taking removes exactly the parts that
// were used.
struct IndexRow {
    ELusSmiType tag;
    const char *content;     // set_text of the value
    bool implied;
    const char *index;       // the OID that to_index makes
    size_t index_length;     // get_index_length (implied)
};

const IndexRow kIndexRows[] = {
    {kSmiOctetString, "abc", false, "3.97.98.99", 4},
    {kSmiOctetString, "abc", true, "97.98.99", 3},
    {kSmiOctetString, "", false, "0", 1},
    {kSmiOpaque, "ab", false, "2.97.98", 3},
    {kSmiOpaque, "ab", true, "97.98", 2},
    {kSmiInteger, "-1", false, "4294967295", 1},
    {kSmiInteger, "12", true, "12", 1},
    {kSmiGauge32, "4294967295", false, "4294967295", 1},
    {kSmiCounter32, "7", true, "7", 1},
    {kSmiTimeTicks, "0", false, "0", 1},
    {kSmiIpAddress, "10.0.0.1", false, "4.10.0.0.1", 5},
    {kSmiIpAddress, "10.0.0.1", true, "10.0.0.1", 4},
    {kSmiIpv6Address, "fe80:0:0:0:0:0:0:1", false, "16.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.1", 17},
    {kSmiIpv6Address, "fe80:0:0:0:0:0:0:1", true, "254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.1", 16},
    {kSmiUdpAddress, "192.0.2.1/161", false, "1.6.192.0.2.1.0.161", 8},
    {kSmiUdpAddress, "192.0.2.1/161", true, "1.192.0.2.1.0.161", 7},
    {kSmiIpxAddress, "0a0b0c0d:010203040506/900f", false, "5.12.10.11.12.13.1.2.3.4.5.6.144.15", 14},
    {kSmiIpxAddress, "0a0b0c0d:010203040506/900f", true, "5.10.11.12.13.1.2.3.4.5.6.144.15", 13},
    {kSmiObjectId, "1.3", false, "2.1.3", 3},
    {kSmiObjectId, "1.3", true, "1.3", 2},
    {kSmiObjectId, "", false, "0", 1},
};

TEST(IndexForm, WriteReadAndTakeBack)
{
    for (const IndexRow &r : kIndexRows) {
        SCOPED_TRACE(std::to_string(r.tag) + " " + r.content + (r.implied ? " implied" : ""));
        ValuePtr value = make_value(r.tag);
        ASSERT_EQ(value->set_text(r.content), kLurOk);
        EXPECT_EQ(value->get_index_length(r.implied), r.index_length);

        OidPtr index = make_oid("8.8.8");   // to_index replaces what is there
        ASSERT_EQ(value->to_index(index.get(), r.implied), kLurOk);
        EXPECT_EQ(oid_text(index.get()), r.index);
        // The OID's own set_from_index must give the same text as to_index on the value, again
        // replacing the old content.
        OidPtr same = make_oid("8");
        ASSERT_EQ(same->set_from_index(value.get(), r.implied), kLurOk);
        EXPECT_EQ(oid_text(same.get()), r.index);

        // Appending goes after what is there, through append_subid, so the
        // count stays exact.
        OidPtr instance = make_oid("1.3");
        // Reading the length first makes the OID count its parts before the append, so the append
        // has to cope with a count already taken.
        ASSERT_EQ(instance->get_length(), 2u);
        ASSERT_EQ(instance->append_index(value.get(), r.implied), kLurOk);
        std::string expected = std::string("1.3") + (*r.index ? "." : "") + r.index;
        EXPECT_EQ(oid_text(instance.get()), expected);

        // Reading back from an index followed by further parts.
        // Only the implied variable-length forms need to be told their size.
        bool variable = r.tag == kSmiOctetString || r.tag == kSmiOpaque || r.tag == kSmiObjectId;
        // An implied "abc" followed by 7.7 reads 97.98.99.7.7, and nothing in it marks the end, so
        // the count of 3 has to come from the caller. The value's length fits because it is bytes
        // for strings, one part per byte, and parts for an OID. The other forms carry a count or
        // have a fixed size.
        uint32_t count = r.implied && variable ? static_cast<uint32_t>(value->get_length()) : kLusAllSubids;
        OidPtr source = make_oid((std::string(r.index) + (*r.index ? "." : "") + "7.7").c_str());
        ValuePtr back = make_value(r.tag);
        // Old content in the string types shows whether from_index replaces it or adds to it. The
        // result is not checked, since this is only preparation.
        back->set_text(r.tag == kSmiOctetString || r.tag == kSmiOpaque ? "junk" : nullptr);
        ASSERT_EQ(back->from_index(source.get(), r.implied, count), kLurOk);
        EXPECT_TRUE(back->equals(value.get())) << text_of(back.get());

        ELurStatus status = kLurFailed;
        // The same source is used again, which works because from_index left it whole. take_index
        // cuts the parts it used, so just the 7.7 that was added remains.
        ValuePtr taken(source->take_index(r.tag, &status, r.implied, count));
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(status, kLurOk);
        EXPECT_TRUE(taken->equals(value.get()));
        EXPECT_EQ(oid_text(source.get()), "7.7");
    }
}

// A 64-bit counter reports an index length of 1 but can be neither written nor read as an index.
// to_index normally replaces the OID's content, so the unchanged "1" shows that the refusal comes
// before anything is cleared.
TEST(IndexForm, Counter64HasNone)
{
    ValuePtr value = make_value(kSmiCounter64);
    OidPtr oid = make_oid("1");
    EXPECT_EQ(value->get_index_length(false), 1u);
    EXPECT_EQ(value->append_to_index(oid.get(), false), kLurNotSupported);
    EXPECT_EQ(value->to_index(oid.get(), false), kLurNotSupported);
    EXPECT_EQ(value->from_index(oid.get(), false, kLusAllSubids), kLurNotSupported);
    EXPECT_EQ(oid_text(oid.get()), "1");
}

TEST(IndexForm, NullOidIsRefused)
{
    for (ELusSmiType tag : kAllSmiTags) {
        // Left out are the tags for which this test expects no kLurBadArgument, Counter64 for
        // instance being refused as not supported in the test above. The range check depends on
        // the three exception tags lying next to each other in the enumeration.
        if (tag == kSmiNull || tag == kSmiCounter64 || (tag >= kSmiNoSuchObject && tag <= kSmiEndOfMibView))
            continue;
        SCOPED_TRACE(tag);
        ValuePtr value = make_value(tag);
        EXPECT_EQ(value->append_to_index(nullptr, false), kLurBadArgument);
        EXPECT_EQ(value->to_index(nullptr, true), kLurBadArgument);
        EXPECT_EQ(value->from_index(nullptr, false, kLusAllSubids), kLurBadArgument);
    }
}

// One malformed or borderline index. The value is new, so whatever the last column shows was
// stored by from_index before it stopped.
struct BadIndex {
    ELusSmiType tag;
    const char *source;
    bool implied;
    uint32_t count;
    ELurStatus status;
    const char *left;       // the value's bytes or text after the failure
};

// A refusal can leave part of the index in the value, and both the status and that remainder are
// fixed here. The rows with kLurOk mark the borders where reading still succeeds.
TEST(IndexForm, MalformedIndexesAreRefused)
{
    // A leading count is held against the number of parts in the whole index, itself included. In
    // "4.1.2" the 4 exceeds 3, so nothing is stored and the status is kLurValueOutOfRange. In
    // "3.97.98" the 3 passes, "ab" is stored, and then the third byte is missing, which gives
    // kLurNotFound. Parts above 255 stop a byte-based value at that point. An empty index leaves
    // -1 or 4294967295 in the number types, matching the 0xFFFFFFFF that get_subid returns for a
    // missing part.
    const BadIndex cases[] = {
        {kSmiOctetString, "2.300.1", false, kLusAllSubids, kLurValueOutOfRange, ""},
        {kSmiOctetString, "5.1.2", false, kLusAllSubids, kLurValueOutOfRange, ""},
        {kSmiOctetString, "4.1.2", false, kLusAllSubids, kLurValueOutOfRange, ""},   // one past the count
        {kSmiOctetString, "3.97.98", false, kLusAllSubids, kLurNotFound, "ab"},
        {kSmiOctetString, "3.97.98.256", false, kLusAllSubids, kLurValueOutOfRange, "ab"},
        {kSmiOctetString, "", false, kLusAllSubids, kLurNotInitialized, ""},
        {kSmiOctetString, "97.256", true, kLusAllSubids, kLurValueOutOfRange, "a"},
        {kSmiOctetString, "97.98", true, 5, kLurOk, "ab"},          // a larger count takes all
        {kSmiOctetString, "97.98.99", true, 2, kLurOk, "ab"},
        {kSmiObjectId, "3.1.2", false, kLusAllSubids, kLurNotFound, "1.2"},
        {kSmiObjectId, "5.1", false, kLusAllSubids, kLurValueOutOfRange, ""},
        {kSmiObjectId, "4.1.2", false, kLusAllSubids, kLurValueOutOfRange, ""},
        {kSmiObjectId, "1.2", true, 5, kLurNotFound, "1.2"},        // a larger count is not trimmed
        {kSmiObjectId, "1.2.3", true, 2, kLurOk, "1.2"},
        {kSmiObjectId, "", false, kLusAllSubids, kLurNotInitialized, ""},
        {kSmiInteger, "", false, kLusAllSubids, kLurNotInitialized, "-1"},
        {kSmiGauge32, "", true, kLusAllSubids, kLurNotInitialized, "4294967295"},
        {kSmiIpAddress, "5.10.0.0.1", false, kLusAllSubids, kLurValueOutOfRange, "0.0.0.0"},
        {kSmiIpAddress, "", false, kLusAllSubids, kLurValueOutOfRange, "0.0.0.0"},
        {kSmiIpAddress, "", true, kLusAllSubids, kLurNotInitialized, "0.0.0.0"},
        {kSmiIpAddress, "4.10.0.0", false, kLusAllSubids, kLurNotFound, "10.0.0.0"},
        {kSmiIpAddress, "4.10.256.0.1", false, kLusAllSubids, kLurValueOutOfRange, "10.0.0.0"},
        {kSmiIpAddress, "10.0.0.1.7", true, kLusAllSubids, kLurOk, "10.0.0.1"},
        {kSmiUdpAddress, "2.6.192.0.2.1.0.161", false, kLusAllSubids, kLurValueOutOfRange, "0.0.0.0/0"},
        {kSmiUdpAddress, "1.4.192.0.2.1.0.161", false, kLusAllSubids, kLurValueOutOfRange, "0.0.0.0/0"},
        {kSmiUdpAddress, "1.6.192.0.2.1", false, kLusAllSubids, kLurNotFound, "192.0.2.1/0"},
        {kSmiUdpAddress, "", false, kLusAllSubids, kLurNotInitialized, "0.0.0.0/0"},
        {kSmiIpxAddress, "1.12.0.0.0.0.0.0.0.0.0.0.0.0", false, kLusAllSubids, kLurValueOutOfRange,
         "00000000:000000000000/0"},
        {kSmiIpxAddress, "5.10.11", true, kLusAllSubids, kLurNotFound, "0a0b0000:000000000000/0"},
    };
    for (const BadIndex &c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " from " + c.source);
        ValuePtr value = make_value(c.tag);
        OidPtr source = make_oid(c.source);
        EXPECT_EQ(value->from_index(source.get(), c.implied, c.count), c.status);
        EXPECT_EQ(text_of(value.get()), c.left);
        EXPECT_EQ(oid_text(source.get()), c.source);   // never changed by reading
    }
}

TEST(IndexForm, OidTakeAndGetIndex)
{
    OidPtr oid = make_oid("12.5");
    ELurStatus status = kLurFailed;
    ValuePtr number(oid->take_index(kSmiInteger, &status, false, kLusAllSubids));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->get_int(nullptr), 12);
    EXPECT_EQ(oid_text(oid.get()), "5");

    oid = make_oid("2.97.98.1");
    ValuePtr text(oid->get_index(kSmiOctetString, &status, false));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bytes_of(text.get()), "ab");
    EXPECT_EQ(oid_text(oid.get()), "2.97.98.1");   // get leaves the OID alone
    // The reset releases the value from get_index before the holder owns the one from take_index.
    text.reset(oid->take_index(kSmiOctetString, &status, false, kLusAllSubids));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(bytes_of(text.get()), "ab");
    EXPECT_EQ(oid_text(oid.get()), "1");

    // A failure hands out nothing and keeps the OID.
    oid = make_oid("5.1.2");
    // The leading 5 exceeds the 3 parts present, so no value is handed out and nothing is cut. Had
    // the parts been cut before the check, the caller would have lost them with nothing in return.
    EXPECT_EQ(oid->take_index(kSmiOctetString, &status, false, kLusAllSubids), nullptr);
    EXPECT_EQ(status, kLurValueOutOfRange);
    EXPECT_EQ(oid_text(oid.get()), "5.1.2");
    EXPECT_EQ(oid->get_index(kSmiOctetString, &status, false), nullptr);
    EXPECT_EQ(status, kLurValueOutOfRange);
    // An unknown tag fails with a status of its own, kLurBadArgument, because no value can be made
    // to read into.
    EXPECT_EQ(oid->take_index(static_cast<ELusSmiType>(0x45), &status, false, kLusAllSubids), nullptr);
    EXPECT_EQ(status, kLurBadArgument);
    EXPECT_EQ(oid->take_index_into(nullptr, false, kLusAllSubids), kLurBadArgument);
    EXPECT_EQ(oid->get_index_into(nullptr, false), kLurBadArgument);
    EXPECT_EQ(oid->set_from_index(nullptr, false), kLurBadArgument);
    EXPECT_EQ(oid->append_index(nullptr, false), kLurBadArgument);
    // One check after the whole series of refusals, so it also covers the null arguments above.
    EXPECT_EQ(oid_text(oid.get()), "5.1.2");
}

// The text is parsed as a value of the given tag and that value's index form is appended. A text
// that does not parse, an unsupported tag and an unknown one must leave "1.3" without even a
// trailing dot.
TEST(IndexForm, AppendIndexText)
{
    const struct {
        const char *text;
        ELusSmiType tag;
        bool implied;
        ELurStatus status;
        const char *after;
    } cases[] = {
        {"abc", kSmiOctetString, false, kLurOk, "1.3.3.97.98.99"},
        {"10.0.0.1", kSmiIpAddress, true, kLurOk, "1.3.10.0.0.1"},
        {"42", kSmiInteger, false, kLurOk, "1.3.42"},
        {"6.1", kSmiObjectId, false, kLurOk, "1.3.2.6.1"},
        {"1.2.3", kSmiIpAddress, false, kLurBadArgument, "1.3"},
        {"5", kSmiCounter64, false, kLurNotSupported, "1.3"},
        {"5", static_cast<ELusSmiType>(0x47), false, kLurBadArgument, "1.3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        OidPtr oid = make_oid("1.3");
        EXPECT_EQ(oid->append_index_text(c.text, c.tag, c.implied), c.status);
        EXPECT_EQ(oid_text(oid.get()), c.after);
    }
    OidPtr oid = make_oid("1.3");
    EXPECT_EQ(oid->append_index_text(nullptr, kSmiOctetString, false), kLurBadArgument);
}

TEST(IndexForm, JobIdentifierRoundTrip)
{
    // A job's identifier text travels as a not-implied OCTET STRING index
    // after a table column, and comes back as 8 implied bytes.
    ValuePtr job(lus_create_value_from_text("JOB00042", kSmiOctetString, nullptr));
    ASSERT_NE(job, nullptr);
    OidPtr index(lus_create_oid(nullptr));
    ASSERT_EQ(job->to_index(index.get(), false), kLurOk);
    OidPtr name = make_oid("101");
    ASSERT_EQ(name->append_oid(index.get()), kLurOk);
    // After the column 101 comes the count 8, then the character codes: 74, 79 and 66 for JOB, 48
    // for each zero, 52 and 50 for 42.
    EXPECT_EQ(oid_text(name.get()), "101.8.74.79.66.48.48.48.52.50");
    // Cutting two parts removes the column and also the count. What is left is the bare character
    // codes, which is why the next read is implied and has to be told 8.
    ASSERT_EQ(name->erase(0, 2), kLurOk);
    ValuePtr back = make_value(kSmiOctetString);
    ASSERT_EQ(back->from_index(name.get(), true, 8), kLurOk);
    EXPECT_EQ(bytes_of(back.get()), "JOB00042");
}

// Source and target are the same object, so each operation must have read what it needs before it
// overwrites the text. The lengths are checked too, because a part count kept from the old text
// would go unnoticed in the text comparison.
TEST(IndexForm, OidIndexIntoItself)
{
    OidPtr oid = make_oid("1.3");
    ASSERT_EQ(oid->set_from_index(oid.get(), false), kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "2.1.3");
    EXPECT_EQ(oid->get_length(), 3u);
    // This undoes the step before: the leading 2 is read as the count, and the two parts after it
    // replace the whole text.
    ASSERT_EQ(oid->get_index_into(oid.get(), false), kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "1.3");
    // The form appended is that of the text before the append, so 1.3 gains 2.1.3 and ends with 2
    // + 3 = 5 parts.
    ASSERT_EQ(oid->append_index(oid.get(), false), kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "1.3.2.1.3");
    EXPECT_EQ(oid->get_length(), 5u);
}

} // namespace
