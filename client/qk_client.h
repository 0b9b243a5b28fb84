/*
 * qk_client.h - the interface of the database client library qkqcl as every
 * qk module sees it: handle and value types, return and attribute codes, the
 * 53 entry points, the entry-point table filled at module start-up, and the
 * identifier rule shared by all modules.
 *
 * C and C++ compatible. Define QK_LENGTH_32 for builds that exchange lengths
 * and indicators as 32-bit values; every other build uses 64 bits.
 */
#ifndef QK_CLIENT_H
#define QK_CLIENT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- value types --------------------------------------------------- */

typedef int16_t qcl_return_code;
#ifdef QK_LENGTH_32
typedef int32_t qcl_length;
#else
typedef int64_t qcl_length;
#endif

typedef void *qcl_handle;        /* any handle, as given to the diagnostics */
typedef void *qcl_env_handle;
typedef void *qcl_con_handle;
typedef void *qcl_stmt_handle;
typedef void *qcl_desc_handle;

/* Answers non-zero when the statement running should stop (ZSQL_ATTR_INTERRUPT_CHECK). */
typedef int (*qcl_interrupt_check_fn)(void);

/* ---- return codes -------------------------------------------------- */
#define ZSQL_SUCCESS            0
#define ZSQL_SUCCESS_WITH_INFO  1
#define ZSQL_ERROR              (-1)
#define ZSQL_INVALID_HANDLE     (-2)
#define ZSQL_NEED_DATA          99
#define ZSQL_NO_DATA            100

/* 0 and 1 succeed; every negative code fails (tested as unsigned 16 bits). */
#define QCL_SUCCEEDED(rc) ((uint16_t)(rc) <= 1)

/* ---- handle types -------------------------------------------------- */
#define ZSQL_HANDLE_ENV   1
#define ZSQL_HANDLE_CON   2
#define ZSQL_HANDLE_STMT  3
#define ZSQL_HANDLE_DESC  4

/* ---- length and indicator values ----------------------------------- */
#define ZSQL_NULL_DATA               (-1)
#define ZSQL_DATA_AT_EXEC_NO_LENGTH  (-2)
#define ZSQL_NTS                     (-3)
#define ZSQL_IS_INTEGER              (-6)
#define ZSQL_DATA_AT_EXEC            (-100)
#define ZSQL_LEN_DATA_AT_EXEC(n)     (ZSQL_DATA_AT_EXEC - (n))

/* ---- connection and environment attributes ------------------------- */
#define ZSQL_ATTR_AUTOCOMMIT          102
#define ZSQL_ATTR_LOGIN_TIMEOUT       103
#define ZSQL_ATTR_CONNECTION_TIMEOUT  113
#define ZSQL_ATTR_CONNECTION_DEAD     1209
#define ZSQL_ATTR_CHARSET             12345
#define ZSQL_ATTR_LOGIN_PORT          12350
#define ZSQL_ATTR_SERVER_INFO         12356
#define ZSQL_ATTR_SERVER_VERSION      12400
#define ZSQL_ATTR_SSL_PATH            12401
#define ZSQL_ATTR_SSL_PWD             12402
#define ZSQL_ATTR_CLIENT_VERSION      12407
/* This library's own connection attributes:
 * ZSQL_ATTR_IN_TRANSACTION (read only) is 1 while the session holds an open
 * transaction, whatever opened it (manual-commit mode or an SQL BEGIN), else 0.
 * ZSQL_ATTR_INTERRUPT_CHECK takes a pointer to a qcl_interrupt_check_fn
 * (value length: its size), or NULL to remove it: while a statement runs, the
 * client asks it now and then, and a non-zero answer stops the statement with
 * SQLSTATE HY008. */
#define ZSQL_ATTR_IN_TRANSACTION      12460
#define ZSQL_ATTR_INTERRUPT_CHECK     12461

#define ZSQL_AUTOCOMMIT_OFF  0
#define ZSQL_AUTOCOMMIT_ON   1

/* character-set codes of ZSQL_ATTR_CHARSET */
#define ZSQL_CHARSET_UTF8  1
#define ZSQL_CHARSET_GBK   2

/* ---- statement attributes ------------------------------------------ */
#define ZSQL_ATTR_CURSOR_SCROLLABLE  (-1)
#define ZSQL_ATTR_CURSOR_TYPE        6
#define ZSQL_ATTR_IMP_ROW_DESC       10012
#define ZSQL_ATTR_IMP_PARAM_DESC     10013

#define ZSQL_NONSCROLLABLE  0
#define ZSQL_SCROLLABLE     1

/* cursor types */
#define ZSQL_CURSOR_FORWARD_ONLY   0
#define ZSQL_CURSOR_KEYSET_DRIVEN  1
#define ZSQL_CURSOR_DYNAMIC        2
#define ZSQL_CURSOR_STATIC         3

