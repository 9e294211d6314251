// Message queues: one per thread.  Posted messages wait in the queue of the
// window's thread; a message sent from another thread waits there too, and its
// sender blocks (answering messages sent to itself meanwhile) until the
// window's thread takes it in a message loop, a modal loop or a send of its
// own, as on Windows.  Timers tick while their thread takes messages.
#include "User32Internal.h"

#include <time.h>

#include <new>
#include <unordered_map>

namespace lurui {
namespace {

struct ThreadQueue;

struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  LRESULT result = 0;
  bool done = false;
  ThreadQueue *sender = nullptr;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  ULONGLONG due;
  TIMERPROC proc;
};

struct ThreadQueue {
  DWORD tid = 0;
  pthread_cond_t cond;
  std::deque<MSG> posted;
  std::deque<SentMessage *> sent;
  std::vector<Timer> timers;
  ThreadQueue() {
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&cond, &attr);
    pthread_condattr_destroy(&attr);
  }
  ~ThreadQueue() { pthread_cond_destroy(&cond); }
};

std::unordered_map<DWORD, ThreadQueue *> &queues() {
  // Never destroyed: it is still reached while the process exits, when
  // thread-local clean-up and static destructors run in no fixed order.
  using Table = std::unordered_map<DWORD, ThreadQueue *>;
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table *table = new (storage) Table();
  return *table;
}
UINT_PTR g_next_thread_timer = 0x7FFF;

ULONGLONG now_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (ULONGLONG)ts.tv_sec * 1000 + (ULONGLONG)ts.tv_nsec / 1000000;
}

void answer_all(ThreadQueue *q);

// Removes a thread's queue when the thread ends: messages still sent to it are
// answered 0 and its windows are gone without further messages.
struct QueueHolder {
  ThreadQueue *queue = nullptr;
  ~QueueHolder() {
    if (!queue) return;
    {
      Locked l;
      answer_all(queue);
      queues().erase(queue->tid);
    }
    delete queue;
  }
};
thread_local QueueHolder t_queue;

// The calling thread's queue, made at first use (lock held).
ThreadQueue *own_queue() {
  if (!t_queue.queue) {
    ThreadQueue *q = new (std::nothrow) ThreadQueue;
    if (!q) return nullptr;
    q->tid = GetCurrentThreadId();
    queues()[q->tid] = q;
    t_queue.queue = q;
  }
  return t_queue.queue;
}

ThreadQueue *queue_of(DWORD tid) {
  auto it = queues().find(tid);
  return it == queues().end() ? nullptr : it->second;
}

void finish(SentMessage *m, LRESULT result) {
  m->result = result;
  m->done = true;
  if (m->sender) pthread_cond_broadcast(&m->sender->cond);
}

void answer_all(ThreadQueue *q) {
  while (!q->sent.empty()) {
    SentMessage *m = q->sent.front();
    q->sent.pop_front();
    finish(m, 0);
  }
}

void wait_queue(ThreadQueue *q, ULONGLONG deadline_ms) {
  // Without a timer the wait still wakes now and then, so that a missed
  // signal can only delay, never hang.
  struct timespec ts;
  ULONGLONG target = deadline_ms ? deadline_ms : now_ms() + 1000;
  ts.tv_sec = (time_t)(target / 1000);
  ts.tv_nsec = (long)(target % 1000) * 1000000;
  pthread_cond_timedwait(&q->cond, lock_handle(), &ts);
}

bool is_within(HWND window, HWND top) {
  for (Wnd *w = find(window); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr) {
    if (w->handle == top) return true;
  }
  return false;
}

bool matches(const MSG &m, HWND hwnd, UINT min, UINT max) {
  if (hwnd && !is_within(m.hwnd, hwnd)) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

// Takes the next message for the calling thread (lock held).  A due timer
// gives WM_TIMER when nothing else waits.  With wait, blocks until a message
// comes or stop() says so.
template <class Stop>
bool next_message(MSG *out, HWND hwnd, UINT min, UINT max, bool remove, bool wait, Stop stop) {
  ThreadQueue *q = own_queue();
  if (!q) return false;
  for (;;) {
    receive_sent_messages();
    if (stop()) return false;
    for (size_t i = 0; i < q->posted.size(); ++i) {
      if (!matches(q->posted[i], hwnd, min, max)) continue;
      *out = q->posted[i];
      if (remove) q->posted.erase(q->posted.begin() + (long)i);
      return true;
    }
    ULONGLONG now = now_ms();
    ULONGLONG next_due = 0;
    for (Timer &t : q->timers) {
      MSG m = {t.hwnd, WM_TIMER, t.id, (LPARAM)t.proc, (DWORD)now, {0, 0}};
      if (t.due <= now && matches(m, hwnd, min, max)) {
        if (remove) t.due = now + t.elapse;
        *out = m;
        return true;
      }
      if (!next_due || t.due < next_due) next_due = t.due;
    }
    if (!wait) return false;
    wait_queue(q, next_due);
  }
}

}  // namespace

bool ensure_queue() { return own_queue() != nullptr; }

void wake_thread(DWORD tid) {
  if (ThreadQueue *q = queue_of(tid)) pthread_cond_broadcast(&q->cond);
}

