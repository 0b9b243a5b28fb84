// What a failed client call leaves in the error records.
#include "qk_legacy_core.h"

#include <string.h>

#include "qk_client.h"

void qk_legacy_diag_record(int16_t read_rc, int32_t code, int16_t message_len, const char *message,
                           int32_t *out_code, char *out_message) {
  if (!QCL_SUCCEEDED(read_rc) || code == 0) {
    *out_code = QK_LEGACY_GENERIC_CODE;
    memcpy(out_message, QK_LEGACY_GENERIC_MESSAGE, sizeof(QK_LEGACY_GENERIC_MESSAGE));
    return;
  }
  // The text as long as the client says, never beyond what the buffer holds.
  size_t len = strnlen(message, QK_LEGACY_MAX_MESSAGE);
  if (message_len >= 0 && (size_t)message_len < len) len = (size_t)message_len;
  *out_code = code;
  memmove(out_message, message, len);
  out_message[len] = '\0';
}
