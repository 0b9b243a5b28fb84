/*
 * php_qk_legacy.h - private header of the legacy "qk" extension for the
 * PHP 5 engines: module globals, the link, result and column records, the
 * resource types, the build's names, and the operations the source units
 * share.
 *
 * One source serves the seven legacy builds. The engine line's differences
 * are bridged in engine/qk_compat.h; the build's names (qk_* or mysql_*) are
 * the table qk_legacy_this_build, defined in legacy/qk/qk_build.cc or
 * legacy/mysql/qk_build.cc, of which build/modules.cmake compiles the one
 * that fits the deliverable's prefix; the width of the client's length
 * values follows QK_LENGTH_32. Everything that needs no engine lives in
 * core/ (qk_legacy_core.h).
 *
 * Include order in every unit: this header first (it pulls in php.h).
 */
#ifndef PHP_QK_LEGACY_H
#define PHP_QK_LEGACY_H

#include <stddef.h>
#include <stdint.h>

#include "php.h"
#include "php_ini.h"
#include "ext/standard/info.h"

#include "qk_client.h"
#include "qk_compat.h"
#include "qk_legacy_core.h"

/* Symbols the engine looks up in the module file. */
#define QK_EXPORT __attribute__((visibility("default")))

#define QK_LINK_LOOKUP_NAME   "QK-Link"
#define QK_RESULT_LOOKUP_NAME "QK result"
#define QK_PLATFORM_TYPE      "Win32"
#define QK_STATEMENT_FAILED   "Statement does not generate a resultset"

/* Largest 1-based row position the build's length values can carry. */
#define QK_LEGACY_MAX_POSITION \
  ((int64_t)(sizeof(qcl_length) == 4 ? INT32_MAX : INT64_MAX))

BEGIN_EXTERN_C()

/* ---- module globals ------------------------------------------------------ */

ZEND_BEGIN_MODULE_GLOBALS(qk)
  char *default_host;
  char *default_db;
  char *default_user;
  char *default_pw;
  long allow_persistent;
  long check_persistent;
  long max_persistent;
  long max_links;
  long num_persistent;   /* persistent links of this process (NTS) or thread (TS) */
  long num_links;        /* links of both kinds counted for qk.max_links */
  long default_link;     /* resource id of the request's default link; -1 none */
  long defaultlrl;
  long defaultbinmode;
  long connect_timeout;  /* seconds */
  int32_t error_code;    /* the module's last error; 0 none */
  long port;
  char error_message[QK_LEGACY_MESSAGE_SIZE];
  /* PHP functions and resource destructors of this module running (nested
   * through user code and the engine), whether the engine's timer signal is
   * held back until the outermost one returns (qk_timer.cc), and whether a
   * request runs (from request start-up to request shutdown: the request's
   * resource list may be walked). */
  qk_timer_guard timer;
ZEND_END_MODULE_GLOBALS(qk)

#ifdef ZTS
extern ts_rsrc_id qk_globals_id;
#define QK_G(v) TSRMG(qk_globals_id, zend_qk_globals *, v)
#else
extern QK_EXPORT zend_qk_globals qk_globals;
#define QK_G(v) (qk_globals.v)
#endif

/* ---- the build ------------------------------------------------------------ */

/* What differs between the legacy builds beyond the engine line: the
 * prefix of the PHP functions and of the constants, and whether the build
 * has the autocommit function. One table per build (legacy/<prefix>/). */
typedef struct qk_legacy_build {
  const char *function_prefix;  /* "qk" or "mysql" */
  const char *constant_prefix;  /* "QK" or "MYSQL" */
  int has_autocommit;
} qk_legacy_build;
extern const qk_legacy_build qk_legacy_this_build;

extern zend_module_entry qk_legacy_module_entry;

/* ---- resource types --------------------------------------------------------- */

extern int le_qk_legacy_result;  /* "qk result" */
extern int le_qk_legacy_link;    /* "qk link" */
extern int le_qk_legacy_plink;   /* "qk link persistent" */

/* ---- records ------------------------------------------------------------------ */

typedef struct qk_legacy_link {
  qcl_env_handle env;
  qcl_con_handle con;
  int32_t error_code;
  char server[QK_LEGACY_NAME_SIZE];
  char user[QK_LEGACY_NAME_SIZE];
  char password[QK_LEGACY_NAME_SIZE];
  char schema[QK_LEGACY_NAME_SIZE];       /* the schema field (never read) */
  char error_message[QK_LEGACY_MESSAGE_SIZE];
  long resource_id;       /* id of the resource registered last for the link */
  int persistent;
  int64_t affected;       /* affected-row count of the last statement */
  uint16_t port;
  int64_t insert_id;      /* what qk_insert_id_ex returns */
  int32_t name_case;      /* QK_LEGACY_CASE_* */
  /* 1 once the script asked for autocommit off, 0 again when it switched
   * it back on: the request's end then rolls back (persistent links). */
  int manual_commit;
  /* The schema made current on this session (empty: the user's own), made
   * current again after qk_ping logs in anew. */
  char current_schema[QK_LEGACY_NAME_SIZE];
} qk_legacy_link;

