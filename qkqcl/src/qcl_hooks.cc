// Test hooks, compiled only into the test build of the library (never the
// installed one): QKQCL_TEST_FAIL="qcl_name=code[;qcl_name=code...]" makes a
// named entry point return that code at once, and the statement
// "QKTEST KILL SESSION" marks a session dead.
#include "qcl_internal.h"

#include <cstdlib>

namespace qcl {

#ifdef QKQCL_TEST_HOOKS

bool test_hooks_enabled() { return true; }

bool test_hook(const char *name, int16_t handle_type, void *handle, qcl_return_code *code) {
  const char *setting = std::getenv("QKQCL_TEST_FAIL");
  if (setting == nullptr || *setting == '\0') return false;
  size_t name_len = std::strlen(name);
  const char *p = setting;
  while (*p) {
    const char *end = std::strchr(p, ';');
    if (end == nullptr) end = p + std::strlen(p);
    const char *eq = static_cast<const char *>(std::memchr(p, '=', (size_t)(end - p)));
    if (eq != nullptr && (size_t)(eq - p) == name_len && std::memcmp(p, name, name_len) == 0) {
      std::string value(eq + 1, end);
      char *stop = nullptr;
      long v = std::strtol(value.c_str(), &stop, 10);
      if (stop != value.c_str() && *stop == '\0' && v >= INT16_MIN && v <= INT16_MAX) {
        *code = (qcl_return_code)v;
        if (v < 0 || v == ZSQL_SUCCESS_WITH_INFO) {
          handle_base *h = find_any(handle_type, handle);
          if (h != nullptr) {
            try {
              std::string msg = std::string("Test hook: ") + name + " returned " + std::to_string(v);
              if (v < 0)
                set_record(h, make_record("HY000", -9999, msg));
              else
                set_record(h, make_record("01000", W_TEST_HOOK, msg));
            } catch (...) {
            }
          }
        }
        return true;
      }
    }
    p = *end ? end + 1 : end;
  }
  return false;
}

#else

bool test_hooks_enabled() { return false; }

bool test_hook(const char *, int16_t, void *, qcl_return_code *) { return false; }

#endif

}  // namespace qcl
