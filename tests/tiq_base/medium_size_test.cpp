// Paper sizes from a tray's media dimensions, and tray levels in percent.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string>
#include "TIQMediumSize.h"

namespace {

// Compares the library's paper size table with an expected copy, row by row, and looks each row up
// again with the paper fed along and across its long edge. Picked dimensions then probe the edges
// of the tolerance, the search order and inputs that match no size. A separate group checks the
// conversion of a tray level to percent. Outputs are preset to kUntouched, a value no case expects
// to be written, so a call that leaves an output alone can be told from one that stores a result.
constexpr LONG kUntouched = -77;

// One expected row, with edges in micrometres and the short edge first. The position counts as
// well as the contents: row i is compared with row i of the library's table, so a new size must be
// inserted at the same place in both.
struct SizeRow {
    int32_t shortEdge;
    int32_t longEdge;
    int32_t code;
    // Differs from code where an earlier row lies within 2000 of both edges. The row 45000 x 64000
    // has code 90 but is found as 50, because 44000 x 62000 comes first and is off by 1000 and
    // 2000.
    int32_t foundAs;   // the code an exact lookup finds: an earlier row may be within the tolerance
};

// The size table in search order.
const SizeRow kSizes[] = {
    {215900, 279400, 1, 1},
    {215900, 355600, 2, 2},
    {254000, 330200, 3, 3},
    {228600, 304800, 4, 4},
    {104800, 241300, 10017, 10017},
    {104775, 241300, 5, 10017},
    {177800, 228600, 6, 6},
    {228600, 279400, 7, 7},
    {254000, 355600, 8, 8},
    {152400, 228600, 10, 10},
    {254000, 381000, 11, 11},
    {98400, 190500, 12, 12},
    {431800, 558800, 15, 15},
    {558800, 863600, 16, 16},
    {863600, 1117600, 17, 17},
    {841000, 1189000, 21, 21},
    {594000, 841000, 22, 22},
    {420000, 594000, 23, 23},
    {297000, 420000, 24, 24},
    {210000, 297000, 25, 25},
    {148000, 210000, 26, 26},
    {105000, 148000, 27, 27},
    {74000, 105000, 28, 28},
    {52000, 74000, 29, 29},
    {37000, 52000, 30, 30},
    {26000, 37000, 31, 31},
    {1000000, 1414000, 41, 41},
    {707000, 1000000, 42, 42},
    {500000, 707000, 43, 43},
    {353000, 500000, 44, 44},
    {250000, 353000, 45, 45},
    {176000, 250000, 46, 46},
    {125000, 176000, 47, 47},
    {88000, 125000, 48, 48},
    {62000, 88000, 49, 49},
    {44000, 62000, 50, 50},
    {31000, 44000, 51, 51},
    {917000, 1297000, 61, 61},
    {648000, 917000, 62, 62},
    {458000, 648000, 63, 63},
    {324000, 458000, 64, 64},
    {229000, 324000, 65, 65},
    {162000, 229000, 66, 66},
    {114000, 162000, 67, 67},
    {81000, 114000, 68, 68},
    {57000, 81000, 69, 69},
    {110000, 220000, 70, 70},
    {1030000, 1456000, 81, 81},
    {728000, 1030000, 82, 82},
    {515000, 728000, 83, 83},
    {364000, 515000, 84, 84},
    {257000, 364000, 85, 85},
    {182000, 257000, 86, 86},
    {128000, 182000, 87, 87},
    {91000, 128000, 88, 88},
    {64000, 91000, 89, 89},
    {45000, 64000, 90, 50},
    {32000, 45000, 91, 51},
    {279400, 431800, 10001, 10001},
    {215900, 330200, 10002, 10002},
    {100000, 148000, 10003, 10003},
    {267000, 388000, 10005, 10005},
    {194000, 267000, 10006, 10006},
    {140000, 215900, 10007, 10007},
    {203200, 254000, 10008, 10008},
    {304800, 457200, 10009, 10009},
    {304800, 482600, 10010, 10010},
    {320000, 457200, 10011, 10011},
    {320000, 450000, 10012, 10012},
    {120000, 235000, 10013, 10013},
    {184200, 266700, 10014, 10014},
    {270000, 390000, 10015, 10015},
    {195000, 270000, 10016, 10016},
    {223000, 297000, 10018, 10018},
    {226000, 310000, 10019, 10019},
    {328000, 453000, 10020, 10020},
    {148000, 200000, 10021, 10021},
    {320000, 487700, 10022, 10022},
    {330200, 457200, 10023, 10023},
    {330200, 482600, 10024, 10024},
    {215000, 351000, 10025, 10025},
};

class MediumSizeTable : public ::testing::TestWithParam<size_t> {};

// The parameter is an index into kSizes, which serves both tables. The lookups expect foundAs
// instead of code, since a search by dimensions may stop at an earlier neighbour.
TEST_P(MediumSizeTable, RowIsInPlaceAndFoundInBothDirections)
{
    const size_t i = GetParam();
    const SizeRow &row = kSizes[i];
    size_t count = 0;
    const TIQMediumSize *sizes = tiq_medium_sizes(&count);
    // Must stop the test on a mismatch: with a shorter library table, sizes[i] below could lie
    // beyond its end.
    ASSERT_EQ(count, sizeof(kSizes) / sizeof(kSizes[0]));
    EXPECT_EQ(sizes[i].shortEdge, row.shortEdge);
    EXPECT_EQ(sizes[i].longEdge, row.longEdge);
    EXPECT_EQ(sizes[i].code, row.code);

    // Fed along the long edge, then across it.
    LONG code = kUntouched;
    LONG direction = kUntouched;
    tiq_media_dimension_to_medium_size(kTIQMediaUnitMicrometres, row.longEdge, row.shortEdge, &code, &direction);
    EXPECT_EQ(code, row.foundAs);
    // Direction 3 means that the long edge lies along the feed, 2 that it lies across it.
    EXPECT_EQ(direction, 3);
    // Presets both again, so that results left by the first call cannot satisfy the second check.
    code = direction = kUntouched;
    tiq_media_dimension_to_medium_size(kTIQMediaUnitMicrometres, row.shortEdge, row.longEdge, &code, &direction);
    EXPECT_EQ(code, row.foundAs);
    EXPECT_EQ(direction, 2);
}

INSTANTIATE_TEST_SUITE_P(AllRows, MediumSizeTable, ::testing::Range<size_t>(0, sizeof(kSizes) / sizeof(kSizes[0])),
                         [](const ::testing::TestParamInfo<size_t> &p) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The first row becomes Row0Code1.
                             return "Row" + std::to_string(p.param) + "Code" +
                                    std::to_string(kSizes[p.param].code);
                         });

