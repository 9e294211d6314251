/*
 * Pins down how CLurText manages its buffer and how it edits, searches and compares text. Many
 * tests check the allocation size and the buffer's address as well as the content, because reuse,
 * growth and the return to the shared empty buffer are part of the expected behaviour. Tables of
 * cases run through one test body each, and a stream operator per row type makes a failing row
 * readable. The code page tests run one table twice, under 1252 and 932, and put the previous
 * multibyte code page back afterwards.
 */
#include <gtest/gtest.h>

#include <mbctype.h>
#include <chrono>
#include <string.h>
#include <ostream>
#include <string>

#include "CLurText.h"

namespace {

const size_t npos = CLurText::npos;

std::string repeat(char c, size_t n)
{
    return std::string(n, c);
}

// An empty text reports an allocation of 0 but still has a readable, terminated c_str(). Equal
// addresses show that no buffer of its own is behind it, and clear() has to return to that same
// address instead of keeping the old buffer.
TEST(CLurTextTest, NewAndClearedTextsShareTheEmptyBuffer)
{
    CLurText a;
    CLurText b(nullptr);
    CLurText c("");
    EXPECT_EQ(0u, a.length());
    EXPECT_EQ(0u, a.alloc_size());
    ASSERT_NE(nullptr, a.c_str());
    EXPECT_STREQ("", a.c_str());
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), c.c_str());

    CLurText d("hello");
    EXPECT_NE(a.c_str(), d.c_str());
    d.clear();
    EXPECT_EQ(0u, d.alloc_size());
    EXPECT_EQ(a.c_str(), d.c_str());
}

