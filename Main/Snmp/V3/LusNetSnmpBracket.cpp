// A request's own entries in the library's process-wide user list and engine
// time table, present there only while the request holds the request lock
// (see CLusNetSnmpBracket in LusNetSnmp.h).
#include "LusNetSnmp.h"

#include <stdlib.h>
#include <string.h>

#include "LusV3Platform.h"

namespace {

// The calling thread's bracket while it is inside the library.
thread_local CLusNetSnmpBracket *t_current = nullptr;

// Grows a malloc'd array to hold one more element; false when memory runs
// out (the array is kept).
template <typename T>
bool make_room(T **items, size_t count, size_t *room)
{
    if (count < *room)
        return true;
    size_t more = *room == 0 ? 4 : *room * 2;
    T *grown = static_cast<T *>(realloc(*items, more * sizeof(T)));
    if (grown == nullptr)
        return false;
    *items = grown;
    *room = more;
    return true;
}

}  // namespace

CLusNetSnmpBracket::CLusNetSnmpBracket()
    : m_start(kLurOk), m_users(nullptr), m_user_count(0), m_user_room(0), m_windows(nullptr), m_window_count(0),
      m_window_room(0), m_inside(false)
{
    lus_v3_request_lock_enter();
    m_start = lus_netsnmp_start();
    m_inside = true;
    t_current = this;
}

CLusNetSnmpBracket::~CLusNetSnmpBracket()
{
    if (!m_inside)
        resume();
    take_out();
    for (size_t i = 0; i < m_user_count; ++i)
        usm_free_user(m_users[i]);
    free(m_users);
    free(m_windows);
    t_current = nullptr;
    m_inside = false;
    lus_v3_request_lock_leave();
}

CLusNetSnmpBracket *CLusNetSnmpBracket::current()
{
    return t_current;
}

void CLusNetSnmpBracket::pause()
{
    if (!m_inside)
        return;
    take_out();
    t_current = nullptr;
    m_inside = false;
    lus_v3_request_lock_leave();
}

void CLusNetSnmpBracket::resume()
{
    if (m_inside)
        return;
    lus_v3_request_lock_enter();
    m_inside = true;
    t_current = this;
    put_back();
}

CLusNetSnmpBracket::Window *CLusNetSnmpBracket::window_of(const u_char *engine_id, size_t length, bool add)
{
    if (engine_id == nullptr || length == 0 || length > sizeof(m_windows[0].engine_id))
        return nullptr;
    for (size_t i = 0; i < m_window_count; ++i) {
        if (m_windows[i].length == length && memcmp(m_windows[i].engine_id, engine_id, length) == 0)
            return &m_windows[i];
    }
    if (!add || !make_room(&m_windows, m_window_count, &m_window_room))
        return nullptr;
    Window *window = &m_windows[m_window_count++];
    memset(window, 0, sizeof(*window));
    memcpy(window->engine_id, engine_id, length);
    window->length = length;
    return window;
}

void CLusNetSnmpBracket::keep_engine(const u_char *engine_id, size_t length)
{
    window_of(engine_id, length, true);
}

void CLusNetSnmpBracket::adopt_time(const CLusNetSnmpBracket &other, const u_char *engine_id, size_t length)
{
    for (size_t i = 0; i < other.m_window_count; ++i) {
        const Window &theirs = other.m_windows[i];
        if (theirs.length != length || memcmp(theirs.engine_id, engine_id, length) != 0)
            continue;
        Window *mine = window_of(engine_id, length, true);
        if (mine == nullptr)
            return;
        *mine = theirs;
        // Straight into the library's table when this bracket is inside.
        if (m_inside)
            restore(*mine);
        return;
    }
}

void CLusNetSnmpBracket::take_out()
{
    // Every user in the library's list was entered by this request: the
    // others are all out while it holds the lock.
    struct usmUser *user = usm_get_userList();
    while (user != nullptr) {
        struct usmUser *next = user->next;
        usm_remove_user(user);
        user->next = nullptr;
        user->prev = nullptr;
        if (make_room(&m_users, m_user_count, &m_user_room)) {
            m_users[m_user_count++] = user;
            keep_engine(user->engineID, user->engineIDLen);
        } else {
            usm_free_user(user);
        }
        user = next;
    }
    // The time windows the request learned, then the table is emptied: any
    // record another engine's message made goes with it.
    for (size_t i = 0; i < m_window_count; ++i) {
        Window *window = &m_windows[i];
        Enginetime record = search_enginetime_list(window->engine_id, static_cast<u_int>(window->length));
        window->known = record != nullptr;
        if (record == nullptr)
            continue;
        window->boots = record->engineBoot;
        window->time = record->engineTime;
        window->received = record->lastReceivedEngineTime;
#ifdef LCD_TIME_SYNC_OPT
        window->authenticated = record->authenticatedFlag;
#endif
    }
    free_etimelist();
}

void CLusNetSnmpBracket::put_back()
{
    for (size_t i = 0; i < m_user_count; ++i)
        usm_add_user(m_users[i]);
    m_user_count = 0;
    for (size_t i = 0; i < m_window_count; ++i)
        restore(m_windows[i]);
}

void CLusNetSnmpBracket::restore(const Window &window)
{
    if (!window.known)
        return;
    const u_int length = static_cast<u_int>(window.length);
    // An unauthenticated record of (0, 0) first, then its exact fields: the
    // library's setter would take the time of receipt from now.
    if (set_enginetime(window.engine_id, length, 0, 0, 0) != SNMPERR_SUCCESS)
        return;
    Enginetime record = search_enginetime_list(window.engine_id, length);
    if (record == nullptr)
        return;
    record->engineBoot = window.boots;
    record->engineTime = window.time;
    record->lastReceivedEngineTime = window.received;
#ifdef LCD_TIME_SYNC_OPT
    record->authenticatedFlag = window.authenticated;
#endif
}
