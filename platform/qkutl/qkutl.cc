// libqkutl.so: the client's utility routines; here the text-to-double
// conversion that the qk extension's PHP 7 builds bind at start-up.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" __attribute__((visibility("default"))) int utl_digit_from_char(const char *text,
                                                                          int32_t length,
                                                                          double *value) {
  *value = 0.0;
  if (text == nullptr || length <= 0) return -1;
  std::string digits(text, static_cast<size_t>(length));
  char *end = nullptr;
  errno = 0;
  double parsed = std::strtod(digits.c_str(), &end);
  if (end == digits.c_str()) return -1;
  *value = parsed;
  return errno == ERANGE ? 1 : 0;
}
