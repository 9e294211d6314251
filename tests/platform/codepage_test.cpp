// The multibyte code page of the C runtime and the double-byte-aware
// searches.
#include <gtest/gtest.h>
#include <mbctype.h>
#include <mbstring.h>
#include <windows.h>

namespace {

// Checks how the C runtime's multibyte code page decides which bytes lead a double-byte character,
// and how the _mbs searches and steps follow it. The code page is state that outlives a test:
// tests that need Shift-JIS select 932 first, and TearDown puts 1252 back even after a failed
// assertion. The two parameterized suites take their rows from tables, one of single bytes and one
// of searches with the expected byte offset.
class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { _setmbcp(1252); }
};

// Selects no code page itself, so 1252 has to be both the state at program start and the one
// TearDown leaves behind.
TEST_F(CodePageTest, StartsSingleByteOn1252) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(_getmbcp(), 1252);
  for (unsigned c = 0; c < 256; ++c) ASSERT_EQ(_ismbblead(c), 0) << c;
  // 0x82 would be a lead byte in 932, so a wrong ANSI code page shows here.
  EXPECT_FALSE(IsDBCSLeadByte(0x82));
}

struct LeadCase {
  unsigned byte;
  bool lead;
};

// WithParamInterface rather than TestWithParam, because CodePageTest already brings in the Test
// base.
class LeadByte932Test : public CodePageTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(LeadByte932Test, FollowsShiftJis) {
  ASSERT_EQ(_setmbcp(932), 0);
  EXPECT_EQ(_getmbcp(), 932);
  // The function promises only nonzero for a lead byte, so the result is reduced to a bool before
  // the comparison.
  EXPECT_EQ(_ismbblead(GetParam().byte) != 0, GetParam().lead);
  EXPECT_EQ(IsDBCSLeadByteEx(932, (BYTE)GetParam().byte) != FALSE, GetParam().lead);
}

// The rows sit on both sides of each edge of the lead ranges 0x81-0x9F and 0xE0-0xFC; 0x5C can be
// a trail byte but not a lead byte.
INSTANTIATE_TEST_SUITE_P(Bytes, LeadByte932Test,
                         ::testing::Values(LeadCase{0x41, false}, LeadCase{0x5C, false}, LeadCase{0x80, false},
                                           LeadCase{0x81, true}, LeadCase{0x9F, true}, LeadCase{0xA0, false},
                                           LeadCase{0xDF, false}, LeadCase{0xE0, true}, LeadCase{0xFC, true},
                                           LeadCase{0xFD, false}, LeadCase{0xFF, false}));

TEST_F(CodePageTest, UnsupportedCodePageKeepsTheCurrentOne) {
  ASSERT_EQ(_setmbcp(932), 0);
  // 932 is selected beforehand so that a refused call falling back to 1252 would be noticed.
  EXPECT_EQ(_setmbcp(936), -1);
  EXPECT_EQ(_getmbcp(), 932);
  EXPECT_EQ(_setmbcp(_MB_CP_ANSI), 0);
  EXPECT_EQ(_getmbcp(), 1252);
}

// "\x83\x5C" is one Shift-JIS character whose trail byte is '\\'.
const unsigned char kSjis[] = "a\x83\x5C\\b\x83\x5C";

enum class Search { kChr, kRchr, kStr };

// Each row uses either c or needle, depending on search; the other one is only a filler.
struct SearchCase {
  const char *name;
  int code_page;
  Search search;
  const char *haystack;
  unsigned int c;        // for kChr / kRchr
  const char *needle;    // for kStr
  int expected;          // offset of the hit, -1 for none
};

class SearchTest : public CodePageTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, HitsOnlyCharacterBoundaries) {
  const SearchCase &c = GetParam();
  ASSERT_EQ(_setmbcp(c.code_page), 0);
  const unsigned char *s = reinterpret_cast<const unsigned char *>(c.haystack);
  unsigned char *hit = nullptr;
  switch (c.search) {
    case Search::kChr: hit = _mbschr(s, c.c); break;
    case Search::kRchr: hit = _mbsrchr(s, c.c); break;
    case Search::kStr: hit = _mbsstr(s, reinterpret_cast<const unsigned char *>(c.needle)); break;
  }
  // The pointer becomes a byte offset, with null as -1, so one integer covers both outcomes.
  EXPECT_EQ(hit ? (int)(hit - s) : -1, c.expected);
}

const char *const kText = reinterpret_cast<const char *>(kSjis);

// Offsets in kText: 'a' 0, lead 1, trail 2, real backslash 3, 'b' 4, lead 5, trail 6, NUL 7. A
// backslash is therefore found first at 2 and last at 6 in 1252, but only at 3 in 932. 0x835C
// carries the lead byte in its high half and matches at 1 and 5. Literals such as "\x5C" "b" are
// split because 'b' is a hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Searches, SearchTest,
    ::testing::Values(SearchCase{"ChrSingleByte", 1252, Search::kChr, kText, '\\', nullptr, 2},
                      SearchCase{"ChrSkipsTrail", 932, Search::kChr, kText, '\\', nullptr, 3},
                      SearchCase{"ChrDoubleByte", 932, Search::kChr, kText, 0x835C, nullptr, 1},
                      SearchCase{"ChrMissing", 932, Search::kChr, kText, 'z', nullptr, -1},
                      SearchCase{"ChrNulIsTheEnd", 932, Search::kChr, kText, 0, nullptr, 7},
                      SearchCase{"ChrLeadAtEnd", 932, Search::kChr, "ab\x83", 0, nullptr, 3},
                      SearchCase{"RchrSingleByte", 1252, Search::kRchr, kText, '\\', nullptr, 6},
                      SearchCase{"RchrSkipsTrail", 932, Search::kRchr, kText, '\\', nullptr, 3},
                      SearchCase{"RchrDoubleByte", 932, Search::kRchr, kText, 0x835C, nullptr, 5},
                      SearchCase{"StrSingleByte", 1252, Search::kStr, kText, 0, "\\b", 3},
                      SearchCase{"StrSkipsTrail", 932, Search::kStr, kText, 0, "\x5C", 3},
                      SearchCase{"StrTrailStartIsNoHit", 932, Search::kStr, "a\x83\x5C" "b", 0, "\x5C" "b", -1},
                      SearchCase{"StrTrailStartIn1252", 1252, Search::kStr, "a\x83\x5C" "b", 0, "\x5C" "b", 2},
                      SearchCase{"StrEmptyNeedle", 932, Search::kStr, kText, 0, "", 0},
                      SearchCase{"StrLongerThanText", 932, Search::kStr, "ab", 0, "abc", -1}),
    [](const ::testing::TestParamInfo<SearchCase> &param_info) { return std::string(param_info.param.name); });

TEST_F(CodePageTest, StepsOverWholeCharacters) {
  ASSERT_EQ(_setmbcp(932), 0);
  const unsigned char *s = kSjis;
  EXPECT_EQ(_mbsinc(s), s + 1);
  // The lead byte at offset 1 takes its trail byte along, so the step lands on 3.
  EXPECT_EQ(_mbsinc(s + 1), s + 3);
  EXPECT_EQ(_mbclen(s + 1), 2u);
  const unsigned char lone_lead[] = "\x83";
  EXPECT_EQ(_mbclen(lone_lead), 1u);  // never steps over the terminating NUL
}

}  // namespace
