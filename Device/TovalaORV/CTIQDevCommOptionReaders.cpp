// The readers that refresh_options runs: one GET or one table walk each.
#include "CTIQDevCommOption.h"

#include <stdio.h>
#include <string.h>
#include "ILusPdu.h"
#include "TIQFixedText.h"
#include "TIQMediumSize.h"

namespace {

// hrDeviceIndex values that select further readers or flags.
constexpr int kRomVersionDevice = 10;
constexpr int kFaxDevice = 104;
constexpr int kMailboxDevice = 105;
constexpr int kBookletDevice = 124;
// hrDeviceStatus running.
constexpr int32_t kDeviceRunning = 2;
// prtInputType of the manual feed.
constexpr int32_t kInputTypeManual = 5;
// prtOutputOffsetStacking: offset stacking is on.
constexpr int32_t kOffsetStackingOn = 3;
// prtMediaPathType of the two duplex paths.
constexpr int32_t kMediaPathLongEdgeDuplex = 3;
constexpr int32_t kMediaPathShortEdgeDuplex = 4;

// sysName, and hrMemorySize below, are listed without the final .0 that an SNMP scalar instance
// has; their readers pass scalar as true, while the other single-value OIDs are passed with false.
const char *const kSysName[] = {"1.3.6.1.2.1.1.5"};
const char *const kDeviceColumns[] = {
    "1.3.6.1.2.1.25.3.2.1.1",   // hrDeviceIndex
    "1.3.6.1.2.1.25.3.2.1.3",   // hrDeviceDescr
    "1.3.6.1.2.1.25.3.2.1.5",   // hrDeviceStatus
};
// The table readers address a row's values by their place in these lists: here 0 is the type, 1 to
// 3 the dimensions, 4 to 6 the capacity and 7 to 9 the texts. A column added anywhere but at the
// end shifts the numbers used in refresh_input_tray_table.
const char *const kInputColumns[] = {
    "1.3.6.1.2.1.43.8.2.1.2",   // prtInputType
    "1.3.6.1.2.1.43.8.2.1.3",   // prtInputDimUnit
    "1.3.6.1.2.1.43.8.2.1.6",   // prtInputMediaDimFeedDirChosen
    "1.3.6.1.2.1.43.8.2.1.7",   // prtInputMediaDimXFeedDirChosen
    "1.3.6.1.2.1.43.8.2.1.8",   // prtInputCapacityUnit
    "1.3.6.1.2.1.43.8.2.1.9",   // prtInputMaxCapacity
    "1.3.6.1.2.1.43.8.2.1.10",  // prtInputCurrentLevel
    "1.3.6.1.2.1.43.8.2.1.13",  // prtInputName
    "1.3.6.1.2.1.43.8.2.1.18",  // prtInputDescription
    "1.3.6.1.2.1.43.8.2.1.21",  // prtInputMediaType
};
const char *const kOutputColumns[] = {
    "1.3.6.1.2.1.43.9.2.1.2",   // prtOutputType
    "1.3.6.1.2.1.43.9.2.1.7",   // prtOutputName
    "1.3.6.1.2.1.43.9.2.1.24",  // prtOutputOffsetStacking
};
const char *const kMemorySize[] = {"1.3.6.1.2.1.25.2.2"};
const char *const kMediaPathColumns[] = {"1.3.6.1.2.1.43.13.4.1.9"};   // prtMediaPathType
const char *const kNetWareName[] = {"1.3.6.1.4.1.253.8.64.4.2.1.7.10.19159104"};
const char *const kFaxAttributes[] = {
    "1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124141",   // ISDN G4 kit
    "1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124142",   // line switch kit
    "1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124143",   // maximum speed dial
};
const char *const kDetailSettings[] = {
    "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.1",   // paper size group
    "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.2",   // 8K paper size
    "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.4",   // limited colour print
    "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.5",   // minimum password length
    "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.6",   // user prompt
};
const char *const kMailboxBin[] = {"1.3.6.1.4.1.253.8.53.13.2.1.6.105.1.1"};
const char *const kBookletInfo[] = {"1.3.6.1.4.1.253.8.53.13.2.1.8.124.6.1"};

// Takes the length from the array type, so adding an OID changes the count by itself; a plain
// pointer does not compile here, where a sizeof division would give a wrong number.
template <size_t N> constexpr size_t count_of(const char *const (&)[N])
{
    return N;
}

// GETs the first value's text into field.  The buffer is cleared first: the
// request leaves it as it is when the agent answers an empty text or no
// value at all.
ELurStatus get_text(const TIQConnection &connection, const char *const *oids, bool scalar, char *field,
                    size_t fieldSize)
{
    ELurStatus status = kLurOk;
    ILurGetData *request = tiq_open_request(connection, oids, 1, scalar, false, kTIQReaderLog, &status);
    if (request == nullptr)
        return status;
    char text[256] = "";
    status = tiq_get_result(request->get_data(text), kTIQReaderLog);
    // The request is destroyed before the status is looked at, so success and failure both release
    // it; field is written only on success.
    request->destroy();
    if (status == kLurOk)
        tiq_copy_fixed_text(field, fieldSize, text, sizeof text);
    return status;
}

// GETs count integers, in the order of the OIDs.
ELurStatus get_integers(const TIQConnection &connection, const char *const *oids, size_t count, bool scalar,
                        int32_t *values)
{
    // With -1 in place beforehand, a caller can tell a number that was not delivered from a real
    // 0. The array must hold at least count entries.
    for (size_t i = 0; i < count; ++i)
        values[i] = -1;
    ELurStatus status = kLurOk;
    ILurGetData *request = tiq_open_request(connection, oids, count, scalar, false, kTIQReaderLog, &status);
    if (request == nullptr)
        return status;
    status = tiq_get_result(request->get_data(values, static_cast<int32_t>(count)), kTIQReaderLog);
    request->destroy();
    return status;
}

// GETs one integer.
ELurStatus get_integer(const TIQConnection &connection, const char *const *oids, bool scalar, int32_t *value)
{
    *value = -1;
    ELurStatus status = kLurOk;
    ILurGetData *request = tiq_open_request(connection, oids, 1, scalar, false, kTIQReaderLog, &status);
    if (request == nullptr)
        return status;
    status = tiq_get_result(request->get_data(value), kTIQReaderLog);
    request->destroy();
    return status;
}

// Walks a table and hands each readable row to visit(values, position),
// position counting every row of the walk from 1.
template <class Visit>
ELurStatus walk_rows(const TIQConnection &connection, const char *const *columns, size_t count, Visit visit)
{
    // tiq_walk_table hands over the list on success, so each later exit has to destroy it. The
    // visitor runs only after the whole walk has succeeded; a failed walk leaves m_data without
    // any of its rows.
    ILusPduList *rows = nullptr;
    ELurStatus status = tiq_walk_table(connection, columns, count, &rows);
    if (status != kLurOk)
        return status;
    ILurListIterator *it = rows->create_iterator(&status);
    if (it == nullptr) {
        rows->destroy();
        return status != kLurOk ? status : kLurNoMemory;
    }
    int32_t position = 0;
    CTIQRowValues values;
    for (ILusPdu *row; (row = rows->get_at(it)) != nullptr; rows->advance(it)) {
        // Counted before the row is read, so an unreadable row keeps its number: with row 2 of 3
        // unreadable, the visitor gets positions 1 and 3.
        ++position;
        if (values.read(row, columns, count))
            visit(values, position);
    }
    // The iterator was made by the list, so it is released while the list still exists.
    rows->release_iterator(it);
    rows->destroy();
    return kLurOk;
}

}  // namespace

