// Servers, accounts and login: the admin tool, server texts, ports, wrong
// passwords, logout with an open transaction, dead sessions.
#include "qkqcl_fixture.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps the heap: its own count of bytes in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace qkt;

namespace {

// Runs SQL on a server's catalog file, creating the file when it is missing.
void catalog_sql(const std::string &host, const std::string &sql) {
  // Opens the catalog at data_root()/host/server.qkcat. sqlite3_open creates a missing file but
  // not a missing directory, so the host directory must already exist.
  sqlite3 *db = nullptr;
  std::string file = data_root() + "/" + host + "/server.qkcat";
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char *msg = nullptr;
  // sqlite3_exec runs each statement of the text in turn, so a whole dump can be passed as one
  // string. It stops at the first error and sets msg to text that must be released with
  // sqlite3_free.
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
  EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

// The server "oldhost" (port 5240) from the catalog that an earlier build's
// qkqcl-admin made: its user OLDUSER has the password "Old p4ss-word".
void make_old_server() {
  // Makes the old server only once per data root. When the catalog already exists the function
  // returns at once, so later calls keep the existing catalog and any users added to it since.
  std::string dir = data_root() + "/oldhost";
  std::ifstream probe(dir + "/server.qkcat");
  if (probe) return;
  // The directory is made first because sqlite3_open will not create it. The path is single-quoted
  // for the shell.
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  std::ifstream in(QKQCL_TEST_DATA "/server_catalog_v1.sql");
  std::stringstream dump;
  dump << in.rdbuf();
  // An empty dump would quietly make an empty catalog, and the later logins would then fail for no
  // visible reason.
  ASSERT_FALSE(dump.str().empty());
  catalog_sql("oldhost", dump.str());
  // The schema file is made directly through SQLite, not through the client, so it takes SQLite's
  // own page size. Setting WAL writes the file, which fixes that size;
  // SchemaFileOfEarlierBuildsHoldsRows later checks it is still 4096.
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/OLDUSER.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Logs in on a connection of its own and logs out again, so calls never affect the fixture's con.
// It returns ZSQL_INVALID_HANDLE only when allocation fails; otherwise it returns the login's
// result.
qcl_return_code login_once(qcl_env_handle env, const char *host, int port, const char *user, const char *pw,
                           std::string *state = nullptr) {
  qcl_con_handle h = nullptr;
  if (qcl_alloc_con(env, &h) != ZSQL_SUCCESS) return ZSQL_INVALID_HANDLE;
  // Integer attributes are passed as a pointer-sized value in the pointer argument. The result is
  // not checked.
  qcl_set_con_attr(h, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(intptr_t{port}), 0);
  qcl_return_code rc = qcl_login(h, host, user, pw);
  // The SQLSTATE is read before logout and free, because the diagnostics belong to h. On success
  // state is left empty.
  if (state) *state = rc == ZSQL_SUCCESS ? "" : sqlstate(ZSQL_HANDLE_CON, h);
  qcl_logout(h);
  qcl_free_con(h);
  return rc;
}

// Bytes of the heap in use.
size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer, malloc is replaced, so the sanitizer's own count is the one that sees
  // the client's allocations.
  return __sanitizer_get_current_allocated_bytes();
#else
  // uordblks is glibc's count of bytes currently allocated by malloc.
  return mallinfo2().uordblks;
#endif
}

// Sets QKQCL_TEST_FAIL for the life of the object.
struct Hook {
  // Overwrites any existing value. The hook affects the whole process, including every thread,
  // until the destructor runs.
  explicit Hook(const char *setting) { setenv("QKQCL_TEST_FAIL", setting, 1); }
  // The destructor sets the variable back to an empty string rather than removing it.
  ~Hook() { setenv("QKQCL_TEST_FAIL", "", 1); }
};

struct Login : ::testing::Test {
  void SetUp() override {
    // Called only for its effect; the returned path is not used.
    data_root();
    ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
  }
  void TearDown() override { qcl_free_env(env); }
  qcl_env_handle env = nullptr;
  qcl_con_handle con = nullptr;
};

// port_attr -1 leaves the port attribute unset. 5236 is the port on which localhost accepts logins
// in these tests, and 5237 is refused both in the text and as an attribute.
TEST_F(Login, ServerTextsAndPorts) {
  struct {
    const char *server;
    intptr_t port_attr;  // -1: not set
    qcl_return_code rc;
  } cases[] = {
      {"localhost", -1, ZSQL_SUCCESS},
      {"localhost:5236", -1, ZSQL_SUCCESS},
      {"localhost:", 0, ZSQL_SUCCESS},       // "host:" with port 0
      {"localhost", 5236, ZSQL_SUCCESS},
      {"localhost:5237", -1, ZSQL_ERROR},    // wrong port in the text
      {"localhost", 5237, ZSQL_ERROR},       // wrong port attribute
      {"localhost:abc", -1, ZSQL_ERROR},
      {"nosuchhost", -1, ZSQL_ERROR},
      {"../localhost", -1, ZSQL_ERROR},      // never outside the data root
      {".hidden", -1, ZSQL_ERROR},
      {"", -1, ZSQL_ERROR},
  };
  // Each case gets a fresh connection, so a port attribute set for one case never carries into the
  // next.
  for (const auto &c : cases) {
    qcl_con_handle h = nullptr;
    ASSERT_EQ(qcl_alloc_con(env, &h), ZSQL_SUCCESS);
    // Port 0 is set explicitly only for the "localhost:" case.
    if (c.port_attr >= 0) {
      ASSERT_EQ(qcl_set_con_attr(h, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(c.port_attr), 0), ZSQL_SUCCESS);
    }
    EXPECT_EQ(qcl_login(h, c.server, "QKTEST", password), c.rc) << c.server;
    // Every refusal must carry a negative native code and SQLSTATE 08001, whether the port is
    // wrong, the name cannot be parsed, the host is missing, or the name points outside the data
    // root.
    if (c.rc == ZSQL_ERROR) {
      EXPECT_LT(native_code(ZSQL_HANDLE_CON, h), 0) << c.server;
      EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, h), "08001") << c.server;
    }
    qcl_logout(h);
    qcl_free_con(h);
  }
}