struct LookupCase {
    const char *name;
    LONG unit;
    LONG feed;
    LONG xfeed;
    LONG code;        // kUntouched: nothing written
    LONG direction;
};

class MediumSizeLookup : public ::testing::TestWithParam<LookupCase> {};

// A size matches when both edges are at most 2000 micrometres away, bounds included, and the first
// match in table order wins even if a later row is closer. Without a match, or with another unit
// than 4, neither output is written.
TEST_P(MediumSizeLookup, FindsTheFirstSizeWithinTolerance)
{
    const LookupCase &c = GetParam();
    LONG code = kUntouched;
    LONG direction = kUntouched;
    tiq_media_dimension_to_medium_size(c.unit, c.feed, c.xfeed, &code, &direction);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(direction, c.direction);
}

// For 210000 x 297000, the input 212000 x 299000 still matches, while one more on either edge does
// not. A short edge of 102790 is 2010 away from 104800 but 1985 from 104775, so the search passes
// code 10017 and reaches code 5. The input 252000 x 354300 is equally far from 254000 x 355600 and
// 250000 x 353000, and the earlier row, code 8, is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediumSizeLookup,
    ::testing::Values(
        LookupCase{"A4CrossFeedLong", 4, 210000, 297000, 25, 2},
        LookupCase{"A4FeedLong", 4, 297000, 210000, 25, 3},
        LookupCase{"BothEdgesAtUpperBound", 4, 212000, 299000, 25, 2},
        LookupCase{"BothEdgesAtLowerBound", 4, 208000, 295000, 25, 2},
        LookupCase{"ShortEdgeOneBeyondBound", 4, 212001, 299000, kUntouched, kUntouched},
        LookupCase{"LongEdgeOneBeyondBound", 4, 210000, 299001, kUntouched, kUntouched},
        LookupCase{"EarlierRowWinsOverExactLaterRow", 4, 104775, 241300, 10017, 2},
        LookupCase{"ShortEdgeOnlyWithinLaterRow", 4, 102790, 241300, 5, 2},
        LookupCase{"HalfwayBetweenRows8And30", 4, 252000, 354300, 8, 2},
        LookupCase{"NoSizeMatches", 4, 100000, 100000, kUntouched, kUntouched},
        LookupCase{"ZeroDimensions", 4, 0, 0, kUntouched, kUntouched},
        LookupCase{"LargestDimensions", 4, INT32_MAX, INT32_MAX, kUntouched, kUntouched},
        LookupCase{"NegativeFeed", 4, -210000, 297000, kUntouched, kUntouched},
        LookupCase{"NegativeCrossFeed", 4, 210000, -297000, kUntouched, kUntouched},
        LookupCase{"OtherUnit", 3, 210000, 297000, kUntouched, kUntouched}),
    [](const ::testing::TestParamInfo<LookupCase> &p) { return p.param.name; });