// alloc is the expected alloc_size(), which includes the terminating NUL: 63 characters just fill
// 64 bytes, while 64 characters need 65 and move up to 128. From 1024 characters on there is no
// bucket left and the size is exactly length + 1.
struct BucketCase {
    size_t length;
    size_t alloc;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream &operator<<(std::ostream &os, const BucketCase &c)
{
    return os << "length " << c.length;
}

class CLurTextBucketTest : public ::testing::TestWithParam<BucketCase> {};

TEST_P(CLurTextBucketTest, AssignToEmptyTextAllocatesBucketPlusOne)
{
    const BucketCase &c = GetParam();
    std::string bytes = repeat('q', c.length);
    CLurText t;
    t.assign(bytes.data(), bytes.size());
    EXPECT_EQ(c.length, t.length());
    EXPECT_EQ(c.alloc, t.alloc_size());
    EXPECT_EQ(bytes, t.c_str());
    EXPECT_EQ('\0', t.c_str()[c.length]);
}

INSTANTIATE_TEST_SUITE_P(Buckets, CLurTextBucketTest,
                         ::testing::Values(BucketCase{1, 64}, BucketCase{63, 64}, BucketCase{64, 128},
                                           BucketCase{127, 128}, BucketCase{128, 256},
                                           BucketCase{255, 256}, BucketCase{256, 512},
                                           BucketCase{511, 512}, BucketCase{512, 1024},
                                           BucketCase{1023, 1024}, BucketCase{1024, 1025},
                                           BucketCase{5000, 5001}));

// Beyond the buckets an append at least doubles the buffer, so that a text
// built a character at a time is copied a bounded number of times.
TEST(CLurTextTest, AppendingCharByCharGrowsGeometrically)
{
    const size_t kLength = 1u << 20;
    CLurText t;
    // Counts changes of the buffer's address, the step from the shared empty buffer included. If
    // the length doubles at each move after the five buckets, 1023 doubled ten times gives
    // 1047552, still short of 1048576, so an eleventh move is needed: 5 + 11 = 16, the limit
    // checked below.
    size_t moves = 0;
    const char *buffer = t.c_str();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < kLength; ++i) {
        t.append_char('a' + static_cast<int>(i % 26));
        if (t.c_str() != buffer) {
            ++moves;
            buffer = t.c_str();
        }
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(kLength, t.length());
    EXPECT_EQ('a', t.c_str()[0]);
    EXPECT_EQ('a' + static_cast<int>((kLength - 1) % 26), t.c_str()[kLength - 1]);
    EXPECT_EQ('\0', t.c_str()[kLength]);
    // Five buckets, then one move per doubling from 1023 to 1 MB.
    EXPECT_LE(moves, 16u);
    EXPECT_GE(t.alloc_size(), kLength + 1);
    EXPECT_LE(t.alloc_size(), 2 * kLength + 1);
    // Quadratic growth took minutes here; linear takes milliseconds even
    // under the sanitizers.
    EXPECT_LT(spent, std::chrono::seconds(3));
}

TEST(CLurTextTest, AppendBeyondTheBucketsTakesTheLargerOfSumAndDouble)
{
    const std::string base = repeat('b', 2000);
    CLurText t(base.data(), base.size());
    ASSERT_EQ(2001u, t.alloc_size());
    // The sum is 2000 + 1 = 2001 and the double is 2 * 2000 = 4000; the larger one plus the NUL
    // gives 4001.
    t.append("c", 1);
    EXPECT_EQ(4001u, t.alloc_size());
    const std::string big = repeat('d', 10000);
    // Now the sum wins: 2001 + 10000 = 12001 against 2 * 2001 = 4002, so 12002 bytes with the NUL.
    t.append(big.data(), big.size());
    EXPECT_EQ(12002u, t.alloc_size());
    EXPECT_EQ(base + "c" + big, t.c_str());
}

TEST(CLurTextTest, AssignThatFitsReusesTheBuffer)
{
    std::string big = repeat('b', 100);
    CLurText t(big.data(), big.size());
    ASSERT_EQ(128u, t.alloc_size());
    const char *buffer = t.c_str();
    t.assign("0123456789", 10);
    EXPECT_EQ(buffer, t.c_str());
    EXPECT_EQ(128u, t.alloc_size());
    EXPECT_STREQ("0123456789", t.c_str());

    // A length equal to the allocation size does not fit.
    std::string exact = repeat('e', 128);
    t.assign(exact.data(), exact.size());
    EXPECT_EQ(256u, t.alloc_size());
    EXPECT_EQ(exact, t.c_str());

    // A length of 0 gives up the 256-byte buffer and returns to the shared empty one, although
    // nothing would have to grow.
    t.assign("x", 0);
    EXPECT_EQ(0u, t.alloc_size());
    EXPECT_EQ(0u, t.length());
}

TEST(CLurTextTest, AppendGrowsOnlyWhenTheSumReachesTheAllocationSize)
{
    std::string sixty = repeat('s', 60);
    CLurText t(sixty.data(), sixty.size());
    ASSERT_EQ(64u, t.alloc_size());

    CLurText fits(t);
    const char *buffer = fits.c_str();
    // 60 + 3 = 63 characters and the NUL exactly fill the 64 bytes, so the buffer must stay where
    // it is.
    fits.append("abc", 3);
    EXPECT_EQ(buffer, fits.c_str());
    EXPECT_EQ(64u, fits.alloc_size());
    EXPECT_EQ(sixty + "abc", fits.c_str());

    // 60 + 4 = 64 equals the allocation size and leaves no room for the NUL, so the text moves to
    // the next bucket, 128.
    t.append("abcd", 4);
    EXPECT_EQ(128u, t.alloc_size());
    EXPECT_EQ(64u, t.length());
    EXPECT_EQ(sixty + "abcd", t.c_str());
}

TEST(CLurTextTest, AppendForms)
{
    CLurText t;
    t.append_text("ab");
    // 0x163 & 0xFF is 0x63, the letter 'c'.
    t.append_char(0x163);   // only the low byte counts
    CLurText other("de");
    t.append_text(other);
    t.append_text(static_cast<const char *>(nullptr));
    t.append("xyz", 0);
    EXPECT_STREQ("abcde", t.c_str());
    EXPECT_EQ(5u, t.length());

    // Appending a text to itself, across a reallocation.
    std::string half = repeat('h', 40);
    CLurText self(half.data(), half.size());
    // 40 + 40 = 80 characters do not fit into 64 bytes. The source lies in the buffer being
    // replaced, so it has to be copied before that buffer is given up.
    self.append_text(self);
    EXPECT_EQ(half + half, self.c_str());
}

TEST(CLurTextTest, AssignFromOwnDataAndCopies)
{
    CLurText t("abcdef");
    // Passing the text's own start changes nothing: the whole "abcdef" stays, even though only 3
    // bytes are asked for. assign() further down behaves differently and really cuts the text to
    // the given part.
    t.assign_bytes(t.c_str(), 3);
    EXPECT_STREQ("abcdef", t.c_str());
    t.assign_text(t.c_str());
    EXPECT_STREQ("abcdef", t.c_str());
    t.assign_copy(t);
    EXPECT_STREQ("abcdef", t.c_str());

    // A part of its own buffer moves down safely.
    t.assign(t.c_str() + 2, 3);
    EXPECT_STREQ("cde", t.c_str());

    CLurText copy(t);
    EXPECT_NE(copy.c_str(), t.c_str());
    EXPECT_STREQ("cde", copy.c_str());
    CLurText assigned;
    assigned = copy;
    EXPECT_STREQ("cde", assigned.c_str());
    assigned = "xy";
    EXPECT_STREQ("xy", assigned.c_str());

    // Embedded NULs are copied.
    CLurText nul("a\0b", 3);
    EXPECT_EQ(3u, nul.length());
    // Compares four bytes, the three of content and the terminating NUL. A string comparison would
    // stop at the embedded NUL and miss the 'b'.
    EXPECT_EQ(0, memcmp(nul.c_str(), "a\0b", 4));
}

// freed expects the return to the shared empty buffer, with an allocation of 0. Otherwise a text
// that was not empty keeps its 64-byte bucket, because erasing a part does not shrink the buffer.
struct EraseCase {
    const char *text;
    size_t pos;
    size_t n;
    const char *expected;
    bool freed;
};

std::ostream &operator<<(std::ostream &os, const EraseCase &c)
{
    return os << "erase(" << c.pos << ", " << c.n << ") of \"" << c.text << "\"";
}

class CLurTextEraseTest : public ::testing::TestWithParam<EraseCase> {};

TEST_P(CLurTextEraseTest, Erase)
{
    const EraseCase &c = GetParam();
    CLurText t(c.text);
    // erase() returns the text itself, so that calls can be chained.
    CLurText &result = t.erase(c.pos, c.n);
    EXPECT_EQ(&t, &result);
    EXPECT_STREQ(c.expected, t.c_str());
    EXPECT_EQ(strlen(c.expected), t.length());
    if (c.freed) {
        EXPECT_EQ(0u, t.alloc_size());
    } else if (strlen(c.text) != 0) {
        EXPECT_EQ(64u, t.alloc_size());
    }
}

// Erasing 2 at position 3 takes out "34" and leaves "01256789"; position 10, the length, erases
// nothing. With npos as the largest size_t, 2 + (npos - 1) and 5 + (npos - 4) both wrap to 0, so a
// plain test of pos + n against the length would take them for small ranges.
INSTANTIATE_TEST_SUITE_P(
    Cases, CLurTextEraseTest,
    ::testing::Values(EraseCase{"0123456789", 0, npos, "", true},
                      EraseCase{"0123456789", 0, 10, "", true},
                      EraseCase{"0123456789", 3, npos, "012", false},
                      EraseCase{"0123456789", 3, 7, "012", false},
                      EraseCase{"0123456789", 3, 2, "01256789", false},
                      EraseCase{"0123456789", 0, 4, "456789", false},
                      EraseCase{"0123456789", 9, 1, "012345678", false},
                      EraseCase{"0123456789", 10, 1, "0123456789", false},
                      EraseCase{"0123456789", 3, 0, "0123456789", false},
                      // pos + n wraps around: still "to the end".
                      EraseCase{"0123456789", 2, npos - 1, "01", false},
                      EraseCase{"0123456789", 5, npos - 4, "01234", false},
                      EraseCase{"", 0, 3, "", true}));

struct SubstrCase {
    const char *text;
    size_t pos;
    size_t n;
    const char *expected;
};

std::ostream &operator<<(std::ostream &os, const SubstrCase &c)
{
    return os << "substr(" << c.pos << ", " << c.n << ") of \"" << c.text << "\"";
}

class CLurTextSubstrTest : public ::testing::TestWithParam<SubstrCase> {};

TEST_P(CLurTextSubstrTest, IntoAnotherText)
{
    const SubstrCase &c = GetParam();
    CLurText source(c.text);
    // The target starts with content, so that a result which is merely appended, or left unwritten
    // when empty, is noticed.
    CLurText target("previous content");
    source.substr(target, c.pos, c.n);
    EXPECT_STREQ(c.expected, target.c_str());
    EXPECT_EQ(strlen(c.expected), target.length());
    EXPECT_STREQ(c.text, source.c_str());
    // An empty result has to release the target's old buffer, not just write a NUL into it.
    if (*c.expected == '\0') {
        EXPECT_EQ(0u, target.alloc_size());
    }
}

TEST_P(CLurTextSubstrTest, IntoItselfCutsInPlace)
{
    const SubstrCase &c = GetParam();
    CLurText t(c.text);
    // Source and target are the same object, so the kept part must be moved to the front before
    // anything of it is overwritten or freed.
    t.substr(t, c.pos, c.n);
    EXPECT_STREQ(c.expected, t.c_str());
    EXPECT_EQ(strlen(c.expected), t.length());
}

// A count beyond the end is cut to what is left: 100 from position 5 of 8 characters gives the
// last 3. A position at or past the end gives an empty text and is no error.
INSTANTIATE_TEST_SUITE_P(Cases, CLurTextSubstrTest,
                         ::testing::Values(SubstrCase{"abcdefgh", 0, npos, "abcdefgh"},
                                           SubstrCase{"abcdefgh", 0, 3, "abc"},
                                           SubstrCase{"abcdefgh", 2, 3, "cde"},
                                           SubstrCase{"abcdefgh", 5, npos, "fgh"},
                                           SubstrCase{"abcdefgh", 5, 100, "fgh"},
                                           SubstrCase{"abcdefgh", 1, 7, "bcdefgh"},
                                           SubstrCase{"abcdefgh", 8, 1, ""},
                                           SubstrCase{"abcdefgh", 20, 1, ""},
                                           SubstrCase{"", 0, npos, ""}));

TEST(CLurTextTest, SubstrOfLongTextIntoItselfOverlaps)
{
    // The kept part overlaps its new place by far: a plain copy would smear it.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>('a' + i % 26);
    CLurText t(text.data(), text.size());
    // Bytes 7 to 256 move to 0 to 249, so 243 of the 250 bytes belong to both ranges.
    t.substr(t, 7, 250);
    EXPECT_EQ(text.substr(7, 250), t.c_str());
}

TEST(CLurTextTest, PlainSearches)
{
    CLurText t("abcd");
    // An empty needle is found at the start position as long as that lies inside the text.
    // Position 4, the length, already finds nothing, whereas rfind("") below does return the
    // length.
    EXPECT_EQ(2u, t.find("", 2));
    EXPECT_EQ(npos, t.find("", 4));
    EXPECT_EQ(npos, t.find("a", 4));
    EXPECT_EQ(1u, t.find("bc", 0));
    EXPECT_EQ(1u, t.find("bc", 1));
    EXPECT_EQ(npos, t.find("bc", 2));
    EXPECT_EQ(npos, t.find("cde", 0));
    // The terminating NUL is not part of the text and must not be found.
    EXPECT_EQ(npos, t.find_char('\0', 0));
    EXPECT_EQ(3u, t.find_char('d', 1));
    EXPECT_EQ(npos, t.find_char('a', 1));
    EXPECT_EQ(npos, CLurText().find("", 0));

    CLurText r("abcabc");
    EXPECT_EQ(3u, r.rfind("abc"));
    // The position is the last place where a match may start: from 3 the second "abc" is found,
    // from 2 only the one at 0.
    EXPECT_EQ(3u, r.rfind("abc", 3));
    EXPECT_EQ(0u, r.rfind("abc", 2));
    EXPECT_EQ(4u, r.rfind("bc"));
    EXPECT_EQ(npos, r.rfind("abcabcabc"));
    EXPECT_EQ(npos, r.rfind("x"));
    // 7 lies beyond the length 6 and finds nothing; it is not pulled back to the end. Only npos,
    // passed in the code page table below, means "from the end".
    EXPECT_EQ(npos, r.rfind("a", 7));
    EXPECT_EQ(6u, r.rfind(""));
    EXPECT_EQ(5u, r.rfind_char('c'));
    EXPECT_EQ(npos, r.rfind_char('x'));
    EXPECT_EQ(npos, CLurText().rfind_char('a'));
}

TEST(CLurTextTest, RfindFromTheEndStaysInsideTheText)
{
    // 1024 bytes get a buffer of exactly 1025: a comparison reaching past the
    // NUL would read outside it.
    std::string text = repeat('x', 1023) + "a";
    CLurText t(text.data(), text.size());
    ASSERT_EQ(1025u, t.alloc_size());
    // From 1024 only the NUL is left to compare with; from 1023 the 'a' matches and the 'b' meets
    // the NUL. Both must stop there.
    EXPECT_EQ(npos, t.rfind("ab", 1024));
    EXPECT_EQ(npos, t.rfind("ab", 1023));
    EXPECT_EQ(1023u, t.rfind("a", 1024));
    EXPECT_EQ(1022u, t.rfind("xa", 1024));
    EXPECT_EQ(1024u, t.rfind("", 1024));
}

// expected is exactly -1, 0 or 1, not just a sign, because the test compares it and its negation
// for equality.
struct CompareCase {
    const char *left;
    const char *right;
    int expected;
};

std::ostream &operator<<(std::ostream &os, const CompareCase &c)
{
    return os << "\"" << c.left << "\" vs \"" << c.right << "\"";
}

class CLurTextCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CLurTextCompareTest, AllForms)
{
    const CompareCase &c = GetParam();
    CLurText l(c.left);
    CLurText r(c.right);
    EXPECT_EQ(c.expected, l.compare(r));
    EXPECT_EQ(c.expected, l.compare_text(c.right));
    // Swapping the sides must exactly negate the result.
    EXPECT_EQ(-c.expected, r.compare(l));
    EXPECT_EQ(c.expected == 0, l.equals(r));
    EXPECT_EQ(c.expected == 0, l.equals(c.right));

