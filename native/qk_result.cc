// Result records: the column describer qk_bindcols with the SQL type-name
// table, qk_binmode, qk_longreadlen, qk_free_result and the destructor.
#include "php_qk.h"

#include <string.h>

/* ---- records ------------------------------------------------------------- */

qk_result_set *qk_result_from_zval(zval *zresult) {
  return static_cast<qk_result_set *>(
      zend_fetch_resource(Z_RES_P(zresult), QK_RESULT_LOOKUP_NAME, le_qk_result));
}

qk_result_set *qk_result_arg(INTERNAL_FUNCTION_PARAMETERS, zval **zresult) {
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r", zresult) == FAILURE) return NULL;
  qk_result_set *result = qk_result_from_zval(*zresult);
  if (result == NULL) RETVAL_FALSE;
  return result;
}

qk_result_set *qk_result_index_args(INTERNAL_FUNCTION_PARAMETERS, zend_long *index) {
  zval *zresult;
  if (ZEND_NUM_ARGS() != 2 || zend_parse_parameters_ex(ZEND_PARSE_PARAMS_QUIET, ZEND_NUM_ARGS(),
                                                       "rl", &zresult, index) == FAILURE) {
    zend_wrong_param_count();
    return NULL; /* the callers leave with QK_PARSE_FAILED */
  }
  qk_result_set *result = qk_result_from_zval(zresult);
  if (result == NULL) RETVAL_FALSE;
  return result;
}

bool qk_result_has_columns(const qk_result_set *result) {
  if (result->column_count != 0 && result->columns != NULL) return true;
  php_error_docref(NULL, E_WARNING, "Statement does not generate a resultset");
  return false;
}

qk_result_set *qk_result_with_columns(zval *return_value, zval *zresult) {
  qk_result_set *result = qk_result_from_zval(zresult);
  if (result == NULL) {
    RETVAL_FALSE;
    return NULL;
  }
  if (!qk_result_has_columns(result)) {
    RETVAL_FALSE;
    return NULL;
  }
  return result;
}

qk_result_set *qk_result_alloc(void) {
  return static_cast<qk_result_set *>(ecalloc(1, sizeof(qk_result_set)));
}

void qk_result_free_columns(qk_result_set *result) {
  if (result->columns == NULL) return;
  for (int i = 0; i < result->column_count; i++) {
    if (result->columns[i].buffer != NULL) efree(result->columns[i].buffer);
    if (result->columns[i].key != NULL) zend_string_release(result->columns[i].key);
  }
  efree(result->columns);
  result->columns = NULL;
}

void qk_result_discard(qk_result_set *result) {
  qk_result_free_columns(result);
  if (result->stmt != NULL) QCL(qcl_free_stmt)(result->stmt);
  if (result->param_info != NULL) efree(result->param_info);
  efree(result);
}

void qk_result_register(zval *zv, qk_result_set *result) {
  ZVAL_RES(zv, zend_register_resource(result, le_qk_result));
}

void qk_result_dtor(zend_resource *res) {
  qk_result_set *result = static_cast<qk_result_set *>(res->ptr);
  if (result == NULL) return;
  qk_result_free_columns(result);
  if (result->stmt != NULL) QCL(qcl_free_stmt)(result->stmt);
  if (result->param_info != NULL) efree(result->param_info);
  efree(result);
}

/* ---- column description ---------------------------------------------------- */

/* Largest size a bound character buffer is made for; the client cuts longer
 * values to the buffer. */
static const qcl_length qk_max_bound_size = INT32_MAX / 4;

/* Largest buffer bound to a column. A column declared longer (VARCHAR of a
 * hundred million characters, DECIMAL of as many digits) gets a buffer of
 * this size, and a value that does not fit it is read whole when it is
 * fetched: the module's memory follows the values, not the declarations. */
static const qcl_length qk_bound_buffer_cap = 8192;

static qcl_length qk_clamp_size(qcl_length size) {
  if (size < 0) return 0;
  return size > qk_max_bound_size ? qk_max_bound_size : size;
}

/* Display size of a column; a read that does not answer ZSQL_SUCCESS
 * counts as 0 (where qk_build.result.display_size_with_info, only a read
 * that fails). */
static qcl_length qk_display_size(qcl_stmt_handle stmt, uint16_t n) {
  qcl_length size = 0;
  qcl_return_code rc = QCL(qcl_col_attr)(stmt, n, ZSQL_COLUMN_DISPLAY_SIZE, NULL, 0, NULL, &size);
  bool counts = qk_build.result.display_size_with_info ? QCL_SUCCEEDED(rc) : rc == ZSQL_SUCCESS;
  return counts ? qk_clamp_size(size) : 0;
}

/* The part of a diagnostic message shown when the octet length cannot be
 * read: 127 characters. */
#define QK_OCTET_MESSAGE_SIZE 128

/* Size of a character column: its display size, or, where
 * qk_build.result.octet_length_first, its octet length unless the client
 * cannot tell it. */
