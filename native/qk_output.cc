/*
 * qk_output.cc - single fields and the HTML table: qk_result returns one
 * field of the current row (or streams a long value to the output), and
 * qk_result_all writes every remaining row as an HTML table.
 */
#include "php_qk.h"

/* Long columns are left unbound and read with qcl_get_data. */
static bool qk_is_binary_type(zend_long sql_type) {
  return sql_type == ZSQL_BLOB || sql_type == ZSQL_BINARY || sql_type == ZSQL_VARBINARY;
}

static bool qk_is_long_type(zend_long sql_type) {
  return qk_is_binary_type(sql_type) || sql_type == ZSQL_CLOB;
}

/* Transfer type of a long read: binary data as is up to binmode 1, text otherwise. */
static int16_t qk_long_transfer_type(const qk_result_set *result, const qk_result_column *column) {
  if (qk_is_binary_type(column->sql_type) && result->binmode <= 1) {
    return ZSQL_C_BINARY;
  }
  return ZSQL_C_CHAR;
}

/* A long column that is not read into a value: passed through by qk_result,
 * shown as "Not printable" by qk_result_all. */
static bool qk_long_is_unread(const qk_result_set *result, const qk_result_column *column) {
  if (qk_is_binary_type(column->sql_type) && result->binmode <= 0) {
    return true;
  }
  return (column->sql_type == ZSQL_BLOB || column->sql_type == ZSQL_CLOB) &&
         result->long_read_length <= 0;
}

/* Bytes of a value that a buffer of `size` bytes holds after qcl_get_data:
 * text ends with the client's zero byte, which is not part of the value. */
static size_t qk_read_capacity(int16_t transfer_type, size_t size) {
  return transfer_type == ZSQL_C_CHAR && size > 0 ? size - 1 : size;
}

/* The returned length of a read, kept within what the buffer holds. */
static size_t qk_read_length(qcl_length length, size_t capacity) {
  if (length < 0) {
    return 0;
  }
  return (size_t)length < capacity ? (size_t)length : capacity;
}

/* A read answered with a code that is neither data nor an error, where
 * such codes count (qk_build.output.strict_read_codes): warned about, and
 * true; elsewhere the read is taken as data, and false. */
static bool qk_read_code_refused(int column, qcl_return_code rc) {
  if (!qk_build.output.strict_read_codes || QCL_SUCCEEDED(rc)) return false;
  php_error_docref(NULL, E_WARNING, "Cannot get data of column #%d (retcode %u)", column,
                   (unsigned)(int32_t)rc);
  return true;
}

/* The text in a bound column's buffer, up to its first zero byte. */
static size_t qk_bound_text_length(const qk_result_column *column) {
  return column->buffer ? strnlen(column->buffer, (size_t)column->buffer_size) : 0;
}

/* The buffer of a long read without a long-read length, and of one piece
 * passed through: a page. */
#define QK_OUTPUT_PAGE 4096

/* Size of the buffer of a long read: the long-read length, or a page when
 * there is none. */
static size_t qk_long_read_size(const qk_result_set *result) {
  int64_t lrl = qk_effective_lrl(result->long_read_length);
  return lrl > 0 ? (size_t)lrl : QK_OUTPUT_PAGE;
}

/* Next row for both functions. The end of the rows is silent; a move the
 * client fails (a row it could not read) is reported, so that the rows
 * before it are not taken for all of them. */
static qcl_return_code qk_output_fetch(qk_result_set *result) {
  qcl_return_code rc = qk_build.output.fetch_scroll
                           ? QCL(qcl_fetch_scroll)(result->stmt, ZSQL_FETCH_NEXT, 1, NULL)
                           : QCL(qcl_fetch)(result->stmt, NULL);
  if (rc == ZSQL_ERROR)
    qk_error_fetch(result->link, result->stmt,
                   qk_build.output.fetch_scroll ? "qcl_fetch_scroll" : "qcl_fetch");
  return rc;
}

/* ---- qk_result ------------------------------------------------------ */

/* Streams a long value to the output in pieces of a page less one byte:
 * character data is read into a page (the last byte holds the client's
 * zero), binary data into that many bytes. */
static void qk_result_passthru(zval *return_value, qk_result_set *result, int column,
                               int16_t transfer_type) {
  const size_t full = QK_OUTPUT_PAGE - 1;
  const size_t piece = transfer_type == ZSQL_C_BINARY ? full : QK_OUTPUT_PAGE;
  qk_result_column *col = &result->columns[column - 1];
  char *buffer = (char *)ecalloc(1, piece);

  for (;;) {
    qcl_return_code rc = QCL(qcl_get_data)(result->stmt, (uint16_t)column, transfer_type, buffer,
                                           (qcl_length)piece, &col->length);
    if (rc == ZSQL_ERROR) {
      qk_error_fetch(result->link, result->stmt, "qcl_get_data");
      RETVAL_FALSE;
      break;
    }
    if (qk_read_code_refused(column, rc)) {
      RETVAL_FALSE;
      break;
    }
    if (col->length == ZSQL_NULL_DATA) {
      RETVAL_NULL();
      break;
    }
    if (rc == ZSQL_SUCCESS_WITH_INFO) {
      PHPWRITE(buffer, full);
      continue;
    }
    /* The last piece. Where other codes are taken as data, they end the
     * value as well, so that the loop always ends. */
    PHPWRITE(buffer, qk_read_length(col->length, full));
    RETVAL_TRUE;
    break;
  }
  efree(buffer);
}

