/*
 * qk_compat.h - the one place where differences between engine lines are
 * bridged for every module of this project (PHP 5.2 to 8.3).
 * Include after php.h. Each shim is guarded by the engine version that
 * introduced the real thing.
 */
#ifndef QK_COMPAT_H
#define QK_COMPAT_H

#include "php.h"

/* zend_string_efree arrived in 7.3. */
#if PHP_VERSION_ID < 70300
#define zend_string_efree(s) zend_string_free(s)
#endif

/* ext/standard/php_string.h declares its functions (php_strtolower, ...)
 * without C linkage; read it once here inside extern "C" so that any later
 * include of it from C++ is a no-op and the names stay unmangled. */
#ifdef __cplusplus
extern "C" {
#endif
#include "ext/standard/php_string.h"
#ifdef __cplusplus
}
#endif

/* The thread context of PHP 5's thread-safe builds is passed as an argument
 * (TSRMLS_DC in a declaration, TSRMLS_CC in a call, fetched by TSRMLS_FETCH
 * where none is passed); PHP 7 defines the macros empty and PHP 8 no longer
 * has them. */
#ifndef TSRMLS_DC
#define TSRMLS_D void
#define TSRMLS_DC
#define TSRMLS_C
#define TSRMLS_CC
#endif
#ifndef TSRMLS_FETCH
#define TSRMLS_FETCH()
#endif

/* The engine's execution timer. On PHP 5 and 7.0 its signal's handler ends
 * the request by a jump out of whatever runs at that moment; a client call
 * cut that way leaves the client library and SQLite half-way through their
 * work with their locks held (SQLite's allocator lock among them, which is
 * the process's), and the request's end, which must roll back and log out,
 * then waits for ever. So a module holds the signal back while its calls
 * into the client run, and lets a time-out that fell due meanwhile end the
 * request when they return. From PHP 7.1 on the signal only marks the
 * request (qk_time_limit_reached() below) and the running code is asked to
 * stop: QK_TIMER_JUMPS is 0 there, and qk_timer_wrap gives a module's
 * functions as they are. */
#if PHP_VERSION_ID < 70100
#define QK_TIMER_JUMPS 1
#else
#define QK_TIMER_JUMPS 0
#endif

#include <pthread.h>
#include <signal.h>
#include <time.h>

/* The signal of the engine's timer on this platform (ITIMER_PROF). */
#define QK_TIMER_SIGNAL SIGPROF

static inline sigset_t qk_timer_signal_set(void) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, QK_TIMER_SIGNAL);
  return set;
}

/* Blocks the timer's signal for this thread: 1 when this call blocked it,
 * 0 when it was blocked already (after the engine's own time-out, or by an
 * outer holder) or could not be blocked. */
static inline int qk_timer_block(void) {
  sigset_t set = qk_timer_signal_set(), before;
  if (pthread_sigmask(SIG_BLOCK, &set, &before) != 0) return 0;
  return sigismember(&before, QK_TIMER_SIGNAL) == 1 ? 0 : 1;
}

/* Whether the timer's signal fell due while blocked. */
static inline int qk_timer_pending(void) {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, QK_TIMER_SIGNAL) == 1;
}

/* Lets a signal blocked by qk_timer_block through again. With deliver, one
 * that fell due meanwhile runs the engine's handler now (the request ends
 * from here); without, it is taken without running the handler (the
 * request is ending anyway). */
static inline void qk_timer_let_go(int deliver) {
  sigset_t set = qk_timer_signal_set();
  if (!deliver) {
    struct timespec none = {0, 0};
    while (sigtimedwait(&set, NULL, &none) > 0) {
    }
  }
  pthread_sigmask(SIG_UNBLOCK, &set, NULL);
}

/* What one module keeps, per thread, of its calls that hold the signal
 * back: the calls running (nested through user code and the engine),
 * whether the module blocked the signal until the outermost one returns, and
 * whether a request runs (a time-out is delivered only then). */
enum qk_timer_state {
  QK_TIMER_FREE,     /* not held back by the module */
  QK_TIMER_HELD,     /* blocked by the module until its outermost call returns */
  QK_TIMER_BLOCKED,  /* found blocked already: left as it was */
};
typedef struct {
  int depth;
  int state;
  int in_request;
} qk_timer_guard;

