// The option keywords: the names under which callers read the options of a
// printer, one table per value type (the four get_option overloads of the
// option readers).
//
// A keyword is compared as a whole, case-sensitive text, so "InTrayExistHCF"
// and "InTrayExistHCF2" are two keywords.  Keywords with a row table read
// the row that their index selects; the others ignore the index.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

// The value type of a keyword: which get_option overload answers it.
enum ETIQOptionType : int32_t {
    kTIQOptionText = 0,
    kTIQOptionUnsigned = 1,   // no keyword has an unsigned value
    kTIQOptionSigned = 2,
    kTIQOptionBoolean = 3,
};

// The row table that the index of a keyword selects a row of.
enum ETIQOptionRows : int32_t {
    kTIQRowsNone = 0,
    kTIQRowsInputTrays = 1,
    kTIQRowsOutputTrays = 2,
};

// One value per keyword.
enum ETIQOption : int32_t {
    // texts
    kTIQOptPrinterRomVersion,
    kTIQOptSysName,
    kTIQOptNetWareSAPUnitName,
    kTIQOptInputTrayName,
    kTIQOptInputTrayDescription,
    kTIQOptInputTrayMediaType,
    kTIQOptOutputTrayName,
    // signed integers
    kTIQOptMemorySizeInKByte,
    kTIQOptMemorySizeInMByte,
    kTIQOptFAXMaxSpeedDial,
    kTIQOptNumberOfInputTray,
    kTIQOptInputTrayIndex,
    kTIQOptInputTrayType,
    kTIQOptInputTrayMaxCapacityInSheets,
    kTIQOptInputTrayCurrentLevelInPercent,
    kTIQOptInputTrayMediaSize,
    kTIQOptInputTrayMediaDirection,
    kTIQOptInputTrayMediaDimFeedDirChosen,
    kTIQOptInputTrayMediaDimXFeedDirChosen,
    kTIQOptNumberOfOutputTray,
    kTIQOptPrinterRomVersionMajor,
    kTIQOptPrinterRomVersionMinor,
    kTIQOptPrinterRomVersionRevision,
    kTIQOptPaperSizeGroupSetting,
    kTIQOptPaperSize8KSetting,
    kTIQOptFinisherBookletImpression,
    kTIQOptFinisherType,
    kTIQOptPrintLimitedColorSetting,
    kTIQOptUserPromptSetting,
    kTIQOptMinPasswordLength,
    kTIQOptMonopolyMailboxBin,
    // booleans
    kTIQOptScanner,
    kTIQOptCopier,
    kTIQOptFAXUnit,
    kTIQOptHardDisk,
    kTIQOptRamDisk,
    kTIQOptDuplexModule,
    kTIQOptOffsetCatch,
    kTIQOptInTrayMSI,
    kTIQOptInTrayExistHCF,
    kTIQOptInTrayExistHCF2,
    kTIQOptInTrayExistTTM,
    kTIQOptInTrayExistHCFA3,
    kTIQOptInTrayExistHCFQL64,
    kTIQOptInTrayExistHCFQL60,
    kTIQOptInTrayExistHCFQL61,
    kTIQOptOutputOffsetStacking,
    kTIQOptOutTrayOffsetCatch,
    kTIQOptOutTrayCenter2,
    kTIQOptFinisher,
    kTIQOptFinisherStaple,
    kTIQOptOutTrayMailBox,
    kTIQOptFinisherPunch,
    kTIQOptFinisherPunchHole2,
    kTIQOptFinisherPunchHole3,
    kTIQOptFinisherPunchHole4,
    kTIQOptFinisherInterposer,
    kTIQOptFinisherBooklet,
    kTIQOptFinisherFolder,
    kTIQOptFAXISDNG4Kit,
    kTIQOptFAXLineSwitchKit,
};

// The FinisherType value when its device rule holds (0 otherwise).
constexpr int32_t kTIQFinisherTypePresent = 9;

struct TIQOptionKeyword {
    const char *keyword;
    ETIQOption option;
    ETIQOptionType type;
    ETIQOptionRows rows;
    // Device-table rule of the keywords that report an installed device
    // (booleans and FinisherType): it holds when a stored device-table row
    // has one of the hrDeviceIndex values of present (0 ends the list) and no
    // row has the index absent (0: no such condition).  present[0] == 0: the
    // keyword has no device rule.
    int32_t present[3];
    int32_t absent;
};

// The keywords of one value type, in the order of comparison; null with a
// count of 0 for a type without keywords.
const TIQOptionKeyword *tiq_option_keywords(ETIQOptionType type, size_t *count);

// Finds keyword among those of type: 0 with *entry set; kLurNotSupported (-5)
// when no keyword of that type is equal to it (entry not written);
// kLurBadArgument (-2) for a null keyword or entry.
ELurStatus tiq_find_option_keyword(ETIQOptionType type, const char *keyword, const TIQOptionKeyword **entry);

// Checks the index of a keyword against the row count of its table:
// kLurIndexOutOfRange (-11) when it is negative or not below the count, 0
// otherwise and always for a keyword without a row table.
ELurStatus tiq_check_option_index(const TIQOptionKeyword &entry, int index, int32_t inputTrayCount,
                                  int32_t outputTrayCount);

inline bool tiq_has_device_rule(const TIQOptionKeyword &entry)
{
    return entry.present[0] != 0;
}

// Whether the device rule of entry holds; hasDevice(int32_t index) answers
// whether a stored device-table row has that hrDeviceIndex.  False for a
// keyword without a device rule.
template <class HasDevice> bool tiq_device_rule_holds(const TIQOptionKeyword &entry, HasDevice hasDevice)
{
    bool present = false;
    for (int32_t index : entry.present) {
        if (index == 0)
            break;
        if (hasDevice(index)) {
            present = true;
            break;
        }
    }
    return present && (entry.absent == 0 || !hasDevice(entry.absent));
}