/* Reads a long value in one piece into a new string. */
static void qk_result_read(zval *return_value, qk_result_set *result, int column,
                           int16_t transfer_type) {
  qk_result_column *col = &result->columns[column - 1];
  const size_t size = qk_long_read_size(result);
  zend_string *value = zend_string_safe_alloc(1, size, 0, 0);
  /* Zero-filled: where other codes are taken as data, a value is made even
   * when the client delivered none. */
  memset(ZSTR_VAL(value), 0, size);
  col->length = 0; /* nothing read until the client says otherwise */
  qcl_return_code rc = QCL(qcl_get_data)(result->stmt, (uint16_t)column, transfer_type,
                                         ZSTR_VAL(value), (qcl_length)size, &col->length);
  /* Where other codes are taken as data, the length is looked at first
   * and "no data" answers FALSE. */
  const bool strict = qk_build.output.strict_read_codes;
  if (!strict && col->length == ZSQL_NULL_DATA) {
    zend_string_efree(value);
    RETURN_NULL();
  }
  if (rc == ZSQL_ERROR) {
    qk_error_fetch(result->link, result->stmt, "qcl_get_data");
    zend_string_efree(value);
    RETURN_FALSE;
  }
  if (qk_read_code_refused(column, rc) || (!strict && rc == ZSQL_NO_DATA)) {
    zend_string_efree(value);
    RETURN_FALSE;
  }
  if (col->length == ZSQL_NULL_DATA) {
    zend_string_efree(value);
    RETURN_NULL();
  }
  const size_t capacity = qk_read_capacity(transfer_type, size);
  /* A cut value fills the buffer unless the client says it wrote less. */
  size_t length = rc == ZSQL_SUCCESS_WITH_INFO && (col->length < 0 || (size_t)col->length >= capacity)
                      ? capacity
                      : qk_read_length(col->length, capacity);
  value = zend_string_truncate(value, length, 0);
  ZSTR_VAL(value)[length] = '\0';
  RETURN_NEW_STR(value);
}

PHP_FUNCTION(qk_result) {
  zval *zresult;
  zend_string *name = NULL;
  zend_long number = 0;

  if (!qk_result_field_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zresult, &name, &number)) {
    QK_PARSE_FAILED();
  }

  qk_result_set *result = qk_result_with_columns(return_value, zresult);
  if (!result) {
    return;
  }

  int column = 0;
  if (name) {
    if (!result->columns) {
      php_error_docref(NULL, E_WARNING, "Resultset contains no data");
      RETURN_FALSE;
    }
    for (int i = 0; i < result->column_count; i++) {
      const char *candidate = result->columns[i].name;
      if (zend_binary_strcasecmp(candidate, strlen(candidate), ZSTR_VAL(name), ZSTR_LEN(name)) ==
          0) {
        column = i + 1;
        break;
      }
    }
    if (column == 0) {
      php_error_docref(NULL, E_WARNING, "Field %s not found", ZSTR_VAL(name));
      RETURN_FALSE;
    }
  } else {
    if (number < 1 || number > result->column_count || !result->columns) {
      php_error_docref(NULL, E_WARNING, "Field index is larger than the number of fields");
      RETURN_FALSE;
    }
    column = (int)number;
  }

  if (result->fetched_rows == 0) {
    if (!QCL_SUCCEEDED(qk_output_fetch(result))) {
      RETURN_FALSE;
    }
    result->fetched_rows++;
  }

  qk_result_column *col = &result->columns[column - 1];
  if (!qk_is_long_type(col->sql_type)) {
    if (col->length == ZSQL_NULL_DATA) {
      RETURN_NULL();
    }
    if (!col->buffer) {
      RETURN_EMPTY_STRING();
    }
    if (qk_bound_value_partial(col)) {
      zend_string *whole = qk_bound_read_whole(result, column - 1);
      if (!whole) {
        RETURN_FALSE;
      }
      RETURN_NEW_STR(whole);
    }
    RETURN_STRINGL(col->buffer, qk_bound_value_length(col, NULL));
  }

  int16_t transfer_type = qk_long_transfer_type(result, col);
  if (qk_long_is_unread(result, col)) {
    qk_result_passthru(return_value, result, column, transfer_type);
  } else {
    qk_result_read(return_value, result, column, transfer_type);
  }
}

/* ---- qk_result_all -------------------------------------------------- */

static void qk_write(const char *text) { PHPWRITE(text, strlen(text)); }

