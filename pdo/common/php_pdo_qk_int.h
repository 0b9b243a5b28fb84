/*
 * php_pdo_qk_int.h - private header of the PDO driver "qk": the records kept
 * in the driver-data slots of PDO handles, statements and bound parameters,
 * and the helpers that the engine-facing methods of each source tree (pdo8,
 * pdo7, pdo5) share. Each tree supplies its method tables, its failure labels
 * and the few behaviours that differ between engine generations. The helpers
 * take the thread context of PHP 5's thread-safe builds (TSRMLS_DC), which is
 * empty from PHP 7 on.
 */
#ifndef PHP_PDO_QK_INT_H
#define PHP_PDO_QK_INT_H

#include "php.h"
#include "ext/standard/info.h"
/* The PDO headers declare their functions without C linkage of their own. */
BEGIN_EXTERN_C()
#include "ext/pdo/php_pdo.h"
#include "ext/pdo/php_pdo_driver.h"
END_EXTERN_C()

#include "qk_client.h"
#include "qk_compat.h"

/* The source unit named in the error record, as "tree/unit": failures of
 * the connection and its handle methods name the tree's qk_driver, those of
 * statements its qk_stmt (defined by each tree). Every unit sets PDO_QK_UNIT to
 * one of the two before using PDO_QK_SITE. */
extern const char pdo_qk_unit_driver[];
extern const char pdo_qk_unit_stmt[];
#define PDO_QK_SITE PDO_QK_UNIT, __LINE__

/* The server a data source names when it names no host. */
extern const char pdo_qk_default_host[];

/* Driver-option keys, declared as class constants of PDO. */
#define PDO_QK_ATTR_SSL_PATH      1000
#define PDO_QK_ATTR_SSL_PWD       1001
#define PDO_QK_ATTR_CHARSET       1002
#define PDO_QK_ATTR_INIT_COMMAND  1003

/* charset_code values: as set by the driver, and GBK as the client reports it. */
#define PDO_QK_CHARSET_NONE        0
#define PDO_QK_CHARSET_UTF8        1
#define PDO_QK_CHARSET_GBK         2
#define PDO_QK_CHARSET_GBK_CLIENT  10

#define PDO_QK_LONG_PIECE     256   /* buffer of a long column's first piece */
#define PDO_QK_STREAM_PIECE   8192  /* piece of a stream sent at execution */
#define PDO_QK_NAME_BUFFER    129   /* column name buffer of qcl_desc_column */

/* The driver's error record, one per connection and one per statement. */
typedef struct {
  char sqlstate[6];     /* "IM001" for unknown attributes (pdo8), else empty */
  char message[514];    /* the client is given the first 512 bytes */
  int32_t native_code;
  const char *file;
  const char *label;
  int32_t line;
} qk_error_info;

/* Connection record (driver data of the PDO handle). */
typedef struct {
  qcl_env_handle env;
  qcl_con_handle con;
  qk_error_info error;
  int32_t charset_code;
  char *schema;         /* schema made current after login, applied again after a re-login */
  unsigned stale : 1;   /* open work could not be rolled back at the end of a request */
} qk_db_handle;

/* Kinds of result column: character (bound), integer (8 bytes bound as
 * ZSQL_C_BIGINT), 32-bit integer (4 bytes bound as ZSQL_C_INT), floating
 * (8 bytes bound as ZSQL_C_DOUBLE), long (read in pieces). */
enum pdo_qk_column_kind {
  PDO_QK_COLUMN_CHAR, PDO_QK_COLUMN_INTEGER, PDO_QK_COLUMN_INTEGER32, PDO_QK_COLUMN_FLOAT,
  PDO_QK_COLUMN_LONG
};

typedef struct {
  void *buffer;
  qcl_length indicator;
  int16_t sql_type;
  enum pdo_qk_column_kind kind;
  size_t buffer_size;
  zend_string *long_value;  /* the current row's value of a long column, or NULL */
  zend_long number;         /* a 32-bit integer widened for the engine (pdo5) */
} qk_column;

