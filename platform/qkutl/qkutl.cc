// libqkutl.so: the client's utility routines; here the text-to-double
// conversion that the qk extension's PHP 7 builds bind at start-up.
#include "text_to_double.h"

extern "C" __attribute__((visibility("default"))) int utl_digit_from_char(const char *text,
                                                                          int32_t length,
                                                                          double *value) {
  return qk_parse_double(text, length, value);
}
