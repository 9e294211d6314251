/*
 * Prints one input-tray record as an indented block: a heading line with the index, then status
 * and level, media, dimensions and the private value. Texts pass through tiqtool_quote, which
 * bounds them by their field size and escapes unprintable bytes.
 */
#include "TiqToolRecords.h"

#include "TiqToolText.h"

void tiqtool_print_input_tray(CTiqToolOutput &out, int32_t index, const TIQInputTrayInfoEx &record)
{
    const TIQInputTrayInfo &t = record.tray;
    out.print("  [%d] %s  %s\n", static_cast<int>(index), tiqtool_quote(t.name).c_str(),
              tiqtool_quote(t.description).c_str());
    // The percentage is appended only when it can be computed: level 250 of 500 ends in " (50 %)",
    // while level -3 of 500 prints the raw numbers alone.
    out.print("      type %d, status %d, level %d of %d (capacity unit %d)%s\n", static_cast<int>(t.type),
              static_cast<int>(t.status), static_cast<int>(t.currentLevel), static_cast<int>(t.maxCapacity),
              static_cast<int>(t.capacityUnit), tiqtool_percent_suffix(t.currentLevel, t.maxCapacity).c_str());
    out.print("      media %s, type %s, colour %s\n", tiqtool_quote(t.mediaName).c_str(),
              tiqtool_quote(t.mediaType).c_str(), tiqtool_quote(t.mediaColor).c_str());
    out.print("      dimensions (unit %d): declared %d x %d, chosen %d x %d\n", static_cast<int>(t.dimUnit),
              static_cast<int>(t.mediaDimFeedDirDeclared), static_cast<int>(t.mediaDimXFeedDirDeclared),
              static_cast<int>(t.mediaDimFeedDirChosen), static_cast<int>(t.mediaDimXFeedDirChosen));
    if (record.privateTrayValue == -1)
        out.print("      private tray value: none\n");
    else
        out.print("      private tray value: %d\n", static_cast<int>(record.privateTrayValue));
}
