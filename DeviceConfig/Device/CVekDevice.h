// The object behind a JOMVEK device handle: the driver's settings for one
// printer, the bindings of zeltrak5 and of the address-resolution library,
// the current printer, and the workers whose jobs outlived their dialog.
//
// The driver's thread calls the exports one at a time; set-up and search
// jobs run on worker threads and may outlive their progress dialog.  The
// current printer is guarded by one lock that is never held over a network
// wait: value and tray calls take a reference on the current record and call
// zeltrak5 outside the lock.
#pragma once

#include <windows.h>

#include <atomic>

#include "CAddResoDll.h"
#include "CIlvaneDll.h"
#include "CUiTools.h"
#include "CVekPrinter.h"
#include "JOMVEK.h"
#include "TIQ.h"
#include "VekHeap.h"

class CWorkerThread;

// Result of a job and end value of a progress dialog.
enum EVekJobResult {
    kVekJobOk = 0,
    kVekJobError = -1,
    kVekJobCancelled = -2,
    kVekJobTimedOut = -3,
    kVekJobNotFound = -5,
    kVekJobFailed = -6
};

class CVekDevice : public CVekHeapObject {
public:
    static constexpr int kMaxExcludeFilters = 256;
    static constexpr size_t kMaxFilterLength = 255;
    static constexpr size_t kMaxCommunityLength = 32;
    static constexpr size_t kMaxTryAddressLength = 41;

    CVekDevice(const char *resolverLibrary, const char *managementLibrary);
    virtual ~CVekDevice();

    // The module reference the device holds while it exists (null when the
    // extra load failed); the close path drops it only when it was taken.
    HMODULE ModuleReference() const { return m_moduleReference; }
    void SetModuleReference(HMODULE module) { m_moduleReference = module; }

    // Attributes and values (the exports).
    EVekStatus SetAttribute(const char *key, const void *value);
    EVekStatus GetValueBoolean(const char *option, uint16_t index, int16_t *value);
    EVekStatus GetValueInteger(const char *option, uint16_t index, int32_t *value);
    EVekStatus GetValueUInteger(const char *option, uint16_t index, uint32_t *value);
    EVekStatus GetValueString(const char *option, uint16_t index, char *value);
    EVekStatus GetNumberOfInputTrayInfo(int32_t *count);
    EVekStatus GetInputTrayInfo(uint16_t index, TIQInputTrayInfo *record);
    EVekStatus GetNumberOfInputTrayInfoEx(int32_t *count);
    EVekStatus GetInputTrayInfoEx(uint16_t index, TIQInputTrayInfoEx *record);

    // Selection (CVekDeviceSelect.cpp).
    EVekStatus SelectDevice(HWND parent, const char *portName, const char *displayName, const char *oidPrefix);
    EVekStatus SelectByPort();
    EVekStatus SelectForBrowser();
    EVekStatus SelectByTryAddress();
    // Shows the printer search wizard; answers the status it left.
    EVekStatus RunWizard(HWND parent);
    bool RetrieveInfo(HWND parent, const char *address, int32_t transport, int failureMessageId);
    EVekJobResult InitDevice(CWorkerThread *worker, const char *address, int32_t transport);
    EVekJobResult SearchDevices(CWorkerThread *worker, const char *broadcastAddress, int32_t kind, HWND listBox);
    int FindPass(TIQHandle handle, const char *broadcastAddress, int32_t transport, int32_t version,
                 CWorkerThread *worker, HWND listBox, int count);
    int ListDevices(TIQHandle handle, const char *broadcastAddress, int32_t transport, int32_t version,
                    CWorkerThread *worker, HWND listBox, int count);
    bool ProbeDevice(const char *address, int32_t transport, int32_t version, char *name);
    // One list line and its SNMP version, unless the list has that line.
    static bool AddListLine(HWND listBox, const char *line, int32_t version);
    bool SendCommunity(TIQHandle handle, const char *command);
    void FillDefaultUsm();
    // A copy of the device's SNMPv3 record, as the TIQ calls take it.
    TIQUsmParam UsmCopy();
    static bool IsNumericAddress(const char *text);
    static int32_t AddressKind(const char *text);