/* ---- descriptor fields --------------------------------------------- */
#define ZSQL_DESC_AUTO_UNIQUE_VALUE  11
#define ZSQL_DESC_TABLE_NAME         15
#define ZSQL_DESC_BASE_TABLE_NAME    23
#define ZSQL_DESC_PARAMETER_TYPE     33
#define ZSQL_DESC_COUNT              1001
#define ZSQL_DESC_NAME               1011

/* ---- column attributes (qcl_col_attr) ------------------------------ */
#define ZSQL_COLUMN_TYPE          2
#define ZSQL_COLUMN_PRECISION     4
#define ZSQL_COLUMN_SCALE         5
#define ZSQL_COLUMN_DISPLAY_SIZE  6
#define ZSQL_COLUMN_TYPE_NAME     14
#define ZSQL_DESC_PRECISION       1005
#define ZSQL_DESC_SCALE           1006
#define ZSQL_DESC_OCTET_LENGTH    1013

/* ---- diagnostic fields --------------------------------------------- */
#define ZSQL_DIAG_INSERT_ID          6
#define ZSQL_DIAG_CONNECTION_STATUS  8
#define ZSQL_DIAG_TEXT               102
#define ZSQL_DIAG_VALUE              103

/* ---- transfer types ------------------------------------------------ */
#define ZSQL_C_CHAR       0
#define ZSQL_C_INT        3
#define ZSQL_C_DOUBLE     6
#define ZSQL_C_BIGINT     10
#define ZSQL_C_BINARY     12
#define ZSQL_C_LONG_CHAR  1003

/* ---- fetch orientations -------------------------------------------- */
#define ZSQL_FETCH_NEXT      1
#define ZSQL_FETCH_FIRST     2
#define ZSQL_FETCH_LAST      3
#define ZSQL_FETCH_PRIOR     4
#define ZSQL_FETCH_ABSOLUTE  5
#define ZSQL_FETCH_RELATIVE  6

/* ---- parameter directions, completion types ------------------------ */
#define ZSQL_PARAM_INPUT         1
#define ZSQL_PARAM_INPUT_OUTPUT  2

#define ZSQL_COMMIT    0
#define ZSQL_ROLLBACK  1

/* ---- SQL type codes ------------------------------------------------ */
#define ZSQL_CHAR          1
#define ZSQL_VARCHAR       2
#define ZSQL_BIT           3
#define ZSQL_TINYINT       5
#define ZSQL_SMALLINT      6
#define ZSQL_INTEGER       7
#define ZSQL_BIGINT        8
#define ZSQL_DECIMAL       9
#define ZSQL_FLOAT         10
#define ZSQL_DOUBLE        11
#define ZSQL_BLOB          12
#define ZSQL_DATE          14
#define ZSQL_TIME          15
#define ZSQL_TIMESTAMP     16
#define ZSQL_BINARY        17
#define ZSQL_VARBINARY     18
#define ZSQL_CLOB          19
#define ZSQL_TIME_TZ       22
#define ZSQL_TIMESTAMP_TZ  23
#define ZSQL_INTERVAL_YEAR              100
#define ZSQL_INTERVAL_MONTH             101
#define ZSQL_INTERVAL_DAY               102
#define ZSQL_INTERVAL_HOUR              103
#define ZSQL_INTERVAL_MINUTE            104
#define ZSQL_INTERVAL_SECOND            105
#define ZSQL_INTERVAL_YEAR_TO_MONTH     106
#define ZSQL_INTERVAL_DAY_TO_HOUR       107
#define ZSQL_INTERVAL_DAY_TO_MINUTE     108
#define ZSQL_INTERVAL_DAY_TO_SECOND     109
#define ZSQL_INTERVAL_HOUR_TO_MINUTE    110
#define ZSQL_INTERVAL_HOUR_TO_SECOND    111
#define ZSQL_INTERVAL_MINUTE_TO_SECOND  112

/* ---- catalog argument values --------------------------------------- */
#define ZSQL_BEST_ROWID     1
#define ZSQL_ROWVER         2
#define ZSQL_SCOPE_CURROW   0
#define ZSQL_NO_NULLS       0
#define ZSQL_NULLABLE       1
#define ZSQL_INDEX_UNIQUE   0
#define ZSQL_INDEX_ALL      1
#define ZSQL_ENSURE         1
#define ZSQL_QUICK          0

/* ---- entry points ---------------------------------------------------
 * X(name, parameter list), in look-up order (qcl_fetch's second look-up
 * is made by the loader, not listed here).
 */
