// The query runner and the column describer, the result records and their
// destructor, and qk_query, qk_db_query, qk_unbuffered_query,
// qk_more_query_no_result, qk_free_result, qk_num_rows and qk_affected_rows.
#include "php_qk_legacy.h"

#include <string.h>

/* ---- result records ------------------------------------------------------------ */

qk_legacy_result *qk_legacy_fetch_result(zval **arg TSRMLS_DC) {
  // The -1 default id and the single resource type mean only an argument that is a result resource
  // is accepted; zend_fetch_resource warns and gives NULL for anything else.
  return static_cast<qk_legacy_result *>(zend_fetch_resource(
      arg TSRMLS_CC, -1, QK_LEGACY_NAME(QK_RESULT_LOOKUP_NAME), NULL, 1, le_qk_legacy_result));
}

qk_legacy_result *qk_legacy_fetch_result_clear(zval **arg TSRMLS_DC) {
  qk_legacy_result *result = qk_legacy_fetch_result(arg TSRMLS_CC);
  // The link's last error is cleared before the function goes on, so any error read afterwards
  // comes from this call.
  if (result != NULL) qk_legacy_clear_error(result->link TSRMLS_CC);
  return result;
}

qk_legacy_result *qk_legacy_rows_arg(zval **arg TSRMLS_DC) {
  qk_legacy_result *result = qk_legacy_fetch_result_clear(arg TSRMLS_CC);
  // A result with no columns came from a statement that returned no rows, so row functions warn
  // and get NULL.
  if (result != NULL && result->column_count <= 0) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, QK_STATEMENT_FAILED);
    return NULL;
  }
  return result;
}

qk_legacy_result *qk_legacy_result_new(qk_legacy_link *link) {
  // ecalloc zeroes the record, so stmt and columns start as NULL and column_count as 0; every free
  // path below depends on that.
  qk_legacy_result *result = static_cast<qk_legacy_result *>(ecalloc(1, sizeof(qk_legacy_result)));
  result->link = link;
  // -1 is the same value that qk_legacy_result_register sets again.
  result->seek_row = -1;
  return result;
}

void qk_legacy_result_free_columns(qk_legacy_result *result) {
  if (result->columns == NULL) return;
  // Buffers are freed by index up to column_count, so the count must still match the array when
  // this runs; setting columns to NULL makes a second call do nothing.
  for (int i = 0; i < result->column_count; i++)
    if (result->columns[i].buffer != NULL) efree(result->columns[i].buffer);
  efree(result->columns);
  result->columns = NULL;
}

void qk_legacy_result_discard(qk_legacy_result *result) {
  qk_legacy_result_free_columns(result);
  // stmt is still NULL when no statement handle was stored, so only a filled handle has its cursor
  // closed and is then freed; the record itself is freed in every case.
  if (result->stmt != NULL) {
    QK_CLIENT(qcl_close_cursor)(result->stmt);
    QK_CLIENT(qcl_free_stmt)(result->stmt);
  }
  efree(result);
}

void qk_legacy_result_register(qk_legacy_result *result, zval *return_value TSRMLS_DC) {
  // From here on the resource list owns the record, and it is freed through qk_legacy_result_dtor
  // instead of qk_legacy_result_discard.
  result->id = ZEND_REGISTER_RESOURCE(return_value, result, le_qk_legacy_result);
  result->seek_row = -1;
}

void qk_legacy_result_dtor(zend_rsrc_list_entry *rsrc TSRMLS_DC) {
  // The frees run between qk_legacy_timer_enter and qk_legacy_timer_leave, the same pair a module
  // call runs under; a NULL pointer is skipped.
  qk_legacy_timer_enter(TSRMLS_C);
  qk_legacy_result *result = static_cast<qk_legacy_result *>(rsrc->ptr);
  if (result != NULL) qk_legacy_result_discard(result);
  qk_legacy_timer_leave(TSRMLS_C);
}

int qk_legacy_text_usable(const char *text, size_t len TSRMLS_DC) {
  // Returns 1 for text without a zero byte; otherwise it warns and returns 0, and the caller stops
  // before the text reaches the client.
  if (!qk_legacy_has_zero_byte(text, len)) return 1;
  php_error_docref(NULL TSRMLS_CC, E_WARNING, "The SQL text holds a zero byte");
  return 0;
}