static qcl_length qk_character_size(qcl_stmt_handle stmt, uint16_t n) {
  if (!qk_build.result.octet_length_first) return qk_display_size(stmt, n);
  qcl_length size = 0;
  qcl_return_code rc = QCL(qcl_col_attr)(stmt, n, ZSQL_DESC_OCTET_LENGTH, NULL, 0, NULL, &size);
  if (QCL_SUCCEEDED(rc)) return qk_clamp_size(size);

  /* Warned about only when the whole message was read. */
  char message[QK_OCTET_MESSAGE_SIZE];
  int32_t native_code = 0;
  if (qk_diag_read(ZSQL_HANDLE_STMT, stmt, &native_code, message, sizeof(message)) ==
      ZSQL_SUCCESS)
    php_error_docref(NULL, E_WARNING, "qcl_col_attr can't handle ZSQL_DESC_OCTET_LENGTH: %s",
                     message);
  return qk_display_size(stmt, n);
}

/* Binds column n by its SQL type (step 3 of the description). false when
 * the client refused the binding. */
static bool qk_bind_column(qk_result_set *result, qk_result_column *column, uint16_t n) {
  qcl_length size;
  switch (column->sql_type) {
    case ZSQL_BLOB:
    case ZSQL_BINARY:
    case ZSQL_VARBINARY:
    case ZSQL_CLOB:
      return true; /* read with qcl_get_data at fetch time */
    case ZSQL_TIMESTAMP:
      size = QK_TIMESTAMP_BUFFER;
      break;
    case ZSQL_CHAR:
    case ZSQL_VARCHAR: {
      qcl_length display = qk_character_size(result->stmt, n);
      if (column->sql_type == ZSQL_VARCHAR && display == 0) {
        /* Unbounded text: read like a CLOB. */
        column->sql_type = ZSQL_CLOB;
        return true;
      }
      size = 4 * display + 1;
      break;
    }
    default:
      size = qk_display_size(result->stmt, n) + 1;
      break;
  }
  column->value_room = size - 1;
  if (size > qk_bound_buffer_cap) size = qk_bound_buffer_cap;
  column->buffer = static_cast<char *>(ecalloc(1, static_cast<size_t>(size)));
  column->buffer_size = size;
  /* An unbound buffer would show its zero bytes as every row's value. */
  return QCL_SUCCEEDED(
      QCL(qcl_bind_col)(result->stmt, n, ZSQL_C_CHAR, column->buffer, size, &column->length));
}

zend_string *qk_bound_read_whole(qk_result_set *result, int i) {
  qk_result_column *column = &result->columns[i];
  qcl_length total = column->length < column->value_room ? column->length : column->value_room;
  zend_string *value = zend_string_safe_alloc(1, static_cast<size_t>(total), 0, 0);
  /* One piece of the whole length; the second reader gives a value from its
   * start again when the same field is asked for twice in one row. */
  qcl_length indicator = 0, piece = 0;
  qcl_return_code rc = QCL(qcl_get_data2)(result->stmt, static_cast<uint16_t>(i + 1), ZSQL_C_CHAR,
                                          ZSTR_VAL(value), total + 1, &indicator, &piece);
  if (!QCL_SUCCEEDED(rc)) {
    if (rc == ZSQL_ERROR)
      qk_error_fetch(result->link, result->stmt, "qcl_get_data2");
    else
      php_error_docref(NULL, E_WARNING, "Cannot get data of column #%d (retcode %u)", i + 1,
                       static_cast<unsigned>(static_cast<int32_t>(rc)));
    zend_string_efree(value);
    return NULL;
  }
  /* Cut at the declared size when the client says there is more. */
  size_t length = piece < 0 ? 0 : static_cast<size_t>(piece);
  if (length < static_cast<size_t>(total)) value = zend_string_truncate(value, length, 0);
  ZSTR_VAL(value)[ZSTR_LEN(value)] = '\0';
  return value;
}

