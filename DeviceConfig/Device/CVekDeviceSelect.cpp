// How a device arrives at one printer: the three selection modes, the
// address resolution in front of every read, the set-up of one printer and
// the broadcast search that fills the wizard's printer list.
#include <string.h>

#include "CInfoRetriever.h"
#include "CVekWizardUI.h"
#include "CVekDevice.h"
#include "TIQUsmDefaults.h"
#include "UiText.h"
#include "resource.h"

namespace {

// One round of a search. The version is 0 for SNMPv1 and 2 for SNMPv3, and a transport of 0 ends a
// table, so each table needs that last entry.
struct SearchPass {
    int32_t transport;
    int32_t version;
};

// IPv6 before IPv4, SNMPv1 before SNMPv3: a printer found again in a later
// pass keeps the line, and the version, of the first.
const SearchPass kTcpipSearchPasses[] = {{kTIQTransportIPv6, 0}, {kTIQTransportIPv6, 2},
                                         {kTIQTransportIPv4, 0}, {kTIQTransportIPv4, 2}, {0, 0}};
const SearchPass kIpxSearchPasses[] = {{kTIQTransportIPX, 0}, {kTIQTransportIPX, 2}, {0, 0}};

constexpr int kCopyLength = 255;  // 254 characters and the NUL
// Text width above which AddListLine gives the list a horizontal extent.
constexpr LONG kWidestLine = 520;

bool IsIpTransport(int32_t transport)
{
    // Callers use this before they derive the transport from the address text again: IPv4 and IPv6
    // may be swapped that way, while IPX must stay as it was given.
    return transport == kTIQTransportIPv4 || transport == kTIQTransportIPv6;
}

}  // namespace

// ---- Address texts ----------------------------------------------------------

bool CVekDevice::IsNumericAddress(const char *text)
{
    // A colon alone is enough, so IPv6 and IPX texts are taken as they are and not sent to the
    // resolver. A null text also counts as numeric.
    if (text == nullptr || strchr(text, ':') != nullptr)
        return true;
    if (*text == '\0')
        return false;
    int dots = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c == '.')
            ++dots;
        else if (*c < '0' || *c > '9')
            return false;
    }
    return dots == 3;
}

int32_t CVekDevice::AddressKind(const char *text)
{
    if (text == nullptr)
        return 0;
    const char *colon = strchr(text, ':');
    if (colon == nullptr)
        return kTIQTransportIPv4;
    return strchr(colon + 1, ':') == nullptr ? kTIQTransportIPX : kTIQTransportIPv6;
}

// ---- Credentials ------------------------------------------------------------

void CVekDevice::FillDefaultUsm()
{
    // The record is built in a local variable and copied in one assignment, so a job that calls
    // UsmCopy meanwhile gets the old or the new credentials, never a mixture.
    TIQUsmParam usm;
    memset(&usm, 0, sizeof usm);
    UiCopyText(usm.userName, static_cast<int>(sizeof usm.userName), kTIQDefaultUserName);
    usm.securityLevel = kTIQDefaultSecurityLevel;
    usm.authProtocol = kTIQDefaultAuthProtocol;
    usm.privProtocol = kTIQDefaultPrivProtocol;
    UiCopyText(usm.authPassPhrase, static_cast<int>(sizeof usm.authPassPhrase), kTIQDefaultAuthPassPhrase);
    UiCopyText(usm.privPassPhrase, static_cast<int>(sizeof usm.privPassPhrase), kTIQDefaultPrivPassPhrase);
    // Jobs of this device may run side by side (one that outlived its
    // dialog and a new one): the record changes only under the lock.
    EnterCriticalSection(&m_printerLock);
    m_usm = usm;
    LeaveCriticalSection(&m_printerLock);
}

TIQUsmParam CVekDevice::UsmCopy()
{
    EnterCriticalSection(&m_printerLock);
    // The copy is made under the lock and passed by value, so the library call that follows can
    // wait on the network without holding it.
    TIQUsmParam usm = m_usm;
    LeaveCriticalSection(&m_printerLock);
    return usm;
}

bool CVekDevice::SendCommunity(TIQHandle handle, const char *command)
{
    // The command decides what the community applies to, searching or reading options, and must be
    // sent on each new handle before that handle is used for it.
    return m_tiq.TIQCommandString(handle, command, m_community[0] != '\0' ? m_community : "public") == 0;
}