/* Holds the signal back until the module's outermost call returns; nothing
 * to hold outside its calls or when the request has no time limit. */
static inline void qk_timer_guard_hold(qk_timer_guard *guard TSRMLS_DC) {
  if (guard->state != QK_TIMER_FREE || guard->depth == 0 || EG(timeout_seconds) == 0) return;
  guard->state = qk_timer_block() ? QK_TIMER_HELD : QK_TIMER_BLOCKED;
}

/* One of the module's calls returned (deliver), or bailed out (the request
 * is ending with a fatal error: a time-out held back is dropped). */
static inline void qk_timer_guard_leave(qk_timer_guard *guard, int deliver) {
  if (guard->depth > 0 && --guard->depth > 0) return;
  int held = guard->state == QK_TIMER_HELD;
  guard->state = QK_TIMER_FREE;
  if (held) qk_timer_let_go(deliver && guard->in_request);
}

/* Request start-up and shutdown: a time-out still held is dropped. */
static inline void qk_timer_guard_request(qk_timer_guard *guard, int in_request) {
  guard->depth = 0;
  qk_timer_guard_leave(guard, 0);
  guard->in_request = in_request;
}

/* Runs body(context) as one of the module's calls: on the thread's guard,
 * holding the signal back from the start with hold_at_entry, else from the
 * module's first client call (qk_timer_guard_hold). A bail-out through it
 * drops what it held and goes on. */
static inline void qk_timer_run(qk_timer_guard *guard, int hold_at_entry, void (*body)(void *), void *context
                                TSRMLS_DC) {
  guard->depth++;
  if (hold_at_entry) qk_timer_guard_hold(guard TSRMLS_CC);
  zend_try {
    body(context);
  } zend_catch {
    qk_timer_guard_leave(guard, 0);
    zend_bailout();
  } zend_end_try();
  qk_timer_guard_leave(guard, 1);
}

#ifdef __cplusplus
#include <type_traits>
template <typename Body>
void qk_timer_body(void *body) {
  (*static_cast<Body *>(body))();
}
/* A function of the module, fn, run through qk_timer_run with the thread's
 * guard guard(): qk_timer_guarded<decltype(&f), f, guard, true>::call has
 * f's own shape, for the engine's tables. */
template <typename Fn, Fn fn, qk_timer_guard *(*guard)(TSRMLS_D), bool hold_at_entry>
struct qk_timer_guarded;
template <typename R, typename... Args, R (*fn)(Args...), qk_timer_guard *(*guard)(TSRMLS_D), bool hold_at_entry>
struct qk_timer_guarded<R (*)(Args...), fn, guard, hold_at_entry> {
  static R call(Args... args) {
    TSRMLS_FETCH();
    if constexpr (std::is_void<R>::value) {
      auto body = [&]() { fn(args...); };
      qk_timer_run(guard(TSRMLS_C), hold_at_entry, qk_timer_body<decltype(body)>, &body TSRMLS_CC);
    } else {
      R result{};
      auto body = [&]() { result = fn(args...); };
      qk_timer_run(guard(TSRMLS_C), hold_at_entry, qk_timer_body<decltype(body)>, &body TSRMLS_CC);
      return result;
    }
  }
};

/* The function that stands for fn in the engine's tables, chosen once per
 * build: where the engine's timer jumps, fn run as one of the module's calls
 * on the thread's guard guard() (qk_timer_guarded), else fn itself. */
template <typename Fn, Fn fn, qk_timer_guard *(*guard)(TSRMLS_D), bool hold_at_entry>
constexpr Fn qk_timer_wrap() {
  if constexpr (QK_TIMER_JUMPS) {
    return qk_timer_guarded<Fn, fn, guard, hold_at_entry>::call;
  } else {
    return fn;
  }
}
#endif

/* True once the engine's time limit fired in this request. From PHP 7.1 on
 * the timer's signal only marks the request and the running code is asked to
 * stop (ZTS engines have no hard time-out behind it). PHP 5 and 7.0 end the
 * request from the signal itself; while a module holds the signal back
 * (above), the time is up when the signal is due. */
static inline int qk_time_limit_reached(void) {
#if PHP_VERSION_ID >= 80200
  return zend_atomic_bool_load_ex(&EG(timed_out)) ? 1 : 0;
#elif PHP_VERSION_ID >= 70100
  return EG(timed_out) ? 1 : 0;
#else
  return qk_timer_pending();
#endif
}

