// Row fetching: the four fetch variants (one body), qk_result,
// qk_data_seek and qk_fetch_lengths.
#include "php_qk_legacy.h"

#include <string.h>

/* How a column's value is read: from its bound buffer, as a long column
 * with a transfer type, or not at all (NULL). */
enum qk_read_kind { QK_READ_BOUND, QK_READ_LONG, QK_READ_NULL };

// Binary columns are read as ZSQL_C_BINARY, and only when binmode is QK_LEGACY_BINMODE_RETURN.
// CLOB columns are read as ZSQL_C_CHAR. Any other type comes from its bound buffer and leaves
// *c_type as the caller set it. A binary or CLOB column whose max_length is 0 or less reads as
// NULL.
static qk_read_kind qk_legacy_read_kind(const qk_legacy_result *result, const qk_legacy_column *col,
                                        int16_t *c_type) {
  if (qk_legacy_type_is_binary(col->sql_type)) {
    *c_type = ZSQL_C_BINARY;
    if (result->binmode != QK_LEGACY_BINMODE_RETURN) return QK_READ_NULL;
  } else if (col->sql_type == ZSQL_CLOB) {
    *c_type = ZSQL_C_CHAR;
  } else {
    return QK_READ_BOUND;
  }
  return col->max_length > 0 ? QK_READ_LONG : QK_READ_NULL;
}

/* Moves the cursor for a fetch variant: to the sought row, or one on.
 * ZSQL_NO_DATA past the last row. */
static qcl_return_code qk_legacy_move(qk_legacy_result *result) {
  // seek_row counts from 0, and qk_data_seek keeps it within 0 to count - 1, but the absolute
  // position counts from 1: a seek to row 0 scrolls to position 1.
  if (result->seek_row != -1)
    return QK_CLIENT(qcl_fetch_scroll)(result->stmt, ZSQL_FETCH_ABSOLUTE,
                                       (qcl_length)(result->seek_row + 1), NULL);
  qcl_length rows = 0;
  qcl_return_code rc = QK_CLIENT(qcl_fetch)(result->stmt, &rows);
  // A call that succeeds yet reports no row becomes ZSQL_NO_DATA, so callers see the end of the
  // rows the same way on both roads.
  return QCL_SUCCEEDED(rc) && rows < 1 ? (qcl_return_code)ZSQL_NO_DATA : rc;
}

/* Records a failed move; the end of the rows is no error. */
static void qk_legacy_move_failed(qk_legacy_result *result, qcl_return_code rc TSRMLS_DC) {
  if (rc != ZSQL_NO_DATA)
    qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
}

// Reads a column (counted from 0, while the client counts from 1) in two steps. A stack piece
// comes first and also yields the total length; when the value is longer than the piece, the rest
// is read in one call straight into the final buffer. On success the caller owns *value and must
// efree it. A NULL value returns 1 with *value NULL and *length -1. A client failure is recorded
// and returns 0 with nothing left allocated.
int qk_legacy_read_value(qk_legacy_result *result, int column, int16_t c_type, int64_t capacity,
                         char **value, int64_t *length, qcl_length *total TSRMLS_DC) {
  *value = NULL;
  *length = -1;
  *total = ZSQL_NULL_DATA;
  uint16_t n = (uint16_t)(column + 1);
  size_t end = c_type == ZSQL_C_CHAR ? 1 : 0;  // a text piece ends with a zero byte
  // The first piece tells the value's length; the rest comes in one more read.
  char piece[QK_LEGACY_PIECE_SIZE];
  qcl_return_code rc = QK_CLIENT(qcl_get_data)(result->stmt, n, c_type, piece, sizeof(piece), total);
  if (!QCL_SUCCEEDED(rc)) {
    *total = ZSQL_NULL_DATA;
    qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    return 0;
  }
  // want is the length to return for the reported total under capacity; a negative want means NULL
  // and returns at once with the NULL outputs set above.
  int64_t want = qk_legacy_value_length(*total, capacity);
  if (want < 0) return 1;
  // For text the last byte of the piece holds the client's zero, so at most sizeof(piece) - 1
  // bytes of it count as value.
  int64_t have = qk_legacy_value_length(want, (int64_t)(sizeof(piece) - end));
  char *bytes = static_cast<char *>(emalloc((size_t)want + 1));
  memcpy(bytes, piece, (size_t)have);
  if (have < want) {
    qcl_length rest = 0;
    // The rest goes right after the first piece; for text the size asked for adds one byte for the
    // zero the client writes.
    rc = QK_CLIENT(qcl_get_data)(result->stmt, n, c_type, bytes + have,
                                 (qcl_length)(want - have + (int64_t)end), &rest);
    if (!QCL_SUCCEEDED(rc)) {
      efree(bytes);
      qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
      return 0;
    }
    want = have + qk_legacy_value_length(rest, want - have);
  }
  // The value is zero-ended even when binary, which is why one byte more than want was allocated.
  bytes[want] = '\0';
  *value = bytes;
  *length = want;
  return 1;
}

