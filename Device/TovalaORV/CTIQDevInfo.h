// CTIQDevInfo: the device-information reader of one printer.  It reads the
// printer's status tables on demand and keeps the last reading of each as a
// list of the fixed-size records of the TIQ interface: storage, devices,
// printer status, input trays (also with the private tray column), output
// trays, toner, alerts and jobs; it also cancels a job and reads the
// printer's character sets.
//
// Counting calls (get_number_of_...) read their table anew over the network;
// copying calls only copy a record of the last reading, so a caller counts
// once and copies records 0 to count - 1.  Every request makes and destroys
// its own get-data request object.  Each failing request step writes one
// line naming the step to the module "TIQ" at level kError.
//
//   CTIQDevInfo *info = new (std::nothrow) CTIQDevInfo;
//   info->set_read_community("public");
//   info->Init(ILurNetworkAddress::kIPv4, "192.0.2.10", settings, 3000, 1, 0);
//   int32_t n = 0;
//   if (info->get_number_of_toner_info(&n) == kLurOk)
//       for (int32_t i = 0; i < n; ++i) info->get_toner_info(i, &toner);
//   delete info;
//
// Used by the thread that holds the management handle; no lock.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <windows.h>
#include "CTIQDevInfoRow.h"
#include "ELurStatus.h"
#include "ILurList.h"
#include "ILurNetworkAddress.h"
#include "TIQ.h"
#include "TIQRecordList.h"

class ILurGetData;
class ITIQPluginUSM;

class CTIQDevInfo {
public:
    CTIQDevInfo();
    virtual ~CTIQDevInfo();

    // Stores the connection: the address (cut to 63 characters), the port of
    // the protocol (161 for kIPv4 and kIPv6, 36879 for kIPX), the numbers,
    // the version, level and protocols copied from settings and its four
    // texts lent.  kLurBadArgument (nothing changed) for another protocol or
    // a null address or settings.  No network traffic.
    ELurStatus Init(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
                    uint32_t timeoutMs, uint32_t retries, uint32_t maxMsgSize);
    // The read community of every request (cut to 255 characters); without
    // it requests use the request object's "public".
    void set_read_community(const char *text);
    // The community of the job cancel (cut to 255 characters), "private"
    // until set.
    void set_write_community(const char *text);

    // Table readers: each walks its table and appends to its list.
    ELurStatus read_storage_table();
    ELurStatus read_device_table();
    ELurStatus read_input_tray_table();
    ELurStatus read_input_tray_table_ex();
    ELurStatus read_output_tray_table();
    ELurStatus read_toner_table();
    ELurStatus read_alert_table();
    // Fills the printer status; the last row of the table wins.
    ELurStatus read_printer_status();

    // Counting: empties the list, runs its reader and, when it succeeded,
    // stores the number of records.
    ELurStatus get_number_of_storage_info(int32_t *count);
    ELurStatus get_number_of_device_info(int32_t *count);
    ELurStatus get_number_of_input_tray_info(int32_t *count);
    // kLurFailed when the printer has no input tray.
    ELurStatus get_number_of_input_tray_info_ex(int32_t *count);
    ELurStatus get_number_of_output_tray_info(int32_t *count);
    ELurStatus get_number_of_toner_info(int32_t *count);
    ELurStatus get_number_of_alert_info(int32_t *count);

    // Copying: kLurIndexOutOfRange (nothing copied) for an index, taken as
    // unsigned, not below the count of the last reading.
    ELurStatus get_storage_info(int32_t index, TIQStorageInfo *out) const;
    ELurStatus get_device_info(int32_t index, TIQDeviceInfo *out) const;
    ELurStatus get_input_tray_info(int32_t index, TIQInputTrayInfo *out) const;
    ELurStatus get_input_tray_info_ex(int32_t index, TIQInputTrayInfoEx *out) const;
    ELurStatus get_output_tray_info(int32_t index, TIQOutputTrayInfo *out) const;
    ELurStatus get_toner_info(int32_t index, TIQTonerInfo *out) const;
    ELurStatus get_alert_info(int32_t index, TIQAlertInfo *out) const;
    // Reads the printer status anew; copies it only on success.
    ELurStatus get_printer_info(TIQPrinterInfo *out);