#include <syslog.h>

/* A module that cannot start says why, "<module>: cannot start: <reason>",
 * as the engine's start-up warning; its start-up function then returns
 * FAILURE and the engine refuses it. The line must reach the error_log an
 * operator set: PHP-FPM has not opened its own log yet, and a server started
 * by a script that discards its standard error (Debian's init script) shows
 * it nowhere else. PHP 5 and 7 log every error of the start-up; PHP 8 logs
 * one only with log_errors on or with start-up errors not shown
 * (display_startup_errors or display_errors off). Where PHP 8 only shows
 * it, the same line is written here, once, to the error_log that is set (a
 * file, or syslog); with none set nothing more is written, since the
 * engine's log without one is the standard error, which would show the line
 * a second time. */
static inline void qk_refuse_start(const char *module, const char *reason) {
  zend_error(E_CORE_WARNING, "%s: cannot start: %s", module, reason);
#if PHP_VERSION_ID >= 80000
  bool logged = PG(log_errors) || !PG(display_startup_errors) || !PG(display_errors);
  if (logged || PG(error_log) == NULL || PG(error_log)[0] == '\0') return;
  char *line = NULL;
  spprintf(&line, 0, "PHP Warning:  %s: cannot start: %s in Unknown on line 0", module, reason);
  php_log_err_with_severity(line, LOG_WARNING);
  efree(line);
#endif
}

/* native */
#if PHP_VERSION_ID >= 70000

/* Leaves a PHP function after the engine refused its arguments (a failed
 * parse, or the engine's wrong-parameter-count error). From 8.0 on the
 * engine has thrown (RETURN_THROWS checks that it has); before, it has
 * warned. The function returns no value. */
#if PHP_VERSION_ID >= 80000
#define QK_PARSE_FAILED() RETURN_THROWS()
#else
#define QK_PARSE_FAILED() return
#endif

/* Refuses the value of argument arg (counted from 1) with the text made from
 * format: from 8.0 on the engine's ValueError "Argument #arg ($name) text";
 * older engines have no ValueError, so the text is raised as a warning. The
 * PHP function answers FALSE (which the exception hides from 8.0 on). */
static inline void qk_refuse_argument(zval *return_value, uint32_t arg, const char *format, ...) {
  va_list args;
  va_start(args, format);
  char *text = NULL;
  vspprintf(&text, 0, format, args);
  va_end(args);
#if PHP_VERSION_ID >= 80000
  zend_argument_value_error(arg, "%s", text);
#else
  (void)arg;
  php_error_docref(NULL, E_WARNING, "%s", text);
#endif
  efree(text);
  RETVAL_FALSE;
}

/* The text of a value as the engine converts it, or NULL after the engine
 * refused the conversion. zval_try_get_string arrived in 7.4 (an object that
 * cannot be a string throws); before it, the conversion raised a
 * recoverable error, which counts here when a handler made it an exception. */
static inline zend_string *qk_try_get_string(zval *value) {
#if PHP_VERSION_ID >= 70400
  return zval_try_get_string(value);
#else
  zend_string *text = zval_get_string(value);
  if (EG(exception)) {
    zend_string_release(text);
    return NULL;
  }
  return text;
#endif
}

/* A module's settings: zend_register_ini_entries_ex and its unregistering
 * counterpart, which take the module type, arrived in 8.2. */
static inline void qk_register_settings(const zend_ini_entry_def *entries, int module_number,
                                        int type) {
#if PHP_VERSION_ID >= 80200
  zend_register_ini_entries_ex(entries, module_number, type);
#else
  (void)type;
  zend_register_ini_entries(entries, module_number);
#endif
}

static inline void qk_unregister_settings(int module_number, int type) {
#if PHP_VERSION_ID >= 80200
  zend_unregister_ini_entries_ex(module_number, type);
#else
  (void)type;
  zend_unregister_ini_entries(module_number);
#endif
}

/* Adds an entry to the engine's persistent list under a key. The engine's own
 * zend_register_persistent_resource is used from 7.3 on; older lines insert
 * the persistent resource themselves. NULL when the entry was not stored. */