// ---- Selection modes --------------------------------------------------------

EVekStatus CVekDevice::SelectDevice(HWND parent, const char *portName, const char *displayName,
                                    const char *oidPrefix)
{
    // A set-up of an earlier selection that is still running no longer
    // makes its printer current.
    BeginSelection();
    // The texts are cut to 254 characters. They are stored before the mode is carried out because
    // the modes read the port name and InitDevice and SearchDevices read the model filter.
    UiCopyText(m_portName, kCopyLength, portName);
    UiCopyText(m_displayName, kCopyLength, displayName);
    UiCopyText(m_modelFilter, kCopyLength, oidPrefix);

    // The mode is stored unchecked by SetAttribute, so it is tested here. This also lets the
    // default branch below stand for kVekSelectByTryAddress alone.
    const bool knownMode = m_mode == kVekSelectByPort || m_mode == kVekSelectForBrowser ||
                           m_mode == kVekSelectByTryAddress;
    if (!knownMode || !m_tiq.Load())
        return ShowError(nullptr, IDS_INTERNAL_ERROR);

    EVekStatus result;
    switch (m_mode) {
    case kVekSelectByPort:
        result = SelectByPort();
        break;
    case kVekSelectForBrowser:
        result = SelectForBrowser();
        break;
    default:
        result = SelectByTryAddress();
        break;
    }
    // Only kVekInternalError means that no printer was reached and the user should choose one. An
    // unresolved port therefore opens the wizard, while kVekNoNetwork goes straight back. The
    // try-address mode returns its failure without a wizard.
    if (result != kVekInternalError || m_mode == kVekSelectByTryAddress)
        return result;
    return RunWizard(parent);
}

EVekStatus CVekDevice::RunWizard(HWND parent)
{
    CVekWizardUI *wizard = new CVekWizardUI(this);
    if (wizard == nullptr)
        return ShowError(nullptr, IDS_NO_MEMORY);
    // A sheet that cannot be shown leaves no choice of the user behind: it
    // is an error, not whatever status an earlier selection left.
    if (wizard->Run(parent, 0) < 0)
        ShowError(parent, IDS_INTERNAL_ERROR);
    // The result of ShowError is not needed above: it has stored kVekInternalError, which the
    // return below picks up.
    delete wizard;
    return Status();
}

EVekStatus CVekDevice::SelectByPort()
{
    // Either IP version is enough to go on. IPX is considered only when both are missing.
    if (m_tiq.TIQTransportAvailable(kTIQTransportIPv4) || m_tiq.TIQTransportAvailable(kTIQTransportIPv6)) {
        m_transport = kTIQTransportIPv4;
    } else if (m_tiq.TIQTransportAvailable(kTIQTransportIPX)) {
        m_transport = kTIQTransportIPX;
    } else {
        return ShowError(nullptr, IDS_NO_NETWORK);
    }
    char address[48] = "";
    // The resolver answers the transport of the address it found, and 0 when the port leads to
    // none. That case returns kVekInternalError, which makes SelectDevice show the wizard.
    const int32_t transport = m_resolver.GetAddressFromPort(m_portName, address);
    if (transport == 0)
        return kVekInternalError;
    return RetrieveInfo(nullptr, address, transport, -1) ? kVekSuccess : kVekInternalError;
}

EVekStatus CVekDevice::SelectForBrowser()
{
    if (m_tiq.TIQTransportAvailable(kTIQTransportIPv4) || m_tiq.TIQTransportAvailable(kTIQTransportIPv6)) {
        m_transport = kTIQTransportIPv4;
    } else {
        m_transport = 0;
        return ShowError(nullptr, IDS_USE_BROWSER);
    }
    char address[48] = "";
    // The port's own address comes first, and the set-up is tried only when the port was resolved.
    // IPv4 is just a starting value: RetrieveInfo derives the real IP version from the text.
    if (m_resolver.GetIPAddressFromPort(m_portName, address) != 0 &&
        RetrieveInfo(nullptr, address, kTIQTransportIPv4, -1))
        return kVekSuccess;
    // The second chance, taken when the port gave no address or its printer could not be set up. A
    // host name is not accepted here, only a numeric address.
    if (m_tryAddress[0] != '\0' && IsNumericAddress(m_tryAddress) &&
        RetrieveInfo(nullptr, m_tryAddress, kTIQTransportIPv4, -1))
        return kVekSuccess;
    return kVekInternalError;
}

