// libqkcalc.so: the client's arithmetic routines; here the text-to-double
// conversion that stands in when libqkutl.so is not installed.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" __attribute__((visibility("default"))) int qk_double_from_char(const char *text,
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