typedef struct qk_legacy_column {
  char name[QK_LEGACY_NAME_SIZE];
  char table[QK_LEGACY_NAME_SIZE];
  char *buffer;           /* bound buffer of buffer_size bytes, or NULL */
  qcl_length buffer_size; /* max_length + 20, at most one piece (qk_legacy_bound_size) */
  qcl_length length;      /* size, then max_length, then the current row's length */
  int16_t sql_type;
  int32_t max_length;
  int16_t not_null, numeric, blob;
  char type_name[QK_LEGACY_TYPE_NAME_SIZE];
  int16_t unsigned_flag, auto_uniq;
} qk_legacy_column;

typedef struct qk_legacy_result {
  qcl_stmt_handle stmt;
  long id;
  qk_legacy_column *columns;
  int16_t column_count;
  int16_t param_count;
  int32_t long_read_length;
  int32_t binmode;
  long seek_row;          /* 0-based row the next fetch reads; -1 none */
  long field_cursor;
  qk_legacy_link *link;
} qk_legacy_result;

/* ---- arguments: the one way to leave after a failed argument fetch ------ */

/* Takes argc arguments into args when argc is within [min, max]; otherwise
 * (or when the fetch fails) the engine's wrong-parameter-count warning and
 * NULL. */
#define QK_LEGACY_ARGS(min, max, args)                                          \
  int argc = ZEND_NUM_ARGS();                                                    \
  zval **args[(max) > 0 ? (max) : 1];                                           \
  if (argc < (min) || argc > (max) ||                                           \
      (argc > 0 && zend_get_parameters_array_ex(argc, args) == FAILURE)) {      \
    WRONG_PARAM_COUNT;                                                           \
  }

/* The handlers' look-ups after QK_LEGACY_ARGS, each with the error state of
 * the link (a result's link) and the module cleared; FALSE after the
 * engine's warning. The link of argument `at`, or the default link when the
 * script gave fewer arguments: */
#define QK_LEGACY_LINK(link, at)                                                 \
  qk_legacy_link *link = qk_legacy_link_arg(argc, (at), args TSRMLS_CC);         \
  if (link == NULL) RETURN_FALSE
/* The result of the first argument: */
#define QK_LEGACY_RESULT(result)                                                 \
  qk_legacy_result *result = qk_legacy_fetch_result_clear(args[0] TSRMLS_CC);   \
  if (result == NULL) RETURN_FALSE
/* The result of the first argument, which must have result columns: */
#define QK_LEGACY_ROWS(result)                                                   \
  qk_legacy_result *result = qk_legacy_rows_arg(args[0] TSRMLS_CC);             \
  if (result == NULL) RETURN_FALSE

/* ---- shared operations --------------------------------------------------------- */

/* Error state (qk_error.cc). */
void qk_legacy_clear_error(qk_legacy_link *link TSRMLS_DC);
/* The one reader of client diagnostics: records the handle's first record
 * (or a generic code and message when there is none) in the link and the
 * module. Called after a failed client call. */
void qk_legacy_error_fetch(qk_legacy_link *link, int16_t handle_type, qcl_handle handle TSRMLS_DC);
/* Records a code and message of the module's own in the link and the module. */
void qk_legacy_error_set(qk_legacy_link *link, int32_t code, const char *message TSRMLS_DC);

/* Links (qk_link.cc). The link of an argument (NULL: the default link);
 * NULL after the engine's warning. */
qk_legacy_link *qk_legacy_fetch_link(zval **arg TSRMLS_DC);
/* The link of argument `at` (the default link when the script gave fewer
 * arguments), with the error state of the link and the module cleared. */
qk_legacy_link *qk_legacy_link_arg(int argc, int at, zval ***args TSRMLS_DC);
void qk_legacy_link_logout(qcl_con_handle con);
/* Runs "set schema <name>" on the link; 1 success, 0 failure (recorded). */
int qk_legacy_apply_schema(qk_legacy_link *link, const char *name, size_t len TSRMLS_DC);
/* Checks and applies a schema as qk_select_db does; warns on a bad name. */
int qk_legacy_select_schema(qk_legacy_link *link, const char *name, size_t len TSRMLS_DC);
/* At the end of a request: every persistent link of the process (thread)
 * whose session holds an open transaction, whatever opened it, gets it
 * rolled back, and one left in manual-commit mode gets autocommit switched
 * on again, as a new link has it; a link whose state cannot be read or
 * reset is closed. Nothing is reported. */
void qk_legacy_plinks_end_request(TSRMLS_D);
/* Notes a client call that set the link's autocommit attribute: asking for
 * off marks the link as in manual-commit mode even when the call failed (the
 * session may have switched), only a switch on that succeeded clears it. */
void qk_legacy_note_autocommit(qk_legacy_link *link, int on, int succeeded);

/* Results (qk_query.cc). */
qk_legacy_result *qk_legacy_fetch_result(zval **arg TSRMLS_DC);
/* The result of an argument with the error state of its link and the
 * module cleared; NULL after the engine's warning. */
qk_legacy_result *qk_legacy_fetch_result_clear(zval **arg TSRMLS_DC);
/* As qk_legacy_fetch_result_clear, for a result that must have result
 * columns (else the warning "Statement does not generate a resultset"). */