/* ---- describing ------------------------------------------------------------------ */

int qk_describe_columns(qk_legacy_result *result, int bind TSRMLS_DC) {
  // A negative count is treated as zero, and at least one element is allocated, so columns is
  // never NULL after this, even with no columns.
  int count = result->column_count > 0 ? result->column_count : 0;
  result->columns = static_cast<qk_legacy_column *>(ecalloc(count > 0 ? count : 1,
                                                            sizeof(qk_legacy_column)));
  // defaultlrl is clamped to the range 0 to QK_LEGACY_MAX_COLUMN_LENGTH: for example -5 becomes 0,
  // and 4096 stays 4096 when it is below the maximum.
  result->long_read_length = (int32_t)(QK_G(defaultlrl) < 0 ? 0
                                       : QK_G(defaultlrl) > QK_LEGACY_MAX_COLUMN_LENGTH
                                           ? QK_LEGACY_MAX_COLUMN_LENGTH
                                           : QK_G(defaultlrl));
  result->binmode = (int32_t)QK_G(defaultbinmode);
  int32_t name_case = result->link != NULL ? result->link->name_case : 0;

  for (int i = 0; i < count; i++) {
    qk_legacy_column *col = &result->columns[i];
    uint16_t n = (uint16_t)(i + 1);
    int16_t name_length = 0, digits = 0, nullable = 0;
    qcl_length size = 0;
    qcl_return_code rc =
        QK_CLIENT(qcl_desc_column)(result->stmt, n, col->name, sizeof(col->name), &name_length,
                                   &col->sql_type, &size, &digits, &nullable);
    // The name is terminated in case the client filled the whole buffer, and it is folded to the
    // link's case before the return code is checked.
    col->name[sizeof(col->name) - 1] = '\0';
    qk_legacy_fold_name(col->name, name_case);
    // On failure the columns allocated so far stay attached to the result; the callers discard the
    // whole record.
    if (!QCL_SUCCEEDED(rc)) return 0;

    col->unsigned_flag = -1;
    col->auto_uniq = 1;
    qcl_desc_handle desc = NULL;
    // Starting at 1 means a descriptor field that cannot be read leaves the column marked
    // auto-unique; only a reported 0 changes it to -1.
    int32_t auto_unique = 1;
    QK_CLIENT(qcl_get_stmt_attr)(result->stmt, ZSQL_ATTR_IMP_ROW_DESC, &desc, 8, NULL);
    QK_CLIENT(qcl_get_desc_field)(desc, n, ZSQL_DESC_AUTO_UNIQUE_VALUE, &auto_unique, 4, NULL);
    if (auto_unique == 0) col->auto_uniq = -1;
    col->blob = col->sql_type == ZSQL_BLOB || col->sql_type == ZSQL_CLOB ? 1 : -1;
    col->max_length = qk_legacy_max_length(col->sql_type, size, result->long_read_length,
                                           result->binmode);
    col->length = col->max_length;
    col->not_null = nullable != 0 ? -1 : 1;
    // The flag fields use 1 for yes and -1 for no; the numeric test relies on the type codes from
    // ZSQL_TINYINT to ZSQL_DOUBLE forming one range.
    col->numeric = col->sql_type >= ZSQL_TINYINT && col->sql_type <= ZSQL_DOUBLE ? 1 : -1;
    QK_CLIENT(qcl_get_desc_field)(desc, n, ZSQL_DESC_BASE_TABLE_NAME, col->table,
                                  sizeof(col->table), NULL);
    col->table[sizeof(col->table) - 1] = '\0';
    qk_legacy_fold_name(col->table, name_case);
    snprintf(col->type_name, sizeof(col->type_name), "%s", qk_type_name(col->sql_type));

    // Long types are never bound here, and neither is anything when bind is 0, as in
    // qk_list_fields.
    if (bind && !qk_legacy_type_is_long(col->sql_type)) {
      // Sized by what values of the column need, up to one piece: a longer
      // value is read when a row holds one (qk_legacy_bound_value).
      col->buffer_size = (qcl_length)qk_legacy_bound_size(col->max_length);
      col->buffer = static_cast<char *>(ecalloc(1, (size_t)col->buffer_size));
      // col->length is bound as the indicator, so each fetch overwrites the max_length it was set
      // to with the length of that row's value.
      rc = QK_CLIENT(qcl_bind_col)(result->stmt, n, ZSQL_C_CHAR, col->buffer, col->buffer_size,
                                   &col->length);
      if (!QCL_SUCCEEDED(rc)) return 0;
    }
  }
  return 1;
}

