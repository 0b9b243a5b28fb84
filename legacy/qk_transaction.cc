// Transactions and connection attributes: qk_commit, qk_abort,
// qk_begin_trans, qk_autocommit and qk_set_connect.
#include "php_qk_legacy.h"

// Selects which client call the shared body below makes.
enum qk_tran_call { QK_TRAN_COMMIT, QK_TRAN_ROLLBACK, QK_TRAN_BEGIN };

/* Body of qk_commit, qk_abort and qk_begin_trans. */
static void qk_legacy_transaction(INTERNAL_FUNCTION_PARAMETERS, qk_tran_call call) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  qcl_return_code rc;
  switch (call) {
    case QK_TRAN_COMMIT:
      rc = QK_CLIENT(qcl_commit)(link->con);
      break;
    case QK_TRAN_ROLLBACK:
      rc = QK_CLIENT(qcl_rollback)(link->con);
      break;
    // Beginning a transaction is done by switching autocommit off on the connection. The link is
    // told both the value asked for and whether the call succeeded.
    default:
      rc = QK_CLIENT(qcl_set_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT,
                                       (void *)(uintptr_t)ZSQL_AUTOCOMMIT_OFF, 0);
      qk_legacy_note_autocommit(link, 0, QCL_SUCCEEDED(rc));
      break;
  }
  // All three calls act on the connection, so the error is read from the connection handle.
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    RETURN_FALSE;
  }
  RETURN_TRUE;
}

PHP_FUNCTION(qk_commit) { qk_legacy_transaction(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_TRAN_COMMIT); }
PHP_FUNCTION(qk_abort) { qk_legacy_transaction(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_TRAN_ROLLBACK); }
PHP_FUNCTION(qk_begin_trans) {
  qk_legacy_transaction(INTERNAL_FUNCTION_PARAM_PASSTHRU, QK_TRAN_BEGIN);
}

// With one argument, returns the connection's current autocommit attribute as an integer. With
// two, switches autocommit on for any nonzero value and off for zero, then returns true or false.
PHP_FUNCTION(qk_autocommit) {
  int argc = ZEND_NUM_ARGS();
  // Zero arguments return false without a warning.
  if (argc == 0) RETURN_FALSE;
  zval **args[2];
  // Arguments beyond the second are not fetched: a call with 5 arguments reads only the first 2.
  if (zend_get_parameters_array_ex(argc > 2 ? 2 : argc, args) == FAILURE) WRONG_PARAM_COUNT;
  QK_LEGACY_LINK(link, 0);
  if (argc == 1) {
    int32_t value = 0;
    qcl_return_code rc =
        QK_CLIENT(qcl_get_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT, &value, 4, NULL);
    if (!QCL_SUCCEEDED(rc)) {
      qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
      RETURN_FALSE;
    }
    RETURN_LONG(value);
  }
  convert_to_long_ex(args[1]);
  uintptr_t on = Z_LVAL_PP(args[1]) != 0 ? ZSQL_AUTOCOMMIT_ON : ZSQL_AUTOCOMMIT_OFF;
  qcl_return_code rc = QK_CLIENT(qcl_set_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT, (void *)on, 0);
  qk_legacy_note_autocommit(link, on == ZSQL_AUTOCOMMIT_ON, QCL_SUCCEEDED(rc));
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    RETURN_FALSE;
  }
  RETURN_TRUE;
}

PHP_FUNCTION(qk_set_connect) {
  QK_LEGACY_ARGS(2, 3, args);
  convert_to_long_ex(args[0]);
  int32_t attribute = (int32_t)Z_LVAL_PP(args[0]);
  qk_legacy_link *link = qk_legacy_fetch_link(argc == 3 ? args[2] : NULL TSRMLS_CC);
  if (link == NULL) RETURN_FALSE;
  qcl_return_code rc;
  // A string value leaves this at 0, so if the attribute is autocommit it is recorded as off.
  int on = 0;  /* what an autocommit attribute was set to */
  if (Z_TYPE_PP(args[1]) == IS_STRING) {
    // The client reads the text up to its zero byte: one inside would cut it.
    if (qk_legacy_has_zero_byte(Z_STRVAL_PP(args[1]), (size_t)Z_STRLEN_PP(args[1]))) {
      php_error_docref(NULL TSRMLS_CC, E_WARNING, "The attribute value holds a zero byte");
      RETURN_FALSE;
    }
    rc = QK_CLIENT(qcl_set_con_attr)(link->con, attribute, Z_STRVAL_PP(args[1]), ZSQL_NTS);
  } else {
    convert_to_long_ex(args[1]);
    // The value is narrowed to 32 bits before it is passed as a pointer-sized integer. On the
    // usual platforms 4294967297 arrives as 1.
    intptr_t value = (int32_t)Z_LVAL_PP(args[1]);
    on = value == ZSQL_AUTOCOMMIT_ON;
    rc = QK_CLIENT(qcl_set_con_attr)(link->con, attribute, (void *)value, ZSQL_IS_INTEGER);
  }
  // The link's autocommit record is updated only for the autocommit attribute, and it is told
  // whether the client call succeeded.
  if (attribute == ZSQL_ATTR_AUTOCOMMIT) qk_legacy_note_autocommit(link, on, QCL_SUCCEEDED(rc));
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    RETURN_FALSE;
  }
  RETURN_TRUE;
}