    EXPECT_EQ(c.expected == 0, l == r);
    EXPECT_EQ(c.expected != 0, l != r);
    EXPECT_EQ(c.expected < 0, l < r);
    EXPECT_EQ(c.expected > 0, l > r);
    EXPECT_EQ(c.expected <= 0, l <= r);
    EXPECT_EQ(c.expected >= 0, l >= r);

    EXPECT_EQ(c.expected == 0, l == c.right);
    EXPECT_EQ(c.expected < 0, l < c.right);
    EXPECT_EQ(c.expected >= 0, l >= c.right);
    EXPECT_EQ(c.expected == 0, c.left == r);
    EXPECT_EQ(c.expected != 0, c.left != r);
    EXPECT_EQ(c.expected < 0, c.left < r);
    EXPECT_EQ(c.expected > 0, c.left > r);
    EXPECT_EQ(c.expected <= 0, c.left <= r);
}

// Bytes compare as unsigned: 0xE9 is 233 and ranks above 'z' at 122, while as a signed char it
// would be -23 and rank below. When one text is the start of the other, the longer one is greater.
INSTANTIATE_TEST_SUITE_P(Cases, CLurTextCompareTest,
                         ::testing::Values(CompareCase{"abc", "abd", -1}, CompareCase{"abc", "ab", 1},
                                           CompareCase{"abc", "abc", 0}, CompareCase{"", "", 0},
                                           CompareCase{"", "a", -1}, CompareCase{"\xE9", "z", 1},
                                           CompareCase{"a\xE9", "aZ", 1}));

