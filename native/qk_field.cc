/*
 * qk_field.cc - column metadata of a result: the column count, a column's
 * name, type, precision and scale, the number of a named column, description
 * objects, base table names and the field-flag words.
 */
#include "php_qk.h"

/* Column at a 0-based offset, NULL (no warning) when there is none. */
static const qk_result_column *qk_column_at(const qk_result_set *result, zend_long offset) {
  // A negative offset, one at or past column_count, or a result with no column array all give
  // NULL. With 3 columns, offset 3 is refused and offset 2 is the last column.
  if (offset < 0 || offset >= result->column_count || !result->columns) return NULL;
  return &result->columns[offset];
}

/* Parses (statement, field counted from 1) and checks the field against the
 * result. NULL when the call has been answered already. A field below 1 is
 * refused first, as an argument, or last, among the result's checks
 * (qk_build.field.number_checked_first). */
static qk_result_set *qk_field_checked(INTERNAL_FUNCTION_PARAMETERS, zend_long *field) {
  zval *zresult;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rl", &zresult, field) == FAILURE) {
    return NULL;
  }
  qk_result_set *result = qk_result_from_zval(zresult);
  if (!result) {
    RETVAL_FALSE;
    return NULL;
  }
  // The flag is computed once so that the build setting decides where a field below 1 is refused.
  // With number_checked_first off, field 0 on a result without columns returns FALSE, not the
  // argument refusal. On a result with columns it passes the bound check below and is refused at
  // the end.
  const bool refused = *field < 1;
  if (refused && qk_build.field.number_checked_first) {
    qk_refuse_argument(return_value, 2, qk_build.refusal.field_number);
    return NULL;
  }
  if (!qk_result_has_columns(result)) {
    RETVAL_FALSE;
    return NULL;
  }
  // Fields count from 1, so field == column_count is the last column and is accepted. With 3
  // columns, field 4 warns and returns FALSE.
  if (*field > result->column_count) {
    php_error_docref(NULL, E_WARNING, "Field index larger than number of fields");
    RETVAL_FALSE;
    return NULL;
  }
  if (refused) {
    qk_refuse_argument(return_value, 2, qk_build.refusal.field_number);
    return NULL;
  }
  return result;
}

PHP_FUNCTION(qk_num_fields) {
  zval *zresult;
  qk_result_set *result = qk_result_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zresult);
  if (result) {
    RETVAL_LONG(result->column_count);
  }
}

PHP_FUNCTION(qk_field_name) {
  zend_long field;
  qk_result_set *result = qk_field_checked(INTERNAL_FUNCTION_PARAM_PASSTHRU, &field);
  if (result) {
    // qk_field_checked has bounded field to 1..column_count, so field - 1 is a valid 0-based
    // index.
    RETVAL_STRING(result->columns[field - 1].name);
  }
}

PHP_FUNCTION(qk_field_type) {
  zend_long field;
  qk_result_set *result = qk_field_checked(INTERNAL_FUNCTION_PARAM_PASSTHRU, &field);
  if (!result) {
    return;
  }
  /* The client is given the family's size, never more than the buffer. */
  char text[QK_TYPE_NAME_SIZE] = {0};
  // The length given to the client is the smaller of the build's type-name size and the local
  // buffer.
  size_t size = qk_build.field.type_name_size < sizeof(text) ? qk_build.field.type_name_size
                                                             : sizeof(text);
  int16_t text_length = 0;
  qcl_return_code rc = QCL(qcl_col_attr)(result->stmt, (uint16_t)field, ZSQL_COLUMN_TYPE_NAME, text,
                                         (int16_t)size, &text_length, NULL);
  if (!QCL_SUCCEEDED(rc)) {
    RETURN_FALSE;
  }
  // The last byte of the used part is forced to zero, so the text ends within the buffer even if
  // the client filled all of it.
  text[size - 1] = '\0';
  RETURN_STRING(text);
}

/* Common body of qk_field_len, qk_field_precision and qk_field_scale. */
static void qk_field_attr(INTERNAL_FUNCTION_PARAMETERS, uint16_t attribute) {
  zend_long field;
  qk_result_set *result = qk_field_checked(INTERNAL_FUNCTION_PARAM_PASSTHRU, &field);
  if (!result) {
    return;
  }
  // Only the numeric output is asked for; the text buffer arguments are NULL and 0.
  qcl_length value = 0;
  qcl_return_code rc =
      QCL(qcl_col_attr)(result->stmt, (uint16_t)field, attribute, NULL, 0, NULL, &value);
  if (!QCL_SUCCEEDED(rc)) {
    RETURN_FALSE;
  }
  RETURN_LONG((zend_long)value);
}

PHP_FUNCTION(qk_field_len) {
  // The field length is the column's precision attribute.
  qk_field_attr(INTERNAL_FUNCTION_PARAM_PASSTHRU, qk_build.field.precision_attribute);
}

