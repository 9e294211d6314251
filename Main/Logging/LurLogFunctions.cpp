/*
 * Lets callers log by name without holding a logger: each call except the no-op looks the name up
 * in the manager again and forwards to the logger found.
 */
#include "LurLog.h"

ILurLogger *lur_get_logger(const char *name)
{
    return lur_get_log_manager()->get_logger(name);
}

void lur_set_log_level(const char *name, uint32_t mask)
{
    lur_get_logger(name)->set_mask(mask);
}

ELurStatus lur_set_log_format(const char *name, uint32_t flags)
{
    return lur_get_logger(name)->set_flags(flags);
}

ELurStatus lur_log_print(const char *name, uint32_t level, const char *format, ...)
{
    ILurLogger *logger = lur_get_logger(name);
    va_list args;
    va_start(args, format);
    // Variable arguments cannot be handed on to print as they are, so the list goes to vprint.
    ELurStatus status = logger->vprint(level, format, args);
    va_end(args);
    return status;
}

ELurStatus lur_log_reserved(const char *name, uint32_t level, uintptr_t word)
{
    return lur_get_logger(name)->reserved_word(level, word);
}

ELurStatus lur_log_noop()
{
    return kLurOk;
}