// Gives a bound column's value without copying when it fits its buffer: *data then points into
// col->buffer. A column with no buffer gives "" with the length derived from col->length under
// capacity 0. A value that filled the buffer may have been cut, so it is read again in full
// through qk_legacy_read_value. *spill then owns the bytes, *data points at them, and the caller
// must efree *spill.
int qk_legacy_bound_value(qk_legacy_result *result, int column, int64_t capacity,
                          const char **data, int64_t *length, char **spill TSRMLS_DC) {
  const qk_legacy_column *col = &result->columns[column];
  *data = "";
  *spill = NULL;
  if (col->buffer == NULL) {
    *length = qk_legacy_value_length(col->length, 0);
    return 1;
  }
  *length = qk_legacy_value_length(col->length, capacity);
  // The buffer holds all but its last byte, which ends the text.
  if (*length < (int64_t)col->buffer_size) {
    *data = col->buffer;
    return 1;
  }
  qcl_length total;
  if (!qk_legacy_read_value(result, column, ZSQL_C_CHAR, capacity, spill, length, &total TSRMLS_CC))
    return 0;
  // A NULL value from the re-read keeps *data at "" with *length -1.
  if (*spill != NULL) *data = *spill;
  return 1;
}

/* qk_fetch_row, qk_fetch_assoc, qk_fetch_object and qk_fetch_array. */
static void qk_legacy_fetch_hash(INTERNAL_FUNCTION_PARAMETERS, long result_type, int max_args) {
  // max_args is 2 only for qk_fetch_array, the one variant that takes a result type.
  if (ZEND_NUM_ARGS() > max_args) WRONG_PARAM_COUNT;
  QK_LEGACY_ARGS(1, 2, args);
  // The argument replaces the variant's default; its QK_LEGACY_NUM and QK_LEGACY_ASSOC bits choose
  // the keys added below, so a value with neither bit gives an empty array.
  if (argc == 2) {
    convert_to_long_ex(args[1]);
    result_type = Z_LVAL_PP(args[1]);
  }
  QK_LEGACY_ROWS(result);
  // A pending qk_data_seek is honoured here: the move scrolls to that row instead of the next.
  qcl_return_code moved = qk_legacy_move(result);
  if (!QCL_SUCCEEDED(moved)) {
    qk_legacy_move_failed(result, moved TSRMLS_CC);
    RETURN_FALSE;
  }
  if (result->columns == NULL) RETURN_FALSE;  // a statement that was only prepared
  array_init(return_value);

  for (int i = 0; i < result->column_count; i++) {
    qk_legacy_column *col = &result->columns[i];
    int16_t c_type = ZSQL_C_CHAR;
    const char *data = "";
    char *value = NULL;  // a value read into memory of its own
    int64_t len = -1;
    int read = 1;
    switch (qk_legacy_read_kind(result, col, &c_type)) {
      case QK_READ_BOUND:
        // Up to what a buffer of max_length + 20 bytes holds.
        read = qk_legacy_bound_value(result, i, (int64_t)col->max_length + QK_LEGACY_BUFFER_EXTRA - 1,
                                     &data, &len, &value TSRMLS_CC);
        break;
      case QK_READ_NULL:
        col->length = ZSQL_NULL_DATA;
        break;
      case QK_READ_LONG: {
        // Up to what max_length + 18 bytes hold, less the zero that ends a text.
        int64_t capacity = (int64_t)col->max_length + QK_LEGACY_BUFFER_EXTRA - 2 -
                           (c_type == ZSQL_C_CHAR ? 1 : 0);
        qcl_length total;
        read = qk_legacy_read_value(result, i, c_type, capacity, &value, &len, &total TSRMLS_CC);
        // col->length keeps the client's total, which qk_fetch_lengths reports.
        col->length = total;
        if (value != NULL) data = value;
        break;
      }
    }
    if (!read) {
      // A value that cannot be read is no NULL: the row fails (recorded).
      zval_dtor(return_value);
      RETURN_FALSE;
    }
    if (len < 0) col->length = ZSQL_NULL_DATA;
    // Both add calls copy data (last argument 1), so the array keeps no reference to value, freed
    // below, or to the column buffer the next fetch overwrites.
    if (result_type & QK_LEGACY_NUM) {
      if (len < 0) add_index_null(return_value, i);
      else add_index_stringl(return_value, i, const_cast<char *>(data), (uint)len, 1);
    }
    if (result_type & QK_LEGACY_ASSOC) {
      // The key length counts the name's zero byte, as these _ex calls expect; two columns with
      // one name leave only the later value under that key.
      if (len < 0) add_assoc_null_ex(return_value, col->name, (uint)strlen(col->name) + 1);
      else
        add_assoc_stringl_ex(return_value, col->name, (uint)strlen(col->name) + 1,
                             const_cast<char *>(data), (uint)len, 1);
    }
    if (value != NULL) efree(value);
  }
  // Only a row that was returned clears the pending seek; a failed move or read returns before
  // this, leaving seek_row set so the next fetch seeks again.
  result->seek_row = -1;
}

