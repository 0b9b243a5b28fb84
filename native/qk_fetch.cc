// Row fetching: qk_fetch_array, qk_fetch_object, qk_fetch_into and
// qk_fetch_row (and qk_fetch_assoc in the PHP 7 builds, a second name of
// qk_fetch_array). Bound columns are copied from their buffers (or, with
// typed numbers, converted); long and binary columns are read with
// qcl_get_data by binmode and long-read length.
#include "php_qk.h"

#include <stdlib.h>
#include <string.h>

/* The read buffer of one call: lrl + 1 bytes, made when a column first needs
 * qcl_get_data and shared by every such column of the row. */
typedef struct qk_read_buffer {
  char *data;
  qcl_length size;
} qk_read_buffer;

static void qk_read_buffer_release(qk_read_buffer *buffer) {
  if (buffer->data != NULL) efree(buffer->data);
  buffer->data = NULL;
}

/* Moves the cursor: to the given row (absolute) or to the next one. false
 * when the client does not deliver a row; fetched_rows follows the move.
 * The end of the rows is silent, but a move the client fails (a row it
 * could not read, a statement without rows to move in) is reported: the
 * script must not take the rows before it for all of them. */
static bool qk_fetch_move(qk_result_set *result, bool absolute, zend_long row) {
  qcl_length rows = 0;
  qcl_return_code rc = QCL(qcl_fetch_scroll)(result->stmt,
                                             absolute ? ZSQL_FETCH_ABSOLUTE : ZSQL_FETCH_NEXT,
                                             absolute ? static_cast<qcl_length>(row) : 1, &rows);
  if (!QCL_SUCCEEDED(rc)) {
    if (rc == ZSQL_ERROR) qk_error_fetch(result->link, result->stmt, "qcl_fetch_scroll");
    return false;
  }
  result->fetched_rows = qk_result_counter(absolute ? row : result->fetched_rows + 1);
  return true;
}

enum qk_value_status { QK_VALUE_OK, QK_VALUE_ERROR };

/* Reads a long or binary column with qcl_get_data into value. */
static qk_value_status qk_long_read(qk_result_set *result, qk_result_column *column, uint16_t n,
                                    int16_t c_type, qk_read_buffer *buffer, zval *value) {
  int64_t lrl = qk_effective_lrl(result->long_read_length);
  if (buffer->data == NULL) {
    buffer->size = lrl + 1;
    buffer->data = static_cast<char *>(emalloc(static_cast<size_t>(buffer->size)));
  }
  column->length = 0;
  qcl_return_code rc = QCL(qcl_get_data)(result->stmt, n, c_type, buffer->data, buffer->size,
                                         &column->length);
  switch (rc) {
    case ZSQL_ERROR:
      qk_error_fetch(result->link, result->stmt, "qcl_get_data");
      return QK_VALUE_ERROR;
    case ZSQL_SUCCESS_WITH_INFO: {
      /* Cut: the first lrl bytes, or fewer when the client says it wrote
       * fewer (the rest of the buffer holds nothing of the value). */
      qcl_length length = column->length;
      if (length < 0 || length > lrl) length = lrl;
      ZVAL_STRINGL(value, buffer->data, static_cast<size_t>(length));
      return QK_VALUE_OK;
    }
    case ZSQL_SUCCESS: {
      if (column->length == ZSQL_NULL_DATA) {
        ZVAL_NULL(value);
        return QK_VALUE_OK;
      }
      /* Never more than the buffer holds (character data ends with a zero). */
      qcl_length room = c_type == ZSQL_C_BINARY ? buffer->size : buffer->size - 1;
      qcl_length length = column->length;
      if (length < 0) length = 0;
      if (length > room) length = room;
      ZVAL_STRINGL(value, buffer->data, static_cast<size_t>(length));
      return QK_VALUE_OK;
    }
    default:
      php_error_docref(NULL, E_WARNING, "Cannot get data of column #%d (retcode %u)", (int)n,
                       static_cast<unsigned>(static_cast<int32_t>(rc)));
      ZVAL_FALSE(value);
      return QK_VALUE_OK;
  }
}