    // Status and messages.
    static EVekStatus MapStatus(int32_t libraryStatus);
    EVekStatus MapLastStatus() const { return MapStatus(m_tiq.LastStatus()); }
    EVekStatus StatusFromMessage(int messageId);
    void ShowWarning(HWND owner, int messageId);
    void ShowWarningFormat(HWND owner, int messageId, const char *text);
    EVekStatus ShowError(HWND owner, int messageId);
    EVekStatus Status() const { return m_status.load(); }
    void SetStatus(EVekStatus status) { m_status.store(status); }

    // Workers kept after their dialog returned while their thread still runs.
    void KeepWorker(CWorkerThread *worker);

    bool GetHostName(TIQHandle handle, int32_t transport, char *text);
    void SetSnmpVersion(int32_t version) { m_snmpMode.store(version == 2 ? 2 : 0); }
    int32_t GetSnmpVersion() const { return m_snmpMode.load() == 2 ? 2 : 1; }
    void SetCommunityFromUI(const WCHAR *wideText);
    bool CommunityGiven() const { return m_communityGiven; }
    const char *Community() const { return m_community; }
    // The wizard's choice of a listed printer: its SNMP mode (0 or 2) and
    // only that one from now on.
    void FixSnmpMode(int32_t mode);
    // The wizard's typed address without a read: it becomes the address
    // answered, the current printer stays, status 8.
    void SetAddressOnly(const char *address);
    void SetTryAddress(const char *text);

    CUiTools &Tools() { return m_tools; }
    CIlvaneDll &Tiq() { return m_tiq; }
    CAddResoDll &Resolver() { return m_resolver; }
    const char *DisplayName() const { return m_displayName; }
    uint32_t UiTimeout() const { return m_uiTimeoutMs; }
    int32_t Mode() const { return m_mode; }

private:
    CVekDevice(const CVekDevice &) = delete;
    CVekDevice &operator=(const CVekDevice &) = delete;

    // The current printer with a reference for the caller, or null.
    CVekPrinter *AcquirePrinter();
    void ReleasePrinter(CVekPrinter *printer);
    // Makes `printer` current (null: none) and drops the device's reference
    // on the one it replaces.
    void ReplacePrinter(CVekPrinter *printer);
    // Makes a set-up's printer current unless a selection began after the
    // set-up did; false (and the printer released) otherwise.
    bool InstallPrinter(CVekPrinter *printer, LONG selection, int32_t snmpMode);
    // Starts a selection; answers its number.
    LONG BeginSelection() { return InterlockedIncrement(&m_selection); }
    // A value call on the current printer: 7 without one.
    template <typename Call> EVekStatus WithPrinter(Call call);
    EVekStatus MediaColor(uint16_t index, char *value);
    // "_JOMVEK_NetworkAddress": in mode 2 an IPv6 address loses its zone
    // index for good and is answered in brackets.
    void NetworkAddress(char *value);
    void CutZoneIndex(char *address);

    CUiTools m_tools;
    CAddResoDll m_resolver;
    CIlvaneDll m_tiq;
    CWorkerThread *m_workers = nullptr;
    CVekPrinter *m_printer = nullptr;
    // The address answered for the current printer: the printer's own, or
    // one the wizard stored without reading it.  Guarded with m_printer.
    char m_address[256] = "";
    std::atomic<EVekStatus> m_status{kVekSuccess};
    int16_t m_mode = kVekSelectByPort;
    char m_tryAddress[kMaxTryAddressLength + 1] = "";
    char m_portName[256] = "";
    char m_displayName[256] = "";
    char m_modelFilter[256] = "";
    int32_t m_transport = kTIQTransportIPv4;
    uint32_t m_uiTimeoutMs = 60000;
    std::atomic<uint32_t> m_findTimeoutMs{2000};
    uint32_t m_findRetries = 0;
    uint32_t m_retrieveTimeoutMs = 3000;
    uint32_t m_retrieveRetries = 0;
    bool m_communityGiven = false;
    char m_community[kMaxCommunityLength + 2] = "";
    TIQUsmParam m_usm;
    std::atomic<int32_t> m_snmpMode{0};
    bool m_versionFixed = false;
    char *m_excludeFilters[kMaxExcludeFilters] = {};
    uint32_t m_excludeFilterCount = 0;

    CRITICAL_SECTION m_printerLock;
    LONG m_selection = 0;
    HMODULE m_moduleReference = nullptr;
};