// Either output may be null on its own, and the other one is still written.
TEST(MediumSizeLookup, NullOutPointersAreSkipped)
{
    LONG direction = kUntouched;
    tiq_media_dimension_to_medium_size(4, 297000, 210000, nullptr, &direction);
    EXPECT_EQ(direction, 3);
    LONG code = kUntouched;
    tiq_media_dimension_to_medium_size(4, 297000, 210000, &code, nullptr);
    EXPECT_EQ(code, 25);
}

struct LevelCase {
    const char *name;
    LONG unit;
    LONG maxCapacity;
    LONG currentLevel;
    LONG maxOut;      // kUntouched: nothing written
    LONG percent;
};

class MediumLevel : public ::testing::TestWithParam<LevelCase> {};

// The percentage is level * 100 / capacity, rounded to the nearest whole number with halves going
// up: 1 of 200 is 0.5 and gives 1, while 1 of 500 is 0.2 and gives 0. A level above the capacity
// is not cut to 100.
TEST_P(MediumLevel, IsRoundedPercentOfCapacity)
{
    const LevelCase &c = GetParam();
    LONG maxOut = kUntouched;
    LONG percent = kUntouched;
    tiq_convert_medium_level(c.unit, c.maxCapacity, c.currentLevel, &maxOut, &percent);
    EXPECT_EQ(maxOut, c.maxOut);
    EXPECT_EQ(percent, c.percent);
}

// Capacity is passed through even when no percentage can be formed: a capacity of zero or less, or
// a negative level, gives -1. With INT32_MAX for both, the product with 100 no longer fits in 32
// bits, yet the answer must be 100; for the same level and a capacity of 1 the result stays at
// INT32_MAX. A unit other than 8 leaves both outputs untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediumLevel,
    ::testing::Values(LevelCase{"Half", 8, 500, 250, 500, 50},
                      LevelCase{"OneSheetOf500", 8, 500, 1, 500, 0},
                      LevelCase{"FullTrayOf50IsNotAbove100", 8, 50, 50, 50, 100},
                      LevelCase{"FullTrayOf500", 8, 500, 500, 500, 100},
                      LevelCase{"TwoThirdsRoundsUp", 8, 3, 2, 3, 67},
                      LevelCase{"OneThirdRoundsDown", 8, 3, 1, 3, 33},
                      LevelCase{"HalfPercentRoundsUp", 8, 200, 1, 200, 1},
                      LevelCase{"AlmostFull", 8, 50, 49, 50, 98},
                      LevelCase{"Empty", 8, 500, 0, 500, 0},
                      LevelCase{"NoCapacity", 8, 0, 10, 0, -1},
                      LevelCase{"NegativeCapacity", 8, -3, 10, -3, -1},
                      LevelCase{"LevelUnknown", 8, 500, -2, 500, -1},
                      LevelCase{"SomeSheetsRemain", 8, 500, -3, 500, -1},
                      LevelCase{"LargestLevelWithoutOverflow", 8, INT32_MAX, INT32_MAX, INT32_MAX, 100},
                      LevelCase{"LevelFarAboveCapacitySaturates", 8, 1, INT32_MAX, 1, INT32_MAX},
                      LevelCase{"OtherUnitWritesNothing", 3, 500, 250, kUntouched, kUntouched},
                      LevelCase{"MicrometresWriteNothing", 4, 500, 250, kUntouched, kUntouched}),
    [](const ::testing::TestParamInfo<LevelCase> &p) { return p.param.name; });

}  // namespace
