/*
 * Runs the device's broadcast search on the worker thread and reports its result to the progress
 * dialog.
 */
#include "CDeviceFinder.h"

#include "CVekDevice.h"
#include "UiText.h"
#include "resource.h"

CDeviceFinder::CDeviceFinder(CVekDevice *device, const char *broadcastAddress, int32_t kind)
    : CWorkerThread(IDD_SEARCHING, device), m_kind(kind)
{
    UiCopyText(m_broadcastAddress, static_cast<int>(sizeof m_broadcastAddress), broadcastAddress);
}

bool CDeviceFinder::Run(HWND page)
{
    // Taken before the base Run, whose dialog starts the thread that reads it.
    m_listBox = GetDlgItem(page, IDC_PRINTER_LIST);
    return CWorkerThread::Run(page);
}

DWORD CDeviceFinder::ThreadProc()
{
    const EVekJobResult result = m_device->SearchDevices(this, m_broadcastAddress, m_kind, m_listBox);
    Report(result);
    return static_cast<DWORD>(result);
}
