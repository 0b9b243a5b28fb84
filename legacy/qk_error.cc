// Error state: the module's and each link's last error, the one reader of
// client diagnostics, and the PHP functions qk_error and qk_errno.
#include "php_qk_legacy.h"

#include <string.h>

// strnlen stops at QK_LEGACY_MAX_MESSAGE, so a longer or unterminated message is cut there and
// then terminated. The module's state is always written; the link's state is written only when a
// link is given.
static void qk_legacy_store(qk_legacy_link *link, int32_t code, const char *message TSRMLS_DC) {
  size_t len = strnlen(message, QK_LEGACY_MAX_MESSAGE);
  QK_G(error_code) = code;
  memcpy(QK_G(error_message), message, len);
  QK_G(error_message)[len] = '\0';
  if (link != NULL) {
    link->error_code = code;
    memcpy(link->error_message, message, len);
    link->error_message[len] = '\0';
  }
}

// Clearing stores code 0 and an empty message, so qk_error then returns "" and qk_errno returns 0.
void qk_legacy_clear_error(qk_legacy_link *link TSRMLS_DC) {
  qk_legacy_store(link, 0, "" TSRMLS_CC);
}

void qk_legacy_error_set(qk_legacy_link *link, int32_t code, const char *message TSRMLS_DC) {
  qk_legacy_store(link, code, message TSRMLS_CC);
}

// Only the first diagnostic record is read. With a NULL handle, rc stays ZSQL_NO_DATA and
// qk_legacy_diag_record chooses the generic code and message.
void qk_legacy_error_fetch(qk_legacy_link *link, int16_t handle_type, qcl_handle handle TSRMLS_DC) {
  int32_t code = 0;
  int16_t length = 0;
  char message[QK_LEGACY_MESSAGE_SIZE] = "";
  qcl_return_code rc = ZSQL_NO_DATA;
  if (handle != NULL)
    rc = QK_CLIENT(qcl_get_diag_rec)(handle_type, handle, 1, &code, message, sizeof(message),
                                     &length);
  // Forces a terminator in case the client filled the whole buffer without one.
  message[sizeof(message) - 1] = '\0';
  char recorded[QK_LEGACY_MESSAGE_SIZE];
  int32_t recorded_code;
  qk_legacy_diag_record(rc, code, length, message, &recorded_code, recorded);
  qk_legacy_store(link, recorded_code, recorded TSRMLS_CC);
}

/* Body of qk_error. */
static void qk_legacy_get_error(INTERNAL_FUNCTION_PARAMETERS) {
  QK_LEGACY_ARGS(0, 1, args);
  const char *message = QK_G(error_message);
  // With a link argument, that link's own last message is returned; without one, the module's is.
  if (argc == 1) {
    qk_legacy_link *link = static_cast<qk_legacy_link *>(zend_fetch_resource(
        args[0] TSRMLS_CC, -1, QK_LEGACY_NAME(QK_LINK_LOOKUP_NAME), NULL, 2, le_qk_legacy_link,
        le_qk_legacy_plink));
    // zend_fetch_resource has already warned when the argument is not a link resource.
    if (link == NULL) RETURN_FALSE;
    message = link->error_message;
  }
  RETURN_STRINGL(const_cast<char *>(message), strnlen(message, QK_LEGACY_MESSAGE_SIZE), 1);
}

PHP_FUNCTION(qk_error) { qk_legacy_get_error(INTERNAL_FUNCTION_PARAM_PASSTHRU); }

PHP_FUNCTION(qk_errno) {
  QK_LEGACY_ARGS(0, 1, args);
  // With no argument this returns the module's last code, which covers failures that had no link.
  if (argc == 0) RETURN_LONG(QK_G(error_code));
  qk_legacy_link *link = static_cast<qk_legacy_link *>(zend_fetch_resource(
      args[0] TSRMLS_CC, -1, QK_LEGACY_NAME(QK_LINK_LOOKUP_NAME), NULL, 2, le_qk_legacy_link,
      le_qk_legacy_plink));
  if (link == NULL) RETURN_FALSE;
  RETURN_LONG(link->error_code);
}
