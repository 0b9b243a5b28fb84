// Test fixture of the qkqcl suites.
#include "qkqcl_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qkt {

// The password of user QKTEST, sent to create-user on stdin in data_root and used by the logins of
// every suite; other_password plays the same role for QKOTHER.
const char *const password = "Test-pw 1";
const char *const other_password = "0ther'pw";

namespace {

// Stays empty until the first data_root call; remove_root, registered there with atexit, deletes
// the tree when the program exits.
std::string root_dir;

void remove_root() {
  if (!root_dir.empty()) {
    // The path is put in single quotes so the shell takes it as one word.
    std::string cmd = "rm -rf '" + root_dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", root_dir.c_str());
  }
}

}  // namespace

int lock_probe(const std::string &file, const char *what) {
  // If fork fails the result is -1; a child whose execl fails exits with 3, so 3 means the probe
  // never ran.
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    execl(QKQCL_LOCK_PROBE, QKQCL_LOCK_PROBE, file.c_str(), what, static_cast<char *>(nullptr));
    _exit(3);
  }
  int status = 0;
  // A failed wait or a child that did not exit normally also gives -1; otherwise the result is the
  // probe's own exit status.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int admin(const std::string &args, const std::string &stdin_text) {
  // The tool's output is thrown away, stdin_text goes in through the pipe, and the result is its
  // exit status, or -1 for an abnormal end.
  std::string cmd = std::string(QKQCL_ADMIN) + " " + args + " >/dev/null 2>&1";
  FILE *p = popen(cmd.c_str(), "w");
  if (p == nullptr) return -1;
  std::fputs(stdin_text.c_str(), p);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string &data_root() {
  // Only the first call builds the root, under TMPDIR (or /tmp when TMPDIR is unset or empty); any
  // failed admin step aborts the whole program.
  if (root_dir.empty()) {
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/qkqcl-test-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) std::abort();
    root_dir = buf.data();
    std::atexit(remove_root);
    std::string r = "--root '" + root_dir + "' ";
    if (admin(r + "create-server localhost") != 0 ||
        admin(r + "create-user localhost QKTEST", std::string(password) + "\n") != 0 ||
        admin(r + "create-user localhost QKOTHER", std::string(other_password) + "\n") != 0 ||
        admin(r + "create-schema localhost SALES") != 0)
      std::abort();
    // The variable is overwritten so that the client code in this process finds the new root.
    setenv("QKQCL_DATA_ROOT", root_dir.c_str(), 1);
  }
  return root_dir;
}

void set_autocommit(qcl_con_handle c, bool on) {
  EXPECT_EQ(qcl_set_con_attr(c, ZSQL_ATTR_AUTOCOMMIT,
                             reinterpret_cast<void *>(intptr_t{on ? ZSQL_AUTOCOMMIT_ON : ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
}

int32_t in_transaction(qcl_con_handle c) {
  int32_t v = -1;
  EXPECT_EQ(qcl_get_con_attr(c, ZSQL_ATTR_IN_TRANSACTION, &v, sizeof v, nullptr), ZSQL_SUCCESS);
  // -1 is left when the attribute cannot be read, besides the failed expectation.
  return v;
}

std::string sqlstate(int16_t type, void *h) {
  char buf[16] = "";
  qcl_length len = 0;
  // An empty string comes back when record 1 cannot be read.
  if (qcl_get_diag_field(type, h, 1, ZSQL_DIAG_TEXT, buf, sizeof buf, &len) != ZSQL_SUCCESS) return "";
  return buf;
}

int32_t native_code(int16_t type, void *h) {
  int32_t native = 0;
  char msg[512];
  int16_t len;
  // 0 stands for no readable diagnostic record.
  if (qcl_get_diag_rec(type, h, 1, &native, msg, sizeof msg, &len) != ZSQL_SUCCESS) return 0;
  return native;
}

std::string message(int16_t type, void *h) {
  int32_t native = 0;
  char msg[1024] = "";
  int16_t len;
  // The return code is ignored; msg starts empty, so a handle without a record gives "".
  qcl_get_diag_rec(type, h, 1, &native, msg, sizeof msg, &len);
  return msg;
}

void Session::SetUp() {
  // The data root must exist before the login below can find the server.
  data_root();
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  ASSERT_EQ(qcl_alloc_stmt(con, &stmt), ZSQL_SUCCESS);
  // Tests of one program share the data root: start from empty schemas.
  for (const char *schema : {"QKTEST", "SALES"}) {
    std::string list = std::string("SELECT type, name FROM ") + schema +
                       ".sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%'";
    for (const auto &row : query(list))
      exec("DROP " + row[0] + " IF EXISTS " + schema + ".\"" + row[1] + "\"");
  }
}

void Session::TearDown() {
  if (con) {
    // Any transaction the test left open is rolled back before logout; when allocation never set
    // con, both calls are skipped.
    qcl_rollback(con);
    qcl_logout(con);
  }
  qcl_free_env(env);  // releases the connection and its statements
}

qcl_stmt_handle Session::new_stmt() {
  qcl_stmt_handle s = nullptr;
  EXPECT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  return s;
}

void Session::exec(qcl_stmt_handle s, const std::string &sql) {
  qcl_return_code rc = qcl_exec_direct(s, sql.c_str());
  // Being an ASSERT inside a void helper, a failure returns only from this helper; callers check
  // HasFatalFailure, as Reach::SetUp does.
  ASSERT_TRUE(rc == ZSQL_SUCCESS || rc == ZSQL_SUCCESS_WITH_INFO || rc == ZSQL_NO_DATA)
      << sql << ": " << rc << " " << message(ZSQL_HANDLE_STMT, s);
}

void Session::exec(const std::string &sql) { exec(stmt, sql); }

std::vector<std::string> Session::current_row(qcl_stmt_handle s) {
  int16_t ncols = 0;
  qcl_number_columns(s, &ncols);
  std::vector<std::string> row;
  for (uint16_t c = 1; c <= (uint16_t)ncols; c++) {
    std::string value;
    char buf[256];
    qcl_length ind = 0;
    qcl_return_code rc;
    bool null = false;
    // SUCCESS_WITH_INFO means the piece was cut, so the loop appends it and reads the rest;
    // SUCCESS ends the value, and an error stops with what has been read so far.
    while ((rc = qcl_get_data(s, c, ZSQL_C_CHAR, buf, sizeof buf, &ind)) == ZSQL_SUCCESS ||
           rc == ZSQL_SUCCESS_WITH_INFO) {
      if (ind == ZSQL_NULL_DATA) {
        null = true;
        break;
      }
      value += buf;
      if (rc == ZSQL_SUCCESS) break;
    }
    row.push_back(null ? "<null>" : value);
  }
  return row;
}

std::vector<std::vector<std::string>> Session::rows(qcl_stmt_handle s) {
  std::vector<std::vector<std::string>> out;
  while (qcl_fetch(s, nullptr) == ZSQL_SUCCESS) out.push_back(current_row(s));
  return out;
}

std::vector<std::vector<std::string>> Session::query(const std::string &sql) {
  // A statement of its own leaves the fixture's stmt and its open cursor alone; it is freed once
  // its rows are read.
  qcl_stmt_handle s = new_stmt();
  qcl_return_code rc = qcl_exec_direct(s, sql.c_str());
  EXPECT_TRUE(QCL_SUCCEEDED(rc)) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
  auto r = rows(s);
  qcl_free_stmt(s);
  return r;
}

}  // namespace qkt
