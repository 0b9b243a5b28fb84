// The text-to-double conversion shared by libqkutl.so and libqkcalc.so.
#include "text_to_double.h"

#include <cerrno>
#include <cstdlib>
#include <string>

int qk_parse_double(const char *text, int32_t length, double *value) {
  *value = 0.0;
  if (text == nullptr || length <= 0) return -1;
  // Copying into a string adds a zero byte after length bytes, so strtod never reads past the
  // given text.
  std::string digits(text, static_cast<size_t>(length));
  char *end = nullptr;
  errno = 0;
  double parsed = std::strtod(digits.c_str(), &end);
  if (end == digits.c_str()) return -1;
  *value = parsed;
  // Out-of-range text still stores strtod's clamped result in *value before returning 1.
  return errno == ERANGE ? 1 : 0;
}