// A wrong password and an unknown user both give 28000. The message must never contain the
// password that was tried.
TEST_F(Login, WrongUserOrPasswordFailsWithoutLeakingThePassword) {
  const char *secret = "Sup3r-secret-guess";
  EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", secret), ZSQL_ERROR);
  EXPECT_LT(native_code(ZSQL_HANDLE_CON, con), 0);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, con), "28000");
  EXPECT_EQ(message(ZSQL_HANDLE_CON, con).find(secret), std::string::npos);
  EXPECT_EQ(qcl_login(con, "localhost", "NOBODY", password), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, con), "28000");
  // An empty password is refused as well.
  EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", ""), ZSQL_ERROR);
  // the other user's password is not this user's
  EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", other_password), ZSQL_ERROR);
  // The same connection, after four failed logins, still logs in with valid credentials.
  EXPECT_EQ(qcl_login(con, "localhost", "QKOTHER", other_password), ZSQL_SUCCESS);
}

// Scans every byte of the catalog file: neither plain-text password may appear anywhere in it.
TEST_F(Login, AccountsAreStoredHashed) {
  std::ifstream in(data_root() + "/localhost/server.qkcat", std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(content.empty());
  EXPECT_EQ(content.find(password), std::string::npos);
  EXPECT_EQ(content.find(other_password), std::string::npos);
}

// The user name matches whatever its case, as "olduser" shows. The password does not: "old"
// against "Old" fails with 28000.
TEST_F(Login, CatalogOfEarlierBuildsStillLogsIn) {
  make_old_server();
  std::string state;
  EXPECT_EQ(login_once(env, "oldhost", 5240, "OLDUSER", "Old p4ss-word"), ZSQL_SUCCESS);
  EXPECT_EQ(login_once(env, "oldhost", 5240, "olduser", "Old p4ss-word"), ZSQL_SUCCESS);
  EXPECT_EQ(login_once(env, "oldhost", 5240, "OLDUSER", "old p4ss-word", &state), ZSQL_ERROR);
  EXPECT_EQ(state, "28000");
}

// Schema files made before keep their page size (SQLite's 4 KiB; new ones
// take 8 KiB): a table in one takes and gives back rows over many pages.
TEST_F(Login, SchemaFileOfEarlierBuildsHoldsRows) {
  // The port must be set before login, because the text "oldhost" carries none.
  make_old_server();
  qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(intptr_t{5240}), 0);
  ASSERT_EQ(qcl_login(con, "oldhost", "OLDUSER", "Old p4ss-word"), ZSQL_SUCCESS);
  qcl_stmt_handle s = nullptr;
  ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  // Inserts 3000 rows of 200-character values, so the table spans many pages. QCL_SUCCEEDED also
  // accepts success with information.
  for (const char *sql : {"CREATE TABLE kept (id INTEGER, v VARCHAR(200))",
                          "INSERT INTO kept WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n"
                          " WHERE x < 3000) SELECT x, printf('%0200d', x) FROM n"})
    ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(s, sql))) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
  ASSERT_EQ(qcl_exec_direct(s, "SELECT count(*), sum(id), min(v), max(v) FROM kept"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(s, nullptr), ZSQL_SUCCESS);
  char text[256];
  qcl_length length = 0;
  std::vector<std::string> got;
  // Columns are numbered from 1. The 256-byte buffer holds a 200-character value and its
  // terminator.
  for (uint16_t c = 1; c <= 4; c++) {
    ASSERT_EQ(qcl_get_data(s, c, ZSQL_C_CHAR, text, sizeof(text), &length), ZSQL_SUCCESS);
    got.emplace_back(text);
  }
  // Worked values: count 3000; sum 1+…+3000 = 3000·3001/2 = 4501500. printf('%0200d', 1) gives 199
  // zeros and "1"; for 3000 it gives 196 zeros and "3000". Because every value has the same width,
  // text order matches number order for min and max.
  EXPECT_EQ(got, (std::vector<std::string>{"3000", "4501500", std::string(199, '0') + "1",
                                           std::string(196, '0') + "3000"}));
  qcl_free_stmt(s);
  qcl_logout(con);
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open((data_root() + "/oldhost/OLDUSER.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt *st = nullptr;
  // Reads the file's page size directly. 4096 shows the file kept SQLite's default after all those
  // inserts.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 4096);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// With the slow hash made to fail (test hook), a login can pass only from
// what the process remembers of an earlier successful login.
TEST_F(Login, RepeatLoginsSkipTheSlowHashUntilTheAccountChanges) {
  make_old_server();
  std::string r = "--root '" + data_root() + "' ";
  // The second argument is fed to the tool as the typed password, ending with a newline.
  ASSERT_EQ(admin(r + "create-user oldhost REPEATER", "first pw\n"), 0);
  ASSERT_EQ(admin(r + "create-user oldhost TWIN", "first pw\n"), 0);
  ASSERT_EQ(admin(r + "create-user oldhost DONOR", "second pw\n"), 0);
  ASSERT_EQ(admin(r + "create-user localhost REPEATER", "first pw\n"), 0);
  std::string state;
  // This first login goes through the slow hash and succeeds, so the process remembers it.
  EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "first pw"), ZSQL_SUCCESS);
  {
    // From here the slow hash fails, so only a remembered login can pass.
    Hook slow_hash_fails("slow_password_hash=-1");
    EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "first pw"), ZSQL_SUCCESS);
    // The lower-case name maps to the same remembered account.
    EXPECT_EQ(login_once(env, "oldhost", 5240, "repeater", "first pw"), ZSQL_SUCCESS);
    // Not remembered: a wrong password, another account with the same
    // password, an unknown account, the same account on another server.
    EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "first pw ", &state), ZSQL_ERROR);
    EXPECT_EQ(state, "28000");
    EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "", &state), ZSQL_ERROR);
    // TWIN has the same password but was never logged into, so what is remembered is tied to the
    // account, not to the password.
    EXPECT_EQ(login_once(env, "oldhost", 5240, "TWIN", "first pw"), ZSQL_ERROR);
    EXPECT_EQ(login_once(env, "oldhost", 5240, "NOBODY", "first pw"), ZSQL_ERROR);
    // Same name and password, but on the other server, so it is not remembered.
    EXPECT_EQ(login_once(env, "localhost", 5236, "REPEATER", "first pw"), ZSQL_ERROR);
  }
  // The password changes (the entry of DONOR, "second pw", is copied).
  catalog_sql("oldhost",
              "UPDATE users SET salt = (SELECT salt FROM users WHERE name = 'DONOR'),"
              " hash = (SELECT hash FROM users WHERE name = 'DONOR') WHERE name = 'REPEATER'");
  {
    Hook slow_hash_fails("slow_password_hash=-1");
    // Both logins fail: the old entry no longer matches the account, and the new password has not
    // been remembered yet.
    EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "first pw"), ZSQL_ERROR);
    EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "second pw"), ZSQL_ERROR);
  }
  // With the hook gone, the slow hash runs: the old password fails and "second pw" passes and is
  // remembered.
  EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "first pw"), ZSQL_ERROR);
  EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "second pw"), ZSQL_SUCCESS);
  // Only the iteration count changes: the slow way again.
  catalog_sql("oldhost", "UPDATE users SET iterations = iterations + 1 WHERE name = 'REPEATER'");
  {
    Hook slow_hash_fails("slow_password_hash=-1");
    EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "second pw"), ZSQL_ERROR);
  }
  // With the count put back, the account matches the entry remembered when "second pw" passed, so
  // the login passes without the slow hash.
  catalog_sql("oldhost", "UPDATE users SET iterations = iterations - 1 WHERE name = 'REPEATER'");
  // This hook lasts to the end of the test; its destructor clears the variable.
  Hook slow_hash_fails("slow_password_hash=-1");
  EXPECT_EQ(login_once(env, "oldhost", 5240, "REPEATER", "second pw"), ZSQL_SUCCESS);
}

