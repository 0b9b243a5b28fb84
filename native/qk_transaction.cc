/*
 * qk_transaction.cc - a link's session settings: autocommit, commit and
 * rollback, attributes chosen by the script, and the letter case of the
 * column names of its results.
 */
#include "php_qk.h"

PHP_FUNCTION(qk_autocommit) {
  zval *zlink;
  bool enable = false;
  if (!qk_autocommit_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zlink, &enable)) {
    QK_PARSE_FAILED();
  }
  qk_link *link = qk_link_from_zval(zlink);
  if (!link) {
    RETURN_FALSE;
  }

  /* The number of arguments decides between setting and reading. */
  if (ZEND_NUM_ARGS() >= 2) {
    intptr_t value = enable ? ZSQL_AUTOCOMMIT_ON : ZSQL_AUTOCOMMIT_OFF;
    /* Noted before the call: a failed switch may still have left the
     * session in manual mode, and the request's end then rolls back. */
    if (!enable) link->manual_commit = 1;
    qcl_return_code rc = QCL(qcl_set_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT, (void *)value,
                                               QK_INTEGER_VALUE_LENGTH);
    if (!QCL_SUCCEEDED(rc)) {
      qk_error_fetch(link, NULL, qk_build.transaction.autocommit_set);
      RETURN_FALSE;
    }
    if (enable) link->manual_commit = 0;
    RETURN_TRUE;
  }

  int32_t value = 0;
  qcl_return_code rc =
      QCL(qcl_get_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT, &value, sizeof(value), NULL);
  if (!QCL_SUCCEEDED(rc)) {
    qk_error_fetch(link, NULL, qk_build.transaction.autocommit_get);
    RETURN_FALSE;
  }
  RETURN_LONG(value);
}

/* Common body of qk_commit and qk_rollback. */
static void qk_end_tran(INTERNAL_FUNCTION_PARAMETERS, int16_t completion) {
  zval *zlink;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r", &zlink) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_link *link = qk_link_from_zval(zlink);
  if (!link) {
    RETURN_FALSE;
  }
  qcl_return_code rc = QCL(qcl_end_tran)(ZSQL_HANDLE_CON, link->con, completion);
  if (!QCL_SUCCEEDED(rc)) {
    qk_error_fetch(link, NULL, "qcl_end_tran");
    RETURN_FALSE;
  }
  RETURN_TRUE;
}

PHP_FUNCTION(qk_commit) { qk_end_tran(INTERNAL_FUNCTION_PARAM_PASSTHRU, ZSQL_COMMIT); }

PHP_FUNCTION(qk_rollback) { qk_end_tran(INTERNAL_FUNCTION_PARAM_PASSTHRU, ZSQL_ROLLBACK); }

PHP_FUNCTION(qk_setoption) {
  zval *zhandle;
  zend_long which, option, value;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rlll", &zhandle, &which, &option, &value) ==
      FAILURE) {
    QK_PARSE_FAILED();
  }
  /* The attribute number goes to the client as an unsigned 16-bit number. */
  const int32_t attribute = (uint16_t)option;

  if (which == 1) {
    qk_link *link = qk_link_from_zval(zhandle);
    if (!link) {
      RETURN_FALSE;
    }
    if (link->persistent) {
      php_error_docref(NULL, E_WARNING, "Unable to set option for persistent connection");
      RETURN_FALSE;
    }
    qcl_return_code rc = QCL(qcl_set_con_attr)(link->con, attribute, (void *)(intptr_t)value,
                                               QK_INTEGER_VALUE_LENGTH);
    if (!QCL_SUCCEEDED(rc)) {
      qk_error_fetch(link, NULL, "qcl_set_con_attr");
      RETURN_FALSE;
    }
    RETURN_TRUE;
  }
  if (which == 2) {
    qk_result_set *result = qk_result_from_zval(zhandle);
    if (!result) {
      RETURN_FALSE;
    }
    qcl_return_code rc = QCL(qcl_set_stmt_attr)(result->stmt, attribute, (void *)(intptr_t)value,
                                                QK_INTEGER_VALUE_LENGTH);
    if (!QCL_SUCCEEDED(rc)) {
      qk_error_fetch(result->link, result->stmt, "qcl_set_stmt_attr");
      RETURN_FALSE;
    }
    RETURN_TRUE;
  }
  qk_refuse_argument(return_value, 2, qk_build.refusal.option_type);
}

PHP_FUNCTION(qk_set_object_name_case) {
  zval *zlink;
  zend_long caseflag;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rl", &zlink, &caseflag) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_link *link = qk_link_from_zval(zlink);
  if (!link) {
    RETURN_FALSE;
  }
  if ((zend_ulong)caseflag > 2) {
    php_error_docref(
        NULL, E_WARNING,
        "Invalid argument:'case_sensitive' must be set as QK_LOWERCASE,QK_UPPERCASE or QK_DONOT");
    RETURN_FALSE;
  }
  link->name_case = (int32_t)caseflag;
  RETURN_TRUE;
}
