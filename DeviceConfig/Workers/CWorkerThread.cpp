/*
 * Runs a job on its own thread while a modal dialog waits for it. Run opens the dialog,
 * WM_INITDIALOG records the window and starts the thread, and the job's report, Cancel or the
 * timer ends the dialog with the value that ReportResult turns into a status or a message.
 * m_reportWindow, guarded by m_lock, is set only while the dialog exists. Once a worker may be
 * sending, the dialog's thread takes that lock by pumping, since a plain wait would deadlock with
 * the send.
 */
#include "CWorkerThread.h"

#include "CVekDevice.h"
#include "resource.h"

namespace {

// The job's report to its dialog.
constexpr UINT kJobDone = WM_USER + 1;

}  // namespace

CWorkerThread::CWorkerThread(UINT dialogId, CVekDevice *device) : CUiDialog(dialogId), m_device(device)
{
    InitializeCriticalSection(&m_lock);
}

CWorkerThread::~CWorkerThread()
{
    // Deleting the next worker deletes its own next in turn, so the whole chain is waited for. The
    // lock goes last because a job still running may enter it to report.
    delete m_next;
    if (m_thread != nullptr) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    DeleteCriticalSection(&m_lock);
}

bool CWorkerThread::Run(HWND parent)
{
    const INT_PTR endValue = DoModal(&m_device->Tools(), parent);
    ReportResult(parent, endValue);
    return endValue == kVekJobOk;
}

bool CWorkerThread::StartThread()
{
    // The handle stays set after the thread has ended, so a worker object runs its job once.
    if (m_thread != nullptr)
        return false;
    m_thread = CreateThread(nullptr, 0, &CWorkerThread::ThreadStart, this, 0, &m_threadId);
    if (m_thread == nullptr)
        return false;
    SetThreadPriority(m_thread, THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

DWORD WINAPI CWorkerThread::ThreadStart(LPVOID worker)
{
    return static_cast<CWorkerThread *>(worker)->ThreadProc();
}

DWORD CWorkerThread::ThreadProc()
{
    return 0;
}

void CWorkerThread::Cancel()
{
    // Cancel comes from the dialog, whose thread may be the one a reporting
    // worker waits for.
    LockPumping();
    InterlockedExchange(&m_cancel, 1);
    LeaveCriticalSection(&m_lock);
}

bool CWorkerThread::IsCancelled() const
{
    return InterlockedCompareExchange(const_cast<volatile LONG *>(&m_cancel), 0, 0) != 0;
}

bool CWorkerThread::IsRunning() const
{
    DWORD code = 0;
    // STILL_ACTIVE is 259, so a job must not use that value as its exit code.
    return m_thread != nullptr && GetExitCodeThread(m_thread, &code) && code == STILL_ACTIVE;
}

bool CWorkerThread::SetNext(CWorkerThread *next)
{
    EnterCriticalSection(&m_lock);
    // A worker that is taken is owned from here on, as the destructor deletes it; on false it
    // stays with the caller.
    const bool free = m_next == nullptr;
    if (free)
        m_next = next;
    LeaveCriticalSection(&m_lock);
    return free;
}

void CWorkerThread::Report(INT_PTR result)
{
    WhileShown([&] { SendMessageA(m_reportWindow, kJobDone, 0, static_cast<LPARAM>(result)); });
}

void CWorkerThread::LockPumping()
{
    // A worker that holds the lock waits in SendMessageA for this thread:
    // answer its message instead of blocking on the lock.
    while (!TryEnterCriticalSection(&m_lock)) {
        MSG message;
        // Even with PM_NOREMOVE, peeking delivers the messages sent from other threads, while
        // posted ones stay queued.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(1);
    }
}

INT_PTR CWorkerThread::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        EnterCriticalSection(&m_lock);
        // Set before the thread starts: a job that reported at once would otherwise find no window
        // and its result would be lost.
        m_reportWindow = Window();
        LeaveCriticalSection(&m_lock);
        if (m_device->UiTimeout() != 0)
            SetTimer(Window(), reinterpret_cast<UINT_PTR>(this), m_device->UiTimeout(), nullptr);
        if (!StartThread()) {
            EndDialog(Window(), kVekJobError);
            return 0;
        }
        return 1;
    case WM_COMMAND:
        if (wParam != IDCANCEL)
            return 0;
        Cancel();
        EndDialog(Window(), kVekJobCancelled);
        return 1;
    case WM_TIMER:
        EndDialog(Window(), kVekJobTimedOut);
        return 1;
    case kJobDone:
        EndDialog(Window(), static_cast<INT_PTR>(lParam));
        return 1;
    case WM_DESTROY:
        LockPumping();
        m_reportWindow = nullptr;
        LeaveCriticalSection(&m_lock);
        if (m_device->UiTimeout() != 0)
            KillTimer(Window(), reinterpret_cast<UINT_PTR>(this));
        return 1;
    default:
        return 0;
    }
}

void CWorkerThread::ReportResult(HWND parent, INT_PTR endValue)
{
    switch (endValue) {
    case kVekJobOk:
        m_device->SetStatus(kVekSuccess);
        break;
    case kVekJobCancelled:
        m_device->SetStatus(kVekCancelled);
        break;
    case kVekJobTimedOut:
    case kVekJobNotFound:
    case kVekJobFailed:
        // The id is 0 unless a derived job sets it, so these ends show the printer-not-found
        // message by default.
        if (m_failureMessageId > 0)
            m_device->ShowWarning(parent, m_failureMessageId);
        else if (m_failureMessageId == 0)
            m_device->ShowWarningFormat(parent, IDS_PRINTER_NOT_FOUND, m_device->DisplayName());
        break;
    default:
        // -1 too: the thread or the dialog could not be started.
        m_device->ShowError(parent, IDS_INTERNAL_ERROR);
        break;
    }
}
