// qk_php_debug: lines of the script's own in the trace file, and the trace
// switch that makes the query runner write its statements there.
#include "php_qk_legacy.h"

PHP_FUNCTION(qk_php_debug) {
  int argc = ZEND_NUM_ARGS();
  zval **args[3];
  if (argc == 0 || argc > 3) {
    qk_legacy_trace_set(QK_LEGACY_TRACE_OFF);
    RETURN_TRUE;
  }
  if (zend_get_parameters_array_ex(argc, args) == FAILURE) WRONG_PARAM_COUNT;
  convert_to_string_ex(args[0]);
  long mode = 0;
  if (argc >= 2) {
    convert_to_long_ex(args[1]);
    mode = Z_LVAL_PP(args[1]);
  }
  qk_legacy_trace_set(argc == 3 ? QK_LEGACY_TRACE_QUIET : QK_LEGACY_TRACE_ON);
  qk_legacy_trace_write(Z_STRVAL_PP(args[0]), (size_t)Z_STRLEN_PP(args[0]), (int32_t)mode);
}
