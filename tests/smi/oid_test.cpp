// Object identifiers: creation from text, comparison, counting, appending,
// cutting (erase, take, remove prefix) and the OID as a value.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "SmiTestUtil.h"

namespace {

// The count kept by the OID must always equal the parts of its text.
size_t parts_of(const std::string &text)
{
    // Without this case an empty text would count as one part, since the result is the number of
    // dots plus one.
    if (text.empty())
        return 0;
    size_t dots = 0;
    for (char ch : text)
        dots += ch == '.';
    return dots + 1;
}

// Creating from text checks the syntax and returns no object on failure, unlike make_oid, which
// stores what it is given. Empty text is valid and means an OID without parts.
TEST(OidCreate, FromTextAcceptsOnlyValidDottedDecimal)
{
    // A part is a lone 0 or digits that do not start with 0, so "0.0" passes while "00" and "1.03"
    // do not. Signs, blanks and empty parts are refused wherever they stand.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"", true}, {"0", true}, {"0.0", true}, {"1.3.6", true}, {"1.3.6.1.2.1.1.2.0", true},
        {"4294967296.99999999999999", true},   // components are not bounded
        {"1..3", false}, {".1.3", false}, {"1.3.", false}, {".", false}, {"01.3", false},
        {"1.03", false}, {"00", false}, {"1.-3", false}, {"-1", false}, {"+1", false},
        {" ", false}, {" 1.3", false}, {"1.3 ", false}, {"1.3a", false}, {"1,3", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ELurStatus status = kLurFailed;
        OidPtr oid(lus_create_oid_from_text(c.text, &status));
        if (c.valid) {
            ASSERT_NE(oid, nullptr);
            EXPECT_EQ(status, kLurOk);
            EXPECT_EQ(oid_text(oid.get()), c.text);
            EXPECT_TRUE(oid->is_valid());
        } else {
            EXPECT_EQ(oid, nullptr);
            EXPECT_EQ(status, kLurBadArgument);
        }
    }
    ELurStatus status = kLurFailed;
    // A null text counts as an empty one here and is no error.
    OidPtr empty(lus_create_oid_from_text(nullptr, &status));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(status, kLurOk);
    EXPECT_EQ(empty->get_length(), 0u);
}

TEST(OidCreate, SetTextStoresAnythingAndIsValidJudgesIt)
{
    OidPtr oid = make_oid("1..x");
    EXPECT_EQ(oid_text(oid.get()), "1..x");
    EXPECT_FALSE(oid->is_valid());
    // Parts are counted by dots even in an invalid text: "1..x" has two dots and so three parts,
    // the middle one empty.
    EXPECT_EQ(oid->get_length(), 3u);
    EXPECT_EQ(oid->set_text(nullptr), kLurOk);
    EXPECT_EQ(oid->get_length(), 0u);
    EXPECT_TRUE(oid->is_valid());
}

// The order is that of the characters and not of the numbers, so 1.10 comes before 1.9. Code that
// walks a table in numeric order cannot rely on this result.
TEST(OidCompare, ByteOrderOfTheTexts)
{
    // The relation describes the first OID as seen against the second. A prefix must end at a dot:
    // "1.2" against "1.23" is merely before, and "1.2.3" is before "1.20" because the dot sorts
    // below the digit 0. The empty OID is no prefix of anything here, just before it.
    const struct {
        const char *mine;
        const char *other;
        ELusOidRelation relation;
    } cases[] = {
        {"1.3.6", "1.3.6", kOidEqual},
        {"", "", kOidEqual},
        {"1.3", "1.3.6", kOidIsPrefix},
        {"1.3.6.1", "1.3.6", kOidHasPrefix},
        {"1.10", "1.9", kOidBefore},
        {"1.9", "1.10", kOidAfter},
        {"1.2.3", "1.20", kOidBefore},
        {"1.2", "1.23", kOidBefore},
        {"1.23", "1.2", kOidAfter},
        {"1.3", "", kOidAfter},
        {"", "1.3", kOidBefore},
        {"2", "10", kOidAfter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mine) + " vs " + c.other);
        OidPtr mine = make_oid(c.mine);
        OidPtr other = make_oid(c.other);
        ELurStatus status = kLurFailed;
        EXPECT_EQ(mine->compare_text(c.other, &status), c.relation);
        EXPECT_EQ(status, kLurOk);
        // Reset so that the second comparison has to set the status itself.
        status = kLurFailed;
        EXPECT_EQ(mine->compare(other.get(), &status), c.relation);
        EXPECT_EQ(status, kLurOk);
    }
    OidPtr oid = make_oid("1.3");
    ELurStatus status = kLurOk;
    // The status is preset to kLurOk, so the test notices if the refusal does not report itself.
    EXPECT_EQ(oid->compare_text(nullptr, &status), -1);
    EXPECT_EQ(status, kLurBadArgument);
    status = kLurOk;
    EXPECT_EQ(oid->compare(nullptr, &status), -1);
    EXPECT_EQ(status, kLurBadArgument);
}