// Both accounts are logged into once beforehand, so they are remembered. Each of the six threads
// then makes 30 logins at the same time as the others.
TEST_F(Login, RepeatLoginsFromManyThreads) {
  make_old_server();
  std::string r = "--root '" + data_root() + "' ";
  ASSERT_EQ(admin(r + "create-user oldhost THREADED", "threads pw\n"), 0);
  ASSERT_EQ(login_once(env, "oldhost", 5240, "THREADED", "threads pw"), ZSQL_SUCCESS);
  ASSERT_EQ(login_once(env, "localhost", 5236, "QKOTHER", other_password), ZSQL_SUCCESS);
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the counts need no lock.
  std::vector<int> failures(6, 0);
  for (int t = 0; t < 6; t++) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; i++) {
        // Thread 5 is odd, so its wrong logins go to oldhost, at i = 0, 10 and 20: three logins
        // that must fail and take the slow path.
        bool wrong = t == 5 && i % 10 == 0;  // a few slow, wrong ones between
        qcl_return_code rc =
            t % 2 ? login_once(env, "oldhost", 5240, "THREADED", wrong ? "nope" : "threads pw")
                  : login_once(env, "localhost", 5236, "QKOTHER", other_password);
        if (rc != (wrong ? ZSQL_ERROR : ZSQL_SUCCESS)) failures[t]++;
      }
    });
  }
  for (auto &th : threads) th.join();
  for (int t = 0; t < 6; t++) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

