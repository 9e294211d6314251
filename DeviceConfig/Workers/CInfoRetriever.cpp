/*
 * Runs the device's InitDevice on the worker thread and hands the result to the dialog, then
 * returns it as the exit code.
 */
#include "CInfoRetriever.h"

#include "CVekDevice.h"
#include "UiText.h"
#include "resource.h"

CInfoRetriever::CInfoRetriever(CVekDevice *device, const char *address, int32_t transport)
    : CWorkerThread(IDD_GETTING_INFO, device), m_transport(transport)
{
    UiCopyText(m_address, static_cast<int>(sizeof m_address), address);
}

bool CInfoRetriever::RunWithMessage(HWND parent, int failureMessageId)
{
    // Stored before Run, which reads it once the dialog has ended.
    m_failureMessageId = failureMessageId;
    return Run(parent);
}

DWORD CInfoRetriever::ThreadProc()
{
    const EVekJobResult result = m_device->InitDevice(this, m_address, m_transport);
    Report(result);
    return static_cast<DWORD>(result);
}
