/*
 * Reads a printer's tables over SNMP and hands them out as records. Init stores the connection;
 * open_request turns it into a request for a set of OIDs, and walk runs such a request into a list
 * of rows. Tables are served by pairs of calls: the counting call clears a record list, reads the
 * table again and gives the number of records, and the copying call then serves them by index from
 * memory. So the count has to come first. The printer record needs no count and is read anew by
 * its own call.
 */
#include "CTIQDevInfo.h"

#include <string.h>
#include "ILurGetData.h"
#include "ILusPdu.h"
#include "ITIQPluginUSM.h"
#include "LurLog.h"
#include "LurUsmParams.h"
#include "TIQDevInfoSteps.h"
#include "TIQFixedText.h"

namespace {

// 161 is the standard SNMP port; 36879, or 0x900F, is the socket number SNMP uses over IPX. Zero
// stays free to mean that no connection is stored, which open_request tests.
constexpr uint16_t kSnmpPortIP = 161;
constexpr uint16_t kSnmpPortIPX = 36879;

}  // namespace

void tiq_devinfo_log(const char *step)
{
    lur_log_print("TIQ", kError, "%s", step);
}

// In these three tables the code is the last number of the OID. No row uses 0, because
// lookup_oid_code returns that for an unknown OID.
const TIQOidCode CTIQDevInfo::kStorageTypeTable[] = {
    {"1.3.6.1.2.1.25.2.1.1", 1}, {"1.3.6.1.2.1.25.2.1.2", 2}, {"1.3.6.1.2.1.25.2.1.3", 3},
    {"1.3.6.1.2.1.25.2.1.4", 4}, {"1.3.6.1.2.1.25.2.1.5", 5}, {"1.3.6.1.2.1.25.2.1.6", 6},
    {"1.3.6.1.2.1.25.2.1.7", 7}, {"1.3.6.1.2.1.25.2.1.8", 8},
};
const size_t CTIQDevInfo::kStorageTypeRows = sizeof kStorageTypeTable / sizeof kStorageTypeTable[0];

// The rows up to 21 are Host Resources device types, with no entries for 7 to 9; those from 101 on
// lie under a private enterprise branch.
const TIQOidCode CTIQDevInfo::kDeviceTypeTable[] = {
    {"1.3.6.1.2.1.25.3.1.1", 1},         {"1.3.6.1.2.1.25.3.1.2", 2},
    {"1.3.6.1.2.1.25.3.1.3", 3},         {"1.3.6.1.2.1.25.3.1.4", 4},
    {"1.3.6.1.2.1.25.3.1.5", 5},         {"1.3.6.1.2.1.25.3.1.6", 6},
    {"1.3.6.1.2.1.25.3.1.10", 10},       {"1.3.6.1.2.1.25.3.1.11", 11},
    {"1.3.6.1.2.1.25.3.1.12", 12},       {"1.3.6.1.2.1.25.3.1.13", 13},
    {"1.3.6.1.2.1.25.3.1.14", 14},       {"1.3.6.1.2.1.25.3.1.15", 15},
    {"1.3.6.1.2.1.25.3.1.16", 16},       {"1.3.6.1.2.1.25.3.1.17", 17},
    {"1.3.6.1.2.1.25.3.1.18", 18},       {"1.3.6.1.2.1.25.3.1.19", 19},
    {"1.3.6.1.2.1.25.3.1.20", 20},       {"1.3.6.1.2.1.25.3.1.21", 21},
    {"1.3.6.1.4.1.253.8.52.2.101", 101}, {"1.3.6.1.4.1.253.8.52.2.102", 102},
    {"1.3.6.1.4.1.253.8.52.2.103", 103}, {"1.3.6.1.4.1.253.8.52.2.104", 104},
    {"1.3.6.1.4.1.253.8.52.2.105", 105}, {"1.3.6.1.4.1.253.8.52.2.106", 106},
    {"1.3.6.1.4.1.253.8.52.2.107", 107}, {"1.3.6.1.4.1.253.8.52.2.108", 108},
    {"1.3.6.1.4.1.253.8.52.2.109", 109}, {"1.3.6.1.4.1.253.8.52.2.151", 151},
    {"1.3.6.1.4.1.253.8.52.2.152", 152}, {"1.3.6.1.4.1.253.8.52.2.153", 153},
    {"1.3.6.1.4.1.253.8.52.2.154", 154}, {"1.3.6.1.4.1.253.8.52.2.201", 201},
    {"1.3.6.1.4.1.253.8.52.2.202", 202}, {"1.3.6.1.4.1.253.8.52.2.203", 203},
    {"1.3.6.1.4.1.253.8.52.2.204", 204}, {"1.3.6.1.4.1.253.8.52.2.205", 205},
    {"1.3.6.1.4.1.253.8.52.2.206", 206}, {"1.3.6.1.4.1.253.8.52.2.207", 207},
};
const size_t CTIQDevInfo::kDeviceTypeRows = sizeof kDeviceTypeTable / sizeof kDeviceTypeTable[0];

