/*
 * php_qk.h - private header of the qk extension ("QK" in the PHP 7 builds):
 * module globals, the link, result, column and parameter records, the
 * resource types and the operations that the source units share.
 *
 * The units of native/ serve both build families (PHP 8 and PHP 7); what
 * sets a family apart is read from its table, qk_build (qk_build.h).
 *
 * Include order in every unit: this header first (it pulls in php.h).
 */
#ifndef PHP_QK_H
#define PHP_QK_H

#ifdef HAVE_CONFIG_H
#include "config.h"
#endif

#include <stddef.h>
#include <stdint.h>

#include "php.h"
#include "php_ini.h"
#include "ext/standard/info.h"

#include "qk_client.h"
#include "qk_compat.h"
#include "qk_build.h"

#if defined(ZTS) && defined(COMPILE_DL_QK)
ZEND_TSRMLS_CACHE_EXTERN()
#endif

/* The version text is the one of the engine release the module is built against. */
#define PHP_QK_VERSION PHP_VERSION

/* Symbols the engine looks up in the module file. */
#define QK_EXPORT __attribute__((visibility("default")))

/* ---- sizes ----------------------------------------------------------- */

/* Decimal text of any 32-bit native code ("-2147483648") and its zero. */
#define QK_ERROR_CODE_SIZE     12
#define QK_ERROR_MESSAGE_SIZE  512

#define QK_COLUMN_NAME_SIZE    256   /* a column's name as qcl_col_attr gives it */
#define QK_DESC_NAME_SIZE      129   /* ... and as qcl_desc_column gives it: at most 128 characters */
#define QK_TYPE_NAME_SIZE      129
#define QK_TABLE_NAME_SIZE     129
#define QK_CURSOR_NAME_SIZE    129   /* a cursor name: at most 128 characters */
#define QK_MAX_SCHEMA_LENGTH   128
#define QK_TIMESTAMP_BUFFER    27

/* Integer attributes (qcl_set_con_attr, qcl_set_stmt_attr) carry their
 * value in place of the pointer; the client reads no length with them. */
#define QK_INTEGER_VALUE_LENGTH 0

/* Largest long-read length: the read buffer holds it plus one byte and a
 * column's max_length (32 bits) must be able to show it. */
#define QK_MAX_LONG_READ_LENGTH ((int64_t)INT32_MAX - 1)

/* Binary modes of a result. */
#define QK_BINMODE_PASSTHRU 0
#define QK_BINMODE_RETURN   1
#define QK_BINMODE_CONVERT  2

/* Name case of a link, applied to column names when a result is described. */
#define QK_NAME_CASE_AS_IS  0
#define QK_NAME_CASE_LOWER  1
#define QK_NAME_CASE_UPPER  2

/* Type name of the platform, shown by QK_TYPE and the information page, and
 * the first element of every link key (qk_link.cc). */
#define QK_PLATFORM_TYPE "Win32"

/* Look-up names of the resources, used in the engine's messages. */
#define QK_LINK_LOOKUP_NAME   "QK-Link"
#define QK_RESULT_LOOKUP_NAME "QK result"

BEGIN_EXTERN_C()

/* ---- module globals -------------------------------------------------- */

ZEND_BEGIN_MODULE_GLOBALS(qk)
  char *default_host;
  char *default_user;
  char *default_pw;
  zend_long allow_persistent;
  zend_long check_persistent;
  zend_long max_persistent;
  zend_long max_links;
  zend_long num_persistent;  /* open persistent links of this process/thread */
  zend_long num_links;       /* open links of both kinds */
  zend_long defaultlrl;
  zend_long defaultbinmode;
  zend_long port;            /* qk.port, read where qk_build.link.port_from_setting */
  zend_long connect_timeout; /* seconds */
  /* The setting of one family (qk_build_settings); the other stays 0. */
  zend_long default_cursortype; /* qk.default_cursortype (PHP 8 builds) */
  zend_long fetch_number;       /* qk.fetch_number (PHP 7 builds) */
  char error_code[QK_ERROR_CODE_SIZE];
  char error_message[QK_ERROR_MESSAGE_SIZE];
ZEND_END_MODULE_GLOBALS(qk)

ZEND_EXTERN_MODULE_GLOBALS(qk)

#define QK_G(v) ZEND_MODULE_GLOBALS_ACCESSOR(qk, v)

extern zend_module_entry qk_module_entry;
#define phpext_qk_ptr &qk_module_entry

/* ---- module entry (qk_module.cc); each family's qk_build.cc defines
 * qk_module_entry with its name and function table -------------------------- */