/* Statement record (driver data of the PDO statement). */
typedef struct {
  qcl_stmt_handle stmt;
  qk_column *columns;
  qk_error_info error;
  unsigned going_long : 1;
  unsigned cursor_open : 1;  /* executed at least once: a cursor may be open */
  unsigned describe_failed : 1;  /* a column of the current result was not described */
  unsigned row_in_fetch_all : 1;  /* the last fetch gave a row to PDOStatement::fetchAll */
  int16_t column_count;
  uint32_t bind_generation;  /* counts withdrawals of every parameter binding */
} qk_stmt_data;

/* Bound-parameter record (driver data of a PDO bound parameter). */
typedef struct {
  qcl_length length;
  char *out_buffer;
  qcl_length out_size;      /* bytes of out_buffer the client may fill */
  int *positions;           /* marker positions (from 0) bound to this parameter */
  int position_count;
  uint32_t generation;      /* bind_generation of the statement when bound */
} qk_param;

/* Failure sites whose labels differ between the trees (common/pdo_qk_labels.cc). */
enum pdo_qk_label_site {
  PDO_QK_LABEL_PREPARE_ALLOC, PDO_QK_LABEL_PREPARE_SCROLL, PDO_QK_LABEL_PREPARE,
  PDO_QK_LABEL_DOER_ALLOC, PDO_QK_LABEL_DOER_EXEC, PDO_QK_LABEL_DOER_ROW_COUNT,
  PDO_QK_LABEL_BEGIN, PDO_QK_LABEL_COMMIT, PDO_QK_LABEL_ROLLBACK, PDO_QK_LABEL_AUTOCOMMIT_ON,
  PDO_QK_LABEL_FETCH, PDO_QK_LABEL_DESCRIBE, PDO_QK_LABEL_COL_ATTR, PDO_QK_LABEL_BIND_CHAR,
  PDO_QK_LABEL_GET_DATA,
  PDO_QK_LABEL_SET_CURSOR_NAME, PDO_QK_LABEL_GET_CURSOR_NAME, PDO_QK_LABEL_PORT,
  PDO_QK_LABEL_SITES
};
enum pdo_qk_tree { PDO_QK_TREE_PDO8, PDO_QK_TREE_PDO7, PDO_QK_TREE_PDO5, PDO_QK_TREES };
const char *pdo_qk_label(enum pdo_qk_label_site site);

/* Supplied by each tree. */
extern const enum pdo_qk_tree pdo_qk_this_tree;
extern struct pdo_dbh_methods qk_handle_methods;
extern struct pdo_stmt_methods qk_stmt_methods;
extern const char pdo_qk_module_version[];
/* The information page: its header, and the value of its connection-pooling
 * row where the tree shows that row (NULL where it does not). */
extern const char pdo_qk_info_header[];
extern const char *const pdo_qk_info_pooling;

/* The outside SQL lexer's backquote rewrite. */
typedef char (*pdo_qk_lex_rewrite_fn)(const char *sql, char *out);
extern pdo_qk_lex_rewrite_fn qk_lex_rewrite;

#define PDO_QK_DBH(dbh) ((qk_db_handle *)(dbh)->driver_data)
#define PDO_QK_STMT(stmt) ((qk_stmt_data *)(stmt)->driver_data)

/* ---- error record (pdo_qk_error.cc) ---- */
/* A failed client call: the record takes the client's first diagnostic. */
void qk_record_error(pdo_dbh_t *dbh, pdo_stmt_t *stmt, qcl_stmt_handle stmt_handle,
                     const char *label, const char *file, int line TSRMLS_DC);
/* A failure the driver itself noticed, with no client call behind it: the
 * message is the driver's text (possibly empty), the native code 0. */
void pdo_qk_record_failure(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *label, const char *text,
                           const char *file, int line TSRMLS_DC);
/* The same with an SQLSTATE other than "HY000". */
void pdo_qk_record_failure_as(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *sqlstate,
                              const char *label, const char *text, const char *file, int line TSRMLS_DC);
void pdo_qk_append_error_info(pdo_dbh_t *dbh, pdo_stmt_t *stmt, zval *info, const char *fourth);
void pdo_qk_unknown_attribute(qk_error_info *error, const char *label, const char *sqlstate);

