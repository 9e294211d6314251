/*
 * Replaces the TIQ device library in tests with functions that return canned data and note the
 * calls they get. A test calls fake_tiq_api first, which resets the shared record, fills in sample
 * trays and a toner and returns the function table; it then adjusts the record through fake_tiq.
 * Many functions first ask the record's failure method about a named step and return its non-zero
 * status in place of data. The handle is ignored and all state is global, so every user of the
 * table sees the same devices, settings and find position.
 */
#include "FakeTiq.h"

#include <string.h>

namespace tiqtool_test {
namespace {

FakeTiq g_fake;
// Only its address is used, as a non-null handle. Each init gives out the same one, so handles can
// be counted but not told apart.
int g_handleToken;

// Cuts text that is too long and leaves the result terminated: at most size - 1 characters are
// copied over a zeroed buffer. The size must be at least 1, since size - 1 would otherwise wrap to
// a huge number.
void copy_text(char *out, size_t size, const std::string &text)
{
    memset(out, 0, size);
    strncpy(out, text.c_str(), size - 1);
}

// Counts the handle so that a test can compare handlesMade with handlesFreed and notice one that
// wasn't released.
int32_t TIQ_CALL fake_init(TIQHandle *handle)
{
    ++g_fake.handlesMade;
    *handle = &g_handleToken;
    return 0;
}

void TIQ_CALL fake_uninit(TIQHandle)
{
    ++g_fake.handlesFreed;
}

// Records the call as "command=value", in calling order. Neither text may be null, as both are
// joined into a string.
int32_t TIQ_CALL fake_command(TIQHandle, const char *command, const char *value)
{
    g_fake.commands.push_back(std::string(command) + "=" + value);
    return 0;
}

// The conditional applies to the whole condition: IPv4 gives 1, IPv6 gives 1 only if the record
// says so, and any other transport gives 0.
int16_t TIQ_CALL fake_transport_available(int32_t transport)
{
    return transport == kTIQTransportIPv4 || (transport == kTIQTransportIPv6 && g_fake.ipv6Available) ? 1 : 0;
}

void TIQ_CALL fake_clear_filter(TIQHandle)
{
    g_fake.filters.clear();
}

// Prefixes are only recorded for the test to look at; fake_find doesn't apply them to its results.
int32_t TIQ_CALL fake_add_filter(TIQHandle, const char *prefix)
{
    g_fake.filters.push_back(prefix);
    return 0;
}

// The cursor of the last find.
std::vector<std::string> g_result;
// Index in g_result of the next device that fake_next will return.
size_t g_cursor;

// Starts a new search that fake_next then walks. The call is recorded before the failure check, so
// failed attempts show up in finds too. Any transport other than IPv4 is treated as IPv6.
int32_t TIQ_CALL fake_find(TIQHandle, const char *address, int32_t transport, int32_t, const TIQUsmParam *,
                           uint32_t, uint32_t, int32_t *found)
{
    g_fake.finds.push_back({transport, address != nullptr ? address : "(null)"});
    int32_t status = g_fake.failure(transport == kTIQTransportIPv4 ? "find IPv4" : "find IPv6");
    // Cleared before the status is checked, so a failed find leaves no devices of an earlier
    // search for fake_next to return. In that case found isn't written.
    g_result.clear();
    g_cursor = 0;
    if (status != 0)
        return status;
    g_result = transport == kTIQTransportIPv4 ? g_fake.ipv4Devices : g_fake.ipv6Devices;
    *found = static_cast<int32_t>(g_result.size());
    return 0;
}

// Returns 1 with all four texts filled, or 0 at the end with the buffers untouched. Each buffer
// must hold TIQ_DEVICE_TEXT_SIZE characters, because copy_text clears the full size.
int16_t TIQ_CALL fake_next(TIQHandle, char *address, char *model, char *reserved, char *oid)
{
    // In this mode the cursor doesn't move and the same address comes back on every call, so the
    // caller's loop ends only if it has a limit of its own.
    if (g_fake.endlessDevices) {
        copy_text(address, TIQ_DEVICE_TEXT_SIZE, "192.0.2.99");
    } else {
        if (g_cursor >= g_result.size())
            return 0;
        copy_text(address, TIQ_DEVICE_TEXT_SIZE, g_result[g_cursor++]);
    }
    copy_text(model, TIQ_DEVICE_TEXT_SIZE, "Model One");
    copy_text(reserved, TIQ_DEVICE_TEXT_SIZE, "");
    copy_text(oid, TIQ_DEVICE_TEXT_SIZE, "1.3.6.1.4.1.99.1");
    return 1;
}

int32_t TIQ_CALL fake_init_device(TIQHandle, const char *address, int32_t transport, int32_t, const TIQUsmParam *,
                                  uint32_t, uint32_t)
{
    g_fake.setUps.push_back({transport, address});
    return g_fake.failure("init device");
}

// Uses the same step name as fake_init_device, so one failure setting covers both the set-up and
// this check.
int16_t TIQ_CALL fake_supported(TIQHandle, const char *)
{
    return g_fake.failure("init device") == 0 ? 1 : 0;
}

int32_t TIQ_CALL fake_refresh(TIQHandle)
{
    return g_fake.failure("refresh");
}

int32_t TIQ_CALL fake_option_bool(TIQHandle, const char *keyword, uint16_t, int16_t *value)
{
    // The keyword is part of the step name, so a test can make a single option fail, such as
    // "option Scanner", while the others still answer.
    if (int32_t status = g_fake.failure(std::string("option ") + keyword))
        return status;
    *value = strcmp(keyword, "Scanner") == 0 ? 1 : 0;
    return 0;
}

int32_t TIQ_CALL fake_option_int(TIQHandle, const char *keyword, uint16_t index, int32_t *value)
{
    if (int32_t status = g_fake.failure(std::string("option ") + keyword))
        return status;
    // Tray positions count from 0 but their index values from 1, so position 0 gives 1. Keywords
    // not listed here give 7.
    if (strcmp(keyword, "NumberOfInputTray") == 0)
        *value = g_fake.inputTrays;
    else if (strcmp(keyword, "NumberOfOutputTray") == 0)
        *value = g_fake.outputTrays;
    else if (strcmp(keyword, "InputTrayIndex") == 0)
        *value = index + 1;
    else
        *value = 7;
    return 0;
}

int32_t TIQ_CALL fake_option_text(TIQHandle, const char *keyword, uint16_t index, char *value)
{
    if (int32_t status = g_fake.failure(std::string("option ") + keyword))
        return status;
    // Input tray names follow the same numbering: position 0 gives "Tray 1". Any other keyword
    // except SysName returns itself followed by " text", which shows in the caller's result which
    // option was read.
    std::string text = strcmp(keyword, "SysName") == 0 ? g_fake.sysName
                       : strcmp(keyword, "InputTrayName") == 0 ? "Tray " + std::to_string(index + 1)
                                                                : std::string(keyword) + " text";
    copy_text(value, TIQ_OPTION_TEXT_SIZE, text);
    return 0;
}

// Counts the records, not the inputTrays number that the option call reports, so a test can make
// the two disagree.
int32_t TIQ_CALL fake_input_count(TIQHandle, int32_t *count)
{
    if (int32_t status = g_fake.failure("input count"))
        return status;
    *count = static_cast<int32_t>(g_fake.inputRecords.size());
    return 0;
}

int32_t TIQ_CALL fake_input_record(TIQHandle, int32_t index, TIQInputTrayInfoEx *record)
{
    if (int32_t status = g_fake.failure("input record"))
        return status;
    // The negative check has to come first, because a negative index turned into size_t would
    // become a huge number. The record isn't written when the index is out of range.
    if (index < 0 || static_cast<size_t>(index) >= g_fake.inputRecords.size())
        return -11;
    *record = g_fake.inputRecords[static_cast<size_t>(index)];
    return 0;
}

int32_t TIQ_CALL fake_output_count(TIQHandle, int32_t *count)
{
    if (int32_t status = g_fake.failure("output count"))
        return status;
    *count = 1;
    return 0;
}

// Gives the same tray for any index; fake_output_count reports just one. The record is zeroed
// first, so the fields not set here read as 0.
int32_t TIQ_CALL fake_output_record(TIQHandle, int32_t, TIQOutputTrayInfo *record)
{
    memset(record, 0, sizeof(*record));
    copy_text(record->name, sizeof(record->name), "Centre Tray");
    return 0;
}

int32_t TIQ_CALL fake_toner_count(TIQHandle, int32_t *count)
{
    if (int32_t status = g_fake.failure("toner count"))
        return status;
    *count = static_cast<int32_t>(g_fake.tonerRecords.size());
    return 0;
}

// Has no failure step of its own, so a failing toner query has to be set up through "toner count".
int32_t TIQ_CALL fake_toner_record(TIQHandle, int32_t index, TIQTonerInfo *record)
{
    if (index < 0 || static_cast<size_t>(index) >= g_fake.tonerRecords.size())
        return -11;
    *record = g_fake.tonerRecords[static_cast<size_t>(index)];
    return 0;
}

int32_t TIQ_CALL fake_alert_count(TIQHandle, int32_t *count)
{
    if (int32_t status = g_fake.failure("alert count"))
        return status;
    *count = 1;
    return 0;
}

int32_t TIQ_CALL fake_alert_record(TIQHandle, int32_t, TIQAlertInfo *record)
{
    memset(record, 0, sizeof(*record));
    record->code = 807;
    copy_text(record->description, sizeof(record->description), "Tray 2: paper low");
    return 0;
}

int32_t TIQ_CALL fake_job_count(TIQHandle, uint32_t, int32_t *count)
{
    if (int32_t status = g_fake.failure("job count"))
        return status;
    *count = 1;
    return 0;
}

int32_t TIQ_CALL fake_job_record(TIQHandle, int32_t, TIQJobInfo *record)
{
    memset(record, 0, sizeof(*record));
    copy_text(record->jobId, sizeof(record->jobId), "P1001");
    record->jobState = 5;
    record->time10_10 = {2024, 12, 31, 0, 30, 45};
    return 0;
}

// The two answers differ, so a caller that mixes up the character sets gets a visibly wrong
// number.
int32_t TIQ_CALL fake_charset(TIQHandle, uint32_t which, int32_t *charSet)
{
    if (int32_t status = g_fake.failure("charset"))
        return status;
    *charSet = which == 0 ? 3 : 4;
    return 0;
}

// Builds a record with every field not named here set to zero. The samples below use it for a
// half-full tray, 275 of 550, and a full one, 50 of 50.
TIQInputTrayInfoEx input_tray(const char *name, int32_t level, int32_t max)
{
    TIQInputTrayInfoEx record;
    memset(&record, 0, sizeof(record));
    copy_text(record.tray.name, sizeof(record.tray.name), name);
    record.tray.currentLevel = level;
    record.tray.maxCapacity = max;
    record.tray.capacityUnit = 8;
    record.privateTrayValue = -1;
    return record;
}

}  // namespace

FakeTiq &fake_tiq()
{
    return g_fake;
}

// Has to run before a test adjusts the record, since anything set earlier is lost. The table it
// returns works on the global record, so changes made later through fake_tiq still take effect.
TiqToolApi fake_tiq_api()
{
    // Assigns into the existing object, so references obtained earlier from fake_tiq stay valid
    // and see the fresh state.
    g_fake = FakeTiq();
    g_fake.inputRecords = {input_tray("Tray 1", 275, 550), input_tray("Tray 2", 50, 50)};
    TIQTonerInfo toner;
    memset(&toner, 0, sizeof(toner));
    copy_text(toner.description, sizeof(toner.description), "Black Toner");
    toner.level = 80;
    toner.maxCapacity = 100;
    g_fake.tonerRecords = {toner};
    // The find position lives outside the record and needs its own reset, or fake_next could
    // return devices from an earlier test.
    g_result.clear();
    g_cursor = 0;

    TiqToolApi api;
    api.TIQInit = fake_init;
    api.TIQUnInit = fake_uninit;
    api.TIQCommandString = fake_command;
    api.TIQTransportAvailable = fake_transport_available;
    api.TIQFindClearFilter = fake_clear_filter;
    api.TIQFindAddFilter = fake_add_filter;
    api.TIQFindDeviceSNMPEx = fake_find;
    api.TIQGetDeviceNext = fake_next;
    api.TIQInitDeviceEx = fake_init_device;
    api.TIQIsSupportedOID = fake_supported;
    api.TIQRefreshOptions = fake_refresh;
    api.TIQGetOptionValueBoolean = fake_option_bool;
    api.TIQGetOptionValueInteger = fake_option_int;
    api.TIQGetOptionValueString = fake_option_text;
    api.TIQGetNumberOfInputTrayInfoEx = fake_input_count;
    api.TIQGetInputTrayInfoEx = fake_input_record;
    api.TIQGetNumberOfOutputTrayInfo = fake_output_count;
    api.TIQGetOutputTrayInfo = fake_output_record;
    api.TIQGetNumberOfTonerInfo = fake_toner_count;
    api.TIQGetTonerInfo = fake_toner_record;
    api.TIQGetNumberOfAlertInfo = fake_alert_count;
    api.TIQGetAlertInfo = fake_alert_record;
    api.TIQGetNumberOfJobInfo = fake_job_count;
    api.TIQGetJobInfo = fake_job_record;
    api.TIQGetCharSet = fake_charset;
    return api;
}

}  // namespace tiqtool_test
