// The table readers of CTIQDevInfo: storage, devices, printer status, input
// trays (also with the private tray column), output trays, toner, alerts.
//
// Each reader walks its table with all columns in lockstep, one row PDU per
// table row, and appends one record per readable row.  A row that lacks a
// column's value (a column that ended early) is skipped: its values belong
// to different rows.
#include <string.h>
#include "CTIQDevInfo.h"
#include "ILusPdu.h"
#include "TIQDevInfoSteps.h"

namespace {

// Columns in the order they are added and read; the first is the walk's root.
const char *const kStorageColumns[] = {
    "1.3.6.1.2.1.25.2.3.1.2",  // hrStorageType
    "1.3.6.1.2.1.25.2.3.1.4",  // hrStorageAllocationUnits
    "1.3.6.1.2.1.25.2.3.1.5",  // hrStorageSize
    "1.3.6.1.2.1.25.2.3.1.3",  // hrStorageDescr
};

// The position of a column in this array is the index that the lambda in read_device_table passes
// to the row's getters, so an entry added or moved here must be matched there. The same holds for
// the other column arrays and their readers.
const char *const kDeviceColumns[] = {
    "1.3.6.1.2.1.25.3.2.1.2",  // hrDeviceType
    "1.3.6.1.2.1.25.3.2.1.5",  // hrDeviceStatus
    "1.3.6.1.2.1.25.3.2.1.3",  // hrDeviceDescr
};

// The second column is an octet string, so read_printer_status takes index 1 with get_octets and
// not with get_int.
const char *const kPrinterColumns[] = {
    "1.3.6.1.2.1.25.3.5.1.1",  // hrPrinterStatus
    "1.3.6.1.2.1.25.3.5.1.2",  // hrPrinterDetectedErrorState
};

// prtInputEntry: ten integer columns, then five texts.
const char *const kInputColumns[] = {
    "1.3.6.1.2.1.43.8.2.1.2",  "1.3.6.1.2.1.43.8.2.1.3",  "1.3.6.1.2.1.43.8.2.1.4",
    "1.3.6.1.2.1.43.8.2.1.5",  "1.3.6.1.2.1.43.8.2.1.6",  "1.3.6.1.2.1.43.8.2.1.7",
    "1.3.6.1.2.1.43.8.2.1.8",  "1.3.6.1.2.1.43.8.2.1.9",  "1.3.6.1.2.1.43.8.2.1.10",
    "1.3.6.1.2.1.43.8.2.1.11", "1.3.6.1.2.1.43.8.2.1.12", "1.3.6.1.2.1.43.8.2.1.13",
    "1.3.6.1.2.1.43.8.2.1.18", "1.3.6.1.2.1.43.8.2.1.21", "1.3.6.1.2.1.43.8.2.1.22",
};

// This column has a walk of its own. If it stood in kInputColumns, a printer without it would give
// no readable row at all, since a row needs a binding for every column, and all its trays would be
// lost.
const char *const kPrivateTrayColumn[] = {"1.3.6.1.4.1.297.2.9999.43.8.2.1.2"};
// This equals what get_int gives for a binding without a number, so a tray whose private value is
// no number and a tray with no private row look the same to the user of the record.
constexpr int32_t kNoPrivateTrayValue = -1;

const char *const kOutputColumns[] = {
    "1.3.6.1.2.1.43.9.2.1.2",   // prtOutputType
    "1.3.6.1.2.1.43.9.2.1.6",   // prtOutputStatus
    "1.3.6.1.2.1.43.9.2.1.7",   // prtOutputName
    "1.3.6.1.2.1.43.9.2.1.12",  // prtOutputDescription
};

// Index 0 is the type that the reader filters on. The description stands last, at index 4,
// although its column number 6 is lower than those of the three columns before it.
const char *const kTonerColumns[] = {
    "1.3.6.1.2.1.43.11.1.1.5",  // prtMarkerSuppliesType
    "1.3.6.1.2.1.43.11.1.1.7",  // prtMarkerSuppliesSupplyUnit
    "1.3.6.1.2.1.43.11.1.1.8",  // prtMarkerSuppliesMaxCapacity
    "1.3.6.1.2.1.43.11.1.1.9",  // prtMarkerSuppliesLevel
    "1.3.6.1.2.1.43.11.1.1.6",  // prtMarkerSuppliesDescription
};
// Compared with index 0 of kTonerColumns as get_int returns it, so a row whose type is no number
// (-1) is dropped too.
constexpr int32_t kSupplyTypeToner = 3;

const char *const kAlertColumns[] = {
    "1.3.6.1.2.1.43.18.1.1.2",  // prtAlertSeverityLevel
    "1.3.6.1.2.1.43.18.1.1.4",  // prtAlertGroup
    "1.3.6.1.2.1.43.18.1.1.5",  // prtAlertGroupIndex
    "1.3.6.1.2.1.43.18.1.1.6",  // prtAlertLocation
    "1.3.6.1.2.1.43.18.1.1.7",  // prtAlertCode
    "1.3.6.1.2.1.43.18.1.1.8",  // prtAlertDescription
};

// Turns the list's yes-or-no answer into a status. It also keeps the lambdas to one return type:
// the one in read_toner_table returns kLurOk on one path and this result on the other, and deduced
// lambda returns must agree.
template <class T> ELurStatus append_to(CTIQRecordList<T> &list, const T &record)
{
    return list.append(record) ? kLurOk : kLurNoMemory;
}

}  // namespace