const TIQOidCode CTIQDevInfo::kJobTypeTable[] = {
    {"1.3.6.1.4.1.253.8.58.2.1", 1},   {"1.3.6.1.4.1.253.8.58.2.2", 2},   {"1.3.6.1.4.1.253.8.58.2.3", 3},
    {"1.3.6.1.4.1.253.8.58.2.4", 4},   {"1.3.6.1.4.1.253.8.58.2.5", 5},   {"1.3.6.1.4.1.253.8.58.2.6", 6},
    {"1.3.6.1.4.1.253.8.58.2.7", 7},   {"1.3.6.1.4.1.253.8.58.2.8", 8},   {"1.3.6.1.4.1.253.8.58.2.9", 9},
    {"1.3.6.1.4.1.253.8.58.2.10", 10}, {"1.3.6.1.4.1.253.8.58.2.11", 11}, {"1.3.6.1.4.1.253.8.58.2.12", 12},
};
const size_t CTIQDevInfo::kJobTypeRows = sizeof kJobTypeTable / sizeof kJobTypeTable[0];

CTIQDevInfo::CTIQDevInfo()
    : m_protocol(ILurNetworkAddress::kNoProtocol),
      m_address(),
      m_port(0),
      m_timeoutMs(0),
      m_retries(0),
      m_maxMsgSize(0),
      m_readCommunity(),
      m_readCommunitySet(false),
      m_writeCommunity(),
      m_printer(),
      m_standardCharSet(0),
      m_privateCharSet(0),
      m_version(-1),
      m_securityLevel(0),
      m_authProtocol(0),
      m_privProtocol(0),
      m_userName(nullptr),
      m_authPassPhrase(nullptr),
      m_privPassPhrase(nullptr),
      m_contextName(nullptr)
{
    tiq_copy_fixed_text(m_writeCommunity, "private");
}

// The user name, pass phrases and context name are not freed: Init keeps pointers that it got from
// the settings object.
CTIQDevInfo::~CTIQDevInfo() {}

ELurStatus CTIQDevInfo::Init(ILurNetworkAddress::EProtocol protocol, const char *address,
                             ITIQPluginUSM *settings, uint32_t timeoutMs, uint32_t retries, uint32_t maxMsgSize)
{
    uint16_t port = 0;
    if (protocol == ILurNetworkAddress::kIPv4 || protocol == ILurNetworkAddress::kIPv6)
        port = kSnmpPortIP;
    else if (protocol == ILurNetworkAddress::kIPX)
        port = kSnmpPortIPX;
    // A port still 0 means a protocol that is not supported. All tests run before the first
    // assignment, so a refused call leaves an earlier connection whole.
    if (port == 0 || address == nullptr || settings == nullptr)
        return kLurBadArgument;
    m_protocol = protocol;
    tiq_copy_fixed_text(m_address, address);
    m_port = port;
    m_timeoutMs = timeoutMs;
    m_retries = retries;
    m_maxMsgSize = maxMsgSize;
    m_version = settings->get_version();
    m_securityLevel = settings->get_security_level();
    m_authProtocol = settings->get_auth_protocol();
    m_privProtocol = settings->get_priv_protocol();
    // These four are kept as pointers, so the texts must live as long as requests are opened from
    // this object. The numbers above are taken once; a later change in settings needs a new Init.
    m_userName = settings->get_user_name();
    m_authPassPhrase = settings->get_auth_pass_phrase();
    m_privPassPhrase = settings->get_priv_pass_phrase();
    m_contextName = settings->get_context_name();
    return kLurOk;
}

