/*
 * Answers questions about a printer by keyword from one block of data, m_data, that
 * refresh_options fills over SNMP. Init stores the connection first; a refresh then clears the
 * block and runs the readers, and the get_option overloads take their answers from what that
 * refresh left, without asking the printer. They find the keyword in the list for their value
 * type, check the row index against the tray counts and pick a field. A few answers are not stored
 * but derived from the device rows through has_device_index.
 */
#include "CTIQDevCommOption.h"

#include <stdio.h>
#include <string.h>
#include "LurLog.h"
#include "TIQMediumSize.h"
#include "TIQOptionKeywords.h"

namespace {

// prtOutputOffsetStacking: offset stacking is on.
constexpr int32_t kOffsetStackingOn = 3;

}  // namespace

CTIQDevCommOption::CTIQDevCommOption()
{
    tiq_clear_connection(m_connection);
    initialize_data();
}

// The copy is made member by member: it gets its own option data, but the user texts in the
// connection are lent pointers, so original and copy depend on the same texts staying alive.
CTIQDevCommOption::CTIQDevCommOption(const CTIQDevCommOption &other) = default;
CTIQDevCommOption &CTIQDevCommOption::operator=(const CTIQDevCommOption &other) = default;
CTIQDevCommOption::~CTIQDevCommOption() = default;

LONG CTIQDevCommOption::Init(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
                             ULONG timeoutMs, ULONG retries, ULONG maxMsgSize)
{
    return tiq_set_connection(m_connection, protocol, address, settings, timeoutMs, retries, maxMsgSize);
}

void CTIQDevCommOption::SetCommunityStr(const char *community)
{
    tiq_set_connection_community(m_connection, community);
}

// Ends in delete this, so the object must come from new and must not be touched after the call;
// the virtual destructor makes this work for a derived reader too.
void CTIQDevCommOption::destroy()
{
    delete this;
}

void CTIQDevCommOption::initialize_data()
{
    // Zeroing the bytes is valid only while TIQOptionData holds plain numbers, flags and character
    // arrays; a member with a constructor, such as a string class, would be broken by it.
    memset(&m_data, 0, sizeof m_data);
}

LONG CTIQDevCommOption::refresh_options()
{
    initialize_data();
    // The order matters: the fax, mailbox and booklet readers ask has_device_index, which finds
    // nothing until refresh_hrdevice_table has stored its rows. Moved ahead of it, they would
    // return success without reading anything.
    LONG (CTIQDevCommOption::*const readers[])() = {
        &CTIQDevCommOption::refresh_system_attributes,
        &CTIQDevCommOption::refresh_hrdevice_table,
        &CTIQDevCommOption::refresh_input_tray_table,
        &CTIQDevCommOption::refresh_output_tray_table,
        &CTIQDevCommOption::refresh_memory_size,
        &CTIQDevCommOption::refresh_prt_media_table,
        &CTIQDevCommOption::refresh_netware_attributes,
        &CTIQDevCommOption::refresh_fax_attributes,
        &CTIQDevCommOption::refresh_kvt_hrdev_detail_setting,
        &CTIQDevCommOption::refresh_monopolyt_mailboxBin,
        &CTIQDevCommOption::refresh_finisher_booklet_info,
    };
    // A failing reader leaves the fields of the earlier readers filled and those of the later ones
    // zero, so after an error the data is a mix of read and cleared values.
    for (auto reader : readers) {
        LONG status = (this->*reader)();
        if (status != kLurOk)
            return status;
    }
    return kLurOk;
}

bool CTIQDevCommOption::has_device_index(int index, int *status) const
{
    for (int32_t i = 0; i < m_data.deviceCount; ++i) {
        if (m_data.devices[i].index == index) {
            if (status != nullptr)
                *status = m_data.devices[i].status;
            return true;
        }
    }
    return false;
}

