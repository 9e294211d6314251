/*
 * Wraps one Win32 critical section; each lock needs an unlock from the same thread.
 */
#include "CLurCriticalSection.h"

CLurCriticalSection::CLurCriticalSection()
{
    InitializeCriticalSection(&m_section);
}

CLurCriticalSection::~CLurCriticalSection()
{
    DeleteCriticalSection(&m_section);
}

void CLurCriticalSection::lock()
{
    EnterCriticalSection(&m_section);
}

void CLurCriticalSection::unlock()
{
    LeaveCriticalSection(&m_section);
}
