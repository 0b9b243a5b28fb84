// The engine's execution timer and the client's calls.
//
// A PHP 5 engine ends a request that runs out of time from the signal
// handler of its timer, by a jump out of whatever runs at that moment. A
// client call cut that way leaves the client library and SQLite half-way
// through their work with their locks held (SQLite's allocator lock among
// them, which is the process's): the request's end, which must roll back
// and log out, then waits for ever, and so does every later client call of
// the process. Cut between two client calls, a function leaves what it made
// (a statement, a logged-in session) owned by nothing.
//
// So the timer's signal is held back from the first client call of one of
// the module's PHP functions or resource destructors until it returns. A
// statement still running when the time is up is stopped by the client (the
// interrupt check every link is given), and the time-out then ends the
// request as the function returns, where everything it made belongs to a
// resource or has been let go. User code that such a function runs after a
// client call (an error handler) runs with the time-out held back too. At
// the end of the request a time-out still held is dropped: the request is
// ending anyway.
#include "php_qk_legacy.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace {

enum qk_timer_state {
  QK_TIMER_FREE,     // not held back by this module
  QK_TIMER_HELD,     // blocked by this module until the function returns
  QK_TIMER_BLOCKED,  // found blocked already (after the engine's own time-out)
};

sigset_t qk_timer_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, QK_LEGACY_TIMER_SIGNAL);
  return set;
}

/* Takes a due signal without running its handler. */
void qk_timer_drop() {
  sigset_t set = qk_timer_set();
  struct timespec none = {0, 0};
  while (sigtimedwait(&set, NULL, &none) > 0) {
  }
}

/* Lets the signal through again; one that fell due meanwhile runs its
 * handler now, unless the request is over. */
void qk_timer_let_go(int deliver) {
  if (!deliver) qk_timer_drop();
  sigset_t set = qk_timer_set();
  pthread_sigmask(SIG_UNBLOCK, &set, NULL);
}

}  // namespace

void qk_legacy_timer_hold(void) {
  TSRMLS_FETCH();
  if (QK_G(timer_state) != QK_TIMER_FREE || QK_G(in_function) == 0 || EG(timeout_seconds) == 0)
    return;
  sigset_t set = qk_timer_set(), before;
  if (pthread_sigmask(SIG_BLOCK, &set, &before) != 0) return;
  QK_G(timer_state) =
      sigismember(&before, QK_LEGACY_TIMER_SIGNAL) == 1 ? QK_TIMER_BLOCKED : QK_TIMER_HELD;
}

void qk_legacy_timer_enter(TSRMLS_D) { QK_G(in_function)++; }

void qk_legacy_timer_leave(TSRMLS_D) {
  if (--QK_G(in_function) > 0) return;
  int held = QK_G(timer_state) == QK_TIMER_HELD;
  QK_G(timer_state) = QK_TIMER_FREE;
  if (held) qk_timer_let_go(QK_G(in_request));
}

void qk_legacy_timer_abandon(TSRMLS_D) {
  if (--QK_G(in_function) > 0) return;
  int held = QK_G(timer_state) == QK_TIMER_HELD;
  QK_G(timer_state) = QK_TIMER_FREE;
  if (held) qk_timer_let_go(0);
}

void qk_legacy_timer_end_request(TSRMLS_D) {
  QK_G(in_function) = 0;
  int held = QK_G(timer_state) == QK_TIMER_HELD;
  QK_G(timer_state) = QK_TIMER_FREE;
  if (held) qk_timer_let_go(0);
}

int qk_legacy_timer_interrupt(void) {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, QK_LEGACY_TIMER_SIGNAL) == 1;
}