LONG CTIQDevCommOption::refresh_system_attributes()
{
    return get_text(m_connection, kSysName, true, m_data.sysName, sizeof m_data.sysName);
}

// Stores the device rows that has_device_index searches, and on the way picks out the ROM version
// and the mailbox flag. A table without device 10 is no error: the version text stays empty and
// its numbers stay 0.
LONG CTIQDevCommOption::refresh_hrdevice_table()
{
    LONG answer = kLurOk;
    ELurStatus status = walk_rows(m_connection, kDeviceColumns, count_of(kDeviceColumns),
                                  [&](const CTIQRowValues &row, int32_t) {
        int32_t index = row.get_int(0);
        int32_t deviceStatus = row.get_int(2);
        // Both device tests come before the row limit, so they also work for a row that is no
        // longer kept. The mailbox counts only while it is running, which is stricter than the
        // test in refresh_monopolyt_mailboxBin.
        if (index == kMailboxDevice && deviceStatus == kDeviceRunning)
            m_data.mailbox = true;
        if (index == kRomVersionDevice) {
            // parse_version_value reads m_data.romVersion, so the text has to be stored first.
            row.get_text(1, m_data.romVersion, sizeof m_data.romVersion);
            // A ROM version in another form ends the refresh after this
            // table; the walk still keeps every row.
            answer = parse_version_value();
        }
        if (m_data.deviceCount < kTIQMaxDeviceRows) {
            TIQDeviceRow &stored = m_data.devices[m_data.deviceCount++];
            stored.index = index;
            stored.status = deviceStatus;
            row.get_text(1, stored.description, sizeof stored.description);
        }
    });
    if (status != kLurOk)
        return status;
    return answer;
}