PHP_FUNCTION(qk_field_scale) {
  qk_field_attr(INTERNAL_FUNCTION_PARAM_PASSTHRU, qk_build.field.scale_attribute);
}

PHP_FUNCTION(qk_field_num) {
  zval *zresult;
  char *field;
  size_t field_len;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rs", &zresult, &field, &field_len) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_result_set *result = qk_result_with_columns(return_value, zresult);
  if (!result) {
    return;
  }
  /* The last column of that name counts. */
  zend_long found = 0;
  // The loop does not stop at a match, and the comparison ignores case. For columns a, B, b and
  // the name "b", found ends as 3.
  for (int i = 0; i < result->column_count; i++) {
    const char *name = result->columns[i].name;
    if (zend_binary_strcasecmp(name, strlen(name), field, field_len) == 0) {
      found = i + 1;
    }
  }
  // 0 is never a valid 1-based column number, so it marks "no match".
  if (found == 0) {
    RETURN_FALSE;
  }
  RETURN_LONG(found);
}

PHP_FUNCTION(qk_fetch_field) {
  zval *zresult;
  zend_long offset = -1;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r|l", &zresult, &offset) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_result_set *result = qk_result_from_zval(zresult);
  if (!result) {
    RETURN_FALSE;
  }
  // -1, which is also the value when the offset is omitted, means the column at the field cursor.
  // That is the one after the last column fetched.
  if (offset == -1) {
    offset = result->field_cursor;
  }
  const qk_result_column *col = qk_column_at(result, offset);
  if (!col) {
    RETURN_FALSE;
  }
  object_init(return_value);
  add_property_string(return_value, "name", col->name);
  // The build setting places "type" either right after "name" or after "table". This changes the
  // order of the object's properties.
  if (qk_build.field.type_after_name) {
    add_property_string(return_value, "type", col->type_name);
  }
  add_property_long(return_value, "length", (zend_long)col->length);
  add_property_string(return_value, "table", col->table);
  if (!qk_build.field.type_after_name) {
    add_property_string(return_value, "type", col->type_name);
  }
  add_property_long(return_value, "auto_uniq", (zend_long)col->auto_uniq);
  add_property_long(return_value, "max_length", (zend_long)col->max_length);
  add_property_long(return_value, "not_null", (zend_long)col->not_null);
  add_property_long(return_value, "numeric", (zend_long)col->numeric);
  add_property_long(return_value, "blob", (zend_long)col->blob);
  add_property_long(return_value, "unsigned", (zend_long)col->unsigned_flag);
  // The cursor moves past the column returned, even for an explicit offset. After fetching offset
  // 2, a call without an offset returns column 3.
  result->field_cursor = (int32_t)(offset + 1);
}

PHP_FUNCTION(qk_field_table) {
  zval *zresult;
  zend_long offset;

  // In builds with table_count_false, a wrong argument count returns FALSE before parsing, so no
  // parse error is reported.
  if (ZEND_NUM_ARGS() != 2 && qk_build.field.table_count_false) {
    RETURN_FALSE;
  }
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rl", &zresult, &offset) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_result_set *result = qk_result_from_zval(zresult);
  if (!result) {
    RETURN_FALSE;
  }
  // The offset here is 0-based, unlike the field numbers of qk_field_name and qk_field_type.
  const qk_result_column *col = qk_column_at(result, offset);
  if (!col) {
    RETURN_FALSE;
  }
  RETURN_STRING(col->table);
}

PHP_FUNCTION(qk_field_flags) {
  zend_long index;
  qk_result_set *result = qk_result_index_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &index);
  if (!result) {
    return; /* answered: no value after a count error, FALSE after a failed look-up */
  }
  const qk_result_column *col = qk_column_at(result, index);
  if (!col) {
    RETURN_FALSE;
  }
  // A flag counts as set for any value other than -1, so 0 also sets it.
  const struct {
    bool set;
    const char *word;
  } flags[] = {
      {col->not_null != -1, "not_null "}, {col->auto_uniq != -1, "auto_uniq "},
      {col->blob != -1, "blob "},         {col->unsigned_flag != -1, "unsigned "},
      {col->numeric != -1, "numeric "},
  };
  char text[64] = "";
  size_t length = 0;
  for (const auto &flag : flags) {
    size_t n = strlen(flag.word);
    // A word that would not fit, leaving room for the zero byte, is skipped. The five words
    // together take 41 bytes. With not_null and blob set, the text is "not_null blob ".
    if (flag.set && length + n < sizeof(text)) {
      memcpy(text + length, flag.word, n);
      length += n;
    }
  }
  // The trailing space is dropped, giving "not_null blob". With no flags set, the length stays 0
  // and an empty string is returned.
  if (length > 0 && text[length - 1] == ' ') {
    length--;
  }
  RETURN_STRINGL(text, length);
}