// A missing part reads as 0xFFFFFFFF, which is also a legal part, so the status decides. An empty
// OID gives kLurNotInitialized, and an index past the end of a filled one gives kLurNotFound.
TEST(OidSubid, ReadingParts)
{
    OidPtr oid(lus_create_oid(nullptr));
    ELurStatus status = kLurOk;
    EXPECT_EQ(oid->get_length(), 0u);
    EXPECT_EQ(oid->get_subid(0, &status), 0xFFFFFFFFu);
    EXPECT_EQ(status, kLurNotInitialized);
    // get_uint treats an empty OID differently from get_subid: it returns 0 with kLurOk.
    EXPECT_EQ(oid->get_uint(&status), 0u);
    EXPECT_EQ(status, kLurOk);

    oid->set_text("1.99999999999.4294967295.0");
    // A part too large for 32 bits is reduced modulo 4294967296 without an error: 99999999999
    // becomes 1215752191. The third part equals the failure number but comes with kLurOk.
    const uint32_t expected[] = {1u, static_cast<uint32_t>(99999999999ull % 4294967296ull), 4294967295u, 0u};
    for (size_t i = 0; i < 4; ++i) {
        status = kLurFailed;
        EXPECT_EQ(oid->get_subid(i, &status), expected[i]) << i;
        EXPECT_EQ(status, kLurOk);
    }
    EXPECT_EQ(oid->get_subid(4, &status), 0xFFFFFFFFu);
    EXPECT_EQ(status, kLurNotFound);
    oid->set_text("77.5");
    EXPECT_EQ(oid->get_uint(nullptr), 77u);
}

// Appending puts a dot between two non-empty texts and nowhere else. An empty operand on either
// side must therefore add no dot, neither at the front nor at the end.
TEST(OidAppend, SubidsTextsAndOids)
{
    OidPtr oid(lus_create_oid(nullptr));
    ASSERT_EQ(oid->append_subid(4294967295u), kLurOk);
    ASSERT_EQ(oid->append_subid(0), kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "4294967295.0");
    EXPECT_EQ(oid->get_length(), 2u);

    OidPtr a = make_oid("1.2");
    ASSERT_EQ(a->append_text("3.4"), kLurOk);
    EXPECT_EQ(oid_text(a.get()), "1.2.3.4");
    EXPECT_EQ(a->get_length(), 4u);
    EXPECT_EQ(a->append_text(""), kLurOk);
    // A null text is accepted as nothing to append, whereas a null OID is refused with
    // kLurBadArgument further down.
    EXPECT_EQ(a->append_text(nullptr), kLurOk);
    EXPECT_EQ(oid_text(a.get()), "1.2.3.4");

    OidPtr b(lus_create_oid(nullptr));
    ASSERT_EQ(b->append_text("9"), kLurOk);   // no dot before the first part
    EXPECT_EQ(oid_text(b.get()), "9");

    OidPtr empty(lus_create_oid(nullptr));
    ASSERT_EQ(a->append_oid(empty.get()), kLurOk);
    EXPECT_EQ(oid_text(a.get()), "1.2.3.4");
    ASSERT_EQ(a->append_oid(b.get()), kLurOk);
    EXPECT_EQ(oid_text(a.get()), "1.2.3.4.9");
    EXPECT_EQ(a->get_length(), 5u);
    ASSERT_EQ(empty->append_oid(a.get()), kLurOk);
    EXPECT_EQ(oid_text(empty.get()), "1.2.3.4.9");
    EXPECT_EQ(a->append_oid(nullptr), kLurBadArgument);
}

