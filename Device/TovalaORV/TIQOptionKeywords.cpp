/*
 * Keeps the option keywords in three constant tables, one each for text, signed and boolean
 * values, and answers lookups over them. tiq_find_option_keyword gets the table of a type from
 * tiq_option_keywords and scans it from the front; the row it hands out says which option is
 * meant, which row table an index applies to and which device indexes decide the value.
 * tiq_check_option_index then judges an index against row counts that the caller supplies. Nothing
 * is allocated, so the pointers handed out stay valid while the module is loaded and are not
 * freed.
 */
#include "TIQOptionKeywords.h"

#include <string.h>

namespace {

// hrDeviceIndex values of the printer's optional devices.
constexpr int32_t kRamDisk = 3;
constexpr int32_t kHardDisk = 11;
constexpr int32_t kScanner = 102;
constexpr int32_t kCopier = 103;
constexpr int32_t kFaxUnit = 104;
constexpr int32_t kHcf = 107;
constexpr int32_t kStaple = 121;
constexpr int32_t kPunchHole2 = 122;
constexpr int32_t kBooklet = 124;
constexpr int32_t kInterposer = 125;
constexpr int32_t kFolder = 127;
constexpr int32_t kPunchHole3 = 128;
constexpr int32_t kPunchHole4 = 129;
constexpr int32_t kOffsetCatchTray = 132;
constexpr int32_t kHcf2 = 133;
constexpr int32_t kTtm = 135;
constexpr int32_t kHcfA3 = 136;
constexpr int32_t kHcfQl61 = 163;
constexpr int32_t kHcfQl64 = 167;
constexpr int32_t kHcfQl60 = 169;
constexpr int32_t kFinisher = 175;

// One argument gives both the keyword text and the enumerator: TEXT(SysName, kTIQRowsNone) starts
// with "SysName", kTIQOptSysName. A name without a matching kTIQOpt enumerator does not compile.
// The zeros mean no device rule.
#define TEXT(name, rows) {#name, kTIQOpt##name, kTIQOptionText, rows, {0, 0, 0}, 0}
#define SIGNED(name, rows) {#name, kTIQOpt##name, kTIQOptionSigned, rows, {0, 0, 0}, 0}
#define FLAG(name, rows) {#name, kTIQOpt##name, kTIQOptionBoolean, rows, {0, 0, 0}, 0}
// Takes one to three device indexes; the places left over become the zeros that end the list, so
// DEVICE(FinisherStaple, kStaple) stores {121, 0, 0}. FinisherPunch fills all three places with
// {122, 128, 129} and has no ending zero, so a loop over present must also stop at the array's
// end.
#define DEVICE(name, ...) {#name, kTIQOpt##name, kTIQOptionBoolean, kTIQRowsNone, {__VA_ARGS__}, 0}

const TIQOptionKeyword kTextKeywords[] = {
    TEXT(PrinterRomVersion, kTIQRowsNone),
    TEXT(SysName, kTIQRowsNone),
    TEXT(NetWareSAPUnitName, kTIQRowsNone),
    TEXT(InputTrayName, kTIQRowsInputTrays),
    TEXT(InputTrayDescription, kTIQRowsInputTrays),
    TEXT(InputTrayMediaType, kTIQRowsInputTrays),
    TEXT(OutputTrayName, kTIQRowsOutputTrays),
};

// FinisherType is written out in full because SIGNED always stores an empty device rule, while
// this keyword depends on device 175.
const TIQOptionKeyword kSignedKeywords[] = {
    SIGNED(MemorySizeInKByte, kTIQRowsNone),
    SIGNED(MemorySizeInMByte, kTIQRowsNone),
    SIGNED(FAXMaxSpeedDial, kTIQRowsNone),
    SIGNED(NumberOfInputTray, kTIQRowsNone),
    SIGNED(InputTrayIndex, kTIQRowsInputTrays),
    SIGNED(InputTrayType, kTIQRowsInputTrays),
    SIGNED(InputTrayMaxCapacityInSheets, kTIQRowsInputTrays),
    SIGNED(InputTrayCurrentLevelInPercent, kTIQRowsInputTrays),
    SIGNED(InputTrayMediaSize, kTIQRowsInputTrays),
    SIGNED(InputTrayMediaDirection, kTIQRowsInputTrays),
    SIGNED(InputTrayMediaDimFeedDirChosen, kTIQRowsInputTrays),
    SIGNED(InputTrayMediaDimXFeedDirChosen, kTIQRowsInputTrays),
    SIGNED(NumberOfOutputTray, kTIQRowsNone),
    SIGNED(PrinterRomVersionMajor, kTIQRowsNone),
    SIGNED(PrinterRomVersionMinor, kTIQRowsNone),
    SIGNED(PrinterRomVersionRevision, kTIQRowsNone),
    SIGNED(PaperSizeGroupSetting, kTIQRowsNone),
    SIGNED(PaperSize8KSetting, kTIQRowsNone),
    SIGNED(FinisherBookletImpression, kTIQRowsNone),
    {"FinisherType", kTIQOptFinisherType, kTIQOptionSigned, kTIQRowsNone, {kFinisher, 0, 0}, 0},
    SIGNED(PrintLimitedColorSetting, kTIQRowsNone),
    SIGNED(UserPromptSetting, kTIQRowsNone),
    SIGNED(MinPasswordLength, kTIQRowsNone),
    SIGNED(MonopolyMailboxBin, kTIQRowsNone),
};

// OutTrayCenter2 is written out because DEVICE cannot set an absent index. With device 132 stored
// and 175 not, both OutTrayOffsetCatch and OutTrayCenter2 hold; once 175 is stored too, only
// OutTrayOffsetCatch does.
const TIQOptionKeyword kBooleanKeywords[] = {
    DEVICE(Scanner, kScanner),
    DEVICE(Copier, kCopier),
    DEVICE(FAXUnit, kFaxUnit),
    DEVICE(HardDisk, kHardDisk),
    DEVICE(RamDisk, kRamDisk),
    FLAG(DuplexModule, kTIQRowsNone),
    FLAG(OffsetCatch, kTIQRowsNone),
    FLAG(InTrayMSI, kTIQRowsNone),
    DEVICE(InTrayExistHCF, kHcf),
    DEVICE(InTrayExistHCF2, kHcf2),
    DEVICE(InTrayExistTTM, kTtm),
    DEVICE(InTrayExistHCFA3, kHcfA3),
    DEVICE(InTrayExistHCFQL64, kHcfQl64),
    DEVICE(InTrayExistHCFQL60, kHcfQl60),
    DEVICE(InTrayExistHCFQL61, kHcfQl61),
    FLAG(OutputOffsetStacking, kTIQRowsOutputTrays),
    DEVICE(OutTrayOffsetCatch, kOffsetCatchTray),
    // The centre tray is the offset-catch tray of a printer without finisher.
    {"OutTrayCenter2", kTIQOptOutTrayCenter2, kTIQOptionBoolean, kTIQRowsNone, {kOffsetCatchTray, 0, 0}, kFinisher},
    DEVICE(Finisher, kFinisher),
    DEVICE(FinisherStaple, kStaple),
    FLAG(OutTrayMailBox, kTIQRowsNone),
    DEVICE(FinisherPunch, kPunchHole2, kPunchHole3, kPunchHole4),
    DEVICE(FinisherPunchHole2, kPunchHole2),
    DEVICE(FinisherPunchHole3, kPunchHole3),
    DEVICE(FinisherPunchHole4, kPunchHole4),
    DEVICE(FinisherInterposer, kInterposer),
    DEVICE(FinisherBooklet, kBooklet),
    DEVICE(FinisherFolder, kFolder),
    FLAG(FAXISDNG4Kit, kTIQRowsNone),
    FLAG(FAXLineSwitchKit, kTIQRowsNone),
};

#undef TEXT
#undef SIGNED
#undef FLAG
#undef DEVICE

// N is deduced from the array, so the count follows when a row is added to a table.
template <size_t N> const TIQOptionKeyword *table(const TIQOptionKeyword (&keywords)[N], size_t *count)
{
    if (count != nullptr)
        *count = N;
    return keywords;
}

}  // namespace

