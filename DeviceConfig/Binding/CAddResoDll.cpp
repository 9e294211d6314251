#include "CAddResoDll.h"

#include <atomic>

namespace {

// The bindings of the process and their lock.  Changing the count and
// creating or deleting the lock are one step under a spin flag (a static of
// constant initialisation, so that it needs no creation of its own): a
// binding made while the last one ends always finds a live lock.
std::atomic_flag g_countGuard = ATOMIC_FLAG_INIT;
int32_t g_bindingCount = 0;
CRITICAL_SECTION g_resolverLock;

class CCountGuard {
public:
    CCountGuard()
    {
        while (g_countGuard.test_and_set(std::memory_order_acquire))
            Sleep(0);
    }
    ~CCountGuard() { g_countGuard.clear(std::memory_order_release); }
};

class CResolverLock {
public:
    CResolverLock() { EnterCriticalSection(&g_resolverLock); }
    ~CResolverLock() { LeaveCriticalSection(&g_resolverLock); }
};

// The library's results as transports: 0 IP, 1 IPX, 2 and 3 kinds that no
// set-up takes; anything else was not resolved.
int32_t transport_of(int32_t result)
{
    switch (result) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    default: return 0;
    }
}

}  // namespace

CAddResoDll::CAddResoDll(const char *fileName) : CDllLoader(fileName)
{
    {
        CCountGuard guard;
        if (g_bindingCount++ == 0)
            InitializeCriticalSection(&g_resolverLock);
    }
    Load();
}

CAddResoDll::~CAddResoDll()
{
    Unload();
    CCountGuard guard;
    if (--g_bindingCount == 0)
        DeleteCriticalSection(&g_resolverLock);
}

void CAddResoDll::Unload()
{
    if (!IsLoaded())
        return;
    {
        CResolverLock lock;
        m_pfnWaitForRunningThreads = reinterpret_cast<PFN_WaitForRunningThreads>(
            reinterpret_cast<void *>(Lookup("WaitForRunningThreads")));
        if (m_pfnWaitForRunningThreads != nullptr)
            m_pfnWaitForRunningThreads();
    }
    CDllLoader::Unload();
}

void CAddResoDll::ResetPointers()
{
    CResolverLock lock;
    m_pfnGetAddressFromPort = nullptr;
    m_pfnGetIPAddressFromPort = nullptr;
    m_pfnWaitForRunningThreads = nullptr;
}

int32_t CAddResoDll::Resolve(PFN_Resolve &cached, const char *name, const char *text, char *address)
{
    if (!Load())
        return 0;
    CResolverLock lock;
    if (cached == nullptr)
        cached = reinterpret_cast<PFN_Resolve>(reinterpret_cast<void *>(Lookup(name)));
    if (cached == nullptr)
        return 0;
    return transport_of(cached(text, address));
}

int32_t CAddResoDll::GetAddressFromPort(const char *text, char *address)
{
    return Resolve(m_pfnGetAddressFromPort, "GetAddressFromPort", text, address);
}

int32_t CAddResoDll::GetIPAddressFromPort(const char *portName, char *address)
{
    return Resolve(m_pfnGetIPAddressFromPort, "GetIPAddressFromPort", portName, address);
}

int32_t CAddResoDll::BindingCount()
{
    CCountGuard guard;
    return g_bindingCount;
}