void CTIQDevInfo::set_read_community(const char *text)
{
    tiq_copy_fixed_text(m_readCommunity, text);
    // Until this flag is set, open_request leaves the community of a reading request as the
    // request object has it.
    m_readCommunitySet = true;
}

void CTIQDevInfo::set_write_community(const char *text)
{
    tiq_copy_fixed_text(m_writeCommunity, text);
}

// Builds a request in four steps: create, community, connection, OIDs. On failure the request is
// destroyed here and the caller gets null with the reason in status; on success the caller owns
// the request and must destroy it.
ILurGetData *CTIQDevInfo::open_request(const char *const *oids, size_t count, bool writeCommunity,
                                       ELurStatus *status)
{
    ELurStatus err = kLurOk;
    ILurGetData *request = lur_create_get_data(&err);
    if (request == nullptr) {
        tiq_devinfo_log(kTIQLogCreate);
        lur_set_status(status, err != kLurOk ? err : kLurNoMemory);
        return nullptr;
    }
    if (writeCommunity)
        request->set_community(m_writeCommunity);
    else if (m_readCommunitySet)
        request->set_community(m_readCommunity);
    // Before Init there is no device to ask.
    if (m_port == 0) {
        err = kLurNotInitialized;
    } else {
        // Filled by position, so the order here must match the members of LurUsmParams; two
        // swapped numbers could compile without a warning.
        LurUsmParams usm = {m_userName,       m_securityLevel,  m_authProtocol, m_privProtocol,
                            m_authPassPhrase, m_privPassPhrase, m_contextName};
        // The request object counts time-out and retries as signed numbers;
        // the bits pass unchanged.
        err = request->init(m_address, m_protocol, m_port, m_version, &usm, static_cast<int32_t>(m_timeoutMs),
                            static_cast<int32_t>(m_retries), m_maxMsgSize);
    }
    if (err != kLurOk) {
        tiq_devinfo_log(kTIQLogInit);
        request->destroy();
        lur_set_status(status, err);
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        err = request->add_oid_string(oids[i], false);
        if (err != kLurOk) {
            tiq_devinfo_log(kTIQLogAddOid);
            request->destroy();
            lur_set_status(status, err);
            return nullptr;
        }
    }
    lur_set_status(status, kLurOk);
    return request;
}

// Walks the columns into a new list that the caller owns and must destroy. It starts from
// columns[0], so count must be at least 1. On failure rows is null. walkFailed, which may be null,
// becomes true only when the walk itself fails, which sets that case apart from a request or list
// that could not be made.
ELurStatus CTIQDevInfo::walk(const char *const *columns, size_t count, bool logWalk, ILusPduList **rows,
                             bool *walkFailed)
{
    *rows = nullptr;
    if (walkFailed != nullptr)
        *walkFailed = false;
    ELurStatus status = kLurOk;
    ILurGetData *request = open_request(columns, count, false, &status);
    if (request == nullptr)
        return status;
    ILusPduList *list = lus_create_pdu_list(&status);
    if (list == nullptr) {
        request->destroy();
        return status != kLurOk ? status : kLurNoMemory;
    }
    status = request->get_data(list, columns[0]);
    request->destroy();
    if (status != kLurOk) {
        // logWalk silences just this line; open_request logs its own failures regardless.
        if (logWalk)
            tiq_devinfo_log(kTIQLogGetData);
        if (walkFailed != nullptr)
            *walkFailed = true;
        list->destroy();
        return status;
    }
    *rows = list;
    return kLurOk;
}