// Each bad command must exit with a non-zero status: an existing server or user, a path escape, a
// port above 65535, a name with a space, an empty password, an unknown server, or an unknown
// command.
TEST_F(Login, AdminToolRefusesBadInput) {
  std::string r = "--root '" + data_root() + "' ";
  EXPECT_NE(admin(r + "create-server localhost"), 0);          // exists
  EXPECT_NE(admin(r + "create-server ../evil"), 0);
  EXPECT_NE(admin(r + "create-server ok --port 70000"), 0);
  EXPECT_NE(admin(r + "create-user localhost QKTEST", "x\n"), 0);  // exists
  EXPECT_NE(admin(r + "create-user localhost 'A B'", "x\n"), 0);
  EXPECT_NE(admin(r + "create-user localhost EMPTYPW", "\n"), 0);
  EXPECT_NE(admin(r + "create-user nosuch U1", "x\n"), 0);
  EXPECT_NE(admin(r + "create-schema localhost 'x/../y'"), 0);
  EXPECT_NE(admin(r + "frobnicate"), 0);
  // A new server on a port of its own must then accept a login at once.
  EXPECT_EQ(admin(r + "create-server second --port 6000"), 0);
  EXPECT_EQ(admin(r + "create-user second U1", "pw one\n"), 0);
  qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(intptr_t{6000}), 0);
  EXPECT_EQ(qcl_login(con, "second", "U1", "pw one"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
}

// The table is created while autocommit is on, so it survives; only the insert belongs to the open
// transaction.
TEST_F(Login, LogoutWithOpenTransactionFailsUntilRolledBack) {
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  qcl_stmt_handle s;
  ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(s, "CREATE TABLE lt(a INTEGER)"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(s, "INSERT INTO lt VALUES(1)"), ZSQL_SUCCESS);
  // Logout is refused with 25000 while that transaction is open.
  EXPECT_EQ(qcl_logout(con), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, con), "25000");
  EXPECT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  // logged in again, the insert was rolled back
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  // The statement handle is reused on the same connection after logging in again.
  ASSERT_EQ(qcl_exec_direct(s, "SELECT COUNT(*) FROM lt"), ZSQL_SUCCESS);
  int64_t n = -1;
  qcl_length ind;
  ASSERT_EQ(qcl_fetch(s, nullptr), ZSQL_SUCCESS);
  // 8 is the size of the int64_t target.
  ASSERT_EQ(qcl_get_data(s, 1, ZSQL_C_BIGINT, &n, 8, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(n, 0);
}

// The SSL password can be set but never read back.
TEST_F(Login, SslPathMustExistAndPasswordIsNeverShown) {
  const char *pwd = "ssl-secret";
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_SSL_PWD, const_cast<char *>(pwd), ZSQL_NTS), ZSQL_SUCCESS);
  char buf[256];
  EXPECT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_SSL_PWD, buf, sizeof buf, nullptr), ZSQL_ERROR);
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_SSL_PATH, const_cast<char *>("/no/such/dir"), ZSQL_NTS), ZSQL_SUCCESS);
  // A missing SSL directory fails the login, and the message must not contain the SSL password.
  EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_ERROR);
  EXPECT_EQ(message(ZSQL_HANDLE_CON, con).find(pwd), std::string::npos);
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_SSL_PATH, const_cast<char *>("/tmp"), ZSQL_NTS), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  // The connection status text must name the user and contain neither password.
  char status[1024];
  ASSERT_TRUE(QCL_SUCCEEDED(qcl_get_diag_field(ZSQL_HANDLE_CON, con, 0, ZSQL_DIAG_CONNECTION_STATUS, status,
                                               sizeof status, nullptr)));
  EXPECT_EQ(std::string(status).find(pwd), std::string::npos);
  EXPECT_EQ(std::string(status).find(password), std::string::npos);
  EXPECT_NE(std::string(status).find("QKTEST"), std::string::npos);
}