LONG CTIQDevCommOption::refresh_input_tray_table()
{
    return walk_rows(m_connection, kInputColumns, count_of(kInputColumns),
                     [&](const CTIQRowValues &row, int32_t position) {
        int32_t type = row.get_int(0);
        LONG dimUnit = row.get_int(1);
        LONG feedDim = row.get_int(2);
        LONG xfeedDim = row.get_int(3);
        LONG sizeCode = kTIQMediumSizeNone;
        LONG direction = kTIQMediumDirectionUnknown;
        MediaDimensionToMediumSize(dimUnit, feedDim, xfeedDim, &sizeCode, &direction);
        LONG maxCapacity = -1;
        LONG level = -1;
        ConvertMediumLevel(row.get_int(4), row.get_int(5), row.get_int(6), &maxCapacity, &level);
        if (type == kInputTypeManual)
            m_data.manualInputTray = true;
        if (m_data.inputTrayCount >= kTIQMaxInputTrays)
            return;
        // get_option takes the place in this array, starting at 0, while tray.index is the
        // position in the walk. With row 2 unreadable, array place 1 holds the tray with index 3.
        TIQInputTrayRow &tray = m_data.inputTrays[m_data.inputTrayCount++];
        tray.index = position;
        tray.type = type;
        tray.mediaSize = sizeCode;
        tray.mediaDirection = direction;
        tray.maxCapacity = maxCapacity;
        tray.levelPercent = level;
        tray.feedDimChosen = feedDim;
        tray.xfeedDimChosen = xfeedDim;
        row.get_text(7, tray.name, sizeof tray.name);
        row.get_text(8, tray.description, sizeof tray.description);
        row.get_text(9, tray.mediaType, sizeof tray.mediaType);
    });
}

LONG CTIQDevCommOption::refresh_output_tray_table()
{
    return walk_rows(m_connection, kOutputColumns, count_of(kOutputColumns),
                     [&](const CTIQRowValues &row, int32_t position) {
        int32_t offsetStacking = row.get_int(2);
        if (offsetStacking == kOffsetStackingOn)
            m_data.offsetCatch = true;
        if (m_data.outputTrayCount >= kTIQMaxOutputTrays)
            return;
        TIQOutputTrayRow &tray = m_data.outputTrays[m_data.outputTrayCount++];
        tray.index = position;
        tray.type = row.get_int(0);
        tray.offsetStacking = offsetStacking;
        row.get_text(1, tray.name, sizeof tray.name);
    });
}