void qk_globals_ctor(zend_qk_globals *globals);
ZEND_MINIT_FUNCTION(qk);
ZEND_MSHUTDOWN_FUNCTION(qk);
ZEND_RINIT_FUNCTION(qk);
ZEND_RSHUTDOWN_FUNCTION(qk);
ZEND_MINFO_FUNCTION(qk);

#define QK_MODULE_ENTRY(name, functions) \
  {                                          \
    STANDARD_MODULE_HEADER,                  \
    name,                                    \
    functions,                               \
    ZEND_MINIT(qk),                          \
    ZEND_MSHUTDOWN(qk),                      \
    ZEND_RINIT(qk),                          \
    ZEND_RSHUTDOWN(qk),                      \
    ZEND_MINFO(qk),                          \
    PHP_QK_VERSION,                          \
    PHP_MODULE_GLOBALS(qk),                  \
    (void (*)(void *))qk_globals_ctor,       \
    NULL,                                    \
    NULL,                                    \
    STANDARD_MODULE_PROPERTIES_EX            \
  }

/* Display callback of a number whose -1 means "Unlimited". */
void qk_display_unlimited(zend_ini_entry *ini_entry, int type);
/* The value of a setting that its display callback shows. */
const char *qk_ini_shown_value(zend_ini_entry *entry, int type);

/* ---- resource types (one identifier per process) ---------------------- */

extern int le_qk_result;   /* "qk result" */
extern int le_qk_link;     /* "qk link" */
extern int le_qk_plink;    /* "qk link persistent" */

/* ---- records ---------------------------------------------------------- */

/* One logged-in connection. A regular link lives in request memory, a
 * persistent one on the process heap (so are its three texts). */
typedef struct qk_link {
  qcl_env_handle env;
  qcl_con_handle con;
  char error_code[QK_ERROR_CODE_SIZE];       /* last error recorded on the link */
  char error_message[QK_ERROR_MESSAGE_SIZE];
  zend_resource *resource;  /* the resource most recently registered for the link */
  int32_t persistent;       /* 1 persistent, 0 regular */
  int64_t affected;         /* affected-row count of the last statement, -1 unknown */
  int32_t name_case;        /* QK_NAME_CASE_* */
  int32_t manual_commit;    /* 1 once the script asked for autocommit off, 0 again
                               when it was switched back on */
  char *server;             /* whole data source text as given, any length */
  char *user;
  char *password;
} qk_link;

/* One described result column (column number = index + 1). */
typedef struct qk_result_column {
  char name[QK_COLUMN_NAME_SIZE];
  char *buffer;             /* bound character buffer; NULL when read with qcl_get_data */
  qcl_length length;        /* column size, then the fetched length or ZSQL_NULL_DATA */
  int64_t sql_type;
  char type_name[QK_TYPE_NAME_SIZE];
  char table[QK_TABLE_NAME_SIZE];
  int64_t auto_uniq;        /* 1 set, -1 not set */
  int32_t max_length;
  int16_t not_null;         /* 1 set, -1 not set */
  int16_t numeric;
  int16_t blob;
  int16_t unsigned_flag;    /* always -1 */
  qcl_length buffer_size;   /* bytes of buffer, 0 when unbound */
  qcl_length value_room;    /* bytes of a value the declared size holds; above
                               buffer_size - 1 when the buffer was kept smaller */
  zend_string *key;         /* the name as an array key with its hash, made at the first fetch */
} qk_result_column;

/* Description of one statement parameter (qk_prepare). */
typedef struct qk_param_info {
  int16_t sql_type;
  int16_t scale;
  uint64_t precision;
} qk_param_info;

/* One parameter bound while qk_execute runs. */
typedef struct qk_param_bind {
  qcl_length length;        /* byte length, ZSQL_NULL_DATA or ZSQL_DATA_AT_EXEC */
  int32_t fd;               /* file of a file parameter, -1 when none */
  zend_string *value;       /* holds one reference until released; NULL before */
} qk_param_bind;

/* One statement and its description: the record of a "qk result" resource. */
typedef struct qk_result_set {
  qcl_stmt_handle stmt;
  qk_result_column *columns;  /* column_count records, or NULL */
  int16_t column_count;
  int16_t param_count;
  int64_t long_read_length;
  int64_t binmode;            /* both kept as the family keeps them (qk_result_counter) */
  int64_t fetched_rows;
  int32_t field_cursor;
  qk_param_info *param_info;  /* param_described records, or NULL */
  qk_link *link;
  int16_t param_described;    /* number of records in param_info */
} qk_result_set;