PHP_FUNCTION(qk_fetch_row) { qk_legacy_fetch_hash(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_LEGACY_NUM, 1); }

PHP_FUNCTION(qk_fetch_assoc) {
  qk_legacy_fetch_hash(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_LEGACY_ASSOC, 1);
}

PHP_FUNCTION(qk_fetch_array) {
  qk_legacy_fetch_hash(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_LEGACY_BOTH, 2);
}

// The associative fetch is turned into a standard object whose properties are the array's
// elements; a false result is returned as is.
PHP_FUNCTION(qk_fetch_object) {
  qk_legacy_fetch_hash(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_LEGACY_ASSOC, 1);
  if (Z_TYPE_P(return_value) == IS_ARRAY)
    object_and_properties_init(return_value, ZEND_STANDARD_CLASS_DEF_PTR, Z_ARRVAL_P(return_value));
}

/* The column a field argument of qk_result names; -1 after a warning. */
static int qk_legacy_result_column(qk_legacy_result *result, zval **field TSRMLS_DC) {
  // qk_legacy_split_field splits a string into a table length and a column text, which are matched
  // against each column's name and table; the first match wins.
  if (Z_TYPE_PP(field) == IS_STRING) {
    const char *text = Z_STRVAL_PP(field);
    size_t table_len, column_len;
    const char *column;
    qk_legacy_split_field(text, (size_t)Z_STRLEN_PP(field), &table_len, &column, &column_len);
    for (int i = 0; result->columns != NULL && i < result->column_count; i++)
      if (qk_legacy_field_matches(text, table_len, column, column_len, result->columns[i].name,
                                  result->columns[i].table))
        return i;
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "(%s) does not match any column in the resultset",
                     text);
    return -1;
  }
  // Any other type is converted to an index, which must lie within 0 to column_count - 1.
  convert_to_long_ex(field);
  long index = Z_LVAL_PP(field);
  if (index < 0 || index >= result->column_count) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING,
                     "Field index out of the resultset range - should be(0 ~ %d)",
                     (int)result->column_count);
    return -1;
  }
  return (int)index;
}