// The common path of the readers below. N is deduced from the array, so the column count follows
// the list by itself, and fill is run through tiq_for_each_row, whose status becomes the result.
template <size_t N, class Fill> ELurStatus CTIQDevInfo::read_table(const char *const (&columns)[N], Fill fill)
{
    ILusPduList *rows = nullptr;
    ELurStatus status = walk(columns, N, true, &rows);
    if (status != kLurOk)
        return status;
    // The status is held until the list is destroyed, so rows is freed whether or not a fill
    // failed. A fill must therefore copy what it needs and keep no pointer into the row.
    status = tiq_for_each_row(rows, columns, N, true, fill);
    rows->destroy();
    return status;
}

// A storage type missing from kStorageTypeTable gives code 0 and the record is still kept. Size
// counts allocation units, so units of 4096 and a size of 1000 stand for 4096000 bytes; both are
// stored as read and not multiplied here.
ELurStatus CTIQDevInfo::read_storage_table()
{
    return read_table(kStorageColumns, [this](const CTIQDevInfoRow &row) {
        TIQStorageInfo record;
        // Clears padding and any member not assigned below as well, so no indeterminate bytes
        // enter the list.
        memset(&record, 0, sizeof record);
        record.storageType = row.get_code(0, kStorageTypeTable, kStorageTypeRows);
        record.allocationUnits = row.get_int(1);
        record.size = row.get_int(2);
        row.get_text(3, record.description, sizeof record.description);
        return append_to(m_storage, record);
    });
}

ELurStatus CTIQDevInfo::read_device_table()
{
    return read_table(kDeviceColumns, [this](const CTIQDevInfoRow &row) {
        TIQDeviceInfo record;
        memset(&record, 0, sizeof record);
        record.deviceType = row.get_code(0, kDeviceTypeTable, kDeviceTypeRows);
        record.status = row.get_int(1);
        row.get_text(2, record.description, sizeof record.description);
        return append_to(m_devices, record);
    });
}

// There is one m_printer and no list, so with several readable rows each overwrites the one before
// and the last one stays. Without a readable row the lambda does not run and m_printer keeps its
// earlier contents.
ELurStatus CTIQDevInfo::read_printer_status()
{
    return read_table(kPrinterColumns, [this](const CTIQDevInfoRow &row) {
        m_printer.printerStatus = row.get_int(0);
        // An answer of the single octet 0x40 sets the first byte to 0x40 and the rest of the field
        // to zero.
        row.get_octets(1, m_printer.detectedErrorState, sizeof m_printer.detectedErrorState);
        return kLurOk;
    });
}

// Used by both tray readers. Indexes 0 to 9 are numbers and 10 to 14 are texts, in the order of
// kInputColumns; index 12 is column 18, because the array skips columns 14 to 17. Only the tray
// itself is cleared, so a record that encloses it must clear its other members first.
void CTIQDevInfo::fill_input_tray(const CTIQDevInfoRow &row, TIQInputTrayInfo *tray)
{
    memset(tray, 0, sizeof *tray);
    tray->type = row.get_int(0);
    tray->dimUnit = row.get_int(1);
    tray->mediaDimFeedDirDeclared = row.get_int(2);
    tray->mediaDimXFeedDirDeclared = row.get_int(3);
    tray->mediaDimFeedDirChosen = row.get_int(4);
    tray->mediaDimXFeedDirChosen = row.get_int(5);
    tray->capacityUnit = row.get_int(6);
    tray->maxCapacity = row.get_int(7);
    tray->currentLevel = row.get_int(8);
    tray->status = row.get_int(9);
    row.get_text(10, tray->mediaName, sizeof tray->mediaName);
    row.get_text(11, tray->name, sizeof tray->name);
    row.get_text(12, tray->description, sizeof tray->description);
    row.get_text(13, tray->mediaType, sizeof tray->mediaType);
    row.get_text(14, tray->mediaColor, sizeof tray->mediaColor);
}