/* ---- connection (pdo_qk_factory.cc, pdo_qk_handle.cc) ---- */
int qk_handle_factory(pdo_dbh_t *dbh, zval *driver_options TSRMLS_DC);
int pdo_qk_apply_schema(pdo_dbh_t *dbh, const char *schema TSRMLS_DC);
/* Inside the PDO constructor: the text of the failure when one of its data
 * source name, user name and password holds a zero byte, else NULL. */
const char *pdo_qk_cut_argument(TSRMLS_D);
void pdo_qk_close(pdo_dbh_t *dbh);
/* Backquote rewrite: 1 rewritten into *out (release with efree), 0 nothing to do, -1 refused. */
int pdo_qk_rewrite_backquotes(const char *sql, size_t length, char **out);
bool pdo_qk_prepare(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *sql, size_t length,
                    zval *driver_options, enum pdo_placeholder_support style TSRMLS_DC);
zend_long pdo_qk_do(pdo_dbh_t *dbh, const char *sql, size_t length TSRMLS_DC);
size_t pdo_qk_quote_into(char *out, const char *text, size_t length);
bool pdo_qk_begin(pdo_dbh_t *dbh TSRMLS_DC);
bool pdo_qk_end_transaction(pdo_dbh_t *dbh, bool commit, int32_t autocommit_length TSRMLS_DC);
/* "UTF8" or "GBK" without regard to case: the driver's character-set code,
 * or PDO_QK_CHARSET_NONE. */
int32_t pdo_qk_charset_code_of(const char *text, size_t length);
bool pdo_qk_set_attribute(pdo_dbh_t *dbh, zend_long attr, zval *value, const char *sqlstate);
int qk_handle_get_attribute(pdo_dbh_t *dbh, zend_long attr, zval *value TSRMLS_DC);
bool pdo_qk_last_identity(pdo_dbh_t *dbh, int64_t *value TSRMLS_DC);
/* A persistent handle about to be reused: 0 alive, 1 logged in again after
 * the client reported it dead (or the handle was stale), -1 not usable (recorded). */
int pdo_qk_relogin_if_dead(pdo_dbh_t *dbh TSRMLS_DC);
/* A persistent handle released at the end of a request: a transaction its
 * session holds (manual-commit mode or the script's own BEGIN) is rolled
 * back, so that the next request starts clean. */
void pdo_qk_persistent_shutdown(pdo_dbh_t *dbh TSRMLS_DC);

/* ---- statements (pdo_qk_params.cc, pdo_qk_columns.cc) ---- */
/* Raises the statement's recorded failure in the handle's error mode, as the
 * PDO layer raises a failed fetch (supplied by each tree). */
void pdo_qk_raise_stmt_error(pdo_stmt_t *stmt TSRMLS_DC);
/* How a tree binds and sends parameters. */
struct pdo_qk_param_rules {
  int out_extra;               /* bytes an output buffer has beyond the parameter's length */
  bool announce_string_length; /* a string sent at execution announces its length */
};
/* The rules of the tree (defined by its qk_stmt.cc). */
extern const struct pdo_qk_param_rules pdo_qk_tree_param_rules;
/* The param_hook method, the same shape in every tree. */
int qk_stmt_param_hook(pdo_stmt_t *stmt, struct pdo_bound_param_data *param,
                       enum pdo_param_event event TSRMLS_DC);
int pdo_qk_execute(pdo_stmt_t *stmt TSRMLS_DC);
int pdo_qk_describe(pdo_stmt_t *stmt, int colno, enum pdo_qk_column_kind (*kind_of)(int16_t sql_type) TSRMLS_DC);
int pdo_qk_fetch(pdo_stmt_t *stmt, enum pdo_fetch_orientation ori, zend_long offset, bool record_pieces TSRMLS_DC);
int qk_stmt_next_rowset(pdo_stmt_t *stmt TSRMLS_DC);
int qk_stmt_dtor(pdo_stmt_t *stmt TSRMLS_DC);
void qk_stmt_free_columns(qk_stmt_data *S);
/* A fresh, undescribed column array for the current result; false (recorded)
 * when the client cannot count the columns. */