// qk_result(result, row[, field]) returns one value, from column 0 when no field is given. It
// scrolls the cursor itself and leaves seek_row as it is.
PHP_FUNCTION(qk_result) {
  QK_LEGACY_ARGS(2, 3, args);
  QK_LEGACY_RESULT(result);
  // A field name cannot be looked up without column records, so that case fails before any
  // argument is converted.
  if (result->column_count <= 0 ||
      (result->columns == NULL && argc == 3 && Z_TYPE_PP(args[2]) == IS_STRING)) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, QK_STATEMENT_FAILED);
    RETURN_FALSE;
  }
  convert_to_long_ex(args[1]);
  int column = 0;
  if (argc == 3 && (column = qk_legacy_result_column(result, args[2] TSRMLS_CC)) < 0) RETURN_FALSE;
  // A row outside the result is answered like a row past its end.
  int64_t position;
  if (!qk_legacy_row_position(Z_LVAL_PP(args[1]), QK_LEGACY_MAX_POSITION, &position)) RETURN_FALSE;

  QK_CLIENT(qcl_set_stmt_attr)(result->stmt, ZSQL_ATTR_CURSOR_TYPE,
                               (void *)(uintptr_t)ZSQL_CURSOR_DYNAMIC, 4);
  qcl_return_code rc =
      QK_CLIENT(qcl_fetch_scroll)(result->stmt, ZSQL_FETCH_ABSOLUTE, (qcl_length)position, NULL);
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_move_failed(result, rc TSRMLS_CC);
    RETURN_FALSE;
  }
  if (result->columns == NULL) RETURN_FALSE;

  qk_legacy_column *col = &result->columns[column];
  int16_t c_type = ZSQL_C_CHAR;
  switch (qk_legacy_read_kind(result, col, &c_type)) {
    case QK_READ_NULL:
      col->length = ZSQL_NULL_DATA;
      RETURN_NULL();
    case QK_READ_BOUND: {
      const char *data;
      char *value;
      int64_t len;
      // The cap here is col->max_length itself, not the larger one qk_legacy_fetch_hash uses.
      if (!qk_legacy_bound_value(result, column, col->max_length, &data, &len, &value TSRMLS_CC))
        RETURN_FALSE;
      if (len < 0) RETURN_NULL();
      // A spilled value is handed over without copying (last argument 0); a value still in the
      // column buffer is copied.
      if (value != NULL) RETURN_STRINGL(value, (int)len, 0);
      RETURN_STRINGL(const_cast<char *>(data), (int)len, 1);
    }
    case QK_READ_LONG: {
      char *value;
      int64_t len;
      qcl_length total;
      if (!qk_legacy_read_value(result, column, c_type, col->max_length, &value, &len,
                                &total TSRMLS_CC))
        RETURN_FALSE;
      if (value == NULL) RETURN_NULL();
      RETURN_STRINGL(value, (int)len, 0);
    }
  }
}

// Only records the row, and the next qk_fetch_* call moves there. The row must lie within 0 to the
// row count - 1, so a result with no rows rejects every row.
PHP_FUNCTION(qk_data_seek) {
  QK_LEGACY_ARGS(2, 2, args);
  QK_LEGACY_ROWS(result);
  qcl_length count = 0;
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_row_count)(result->stmt, &count))) {
    qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    RETURN_FALSE;
  }
  convert_to_long_ex(args[1]);
  long row = Z_LVAL_PP(args[1]);
  if (row < 0 || row >= (long)count) RETURN_FALSE;
  result->seek_row = row;
  RETURN_TRUE;
}

// Reports col->length of every column as the last fetch left it: ZSQL_NULL_DATA for NULL values
// and, for long columns, the total the client reported.
PHP_FUNCTION(qk_fetch_lengths) {
  QK_LEGACY_ARGS(1, 1, args);
  QK_LEGACY_RESULT(result);
  if (result->column_count <= 0 || result->columns == NULL) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, QK_STATEMENT_FAILED);
    RETURN_FALSE;
  }
  array_init(return_value);
  for (int i = 0; i < result->column_count; i++)
    add_index_long(return_value, i, (long)result->columns[i].length);
}
