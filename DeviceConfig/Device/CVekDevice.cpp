/*
 * Keeps one device's settings, its current printer and its unfinished jobs, and answers value and
 * tray queries from them. Settings arrive through SetAttribute and are read later by the set-up
 * and search jobs. A finished set-up hands its printer record to InstallPrinter. Value calls then
 * borrow that record through AcquirePrinter, call zeltrak5 outside the lock and give the record
 * back with ReleasePrinter, where the last holder closes the handle. The current record and the
 * answered address change together under m_printerLock. Library results pass through MapStatus on
 * their way to the caller.
 */
#include "CVekDevice.h"

#include <string.h>

#include "CWorkerThread.h"
#include "VekModule.h"
#include "UiText.h"
#include "resource.h"

CVekDevice::CVekDevice(const char *resolverLibrary, const char *managementLibrary)
    : m_tools(g_hModule), m_resolver(resolverLibrary), m_tiq(managementLibrary)
{
    // m_usm has no initializer of its own. UsmCopy may hand it to an SNMPv1 call before
    // FillDefaultUsm has ever run, so it must hold defined bytes from the start.
    memset(&m_usm, 0, sizeof m_usm);
    InitializeCriticalSection(&m_printerLock);
}

CVekDevice::~CVekDevice()
{
    // The oldest kept worker is waited for first (each destroys the one it
    // links to before it waits for its own thread).
    delete m_workers;
    m_workers = nullptr;
    // Comes after the workers have ended, because a late job could still install a printer, and
    // before the lock goes, because both the exchange and the release enter it.
    ReplacePrinter(nullptr);
    for (uint32_t i = 0; i < m_excludeFilterCount; ++i)
        VekFree(m_excludeFilters[i]);
    m_excludeFilterCount = 0;
    DeleteCriticalSection(&m_printerLock);
    // The members end in reverse order: zeltrak5 is unloaded, then the
    // resolver (WaitForRunningThreads first), then the UI tools.
}

// ---- Attributes -------------------------------------------------------------

EVekStatus CVekDevice::SetAttribute(const char *key, const void *value)
{
    // Each key reads its value as its own type: a 16-bit value is never
    // read as 32 bits.
    const auto number = [value] { return *static_cast<const int32_t *>(value); };
    // Only the pointer is converted here. The characters are read in the branches whose key
    // carries a text, so a numeric value is never scanned for a NUL.
    const char *text = static_cast<const char *>(value);
    if (strcmp(key, JOMVEK_ATTR_LANG_ID) == 0) {
        m_tools.SetLanguage(*static_cast<const uint16_t *>(value));
    } else if (strcmp(key, JOMVEK_ATTR_UI_TIMEOUT) == 0) {
        // The attribute counts seconds and the member milliseconds: 60 becomes 60000. The find and
        // retrieve timeouts below are converted in the same way.
        m_uiTimeoutMs = static_cast<uint32_t>(number()) * 1000u;
    } else if (strcmp(key, JOMVEK_ATTR_FIND_TIMEOUT) == 0) {
        m_findTimeoutMs.store(static_cast<uint32_t>(number()) * 1000u);
    } else if (strcmp(key, JOMVEK_ATTR_FIND_RETRIES) == 0) {
        m_findRetries = static_cast<uint32_t>(number());
    } else if (strcmp(key, JOMVEK_ATTR_RETR_TIMEOUT) == 0) {
        m_retrieveTimeoutMs = static_cast<uint32_t>(number()) * 1000u;
    } else if (strcmp(key, JOMVEK_ATTR_RETR_RETRIES) == 0) {
        m_retrieveRetries = static_cast<uint32_t>(number());
    } else if (strcmp(key, JOMVEK_ATTR_MODE) == 0) {
        m_mode = *static_cast<const int16_t *>(value);
    } else if (strcmp(key, JOMVEK_ATTR_TRY_ADDRESS) == 0) {
        SetTryAddress(text);
    } else if (strcmp(key, JOMVEK_ATTR_COMMUNITY) == 0) {
        // A text of 32 characters is accepted and one of 33 is refused, which leaves the earlier
        // community in place. An empty text is accepted too and counts as given; SendCommunity
        // then sends "public".
        if (strlen(text) > kMaxCommunityLength)
            return kVekInvalidParameter;
        UiCopyText(m_community, static_cast<int>(sizeof m_community), text);
        m_communityGiven = true;
    } else if (strcmp(key, JOMVEK_ATTR_SNMP_VERSION) == 0) {
        // Zero changes nothing, so a set-up goes on trying both versions. The value 2 is stored as
        // mode 2 and any other as mode 0, and from then on InitDevice tries just that version.
        if (number() != 0) {
            SetSnmpVersion(number());
            m_versionFixed = true;
        }
    } else if (strcmp(key, JOMVEK_ATTR_EXCLUDE_FILTER) == 0) {
        if (strlen(text) > kMaxFilterLength || m_excludeFilterCount >= kMaxExcludeFilters)
            return kVekInvalidParameter;
        // The device owns this copy until its destructor frees it, so the caller's text may go
        // away after the call.
        char *copy = static_cast<char *>(VekAlloc(kMaxFilterLength + 1));
        if (copy == nullptr)
            return kVekOutOfMemory;
        UiCopyText(copy, static_cast<int>(kMaxFilterLength + 1), text);
        // The count grows only once the slot holds a filled copy. The destructor and SearchDevices
        // walk exactly the first m_excludeFilterCount slots and need no null test.
        m_excludeFilters[m_excludeFilterCount++] = copy;
    } else {
        return kVekUnknownName;
    }
    return kVekSuccess;
}