static inline zend_resource *qk_register_persistent_resource(const char *key, size_t key_len,
                                                             void *ptr, int type) {
#if PHP_VERSION_ID >= 70300
  return zend_register_persistent_resource(key, key_len, ptr, type);
#else
  zval entry;
  ZVAL_NEW_PERSISTENT_RES(&entry, -1, ptr, type);
  if (zend_hash_str_update(&EG(persistent_list), key, key_len, &entry) == NULL) {
    free(Z_RES(entry));
    return NULL;
  }
  return Z_RES(entry);
#endif
}
/* GC_ADDREF arrived in 7.3; before it the count was written directly. */
#ifndef GC_ADDREF
#define GC_ADDREF(p) (++GC_REFCOUNT(p))
#endif
#endif /* PHP_VERSION_ID >= 70000 */
/* end native */

/* legacy (PHP 5) */
#if PHP_VERSION_ID < 70000
/* Script output of the information page's displayers: the body writer up to
 * 5.3, the output layer's writer from 5.4 on. */
#if PHP_VERSION_ID < 50400
#define QK_LEGACY_WRITE(text, len) php_body_write((text), (len) TSRMLS_CC)
#else
#define QK_LEGACY_WRITE(text, len) php_output_write((text), (len) TSRMLS_CC)
#endif
/* Up to 5.2 the engine's API takes names as char *; literal texts are cast
 * once here. */
#define QK_LEGACY_NAME(text) const_cast<char *>(text)
#endif /* PHP_VERSION_ID < 70000 */
/* end legacy */

/* pdo: what the PDO driver's shared code (pdo/common) uses on every line
 * from 5.3 on. Names of PHP 7 that PHP 5 lacks are supplied for PHP 5 below;
 * where PHP 5 has the name with another shape, the code uses a QK_ or qk_
 * form defined for every line. */

#if PHP_VERSION_ID < 70000
#if PHP_VERSION_ID >= 50300
typedef long zend_long;
typedef unsigned long zend_ulong;
/* The length type of strings in the engine's interfaces (the PDO methods'
 * text lengths, pdo_parse_params). */
typedef int qk_engine_strlen;

/* PHP 5 has no zend_string: a counted, zero-terminated text in request
 * memory stands in for it where the shared code keeps a text of its own.
 * It is never handed to the engine. */
typedef struct {
  size_t len;
  char val[1];
} zend_string;
#define ZSTR_VAL(s) ((s)->val)
#define ZSTR_LEN(s) ((s)->len)
#define ZSTR_IS_INTERNED(s) 0
static inline zend_string *zend_string_alloc(size_t len, int persistent) {
  (void)persistent; /* request memory only */
  zend_string *s = (zend_string *)safe_emalloc(1, len, offsetof(zend_string, val) + 1);
  s->len = len;
  return s;
}
static inline zend_string *zend_string_init(const char *text, size_t len, int persistent) {
  zend_string *s = zend_string_alloc(len, persistent);
  memcpy(s->val, text, len);
  s->val[len] = '\0';
  return s;
}
static inline zend_string *zend_string_realloc(zend_string *s, size_t len, int persistent) {
  (void)persistent;
  s = (zend_string *)safe_erealloc(s, 1, len, offsetof(zend_string, val) + 1);
  s->len = len;
  return s;
}
static inline void zend_string_release(zend_string *s) { efree(s); }

/* A copy of a value as a string, or as an integer; the value is not changed. */
static inline zend_string *zval_get_string(zval *value) {
  if (Z_TYPE_P(value) == IS_STRING) return zend_string_init(Z_STRVAL_P(value), Z_STRLEN_P(value), 0);
  zval copy = *value;
  zval_copy_ctor(&copy);
  convert_to_string(&copy);
  zend_string *s = zend_string_init(Z_STRVAL(copy), Z_STRLEN(copy), 0);
  zval_dtor(&copy);
  return s;
}
static inline zend_long zval_get_long(zval *value) {
  if (Z_TYPE_P(value) == IS_LONG) return Z_LVAL_P(value);
  zval copy = *value;
  zval_copy_ctor(&copy);
  convert_to_long(&copy);
  return Z_LVAL(copy);
}
/* A variable bound by reference is the referenced value itself. */
#define ZVAL_DEREF(z) ((void)0)

