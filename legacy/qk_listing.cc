// Table and field listing: qk_list_tables, qk_tablename and qk_list_fields.
#include "php_qk_legacy.h"

#include <string.h>
#include <strings.h>

#define QK_LEGACY_LIST_FIELDS_FAILED "list_fields function param error"
#define QK_LEGACY_TEXT_TOO_LONG "The statement text would be longer than %d bytes"

PHP_FUNCTION(qk_list_tables) {
  QK_LEGACY_ARGS(1, 4, args);
  // Index 1 is the link, which QK_LEGACY_LINK reads next, so it is left as it is; every other
  // argument becomes a string before its bytes are read below.
  for (int i = 0; i < argc; i++)
    if (i != 1) convert_to_string_ex(args[i]);
  QK_LEGACY_LINK(link, 1);
  // The patterns enter the statement text, which a zero byte would end.
  for (int i = 2; i < argc; i++) {
    if (qk_legacy_has_zero_byte(Z_STRVAL_PP(args[i]), (size_t)Z_STRLEN_PP(args[i]))) {
      php_error_docref(NULL TSRMLS_CC, E_WARNING, "The %s pattern holds a zero byte",
                       i == 2 ? "schema" : "table");
      RETURN_FALSE;
    }
  }

  // The buffer is freed on both paths below: right away when the text does not fit, or right after
  // the statement has run.
  char *text = static_cast<char *>(emalloc(QK_LEGACY_STATEMENT_SIZE));
  // A pattern that was not passed goes in as NULL with length 0, so a call with only a link builds
  // the listing without that filter.
  bool fits = qk_legacy_table_listing(
      text, QK_LEGACY_STATEMENT_SIZE, argc >= 3 ? Z_STRVAL_PP(args[2]) : NULL,
      argc >= 3 ? (size_t)Z_STRLEN_PP(args[2]) : 0, argc >= 4 ? Z_STRVAL_PP(args[3]) : NULL,
      argc >= 4 ? (size_t)Z_STRLEN_PP(args[3]) : 0);
  if (!fits) {
    efree(text);
    // The limit reported is one less than the buffer size, leaving room for the terminating zero.
    php_error_docref(NULL TSRMLS_CC, E_WARNING, QK_LEGACY_TEXT_TOO_LONG,
                     QK_LEGACY_STATEMENT_SIZE - 1);
    RETURN_FALSE;
  }
  qk_legacy_result *result = qk_legacy_result_new(link);
  QK_CLIENT(qcl_alloc_stmt)(link->con, &result->stmt);
  // A static cursor is asked for here, unlike the dynamic one used by qk_list_fields and
  // qk_run_query, because qk_tablename later fetches rows of this result by absolute position.
  QK_CLIENT(qcl_set_stmt_attr)(result->stmt, ZSQL_ATTR_CURSOR_TYPE,
                               (void *)(uintptr_t)ZSQL_CURSOR_STATIC, 4);
  qcl_return_code rc = QK_CLIENT(qcl_exec_direct)(result->stmt, text);
  efree(text);
  if (!qk_legacy_exec_succeeded(rc)) {
    // The diagnostics are read from the statement handle, so they must be fetched before
    // qk_legacy_result_discard frees it.
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    qk_legacy_result_discard(result);
    RETURN_FALSE;
  }
  // This counts the columns, describes them and binds their buffers; on failure it has already
  // recorded the error, so only the record is dropped here.
  if (!qk_legacy_after_execute(result TSRMLS_CC)) {
    qk_legacy_result_discard(result);
    RETURN_FALSE;
  }
  qk_legacy_result_register(result, return_value TSRMLS_CC);
}

PHP_FUNCTION(qk_tablename) {
  QK_LEGACY_ARGS(2, 2, args);
  QK_LEGACY_RESULT(result);
  // Only a result shaped like the table listing is accepted: exactly five columns with the third
  // named TABLE_NAME, compared without regard to case.
  if (result->column_count != 5 || result->columns == NULL ||
      strcasecmp(result->columns[2].name, "TABLE_NAME") != 0) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "Table name missing from resultset!");
    RETURN_FALSE;
  }
  convert_to_long_ex(args[1]);
  int64_t position;
  // The caller's position is checked against QK_LEGACY_MAX_POSITION and mapped to a fetch
  // position; a position that cannot be used makes the call return false.
  if (!qk_legacy_row_position(Z_LVAL_PP(args[1]), QK_LEGACY_MAX_POSITION, &position)) RETURN_FALSE;
  qcl_return_code rc =
      QK_CLIENT(qcl_fetch_scroll)(result->stmt, ZSQL_FETCH_ABSOLUTE, (qcl_length)position, NULL);
  if (!QCL_SUCCEEDED(rc)) {
    // A position past the last row gives ZSQL_NO_DATA, which returns false without recording an
    // error; any other failure is recorded first.
    if (rc != ZSQL_NO_DATA)
      qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    RETURN_FALSE;
  }
  qk_legacy_column *col = &result->columns[2];
  // Only a VARCHAR name column is read; any other type gives NULL.
  if (col->sql_type != ZSQL_VARCHAR) RETURN_NULL();
  // Never more than a buffer of max_length + 20 bytes holds.
  const char *data;
  char *value;
  int64_t len;
  if (!qk_legacy_bound_value(result, 2, (int64_t)col->max_length + QK_LEGACY_BUFFER_EXTRA - 1, &data,
                             &len, &value TSRMLS_CC))
    RETURN_FALSE;
  // A negative length stands for a value with no data, which is returned as NULL.
  if (len < 0) RETURN_NULL();
  // A separate copy made by qk_legacy_bound_value is handed to PHP without copying again;
  // otherwise the bytes sit in the column's bound buffer, which the next fetch reuses, so they are
  // duplicated.
  if (value != NULL) RETURN_STRINGL(value, (int)len, 0);
  RETURN_STRINGL(const_cast<char *>(data), (int)len, 1);
}