LONG CTIQDevCommOption::refresh_memory_size()
{
    int32_t size = -1;
    ELurStatus status = get_integer(m_connection, kMemorySize, true, &size);
    // A size that could not be read (no value: -1) stays 0.
    if (status == kLurOk && size >= 0)
        m_data.memorySizeKB = size;
    return status;
}

LONG CTIQDevCommOption::refresh_prt_media_table()
{
    return walk_rows(m_connection, kMediaPathColumns, count_of(kMediaPathColumns),
                     [&](const CTIQRowValues &row, int32_t) {
        // Any one row of type 3 or 4 sets the flag; if there is none, it stays false from the
        // clearing at the start of the refresh.
        int32_t type = row.get_int(0);
        if (type == kMediaPathLongEdgeDuplex || type == kMediaPathShortEdgeDuplex)
            m_data.duplexModule = true;
    });
}

LONG CTIQDevCommOption::refresh_netware_attributes()
{
    return get_text(m_connection, kNetWareName, false, m_data.netWareName, sizeof m_data.netWareName);
}

LONG CTIQDevCommOption::refresh_fax_attributes()
{
    // Without device 104 among the kept rows the printer is not asked: the fax fields stay cleared
    // and the refresh goes on, whereas a failed GET would have ended it.
    if (!has_device_index(kFaxDevice, nullptr))
        return kLurOk;
    int32_t values[3];
    ELurStatus status = get_integers(m_connection, kFaxAttributes, count_of(kFaxAttributes), false, values);
    if (status != kLurOk)
        return status;
    // Only 1 means that a kit is present; -1 for no value and any other number give false. Values
    // of 1, -1 and 200 give the ISDN kit, no line switch kit and 200 speed dials.
    m_data.isdnG4Kit = values[0] == 1;
    m_data.lineSwitchKit = values[1] == 1;
    if (values[2] >= 0)
        m_data.faxMaxSpeedDial = values[2];
    return kLurOk;
}

// No device test guards this reader, so it runs on every refresh that gets this far, and a failed
// GET of these settings ends the refresh.
LONG CTIQDevCommOption::refresh_kvt_hrdev_detail_setting()
{
    int32_t values[5];
    ELurStatus status = get_integers(m_connection, kDetailSettings, count_of(kDetailSettings), false, values);
    if (status != kLurOk)
        return status;
    // A negative setting is one the printer does not offer: it stays 0.
    int32_t *const targets[] = {&m_data.paperSizeGroup, &m_data.paperSize8K, &m_data.limitedColourPrint,
                                &m_data.minPasswordLength, &m_data.userPrompt};
    // Value i belongs to OID i of kDetailSettings and goes to target i. The OID list, both arrays
    // and this bound are all 5 long and must grow together, in the same order.
    for (size_t i = 0; i < 5; ++i) {
        if (values[i] >= 0)
            *targets[i] = values[i];
    }
    return kLurOk;
}

LONG CTIQDevCommOption::refresh_monopolyt_mailboxBin()
{
    // The device only needs to be present here; its status is not asked for. So mailboxBin can be
    // read although m_data.mailbox is false, when the device is not running.
    if (!has_device_index(kMailboxDevice, nullptr))
        return kLurOk;
    int32_t bin = -1;
    ELurStatus status = get_integer(m_connection, kMailboxBin, false, &bin);
    if (status == kLurOk && bin >= 0)
        m_data.mailboxBin = bin;
    return status;
}

LONG CTIQDevCommOption::refresh_finisher_booklet_info()
{
    if (!has_device_index(kBookletDevice, nullptr))
        return kLurOk;
    char text[256] = "";
    ELurStatus status = get_text(m_connection, kBookletInfo, false, text, sizeof text);
    if (status != kLurOk)
        return status;
    int impression = 0;
    // "Max Impression = 15" stores 15. A text that does not fit leaves 0 and still returns
    // success, unlike the ROM version, whose wrong form stops the refresh.
    if (sscanf(text, "Max Impression = %d", &impression) == 1)
        m_data.bookletImpression = impression;
    return kLurOk;
}