void CVekDevice::SetTryAddress(const char *text)
{
    UiCopyText(m_tryAddress, static_cast<int>(sizeof m_tryAddress), text);
}

void CVekDevice::SetCommunityFromUI(const WCHAR *wideText)
{
    char converted[kMaxCommunityLength + 1];
    // The length -1 makes the conversion include and count the NUL: 32 single-byte characters give
    // 33 and just fit, and an empty text gives 1 and clears the community. A failed conversion
    // leaves the earlier one.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wideText, -1, converted, sizeof converted, nullptr, nullptr);
    if (bytes <= 0)
        return;  // empty, or more than 32 bytes and its NUL
    UiCopyText(m_community, static_cast<int>(sizeof m_community), converted);
}

// ---- The current printer ----------------------------------------------------

CVekPrinter *CVekDevice::AcquirePrinter()
{
    // Reading the pointer and raising the count must be one step. Otherwise another thread could
    // replace the printer and drop its last reference in between, and the caller would get a
    // deleted record.
    EnterCriticalSection(&m_printerLock);
    CVekPrinter *printer = m_printer;
    if (printer != nullptr)
        ++printer->references;
    LeaveCriticalSection(&m_printerLock);
    return printer;
}

void CVekDevice::ReleasePrinter(CVekPrinter *printer)
{
    if (printer == nullptr)
        return;
    EnterCriticalSection(&m_printerLock);
    // The zero test uses the value obtained under the lock, so exactly one of several releasing
    // threads sees the last reference and closes the handle.
    const bool last = --printer->references == 0;
    LeaveCriticalSection(&m_printerLock);
    if (last) {
        // The handle is closed outside the lock, so other threads are not held up by the library.
        // No one else can reach the record at this point.
        m_tiq.TIQUnInit(printer->handle);
        delete printer;
    }
}

void CVekDevice::ReplacePrinter(CVekPrinter *printer)
{
    EnterCriticalSection(&m_printerLock);
    // The old record is only remembered here and released after the lock is left. If a value call
    // still holds it, the handle stays open until that call ends.
    CVekPrinter *old = m_printer;
    m_printer = printer;
    UiCopyText(m_address, static_cast<int>(sizeof m_address), printer != nullptr ? printer->address : "");
    LeaveCriticalSection(&m_printerLock);
    ReleasePrinter(old);
}

bool CVekDevice::InstallPrinter(CVekPrinter *printer, LONG selection, int32_t snmpMode)
{
    EnterCriticalSection(&m_printerLock);
    // The number is compared under the same lock as the exchange. If a newer selection begins just
    // after the comparison, the ReplacePrinter(nullptr) in its InitDevice waits for the lock and
    // then removes this printer again.
    const bool current = selection == m_selection;
    CVekPrinter *old = nullptr;
    if (current) {
        old = m_printer;
        m_printer = printer;
        UiCopyText(m_address, static_cast<int>(sizeof m_address), printer->address);
        m_transport = printer->transport;
        m_snmpMode.store(snmpMode);
    }
    LeaveCriticalSection(&m_printerLock);
    // Ownership of the new record passes to this method either way: one reference is dropped, on
    // the replaced printer when the new one was installed, or on the new one when it came too
    // late.
    ReleasePrinter(current ? old : printer);
    return current;
}

// ---- Values -----------------------------------------------------------------

EVekStatus CVekDevice::MapStatus(int32_t libraryStatus)
{
    switch (libraryStatus) {
    case 0:
        return kVekSuccess;
    case -5:
        return kVekUnknownName;
    case -2:
        return kVekInvalidParameter;
    case 3:
        return kVekOutOfMemory;
    // Codes without a case of their own, such as -1, end up as an internal error.
    default:
        return kVekInternalError;
    }
}