    // Jobs.  which: TIQ_JOBS_ALL, TIQ_JOBS_NOT_STATE_17 or TIQ_JOBS_STATE_17
    // (kLurBadArgument otherwise).  The private character set, which selects
    // the language of the display texts, is read first while it is 0.
    ELurStatus get_number_of_job_info(int32_t which, int32_t *count);
    ELurStatus get_job_info(int32_t index, TIQJobInfo *out) const;
    ELurStatus read_job_table(int32_t which);
    // The printer's display text of a coded value into a 256-byte field
    // (cleared first; it stays empty when the printer has no such text, and
    // a negative value has none).
    ELurStatus get_localized_string(uint32_t index, int32_t value, char *out);
    // The job identifier of a job-table instance (class, length, octets)
    // into a 256-byte field; kLurValueOutOfRange for an octet above 255.
    static ELurStatus decode_job_id(const char *instance, char *out);
    // The instance of the job cancel, "101." and the job id's index form
    // with its length, into a 256-byte field; kLurBadArgument when it would
    // not fit.
    static ELurStatus encode_job_id(const char *jobId, char *out);
    // Cancels the job by a SET through the write community; kLurNotFound
    // when the printer refuses it.
    ELurStatus cancel_job(const char *jobId);

    // Character sets, read anew by each call.  which: TIQ_CHARSET_STANDARD or
    // TIQ_CHARSET_PRIVATE.  Nothing is copied on failure.
    ELurStatus get_char_set(int32_t which, int32_t *out);
    // Walks column first; each row's value v and first instance number i
    // give the character set second.i.v, which overwrites *out (the last row
    // wins).  A character set that cannot be read counts as absent: 0.
    ELurStatus read_char_set(const char *first, const char *second, int32_t *out);
    // GET of the integer column.index.value into *out (0 when the GET fails
    // or the printer has none).
    ELurStatus get_indexed_int(const char *column, uint32_t index, int32_t value, int32_t *out);

    // An SNMP DateAndTime read by position: the octets that the value lacks
    // count as 0; octets after the seventh are ignored.
    static void unpack_date_time(const unsigned char *octets, size_t length, TIQDateTime *out);

    // Exact whole-text lookup of a dotted OID text; 0 when not in the table.
    static int32_t lookup_oid_code(const char *text, const TIQOidCode *table, size_t rows);

    static const TIQOidCode kStorageTypeTable[];
    static const size_t kStorageTypeRows;
    static const TIQOidCode kDeviceTypeTable[];
    static const size_t kDeviceTypeRows;
    static const TIQOidCode kJobTypeTable[];
    static const size_t kJobTypeRows;

private:
    CTIQDevInfo(const CTIQDevInfo &) = delete;
    CTIQDevInfo &operator=(const CTIQDevInfo &) = delete;

    // A request object for the connection with the OIDs added (instance-less),
    // the read community or the write community set; null with *status on
    // failure, its step logged.
    ILurGetData *open_request(const char *const *oids, size_t count, bool writeCommunity, ELurStatus *status);
    // Walks the table whose columns are given (the first is the root) and
    // hands out its rows, owned by the caller; logWalk: whether a failed
    // walk writes its line; *walkFailed tells a failure of the walk itself
    // from one of its set-up.
    ELurStatus walk(const char *const *columns, size_t count, bool logWalk, ILusPduList **rows,
                    bool *walkFailed = nullptr);
    // Walks the table of these columns and calls fill for each readable row;
    // the rows are released afterwards whatever happened (defined where the
    // table readers are).
    template <size_t N, class Fill> ELurStatus read_table(const char *const (&columns)[N], Fill fill);
    // Fills one input-tray record from a row of the input-tray walk.
    static void fill_input_tray(const CTIQDevInfoRow &row, TIQInputTrayInfo *tray);
    // One row of the job walk into a record; fails when a name, a display
    // text or the job id cannot be read.
    ELurStatus fill_job(const CTIQDevInfoRow &row, TIQJobInfo *job);

    ILurNetworkAddress::EProtocol m_protocol;
    char m_address[64];
    uint16_t m_port;
    uint32_t m_timeoutMs;
    uint32_t m_retries;
    uint32_t m_maxMsgSize;
    char m_readCommunity[256];
    bool m_readCommunitySet;
    char m_writeCommunity[256];
    CTIQRecordList<TIQStorageInfo> m_storage;
    CTIQRecordList<TIQDeviceInfo> m_devices;
    TIQPrinterInfo m_printer;
    CTIQRecordList<TIQInputTrayInfo> m_inputTrays;
    CTIQRecordList<TIQInputTrayInfoEx> m_inputTraysEx;
    CTIQRecordList<TIQOutputTrayInfo> m_outputTrays;
    CTIQRecordList<TIQTonerInfo> m_toners;
    CTIQRecordList<TIQAlertInfo> m_alerts;
    CTIQRecordList<TIQJobInfo> m_jobs;
    int32_t m_standardCharSet;
    int32_t m_privateCharSet;
    int32_t m_version;
    int32_t m_securityLevel;
    int32_t m_authProtocol;
    int32_t m_privProtocol;
    const char *m_userName;
    const char *m_authPassPhrase;
    const char *m_privPassPhrase;
    const char *m_contextName;
};
