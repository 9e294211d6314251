// LusV3Platform: what the SNMPv3 code reaches of the system while it works
// with the Net-SNMP library.  The library's headers bring the C library's
// socket declarations, which cannot share a source file with the Windows
// headers of the Linux build, so the files that include the library use
// these plain declarations instead of LurLog.h, the locks and the binders.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"

// A line on the "snmp" logger.
void lus_v3_log(uint32_t level, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// Whether the "snmp" logger writes lines of the level.
bool lus_v3_log_enabled(uint32_t level);

// "[name] enter." and "[name] exit." at kTrace on the "snmp" logger.
class CLusV3Trace {
public:
    explicit CLusV3Trace(const char *name);
    ~CLusV3Trace();
    CLusV3Trace(const CLusV3Trace &) = delete;
    CLusV3Trace &operator=(const CLusV3Trace &) = delete;

private:
    const char *m_name;
};

// The process-wide lock held while an SNMPv3 request works inside the
// library (never while it waits on the network): the library keeps its
// state in process-wide variables without locks of its own.  Re-entrant.
// Taken before lus_library_lock, never after it.
void lus_v3_request_lock_enter();
void lus_v3_request_lock_leave();

// Runs work(context, i) for i = 0 .. count - 1, each on a thread of its own,
// and returns when all have ended.  Work for which no thread can be made
// runs on the calling thread, after the others have started.
void lus_v3_run_on_threads(uint32_t count, void (*work)(void *context, uint32_t index), void *context);

// Binds Winsock and advapi32 for the library.  kLurOk, the Winsock binding's
// status, or kLurNoSystemLibrary when advapi32 cannot be bound.
// *has_crypto tells whether the CryptoAPI entry points are there.
ELurStatus lus_v3_bind_system_libraries(bool *has_crypto);
