/*
 * Wraps one Win32 thread whose body is a runnable or an overridden run(). The control methods test
 * the state or the cancel flag under m_lock before they act on the handle, and thread_proc() sets
 * the state back to idle once the body returns. Cancelling only raises a flag that the body has to
 * poll. The handle stays open until destruction, so join() also works after the end, and an object
 * gets at most one system thread.
 */
#include "Thread.h"

#include <new>

Thread::Thread()
    : m_handle(nullptr), m_id(0), m_runnable(nullptr), m_state(kIdle), m_auto_delete(0), m_cancel(false)
{
}

Thread::~Thread()
{
    // Derived parts are already destroyed here, so this wait cannot protect a body that uses them;
    // such a thread must have ended before the delete. On the thread itself the wait would never
    // return.
    if (m_handle != nullptr) {
        if (!on_own_thread())
            WaitForSingleObject(m_handle, INFINITE);
        CloseHandle(m_handle);
    }
    if (m_runnable != nullptr)
        m_runnable->release();
}

void Thread::run() {}

ELurStatus Thread::create(ILusRunnable *runnable, int32_t auto_delete)
{
    CLurLockGuard guard(m_lock);
    if (m_handle != nullptr)
        return kLurFailed;
    // Stored before the thread is made, so that the destructor releases the runnable even if
    // CreateThread fails.
    m_runnable = runnable;
    m_auto_delete = auto_delete;
    DWORD id = 0;
    // Created suspended, so the body cannot run before the handle, id and state below are set.
    HANDLE handle = CreateThread(nullptr, 0, &Thread::thread_proc, this, CREATE_SUSPENDED, &id);
    if (handle == nullptr)
        return kLurNoMemory;
    m_handle = handle;
    m_id = id;
    m_state = kCreated;
    m_cancel = false;
    return kLurOk;
}

DWORD WINAPI Thread::thread_proc(LPVOID parameter)
{
    Thread *self = static_cast<Thread *>(parameter);
    if (self->m_runnable != nullptr)
        self->m_runnable->run();
    else
        self->run();
    bool auto_delete;
    {
        CLurLockGuard guard(self->m_lock);
        self->m_state = kIdle;
        // Copied while locked, and the guard's scope closes before the delete, because the lock is
        // destroyed with the object.
        auto_delete = self->m_auto_delete == 1;
    }
    // With auto_delete 1 the object may vanish at any time after start(), so other threads must
    // not rely on the pointer from then on.
    if (auto_delete)
        delete self;
    return 0;
}

bool Thread::start()
{
    CLurLockGuard guard(m_lock);
    if (m_state != kCreated || ResumeThread(m_handle) == static_cast<DWORD>(-1))
        return false;
    m_state = kRunning;
    return true;
}

bool Thread::suspend()
{
    CLurLockGuard guard(m_lock);
    if (m_state != kRunning)
        return false;
    m_state = kSuspended;
    if (SuspendThread(m_handle) == static_cast<DWORD>(-1)) {
        m_state = kRunning;
        return false;
    }
    return true;
}

bool Thread::resume()
{
    CLurLockGuard guard(m_lock);
    if (m_state != kSuspended || ResumeThread(m_handle) == static_cast<DWORD>(-1))
        return false;
    m_state = kRunning;
    return true;
}

bool Thread::cancel()
{
    CLurLockGuard guard(m_lock);
    if (m_cancel)
        return false;
    // A held thread could never reach its next test of the flag.
    if (m_state == kSuspended || m_state == kCreated)
        ResumeThread(m_handle);
    m_state = kCancelRequested;
    // The flag outlasts the state: thread_proc() later writes kIdle, but is_canceled() still
    // answers true.
    m_cancel = true;
    return true;
}

void Thread::join()
{
    HANDLE handle;
    {
        CLurLockGuard guard(m_lock);
        // Only the copy is made under the lock. thread_proc() needs the lock to finish, so waiting
        // while holding it would deadlock.
        handle = m_handle;
    }
    if (handle != nullptr && !on_own_thread())
        WaitForSingleObject(handle, INFINITE);
}

EThreadState Thread::get_state()
{
    CLurLockGuard guard(m_lock);
    return m_state;
}

ILusRunnable *Thread::get_runnable() const { return m_runnable; }

int32_t Thread::get_auto_delete() const { return m_auto_delete; }

bool Thread::is_canceled()
{
    CLurLockGuard guard(m_lock);
    return m_cancel;
}

bool Thread::on_own_thread() const
{
    return m_handle != nullptr && GetCurrentThreadId() == m_id;
}

ELurStatus lus_create_thread(ILusRunnable *runnable, Thread **out, int32_t auto_delete)
{
    if (out == nullptr) {
        if (runnable != nullptr)
            runnable->release();
        return kLurBadArgument;
    }
    *out = nullptr;
    Thread *thread = new (std::nothrow) Thread();
    if (thread == nullptr) {
        if (runnable != nullptr)
            runnable->release();
        return kLurNoMemory;
    }
    ELurStatus status = thread->create(runnable, auto_delete);
    if (status != kLurOk) {
        delete thread;   // releases the runnable
        return status;
    }
    *out = thread;
    return kLurOk;
}