static int32_t qk_max_length(const qk_result_set *result, const qk_result_column *column) {
  int64_t size = column->length;
  int64_t lrl = result->long_read_length;
  int64_t limited = size > lrl ? lrl : size;
  int64_t max_length;
  switch (column->sql_type) {
    case ZSQL_BLOB:
    case ZSQL_BINARY:
    case ZSQL_VARBINARY:
      max_length = result->binmode == QK_BINMODE_RETURN ? limited : 0;
      break;
    case 0:
    case ZSQL_CHAR:
    case ZSQL_CLOB:
      max_length = limited;
      break;
    default:
      max_length = size;
      break;
  }
  if (max_length > INT32_MAX) return INT32_MAX;
  if (max_length < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(max_length);
}

int qk_bindcols(qk_result_set *result) {
  int count = result->column_count > 0 ? result->column_count : 0;
  result->columns = static_cast<qk_result_column *>(ecalloc(count, sizeof(qk_result_column)));
  result->long_read_length = qk_effective_lrl(QK_G(defaultlrl));
  result->binmode = qk_result_counter(QK_G(defaultbinmode));

  for (int i = 0; i < count; i++) {
    qk_result_column *column = &result->columns[i];
    uint16_t n = static_cast<uint16_t>(i + 1);
    int16_t text_length = 0;

    QCL(qcl_col_attr)(result->stmt, n, ZSQL_DESC_NAME, column->name,
                      static_cast<int16_t>(sizeof(column->name)), &text_length, NULL);
    column->name[sizeof(column->name) - 1] = '\0';
    qcl_length type_code = 0;
    QCL(qcl_col_attr)(result->stmt, n, ZSQL_COLUMN_TYPE, NULL, 0, NULL, &type_code);
    column->sql_type = type_code;

    if (!qk_bind_column(result, column, n)) {
      qk_result_free_columns(result);
      result->column_count = 0;
      return 0;
    }
    bool marked_clob = column->sql_type == ZSQL_CLOB;

    /* The description's name replaces the first reading. */
    char described_name[QK_DESC_NAME_SIZE] = {0};
    int16_t name_length = 0, reported_type = 0, digits = 0, nullable = ZSQL_NULLABLE;
    qcl_return_code rc = QCL(qcl_desc_column)(result->stmt, n, described_name,
                                              static_cast<int16_t>(sizeof(described_name)),
                                              &name_length, &reported_type, &column->length,
                                              &digits, &nullable);
    described_name[sizeof(described_name) - 1] = '\0';
    snprintf(column->name, sizeof(column->name), "%s", described_name);
    if (!marked_clob) column->sql_type = reported_type;

    if (result->link != NULL) {
      if (result->link->name_case == QK_NAME_CASE_LOWER)
        php_strtolower(column->name, strlen(column->name));
      else if (result->link->name_case == QK_NAME_CASE_UPPER)
        php_strtoupper(column->name, strlen(column->name));
    }

    if (!QCL_SUCCEEDED(rc)) {
      qk_result_free_columns(result);
      result->column_count = 0;
      return 0;
    }

    column->unsigned_flag = -1;
    column->auto_uniq = 1;
    qcl_desc_handle descriptor = NULL;
    int32_t auto_unique = 0;
    QCL(qcl_get_stmt_attr)(result->stmt, ZSQL_ATTR_IMP_ROW_DESC, &descriptor, sizeof(descriptor),
                           NULL);
    QCL(qcl_get_desc_field)(descriptor, static_cast<int16_t>(n), ZSQL_DESC_AUTO_UNIQUE_VALUE,
                            &auto_unique, sizeof(auto_unique), NULL);
    if (auto_unique == 0) column->auto_uniq = -1;

    column->blob = (column->sql_type == ZSQL_BLOB || column->sql_type == ZSQL_CLOB) ? 1 : -1;
    column->max_length = qk_max_length(result, column);
    column->not_null = nullable == ZSQL_NO_NULLS ? 1 : -1;
    column->numeric = (column->sql_type >= ZSQL_TINYINT && column->sql_type <= ZSQL_DOUBLE) ? 1 : -1;

    column->table[0] = '\0';
    QCL(qcl_get_desc_field)(descriptor, static_cast<int16_t>(n), ZSQL_DESC_BASE_TABLE_NAME,
                            column->table, sizeof(column->table), NULL);
    column->table[sizeof(column->table) - 1] = '\0';

    snprintf(column->type_name, sizeof(column->type_name), "%s", qk_type_name(column->sql_type));
  }
  return 1;
}

/* ---- PHP functions ------------------------------------------------------------- */

PHP_FUNCTION(qk_binmode) {
  zval *zresult;
  zend_long mode;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rl", &zresult, &mode) == FAILURE) QK_PARSE_FAILED();
  qk_result_set *result = qk_result_from_zval(zresult);
  if (result == NULL) RETURN_FALSE;
  result->binmode = qk_result_counter(mode);
  RETURN_TRUE;
}

PHP_FUNCTION(qk_longreadlen) {
  zval *zresult;
  zend_long length;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rl", &zresult, &length) == FAILURE)
    QK_PARSE_FAILED();
  qk_result_set *result = qk_result_from_zval(zresult);
  if (result == NULL) RETURN_FALSE;
  /* The read buffer holds the long-read length plus one byte. */
  if (length < 0 || length > QK_MAX_LONG_READ_LENGTH) {
    qk_refuse_argument(return_value, 2, qk_build.refusal.long_read_length,
                       (int)QK_MAX_LONG_READ_LENGTH);
    return;
  }
  result->long_read_length = length;
  RETURN_TRUE;
}

PHP_FUNCTION(qk_free_result) {
  zval *zresult;
  qk_result_set *result = qk_result_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zresult);
  if (result == NULL) return;
  qk_result_free_columns(result);
  zend_list_close(Z_RES_P(zresult));
  RETURN_TRUE;
}