#define QCL_ENTRY_POINTS(X) \
  X(qcl_close_cursor, (qcl_stmt_handle stmt)) \
  X(qcl_free_stmt, (qcl_stmt_handle stmt)) \
  X(qcl_logout, (qcl_con_handle con)) \
  X(qcl_rollback, (qcl_con_handle con)) \
  X(qcl_free_con, (qcl_con_handle con)) \
  X(qcl_free_env, (qcl_env_handle env)) \
  X(qcl_fetch, (qcl_stmt_handle stmt, qcl_length *rows_fetched)) \
  X(qcl_fetch_scroll, (qcl_stmt_handle stmt, int16_t orientation, qcl_length offset, \
                       qcl_length *rows_fetched)) \
  X(qcl_get_data, (qcl_stmt_handle stmt, uint16_t column, int16_t c_type, void *buffer, \
                   qcl_length buffer_length, qcl_length *indicator)) \
  X(qcl_get_diag_rec, (int16_t handle_type, qcl_handle handle, int16_t record, \
                       int32_t *native_code, char *message, int16_t buffer_length, \
                       int16_t *message_length)) \
  X(qcl_alloc_env, (qcl_env_handle *env)) \
  X(qcl_alloc_con, (qcl_env_handle env, qcl_con_handle *con)) \
  X(qcl_set_con_attr, (qcl_con_handle con, int32_t attribute, void *value, int32_t value_length)) \
  X(qcl_login, (qcl_con_handle con, const char *server, const char *user, const char *password)) \
  X(qcl_get_diag_field, (int16_t handle_type, qcl_handle handle, int16_t record, int16_t field, \
                         void *buffer, qcl_length buffer_length, qcl_length *out_length)) \
  X(qcl_desc_column, (qcl_stmt_handle stmt, uint16_t column, char *name, int16_t buffer_length, \
                      int16_t *name_length, int16_t *sql_type, qcl_length *column_size, \
                      int16_t *decimal_digits, int16_t *nullable)) \
  X(qcl_get_stmt_attr, (qcl_stmt_handle stmt, int32_t attribute, void *value, \
                        int32_t buffer_length, int32_t *out_length)) \
  X(qcl_get_desc_field, (qcl_desc_handle desc, int16_t record, int16_t field, void *buffer, \
                         int32_t buffer_length, int32_t *out_length)) \
  X(qcl_bind_col, (qcl_stmt_handle stmt, uint16_t column, int16_t c_type, void *buffer, \
                   qcl_length buffer_length, qcl_length *indicator)) \
  X(qcl_alloc_stmt, (qcl_con_handle con, qcl_stmt_handle *stmt)) \
  X(qcl_set_stmt_attr, (qcl_stmt_handle stmt, int32_t attribute, void *value, int32_t value_length)) \
  X(qcl_exec_direct, (qcl_stmt_handle stmt, const char *sql)) \
  X(qcl_number_columns, (qcl_stmt_handle stmt, int16_t *count)) \
  X(qcl_row_count, (qcl_stmt_handle stmt, qcl_length *count)) \
  X(qcl_prepare, (qcl_stmt_handle stmt, const char *sql)) \
  X(qcl_get_con_attr, (qcl_con_handle con, int32_t attribute, void *value, \
                       int32_t buffer_length, int32_t *out_length)) \
  X(qcl_number_params, (qcl_stmt_handle stmt, int16_t *count)) \
  X(qcl_desc_param, (qcl_stmt_handle stmt, uint16_t param, int16_t *sql_type, \
                     qcl_length *precision, int16_t *scale, int16_t *nullable)) \
  X(qcl_bind_param, (qcl_stmt_handle stmt, uint16_t param, int16_t direction, int16_t c_type, \
                     int16_t sql_type, qcl_length precision, int16_t scale, void *buffer, \
                     qcl_length buffer_length, qcl_length *indicator)) \
  X(qcl_exec, (qcl_stmt_handle stmt)) \
  X(qcl_more_results, (qcl_stmt_handle stmt)) \
  X(qcl_commit, (qcl_con_handle con)) \
  X(qcl_get_env_attr, (qcl_env_handle env, int32_t attribute, void *value, \
                       int32_t buffer_length, int32_t *out_length)) \
  X(qcl_set_env_attr, (qcl_env_handle env, int32_t attribute, void *value, int32_t value_length)) \
  X(qcl_param_data, (qcl_stmt_handle stmt, void **token)) \
  X(qcl_put_data, (qcl_stmt_handle stmt, void *data, qcl_length length)) \
  X(qcl_col_attr, (qcl_stmt_handle stmt, uint16_t column, uint16_t field, void *text, \
                   int16_t text_buffer_length, int16_t *text_length, qcl_length *number)) \
  X(qcl_get_data2, (qcl_stmt_handle stmt, uint16_t column, int16_t c_type, void *buffer, \
                    qcl_length buffer_length, qcl_length *indicator, qcl_length *piece_length)) \
  X(qcl_set_cursor_name, (qcl_stmt_handle stmt, const char *name, int16_t name_length)) \
  X(qcl_get_cursor_name, (qcl_stmt_handle stmt, char *buffer, int16_t buffer_length, \
                          int16_t *name_length)) \
  X(qcl_end_tran, (int16_t handle_type, qcl_handle handle, int16_t completion)) \
  X(qcl_unbind_params, (qcl_stmt_handle stmt)) \
  X(qcl_unbind_columns, (qcl_stmt_handle stmt)) \
  X(qcl_tables, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                 const char *schema, int16_t schema_length, const char *table, \
                 int16_t table_length, const char *types, int16_t types_length)) \
  X(qcl_columns, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                  const char *schema, int16_t schema_length, const char *table, \
                  int16_t table_length, const char *column, int16_t column_length)) \
  X(qcl_columnprivileges, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                           const char *schema, int16_t schema_length, const char *table, \
                           int16_t table_length, const char *column, int16_t column_length)) \
  X(qcl_foreignkeys, (qcl_stmt_handle stmt, const char *pk_catalog, int16_t pk_catalog_length, \
                      const char *pk_schema, int16_t pk_schema_length, const char *pk_table, \
                      int16_t pk_table_length, const char *fk_catalog, int16_t fk_catalog_length, \
                      const char *fk_schema, int16_t fk_schema_length, const char *fk_table, \
                      int16_t fk_table_length)) \
  X(qcl_primarykeys, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                      const char *schema, int16_t schema_length, const char *table, \
                      int16_t table_length)) \
  X(qcl_procedures, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                     const char *schema, int16_t schema_length, const char *procedure, \
                     int16_t procedure_length)) \
  X(qcl_procedurecolumns, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                           const char *schema, int16_t schema_length, const char *procedure, \
                           int16_t procedure_length, const char *column, int16_t column_length)) \
  X(qcl_specialcolumns, (qcl_stmt_handle stmt, uint16_t identifier_type, const char *catalog, \
                         int16_t catalog_length, const char *schema, int16_t schema_length, \
                         const char *table, int16_t table_length, uint16_t scope, \
                         uint16_t nullable)) \
  X(qcl_statistics, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                     const char *schema, int16_t schema_length, const char *table, \
                     int16_t table_length, uint16_t unique, uint16_t accuracy)) \
  X(qcl_tableprivileges, (qcl_stmt_handle stmt, const char *catalog, int16_t catalog_length, \
                          const char *schema, int16_t schema_length, const char *table, \
                          int16_t table_length))