LONG CTIQDevCommOption::parse_version_value()
{
    int major = 0;
    int minor = 0;
    int revision = 0;
    // The count of converted numbers decides: "Printer Controller v2.15.3 - Processor" gives 3 and
    // stores 2, 15 and 3, while an empty text converts nothing and fails. Locals take the numbers,
    // so a text that fails halfway leaves the stored version untouched.
    if (sscanf(m_data.romVersion, "Printer Controller v%d.%d.%d - Processor", &major, &minor, &revision) != 3) {
        lur_log_print("TIQ", kError, "invalid PrinterROMVersion format");
        return kLurFailed;
    }
    m_data.romMajor = major;
    m_data.romMinor = minor;
    m_data.romRevision = revision;
    return kLurOk;
}

void CTIQDevCommOption::MediaDimensionToMediumSize(LONG unit, LONG feedDim, LONG xfeedDim, LONG *sizeCode,
                                                   LONG *direction)
{
    tiq_media_dimension_to_medium_size(unit, feedDim, xfeedDim, sizeCode, direction);
}

void CTIQDevCommOption::ConvertMediumLevel(LONG unit, LONG maxCapacity, LONG currentLevel, LONG *maxOut,
                                           LONG *percentOut)
{
    tiq_convert_medium_level(unit, maxCapacity, currentLevel, maxOut, percentOut);
}

// The answer is a pointer into m_data, not a copy: the next refresh overwrites the text behind it,
// and it is gone with the object.
LONG CTIQDevCommOption::get_option(const char *keyword, const char **value, int index) const
{
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    const TIQOptionKeyword *entry = nullptr;
    ELurStatus status = tiq_find_option_keyword(kTIQOptionText, keyword, &entry);
    if (status != kLurOk)
        return status;
    // This check must come before the switch, which uses index to address the tray arrays without
    // testing it again.
    status = tiq_check_option_index(*entry, index, m_data.inputTrayCount, m_data.outputTrayCount);
    if (status != kLurOk)
        return status;
    switch (entry->option) {
    case kTIQOptPrinterRomVersion:
        *value = m_data.romVersion;
        break;
    case kTIQOptSysName:
        *value = m_data.sysName;
        break;
    case kTIQOptNetWareSAPUnitName:
        *value = m_data.netWareName;
        break;
    case kTIQOptInputTrayName:
        *value = m_data.inputTrays[index].name;
        break;
    case kTIQOptInputTrayDescription:
        *value = m_data.inputTrays[index].description;
        break;
    case kTIQOptInputTrayMediaType:
        *value = m_data.inputTrays[index].mediaType;
        break;
    case kTIQOptOutputTrayName:
        *value = m_data.outputTrays[index].name;
        break;
    default:
        return kLurNotSupported;
    }
    return kLurOk;
}

LONG CTIQDevCommOption::get_option(const char *keyword, ULONG *value, int index) const
{
    (void)index;
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    return kLurNotSupported;
}

