/*
 * Keeps loggers and outputs in lists searched by name, and creates what is not there yet. Most
 * failures answer a shared null object, so a caller can go on logging without a check, but an
 * unknown output type or a group that is not found gives null. A new logger joins the "All" group
 * before it enters the list, and teardown runs from holders to loggers to outputs, so that users
 * go before what they use.
 */
#include "CLurLogManager.h"

#include <new>
#include <string.h>
#include "CLurNullLogOutputs.h"
#include "LurLogInternal.h"

namespace {
// Case matters, and a null text equals nothing, not even another null.
bool same_text(const char *a, const char *b)
{
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}
}  // namespace

CLurLogManager::CLurLogManager() : m_all("All")
{
    m_factories.push_back(&m_stdout_factory);
    m_factories.push_back(&m_file_factory);
    // "All" is a member, yet it is listed with the created loggers so that searches by name find
    // it too.
    m_loggers.push_back(&m_all);
}

CLurLogManager::~CLurLogManager()
{
    // As reset, but "All" is not entered again: it goes with the manager.
    clear();
}

// A name already in use answers the existing logger, and the output passed is then ignored: after
// get_logger("net"), create_logger("net", file) returns that same logger without attaching file.
ILurLogger *CLurLogManager::create_logger(const char *name, ILurLogOutput *output, ELurStatus *err)
{
    if (name == nullptr) {
        lur_set_status(err, kLurBadArgument);
        return &m_null_logger;
    }
    CLurLockGuard guard(m_lock);
    for (size_t i = 0; i < m_loggers.size(); ++i) {
        ILurLogger *logger = m_loggers.at(static_cast<uint32_t>(i));
        if (same_text(logger->get_name(), name)) {
            lur_set_status(err, kLurOk);
            return logger;
        }
    }

    CLurLogger *logger = new (std::nothrow) CLurLogger(name);
    // A logger with a cut or empty name would not be found by later searches, so each call would
    // create another one.
    if (logger == nullptr || strcmp(logger->get_name(), name) != 0) {
        if (logger != nullptr)
            logger->destroy();   // the name could not be stored
        lur_set_status(err, kLurNoMemory);
        return &m_null_logger;
    }
    ELurStatus status = m_all.add_child(logger);
    if (status != kLurOk) {
        logger->destroy();
        lur_set_status(err, status);
        return &m_null_logger;
    }
    if (output != nullptr)
        logger->add_output(output);
    if (!m_loggers.push_back(logger)) {
        // The group must let go of the logger before it is destroyed, or it would keep a dangling
        // pointer.
        m_all.remove_child(logger);
        logger->destroy();
        lur_set_status(err, kLurNoMemory);
        return &m_null_logger;
    }
    lur_set_status(err, kLurOk);
    return logger;
}

// Creates the logger when the name is new, so a missing name is not an error here.
ILurLogger *CLurLogManager::get_logger(const char *name, ELurStatus *err)
{
    return create_logger(name, nullptr, err);
}

ILurLoggerGroup *CLurLogManager::find_logger_group(const char *name, ELurStatus *err)
{
    if (name == nullptr) {
        lur_set_status(err, kLurBadArgument);
        return &m_null_logger;
    }
    CLurLockGuard guard(m_lock);
    for (size_t i = 0; i < m_loggers.size(); ++i) {
        ILurLogger *logger = m_loggers.at(static_cast<uint32_t>(i));
        if (!same_text(logger->get_name(), name))
            continue;
        void *group = nullptr;
        if (logger->query_interface(kLurIidLoggerGroup, &group) == kLurOk && group != nullptr) {
            lur_set_status(err, kLurOk);
            return static_cast<ILurLoggerGroup *>(group);
        }
        // The name exists but belongs to a plain logger, whose query_interface does not know the
        // group interface. An unknown name gives kLurNotAvailable instead.
        lur_set_status(err, kLurFailed);
        return nullptr;
    }
    lur_set_status(err, kLurNotAvailable);
    return nullptr;
}

// Callers hold the lock. The first match wins, so a factory registered later under the type
// "stdout" or "file" does not replace the built-in one.
ILurLogOutputFactory *CLurLogManager::factory_of(const char *type)
{
    for (size_t i = 0; i < m_factories.size(); ++i) {
        ILurLogOutputFactory *factory = m_factories.at(static_cast<uint32_t>(i));
        if (same_text(factory->get_type(), type))
            return factory;
    }
    return nullptr;
}

ILurLogOutput *CLurLogManager::null_output(const char *type)
{
    CLurLockGuard guard(m_lock);
    ILurLogOutputFactory *factory = factory_of(type != nullptr ? type : "stdout");
    return factory != nullptr ? factory->create_output(nullptr, nullptr) : nullptr;
}

ILurLogOutput *CLurLogManager::get_output(const char *type, const char *name)
{
    if (type == nullptr || name == nullptr)
        return null_output(type);

    CLurLockGuard guard(m_lock);
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        ILurLogOutput *output = m_outputs.at(static_cast<uint32_t>(i));
        // Output names are unique across types: if "a" is a stdout output, asking for a file
        // output "a" gives the null file output. null_output takes the lock again, so the lock
        // must allow re-entry by its own thread.
        if (same_text(output->get_name(), name))
            return same_text(output->get_type(), type) ? output : null_output(type);
    }
    ILurLogOutputFactory *factory = factory_of(type);
    if (factory == nullptr)
        return nullptr;
    // Fetched first so that the result below can be compared with it; the owning list would
    // otherwise destroy a shared object.
    ILurLogOutput *null_answer = factory->create_output(nullptr, nullptr);
    ILurLogOutput *output = factory->create_output(name, nullptr);
    if (output == nullptr || output == null_answer)
        return null_answer;   // a factory's shared null output is never entered
    if (!m_outputs.push_back(output)) {
        output->destroy();
        return null_answer;
    }
    return output;
}

ILurLogOutput *CLurLogManager::find_output(const char *name, ELurStatus *err)
{
    if (name == nullptr) {
        lur_set_status(err, kLurBadArgument);
        return lur_null_standard_output();
    }
    CLurLockGuard guard(m_lock);
    // Set before the search: an unknown name also reports kLurOk and gives the null output, so the
    // status does not tell whether the name was found.
    lur_set_status(err, kLurOk);
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        ILurLogOutput *output = m_outputs.at(static_cast<uint32_t>(i));
        if (same_text(output->get_name(), name))
            return output;
    }
    return lur_null_standard_output();
}

ELurStatus CLurLogManager::register_output_factory(ILurLogOutputFactory *factory)
{
    // Null is accepted and ignored. The list does not own its factories, so a registered one must
    // outlive its use here.
    if (factory == nullptr)
        return kLurOk;
    // Under the lock: appending may move the vector that get_output reads.
    CLurLockGuard guard(m_lock);
    return m_factories.push_back(factory) ? kLurOk : kLurNoMemory;
}

void CLurLogManager::reset()
{
    clear();
    // Clearing emptied the list, so "All" must be entered again to be found by name.
    m_loggers.push_back(&m_all);
}

void CLurLogManager::clear()
{
    // Holders let go first, while the loggers they point to still exist.
    lur_log_clear_holders();
    {
        CLurLockGuard guard(m_lock);
        // Loggers go before the outputs they refer to.
        m_loggers.clear();
        m_all.reset();
        m_outputs.clear();
    }
}
