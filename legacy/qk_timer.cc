// The engine's execution timer and the client's calls.
//
// A PHP 5 engine ends a request that runs out of time by a jump out of
// whatever runs at that moment (see the timer's part of qk_compat.h). Cut
// between two client calls, a function would also leave what it made (a
// statement, a logged-in session) owned by nothing.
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

qk_timer_guard *qk_legacy_timer(TSRMLS_D) { return &QK_G(timer); }

void qk_legacy_timer_hold(void) {
  TSRMLS_FETCH();
  qk_timer_guard_hold(&QK_G(timer) TSRMLS_CC);
}

void qk_legacy_timer_enter(TSRMLS_D) { QK_G(timer).depth++; }

void qk_legacy_timer_leave(TSRMLS_D) { qk_timer_guard_leave(&QK_G(timer), 1); }

void qk_legacy_timer_request(int in_request TSRMLS_DC) { qk_timer_guard_request(&QK_G(timer), in_request); }