TEST(OidAppend, OwnTextAcrossBufferGrowth)
{
    // Doubling itself repeatedly crosses every text bucket, so the appended
    // bytes come from a buffer that is being replaced.
    OidPtr oid = make_oid("1.3.6.1.2.1");
    std::string expected = "1.3.6.1.2.1";
    // Each round turns n characters into 2n + 1, so 11 grow to 3071 after eight rounds, and 6
    // parts grow to 1536. Text and count are checked in each round, so a failure shows the size at
    // which it began.
    for (int round = 0; round < 8; ++round) {
        ASSERT_EQ(oid->append_oid(oid.get()), kLurOk);
        expected += "." + expected;
        ASSERT_EQ(oid_text(oid.get()), expected);
        ASSERT_EQ(oid->get_length(), parts_of(expected));
    }
    // The same with a C text that lies in the OID's own buffer.
    std::string forty = "1.3.6.1.4.1.99999.1.2.3.4.5.6.7.8.9.10.1";
    OidPtr text = make_oid(forty.c_str());
    size_t length = 0;
    // This pointer lies inside the OID's own buffer and may be stale once the append has replaced
    // that buffer, so it is not used afterwards. The append itself must copy from it before the
    // old buffer goes.
    const char *own = reinterpret_cast<const char *>(text->get_bytes(&length));
    ASSERT_EQ(text->append_text(own), kLurOk);
    EXPECT_EQ(oid_text(text.get()), forty + "." + forty);
    EXPECT_EQ(text->get_length(), 2 * parts_of(forty));
}

// Grows one OID by 600 single appends and compares with a text built alongside. The largest part
// is 599 * 7919 = 4743481, so nothing wraps and the parts vary from one to seven digits.
TEST(OidAppend, LongOidsKeepAnExactCount)
{
    OidPtr oid(lus_create_oid(nullptr));
    std::string expected;
    for (uint32_t i = 0; i < 600; ++i) {
        ASSERT_EQ(oid->append_subid(i * 7919u), kLurOk);
        expected += (i ? "." : "") + std::to_string(i * 7919u);
    }
    EXPECT_EQ(oid_text(oid.get()), expected);
    EXPECT_EQ(oid->get_length(), 600u);
    EXPECT_EQ(oid->get_subid(599, nullptr), 599u * 7919u);
}

TEST(OidErase, RemovesPartsAndOneSeparatingDot)
{
    // The start must name an existing part, so index 4 of four parts is refused, and so is index 0
    // of an empty OID even with a count of 0. A count that reaches past the end is cut to what is
    // there, and a count of 0 at a valid start changes nothing.
    const struct {
        const char *text;
        size_t first, count;
        ELurStatus status;
        const char *after;
    } cases[] = {
        {"1.2.3.4", 0, 2, kLurOk, "3.4"},
        {"1.2.3.4", 1, 2, kLurOk, "1.4"},
        {"1.2.3.4", 2, kLusToEnd, kLurOk, "1.2"},
        {"1.2.3.4", 3, 5, kLurOk, "1.2.3"},
        {"1.2.3.4", 4, 1, kLurBadArgument, "1.2.3.4"},
        {"1.2.3.4", 0, 4, kLurOk, ""},
        {"1.2.3.4", 0, kLusToEnd, kLurOk, ""},
        {"1.2.3.4", 1, 0, kLurOk, "1.2.3.4"},
        {"1.2.3.4", 0, 0, kLurOk, "1.2.3.4"},
        {"1.2.3.4", 3, 1, kLurOk, "1.2.3"},
        {"1.2.3.4", 1, kLusToEnd - 1, kLurOk, "1"},        // no wrap of first + count
        {"10.200.3000", 1, 1, kLurOk, "10.3000"},
        {"7", 0, 1, kLurOk, ""},
        {"", 0, 0, kLurBadArgument, ""},
        {"", 0, 1, kLurBadArgument, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " erase " + std::to_string(c.first) + "," +
                     std::to_string(c.count));
        // Once with a counted count and once with a text not counted yet.
        for (bool counted : {true, false}) {
            OidPtr oid = make_oid(c.text);
            // Called for its effect on the OID and not for its result: with the parts already
            // counted, erase has to correct that count. In the other pass the parts are counted
            // after the erase.
            if (counted)
                oid->get_length();
            EXPECT_EQ(oid->erase(c.first, c.count), c.status);
            EXPECT_EQ(oid_text(oid.get()), c.after);
            EXPECT_EQ(oid->get_length(), parts_of(c.after));
        }
    }
}