template <typename Call> EVekStatus CVekDevice::WithPrinter(Call call)
{
    CVekPrinter *printer = AcquirePrinter();
    if (printer == nullptr)
        return kVekNoPrinter;
    // The reference is held across the whole call, so a selection on another thread can replace
    // the printer but cannot close the handle in use. The lambda must therefore not keep the
    // record beyond its return.
    const EVekStatus status = call(printer);
    ReleasePrinter(printer);
    return status;
}

EVekStatus CVekDevice::GetValueBoolean(const char *option, uint16_t index, int16_t *value)
{
    return WithPrinter([&](CVekPrinter *p) {
        return MapStatus(m_tiq.TIQGetOptionValueBoolean(p->handle, option, index, value));
    });
}

EVekStatus CVekDevice::GetValueInteger(const char *option, uint16_t index, int32_t *value)
{
    // Answered from the device's own setting, so this option works without a current printer.
    // Modes 0 and 2 are answered as 1 and 2.
    if (strcmp(option, JOMVEK_OPT_SNMP_VERSION) == 0) {
        *value = GetSnmpVersion();
        return kVekSuccess;
    }
    return WithPrinter([&](CVekPrinter *p) {
        return MapStatus(m_tiq.TIQGetOptionValueInteger(p->handle, option, index, value));
    });
}

EVekStatus CVekDevice::GetValueUInteger(const char *option, uint16_t index, uint32_t *value)
{
    return WithPrinter([&](CVekPrinter *p) {
        return MapStatus(m_tiq.TIQGetOptionValueUInteger(p->handle, option, index, value));
    });
}

EVekStatus CVekDevice::GetValueString(const char *option, uint16_t index, char *value)
{
    if (strcmp(option, JOMVEK_OPT_NETWORK_ADDRESS) == 0) {
        NetworkAddress(value);
        return kVekSuccess;
    }
    if (strcmp(option, JOMVEK_OPT_COMMUNITY) == 0) {
        // The caller's buffer must hold 256 bytes; the other locally filled strings rely on the
        // same size.
        UiCopyText(value, 256, m_community);
        return kVekSuccess;
    }
    if (strcmp(option, JOMVEK_OPT_HOST_NAME) == 0) {
        return WithPrinter([&](CVekPrinter *p) {
            // MapLastStatus reads the result the library binding kept, so no other zeltrak5 call
            // may come between the failed read and this mapping.
            return GetHostName(p->handle, p->transport, value) ? kVekSuccess : MapLastStatus();
        });
    }
    if (strcmp(option, JOMVEK_OPT_MEDIA_COLOR) == 0)
        return MediaColor(index, value);
    return WithPrinter([&](CVekPrinter *p) {
        return MapStatus(m_tiq.TIQGetOptionValueString(p->handle, option, index, value));
    });
}

EVekStatus CVekDevice::MediaColor(uint16_t index, char *value)
{
    return WithPrinter([&](CVekPrinter *p) {
        // The tray table is read once per handle: a printer made current
        // later has its own record and reads its own table.
        if (!p->trayTableRead) {
            int32_t count = 0;
            const int32_t status = m_tiq.TIQGetNumberOfInputTrayInfo(p->handle, &count);
            if (status != 0)
                return MapStatus(status);
            // Set only after a successful read. A failed one returns before this line, and the
            // next request for a media colour tries the table again.
            p->trayTableRead = true;
        }
        TIQInputTrayInfo tray;
        const int32_t status = m_tiq.TIQGetInputTrayInfo(p->handle, index, &tray);
        if (status != 0)
            return MapStatus(status);
        // The extra byte ends the text even when the colour fills the whole field of the record
        // and leaves no room there for a NUL.
        char color[sizeof tray.mediaColor + 1];
        memcpy(color, tray.mediaColor, sizeof tray.mediaColor);
        color[sizeof tray.mediaColor] = '\0';
        UiCopyText(value, 256, color);
        return kVekSuccess;
    });
}

void CVekDevice::CutZoneIndex(char *address)
{
    if (char *zone = strchr(address, '%'))
        *zone = '\0';
}

void CVekDevice::NetworkAddress(char *value)
{
    EnterCriticalSection(&m_printerLock);
    // Two colons tell an IPv6 address from an IPX one, which has a single colon, and from IPv4,
    // which has none.
    const char *colon = strchr(m_address, ':');
    if (m_mode == kVekSelectForBrowser && colon != nullptr && strchr(colon + 1, ':') != nullptr) {
        // The cut changes m_address itself, which is why it happens under the lock. For example,
        // "fe80::1%12" is stored as "fe80::1" and answered as "[fe80::1]".
        CutZoneIndex(m_address);
        char bracketed[256];
        // At most 253 characters, two brackets and the NUL make exactly the 256 bytes of the
        // buffer.
        wsprintfA(bracketed, "[%.253s]", m_address);
        UiCopyText(value, 256, bracketed);
    } else {
        UiCopyText(value, 256, m_address);
    }
    LeaveCriticalSection(&m_printerLock);
}

