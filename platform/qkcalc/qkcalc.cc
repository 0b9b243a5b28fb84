// libqkcalc.so: the client's arithmetic routines; here the text-to-double
// conversion that stands in when libqkutl.so is not installed.
#include "text_to_double.h"

extern "C" __attribute__((visibility("default"))) int qk_double_from_char(const char *text,
                                                                          int32_t length,
                                                                          double *value) {
  return qk_parse_double(text, length, value);
}