// The front goes to the caller and the rest stays in the OID. A count beyond the end takes
// everything, and a count of 0 yields an empty front, both with kLurOk.
TEST(OidTake, FrontIntoOidsAndTexts)
{
    const struct {
        const char *text;
        size_t count;
        const char *front;
        const char *rest;
    } cases[] = {
        {"1.3.6.1", 2, "1.3", "6.1"},
        {"1.3.6.1", 4, "1.3.6.1", ""},
        {"1.3.6.1", 9, "1.3.6.1", ""},
        {"1.3.6.1", 0, "", "1.3.6.1"},
        {"1.3.6.1", 1, "1", "3.6.1"},
        {"", 3, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " take " + std::to_string(c.count));
        OidPtr oid = make_oid(c.text);
        ELurStatus status = kLurFailed;
        OidPtr front(oid->take_front(c.count, &status));
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(status, kLurOk);
        EXPECT_EQ(oid_text(front.get()), c.front);
        EXPECT_EQ(front->get_length(), parts_of(c.front));
        EXPECT_EQ(oid_text(oid.get()), c.rest);
        EXPECT_EQ(oid->get_length(), parts_of(c.rest));

        // A new OID is needed for the next variant, as the take above has shortened the old one.
        oid = make_oid(c.text);
        BytesPtr text(oid->take_front_text(c.count, &status));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(status, kLurOk);
        EXPECT_TRUE(text->equals(c.front, strlen(c.front)));
        EXPECT_EQ(oid_text(oid.get()), c.rest);

        // Into a value that is not an OID: its own set_text takes the front.
        oid = make_oid(c.text);
        // The target starts with other content, which must be gone afterwards, even in the rows
        // where the front is empty.
        OidPtr target = make_oid("9.9");
        EXPECT_EQ(oid->take_front_into(target.get(), c.count), kLurOk);
        EXPECT_EQ(oid_text(target.get()), c.front);
    }
    OidPtr oid = make_oid("1.2");
    EXPECT_EQ(oid->take_front_into(nullptr, 1), kLurBadArgument);
    EXPECT_EQ(oid->take_front_text_into(nullptr, 1), kLurBadArgument);
    // Both null targets were refused before anything was cut from the OID.
    EXPECT_EQ(oid_text(oid.get()), "1.2");
    // Into itself: it becomes the front, then loses that many parts.
    OidPtr self = make_oid("1.2.3");
    // First 1.2.3 is overwritten with its front 1.2, then two parts are cut from that, which
    // leaves nothing. The 3 is lost, so this call does not split an OID in place.
    EXPECT_EQ(self->take_front_into(self.get(), 2), kLurOk);
    EXPECT_EQ(oid_text(self.get()), "");
}

// Returns the first part and removes it in one step, so repeated calls walk through the OID. The
// last part leaves an empty text, and after that the call reports kLurNotInitialized.
TEST(OidTake, FirstSubid)
{
    OidPtr oid = make_oid("7.8");
    ELurStatus status = kLurFailed;
    EXPECT_EQ(oid->take_first_subid(&status), 7u);
    EXPECT_EQ(status, kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "8");
    EXPECT_EQ(oid->take_first_subid(&status), 8u);
    EXPECT_EQ(oid_text(oid.get()), "");
    EXPECT_EQ(oid->take_first_subid(&status), 0xFFFFFFFFu);
    EXPECT_EQ(status, kLurNotInitialized);
}