void CVekDevice::SetAddressOnly(const char *address)
{
    EnterCriticalSection(&m_printerLock);
    UiCopyText(m_address, static_cast<int>(sizeof m_address), address);
    LeaveCriticalSection(&m_printerLock);
    SetStatus(kVekAddressOnly);
}

void CVekDevice::FixSnmpMode(int32_t mode)
{
    // With the version fixed, mode 0 limits later set-ups to the SNMPv1 attempt and mode 2 to the
    // SNMPv3 attempt.
    m_snmpMode.store(mode == 2 ? 2 : 0);
    m_versionFixed = true;
}

bool CVekDevice::GetHostName(TIQHandle handle, int32_t transport, char *text)
{
    // The name is stored under a different option for each network: IP printers answer SysName,
    // the others NetWareSAPUnitName.
    const bool ip = transport == kTIQTransportIPv4 || transport == kTIQTransportIPv6;
    return m_tiq.TIQGetOptionValueString(handle, ip ? "SysName" : "NetWareSAPUnitName", 0, text) == 0;
}

// ---- Input trays ------------------------------------------------------------

// Without a current printer the TIQ call gets a null handle, which zeltrak5
// refuses with -2 (or -1 when it cannot be loaded).
#define VEK_TRAY_CALL(call)                                                        \
    CVekPrinter *printer = AcquirePrinter();                                       \
    const int32_t status = call;                                                   \
    ReleasePrinter(printer);                                                       \
    return MapStatus(status)
// Uses the local variable `printer` that VEK_TRAY_CALL declares, so it works only inside that
// macro's argument. Without a printer the resulting -2 is mapped to kVekInvalidParameter, where
// WithPrinter answers kVekNoPrinter.
#define VEK_HANDLE (printer != nullptr ? printer->handle : nullptr)

EVekStatus CVekDevice::GetNumberOfInputTrayInfo(int32_t *count)
{
    VEK_TRAY_CALL(m_tiq.TIQGetNumberOfInputTrayInfo(VEK_HANDLE, count));
}

EVekStatus CVekDevice::GetInputTrayInfo(uint16_t index, TIQInputTrayInfo *record)
{
    VEK_TRAY_CALL(m_tiq.TIQGetInputTrayInfo(VEK_HANDLE, index, record));
}

EVekStatus CVekDevice::GetNumberOfInputTrayInfoEx(int32_t *count)
{
    VEK_TRAY_CALL(m_tiq.TIQGetNumberOfInputTrayInfoEx(VEK_HANDLE, count));
}

EVekStatus CVekDevice::GetInputTrayInfoEx(uint16_t index, TIQInputTrayInfoEx *record)
{
    VEK_TRAY_CALL(m_tiq.TIQGetInputTrayInfoEx(VEK_HANDLE, index, record));
}

#undef VEK_TRAY_CALL
#undef VEK_HANDLE

// ---- Messages and workers ---------------------------------------------------

EVekStatus CVekDevice::StatusFromMessage(int messageId)
{
    EVekStatus status;
    switch (messageId) {
    case IDS_INTERNAL_ERROR:
        status = kVekInternalError;
        break;
    case IDS_NO_MEMORY:
        status = kVekOutOfMemory;
        break;
    case IDS_NO_NETWORK:
    case IDS_USE_BROWSER:
        status = kVekNoNetwork;
        break;
    default:
        // Messages without a case leave the stored status as it was; only the return value reports
        // the error.
        return kVekInternalError;
    }
    SetStatus(status);
    return status;
}

void CVekDevice::ShowWarning(HWND owner, int messageId)
{
    m_tools.ShowMessage(owner, messageId, IDS_WARNING, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

void CVekDevice::ShowWarningFormat(HWND owner, int messageId, const char *text)
{
    m_tools.ShowFormattedMessage(owner, messageId, IDS_WARNING, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND, text);
}

EVekStatus CVekDevice::ShowError(HWND owner, int messageId)
{
    m_tools.ShowMessage(owner, messageId, IDS_ERROR, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    // The status is stored as well as returned, so a caller such as RunWizard may ignore the
    // result and read Status() later.
    return StatusFromMessage(messageId);
}

void CVekDevice::KeepWorker(CWorkerThread *worker)
{
    if (worker == nullptr)
        return;
    // IsRunning is tested first so that a finished worker is never linked to the list: deleting it
    // below would take the linked workers along. The head moves only after the new worker has
    // accepted the old list.
    if (worker->IsRunning() && worker->SetNext(m_workers)) {
        m_workers = worker;
        return;
    }
    // The device owns the worker from the call on, so the caller must not use it afterwards; a
    // finished one is gone at once.
    delete worker;
}
