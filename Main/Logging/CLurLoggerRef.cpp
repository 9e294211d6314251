#include "LurLog.h"

#include "LurLogInternal.h"

CLurLoggerRef::CLurLoggerRef(const char *name) : m_logger(nullptr), m_name(name), m_next(nullptr)
{
    lur_log_register_holder(this);
}

CLurLoggerRef::~CLurLoggerRef()
{
    lur_log_unregister_holder(this);
}

ILurLogger *CLurLoggerRef::get()
{
    ILurLogger *logger = m_logger.load(std::memory_order_acquire);
    if (logger != nullptr)
        return logger;
    // Checked before the holder itself is touched: once the statics are
    // gone, so may be the holder.
    if (!lur_log_statics_live())
        return lur_log_closed_logger();

    CLurLockGuard guard(m_lock);
    logger = m_logger.load(std::memory_order_relaxed);
    if (logger == nullptr) {
        logger = lur_get_log_manager()->get_logger(m_name.c_str());
        if (logger == nullptr)
            return lur_log_closed_logger();
        m_logger.store(logger, std::memory_order_release);
    }
    return logger;
}

// The logger is fetched through the holder at both ends rather than kept, so
// that a reset of the manager inside the traced block cannot leave the scope
// with a destroyed logger.
CLurTraceScope::CLurTraceScope(CLurLoggerRef &holder, const char *method)
    : m_method(method != nullptr ? method : ""), m_holder(&holder)
{
    m_holder->get()->print(kTrace, "[%s] enter.", m_method);
}

CLurTraceScope::~CLurTraceScope()
{
    m_holder->get()->print(kTrace, "[%s] exit.", m_method);
}