void receive_sent_messages() {
  ThreadQueue *q = own_queue();
  while (q && !q->sent.empty()) {
    SentMessage *m = q->sent.front();
    q->sent.pop_front();
    Wnd *w = find(m->hwnd);
    if (!w) {
      finish(m, 0);
      continue;
    }
    WNDPROC proc = w->proc;
    add_ref(w);
    unlock();
    LRESULT r = proc(m->hwnd, m->msg, m->wp, m->lp);
    lock();
    release(w);
    finish(m, r);
  }
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  lock();
  Wnd *w = find_or_fail(hwnd);
  if (!w) {
    unlock();
    return 0;
  }
  if (w->tid == GetCurrentThreadId()) {
    WNDPROC proc = w->proc;
    add_ref(w);
    unlock();
    LRESULT r = proc(hwnd, msg, wp, lp);
    lock();
    release(w);
    unlock();
    return r;
  }
  ThreadQueue *target = queue_of(w->tid);
  ThreadQueue *self = own_queue();
  if (!target || !self) {
    unlock();
    return 0;
  }
  SentMessage m = {hwnd, msg, wp, lp};
  m.sender = self;
  target->sent.push_back(&m);
  pthread_cond_broadcast(&target->cond);
  while (!m.done) {
    receive_sent_messages();
    if (!m.done) wait_queue(self, 0);
  }
  unlock();
  return m.result;
}

void modal_loop(HWND dialog) {
  for (;;) {
    MSG m;
    bool got;
    {
      Locked l;
      got = next_message(&m, nullptr, 0, 0, true, true, [dialog] {
        Wnd *w = find(dialog);
        return !w || w->ended;
      });
    }
    if (!got) return;
    if (m.message == WM_QUIT) {
      PostQuitMessage((int)m.wParam);  // for the loop outside
      return;
    }
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

void forget_window(HWND hwnd) {
  for (auto &entry : queues()) {
    std::vector<Timer> &timers = entry.second->timers;
    for (size_t i = timers.size(); i-- > 0;) {
      if (timers[i].hwnd == hwnd) timers.erase(timers.begin() + (long)i);
    }
    // A sender waiting for a window that is gone is answered now, so that it
    // never waits for a thread that may not take messages any more.
    std::deque<SentMessage *> &sent = entry.second->sent;
    for (size_t i = sent.size(); i-- > 0;) {
      if (sent[i]->hwnd == hwnd) {
        SentMessage *m = sent[i];
        sent.erase(sent.begin() + (long)i);
        finish(m, 0);
      }
    }
  }
}

}  // namespace lurui

using namespace lurui;

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return send(hWnd, Msg, wParam, lParam);
}

// The window procedures here are ANSI ones; a wide text keeps its units
// through a message of the stand-in's own.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_SETTEXT) return send(hWnd, kSetTextWide, wParam, lParam);
  if (Msg == WM_GETTEXT) return GetWindowTextW(hWnd, reinterpret_cast<LPWSTR>(lParam), (int)wParam);
  return send(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
  Locked l;
  Wnd *w = find_or_fail(hWnd);
  if (!w) return FALSE;
  ThreadQueue *q = queue_of(w->tid);
  if (!q) return FALSE;
  q->posted.push_back(MSG{hWnd, Msg, wParam, lParam, (DWORD)now_ms(), {0, 0}});
  pthread_cond_broadcast(&q->cond);
  return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Locked l;
  ThreadQueue *q = idThread == GetCurrentThreadId() ? own_queue() : queue_of(idThread);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  q->posted.push_back(MSG{nullptr, Msg, wParam, lParam, (DWORD)now_ms(), {0, 0}});
  pthread_cond_broadcast(&q->cond);
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) { PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, (WPARAM)nExitCode, 0); }

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) return -1;
  Locked l;
  if (!next_message(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true, [] { return false; })) return -1;
  return lpMsg->message != WM_QUIT;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) return FALSE;
  Locked l;
  return next_message(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, false,
                      [] { return false; });
}

BOOL WINAPI TranslateMessage(const MSG *lpMsg) {
  (void)lpMsg;
  return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG *lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, (DWORD)now_ms());
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  {
    Locked l;
    Wnd *w = find_or_fail(lpMsg->hwnd);
    if (!w || w->tid != GetCurrentThreadId()) return 0;
  }
  return send(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  Locked l;
  if (hWnd) {
    Wnd *w = find_or_fail(hWnd);
    if (!w) return 0;
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  ThreadQueue *q = own_queue();
  if (!q) return 0;
  if (uElapse < 10) uElapse = 10;
  if (uElapse > 0x7FFFFFFF) uElapse = 0x7FFFFFFF;
  UINT_PTR id = hWnd ? nIDEvent : (nIDEvent ? nIDEvent : ++g_next_thread_timer);
  Timer t = {hWnd, id, uElapse, now_ms() + uElapse, lpTimerFunc};
  for (Timer &existing : q->timers) {
    if (existing.hwnd == hWnd && existing.id == id) {
      existing = t;
      return id ? id : 1;
    }
  }
  q->timers.push_back(t);
  return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  Locked l;
  ThreadQueue *q = own_queue();
  if (!q) return FALSE;
  for (size_t i = 0; i < q->timers.size(); ++i) {
    if (q->timers[i].hwnd == hWnd && q->timers[i].id == uIDEvent) {
      q->timers.erase(q->timers.begin() + (long)i);
      // A WM_TIMER already taken is not undone; none is made any more.
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // extern "C"
