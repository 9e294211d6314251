// Copying texts into fixed fields: cut to the field size less one byte,
// NUL-terminated, and the rest of the field zero.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "TIQFixedText.h"

namespace {

constexpr unsigned char kStale = 0xA5;

struct CopyCase {
    const char *name;
    size_t fieldSize;
    std::string source;   // copied as bytes; may hold a NUL
    bool nullSource;
    size_t sourceMax;
    std::string expected; // text bytes of the field, before its zero bytes
};

const size_t kNoLimit = static_cast<size_t>(-1);

std::vector<CopyCase> copy_cases()
{
    return {
        {"ShortTextZeroesTheRest", 16, "abc", false, kNoLimit, "abc"},
        {"TextOfFieldSizeLessOneFits", 8, "1234567", false, kNoLimit, "1234567"},
        {"TextOfFieldSizeIsCut", 8, "12345678", false, kNoLimit, "1234567"},
        {"LongTextIsCut", 8, std::string(300, 'x'), false, kNoLimit, "xxxxxxx"},
        {"EmptyTextEmptiesField", 8, "", false, kNoLimit, ""},
        {"NullTextEmptiesField", 8, "", true, kNoLimit, ""},
        {"CopyStopsAtFirstNul", 16, std::string("ab\0cd", 5), false, kNoLimit, "ab"},
        {"SourceFieldWithoutNulIsReadToItsSize", 16, "abcdefgh", false, 5, "abcde"},
        {"SourceLimitAboveFieldStillCutsToField", 4, "abcdefgh", false, 6, "abc"},
        {"FieldOfOneByteHoldsOnlyTheNul", 1, "abc", false, kNoLimit, ""},
    };
}

class FixedTextCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(FixedTextCopy, CutsTerminatesAndZeroes)
{
    const CopyCase &c = GetParam();
    // The field sits inside a larger stale buffer: nothing beyond it may be
    // written.
    std::vector<unsigned char> buffer(c.fieldSize + 8, kStale);
    char *field = reinterpret_cast<char *>(buffer.data());
    // A source of exactly its own bytes, so reading past sourceMax or past
    // the source would be seen by the sanitizers.
    // Only a source without a limit gets a terminating NUL.
    std::vector<char> source(c.source.begin(), c.source.end());
    if (c.sourceMax == kNoLimit)
        source.push_back('\0');
    const char *text = c.nullSource ? nullptr : source.data();

    size_t n = tiq_copy_fixed_text(field, c.fieldSize, text, c.sourceMax);

    EXPECT_EQ(n, c.expected.size());
    EXPECT_EQ(std::string(field, c.expected.size()), c.expected);
    for (size_t i = c.expected.size(); i < c.fieldSize; ++i)
        EXPECT_EQ(buffer[i], 0) << "byte " << i;
    for (size_t i = c.fieldSize; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kStale) << "byte " << i << " beyond the field";
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedTextCopy, ::testing::ValuesIn(copy_cases()),
                         [](const ::testing::TestParamInfo<CopyCase> &p) { return p.param.name; });

TEST(FixedTextCopy, FieldOfZeroBytesIsNotWritten)
{
    unsigned char byte = kStale;
    EXPECT_EQ(tiq_copy_fixed_text(reinterpret_cast<char *>(&byte), 0, "abc"), 0u);
    EXPECT_EQ(byte, kStale);
}

TEST(FixedTextCopy, ArrayFormsUseBothFieldSizes)
{
    char field[4];
    memset(field, kStale, sizeof(field));
    const char source[6] = {'a', 'b', 'c', 'd', 'e', 'f'};   // no NUL
    EXPECT_EQ(tiq_copy_fixed_field(field, source), 3u);
    EXPECT_STREQ(field, "abc");

    char wide[16];
    memset(wide, kStale, sizeof(wide));
    EXPECT_EQ(tiq_copy_fixed_field(wide, source), 6u);
    EXPECT_EQ(std::string(wide), "abcdef");
    for (size_t i = 6; i < sizeof(wide); ++i)
        EXPECT_EQ(wide[i], 0) << "byte " << i;
}

TEST(FixedTextCopy, OverlappingMoveWithinOneField)
{
    char field[8] = "abcdef";
    EXPECT_EQ(tiq_copy_fixed_text(field, sizeof(field), field + 2), 4u);
    EXPECT_EQ(std::string(field, sizeof(field)), std::string("cdef\0\0\0\0", 8));
}

}  // namespace