/* Writes data with &, <, >, " and ' as character references. */
static void qk_write_escaped(const char *data, size_t length) {
  size_t start = 0;
  for (size_t i = 0; i < length; i++) {
    const char *ref;
    switch (data[i]) {
      case '&':
        ref = "&amp;";
        break;
      case '<':
        ref = "&lt;";
        break;
      case '>':
        ref = "&gt;";
        break;
      case '"':
        ref = "&quot;";
        break;
      case '\'':
        ref = "&#039;";
        break;
      default:
        continue;
    }
    if (i > start) {
      PHPWRITE(data + start, i - start);
    }
    qk_write(ref);
    start = i + 1;
  }
  if (length > start) {
    PHPWRITE(data + start, length - start);
  }
}

/* The cell buffer of one qk_result_all call, allocated at the first long cell. */
typedef struct qk_cell_buffer {
  char *data;
  size_t size;
} qk_cell_buffer;

/* Writes one cell; false after a failed read (the table is then closed). */
static bool qk_write_cell(qk_result_set *result, int column, qk_cell_buffer *cell) {
  qk_result_column *col = &result->columns[column - 1];

  if (!qk_is_long_type(col->sql_type)) {
    if (col->length == ZSQL_NULL_DATA) {
      qk_write("<td>NULL</td>");
    } else if (qk_bound_value_partial(col)) {
      zend_string *whole = qk_bound_read_whole(result, column - 1);
      qk_write("<td>");
      if (!whole) {
        qk_write("</td></tr></table>");
        return false;
      }
      qk_write_escaped(ZSTR_VAL(whole), strnlen(ZSTR_VAL(whole), ZSTR_LEN(whole)));
      qk_write("</td>");
      zend_string_release(whole);
    } else {
      qk_write("<td>");
      qk_write_escaped(col->buffer, qk_bound_text_length(col));
      qk_write("</td>");
    }
    return true;
  }
  if (qk_long_is_unread(result, col)) {
    qk_write("<td>Not printable</td>");
    return true;
  }

  int16_t transfer_type = qk_long_transfer_type(result, col);
  if (!cell->data) {
    cell->size = qk_long_read_size(result);
    /* Zero-filled: where other codes are taken as data, a cell is written
     * even when the client delivered none. */
    cell->data = (char *)ecalloc(1, cell->size);
  }
  qcl_return_code rc = QCL(qcl_get_data)(result->stmt, (uint16_t)column, transfer_type, cell->data,
                                         (qcl_length)cell->size, &col->length);
  qk_write("<td>");
  if (rc == ZSQL_ERROR) {
    qk_error_fetch(result->link, result->stmt, "qcl_get_data");
    qk_write("</td></tr></table>");
    return false;
  }
  if (qk_build.output.strict_read_codes && !QCL_SUCCEEDED(rc)) {
    qk_write("</td></tr></table>");
    qk_read_code_refused(column, rc);
    return false;
  }
  /* A full text cell ends with the client's zero byte, which is not part of the value. */
  const size_t capacity = qk_read_capacity(transfer_type, cell->size);
  if (rc == ZSQL_SUCCESS_WITH_INFO) {
    qk_write_escaped(cell->data, capacity);
  } else if (col->length == ZSQL_NULL_DATA) {
    qk_write("NULL");
  } else {
    qk_write_escaped(cell->data, qk_read_length(col->length, capacity));
  }
  qk_write("</td>");
  return true;
}

PHP_FUNCTION(qk_result_all) {
  zval *zresult;
  char *format = NULL;
  size_t format_len = 0;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r|s", &zresult, &format, &format_len) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_result_set *result = qk_result_with_columns(return_value, zresult);
  if (!result) {
    return;
  }

  qcl_return_code rc = qk_output_fetch(result);
  if (rc == ZSQL_ERROR) {
    RETURN_FALSE;
  }
  if (!QCL_SUCCEEDED(rc)) {
    qk_write("<h2>No rows found</h2>\n");
    RETURN_LONG(0);
  }

  if (ZEND_NUM_ARGS() == 1) {
    qk_write("<table><tr>");
  } else {
    qk_write("<table ");
    PHPWRITE(format, format_len);
    qk_write(" ><tr>");
  }
  for (int i = 0; i < result->column_count; i++) {
    qk_write("<th>");
    qk_write_escaped(result->columns[i].name, strlen(result->columns[i].name));
    qk_write("</th>");
  }
  qk_write("</tr>\n");

  qk_cell_buffer cell = {NULL, 0};
  while (QCL_SUCCEEDED(rc)) {
    result->fetched_rows++;
    qk_write("<tr>");
    for (int i = 1; i <= result->column_count; i++) {
      if (!qk_write_cell(result, i, &cell)) {
        if (cell.data) {
          efree(cell.data);
        }
        RETURN_FALSE;
      }
    }
    qk_write("</tr>\n");
    rc = qk_output_fetch(result);
  }
  qk_write("</table>\n");
  if (cell.data) {
    efree(cell.data);
  }
  /* The table ends where a row could not be read: not all rows are in it. */
  if (rc == ZSQL_ERROR) {
    RETURN_FALSE;
  }
  RETURN_LONG(result->fetched_rows);
}