/* Typed numbers (qk_build.fetch.typed_numbers): a bound, non-NULL column of
 * a numeric type becomes an integer or a float. false leaves the value a
 * string. */
static bool qk_typed_number(const qk_result_column *column, const char *text, size_t length,
                            zval *value) {
  switch (column->sql_type) {
    case ZSQL_BIT:
    case ZSQL_TINYINT:
    case ZSQL_SMALLINT:
    case ZSQL_INTEGER:
    case ZSQL_BIGINT:
    case ZSQL_FLOAT:
    case ZSQL_DOUBLE:
      break;
    case ZSQL_DECIMAL:
      if (QK_G(fetch_number) == 1) return false;
      break;
    default:
      return false;
  }

  /* The routines read a zero-terminated text of the value's length. */
  char *copy = estrndup(text, length);
  int32_t text_length = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
  switch (column->sql_type) {
    case ZSQL_BIGINT: {
      int64_t number = 0;
      int32_t aux = 0;
      qk_text_to_int64(copy, text_length, &number, &aux);
      ZVAL_LONG(value, static_cast<zend_long>(number));
      break;
    }
    case ZSQL_FLOAT:
    case ZSQL_DOUBLE:
    case ZSQL_DECIMAL: {
      double number = 0.0;
      qk_text_to_double(copy, text_length, &number);
      ZVAL_DOUBLE(value, number);
      break;
    }
    default:
      ZVAL_LONG(value, static_cast<zend_long>(atoi(copy)));
      break;
  }
  efree(copy);
  return true;
}

/* The value of column i of the current row. for_into selects the transfer
 * type that qk_fetch_into asks for character data of long columns. */
static qk_value_status qk_column_value(qk_result_set *result, int i, bool for_into,
                                       qk_read_buffer *buffer, zval *value) {
  qk_result_column *column = &result->columns[i];
  uint16_t n = static_cast<uint16_t>(i + 1);
  int64_t lrl = qk_effective_lrl(result->long_read_length);
  int16_t char_type = for_into ? qk_build.fetch.into_char_type : ZSQL_C_CHAR;

  switch (column->sql_type) {
    case ZSQL_BLOB:
    case ZSQL_BINARY:
    case ZSQL_VARBINARY:
      /* BINARY and VARBINARY are read whatever the long-read length is. */
      if (result->binmode <= QK_BINMODE_PASSTHRU || (column->sql_type == ZSQL_BLOB && lrl <= 0)) {
        ZVAL_EMPTY_STRING(value);
        return QK_VALUE_OK;
      }
      return qk_long_read(result, column, n,
                          result->binmode == QK_BINMODE_RETURN ? ZSQL_C_BINARY : char_type, buffer,
                          value);
    case ZSQL_CLOB:
      if (lrl <= 0) {
        ZVAL_EMPTY_STRING(value);
        return QK_VALUE_OK;
      }
      return qk_long_read(result, column, n, char_type, buffer, value);
    default: {
      if (column->length == ZSQL_NULL_DATA) {
        ZVAL_NULL(value);
        return QK_VALUE_OK;
      }
      if (qk_bound_value_partial(column)) {
        zend_string *whole = qk_bound_read_whole(result, i);
        if (whole == NULL) return QK_VALUE_ERROR;
        if (qk_build.fetch.typed_numbers && !for_into &&
            qk_typed_number(column, ZSTR_VAL(whole), ZSTR_LEN(whole), value)) {
          zend_string_release(whole);
          return QK_VALUE_OK;
        }
        ZVAL_STR(value, whole);
        return QK_VALUE_OK;
      }
      size_t length = qk_bound_value_length(column, NULL);
      const char *text = column->buffer != NULL ? column->buffer : "";
      if (qk_build.fetch.typed_numbers && !for_into &&
          qk_typed_number(column, text, length, value))
        return QK_VALUE_OK;
      ZVAL_STRINGL(value, text, length);
      return QK_VALUE_OK;
    }
  }
}

/* Shared body of qk_fetch_array and qk_fetch_object: the row as an array
 * keyed by column name, or FALSE. */
