#include "TIQMediumSize.h"

#include <stdint.h>

namespace {

// A size within the tolerance of an earlier row is found as that row:
// 104775 x 241300 (code 5) as code 10017, and JIS B9 and B10 (codes 90, 91)
// as ISO B9 and B10 (50, 51).
const TIQMediumSize kMediumSizes[] = {
    // inch sizes
    {215900, 279400, 1},
    {215900, 355600, 2},
    {254000, 330200, 3},
    {228600, 304800, 4},
    {104800, 241300, 10017},
    {104775, 241300, 5},
    {177800, 228600, 6},
    {228600, 279400, 7},
    {254000, 355600, 8},
    {152400, 228600, 10},
    {254000, 381000, 11},
    {98400, 190500, 12},
    {431800, 558800, 15},
    {558800, 863600, 16},
    {863600, 1117600, 17},
    // ISO A0 to A10
    {841000, 1189000, 21},
    {594000, 841000, 22},
    {420000, 594000, 23},
    {297000, 420000, 24},
    {210000, 297000, 25},
    {148000, 210000, 26},
    {105000, 148000, 27},
    {74000, 105000, 28},
    {52000, 74000, 29},
    {37000, 52000, 30},
    {26000, 37000, 31},
    // ISO B0 to B10
    {1000000, 1414000, 41},
    {707000, 1000000, 42},
    {500000, 707000, 43},
    {353000, 500000, 44},
    {250000, 353000, 45},
    {176000, 250000, 46},
    {125000, 176000, 47},
    {88000, 125000, 48},
    {62000, 88000, 49},
    {44000, 62000, 50},
    {31000, 44000, 51},
    // ISO envelopes C0 to C8, DL
    {917000, 1297000, 61},
    {648000, 917000, 62},
    {458000, 648000, 63},
    {324000, 458000, 64},
    {229000, 324000, 65},
    {162000, 229000, 66},
    {114000, 162000, 67},
    {81000, 114000, 68},
    {57000, 81000, 69},
    {110000, 220000, 70},
    // JIS B0 to B10
    {1030000, 1456000, 81},
    {728000, 1030000, 82},
    {515000, 728000, 83},
    {364000, 515000, 84},
    {257000, 364000, 85},
    {182000, 257000, 86},
    {128000, 182000, 87},
    {91000, 128000, 88},
    {64000, 91000, 89},
    {45000, 64000, 90},
    {32000, 45000, 91},
    // further sizes of the printer
    {279400, 431800, 10001},
    {215900, 330200, 10002},
    {100000, 148000, 10003},
    {267000, 388000, 10005},
    {194000, 267000, 10006},
    {140000, 215900, 10007},
    {203200, 254000, 10008},
    {304800, 457200, 10009},
    {304800, 482600, 10010},
    {320000, 457200, 10011},
    {320000, 450000, 10012},
    {120000, 235000, 10013},
    {184200, 266700, 10014},
    {270000, 390000, 10015},
    {195000, 270000, 10016},
    {223000, 297000, 10018},
    {226000, 310000, 10019},
    {328000, 453000, 10020},
    {148000, 200000, 10021},
    {320000, 487700, 10022},
    {330200, 457200, 10023},
    {330200, 482600, 10024},
    {215000, 351000, 10025},
};

bool within_tolerance(int64_t edge, int64_t tableEdge)
{
    int64_t d = edge - tableEdge;
    return d >= -kTIQMediumSizeTolerance && d <= kTIQMediumSizeTolerance;
}

}  // namespace

const TIQMediumSize *tiq_medium_sizes(size_t *count)
{
    if (count != nullptr)
        *count = sizeof(kMediumSizes) / sizeof(kMediumSizes[0]);
    return kMediumSizes;
}

void tiq_media_dimension_to_medium_size(LONG unit, LONG feedDim, LONG xfeedDim, LONG *sizeCode,
                                        LONG *direction)
{
    if (unit != kTIQMediaUnitMicrometres || feedDim < 0 || xfeedDim < 0)
        return;
    int64_t shortEdge = feedDim < xfeedDim ? feedDim : xfeedDim;
    int64_t longEdge = feedDim < xfeedDim ? xfeedDim : feedDim;
    for (const TIQMediumSize &size : kMediumSizes) {
        if (within_tolerance(shortEdge, size.shortEdge) && within_tolerance(longEdge, size.longEdge)) {
            if (sizeCode != nullptr)
                *sizeCode = size.code;
            if (direction != nullptr)
                *direction = feedDim >= xfeedDim ? kTIQMediumDirectionFeedLong : kTIQMediumDirectionCrossLong;
            return;
        }
    }
}

void tiq_convert_medium_level(LONG unit, LONG maxCapacity, LONG currentLevel, LONG *maxOut,
                              LONG *percentOut)
{
    if (unit != kTIQCapacityUnitSheets)
        return;
    if (maxOut != nullptr)
        *maxOut = maxCapacity;
    if (percentOut == nullptr)
        return;
    if (currentLevel < 0 || maxCapacity < 1) {
        *percentOut = -1;
        return;
    }
    // Rounded, not inflated: a full tray reads 100 whatever its capacity.
    // 64 bits keep current * 100 exact for every 32-bit level; a level far
    // above the capacity saturates instead of wrapping.
    int64_t max = maxCapacity;
    int64_t percent = (static_cast<int64_t>(currentLevel) * 100 + max / 2) / max;
    *percentOut = percent > INT32_MAX ? INT32_MAX : static_cast<LONG>(percent);
}
