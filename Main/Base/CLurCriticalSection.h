// CLurCriticalSection: one system critical section (recursive, like every
// Win32 critical section).  CLurLockGuard enters it for the lifetime of the
// guard, also when a block is left by unwinding.
#pragma once
#include <windows.h>

class CLurCriticalSection {
public:
    CLurCriticalSection();
    ~CLurCriticalSection();
    void lock();
    void unlock();

private:
    CLurCriticalSection(const CLurCriticalSection &) = delete;
    CLurCriticalSection &operator=(const CLurCriticalSection &) = delete;
    CRITICAL_SECTION m_section;
};

class CLurLockGuard {
public:
    explicit CLurLockGuard(CLurCriticalSection &section) : m_section(&section) { m_section->lock(); }
    explicit CLurLockGuard(CLurCriticalSection *section) : m_section(section) { m_section->lock(); }
    ~CLurLockGuard() { m_section->unlock(); }

private:
    CLurLockGuard(const CLurLockGuard &) = delete;
    CLurLockGuard &operator=(const CLurLockGuard &) = delete;
    CLurCriticalSection *m_section;
};
