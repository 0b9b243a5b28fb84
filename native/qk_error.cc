// Error capture: the module's and each link's last error, the warning that
// names a failed operation, and the PHP functions qk_error and qk_errormsg.
#include "php_qk.h"

#include <stdio.h>
#include <string.h>

/* Raises the warning for a recorded error (code text and message are the
 * module's last error). */
static void qk_error_warn(const char *operation) {
#if QK_PHP8
  if (operation != NULL)
    php_error_docref(NULL, E_WARNING, "SQL error: [%s]%s in %s", QK_G(error_code),
                     QK_G(error_message), operation);
  else
    php_error_docref(NULL, E_WARNING, "SQL error: [%s]%s", QK_G(error_code),
                     QK_G(error_message));
#else
  if (operation != NULL)
    php_error_docref(NULL, E_WARNING, "SQL error: %s", QK_G(error_message));
  else
    php_error_docref(NULL, E_WARNING, "SQL error: %s, SQL code %s", QK_G(error_message),
                     QK_G(error_code));
#endif
}

/* A negative native code is an error: it goes into the link and is warned
 * about. Zero and positive codes only change the module's last error. */
static void qk_error_publish(qk_link *link, int32_t native_code, const char *operation) {
  if (native_code >= 0) return;
  if (link != NULL) {
    memcpy(link->error_code, QK_G(error_code), sizeof(link->error_code));
    memcpy(link->error_message, QK_G(error_message), sizeof(link->error_message));
  }
  qk_error_warn(operation);
}

void qk_error_fetch(qk_link *link, qcl_stmt_handle stmt, const char *operation) {
  int32_t native_code = 0;
  int16_t message_length = 0;
  int16_t handle_type = stmt != NULL ? ZSQL_HANDLE_STMT : ZSQL_HANDLE_CON;
  qcl_handle handle = stmt != NULL ? stmt : (link != NULL ? link->con : NULL);

  QK_G(error_message)[0] = '\0';
  qcl_return_code rc = QCL(qcl_get_diag_rec)(handle_type, handle, 1, &native_code,
                                             QK_G(error_message), QK_DIAG_MESSAGE_LENGTH,
                                             &message_length);
  QK_G(error_message)[QK_ERROR_MESSAGE_SIZE - 1] = '\0';
  snprintf(QK_G(error_code), sizeof(QK_G(error_code)), "%d", (int)native_code);

  if (!QCL_SUCCEEDED(rc)) {
    snprintf(QK_G(error_code), sizeof(QK_G(error_code)), "%d", -1);
    snprintf(QK_G(error_message), sizeof(QK_G(error_message)), "%s",
             "Failed to fetch error message");
  }
  qk_error_publish(link, native_code, operation);
}

void qk_error_record(qk_link *link, int32_t native_code, const char *message,
                     const char *operation) {
  snprintf(QK_G(error_code), sizeof(QK_G(error_code)), "%d", (int)native_code);
  snprintf(QK_G(error_message), sizeof(QK_G(error_message)), "%s", message);
  qk_error_publish(link, native_code, operation);
}

/* Body of qk_error (the code text) and qk_errormsg (the message). */
static void qk_get_error(INTERNAL_FUNCTION_PARAMETERS, int want_message) {
  zval *zlink = NULL;
  const char *text;
  size_t size;

#if QK_PHP8
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "|r!", &zlink) == FAILURE) QK_PARSE_FAILED();
#else
  /* The PHP 7 builds do not accept null for the link. */
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "|r", &zlink) == FAILURE) QK_PARSE_FAILED();
#endif

  if (zlink != NULL) {
    qk_link *link = qk_link_from_zval(zlink);
    if (link == NULL) QK_LOOKUP_FAILED();
    text = want_message ? link->error_message : link->error_code;
    size = want_message ? sizeof(link->error_message) : sizeof(link->error_code);
  } else {
    text = want_message ? QK_G(error_message) : QK_G(error_code);
    size = want_message ? sizeof(QK_G(error_message)) : sizeof(QK_G(error_code));
  }
  RETURN_STRINGL(text, strnlen(text, size));
}

PHP_FUNCTION(qk_error) { qk_get_error(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0); }

PHP_FUNCTION(qk_errormsg) { qk_get_error(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1); }