qk_legacy_result *qk_legacy_rows_arg(zval **arg TSRMLS_DC);
qk_legacy_result *qk_legacy_result_new(qk_legacy_link *link);
/* Releases the column buffers and array; column_count stays. */
void qk_legacy_result_free_columns(qk_legacy_result *result);
/* Frees a record that was never registered, with its statement. */
void qk_legacy_result_discard(qk_legacy_result *result);
/* Registers a result as a "qk result" resource in return_value. */
void qk_legacy_result_register(qk_legacy_result *result, zval *return_value TSRMLS_DC);
int qk_describe_columns(qk_legacy_result *result, int bind TSRMLS_DC);
/* Values of the current row (qk_fetch.cc), each at most `capacity` bytes,
 * *length -1 for SQL NULL; 0 after a failed read (recorded). A value read
 * with qcl_get_data (transfer type c_type) into request memory sized from
 * its own length (*value, which the caller frees; NULL for SQL NULL), with
 * the length the client reported in *total: */
int qk_legacy_read_value(qk_legacy_result *result, int column, int16_t c_type, int64_t capacity,
                         char **value, int64_t *length, qcl_length *total TSRMLS_DC);
/* The value of a bound column: from its buffer, or read anew as above when
 * it is longer than the buffer (*spill, which the caller frees). */
int qk_legacy_bound_value(qk_legacy_result *result, int column, int64_t capacity,
                          const char **data, int64_t *length, char **spill TSRMLS_DC);
/* Runs a statement that may have result columns: after a successful run,
 * counts and describes them and sets the link's counts. 1 or 0. */
int qk_legacy_after_execute(qk_legacy_result *result TSRMLS_DC);
qk_legacy_result *qk_run_query(const char *sql, size_t len, qk_legacy_link *link TSRMLS_DC);
/* Closes every "qk result" of the request made on the link. */
void qk_legacy_close_results(const qk_legacy_link *link TSRMLS_DC);
/* Refuses a text holding a zero byte (warning); 1 when the text may be sent. */
int qk_legacy_text_usable(const char *text, size_t len TSRMLS_DC);

/* The engine's execution timer and client calls (qk_timer.cc). Every
 * client call goes through QK_CLIENT: from the first one of a PHP function
 * or resource destructor of the module, the timer's signal is held back. */
void qk_legacy_timer_hold(void);
/* The thread's record of the module's calls, for qk_timer_guarded. */
qk_timer_guard *qk_legacy_timer(TSRMLS_D);
/* Around every resource destructor of the module (PHP functions run through
 * qk_timer_guarded): when the outermost one returns, a time-out held back
 * meanwhile ends the request, unless the request is ending already. */
void qk_legacy_timer_enter(TSRMLS_D);
void qk_legacy_timer_leave(TSRMLS_D);
/* Request start-up (1) and shutdown (0): a time-out still held is dropped. */
void qk_legacy_timer_request(int in_request TSRMLS_DC);

/* The handlers, one per PHP function (named after the qk_* build). */
#define QK_LEGACY_FUNCTIONS(X)                                                          \
  X(connect) X(pconnect) X(close) X(set_connect) X(error) X(errno) X(query)              \
  X(unbuffered_query) X(more_query_no_result) X(db_query) X(affected_rows)                \
  X(escape_string) X(fetch_array) X(fetch_assoc) X(fetch_field) X(num_fields)             \
  X(fetch_lengths) X(fetch_object) X(fetch_row) X(field_flags) X(field_len)               \
  X(field_name) X(field_seek) X(field_table) X(field_type) X(free_result)                 \
  X(get_server_info) X(list_fields) X(list_tables) X(num_rows) X(ping) X(result)          \
  X(insert_id) X(insert_id_ex) X(tablename) X(data_seek) X(set_object_name_case)          \
  X(php_debug) X(commit) X(abort) X(begin_trans) X(get_version) X(prepare) X(execute)     \
  X(more_result) X(autocommit) X(select_db)

#define QK_LEGACY_DECLARE(name) PHP_FUNCTION(qk_##name);
QK_LEGACY_FUNCTIONS(QK_LEGACY_DECLARE)
#undef QK_LEGACY_DECLARE

END_EXTERN_C()

/* A client entry point called with the engine's timer signal held back;
 * it takes the entry point's own parameter types. */
template <typename Fn>
struct qk_legacy_client_call;
template <typename... Params>
struct qk_legacy_client_call<qcl_return_code (*)(Params...)> {
  qcl_return_code (*fn)(Params...);
  qcl_return_code operator()(Params... args) const {
    qk_legacy_timer_hold();
    return fn(args...);
  }
};
template <typename Fn>
inline qk_legacy_client_call<Fn> qk_legacy_client(Fn fn) {
  qk_legacy_client_call<Fn> call = {fn};
  return call;
}
/* Every client call of the module: QK_CLIENT(qcl_fetch)(stmt, &rows). */
#define QK_CLIENT(name) qk_legacy_client(QCL(name))

#endif /* PHP_QK_LEGACY_H */