EVekStatus CVekDevice::SelectByTryAddress()
{
    // An empty or non-numeric address fails at once, before any network access.
    if (m_tryAddress[0] == '\0' || !IsNumericAddress(m_tryAddress))
        return kVekInternalError;
    return RetrieveInfo(nullptr, m_tryAddress, AddressKind(m_tryAddress), -1) ? kVekSuccess : kVekInternalError;
}

bool CVekDevice::RetrieveInfo(HWND parent, const char *address, int32_t transport, int failureMessageId)
{
    char resolved[256] = "";
    // A numeric address skips the resolver. Its IP version is read from the text, so "fe80::1"
    // passed with the IPv4 transport is set up over IPv6.
    if (IsNumericAddress(address)) {
        if (IsIpTransport(transport))
            transport = AddressKind(address);
        UiCopyText(resolved, static_cast<int>(sizeof resolved), address);
    } else {
        // An empty text is not given to the resolver and counts as unresolved.
        const int32_t kind = address[0] != '\0' ? m_resolver.GetAddressFromPort(address, resolved) : 0;
        if (kind == 0) {
            // An unresolved name does not end the call: the set-up goes on with this address as
            // IPv4, and its outcome decides the result.
            UiCopyText(resolved, static_cast<int>(sizeof resolved), "0.0.0.0");
            transport = AddressKind(resolved);
        } else {
            transport = IsIpTransport(kind) ? AddressKind(resolved) : kind;
        }
    }

    // This mode runs the set-up on the calling thread, without a retriever. The null worker means
    // that it cannot be cancelled.
    if (m_mode == kVekSelectByTryAddress)
        return InitDevice(nullptr, resolved, transport) == kVekJobOk;

    CInfoRetriever *retriever = new CInfoRetriever(this, resolved, transport);
    if (retriever == nullptr) {
        ShowError(parent, IDS_NO_MEMORY);
        return false;
    }
    // The result is taken before KeepWorker, which may delete the retriever at once when its
    // thread has finished.
    const bool ok = retriever->RunWithMessage(parent, failureMessageId);
    KeepWorker(retriever);
    return ok;
}

// ---- Set-up -----------------------------------------------------------------

EVekJobResult CVekDevice::InitDevice(CWorkerThread *worker, const char *address, int32_t transport)
{
    // From here on no printer is current until this set-up installs its
    // own; a set-up still running from an earlier selection then no longer
    // replaces it.
    const LONG selection = BeginSelection();
    // Must follow BeginSelection. In the opposite order an earlier set-up could still pass its
    // number check after the printer was removed and become current again.
    ReplacePrinter(nullptr);

    // Until a printer record takes it over, this method owns the handle, so each exit after
    // TIQInit must close it.
    TIQHandle handle = nullptr;
    if (m_tiq.TIQInit(&handle) != 0)
        return kVekJobError;
    if (IsIpTransport(transport))
        transport = AddressKind(address);

    // The mode alone does not choose the version. If an earlier set-up left mode 2 but the version
    // is not fixed, SNMPv1 is still tried first; fixed with 2 skips it, and fixed with 0 leaves
    // out SNMPv3.
    const int32_t mode = m_snmpMode.load();
    bool v1 = false;
    bool v3 = false;
    if (!(m_versionFixed && mode == 2)) {
        // The community must be set before the SNMPv1 contact below, which depends on it. Without
        // a given community the library keeps its own setting.
        if (m_communityGiven && !SendCommunity(handle, "CmdSetCommunityGetOption")) {
            m_tiq.TIQUnInit(handle);
            return kVekJobFailed;
        }
        v1 = m_tiq.TIQInitDeviceEx(handle, address, transport, 0, UsmCopy(), m_retrieveTimeoutMs,
                                   m_retrieveRetries) == 0;
    }
    // Reached when SNMPv1 failed or was skipped. The default credentials are filled in first
    // because UsmCopy passes on whatever the record holds at that moment.
    if (!v1 && (!m_versionFixed || mode == 2)) {
        FillDefaultUsm();
        v3 = m_tiq.TIQInitDeviceEx(handle, address, transport, 2, UsmCopy(), m_retrieveTimeoutMs,
                                   m_retrieveRetries) == 0;
    }
    // The model test runs only after one version has reached the printer. A printer that answers
    // but does not match the filter fails like an unreachable one.
    if ((!v1 && !v3) || m_tiq.TIQIsSupportedOID(handle, m_modelFilter) == 0) {
        m_tiq.TIQUnInit(handle);
        return kVekJobFailed;
    }
    // The browser mode does not read the options and treats this step as successful.
    const int32_t refresh = m_mode == kVekSelectForBrowser ? 0 : m_tiq.TIQRefreshOptions(handle);
    // Cancelling is noticed only here, after the network calls, and before the record is made, so
    // a cancelled set-up never becomes current. A failed refresh is reported as a failure even
    // then.
    if (worker != nullptr && worker->IsCancelled()) {
        m_tiq.TIQUnInit(handle);
        return refresh == 0 ? kVekJobCancelled : kVekJobFailed;
    }
    if (refresh != 0) {
        m_tiq.TIQUnInit(handle);
        return kVekJobFailed;
    }

    CVekPrinter *printer = new CVekPrinter;
    if (printer == nullptr) {
        m_tiq.TIQUnInit(handle);
        return kVekJobError;
    }
    // From here the record owns the handle, and ReleasePrinter closes it along with the record. It
    // must not be closed here any more.
    printer->handle = handle;
    printer->transport = transport;
    UiCopyText(printer->address, kCopyLength, address);
    // A newer selection began meanwhile: this late printer is released.
    return InstallPrinter(printer, selection, v1 ? 0 : 2) ? kVekJobOk : kVekJobFailed;
}

