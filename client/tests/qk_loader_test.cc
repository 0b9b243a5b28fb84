#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "qk_client.h"

namespace {

bool every_slot_filled() {
  const void *const *slot = reinterpret_cast<const void *const *>(&qcl_api_table);
  for (size_t i = 0; i < QCL_ENTRY_POINT_COUNT; i++)
    if (slot[i] == nullptr) return false;
  return true;
}

TEST(Loader, FindsEveryEntryPoint) {
  static_assert(sizeof(qcl_api) == QCL_ENTRY_POINT_COUNT * sizeof(void *), "table shape");
  ASSERT_EQ(qk_load_client_library(), 0);
  EXPECT_TRUE(every_slot_filled());
  // The table reaches the library: a null handle is refused, never dereferenced.
  EXPECT_EQ(QCL(qcl_close_cursor)(nullptr), ZSQL_INVALID_HANDLE);
}

TEST(Loader, FailsWhenAnEntryPointIsMissing) {
  EXPECT_EQ(qk_load_client_library(), -1);
  // The look-ups after the missing one were still made.
  EXPECT_NE(qcl_api_table.qcl_close_cursor, nullptr);
  EXPECT_NE(qcl_api_table.qcl_statistics, nullptr);
  EXPECT_EQ(qcl_api_table.qcl_tableprivileges, nullptr);
  EXPECT_STREQ(qk_load_error(), "libqkqcl.so: the entry point qcl_tableprivileges is missing");
}

TEST(Loader, FailsWithoutTheLibrary) {
  // Run with a library path that holds no client library: only a copy
  // installed where the system's loader looks can still be found.
  if (void *installed = dlopen("libqkqcl.so", RTLD_LAZY)) {
    dlclose(installed);
    GTEST_SKIP() << "needs the client library missing, but the system finds an installed one";
  }
  EXPECT_STREQ(qk_load_error(), "");
  EXPECT_EQ(qk_load_client_library(), -1);
  EXPECT_EQ(qcl_api_table.qcl_login, nullptr);
  // The library's name and the system loader's own reason.
  EXPECT_EQ(std::string(qk_load_error()).rfind("libqkqcl.so: cannot open shared object file", 0), 0u)
      << qk_load_error();
  EXPECT_EQ(qk_load_entry_point("libqk-no-such-library.so", "x"), nullptr);
  EXPECT_NE(std::string(qk_load_error()).find("libqk-no-such-library.so: cannot open"), std::string::npos)
      << qk_load_error();
}

}  // namespace