/* Strings given to the engine: copied (the duplicate flag). */
#define QK_ZVAL_STRING(z, s) ZVAL_STRING((z), const_cast<char *>(s), 1)
#define QK_ZVAL_STRINGL(z, s, l) ZVAL_STRINGL((z), const_cast<char *>(s), (l), 1)
#define QK_ADD_ASSOC_STRING(a, k, s) add_assoc_string((a), (k), const_cast<char *>(s), 1)
#define QK_ADD_ASSOC_STRINGL(a, k, s, l) add_assoc_stringl((a), (k), const_cast<char *>(s), (l), 1)
#define QK_ADD_NEXT_INDEX_STRING(a, s) add_next_index_string((a), (s), 1)
#define QK_ADD_NEXT_INDEX_STRINGL(a, s, l) add_next_index_stringl((a), (s), (l), 1)
/* Releases what a value holds (the value itself stays). */
#define QK_ZVAL_RELEASE(z) zval_dtor(z)
#define QK_THROW_EXCEPTION_EX(ce, code, ...) zend_throw_exception_ex((ce), (code) TSRMLS_CC, __VA_ARGS__)

/* The entry of an array under an integer key, or NULL. */
static inline zval *qk_hash_index_find(HashTable *ht, zend_ulong key) {
  zval **entry = NULL;
  return zend_hash_index_find(ht, key, (void **)&entry) == SUCCESS ? *entry : NULL;
}

/* The stream a value holds (plain or persistent), or NULL; nothing is raised. */
#define qk_stream_of(value) qk_stream_of_value((value) TSRMLS_CC)
static inline php_stream *qk_stream_of_value(zval *value TSRMLS_DC) {
  if (Z_TYPE_P(value) != IS_RESOURCE) return NULL;
  return (php_stream *)zend_fetch_resource(&value TSRMLS_CC, -1, NULL, NULL, 2, php_file_le_stream(),
                                           php_file_le_pstream());
}

/* Whether the function running is the internal method `name` of the class
 * named `scope` (inherited methods keep their class): the caller's frame
 * holds the function it calls. */
static inline int qk_running_method_is(const char *scope, const char *name TSRMLS_DC) {
  zend_execute_data *frame = EG(current_execute_data);
  if (frame == NULL || frame->function_state.function == NULL) return 0;
  zend_function *fn = frame->function_state.function;
  return fn->type == ZEND_INTERNAL_FUNCTION && fn->common.scope != NULL && fn->common.function_name != NULL &&
         strcasecmp(fn->common.function_name, name) == 0 && strcasecmp(fn->common.scope->name, scope) == 0;
}

/* The arguments of the running internal method `name` of class `scope`:
 * up to `max` of them into `args`; their count, 0 when another function runs.
 * An internal function's arguments lie on the engine's stack below their
 * count, which the caller's frame points at. */