TEST(CLurTextTest, CompareStopsAtEmbeddedNul)
{
    CLurText t("ab\0cd", 5);
    EXPECT_EQ(0, t.compare_text("ab"));
    // The NUL at index 2 ends the comparison, so the five-byte text counts as "ab" and ranks below
    // "abc".
    EXPECT_EQ(-1, t.compare_text("abc"));
    EXPECT_EQ(1, CLurText("a").compare_text(nullptr));
}

// Double-byte searches.  In code page 932 the bytes 0x81-0x9F and 0xE0-0xFC
// lead a double-byte character whose trail byte may look like ASCII:
// "\x82\x41" is one character, its trail byte is the value of 'A'.
class CLurTextCodePageTest : public ::testing::Test {
protected:
    // The code page outlives a single test. TearDown() also runs after a failed ASSERT, so the
    // saved value is put back in that case too.
    void SetUp() override { m_saved = _getmbcp(); }
    void TearDown() override { _setmbcp(m_saved); }
    int m_saved = 0;
};

enum SearchOp { kFind, kFindChar, kRfind, kRfindChar, kIsLead };

// One row carries the expected result for both code pages, so the same bytes show the difference.
// For kIsLead the result is 1 or 0 and the needle is not used; for kRfindChar pos is not used.
struct DbcsCase {
    const char *name;
    const char *text;
    SearchOp op;
    const char *needle;   // kFindChar/kRfindChar: needle[0]
    size_t pos;
    size_t in_1252;
    size_t in_932;
};

