// libqkdta.so: the client's data-type routines; here the text-to-64-bit-
// integer conversion used by the qk extension's PHP 7 builds.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

// Converts the first length bytes of text. *value receives the number (0
// when the text holds none); *overflow is set to 1 when it lay outside the
// 64-bit range and was clamped. Returns 0, or -1 for a text without digits.
extern "C" __attribute__((visibility("default"))) int str2int64_directly(const char *text,
                                                                         int32_t length,
                                                                         int64_t *value,
                                                                         int32_t *overflow) {
  *value = 0;
  if (overflow != nullptr) *overflow = 0;
  if (text == nullptr || length <= 0) return -1;
  std::string digits(text, static_cast<size_t>(length));
  char *end = nullptr;
  errno = 0;
  long long parsed = std::strtoll(digits.c_str(), &end, 10);
  if (end == digits.c_str()) return -1;
  if (errno == ERANGE && overflow != nullptr) *overflow = 1;
  *value = static_cast<int64_t>(parsed);
  return 0;
}
