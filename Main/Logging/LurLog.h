// LurLog.h: what a component includes to log.
//
//   lur_log_print("TIQ", kError, "pGetData->init() Fail");
//
//   ELurStatus DataGramSocket::send(...)
//   {
//       CLurTraceScope trace(lur_socket_log(), "DataGramSocket::send");
//       ...
//       lur_socket_log().get()->print(kError, "sendto failed: %d", code);
//   }
//
// Nothing configures logging by itself: every logger starts with mask 0 and
// no output, so no line is written until a caller sets a mask and attaches an
// output (ILurLogger::set_mask, ILurLogManager::get_output, add_output).
// Callers ignore the status of every log call; logging never fails visibly.
#pragma once
#include <stdarg.h>
#include <stdint.h>
#include <atomic>
#include "CLurCriticalSection.h"
#include "CLurText.h"
#include "ELurStatus.h"
#include "ILurLogManager.h"
#include "ILurLogOutput.h"
#include "ILurLogger.h"
#include "LurLogStatics.h"

// A named-logger holder: fetches its logger from the log manager on first
// use and keeps it.  A reset or the destruction of the manager clears every
// holder, so a holder never hands out a logger that no longer exists.
class CLurLoggerRef {
public:
    explicit CLurLoggerRef(const char *name);
    ~CLurLoggerRef();

    // The holder's logger; never null (the null logger when none can be had).
    ILurLogger *get();
    const char *name() const { return m_name.c_str(); }

private:
    CLurLoggerRef(const CLurLoggerRef &) = delete;
    CLurLoggerRef &operator=(const CLurLoggerRef &) = delete;
    friend class CLurLoggerRefRegistry;

    // Tested without the lock first; set and cleared with release ordering.
    std::atomic<ILurLogger *> m_logger;
    CLurText m_name;
    CLurCriticalSection m_lock;
    CLurLoggerRef *m_next;   // the list of all holders, for clearing
};

// The two holders of the library: "socket" for the system-library binders and
// the datagram sockets, "snmp" for the codec and the sessions.
CLurLoggerRef &lur_socket_log();
CLurLoggerRef &lur_snmp_log();

// Writes "[method] enter." at kTrace when built and "[method] exit." when the
// block ends, whichever way it is left.  method is lent (normally a literal).
class CLurTraceScope {
public:
    CLurTraceScope(CLurLoggerRef &holder, const char *method);
    ~CLurTraceScope();

private:
    CLurTraceScope(const CLurTraceScope &) = delete;
    CLurTraceScope &operator=(const CLurTraceScope &) = delete;

    const char *m_method;
    CLurLoggerRef *m_holder;
};

extern "C" {
// The process-wide log manager; never null.
ILurLogManager *lur_get_log_manager();
// The logger of that name (created when absent); never null.
ILurLogger *lur_get_logger(const char *name);
void lur_set_log_level(const char *name, uint32_t mask);
ELurStatus lur_set_log_format(const char *name, uint32_t flags);
// Prints one line on the logger of that name.
ELurStatus lur_log_print(const char *name, uint32_t level, const char *format, ...)
    LUR_LOG_PRINTF(3, 4);
ELurStatus lur_log_reserved(const char *name, uint32_t level, uintptr_t word);
ELurStatus lur_log_noop();
}