LONG CTIQDevCommOption::get_option(const char *keyword, LONG *value, int index) const
{
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    const TIQOptionKeyword *entry = nullptr;
    ELurStatus status = tiq_find_option_keyword(kTIQOptionSigned, keyword, &entry);
    if (status != kLurOk)
        return status;
    status = tiq_check_option_index(*entry, index, m_data.inputTrayCount, m_data.outputTrayCount);
    if (status != kLurOk)
        return status;
    auto hasDevice = [this](int32_t device) { return has_device_index(device, nullptr); };
    // Set only for keywords whose rows are input trays; the tray cases below dereference it, so
    // such an option needs kTIQRowsInputTrays in its keyword entry.
    const TIQInputTrayRow *tray = entry->rows == kTIQRowsInputTrays ? &m_data.inputTrays[index] : nullptr;
    int32_t result = 0;
    switch (entry->option) {
    case kTIQOptMemorySizeInKByte: result = m_data.memorySizeKB; break;
    // Whole megabytes, rounded down: 262144 KB gives 256, and 1023 KB gives 0.
    case kTIQOptMemorySizeInMByte: result = m_data.memorySizeKB / 1024; break;
    case kTIQOptFAXMaxSpeedDial: result = m_data.faxMaxSpeedDial; break;
    case kTIQOptNumberOfInputTray: result = m_data.inputTrayCount; break;
    case kTIQOptInputTrayIndex: result = tray->index; break;
    case kTIQOptInputTrayType: result = tray->type; break;
    case kTIQOptInputTrayMaxCapacityInSheets: result = tray->maxCapacity; break;
    case kTIQOptInputTrayCurrentLevelInPercent: result = tray->levelPercent; break;
    case kTIQOptInputTrayMediaSize: result = tray->mediaSize; break;
    case kTIQOptInputTrayMediaDirection: result = tray->mediaDirection; break;
    case kTIQOptInputTrayMediaDimFeedDirChosen: result = tray->feedDimChosen; break;
    case kTIQOptInputTrayMediaDimXFeedDirChosen: result = tray->xfeedDimChosen; break;
    case kTIQOptNumberOfOutputTray: result = m_data.outputTrayCount; break;
    case kTIQOptPrinterRomVersionMajor: result = m_data.romMajor; break;
    case kTIQOptPrinterRomVersionMinor: result = m_data.romMinor; break;
    case kTIQOptPrinterRomVersionRevision: result = m_data.romRevision; break;
    case kTIQOptPaperSizeGroupSetting: result = m_data.paperSizeGroup; break;
    case kTIQOptPaperSize8KSetting: result = m_data.paperSize8K; break;
    case kTIQOptFinisherBookletImpression: result = m_data.bookletImpression; break;
    case kTIQOptFinisherType:
        // The finisher type is not stored; it follows from the device rows that the entry's rule
        // asks for, and is either kTIQFinisherTypePresent or 0.
        result = tiq_device_rule_holds(*entry, hasDevice) ? kTIQFinisherTypePresent : 0;
        break;
    case kTIQOptPrintLimitedColorSetting: result = m_data.limitedColourPrint; break;
    case kTIQOptUserPromptSetting: result = m_data.userPrompt; break;
    case kTIQOptMinPasswordLength: result = m_data.minPasswordLength; break;
    case kTIQOptMonopolyMailboxBin: result = m_data.mailboxBin; break;
    default:
        return kLurNotSupported;
    }
    *value = result;
    return kLurOk;
}

LONG CTIQDevCommOption::get_option(const char *keyword, bool *value, int index) const
{
    if (keyword == nullptr || value == nullptr)
        return kLurBadArgument;
    const TIQOptionKeyword *entry = nullptr;
    ELurStatus status = tiq_find_option_keyword(kTIQOptionBoolean, keyword, &entry);
    if (status != kLurOk)
        return status;
    status = tiq_check_option_index(*entry, index, m_data.inputTrayCount, m_data.outputTrayCount);
    if (status != kLurOk)
        return status;
    // Keywords with a device rule are answered from the device rows and never reach the switch, so
    // a case for one of them below would have no effect.
    if (tiq_has_device_rule(*entry)) {
        *value = tiq_device_rule_holds(*entry, [this](int32_t device) { return has_device_index(device, nullptr); });
        return kLurOk;
    }
    bool result = false;
    switch (entry->option) {
    case kTIQOptDuplexModule: result = m_data.duplexModule; break;
    case kTIQOptOffsetCatch: result = m_data.offsetCatch; break;
    case kTIQOptInTrayMSI: result = m_data.manualInputTray; break;
    case kTIQOptOutputOffsetStacking:
        // This is the setting of the one tray at index, while m_data.offsetCatch tells whether any
        // output tray of the walk has it on.
        result = m_data.outputTrays[index].offsetStacking == kOffsetStackingOn;
        break;
    case kTIQOptOutTrayMailBox: result = m_data.mailbox; break;
    case kTIQOptFAXISDNG4Kit: result = m_data.isdnG4Kit; break;
    case kTIQOptFAXLineSwitchKit: result = m_data.lineSwitchKit; break;
    default:
        return kLurNotSupported;
    }
    *value = result;
    return kLurOk;
}