/* ---- shared operations ------------------------------------------------ */

/* Error capture (qk_error.cc), the one reader of the client's diagnostics. */

/* Reads diagnostic record 1 of a handle: *native_code (0 when the client
 * writes none) and the message, cut to the buffer of message_size bytes and
 * always ended by a zero byte. Returns the client's code. */
qcl_return_code qk_diag_read(int16_t handle_type, qcl_handle handle, int32_t *native_code,
                             char *message, size_t message_size);

/* The SQLSTATE of diagnostic record 1 of a statement into state (state_size
 * bytes); false when the statement has no record. */
bool qk_diag_sqlstate(qcl_stmt_handle stmt, char *state, size_t state_size);

/* Reads diagnostic record 1 of the statement, or without one of the link's
 * connection, into the module's last error; a negative native code is also
 * copied into the link and warned about (qk_warn_sql_error). */
void qk_error_fetch(qk_link *link, qcl_stmt_handle stmt, const char *operation);

/* The same for any handle (an environment whose connection could not be
 * allocated). */
void qk_error_fetch_handle(qk_link *link, int16_t handle_type, qcl_handle handle,
                           const char *operation);

/* Records an error found by the module itself (not by the client) the way
 * qk_error_fetch records a client's: last error of the module, of the link
 * when the code is negative, and the warning. */
void qk_error_record(qk_link *link, int32_t native_code, const char *message,
                     const char *operation);

/* Resource look-ups. NULL when the zval is not such a resource; the engine
 * has then reported it (a TypeError from 8.0 on, a warning before). The
 * functions then answer FALSE, which the exception hides from 8.0 on.
 *
 * One way out of a PHP function whose arguments the engine refused:
 * QK_PARSE_FAILED() (engine/qk_compat.h). */
qk_link *qk_link_from_zval(zval *link);
qk_result_set *qk_result_from_zval(zval *result);

/* The result of a function whose only argument is the result: parses "r"
 * and looks it up. NULL when the call has been answered already (no value
 * after a refused argument, FALSE after a failed look-up); *zresult
 * receives the argument. */
qk_result_set *qk_result_arg(INTERNAL_FUNCTION_PARAMETERS, zval **zresult);

/* The result of qk_field_flags and qk_tablename, which take exactly a
 * result and an integer: any other count, or arguments that do not parse as
 * "rl", end with the engine's wrong-parameter-count error (no value); a
 * failed look-up answers FALSE. NULL when the call has been answered. */
qk_result_set *qk_result_index_args(INTERNAL_FUNCTION_PARAMETERS, zend_long *index);

/* True when the result has columns; otherwise E_WARNING "Statement does
 * not generate a resultset". */
bool qk_result_has_columns(const qk_result_set *result);

/* Looks up the result argument of a function that reads its columns. NULL
 * when the call has been answered with FALSE: after a failed look-up, or
 * after the warning of qk_result_has_columns. */
qk_result_set *qk_result_with_columns(zval *return_value, zval *zresult);

/* Resource destructors: "qk result", "qk link", "qk link persistent". */
void qk_result_dtor(zend_resource *resource);
void qk_link_dtor(zend_resource *resource);
void qk_plink_dtor(zend_resource *resource);

/* Statements (qk_statement.cc). Allocates a statement on the link's
 * connection. Returns 1 with the handle in *stmt, or 0 with *stmt NULL after
 * the report: ZSQL_INVALID_HANDLE warns "qcl_alloc_stmt error 'Invalid
 * Handle'", ZSQL_ERROR goes through qk_error_fetch(link, NULL,
 * "qcl_alloc_stmt"). Any other code goes on when the client wrote a handle;
 * when it wrote none the call fails with the 'Invalid Handle' warning. */
int qk_stmt_alloc(qk_link *link, qcl_stmt_handle *stmt);

/* Links (qk_link.cc). */

/* Splits a data source text host[:port[:schema]] of dsn_len bytes (zero
 * bytes are not looked for). *server_len: bytes before the second colon
 * (the server text given to qcl_login; dsn_len when there is no second
 * colon). *schema: the text after the second colon and *schema_len its
 * length (dsn_len - *server_len - 1, may be 0); NULL and 0 when there is
 * no second colon. The text itself is not changed. */
void qk_dsn_split(const char *dsn, size_t dsn_len, size_t *server_len, const char **schema,
                  size_t *schema_len);

/* True when a schema name of len bytes may be written into "set schema ":
 * 1 to 128 characters and one identifier (qk_check_identifier). */