int qk_legacy_after_execute(qk_legacy_result *result TSRMLS_DC) {
  qk_legacy_link *link = result->link;
  // The count is reset first, so a failed count leaves 0 and the statement is handled as one
  // without a result set.
  result->column_count = 0;
  QK_CLIENT(qcl_number_columns)(result->stmt, &result->column_count);
  link->affected = -1;
  link->insert_id = -1;
  // With no result set the row count becomes the link's affected count: an UPDATE that changes 3
  // rows gives column_count 0 and affected 3.
  if (result->column_count <= 0) {
    qcl_length count = 0;
    QK_CLIENT(qcl_row_count)(result->stmt, &count);
    link->affected = count;
    return 1;
  }
  // Columns are bound for fetching here; a describe failure is recorded from the statement before
  // returning 0.
  if (!qk_describe_columns(result, 1 TSRMLS_CC)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    return 0;
  }
  return 1;
}

/* ---- runners ------------------------------------------------------------------------ */

qk_legacy_result *qk_run_query(const char *sql, size_t len, qk_legacy_link *link TSRMLS_DC) {
  if (link == NULL) return NULL;
  // The text is traced before the zero-byte check, so a refused text still shows up in the trace.
  if (qk_legacy_trace_get() == QK_LEGACY_TRACE_ON) qk_legacy_trace_write(sql, len, 0);
  if (!qk_legacy_text_usable(sql, len TSRMLS_CC)) return NULL;

  qk_legacy_result *result = qk_legacy_result_new(link);
  QK_CLIENT(qcl_alloc_stmt)(link->con, &result->stmt);
  QK_CLIENT(qcl_set_stmt_attr)(result->stmt, ZSQL_ATTR_CURSOR_TYPE,
                               (void *)(uintptr_t)ZSQL_CURSOR_DYNAMIC, 4);
  // Empty text is refused only after the statement has been allocated, so the record is discarded
  // with it.
  if (len == 0) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "Invalid buffer length!");
    qk_legacy_result_discard(result);
    return NULL;
  }
  qcl_return_code rc = QK_CLIENT(qcl_exec_direct)(result->stmt, const_cast<char *>(sql));
  if (!qk_legacy_exec_succeeded(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    qk_legacy_result_discard(result);
    return NULL;
  }
  if (!qk_legacy_after_execute(result TSRMLS_CC)) {
    qk_legacy_result_discard(result);
    return NULL;
  }
  return result;
}

/* Runs one statement without a result; 1 success, 0 failure (recorded). */
static int qk_run_no_result(const char *sql, size_t len, qk_legacy_link *link TSRMLS_DC) {
  // Unlike qk_run_query, no result record is made: the statement handle is local and freed on both
  // paths, and the link's affected count is left unchanged.
  if (!qk_legacy_text_usable(sql, len TSRMLS_CC)) return 0;
  qcl_stmt_handle stmt = NULL;
  QK_CLIENT(qcl_alloc_stmt)(link->con, &stmt);
  qcl_return_code rc = QK_CLIENT(qcl_exec_direct)(stmt, const_cast<char *>(sql));
  if (!qk_legacy_exec_succeeded(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, stmt TSRMLS_CC);
    QK_CLIENT(qcl_free_stmt)(stmt);
    return 0;
  }
  link->insert_id = -1;
  QK_CLIENT(qcl_close_cursor)(stmt);
  QK_CLIENT(qcl_free_stmt)(stmt);
  return 1;
}

/* ---- PHP functions ------------------------------------------------------------------- */