// ---- Search -----------------------------------------------------------------

EVekJobResult CVekDevice::SearchDevices(CWorkerThread *worker, const char *broadcastAddress, int32_t kind,
                                        HWND listBox)
{
    TIQHandle handle = nullptr;
    if (m_tiq.TIQInit(&handle) != 0)
        return kVekJobError;
    // The filter is set before the first pass, so that each find on this handle reports only
    // matching models.
    m_tiq.TIQFindClearFilter(handle);
    m_tiq.TIQFindAddFilter(handle, m_modelFilter);
    if (m_excludeFilterCount > 0) {
        // zeltrak5 has no exclude filters: these calls find no entry point.
        m_tiq.TIQFindClearExcludeFilter(handle);
        for (uint32_t i = 0; i < m_excludeFilterCount; ++i)
            m_tiq.TIQFindExcludeFilter(handle, m_excludeFilters[i]);
    }
    if (m_communityGiven && !SendCommunity(handle, "CmdSetCommunityFind")) {
        m_tiq.TIQUnInit(handle);
        return kVekJobFailed;
    }
    // Done once for the whole search: the version 2 passes, and the probes made during them, take
    // their credentials from this record.
    FillDefaultUsm();

    const SearchPass *passes = kind == kTIQTransportIPX ? kIpxSearchPasses : kTcpipSearchPasses;
    int count = 0;
    bool cancelled = false;
    for (const SearchPass *pass = passes; pass->transport != 0; ++pass) {
        // The count runs on through the passes: three printers in the first and one new one in the
        // second give 4. A skipped or failed pass hands it back unchanged.
        count = FindPass(handle, broadcastAddress, pass->transport, pass->version, worker, listBox, count);
        if (worker != nullptr && worker->IsCancelled()) {
            cancelled = true;
            break;
        }
    }
    m_tiq.TIQUnInit(handle);
    // A cancelled search says so even when it has already added lines to the list.
    if (cancelled)
        return kVekJobCancelled;
    return count > 0 ? kVekJobOk : kVekJobNotFound;
}