int qk_schema_name_valid(const char *schema, size_t len);

/* Makes a schema current on the link's logged-in session with the statement
 * "set schema " followed by the name, unchanged. Returns 1 on success, 0
 * after the report:
 *   - name refused by qk_schema_name_valid: E_WARNING "Invaild schema
 *     length" (the text qk_select_db gives in both build families), nothing
 *     sent; link opening checks the name itself before login (with its own
 *     text), so there this check never fires;
 *   - qcl_alloc_stmt not 0 or 1 (or no handle): E_WARNING "qcl_alloc_stmt
 *     error 'Invalid Handle'";
 *   - qcl_exec_direct not 0, 1 or ZSQL_NO_DATA: qk_error_fetch(link, stmt,
 *     "qcl_exec_direct").
 * The statement handle is freed on every path; the session is not logged
 * out (the caller decides). */
int qk_link_apply_schema(qk_link *link, const char *schema, size_t len);

void qk_link_logout(qcl_con_handle con);
/* Closes every open "qk result" resource of the request made on the link. */
void qk_link_close_results(const qk_link *link);
/* At the end of a request (a time-out's included): every persistent link of
 * the process (thread) gets its open transaction, whatever opened it,
 * rolled back, and one left in manual-commit mode gets autocommit switched
 * on again, as a new link has it (the request's results on such a link are
 * closed first); a link where that fails is closed. Nothing is reported:
 * the request is over. */
void qk_plinks_end_request(void);

/* Results (qk_result.cc). */
/* Describes and binds the result's columns: 1 success, 0 when a column could
 * not be described or bound (no warning of its own; the result is left
 * without columns). */
int qk_bindcols(qk_result_set *result);
/* A new zero-filled result record of the request. */
qk_result_set *qk_result_alloc(void);
/* Releases every column buffer and the column array; columns becomes NULL. */
void qk_result_free_columns(qk_result_set *result);
/* Frees a record that was never registered: its statement handle when set,
 * columns, parameter descriptions and the record itself. */
void qk_result_discard(qk_result_set *result);
/* Registers the record as a "qk result" resource and returns it in zv. */
void qk_result_register(zval *zv, qk_result_set *result);

/* Bytes of a bound column's current value that may be copied out of its
 * buffer: never more than the buffer holds before its terminating zero.
 * *cut is set when the client reported a longer value. */
static inline size_t qk_bound_value_length(const qk_result_column *column, int *cut) {
  qcl_length length = column->length;
  qcl_length room = column->buffer_size > 0 ? column->buffer_size - 1 : 0;
  if (cut) *cut = 0;
  if (length <= 0 || column->buffer == NULL) return 0;
  if (length > room) {
    if (cut) *cut = 1;
    return (size_t)room;
  }
  return (size_t)length;
}

/* True when a bound column's current value did not fit its buffer, which
 * was kept below the column's declared size: the value is then read whole
 * with qk_bound_read_whole. */
static inline bool qk_bound_value_partial(const qk_result_column *column) {
  qcl_length room = column->buffer_size > 0 ? column->buffer_size - 1 : 0;
  return column->buffer != NULL && column->length > room && column->value_room > room;
}

/* Reads the current value of bound column i (0-based, not SQL NULL) whole,
 * up to the bytes its declared size holds: a new string, or NULL after the
 * failure was reported (under "qcl_get_data2"). */
zend_string *qk_bound_read_whole(qk_result_set *result, int i);

/* binmode and fetched_rows as the build family keeps them: the PHP 8 builds
 * keep their low 32 bits (qk_build.result.narrow_counters). */
static inline int64_t qk_result_counter(int64_t value) {
  return qk_build.result.narrow_counters ? static_cast<int32_t>(value) : value;
}

/* The long-read length a fetch works with: never negative, never above
 * QK_MAX_LONG_READ_LENGTH. */
static inline int64_t qk_effective_lrl(int64_t long_read_length) {
  if (long_read_length < 0) return 0;
  if (long_read_length > QK_MAX_LONG_READ_LENGTH) return QK_MAX_LONG_READ_LENGTH;
  return long_read_length;
}

/* Numeric conversion routines of the builds with typed numbers
 * (qk_build.fetch.typed_numbers), bound at module start-up from the
 * client's utility libraries (text, length, out value[, out aux]). */
typedef int (*qk_text_to_double_fn)(const char *text, int32_t length, double *value);
typedef int (*qk_text_to_int64_fn)(const char *text, int32_t length, int64_t *value,
                                   int32_t *aux);
