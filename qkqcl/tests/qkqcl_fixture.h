// Test fixture of the qkqcl suites: a fresh data root with a server, two
// users and a further schema, and helpers around the C entry points.
#ifndef QKQCL_FIXTURE_H
#define QKQCL_FIXTURE_H

#include "qk_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#define QCL_DECLARE(name, params) qcl_return_code name params;
QCL_ENTRY_POINTS(QCL_DECLARE)
#undef QCL_DECLARE
}

namespace qkt {

extern const char *const password;
extern const char *const other_password;

// Creates the server "localhost" (port 5236) with users QKTEST and QKOTHER
// and the schema SALES under a fresh data root, once per test program.
const std::string &data_root();
// Runs qkqcl-admin with the given arguments (and stdin text); returns its exit status.
int admin(const std::string &args, const std::string &stdin_text = "");
// Runs the lock probe (lock_probe.cc) in a process of its own on a SQLite
// file: "restart" its log or "write" it. 0: refused, another connection
// holds the file; 1: it went through; 2: any other answer.
int lock_probe(const std::string &file, const char *what);

// Switches a connection's autocommit mode on or off.
void set_autocommit(qcl_con_handle c, bool on);
// 1 while the connection's session holds an open transaction, 0 otherwise
// (ZSQL_ATTR_IN_TRANSACTION).
int32_t in_transaction(qcl_con_handle c);

// The SQLSTATE and native code of diagnostic record 1.
std::string sqlstate(int16_t type, void *h);
int32_t native_code(int16_t type, void *h);
std::string message(int16_t type, void *h);

class Session : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Executes a text, expecting success (0, 1 or 100).
  void exec(const std::string &sql);
  void exec(qcl_stmt_handle s, const std::string &sql);
  qcl_stmt_handle new_stmt();
  // The values of the row the cursor stands on as text (NULL as "<null>").
  std::vector<std::string> current_row(qcl_stmt_handle s);
  // All rows of the current result as text (NULL as "<null>").
  std::vector<std::vector<std::string>> rows(qcl_stmt_handle s);
  std::vector<std::vector<std::string>> query(const std::string &sql);

  qcl_env_handle env = nullptr;
  qcl_con_handle con = nullptr;
  qcl_stmt_handle stmt = nullptr;
};

}  // namespace qkt

#endif