bool pdo_qk_new_columns(pdo_stmt_t *stmt TSRMLS_DC);
/* The current row's value of column colno: NULL for SQL NULL, else *length
 * bytes. Called for every column of every row, hence inline. */
static inline const char *pdo_qk_column_value(qk_stmt_data *S, int colno, size_t *length) {
  *length = 0;
  if (S->columns == nullptr || colno < 0 || colno >= S->column_count) return nullptr;
  qk_column *col = &S->columns[colno];
  if (col->kind == PDO_QK_COLUMN_LONG) {
    if (col->long_value == nullptr) return nullptr;
    *length = ZSTR_LEN(col->long_value);
    return ZSTR_VAL(col->long_value);
  }
  if (col->buffer == nullptr || col->indicator < 0) return nullptr;
  size_t room = col->kind == PDO_QK_COLUMN_CHAR ? col->buffer_size - 1 : col->buffer_size;
  *length = (size_t)col->indicator < room ? (size_t)col->indicator : room;
  return (const char *)col->buffer;
}
/* Column metadata: false for a statement not executed (or whose columns were
 * not described) and a column out of range; else the array is made. */
bool pdo_qk_column_meta_start(pdo_stmt_t *stmt, zend_long colno, zval *meta);
/* Adds "table": the column's table as the client describes it. */
void pdo_qk_column_meta_table(pdo_stmt_t *stmt, zend_long colno, zval *meta);
int pdo_qk_stmt_set_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value, const char *sqlstate TSRMLS_DC);
int pdo_qk_stmt_get_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value, const char *sqlstate TSRMLS_DC);

/* The engine's time-out and the client's calls. Where the engine's timer
 * ends a request by a jump out of whatever runs (PHP 5 and 7.0,
 * QK_TIMER_JUMPS of qk_compat.h), a client call cut that way leaves the
 * client's and SQLite's locks held, so that the process hangs at the latest
 * when the request's end logs out. There every method of the driver and its
 * connection factory run with the timer's signal held back (PDO_QK_TIMED); a
 * statement still running when the time is up is stopped by the client (the
 * interrupt check every connection carries answers once the signal is due),
 * and the time-out ends the request as the outermost method returns. From
 * PHP 7.1 on PDO_QK_TIMED gives the method itself. The record is the
 * thread's, as the signal mask is (pdo_qk.cc). */
qk_timer_guard *pdo_qk_timer(TSRMLS_D);
#define PDO_QK_TIMED(method) qk_timer_wrap<decltype(&method), method, pdo_qk_timer, true>()

/* Method-table contents, the same slots in every tree. get_col reads only
 * what the fetch left: it is never timed. */
#define PDO_QK_HANDLE_METHOD_SLOTS \
  PDO_QK_TIMED(qk_handle_closer), PDO_QK_TIMED(qk_handle_preparer), PDO_QK_TIMED(qk_handle_doer), \
  PDO_QK_TIMED(qk_handle_quoter), PDO_QK_TIMED(qk_handle_begin), PDO_QK_TIMED(qk_handle_commit), \
  PDO_QK_TIMED(qk_handle_rollback), PDO_QK_TIMED(qk_handle_set_attribute), PDO_QK_TIMED(qk_handle_last_id), \
  PDO_QK_TIMED(qk_handle_fetch_error), PDO_QK_TIMED(qk_handle_get_attribute), \
  PDO_QK_TIMED(qk_handle_check_liveness), nullptr, PDO_QK_TIMED(pdo_qk_persistent_shutdown)
#define PDO_QK_STMT_METHOD_SLOTS \
  PDO_QK_TIMED(qk_stmt_dtor), PDO_QK_TIMED(qk_stmt_executer), PDO_QK_TIMED(qk_stmt_fetcher), \
  PDO_QK_TIMED(qk_stmt_describer), qk_stmt_get_col, PDO_QK_TIMED(qk_stmt_param_hook), \
  PDO_QK_TIMED(qk_stmt_set_attribute), PDO_QK_TIMED(qk_stmt_get_attribute), \
  PDO_QK_TIMED(qk_stmt_get_column_meta), PDO_QK_TIMED(qk_stmt_next_rowset)

#endif /* PHP_PDO_QK_INT_H */