extern qk_text_to_double_fn qk_text_to_double;
extern qk_text_to_int64_fn qk_text_to_int64;

/* ---- PHP functions ------------------------------------------------------ */

/* Module and links */
PHP_FUNCTION(qk_connect);
PHP_FUNCTION(qk_pconnect);
PHP_FUNCTION(qk_close);
PHP_FUNCTION(qk_close_all);
/* Last error */
PHP_FUNCTION(qk_error);
PHP_FUNCTION(qk_errormsg);
/* Results */
PHP_FUNCTION(qk_binmode);
PHP_FUNCTION(qk_longreadlen);
PHP_FUNCTION(qk_free_result);
/* Statements (qk_do shares qk_exec's handler) */
PHP_FUNCTION(qk_prepare);
PHP_FUNCTION(qk_execute);
PHP_FUNCTION(qk_exec);
PHP_FUNCTION(qk_cursor);
PHP_FUNCTION(qk_next_result);
PHP_FUNCTION(qk_num_rows);
PHP_FUNCTION(qk_affected_rows);
/* Fetching (qk_fetch_assoc of the PHP 7 builds shares qk_fetch_array's handler) */
PHP_FUNCTION(qk_fetch_array);
PHP_FUNCTION(qk_fetch_object);
PHP_FUNCTION(qk_fetch_into);
PHP_FUNCTION(qk_fetch_row);
/* Field metadata (qk_field_precision shares qk_field_len's handler) */
PHP_FUNCTION(qk_num_fields);
PHP_FUNCTION(qk_field_name);
PHP_FUNCTION(qk_field_type);
PHP_FUNCTION(qk_field_len);
PHP_FUNCTION(qk_field_scale);
PHP_FUNCTION(qk_field_num);
PHP_FUNCTION(qk_fetch_field);
PHP_FUNCTION(qk_field_table);
PHP_FUNCTION(qk_field_flags);
/* Single fields and HTML output */
PHP_FUNCTION(qk_result);
PHP_FUNCTION(qk_result_all);
/* Transactions and options */
PHP_FUNCTION(qk_autocommit);
PHP_FUNCTION(qk_commit);
PHP_FUNCTION(qk_rollback);
PHP_FUNCTION(qk_setoption);
PHP_FUNCTION(qk_set_object_name_case);
/* Server utilities */
PHP_FUNCTION(qk_insert_id);
PHP_FUNCTION(qk_get_server_info);
PHP_FUNCTION(qk_escape_string);
PHP_FUNCTION(qk_ping);
PHP_FUNCTION(qk_select_db);
/* Catalog */
PHP_FUNCTION(qk_tables);
PHP_FUNCTION(qk_columns);
PHP_FUNCTION(qk_primarykeys);
PHP_FUNCTION(qk_procedurecolumns);
PHP_FUNCTION(qk_procedures);
PHP_FUNCTION(qk_foreignkeys);
PHP_FUNCTION(qk_specialcolumns);
PHP_FUNCTION(qk_statistics);
PHP_FUNCTION(qk_tableprivileges);
PHP_FUNCTION(qk_columnprivileges);
PHP_FUNCTION(qk_tablename);
/* Field listing */
PHP_FUNCTION(qk_list_fields);

END_EXTERN_C()

/* ---- the engine's timer and client calls (qk_module.cc) -----------------
 * Where the engine's timer ends a request by a jump out of whatever runs
 * (PHP 7.0, QK_TIMER_JUMPS of qk_compat.h), a client call cut that way
 * leaves the client's and SQLite's locks held, and the process hangs when
 * the request's end logs out. There the module's PHP functions and resource
 * destructors run as the module's calls (QK_TIMED): from the first client
 * call of one of them (every client call goes through QCL) the timer's
 * signal is held back until it returns, where a time-out that fell due ends
 * the request; a statement still running is stopped through the link's
 * interrupt check, qk_time_limit_reached(). From PHP 7.1 on QK_TIMED gives
 * the function itself and QCL holds nothing. */

/* The thread's record of the module's calls. */
qk_timer_guard *qk_module_timer(void);

#define QK_TIMED(fn) qk_timer_wrap<decltype(&fn), fn, qk_module_timer, false>()

/* The client's entry points, reached as qk_client.h has it, holding the
 * timer's signal back first where the timer jumps. */
static inline const qcl_api *qk_client_api(void) {
  if (QK_TIMER_JUMPS) qk_timer_guard_hold(qk_module_timer());
  return &qcl_api_table;
}
#undef QCL
#define QCL(name) (qk_client_api()->name)

#endif /* PHP_QK_H */
