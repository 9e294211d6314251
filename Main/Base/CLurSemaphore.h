// CLurSemaphore: an unnamed counting system semaphore with a timed wait.
#pragma once
#include <windows.h>
#include <stdint.h>

class CLurSemaphore {
public:
    // A semaphore that cannot be created leaves a null handle: every wait then
    // answers -1 and every release false.
    CLurSemaphore(LONG initial_count, LONG maximum_count);
    ~CLurSemaphore();
    void close();
    // 0 when signalled (an abandoned wait counts as signalled), 1 on time-out,
    // -1 when the wait fails.
    int32_t wait(DWORD milliseconds);
    // False for count 0 or when the system refuses (beyond the maximum).
    bool release(LONG count);

private:
    CLurSemaphore(const CLurSemaphore &) = delete;
    CLurSemaphore &operator=(const CLurSemaphore &) = delete;
    HANDLE m_handle;
};