static inline uint32_t qk_running_method_args(zend_class_entry *scope, const char *name, zval **args,
                                               uint32_t max TSRMLS_DC) {
  zend_execute_data *frame = EG(current_execute_data);
  if (frame == NULL || frame->function_state.function == NULL || frame->function_state.arguments == NULL)
    return 0;
  zend_function *fn = frame->function_state.function;
  if (fn->type != ZEND_INTERNAL_FUNCTION || fn->common.scope != scope || fn->common.function_name == NULL ||
      strcasecmp(fn->common.function_name, name) != 0)
    return 0;
  void **count_slot = frame->function_state.arguments;
  uint32_t count = (uint32_t)(zend_uintptr_t)*count_slot;
  uint32_t i = 0;
  for (; i < count && i < max; ++i) args[i] = *(zval **)(count_slot - count + i);
  return i;
}
#endif /* PHP_VERSION_ID >= 50300 */
#else /* PHP 7 and later */
typedef size_t qk_engine_strlen;
#define QK_ZVAL_STRING(z, s) ZVAL_STRING((z), (s))
#define QK_ZVAL_STRINGL(z, s, l) ZVAL_STRINGL((z), (s), (l))
#define QK_ADD_ASSOC_STRING(a, k, s) add_assoc_string((a), (k), (char *)(s))
#define QK_ADD_ASSOC_STRINGL(a, k, s, l) add_assoc_stringl((a), (k), (char *)(s), (l))
#define QK_ADD_NEXT_INDEX_STRING(a, s) add_next_index_string((a), (s))
#define QK_ADD_NEXT_INDEX_STRINGL(a, s, l) add_next_index_stringl((a), (s), (l))
#define QK_ZVAL_RELEASE(z) zval_ptr_dtor(z)
#define QK_THROW_EXCEPTION_EX(ce, code, ...) zend_throw_exception_ex((ce), (code), __VA_ARGS__)
#define qk_hash_index_find(ht, key) zend_hash_index_find((ht), (key))
static inline php_stream *qk_stream_of(zval *value) {
  if (Z_TYPE_P(value) != IS_RESOURCE) return nullptr;
  zend_resource *res = Z_RES_P(value);
  if (res->type != php_file_le_stream() && res->type != php_file_le_pstream()) return nullptr;
  return (php_stream *)res->ptr;
}
static inline int qk_running_method_is(const char *scope, const char *name) {
  zend_execute_data *call = EG(current_execute_data);
  return call != nullptr && call->func != nullptr && call->func->type == ZEND_INTERNAL_FUNCTION &&
         call->func->common.scope != nullptr && call->func->common.function_name != nullptr &&
         strcasecmp(ZSTR_VAL(call->func->common.function_name), name) == 0 &&
         strcasecmp(ZSTR_VAL(call->func->common.scope->name), scope) == 0;
}
static inline uint32_t qk_running_method_args(zend_class_entry *scope, const char *name, zval **args,
                                               uint32_t max) {
  zend_execute_data *call = EG(current_execute_data);
  if (call == nullptr || call->func == nullptr || call->func->type != ZEND_INTERNAL_FUNCTION ||
      call->func->common.scope != scope || call->func->common.function_name == nullptr ||
      strcasecmp(ZSTR_VAL(call->func->common.function_name), name) != 0)
    return 0;
  uint32_t count = ZEND_CALL_NUM_ARGS(call);
  uint32_t i = 0;
  for (; i < count && i < max; ++i) {
    args[i] = ZEND_CALL_ARG(call, i + 1);
    ZVAL_DEREF(args[i]);
  }
  return i;
}
#endif

/* PDO's records (with the PDO headers): PHP 5's bound parameter holds a
 * pointer to its variable and its name as text and length, and a column's
 * name is a text of request memory; from PHP 7 on both are embedded values
 * and strings. */
#ifdef PHP_PDO_DRIVER_H
#if PHP_VERSION_ID < 70000
#define QK_PDO_PARAM_VALUE(param) ((param)->parameter)
#define QK_PDO_PARAM_NAME(param) ((param)->name)
#define QK_PDO_PARAM_NAME_LEN(param) ((size_t)(param)->namelen)
static inline void qk_pdo_column_set_name(struct pdo_column_data *col, const char *name, size_t len) {
  if (col->name != NULL) efree(col->name);
  col->name = estrndup(name, len);
  col->namelen = (int)len;
}
#else
#define QK_PDO_PARAM_VALUE(param) (&(param)->parameter)
#define QK_PDO_PARAM_NAME(param) ZSTR_VAL((param)->name)
#define QK_PDO_PARAM_NAME_LEN(param) ZSTR_LEN((param)->name)
static inline void qk_pdo_column_set_name(struct pdo_column_data *col, const char *name, size_t len) {
  if (col->name != nullptr) zend_string_release(col->name);
  col->name = zend_string_init(name, len, 0);
}
#endif
#endif /* PHP_PDO_DRIVER_H */

#if PHP_VERSION_ID >= 50300
/* Reads up to `size` bytes of a stream: the bytes read, 0 at its end, -1
 * when the read failed. Before 7.4 a failed read returned 0 like the end:
 * it is told apart by the stream not being at its end. */
static inline ssize_t qk_stream_read(php_stream *stream, char *buffer, size_t size TSRMLS_DC) {
#if PHP_VERSION_ID >= 70400
  return php_stream_read(stream, buffer, size);
#else
  size_t got = php_stream_read(stream, buffer, size);
  if (got == 0 && !php_stream_eof(stream)) return -1;
  return (ssize_t)got;
#endif
}
#endif /* PHP_VERSION_ID >= 50300 */
/* end pdo */

#endif /* QK_COMPAT_H */
