// Paper sizes and levels of input trays.
//
// The input-tray reader turns a tray's chosen media dimensions into a size
// code and a feed direction, and its capacity and current level into a
// percentage.  The option reader's MediaDimensionToMediumSize and
// ConvertMediumLevel are these two functions.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <windows.h>

// One paper size: its edges in micrometres and its size code.
struct TIQMediumSize {
    int32_t shortEdge;
    int32_t longEdge;
    int32_t code;
};

// Dimension and capacity units of the Printer MIB that the conversions know.
constexpr LONG kTIQMediaUnitMicrometres = 4;
constexpr LONG kTIQCapacityUnitSheets = 8;

// What a tray has before its size is known: no size matched, direction
// unknown.
constexpr LONG kTIQMediumSizeNone = 10000;
constexpr LONG kTIQMediumDirectionUnknown = 1;
// The cross-feed dimension is the longer one.
constexpr LONG kTIQMediumDirectionCrossLong = 2;
// The feed dimension is the longer one (or both are equal).
constexpr LONG kTIQMediumDirectionFeedLong = 3;

// How far, in micrometres, each edge may lie from a size's edge, both bounds
// included.
constexpr int32_t kTIQMediumSizeTolerance = 2000;

// The sizes in the order of the search: the first size whose two edges both
// lie within the tolerance wins.
const TIQMediumSize *tiq_medium_sizes(size_t *count);

// With unit micrometres and both dimensions 0 or more, looks the size up and
// on a match writes its code and the direction (FeedLong when feedDim is at
// least xfeedDim, CrossLong otherwise).  Writes nothing in every other case,
// so the caller's defaults stay.  Null out-pointers are skipped.
void tiq_media_dimension_to_medium_size(LONG unit, LONG feedDim, LONG xfeedDim, LONG *sizeCode,
                                        LONG *direction);

// With unit sheets, writes maxCapacity and the level in percent, rounded to
// the nearest whole percent: (current * 100 + max / 2) / max, computed without
// overflow; -1 when currentLevel is negative (a level the printer does not
// know) or maxCapacity is below 1.  Writes nothing for another unit.  Null
// out-pointers are skipped.
void tiq_convert_medium_level(LONG unit, LONG maxCapacity, LONG currentLevel, LONG *maxOut,
                              LONG *percentOut);
