// Named loggers: the interface through which lines are printed, the control
// interface of the logger class, and the group interface of "All".
#pragma once
#include <stdarg.h>
#include <stdint.h>
#include "ILurObject.h"

class ILurLogOutput;

// Level bits of a 32-bit mask.  A line is written when the logger's mask and
// the line's level have a bit in common.
enum ELurLogLevel : uint32_t {
    kError = 1,
    kWarn = 2,
    kInfo = 4,
    kDebug = 8,
    kTrace = 16,
    kAll = 31,
};

// Header fields of a line; the default is all three.
enum ELurLogFormat : uint32_t {
    kFormatTime = 1,
    kFormatProcessId = 2,
    kFormatThreadId = 4,
    kFormatDefault = 7,
};

// Lets the compiler check the arguments of printf-style logging calls.
#if defined(__clang__)
#define LUR_LOG_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#elif defined(__GNUC__)
#define LUR_LOG_PRINTF(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#else
#define LUR_LOG_PRINTF(fmt, first)
#endif

class ILurLogger : public ILurObject {
public:
    virtual const char *get_name() = 0;                                   // 4: lent
    // kLurBadArgument for null; an output named like an attached one is not
    // attached again (0).  The output stays with its owner.
    virtual ELurStatus add_output(ILurLogOutput *output) = 0;             // 5
    virtual void set_mask(uint32_t mask) = 0;                             // 6
    virtual uint32_t get_mask() = 0;                                      // 7
    virtual void set_indent(uint32_t level) = 0;                          // 8
    virtual uint32_t get_indent() = 0;                                    // 9
    virtual ELurStatus set_flags(uint32_t flags) = 0;                     // 10
    virtual uint32_t get_flags() = 0;                                     // 11
    // 10 or 16 (the base of process and thread ids); kLurBadArgument otherwise.
    virtual ELurStatus set_radix(uint32_t radix) = 0;                     // 12
    virtual uint32_t get_radix() = 0;                                     // 13
    virtual ELurStatus reserved_word(uint32_t level, uintptr_t word) = 0; // 14
    // Writes one line; the status is 0 or the last non-zero output status.
    virtual ELurStatus print(uint32_t level, const char *format, ...)     // 15
        LUR_LOG_PRINTF(3, 4) = 0;
    virtual ELurStatus vprint(uint32_t level, const char *format, va_list args) = 0; // 16

protected:
    ~ILurLogger() = default;
};

// The logger class's own interface.
class ILurLoggerControl {
public:
    virtual void destroy() = 0;   // 0: deletes the logger
    // 1: outputs detached, mask 0, indent 0, flags 7, radix 10.
    virtual void reset() = 0;

protected:
    ~ILurLoggerControl() = default;
};

// A logger that hands its settings and outputs on to its children.
class ILurLoggerGroup {
public:
    virtual ELurStatus add_child(ILurLogger *child) = 0;        // 0
    // The removed child (not destroyed), or null when it is not a child.
    virtual ILurLogger *remove_child(ILurLogger *child) = 0;    // 1

protected:
    ~ILurLoggerGroup() = default;
};
