// The PHP 8 builds: the functions whose form follows the 8.x engine
// interface (union-typed and boolean arguments, assignment through typed
// references) and the warning of a failed client call in this family's
// words.
#include "php_qk.h"

void qk_warn_sql_error(const char *code, const char *message, const char *operation) {
  if (operation != NULL)
    php_error_docref(NULL, E_WARNING, "SQL error: [%s]%s in %s", code, message, operation);
  else
    php_error_docref(NULL, E_WARNING, "SQL error: [%s]%s", code, message);
}

/* The field is a string (a name) or an integer (a number). */
bool qk_result_field_args(INTERNAL_FUNCTION_PARAMETERS, zval **zresult, zend_string **name,
                          zend_long *number) {
  zval *resource = NULL;
  zend_string *text = NULL;
  zend_long value = 0;
  ZEND_PARSE_PARAMETERS_START(2, 2)
    Z_PARAM_RESOURCE(resource)
    Z_PARAM_STR_OR_LONG(text, value)
  ZEND_PARSE_PARAMETERS_END_EX(return false);
  *zresult = resource;
  *name = text;
  *number = value;
  return true;
}

/* The setting is a boolean. */
bool qk_autocommit_args(INTERNAL_FUNCTION_PARAMETERS, zval **zlink, bool *enable) {
  zend_bool value = 0; /* the engine writes a zend_bool (unsigned char in 8.0) */
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r|b", zlink, &value) == FAILURE) return false;
  *enable = value != 0;
  return true;
}

/* A new array replaces whatever the variable held; a typed reference is
 * assigned through the engine's checks. */
zval *qk_fetch_into_target(zval *target) { return zend_try_array_init(target); }