const TIQOptionKeyword *tiq_option_keywords(ETIQOptionType type, size_t *count)
{
    switch (type) {
    case kTIQOptionText:
        return table(kTextKeywords, count);
    case kTIQOptionSigned:
        return table(kSignedKeywords, count);
    case kTIQOptionBoolean:
        return table(kBooleanKeywords, count);
    case kTIQOptionUnsigned:
        break;
    }
    // Reached for kTIQOptionUnsigned and for a value outside the enum. The zero count keeps a loop
    // over the null table from running.
    if (count != nullptr)
        *count = 0;
    return nullptr;
}

ELurStatus tiq_find_option_keyword(ETIQOptionType type, const char *keyword, const TIQOptionKeyword **entry)
{
    if (keyword == nullptr || entry == nullptr)
        return kLurBadArgument;
    size_t count = 0;
    const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
    for (size_t i = 0; i < count; ++i) {
        if (strcmp(keywords[i].keyword, keyword) == 0) {
            *entry = &keywords[i];
            return kLurOk;
        }
    }
    return kLurNotSupported;
}

ELurStatus tiq_check_option_index(const TIQOptionKeyword &entry, int index, int32_t inputTrayCount,
                                  int32_t outputTrayCount)
{
    // Stays 0 for a rows value that no case names, so that every index is then refused.
    int32_t rows = 0;
    switch (entry.rows) {
    case kTIQRowsNone:
        return kLurOk;
    case kTIQRowsInputTrays:
        rows = inputTrayCount;
        break;
    case kTIQRowsOutputTrays:
        rows = outputTrayCount;
        break;
    }
    // Indexes start at 0: with 4 input trays 0 to 3 pass, while -1 and 4 are out of range. A count
    // of 0 refuses every index.
    return index >= 0 && index < rows ? kLurOk : kLurIndexOutOfRange;
}
