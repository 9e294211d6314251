/*
 * Wraps a semaphore handle, where null stands for a failed creation as well as a closed semaphore;
 * wait and release test for it before calling the system.
 */
#include "CLurSemaphore.h"

CLurSemaphore::CLurSemaphore(LONG initial_count, LONG maximum_count)
    : m_handle(CreateSemaphoreA(nullptr, initial_count, maximum_count, nullptr))
{
}

CLurSemaphore::~CLurSemaphore()
{
    close();
}

void CLurSemaphore::close()
{
    if (m_handle != nullptr) {
        CloseHandle(m_handle);
        // Cleared so that a second close, such as the destructor's, does nothing.
        m_handle = nullptr;
    }
}

int32_t CLurSemaphore::wait(DWORD milliseconds)
{
    if (m_handle == nullptr)
        return -1;
    switch (WaitForSingleObject(m_handle, milliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        return 0;
    case WAIT_TIMEOUT:
        return 1;
    default:
        return -1;
    }
}

bool CLurSemaphore::release(LONG count)
{
    if (count == 0 || m_handle == nullptr)
        return false;
    return ReleaseSemaphore(m_handle, count, nullptr) != FALSE;
}
