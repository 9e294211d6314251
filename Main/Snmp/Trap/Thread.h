// Thread: a system thread with a small state machine, used as a virtual base
// by the trap session's receive thread and by the observer dispatch thread.
//
// create() makes the system thread suspended (kCreated); start() lets it run
// (kRunning); suspend() and resume() stop and continue it; cancel() asks the
// body to end, which it sees through is_canceled().  When the body returns
// the state is kIdle again.  Every state change happens under the object's
// critical section.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "CLurCriticalSection.h"
#include "ELurStatus.h"

enum EThreadState : int32_t {
    kCreated = 0,
    kIdle = 1,
    kCancelRequested = 2,
    kRunning = 3,
    kSuspended = 4,
};

// A body handed to a thread in place of its own run(); the thread releases it
// when it is destroyed.
class ILusRunnable {
public:
    virtual void run() = 0;         // 0: the body
    virtual void release() = 0;     // 1

protected:
    ~ILusRunnable() {}
};

class Thread {
public:
    Thread();
    // Waits for the system thread (not when called on that thread itself,
    // as a self-deleting thread does), closes it and releases the runnable.
    virtual ~Thread();                                              // 0
    // The body when no runnable was given; empty here.
    virtual void run();                                             // 1
    // Each answers whether the transition took place.
    virtual bool start();                                           // 2: kCreated -> kRunning
    virtual bool suspend();                                         // 3: kRunning -> kSuspended
    virtual bool resume();                                          // 4: kSuspended -> kRunning
    // Once only.  A thread that is suspended, or created and never started, is
    // let run so that its body can see the flag and end.
    virtual bool cancel();                                          // 5
    // Waits without limit for the system thread; at once when there is none
    // or when called on that thread.
    virtual void join();                                            // 6
    virtual EThreadState get_state();                               // 7
    virtual ILusRunnable *get_runnable() const;                     // 8: lent
    virtual int32_t get_auto_delete() const;                        // 9

    // Creates the system thread suspended; it runs the runnable (owned from
    // now on) or run(), and deletes the object at its end when auto_delete is
    // 1.  kLurNoMemory when the thread cannot be created, kLurFailed when
    // this object already has one.
    ELurStatus create(ILusRunnable *runnable, int32_t auto_delete);
    // The cancel flag, read under the lock.
    bool is_canceled();
    bool has_thread() const { return m_handle != nullptr; }

private:
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;
    static DWORD WINAPI thread_proc(LPVOID parameter);
    bool on_own_thread() const;

    HANDLE m_handle;
    DWORD m_id;
    ILusRunnable *m_runnable;
    EThreadState m_state;
    int32_t m_auto_delete;
    CLurCriticalSection m_lock;
    bool m_cancel;
};

// A stand-alone thread created suspended as Thread::create does; the caller
// starts it.  kLurBadArgument for a null out; *out stays null on failure
// (the runnable is then released).
ELurStatus lus_create_thread(ILusRunnable *runnable, Thread **out, int32_t auto_delete);