size_t run_search(const CLurText &t, const DbcsCase &c)
{
    switch (c.op) {
    case kFind:
        return t.find(c.needle, c.pos);
    case kFindChar:
        // A plain char may be signed, and 0x82 would then reach the int parameter as a negative
        // number.
        return t.find_char(static_cast<unsigned char>(c.needle[0]), c.pos);
    case kRfind:
        return t.rfind(c.needle, c.pos);
    case kRfindChar:
        return t.rfind_char(static_cast<unsigned char>(c.needle[0]));
    case kIsLead:
        return t.is_lead_byte(c.pos) ? 1 : 0;
    }
    return 0;
}

// In "\x81\x81\x81\x41" code page 932 pairs the bytes from the front as (81 81)(81 41). Offset 2
// is therefore a lead byte and the 'A' at 3 a trail byte, which looking at just the byte before
// cannot tell for a run of lead values. The literals are split before "A" because a hex escape
// would otherwise swallow it as another digit.
const DbcsCase kDbcsCases[] = {
    {"find_skips_trail", "\x82\x41" "A", kFind, "A", 0, 1, 2},
    {"find_only_in_trails", "\x82\x41\x82\x41", kFind, "A", 0, 1, npos},
    {"find_whole_character", "x\x82\x41", kFind, "\x82\x41", 0, 1, 1},
    {"find_char_skips_trail", "\x82\x41" "A", kFindChar, "A", 0, 1, 2},
    {"find_char_only_in_trail", "\x82\x41", kFindChar, "A", 0, 1, npos},
    {"find_char_lead_value_inside_character", "\x82\x82", kFindChar, "\x82", 0, 0, npos},
    {"rfind_skips_trail", "A\x82\x41", kRfind, "A", npos, 2, 0},
    {"rfind_only_in_trail", "\x82\x41", kRfind, "A", npos, 1, npos},
    {"rfind_from_trail_position", "\x82\x41xy", kRfind, "A", 1, 1, npos},
    {"rfind_run_of_lead_values", "\x81\x81\x81\x41", kRfind, "A", npos, 3, npos},
    {"rfind_char_skips_trail", "A\x82\x41", kRfindChar, "A", 0, 2, 0},
    {"rfind_char_only_in_trails", "\x82\x41\x83\x41", kRfindChar, "A", 0, 3, npos},
    {"rfind_char_run_of_lead_values", "\x81\x81\x81\x41", kRfindChar, "A", 0, 3, npos},
    {"rfind_char_second_of_pair", "\x81\x81", kRfindChar, "\x81", 0, 1, npos},
    {"is_lead_first", "\x81\x81\x81\x41", kIsLead, "", 0, 0, 1},
    {"is_lead_trail_with_lead_value", "\x81\x81\x81\x41", kIsLead, "", 1, 0, 0},
    {"is_lead_third", "\x81\x81\x81\x41", kIsLead, "", 2, 0, 1},
    {"is_lead_ascii", "\x81\x81\x81\x41", kIsLead, "", 3, 0, 0},
    {"is_lead_beyond_end", "\x81\x41", kIsLead, "", 2, 0, 0},
};

// Code page 1252 has no lead bytes, so each byte is a character of its own and an 'A' after 0x82
// is an ordinary match.
TEST_F(CLurTextCodePageTest, SingleByteCodePageSearchesBytes)
{
    ASSERT_EQ(0, _setmbcp(1252));
    for (const DbcsCase &c : kDbcsCases) {
        CLurText t(c.text);
        EXPECT_EQ(c.in_1252, run_search(t, c)) << c.name;
    }
}

TEST_F(CLurTextCodePageTest, DoubleByteCodePageNeverMatchesTrailBytes)
{
    // _setmbcp() returns 0 on success. Without the code page each row would fail for the wrong
    // reason, so the test stops here.
    ASSERT_EQ(0, _setmbcp(932));
    for (const DbcsCase &c : kDbcsCases) {
        CLurText t(c.text);
        EXPECT_EQ(c.in_932, run_search(t, c)) << c.name;
    }
}

} // namespace
