// Error capture: the one reader of the client's diagnostics, the module's
// and each link's last error, the warning that names a failed operation, and
// the PHP functions qk_error and qk_errormsg.
#include "php_qk.h"

#include <stdio.h>
#include <string.h>

/* ---- reading diagnostics ------------------------------------------------ */

qcl_return_code qk_diag_read(int16_t handle_type, qcl_handle handle, int32_t *native_code,
                             char *message, size_t message_size) {
  int16_t message_length = 0;
  *native_code = 0;
  message[0] = '\0';
  int16_t room = static_cast<int16_t>(message_size > INT16_MAX ? INT16_MAX : message_size);
  qcl_return_code rc = QCL(qcl_get_diag_rec)(handle_type, handle, 1, native_code, message, room,
                                             &message_length);
  message[message_size - 1] = '\0';
  return rc;
}

bool qk_diag_sqlstate(qcl_stmt_handle stmt, char *state, size_t state_size) {
  /* A record exists when its native code can be read. */
  int32_t value = 0;
  qcl_length value_length = 0;
  if (!QCL_SUCCEEDED(QCL(qcl_get_diag_field)(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_VALUE, &value,
                                             static_cast<qcl_length>(sizeof(value)),
                                             &value_length)))
    return false;
  memset(state, 0, state_size);
  /* ZSQL_DIAG_TEXT carries the record's SQLSTATE. */
  QCL(qcl_get_diag_field)(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_TEXT, state,
                          static_cast<qcl_length>(state_size), NULL);
  state[state_size - 1] = '\0';
  return true;
}

/* ---- the last error ------------------------------------------------------- */

/* A negative native code is an error: it goes into the link and is warned
 * about. Zero and positive codes only change the module's last error. */
static void qk_error_publish(qk_link *link, int32_t native_code, const char *operation) {
  if (native_code >= 0) return;
  if (link != NULL) {
    memcpy(link->error_code, QK_G(error_code), sizeof(link->error_code));
    memcpy(link->error_message, QK_G(error_message), sizeof(link->error_message));
  }
  qk_warn_sql_error(QK_G(error_code), QK_G(error_message), operation);
}

void qk_error_fetch_handle(qk_link *link, int16_t handle_type, qcl_handle handle,
                           const char *operation) {
  int32_t native_code = 0;
  /* The client is given one byte less than the field: whatever it writes,
   * the field's last byte stays a zero. */
  qcl_return_code rc = qk_diag_read(handle_type, handle, &native_code, QK_G(error_message),
                                    sizeof(QK_G(error_message)) - 1);
  snprintf(QK_G(error_code), sizeof(QK_G(error_code)), "%d", (int)native_code);

  if (!QCL_SUCCEEDED(rc)) {
    snprintf(QK_G(error_code), sizeof(QK_G(error_code)), "%d", -1);
    snprintf(QK_G(error_message), sizeof(QK_G(error_message)), "%s",
             "Failed to fetch error message");
  }
  qk_error_publish(link, native_code, operation);
}

void qk_error_fetch(qk_link *link, qcl_stmt_handle stmt, const char *operation) {
  if (stmt != NULL)
    qk_error_fetch_handle(link, ZSQL_HANDLE_STMT, stmt, operation);
  else
    qk_error_fetch_handle(link, ZSQL_HANDLE_CON, link != NULL ? link->con : NULL, operation);
}

void qk_error_record(qk_link *link, int32_t native_code, const char *message,
                     const char *operation) {
  snprintf(QK_G(error_code), sizeof(QK_G(error_code)), "%d", (int)native_code);
  snprintf(QK_G(error_message), sizeof(QK_G(error_message)), "%s", message);
  qk_error_publish(link, native_code, operation);
}

/* ---- qk_error, qk_errormsg ----------------------------------------------- */

/* Body of qk_error (the code text) and qk_errormsg (the message). */
static void qk_get_error(INTERNAL_FUNCTION_PARAMETERS, int want_message) {
  zval *zlink = NULL;
  const char *text;
  size_t size;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), qk_build.error.error_args, &zlink) == FAILURE)
    QK_PARSE_FAILED();

  if (zlink != NULL) {
    qk_link *link = qk_link_from_zval(zlink);
    if (link == NULL) RETURN_FALSE;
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