static void qk_fetch_hash(INTERNAL_FUNCTION_PARAMETERS) {
  zval *zresult;
  zend_long row = -1;
  /* The engine's fast parameter parsing: this runs once per row. */
  ZEND_PARSE_PARAMETERS_START(1, 2)
    Z_PARAM_RESOURCE(zresult)
    Z_PARAM_OPTIONAL
    Z_PARAM_LONG(row)
  ZEND_PARSE_PARAMETERS_END_EX(QK_PARSE_FAILED());
  qk_result_set *result = qk_result_with_columns(return_value, zresult);
  if (result == NULL) return;
  if (!qk_fetch_move(result, row > 0, row)) RETURN_FALSE;

  array_init_size(return_value, static_cast<uint32_t>(result->column_count));
  qk_read_buffer buffer = {NULL, 0};
  for (int i = 0; i < result->column_count; i++) {
    zval value;
    if (qk_column_value(result, i, false, &buffer, &value) == QK_VALUE_ERROR) {
      qk_read_buffer_release(&buffer);
      zval_ptr_dtor(return_value);
      RETURN_FALSE;
    }
    qk_result_column *column = &result->columns[i];
    if (column->name[0] != '\0') {
      /* The key is made once per result; its hash is kept with it. */
      if (column->key == NULL) {
        column->key = zend_string_init(column->name, strlen(column->name), 0);
        zend_string_hash_val(column->key);
      }
      zend_hash_update(Z_ARRVAL_P(return_value), column->key, &value);
    } else if (Z_TYPE(value) == IS_STRING) {
      /* A nameless column is keyed by its own text. */
      zend_hash_update(Z_ARRVAL_P(return_value), Z_STR(value), &value);
    } else {
      zend_hash_str_update(Z_ARRVAL_P(return_value), "", 0, &value);
    }
  }
  qk_read_buffer_release(&buffer);
}

PHP_FUNCTION(qk_fetch_array) { qk_fetch_hash(INTERNAL_FUNCTION_PARAM_PASSTHRU); }

PHP_FUNCTION(qk_fetch_object) {
  qk_fetch_hash(INTERNAL_FUNCTION_PARAM_PASSTHRU);
  if (Z_TYPE_P(return_value) == IS_ARRAY) {
    zval properties;
    ZVAL_COPY_VALUE(&properties, return_value);
    object_and_properties_init(return_value, zend_standard_class_def, Z_ARRVAL(properties));
  }
}

PHP_FUNCTION(qk_fetch_into) {
  zval *zresult, *target;
  zend_long row = 0;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), qk_build.fetch.into_args, &zresult, &target, &row) ==
      FAILURE)
    QK_PARSE_FAILED();
  qk_result_set *result = qk_result_with_columns(return_value, zresult);
  if (result == NULL) return;

  zval *row_array = qk_fetch_into_target(target);
  if (row_array == NULL) RETURN_FALSE;

  if (!qk_fetch_move(result, row > 0, row)) RETURN_FALSE;

  qk_read_buffer buffer = {NULL, 0};
  for (int i = 0; i < result->column_count; i++) {
    zval value;
    if (qk_column_value(result, i, true, &buffer, &value) == QK_VALUE_ERROR) {
      qk_read_buffer_release(&buffer);
      RETURN_FALSE;
    }
    zend_hash_index_update(Z_ARRVAL_P(row_array), i, &value);
  }
  qk_read_buffer_release(&buffer);
  RETURN_LONG(result->column_count);
}

PHP_FUNCTION(qk_fetch_row) {
  zval *zresult;
  zend_long row = 0;
  /* Written only by a specifier that takes null for the row; the engine
   * writes a zend_bool (unsigned char in 8.0). */
  zend_bool row_is_null = 0;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), qk_build.fetch.row_args, &zresult, &row,
                            &row_is_null) == FAILURE)
    QK_PARSE_FAILED();
  /* A given row is a position; none (or null) moves to the next row. */
  bool absolute = ZEND_NUM_ARGS() == 2 && !row_is_null;
  qk_result_set *result = qk_result_with_columns(return_value, zresult);
  if (result == NULL) return;
  RETURN_BOOL(qk_fetch_move(result, absolute, row));
}