int CVekDevice::FindPass(TIQHandle handle, const char *broadcastAddress, int32_t transport, int32_t version,
                         CWorkerThread *worker, HWND listBox, int count)
{
    const char *address = broadcastAddress;
    // IPv6 has no broadcast, so the all-nodes multicast address takes its place. This is done only
    // for the general broadcast address; for a particular subnet the pass is skipped.
    if (transport == kTIQTransportIPv6) {
        if (!m_tiq.TIQTransportAvailable(kTIQTransportIPv6) || broadcastAddress == nullptr ||
            strcmp(broadcastAddress, "255.255.255.255") != 0)
            return count;
        address = "ff02::1";
        // When IPv4 passes will follow, the wait is cut to one second. The value is stored in the
        // device, so those later passes use it too.
        if (m_tiq.TIQTransportAvailable(kTIQTransportIPv4))
            m_findTimeoutMs.store(1000);
    } else if (!m_tiq.TIQTransportAvailable(kTIQTransportIPv4)) {
        return count;
    }
    int32_t found = 0;
    // A failed find is treated like an empty one, so the search carries on with the next pass.
    if (m_tiq.TIQFindDeviceSNMPEx(handle, address, transport, version, UsmCopy(), m_findTimeoutMs.load(),
                                  m_findRetries, &found) != 0 ||
        found <= 0)
        return count;
    return ListDevices(handle, address, transport, version, worker, listBox, count);
}

int CVekDevice::ListDevices(TIQHandle handle, const char *broadcastAddress, int32_t transport, int32_t version,
                            CWorkerThread *worker, HWND listBox, int count)
{
    (void)broadcastAddress;
    char address[64];
    char modelName[256];
    char reserved[256];
    char sysObjectID[256];
    while (m_tiq.TIQGetDeviceNext(handle, address, modelName, reserved, sysObjectID)) {
        // Emptied for each device, so a name from the previous round cannot carry over.
        char name[256] = "";
        // A printer that was found but does not give its name is left out of the list and the
        // count.
        if (!ProbeDevice(address, transport, version, name))
            continue;
        char line[64 + 1 + 256];
        // The precisions keep the line inside its buffer: 63 characters, the tab, 255 characters
        // and the NUL make 320 of the 321 bytes.
        wsprintfA(line, "%.63s\t%.255s", address, name);
        // Stays false when WhileShown does not run the lambda or the line is a duplicate, so only
        // lines really added are counted.
        bool added = false;
        const auto add = [&] { added = AddListLine(listBox, line, version); };
        // A search whose dialog has ended no longer adds to the list, which
        // a later search of the page may be filling already.
        if (worker != nullptr)
            worker->WhileShown(add);
        else
            add();
        if (added)
            ++count;
    }
    return count;
}

bool CVekDevice::AddListLine(HWND listBox, const char *line, int32_t version)
{
    // The start index -1 searches the whole list. The match is on the beginning of an entry and
    // ignores case, and a hit keeps the entry of the earlier pass with its version.
    if (SendMessageA(listBox, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line)) != LB_ERR)
        return false;
    // The data goes to the line the list answered: a sorted list puts it
    // elsewhere than at the end.
    const LRESULT at = SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    // Both list box errors, LB_ERR and LB_ERRSPACE, are negative. Without this test the version
    // would be attached to an invalid index.
    if (at < 0)
        return false;
    // The version is kept beside the text, so the chosen line also tells which SNMP mode reached
    // that printer.
    SendMessageA(listBox, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(version));
    HDC screen = GetDC(nullptr);
    SIZE extent = {0, 0};
    const BOOL measured = GetTextExtentPoint32A(screen, line, lstrlenA(line), &extent);
    ReleaseDC(nullptr, screen);
    if (measured && extent.cx > kWidestLine)
        SendMessageA(listBox, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent.cx), 0);
    return true;
}

bool CVekDevice::ProbeDevice(const char *address, int32_t transport, int32_t version, char *name)
{
    // The probe has its own handle because ListDevices is still stepping through the results on
    // the search handle.
    TIQHandle probe = nullptr;
    if (m_tiq.TIQInit(&probe) != 0)
        return false;
    if (m_communityGiven && !SendCommunity(probe, "CmdSetCommunityGetOption")) {
        m_tiq.TIQUnInit(probe);
        return false;
    }
    // The results of this call and the next are not tested: reading the name below decides whether
    // the device counts as reachable.
    m_tiq.TIQInitDeviceEx(probe, address, transport, version, UsmCopy(), m_retrieveTimeoutMs, m_retrieveRetries);
    m_tiq.TIQRefreshOptions(probe);
    const bool ok = GetHostName(probe, transport, name);
    // The name is already in the caller's buffer, so the handle can be closed before the result is
    // returned.
    m_tiq.TIQUnInit(probe);
    return ok;
}
