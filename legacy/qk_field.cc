// Field metadata: qk_num_fields, qk_field_name/type/table/len/flags,
// qk_field_seek and qk_fetch_field. No client call is made here.
#include "php_qk_legacy.h"

#include <string.h>

// Reports column_count even when the result holds no column records.
PHP_FUNCTION(qk_num_fields) {
  QK_LEGACY_ARGS(1, 1, args);
  QK_LEGACY_RESULT(result);
  RETURN_LONG(result->column_count);
}

/* The column an index argument names, or NULL (no column records, or the
 * index outside 0 to column_count - 1). */
static qk_legacy_column *qk_legacy_column_at(qk_legacy_result *result, long index) {
  if (result->columns == NULL || index < 0 || index >= result->column_count) return NULL;
  return &result->columns[index];
}

// Selects what qk_legacy_field_info returns; each value belongs to one of the five qk_field_*
// functions.
enum qk_field_item { QK_FIELD_NAME, QK_FIELD_TYPE, QK_FIELD_TABLE, QK_FIELD_LEN, QK_FIELD_FLAGS };

/* Body of the five functions that describe one column by its index. */
static void qk_legacy_field_info(INTERNAL_FUNCTION_PARAMETERS, qk_field_item item) {
  QK_LEGACY_ARGS(2, 2, args);
  QK_LEGACY_RESULT(result);
  convert_to_long_ex(args[1]);
  qk_legacy_column *col = qk_legacy_column_at(result, Z_LVAL_PP(args[1]));
  if (col == NULL) {
    // Only qk_field_name warns about a bad index; the other four return false quietly.
    if (item == QK_FIELD_NAME) php_error_docref(NULL TSRMLS_CC, E_WARNING, "Wrong field pointer!");
    RETURN_FALSE;
  }
  switch (item) {
    case QK_FIELD_NAME: RETURN_STRING(col->name, 1);
    case QK_FIELD_TYPE: RETURN_STRING(col->type_name, 1);
    case QK_FIELD_TABLE: RETURN_STRING(col->table, 1);
    case QK_FIELD_LEN: RETURN_LONG(col->max_length);
    case QK_FIELD_FLAGS: {
      char flags[QK_LEGACY_FLAGS_SIZE];
      // The flag words are written into a stack buffer, then copied into the returned string with
      // the length the builder reports.
      size_t len = qk_legacy_flag_words(flags, sizeof(flags), col->not_null, col->auto_uniq,
                                        col->blob, col->unsigned_flag, col->numeric);
      RETURN_STRINGL(flags, (int)len, 1);
    }
  }
}

PHP_FUNCTION(qk_field_name) { qk_legacy_field_info(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_FIELD_NAME); }
PHP_FUNCTION(qk_field_type) { qk_legacy_field_info(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_FIELD_TYPE); }
PHP_FUNCTION(qk_field_table) {
  qk_legacy_field_info(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_FIELD_TABLE);
}
PHP_FUNCTION(qk_field_len) { qk_legacy_field_info(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_FIELD_LEN); }
PHP_FUNCTION(qk_field_flags) {
  qk_legacy_field_info(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_FIELD_FLAGS);
}

// Moves the field cursor that qk_fetch_field reads and returns where it was. An index outside 0 to
// column_count - 1 returns false and leaves the cursor as is.
PHP_FUNCTION(qk_field_seek) {
  QK_LEGACY_ARGS(2, 2, args);
  QK_LEGACY_RESULT(result);
  convert_to_long_ex(args[1]);
  long index = Z_LVAL_PP(args[1]);
  if (qk_legacy_column_at(result, index) == NULL) RETURN_FALSE;
  long before = result->field_cursor;
  result->field_cursor = index;
  RETURN_LONG(before);
}

// Without an index, or with -1, the field cursor picks the column. After a successful call the
// cursor points one past the returned column, so repeated calls walk the columns and return false
// past the last one.
PHP_FUNCTION(qk_fetch_field) {
  QK_LEGACY_ARGS(1, 2, args);
  long index = -1;
  if (argc == 2) {
    convert_to_long_ex(args[1]);
    index = Z_LVAL_PP(args[1]);
  }
  QK_LEGACY_RESULT(result);
  if (index == -1) index = result->field_cursor;
  qk_legacy_column *col = qk_legacy_column_at(result, index);
  if (col == NULL || object_init(return_value) == FAILURE) RETURN_FALSE;
  add_property_string(return_value, "name", col->name, 1);
  add_property_string(return_value, "table", col->table, 1);
  add_property_long(return_value, "auto_uniq", col->auto_uniq);
  add_property_long(return_value, "max_length", col->max_length);
  add_property_long(return_value, "not_null", col->not_null);
  add_property_long(return_value, "numeric", col->numeric);
  add_property_long(return_value, "blob", col->blob);
  add_property_string(return_value, "type", col->type_name, 1);
  add_property_long(return_value, "unsigned", col->unsigned_flag);
  result->field_cursor = index + 1;
}
