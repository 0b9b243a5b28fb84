// The one rule for names that a module writes into a statement text. A zero
// byte is in no name: the statement text would end at it.
#include "qk_client.h"

extern "C" int qk_check_identifier(const char *text, size_t length) {
  if (text == nullptr || length == 0) return 0;

  if (text[0] == '"') {
    // Delimited: opens and closes with a double quote; inner quotes doubled.
    if (length < 2 || text[length - 1] != '"') return 0;
    for (size_t i = 1; i + 1 < length; i++) {
      if (text[i] == '\0') return 0;
      if (text[i] != '"') continue;
      if (i + 2 < length && text[i + 1] == '"') {
        i++;
        continue;
      }
      return 0;
    }
    return 1;
  }

  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '$' || c == '#' || c > 127;
    if (!ok) return 0;
  }
  return 1;
}
