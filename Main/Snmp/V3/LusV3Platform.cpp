// The system side of LusV3Platform.h.
#include "LusV3Platform.h"

#include <new>
#include <stdarg.h>

// Winsock's header (through NLurSocketAPI.h) must come before windows.h.
#include "NLurSocketAPI.h"
#include "CLurCriticalSection.h"
#include "LurLog.h"
#include "LusLibraryLock.h"
#include "NLurAdvapiAPI.h"

namespace {
// Made before main by the loading thread, like lus_library_lock.
CLurCriticalSection s_request_lock;

// The thread receives only a pointer to its item, so the array of items must outlive the threads.
struct ThreadWork {
    void (*work)(void *context, uint32_t index);
    void *context;
    uint32_t index;
};

DWORD WINAPI run_work(LPVOID parameter)
{
    const ThreadWork *item = static_cast<const ThreadWork *>(parameter);
    item->work(item->context, item->index);
    return 0;
}
}  // namespace

void lus_v3_log(uint32_t level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    lur_snmp_log().get()->vprint(level, format, args);
    va_end(args);
}

bool lus_v3_log_enabled(uint32_t level)
{
    return (lur_snmp_log().get()->get_mask() & level) != 0;
}

// Keeps the pointer, not a copy: the name must live until the destructor has written the exit
// line.
CLusV3Trace::CLusV3Trace(const char *name) : m_name(name)
{
    lur_snmp_log().get()->print(kTrace, "[%s] enter.", m_name);
}

CLusV3Trace::~CLusV3Trace()
{
    lur_snmp_log().get()->print(kTrace, "[%s] exit.", m_name);
}

void lus_v3_request_lock_enter()
{
    s_request_lock.lock();
}

void lus_v3_request_lock_leave()
{
    s_request_lock.unlock();
}

void lus_v3_run_on_threads(uint32_t count, void (*work)(void *context, uint32_t index), void *context)
{
    ThreadWork *items = new (std::nothrow) ThreadWork[count];
    HANDLE *threads = new (std::nothrow) HANDLE[count];
    uint32_t started = 0;
    if (items != nullptr && threads != nullptr) {
        for (; started < count; ++started) {
            items[started] = ThreadWork{work, context, started};
            threads[started] = CreateThread(nullptr, 0, run_work, &items[started], 0, nullptr);
            if (threads[started] == nullptr)
                break;
        }
    }
    // If either array could not be made, started is still 0 and all the work runs here. If the
    // fourth of five threads cannot be made, started is 3: items 3 and 4 run here, and threads 0
    // to 2 are waited for below.
    for (uint32_t i = started; i < count; ++i)
        work(context, i);
    // One wait per handle, because WaitForMultipleObjects takes at most 64 and a broadcast can
    // start 128. The arrays may go only after the last wait, since running threads read their
    // items.
    for (uint32_t i = 0; i < started; ++i) {
        WaitForSingleObject(threads[i], INFINITE);
        CloseHandle(threads[i]);
    }
    delete[] items;
    delete[] threads;
}

ELurStatus lus_v3_bind_system_libraries(bool *has_crypto)
{
    // Cleared first, so that a failed bind leaves a defined answer too.
    if (has_crypto != nullptr)
        *has_crypto = false;
    ELurStatus status = NLurSocketAPI::load();
    if (status != kLurOk)
        return status;
    if (!NLurAdvapiAPI::load())
        return kLurNoSystemLibrary;
    // Missing CryptoAPI entry points are not a failure here: the status stays kLurOk and only
    // *has_crypto is false.
    if (has_crypto != nullptr)
        *has_crypto = NLurAdvapiAPI::has_crypt_api();
    return kLurOk;
}