/* One pointer type per entry point: qcl_login_fn, ... */
#define QCL_DECLARE_FN_TYPE(name, params) typedef qcl_return_code(*name##_fn) params;
QCL_ENTRY_POINTS(QCL_DECLARE_FN_TYPE)
#undef QCL_DECLARE_FN_TYPE

/* The entry-point table: one slot per entry point, named after it. */
typedef struct qcl_api {
#define QCL_DECLARE_SLOT(name, params) name##_fn name;
  QCL_ENTRY_POINTS(QCL_DECLARE_SLOT)
#undef QCL_DECLARE_SLOT
} qcl_api;

#define QCL_ENTRY_POINT_COUNT 53

/* Each module carries its own table (symbols of this module stay hidden). */
extern qcl_api qcl_api_table;

/* Calls an entry point through the table: QCL(qcl_login)(con, server, user, pwd). */
#define QCL(name) (qcl_api_table.name)

/* Loads "libqkqcl.so" and resolves every entry point into qcl_api_table.
 * Returns 0 when the library and all 53 entry points were found, -1 otherwise
 * (qk_load_error then says why). Never unloads the library. */
int qk_load_client_library(void);

/* Loads another outside library by file name (the loader's default search
 * rules apply) and resolves one entry point; NULL when either is missing
 * (qk_load_error then says why). The library is never unloaded. */
void *qk_load_entry_point(const char *library, const char *entry_point);

/* Why the last failed load of this module failed: the library's name and the
 * system loader's reason, or the entry point it lacks; "" before any failure. */
const char *qk_load_error(void);

/* True (1) when text[0..length) is one SQL identifier: a regular identifier
 * of letters, digits, '_', '$' and '#' (every byte above 127 counts as a
 * letter), or a delimited identifier in double quotes with every inner
 * double quote doubled. */
int qk_check_identifier(const char *text, size_t length);

/* Type name shown to scripts for an SQL type code (native and legacy
 * extensions): "UNSUPPORTED DATA TYPE" for every code without a name. */
const char *qk_type_name(int64_t sql_type);

#ifdef __cplusplus
}
#endif

#endif /* QK_CLIENT_H */