/* qk_query (query [, link]) and qk_db_query (database, query [, link]). */
static void qk_legacy_query(INTERNAL_FUNCTION_PARAMETERS, int with_database) {
  // with_database shifts every index by one: the query is at args[with_database] and the link
  // follows it.
  QK_LEGACY_ARGS(1 + with_database, 2 + with_database, args);
  QK_LEGACY_LINK(link, 1 + with_database);
  zval **query = args[with_database];
  convert_to_string_ex(query);
  // The query text is checked before the schema is switched, so a refused text leaves the schema
  // as it was.
  if (with_database) {
    // A text that would be refused changes no schema.
    if (!qk_legacy_text_usable(Z_STRVAL_PP(query), (size_t)Z_STRLEN_PP(query) TSRMLS_CC))
      RETURN_FALSE;
    convert_to_string_ex(args[0]);
    if (!qk_legacy_select_schema(link, Z_STRVAL_PP(args[0]), (size_t)Z_STRLEN_PP(args[0]) TSRMLS_CC))
      RETURN_FALSE;
  }
  qk_legacy_result *result =
      qk_run_query(Z_STRVAL_PP(query), (size_t)Z_STRLEN_PP(query), link TSRMLS_CC);
  // The failure has already been recorded or warned about by qk_run_query.
  if (result == NULL) RETURN_FALSE;
  qk_legacy_result_register(result, return_value TSRMLS_CC);
}

PHP_FUNCTION(qk_query) { qk_legacy_query(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0); }

PHP_FUNCTION(qk_db_query) { qk_legacy_query(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1); }

PHP_FUNCTION(qk_unbuffered_query) {
  QK_LEGACY_ARGS(1, 2, args);
  QK_LEGACY_LINK(link, 1);
  convert_to_string_ex(args[0]);
  RETURN_BOOL(qk_run_no_result(Z_STRVAL_PP(args[0]), (size_t)Z_STRLEN_PP(args[0]), link TSRMLS_CC));
}

PHP_FUNCTION(qk_more_query_no_result) {
  // args[1] is the link; the optional args[2] is a stop flag.
  QK_LEGACY_ARGS(1, 3, args);
  QK_LEGACY_LINK(link, 1);
  convert_to_string_ex(args[0]);
  long stop = 0;
  if (argc == 3) {
    convert_to_long_ex(args[2]);
    // A flag above 0 ends the run at the first failing piece; otherwise every piece runs and the
    // call returns false if any one failed.
    stop = (int32_t)Z_LVAL_PP(args[2]);
  }
  const char *text = Z_STRVAL_PP(args[0]);
  size_t len = (size_t)Z_STRLEN_PP(args[0]);
  if (!qk_legacy_text_usable(text, len TSRMLS_CC)) RETURN_FALSE;

  // Each piece is copied into its own zero-terminated text; the caller's
  // string is never changed.
  char *piece = static_cast<char *>(emalloc(len + 1));
  bool all_ran = true;
  size_t at = 0;
  while (at < len) {
    size_t piece_len;
    bool has_semicolon;
    // next gives the offset where the next piece starts; piece_len is never more than len, so the
    // piece buffer of len + 1 bytes always fits.
    size_t next = qk_legacy_next_piece(text, len, at, &piece_len, &has_semicolon);
    memcpy(piece, text + at, piece_len);
    piece[piece_len] = '\0';
    at = next;
    // Blank text after the last semicolon ends the loop, so it is never sent as a statement.
    if (!has_semicolon && qk_legacy_is_blank(piece, piece_len)) break;
    if (!qk_run_no_result(piece, piece_len, link TSRMLS_CC)) {
      all_ran = false;
      if (stop > 0) break;
    }
  }
  efree(piece);
  RETURN_BOOL(all_ran);
}

PHP_FUNCTION(qk_free_result) {
  QK_LEGACY_ARGS(1, 1, args);
  QK_LEGACY_RESULT(result);
  // Dropping the resource from the list leads to qk_legacy_result_dtor, which closes the cursor
  // and frees the record.
  zend_list_delete(Z_RESVAL_PP(args[0]));
  RETURN_TRUE;
}

PHP_FUNCTION(qk_num_rows) {
  QK_LEGACY_ARGS(1, 1, args);
  QK_LEGACY_ROWS(result);
  // Counting reads the rows not read yet: one that cannot be read fails it.
  qcl_length count = 0;
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_row_count)(result->stmt, &count))) {
    qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    RETURN_FALSE;
  }
  RETURN_LONG((long)count);
}

PHP_FUNCTION(qk_affected_rows) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  // This is -1 after a statement that returned rows, and the row count after one that returned
  // none.
  RETURN_LONG((long)link->affected);
}
