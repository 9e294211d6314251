/*
 * Builds, hands out and tears down the creation lock, the two built-in holders and the log
 * manager. The state only moves forward, from none to live to closed. The lock and holders are
 * built together on first use, the manager later, when it is first asked for. Holders are chained
 * in a list under the creation lock so that their cached loggers can be cleared together. After
 * closing, a constant-initialised manager and logger answer instead.
 */
#include "LurLogStatics.h"

#include <atomic>
#include <new>
#include "CLurCriticalSection.h"
#include "CLurLogManager.h"
#include "CLurNullLogOutputs.h"
#include "CLurNullLogger.h"
#include "LurLog.h"
#include "LurLogInternal.h"

namespace {

enum EStaticsState : int { kStaticsNone, kStaticsLive, kStaticsClosed };

// Everything below is constant-initialised: it is valid before any
// constructor of the module runs and after every destructor.
std::atomic<int> g_state{kStaticsNone};
// With three including units this climbs from 0 to 3, and only the drop back to 0 closes logging.
int g_init_count = 0;
CLurCriticalSection *g_creation_lock = nullptr;
CLurLoggerRef *g_socket = nullptr;
CLurLoggerRef *g_snmp = nullptr;
CLurLogManager *g_manager = nullptr;
CLurLoggerRef *g_holders = nullptr;   // guarded by the creation lock
CLurNullLogger g_closed_logger;

// Raw storage has no destructor of its own, so these objects live exactly from the placement new
// to the explicit destructor call below.
alignas(CLurCriticalSection) unsigned char g_lock_storage[sizeof(CLurCriticalSection)];
alignas(CLurLoggerRef) unsigned char g_socket_storage[sizeof(CLurLoggerRef)];
alignas(CLurLoggerRef) unsigned char g_snmp_storage[sizeof(CLurLoggerRef)];
alignas(CLurLogManager) unsigned char g_manager_storage[sizeof(CLurLogManager)];

// The manager that answers once the statics are gone: nothing is made and
// every logger it hands out writes nothing.
class CLurClosedLogManager final : public ILurLogManager {
public:
    constexpr CLurClosedLogManager() {}
    ILurLogger *create_logger(const char *, ILurLogOutput *, ELurStatus *err) override
    {
        lur_set_status(err, kLurNotAvailable);
        return &g_closed_logger;
    }
    ILurLoggerGroup *find_logger_group(const char *, ELurStatus *err) override
    {
        lur_set_status(err, kLurNotAvailable);
        return nullptr;
    }
    ILurLogger *get_logger(const char *name, ELurStatus *err) override
    {
        return create_logger(name, nullptr, err);
    }
    ILurLoggerGroup *find_logger_group_alt(const char *name, ELurStatus *err) override
    {
        return find_logger_group(name, err);
    }
    ILurLogOutput *get_output(const char *, const char *) override { return lur_null_standard_output(); }
    ILurLogOutput *find_output(const char *, ELurStatus *err) override
    {
        lur_set_status(err, kLurNotAvailable);
        return lur_null_standard_output();
    }
    ELurStatus register_output_factory(ILurLogOutputFactory *) override { return kLurNotAvailable; }
    void reset() override {}
};

CLurClosedLogManager g_closed_manager;

}  // namespace

bool lur_log_statics_live()
{
    int state = g_state.load(std::memory_order_acquire);
    if (state == kStaticsLive)
        return true;
    if (state == kStaticsClosed)
        return false;
    // First use: the module's static initialisation, which runs on one thread.
    g_creation_lock = new (g_lock_storage) CLurCriticalSection();
    // Must come after the lock and before the holders: each holder's constructor registers itself,
    // which calls this function again and then takes the lock. With the state still at none, that
    // call would start building all over again.
    g_state.store(kStaticsLive, std::memory_order_release);
    g_socket = new (g_socket_storage) CLurLoggerRef("socket");
    g_snmp = new (g_snmp_storage) CLurLoggerRef("snmp");
    return true;
}

void lur_log_statics_close()
{
    // Marking the state closed first sends log calls made during the teardown to the closed logger
    // and manager. A second call finds the state already closed and returns.
    int state = g_state.exchange(kStaticsClosed, std::memory_order_acq_rel);
    if (state != kStaticsLive)
        return;
    if (g_manager != nullptr) {
        // Clears every holder on its way.
        g_manager->~CLurLogManager();
        g_manager = nullptr;
    }
    // Each holder's destructor unlinks it under the creation lock, so the lock has to be destroyed
    // after both.
    g_snmp->~CLurLoggerRef();
    g_socket->~CLurLoggerRef();
    CLurCriticalSection *lock = g_creation_lock;
    // Cleared before the lock is destroyed, because holders destroyed later test this pointer to
    // learn that the list is no longer in use.
    g_creation_lock = nullptr;
    lock->~CLurCriticalSection();
}

ILurLogger *lur_log_closed_logger()
{
    return &g_closed_logger;
}

CLurLogStaticsInit::CLurLogStaticsInit()
{
    if (g_init_count++ == 0)
        lur_log_statics_live();
}

CLurLogStaticsInit::~CLurLogStaticsInit()
{
    if (--g_init_count == 0)
        lur_log_statics_close();
}

class CLurLoggerRefRegistry {
public:
    static void add(CLurLoggerRef *holder)
    {
        if (!lur_log_statics_live())
            return;
        CLurLockGuard guard(g_creation_lock);
        holder->m_next = g_holders;
        g_holders = holder;
    }
    static void remove(CLurLoggerRef *holder)
    {
        if (g_creation_lock == nullptr)
            return;   // torn down: nobody walks the list any more
        CLurLockGuard guard(g_creation_lock);
        // Walking the links rather than the holders lets the head and a middle entry be removed by
        // the same assignment. An unlisted holder leaves the list unchanged.
        for (CLurLoggerRef **link = &g_holders; *link != nullptr; link = &(*link)->m_next) {
            if (*link == holder) {
                *link = holder->m_next;
                break;
            }
        }
    }
    static void clear_all()
    {
        if (g_creation_lock == nullptr)
            return;
        CLurLockGuard guard(g_creation_lock);
        // Only the cached pointer is dropped; the holder stays listed, and its next get() asks the
        // manager for the logger again.
        for (CLurLoggerRef *h = g_holders; h != nullptr; h = h->m_next)
            h->m_logger.store(nullptr, std::memory_order_release);
    }
};

void lur_log_register_holder(CLurLoggerRef *holder)
{
    CLurLoggerRefRegistry::add(holder);
}

void lur_log_unregister_holder(CLurLoggerRef *holder)
{
    CLurLoggerRefRegistry::remove(holder);
}

void lur_log_clear_holders()
{
    CLurLoggerRefRegistry::clear_all();
}

CLurLoggerRef &lur_socket_log()
{
    lur_log_statics_live();
    return *reinterpret_cast<CLurLoggerRef *>(g_socket_storage);
}

CLurLoggerRef &lur_snmp_log()
{
    lur_log_statics_live();
    return *reinterpret_cast<CLurLoggerRef *>(g_snmp_storage);
}

ILurLogManager *lur_get_log_manager()
{
    if (!lur_log_statics_live())
        return &g_closed_manager;
    // The test and the construction share one lock hold, so two threads asking first cannot both
    // build a manager in the same storage.
    CLurLockGuard guard(g_creation_lock);
    if (g_manager == nullptr)
        g_manager = new (g_manager_storage) CLurLogManager();
    return g_manager;
}