int32_t CTIQDevInfo::lookup_oid_code(const char *text, const TIQOidCode *table, size_t rows)
{
    if (text == nullptr || table == nullptr)
        return 0;
    for (size_t i = 0; i < rows; ++i) {
        // The whole text must match: "1.3.6.1.2.1.25.2.1.4" gives 4 in the storage table, while
        // the same OID with one more number at the end gives 0.
        if (strcmp(text, table[i].oid) == 0)
            return table[i].code;
    }
    return 0;
}

// ---- Counting and copying ----------------------------------------------------

namespace {

// The caller's read runs while the arguments are evaluated; the list comes by reference, so its
// count is taken after the read. When the read fails, count keeps its old value.
template <class T> ELurStatus count_after(ELurStatus status, const CTIQRecordList<T> &list, int32_t *count)
{
    if (status == kLurOk)
        *count = static_cast<int32_t>(list.count());
    return status;
}

}  // namespace

ELurStatus CTIQDevInfo::get_number_of_storage_info(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    // The old records go before the read, so they are lost even if it fails; a null count is
    // refused earlier and leaves them. The other counting methods keep this order too.
    m_storage.clear();
    return count_after(read_storage_table(), m_storage, count);
}

ELurStatus CTIQDevInfo::get_number_of_device_info(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    m_devices.clear();
    return count_after(read_device_table(), m_devices, count);
}

ELurStatus CTIQDevInfo::get_number_of_input_tray_info(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    m_inputTrays.clear();
    return count_after(read_input_tray_table(), m_inputTrays, count);
}

ELurStatus CTIQDevInfo::get_number_of_input_tray_info_ex(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    m_inputTraysEx.clear();
    return count_after(read_input_tray_table_ex(), m_inputTraysEx, count);
}

ELurStatus CTIQDevInfo::get_number_of_output_tray_info(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    m_outputTrays.clear();
    return count_after(read_output_tray_table(), m_outputTrays, count);
}

ELurStatus CTIQDevInfo::get_number_of_toner_info(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    m_toners.clear();
    return count_after(read_toner_table(), m_toners, count);
}

ELurStatus CTIQDevInfo::get_number_of_alert_info(int32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    m_alerts.clear();
    return count_after(read_alert_table(), m_alerts, count);
}

ELurStatus CTIQDevInfo::get_storage_info(int32_t index, TIQStorageInfo *out) const
{
    // Serves the record from the list that the last count left and does not ask the printer, so
    // the data is as old as that call.
    return m_storage.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_device_info(int32_t index, TIQDeviceInfo *out) const
{
    return m_devices.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_input_tray_info(int32_t index, TIQInputTrayInfo *out) const
{
    return m_inputTrays.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_input_tray_info_ex(int32_t index, TIQInputTrayInfoEx *out) const
{
    return m_inputTraysEx.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_output_tray_info(int32_t index, TIQOutputTrayInfo *out) const
{
    return m_outputTrays.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_toner_info(int32_t index, TIQTonerInfo *out) const
{
    return m_toners.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_alert_info(int32_t index, TIQAlertInfo *out) const
{
    return m_alerts.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_job_info(int32_t index, TIQJobInfo *out) const
{
    return m_jobs.copy_out(index, out);
}

ELurStatus CTIQDevInfo::get_printer_info(TIQPrinterInfo *out)
{
    if (out == nullptr)
        return kLurBadArgument;
    // Clearing first keeps values of an earlier call out of fields that this reading does not
    // fill.
    memset(&m_printer, 0, sizeof m_printer);
    ELurStatus status = read_printer_status();
    // out is written only after success, so on an error the caller still has what was there
    // before.
    if (status == kLurOk)
        memcpy(out, &m_printer, sizeof m_printer);
    return status;
}
