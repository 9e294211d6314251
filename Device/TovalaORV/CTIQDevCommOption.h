// CTIQDevCommOption: the option reader common to the printers of this
// driver: system and NetWare names, controller ROM version, the devices of
// the Host Resources device table, input and output trays, memory size,
// duplex module, fax kits and a few private settings.  Abstract: the model
// reader (CTIQTovalaORVOption) adds the model test.
//
// Every reading makes its own get-data request for one GET or one table
// walk; the reader keeps only texts and numbers.  Exported from zeltrak5;
// the member signatures are part of the DLL's export table.
#pragma once
#include <stdint.h>
#include <windows.h>
#include "ITIQDevOption.h"
#include "TIQClassApi.h"
#include "TIQRequest.h"

// Row limits of the tables that a refresh keeps; further rows are read (and
// still set flags) but not kept.
constexpr int32_t kTIQMaxDeviceRows = 50;
constexpr int32_t kTIQMaxInputTrays = 20;
constexpr int32_t kTIQMaxOutputTrays = 20;

// One row of the Host Resources device table.
struct TIQDeviceRow {
    int32_t index;          // hrDeviceIndex
    int32_t status;         // hrDeviceStatus
    char description[64];   // hrDeviceDescr
};

// One input tray.
struct TIQInputTrayRow {
    int32_t index;          // 1-based position of the row in the walk
    int32_t type;           // prtInputType
    int32_t mediaSize;      // size code; kTIQMediumSizeNone when no size matched
    int32_t mediaDirection; // kTIQMediumDirection...
    int32_t maxCapacity;    // sheets, -1 unless counted in sheets
    int32_t levelPercent;   // -1 when unknown
    int32_t feedDimChosen;  // prtInputMediaDimFeedDirChosen
    int32_t xfeedDimChosen; // prtInputMediaDimXFeedDirChosen
    char name[64];          // prtInputName
    char description[256];  // prtInputDescription
    char mediaType[256];    // prtInputMediaType
};

// One output tray.
struct TIQOutputTrayRow {
    int32_t index;          // 1-based position of the row in the walk
    int32_t type;           // prtOutputType
    int32_t offsetStacking; // prtOutputOffsetStacking
    char name[64];          // prtOutputName
};

// What a refresh reads.  Cleared (texts empty, flags false, numbers 0, no
// rows) before every refresh.
struct TIQOptionData {
    char romVersion[64];
    char sysName[256];
    char netWareName[256];
    bool duplexModule;
    bool manualInputTray;
    bool offsetCatch;
    bool mailbox;
    bool isdnG4Kit;
    bool lineSwitchKit;
    int32_t memorySizeKB;
    int32_t faxMaxSpeedDial;
    int32_t romMajor;
    int32_t romMinor;
    int32_t romRevision;
    int32_t paperSizeGroup;
    int32_t paperSize8K;
    int32_t bookletImpression;
    int32_t limitedColourPrint;
    int32_t minPasswordLength;
    int32_t userPrompt;
    int32_t mailboxBin;
    int32_t deviceCount;
    TIQDeviceRow devices[kTIQMaxDeviceRows];
    int32_t inputTrayCount;
    TIQInputTrayRow inputTrays[kTIQMaxInputTrays];
    int32_t outputTrayCount;
    TIQOutputTrayRow outputTrays[kTIQMaxOutputTrays];
};

class TIQ_CLASS_API CTIQDevCommOption : public ITIQDevOption {
public:
    CTIQDevCommOption();
    CTIQDevCommOption(const CTIQDevCommOption &other);
    CTIQDevCommOption &operator=(const CTIQDevCommOption &other);
    ~CTIQDevCommOption() override;

    // Stores the connection: the address (cut to 63 characters), the SNMP
    // port of the protocol, the time-out and retries, and from settings the
    // version, security level and protocols by value and the four texts as
    // lent pointers.  kLurBadArgument, with nothing changed, for a protocol
    // other than kIPv4, kIPX, kIPv6, or a null address or settings.
    LONG Init(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
              ULONG timeoutMs, ULONG retries, ULONG maxMsgSize) override;
    void SetCommunityStr(const char *community) override;
    void destroy() override;
    // Clears the option data and runs the readers in order; the first
    // non-zero status stops the refresh and is the answer.
    LONG refresh_options() override;

    // By keyword (TIQOptionKeywords.h): kLurBadArgument for a null keyword
    // or value, kLurNotSupported for an unknown keyword, kLurIndexOutOfRange
    // for a row index outside the table; the value is written only on 0.
    LONG get_option(const char *keyword, LONG *value, int index) const override;
    // No keyword has an unsigned value: kLurNotSupported.
    LONG get_option(const char *keyword, ULONG *value, int index) const override;
    LONG get_option(const char *keyword, const char **value, int index) const override;
    LONG get_option(const char *keyword, bool *value, int index) const override;

protected:
    // Whether a kept device-table row has hrDeviceIndex index (the first
    // such row); its hrDeviceStatus goes to status when that is not null.
    bool has_device_index(int index, int *status) const;
    void initialize_data();
    // Reads the three numbers of the ROM version text; kLurFailed (and a
    // log line) when the text has another form.
    LONG parse_version_value();

    // The paper-size lookup and the level conversion of the input trays.
    static void MediaDimensionToMediumSize(LONG unit, LONG feedDim, LONG xfeedDim, LONG *sizeCode,
                                           LONG *direction);
    static void ConvertMediumLevel(LONG unit, LONG maxCapacity, LONG currentLevel, LONG *maxOut,
                                   LONG *percentOut);

    // The readers of refresh_options, in its order.
    LONG refresh_system_attributes();
    LONG refresh_hrdevice_table();
    LONG refresh_input_tray_table();
    LONG refresh_output_tray_table();
    LONG refresh_memory_size();
    LONG refresh_prt_media_table();
    LONG refresh_netware_attributes();
    LONG refresh_fax_attributes();
    LONG refresh_kvt_hrdev_detail_setting();
    LONG refresh_monopolyt_mailboxBin();
    LONG refresh_finisher_booklet_info();

    TIQConnection m_connection;
    TIQOptionData m_data;
};