PHP_FUNCTION(qk_list_fields) {
  QK_LEGACY_ARGS(2, 5, args);
  // Here the link is at index 2, so that argument is the one left unconverted.
  for (int i = 0; i < argc; i++)
    if (i != 2) convert_to_string_ex(args[i]);
  QK_LEGACY_LINK(link, 2);

  qk_legacy_result *result = qk_legacy_result_new(link);
  QK_CLIENT(qcl_alloc_stmt)(link->con, &result->stmt);
  QK_CLIENT(qcl_set_stmt_attr)(result->stmt, ZSQL_ATTR_CURSOR_TYPE,
                               (void *)(uintptr_t)ZSQL_CURSOR_DYNAMIC, 1);
  // The buffer is zeroed, so it starts as an empty text before qk_legacy_field_listing fills it.
  char *text = static_cast<char *>(ecalloc(1, QK_LEGACY_STATEMENT_SIZE));
  // The table name comes from index 1; the optional arguments at indexes 3 and 4 go in as NULL
  // with length 0 when they are missing.
  qk_legacy_listing_fault fault = qk_legacy_field_listing(
      text, QK_LEGACY_STATEMENT_SIZE, Z_STRVAL_PP(args[1]), (size_t)Z_STRLEN_PP(args[1]),
      argc >= 4 ? Z_STRVAL_PP(args[3]) : NULL, argc >= 4 ? (size_t)Z_STRLEN_PP(args[3]) : 0,
      argc >= 5 ? Z_STRVAL_PP(args[4]) : NULL, argc >= 5 ? (size_t)Z_STRLEN_PP(args[4]) : 0);
  if (fault != QK_LEGACY_LISTING_OK) {
    efree(text);
    qk_legacy_result_discard(result);
    // A text that is too long gets the same warning as in qk_list_tables; any other fault records
    // the module's generic list_fields error.
    if (fault == QK_LEGACY_LISTING_LENGTH)
      php_error_docref(NULL TSRMLS_CC, E_WARNING, QK_LEGACY_TEXT_TOO_LONG,
                       QK_LEGACY_STATEMENT_SIZE - 1);
    else
      qk_legacy_error_set(NULL, QK_LEGACY_GENERIC_CODE, QK_LEGACY_LIST_FIELDS_FAILED TSRMLS_CC);
    RETURN_FALSE;
  }
  // The statement is only prepared, not executed: the columns are described from the prepared
  // statement and no rows are fetched.
  qcl_return_code rc = QK_CLIENT(qcl_prepare)(result->stmt, text);
  efree(text);
  // The column count is asked for only after a successful prepare, so the single check below
  // covers both steps.
  if (rc == ZSQL_SUCCESS) rc = QK_CLIENT(qcl_number_columns)(result->stmt, &result->column_count);
  if (rc != ZSQL_SUCCESS) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    // After the client's diagnostics are read, the message is replaced by the module's own while
    // the code held in QK_G(error_code) is kept.
    qk_legacy_error_set(NULL, QK_G(error_code), QK_LEGACY_LIST_FIELDS_FAILED TSRMLS_CC);
    qk_legacy_result_discard(result);
    RETURN_FALSE;
  }
  // As in qk_legacy_after_execute, -1 marks that this call changed no rows and generated no
  // identity.
  link->affected = -1;
  link->insert_id = -1;
  // Zero asks for descriptions only: no column buffers are bound, since no rows are read from this
  // result.
  if (!qk_describe_columns(result, 0 TSRMLS_CC)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    qk_legacy_result_discard(result);
    RETURN_FALSE;
  }
  qk_legacy_result_register(result, return_value TSRMLS_CC);
}