ELurStatus CTIQDevInfo::read_input_tray_table()
{
    return read_table(kInputColumns, [this](const CTIQDevInfoRow &row) {
        TIQInputTrayInfo record;
        fill_input_tray(row, &record);
        return append_to(m_inputTrays, record);
    });
}

// Works in two passes: the trays go into m_inputTraysEx first, then a second walk writes
// privateTrayValue into the records already there.
ELurStatus CTIQDevInfo::read_input_tray_table_ex()
{
    ELurStatus status = read_table(kInputColumns, [this](const CTIQDevInfoRow &row) {
        TIQInputTrayInfoEx record;
        memset(&record, 0, sizeof record);
        fill_input_tray(row, &record.tray);
        return append_to(m_inputTraysEx, record);
    });
    if (status != kLurOk)
        return status;

    // The private column, paired with the trays by position.  A printer
    // without it keeps every tray, each with no private value; a walk that
    // cannot even be set up is a failure, and the trays then keep 0.
    bool walkFailed = false;
    ILusPduList *rows = nullptr;
    ELurStatus walked = walk(kPrivateTrayColumn, 1, false, &rows, &walkFailed);
    if (walked != kLurOk && !walkFailed)
        return walked;
    // Counts the trays that got their turn with a private row. With three trays and two private
    // rows it ends at 2, and the loop at the end gives tray 2 the value -1; after a failed walk it
    // stays 0 and every tray gets -1.
    size_t paired = 0;
    if (walked == kLurOk) {
        ILurListIterator *it = rows->create_iterator(&status);
        if (it == nullptr) {
            rows->destroy();
            return status != kLurOk ? status : kLurNoMemory;
        }
        // The count is tested before a PDU is fetched, so private rows beyond the last tray are
        // ignored and at() stays within the list.
        for (ILusPdu *pdu; paired < m_inputTraysEx.count() && (pdu = rows->get_at(it)) != nullptr;
             rows->advance(it)) {
            CTIQDevInfoRow row;
            // An unreadable private row still uses up its tray's position, so the rows after it
            // stay with their own trays.
            m_inputTraysEx.at(paired++)->privateTrayValue =
                row.take(pdu, kPrivateTrayColumn, 1) ? row.get_int(0) : kNoPrivateTrayValue;
        }
        rows->release_iterator(it);
        rows->destroy();
    }
    for (size_t i = paired; i < m_inputTraysEx.count(); ++i)
        m_inputTraysEx.at(i)->privateTrayValue = kNoPrivateTrayValue;
    // The answer depends on the trays alone: no tray is a failure, while missing private values
    // are not.
    return m_inputTraysEx.count() == 0 ? kLurFailed : kLurOk;
}

ELurStatus CTIQDevInfo::read_output_tray_table()
{
    return read_table(kOutputColumns, [this](const CTIQDevInfoRow &row) {
        TIQOutputTrayInfo record;
        memset(&record, 0, sizeof record);
        record.type = row.get_int(0);
        record.status = row.get_int(1);
        row.get_text(2, record.name, sizeof record.name);
        row.get_text(3, record.description, sizeof record.description);
        return append_to(m_outputTrays, record);
    });
}

ELurStatus CTIQDevInfo::read_toner_table()
{
    // The type is tested before a record is built, and a skipped row returns kLurOk because any
    // other status would report a failure for a normal supply.
    return read_table(kTonerColumns, [this](const CTIQDevInfoRow &row) {
        // Other supplies (waste toner, drums, ...) are no toner.
        if (row.get_int(0) != kSupplyTypeToner)
            return kLurOk;
        TIQTonerInfo record;
        memset(&record, 0, sizeof record);
        record.supplyUnit = row.get_int(1);
        record.maxCapacity = row.get_int(2);
        record.level = row.get_int(3);
        row.get_text(4, record.description, sizeof record.description);
        return append_to(m_toners, record);
    });
}

ELurStatus CTIQDevInfo::read_alert_table()
{
    return read_table(kAlertColumns, [this](const CTIQDevInfoRow &row) {
        TIQAlertInfo record;
        memset(&record, 0, sizeof record);
        record.severityLevel = row.get_int(0);
        record.group = row.get_int(1);
        record.groupIndex = row.get_int(2);
        record.location = row.get_int(3);
        record.code = row.get_int(4);
        row.get_text(5, record.description, sizeof record.description);
        return append_to(m_alerts, record);
    });
}