TEST_F(Login, KilledSessionIsDeadUntilNewLogin) {
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  int32_t dead = -1;
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CONNECTION_DEAD, &dead, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(dead, 0);
  qcl_stmt_handle s;
  ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  // The probe on a live session: missing table, nothing dropped.
  EXPECT_EQ(qcl_exec_direct(s, "DROP TABLE QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, s), "42S02");
  // This statement kills the session. From then on the dead attribute reads 1 and every statement,
  // the probe and commit all fail, with a SQLSTATE other than 42S02.
  EXPECT_EQ(qcl_exec_direct(s, "QKTEST KILL SESSION"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CONNECTION_DEAD, &dead, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(qcl_exec_direct(s, "SELECT 1"), ZSQL_ERROR);
  EXPECT_EQ(qcl_exec_direct(s, "DROP TABLE QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706"), ZSQL_ERROR);
  EXPECT_NE(sqlstate(ZSQL_HANDLE_STMT, s), "42S02");
  EXPECT_EQ(qcl_commit(con), ZSQL_ERROR);
  // Logging in again on the same connection revives it, and the old statement handle works again.
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CONNECTION_DEAD, &dead, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(dead, 0);
  EXPECT_EQ(qcl_exec_direct(s, "SELECT 1"), ZSQL_SUCCESS);
}

// Another process changes an account's password, then removes the account
// (qkqcl-admin): a login this process remembers passes no more.
TEST_F(Login, AccountChangesByAnotherProcessEndRememberedLogins) {
  std::string r = "--root '" + data_root() + "' ";
  // The account is made by a separate process, the admin tool, not through this process's client.
  ASSERT_EQ(admin(r + "create-user localhost CHANGER", "old pw\n"), 0);
  ASSERT_EQ(login_once(env, "localhost", 5236, "CHANGER", "old pw"), ZSQL_SUCCESS);
  {
    Hook slow_hash_fails("slow_password_hash=-1");
    ASSERT_EQ(login_once(env, "localhost", 5236, "CHANGER", "old pw"), ZSQL_SUCCESS);  // remembered
  }
  // The password is changed by another process. The remembered login must still fail, so a
  // remembered entry is checked against the catalog as it is now.
  ASSERT_EQ(admin(r + "set-password localhost CHANGER", "new pw\n"), 0);
  std::string state;
  {
    Hook slow_hash_fails("slow_password_hash=-1");
    EXPECT_EQ(login_once(env, "localhost", 5236, "CHANGER", "old pw", &state), ZSQL_ERROR);
    EXPECT_EQ(state, "28000");
  }
  EXPECT_EQ(login_once(env, "localhost", 5236, "CHANGER", "old pw"), ZSQL_ERROR);
  EXPECT_EQ(login_once(env, "localhost", 5236, "CHANGER", "new pw"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(con, "localhost", "CHANGER", "new pw"), ZSQL_SUCCESS);
  qcl_stmt_handle s = nullptr;
  ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  // This table lets the test check that the schema outlives dropping the account.
  ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(s, "CREATE TABLE IF NOT EXISTS kept(a INTEGER)")));
  ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  // After the drop, the remembered login and the slow path both fail with 28000.
  ASSERT_EQ(admin(r + "drop-user localhost CHANGER"), 0);
  {
    Hook slow_hash_fails("slow_password_hash=-1");
    EXPECT_EQ(login_once(env, "localhost", 5236, "CHANGER", "new pw", &state), ZSQL_ERROR);
    EXPECT_EQ(state, "28000");
  }
  EXPECT_EQ(login_once(env, "localhost", 5236, "CHANGER", "new pw", &state), ZSQL_ERROR);
  EXPECT_EQ(state, "28000");
  // Unknown accounts and bad input fail; the dropped user's schema stays
  // and is the user's own again when the account is made again.
  EXPECT_NE(admin(r + "set-password localhost CHANGER", "x\n"), 0);
  EXPECT_NE(admin(r + "drop-user localhost CHANGER"), 0);
  EXPECT_NE(admin(r + "set-password localhost QKTEST", "\n"), 0);
  EXPECT_NE(admin(r + "drop-user nosuch QKTEST"), 0);
  // Making the account again gives it back its old schema, where the table "kept" still exists.
  ASSERT_EQ(admin(r + "create-user localhost CHANGER", "third pw\n"), 0);
  ASSERT_EQ(qcl_login(con, "localhost", "CHANGER", "third pw"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(s, "SELECT * FROM kept"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, s);
  qcl_logout(con);
}

// A data root the process may not read: the login names the server and the
// system's reason, and not the data root. Run in a child process without
// the right to read it (an unprivileged user when this runs as root).
TEST_F(Login, AServerThatCannotBeReadSaysWhy) {
  // Prepares the data root before forking, so the child does not do it.
  data_root();
  int out[2];
  // The child reports its results through this pipe.
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(out[0]);
    std::string result;
    // As root, the child first drops its group and then its user, since once the user is
    // unprivileged the group can no longer be changed. If either call fails, the child reports a
    // skip.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      result = "skip: cannot become an unprivileged user";
    } else {
      qcl_env_handle e = nullptr;
      qcl_con_handle h = nullptr;
      qcl_alloc_env(&e);
      qcl_alloc_con(e, &h);
      for (const char *host : {"localhost", "nosuchhost"}) {
        qcl_return_code rc = qcl_login(h, host, "QKTEST", password);
        result += std::to_string(rc) + " " + sqlstate(ZSQL_HANDLE_CON, h) + " " + message(ZSQL_HANDLE_CON, h) + "\n";
      }
    }
    // _exit ends the child without running exit handlers or the test framework's teardown.
    ssize_t ignored = write(out[1], result.data(), result.size());
    (void)ignored;
    _exit(0);
  }
  // The parent closes its write end so that read returns 0 once the child has exited.
  close(out[1]);
  // Not running as root, the parent takes away every permission on the data root instead.
  if (geteuid() != 0) chmod(data_root().c_str(), 0);
  std::string got;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) got.append(buf, (size_t)n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The mode is restored before the checks, so the final login and later tests can read the root
  // again.
  if (geteuid() != 0) chmod(data_root().c_str(), 0700);
  if (got.compare(0, 5, "skip:") == 0) GTEST_SKIP() << got;
  // The same text is expected for an existing and an unknown server: the server name and the
  // system's reason, each on its own line.
  EXPECT_EQ(got,
            "-1 08001 Cannot open server localhost: Permission denied\n"
            "-1 08001 Cannot open server nosuchhost: Permission denied\n");
  // The data root's path must not appear in the output.
  EXPECT_EQ(got.find(data_root()), std::string::npos);
  // Readable again, the server is there.
  EXPECT_EQ(login_once(env, "localhost", 5236, "QKTEST", password), ZSQL_SUCCESS);
}

// Logins to servers that do not exist leave nothing behind in the process.
TEST_F(Login, UnknownServerNamesAreNotRemembered) {
  // 500 warm-up logins do their one-time allocations before the heap is measured.
  for (int i = 0; i < 500; i++) login_once(env, ("warmup-" + std::to_string(i)).c_str(), 5236, "QKTEST", password);
  size_t before = heap_in_use();
  // Each of 20000 unknown names must fail with 08001.
  for (int i = 0; i < 20000; i++) {
    std::string state;
    ASSERT_EQ(login_once(env, ("absent-" + std::to_string(i)).c_str(), 5236, "QKTEST", password, &state), ZSQL_ERROR);
    ASSERT_EQ(state, "08001");
  }
  size_t after = heap_in_use();
  // The limit of 256 KiB over 20000 names allows about 13 bytes per name, so keeping even a short
  // entry for each name would exceed it.
  EXPECT_LT(after, before + 256 * 1024) << "the heap grew by " << (after - before) << " bytes";
}

}  // namespace
