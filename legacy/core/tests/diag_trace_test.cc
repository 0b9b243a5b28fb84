/*
 * Tests how a client error is copied or replaced by the generic one, how trace lines are written,
 * and the trace switch. The Trace fixture runs each test in a fresh temporary directory so that
 * the relative trace file lands there, and then removes it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qk_legacy_core.h"

namespace {

TEST(Diag, RecordOrGeneric) {
  int32_t code = 0;
  char msg[QK_LEGACY_MESSAGE_SIZE];
  // A length of 5 cuts "hello world" to "hello". Below, 600 exceeds the 511-byte text, so the
  // text's own length wins.
  qk_legacy_diag_record(0, -3, 5, "hello world", &code, msg);
  EXPECT_EQ(code, -3);
  EXPECT_STREQ(msg, "hello");

  // A long message keeps 511 bytes.
  std::string long_text(QK_LEGACY_MESSAGE_SIZE - 1, 'm');
  qk_legacy_diag_record(0, -9, 600, long_text.c_str(), &code, msg);
  EXPECT_EQ(strlen(msg), 511u);

  // No record (the read failed) or a record without a code: still a failure.
  qk_legacy_diag_record(100, 0, 0, "", &code, msg);
  EXPECT_EQ(code, QK_LEGACY_GENERIC_CODE);
  EXPECT_STREQ(msg, QK_LEGACY_GENERIC_MESSAGE);
  qk_legacy_diag_record(0, 0, 3, "abc", &code, msg);
  EXPECT_EQ(code, QK_LEGACY_GENERIC_CODE);
}

class Trace : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qk-trace-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(getcwd(old_, sizeof(old_)) != nullptr, true);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    unlink(QK_LEGACY_TRACE_FILE);
    unlink("target");
    ASSERT_EQ(chdir(old_), 0);
    rmdir(dir_.c_str());
  }
  static std::string contents(const char *path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string dir_;
  char old_[4096];
};

// Modes 0 and 1 append, while 2 and 3 truncate. An empty text still writes "\r\n", and the file is
// created with mode 0600.
TEST_F(Trace, LinesAndModes) {
  qk_legacy_trace_write("a", 1, 0);
  qk_legacy_trace_write("b\0c", 3, 1);  // cut at the zero byte
  EXPECT_EQ(contents(QK_LEGACY_TRACE_FILE), "a\r\nb\r\n");
  qk_legacy_trace_write("x", 1, 2);
  EXPECT_EQ(contents(QK_LEGACY_TRACE_FILE), "x\r\n");
  qk_legacy_trace_write("", 0, 3);
  EXPECT_EQ(contents(QK_LEGACY_TRACE_FILE), "\r\n");
  struct stat st;
  ASSERT_EQ(stat(QK_LEGACY_TRACE_FILE, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The trace name is a symbolic link to target, so a truncating write must leave "keep" intact.
TEST_F(Trace, NeverFollowsALink) {
  { std::ofstream("target") << "keep"; }
  ASSERT_EQ(symlink("target", QK_LEGACY_TRACE_FILE), 0);
  qk_legacy_trace_write("x", 1, 2);
  EXPECT_EQ(contents("target"), "keep");
}

// The test sets the switch back to OFF so that later tests in the process start from that value.
TEST(TraceSwitch, Values) {
  EXPECT_EQ(qk_legacy_trace_get(), QK_LEGACY_TRACE_OFF);
  qk_legacy_trace_set(QK_LEGACY_TRACE_QUIET);
  EXPECT_EQ(qk_legacy_trace_get(), QK_LEGACY_TRACE_QUIET);
  qk_legacy_trace_set(QK_LEGACY_TRACE_OFF);
}

}  // namespace
