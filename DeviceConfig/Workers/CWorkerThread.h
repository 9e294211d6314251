// A network job of a device on a worker thread of its own, behind a modal
// progress dialog with a Cancel button.  The dialog starts the thread, ends
// when the job reports, when the user cancels or when the device's UI
// time-out runs out, and its end value becomes the device status or a
// message.  A job looks at its cancel flag only between its steps, so it may
// outlive its dialog: the device then keeps the worker until it is destroyed.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "CUiDialog.h"

class CVekDevice;

class CWorkerThread : public CUiDialog {
public:
    CWorkerThread(UINT dialogId, CVekDevice *device);
    // Destroys the next worker first, then waits for the own thread.
    ~CWorkerThread() override;

    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Shows the dialog, reports its end value; true when the job succeeded.
    virtual bool Run(HWND parent);
    // Starts the thread once; false when it was started already or cannot be.
    virtual bool StartThread();
    virtual void Cancel();

    bool IsCancelled() const;
    bool IsRunning() const;
    // Links the worker kept before this one, once.
    bool SetNext(CWorkerThread *next);
    void ReportResult(HWND parent, INT_PTR endValue);
    // Runs `call` (which may send to the dialog's thread) under the
    // worker's lock while its dialog exists; false once the dialog has
    // ended.  What a job adds to a window of the dialog's owner so belongs
    // to the run that dialog shows: a job that outlives its dialog adds
    // nothing to the window of a later run.
    template <typename Call> bool WhileShown(Call call)
    {
        EnterCriticalSection(&m_lock);
        const bool shown = m_reportWindow != nullptr;
        if (shown)
            call();
        LeaveCriticalSection(&m_lock);
        return shown;
    }

protected:
    // The job; its answer is the thread's exit code.
    virtual DWORD ThreadProc();
    // Ends the dialog with the job's result while the dialog exists.  The
    // test and the send are made under the worker's lock, which the dialog
    // takes before its window goes, so the report never reaches another
    // window that got the same handle later.
    void Report(INT_PTR result);

    CVekDevice *m_device;
    CWorkerThread *m_next = nullptr;
    CRITICAL_SECTION m_lock;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    volatile LONG m_cancel = 0;
    int m_failureMessageId = 0;

private:
    static DWORD WINAPI ThreadStart(LPVOID worker);
    // Takes the worker's lock on the dialog's thread while answering the
    // messages sent to it, so a worker that reports meanwhile (holding the
    // lock in its send) is served instead of waited for.
    void LockPumping();

    HWND m_reportWindow = nullptr;
};