// A prefix is removed if it matches whole parts, including the case where it is the entire OID. In
// every refused row the text stays as it was. The text form and the OID form must agree, so each
// row runs through both.
TEST(OidPrefix, RemovePrefix)
{
    // An empty prefix is refused instead of being a no-op, in line with the comparison, which does
    // not see the empty OID as a prefix. "1.3" is not removed from "1.36", since that would cut a
    // part in two.
    const struct {
        const char *text;
        const char *prefix;
        ELurStatus status;
        const char *after;
    } cases[] = {
        {"1.3.6.1", "1.3", kLurOk, "6.1"},
        {"1.3.6.1", "1.3.6.1", kLurOk, ""},
        {"1.3.6.1", "1.4", kLurBadArgument, "1.3.6.1"},
        {"1.3.6.1", "1.3.6.1.5", kLurBadArgument, "1.3.6.1"},
        {"1.3.6.1", "1.3.6.", kLurBadArgument, "1.3.6.1"},   // runs out on a dot: before
        {"1.36", "1.3", kLurBadArgument, "1.36"},            // not a prefix by parts
        {"1.3.6.1", "", kLurBadArgument, "1.3.6.1"},
        {"", "", kLurBadArgument, ""},                         // erase refuses the empty OID
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " minus " + c.prefix);
        OidPtr oid = make_oid(c.text);
        EXPECT_EQ(oid->remove_prefix_text(c.prefix), c.status);
        EXPECT_EQ(oid_text(oid.get()), c.after);
        EXPECT_EQ(oid->get_length(), parts_of(c.after));

        oid = make_oid(c.text);
        OidPtr prefix = make_oid(c.prefix);
        EXPECT_EQ(oid->remove_prefix(prefix.get()), c.status);
        EXPECT_EQ(oid_text(oid.get()), c.after);
    }
    OidPtr oid = make_oid("1.2");
    EXPECT_EQ(oid->remove_prefix_text(nullptr), kLurBadArgument);
    EXPECT_EQ(oid->remove_prefix(nullptr), kLurBadArgument);
}

// Uses the OID through the general value interface, where some setters have a meaning of their
// own. set_uint replaces the whole OID with a single part, and set_int is refused.
TEST(OidValue, BehavesAsAnObjectIdentifierValue)
{
    OidPtr oid = make_oid("1.3.6.1");
    EXPECT_EQ(oid->get_type(), kSmiObjectId);
    EXPECT_EQ(oid->as_oid(), oid.get());
    EXPECT_EQ(oid->set_uint(7), kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "7");
    EXPECT_EQ(oid->get_length(), 1u);
    EXPECT_EQ(oid->set_int(7), kLurNotSupported);
    EXPECT_EQ(oid->get_int(nullptr), -1);
    // The bytes are the dotted text itself and not an encoded form, so five characters give three
    // parts.
    EXPECT_EQ(oid->set_bytes("1.2.3", 5), kLurOk);
    EXPECT_EQ(oid->get_length(), 3u);
    // Null bytes are refused even with length 0, while a null passed to set_text empties the OID.
    EXPECT_EQ(oid->set_bytes(nullptr, 0), kLurBadArgument);
    EXPECT_EQ(text_of(oid.get()), "1.2.3");

    ELurStatus status = kLurFailed;
    OidPtr copy(oid->clone_oid(&status));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(status, kLurOk);
    EXPECT_TRUE(copy->equals(oid.get()));
    // The copy is changed to show that it does not share its text with the original.
    copy->append_subid(4);
    EXPECT_FALSE(copy->equals(oid.get()));
    EXPECT_EQ(oid_text(oid.get()), "1.2.3");
    ValuePtr other = make_value(kSmiObjectId);
    EXPECT_EQ(other->assign(copy.get()), kLurOk);
    EXPECT_EQ(other->get_length(), 4u);
    oid->clear();
    EXPECT_EQ(oid->get_length(), 0u);
    EXPECT_EQ(oid_text(oid.get()), "");
}

// Chains the operations on one OID so that an error in keeping the count in any step carries on to
// the end. The text goes from 1.3.6.1.2 over 1.3.6.1.2.1.2.3 to 1.3.2.1.2.3 after the erase, and
// the last append brings it to nine parts.
TEST(OidCount, StaysExactThroughMixedOperations)
{
    OidPtr oid = make_oid("1.3");
    OidPtr tail = make_oid("6.1.2");
    ASSERT_EQ(oid->append_oid(tail.get()), kLurOk);     // count not counted yet
    ASSERT_EQ(oid->get_length(), 5u);
    ASSERT_EQ(oid->append_subid(1), kLurOk);
    ASSERT_EQ(oid->append_text("2.3"), kLurOk);
    ASSERT_EQ(oid->erase(2, 2), kLurOk);
    ASSERT_EQ(oid->append_oid(tail.get()), kLurOk);
    EXPECT_EQ(oid_text(oid.get()), "1.3.2.1.2.3.6.1.2");
    EXPECT_EQ(oid->get_length(), 9u);
    // Cutting the first part must lower the count already taken, from 9 to 8.
    ASSERT_EQ(oid->take_first_subid(nullptr), 1u);
    EXPECT_EQ(oid->get_length(), 8u);
}

} // namespace
