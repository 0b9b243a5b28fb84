// The PHP 7 builds: the functions whose form follows the 7.x engine
// interface (loosely typed arguments, arrays filled in place) and the
// warning of a failed client call in this family's words.
#include "php_qk.h"

/* The operation is not named; without one, the code follows the message. */
void qk_warn_sql_error(const char *code, const char *message, const char *operation) {
  if (operation != NULL)
    php_error_docref(NULL, E_WARNING, "SQL error: %s", message);
  else
    php_error_docref(NULL, E_WARNING, "SQL error: %s, SQL code %s", message, code);
}

/* A string field is a name; any other value is taken as a number. */
bool qk_result_field_args(INTERNAL_FUNCTION_PARAMETERS, zval **zresult, zend_string **name,
                          zend_long *number) {
  zval *field = NULL;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rz", zresult, &field) == FAILURE) return false;
  if (Z_TYPE_P(field) == IS_STRING)
    *name = Z_STR_P(field);
  else
    *number = zval_get_long(field);
  return true;
}

/* The setting is an integer: any nonzero value switches autocommit on. */
bool qk_autocommit_args(INTERNAL_FUNCTION_PARAMETERS, zval **zlink, bool *enable) {
  zend_long value = 0;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r|l", zlink, &value) == FAILURE) return false;
  *enable = value != 0;
  return true;
}

/* An array already in the variable keeps its other elements; anything else
 * is replaced by a new array. */
zval *qk_fetch_into_target(zval *target) {
  zval *row_array = target;
  ZVAL_DEREF(row_array);
  if (Z_TYPE_P(row_array) != IS_ARRAY) {
    zval_ptr_dtor(row_array);
    array_init(row_array);
  } else {
    SEPARATE_ARRAY(row_array);
  }
  return row_array;
}
