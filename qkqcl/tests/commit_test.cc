// A transaction that wrote several schemas commits in all of them or in
// none, also when the commit fails on a full disk: on a small file system of
// its own, filled, a commit whose first schema's log has room and whose
// second's has none keeps nothing.
#include "qkqcl_fixture.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A 24 MiB tmpfs with a server "tiny" (user U, schemas X and Y), mounted
// for the test and detached after it; its sessions log in with the data
// root set to it.
struct FullDisk : ::testing::Test {
  std::string root, skip_reason;
  std::string saved_root;
  qcl_env_handle env = nullptr;
  qcl_con_handle con = nullptr;
  qcl_stmt_handle stmt = nullptr;

  void SetUp() override {
    data_root();
    saved_root = std::getenv("QKQCL_DATA_ROOT");
    std::string tmpl = saved_root + "/tmpfs-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    root = buf.data();
    if (mount("tmpfs", root.c_str(), "tmpfs", 0, "size=24m,mode=0700") != 0) {
      skip_reason = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
                    "; mounting needs root or CAP_SYS_ADMIN)";
      rmdir(root.c_str());
      root.clear();
      return;
    }
    std::string r = "--root '" + root + "' ";
    ASSERT_EQ(admin(r + "create-server tiny"), 0);
    ASSERT_EQ(admin(r + "create-user tiny U", "pw\n"), 0);
    ASSERT_EQ(admin(r + "create-schema tiny X"), 0);
    ASSERT_EQ(admin(r + "create-schema tiny Y"), 0);
    setenv("QKQCL_DATA_ROOT", root.c_str(), 1);
    ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(con, "tiny", "U", "pw"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
    ASSERT_EQ(qcl_alloc_stmt(con, &stmt), ZSQL_SUCCESS);
  }
  void TearDown() override {
    if (con != nullptr) {
      qcl_rollback(con);
      qcl_logout(con);
    }
    qcl_free_env(env);
    setenv("QKQCL_DATA_ROOT", saved_root.c_str(), 1);
    if (!root.empty()) {
      umount2(root.c_str(), MNT_DETACH);
      rmdir(root.c_str());
    }
  }
  void exec(const std::string &sql) {
    qcl_return_code rc = qcl_exec_direct(stmt, sql.c_str());
    ASSERT_TRUE(rc == ZSQL_SUCCESS || rc == ZSQL_NO_DATA) << sql << ": " << message(ZSQL_HANDLE_STMT, stmt);
    qcl_close_cursor(stmt);
  }
  std::string count(const char *table) {
    EXPECT_EQ(qcl_exec_direct(stmt, (std::string("SELECT count(*) FROM ") + table).c_str()), ZSQL_SUCCESS);
    char buf[32] = "";
    qcl_length ind = 0;
    EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
    qcl_get_data(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &ind);
    qcl_close_cursor(stmt);
    return buf;
  }
  // The first of the schemas to commit has its log checkpointed (its next
  // commit reuses the log's space; `table` holds 50 rows); then the file
  // system is filled to its last byte.
  void fill_disk(const char *schema, const char *table) {
    exec("CREATE TABLE X.T(v BLOB); CREATE TABLE Y.T(v BLOB); CREATE TABLE log(v BLOB)");
    for (int i = 0; i < 50; i++) exec(std::string("INSERT INTO ") + table + " VALUES (randomblob(4000))");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((root + "/tiny/" + schema + ".db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    int fd = open((root + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::vector<char> block(65536, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    for (char *b = block.data(); write(fd, b, 1) > 0;) {
    }
    close(fd);
  }
  void free_disk() { unlink((root + "/filler").c_str()); }
};

TEST_F(FullDisk, ACommitOverTwoSchemasKeepsNothingWhenItFails) {
  if (root.empty()) GTEST_SKIP() << skip_reason;
  // X commits before Y (it was attached first).
  fill_disk("X", "X.T");
  const struct {
    const char *how;
    bool by_sql;
  } commits[] = {{"qcl_commit", false}, {"COMMIT", true}};
  for (const auto &c : commits) {
    SCOPED_TRACE(c.how);
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
              ZSQL_SUCCESS);
    exec("INSERT INTO X.T VALUES (randomblob(3000))");
    exec("INSERT INTO Y.T VALUES (randomblob(3000))");
    if (c.by_sql) {
      EXPECT_EQ(qcl_exec_direct(stmt, "COMMIT"), ZSQL_ERROR);
      EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("database or disk is full"), std::string::npos)
          << message(ZSQL_HANDLE_STMT, stmt);
    } else {
      EXPECT_EQ(qcl_commit(con), ZSQL_ERROR);
      EXPECT_NE(message(ZSQL_HANDLE_CON, con).find("database or disk is full"), std::string::npos)
          << message(ZSQL_HANDLE_CON, con);
    }
    EXPECT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_ON}), 0),
              ZSQL_SUCCESS);
    EXPECT_EQ(count("X.T"), "50");
    EXPECT_EQ(count("Y.T"), "0");
  }
  // With room again, the same transaction commits in both.
  free_disk();
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  exec("INSERT INTO X.T VALUES (randomblob(3000))");
  exec("INSERT INTO Y.T VALUES (randomblob(3000))");
  EXPECT_EQ(qcl_commit(con), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  EXPECT_EQ(count("X.T"), "51");
  EXPECT_EQ(count("Y.T"), "1");
}

// Where a commit fails after a schema's commit went through (the process
// stopping between two files' commits is one such failure, which nothing
// before the commit can foresee; a test build lets the commit run without
// the steps before it), the error names the schemas that committed.
TEST_F(FullDisk, AFailedCommitNamesTheSchemasThatCommitted) {
  if (root.empty()) GTEST_SKIP() << skip_reason;
  fill_disk("X", "X.T");
  setenv("QKQCL_TEST_FAIL", "prepare_commit=0", 1);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  exec("INSERT INTO X.T VALUES (randomblob(3000))");
  exec("INSERT INTO Y.T VALUES (randomblob(3000))");
  EXPECT_EQ(qcl_commit(con), ZSQL_ERROR);
  unsetenv("QKQCL_TEST_FAIL");
  const std::string text = message(ZSQL_HANDLE_CON, con);
  EXPECT_NE(text.find("database or disk is full"), std::string::npos) << text;
  EXPECT_NE(text.find("went through before the failure in schema X;"), std::string::npos) << text;
  EXPECT_EQ(count("X.T"), "51");
  EXPECT_EQ(count("Y.T"), "0");
}

// Only the statement that ends a transaction commits it: a RELEASE of a
// savepoint inside it commits nothing, so the full disk does not fail it, and
// the transaction stays open for the script to end. The RELEASE of the
// outermost savepoint of a transaction that SAVEPOINT opened commits, all or
// nothing.
TEST_F(FullDisk, AReleaseInsideATransactionCommitsNothing) {
  if (root.empty()) GTEST_SKIP() << skip_reason;
  fill_disk("X", "X.T");
  const struct {
    const char *open, *inner, *release, *end;
    bool end_fails;
  } cases[] = {
      {"BEGIN", "SAVEPOINT a", "RELEASE a", "ROLLBACK", false},
      {"BEGIN", "SAVEPOINT a; SAVEPOINT b", "RELEASE SAVEPOINT A", "ROLLBACK", false},
      {"SAVEPOINT o", "SAVEPOINT a", "RELEASE \"a\"", "ROLLBACK", false},
      {"SAVEPOINT a", "SAVEPOINT a", "RELEASE a", "ROLLBACK TO a", false},
      {"SAVEPOINT o", "SAVEPOINT a", "RELEASE a", "RELEASE o", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.open) + " / " + c.inner + " / " + c.release + " / " + c.end);
    exec(c.open);
    exec("INSERT INTO X.T VALUES (randomblob(3000))");
    exec(c.inner);
    exec("INSERT INTO Y.T VALUES (randomblob(3000))");
    EXPECT_EQ(qcl_exec_direct(stmt, c.release), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
    int32_t open = -1;
    EXPECT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_IN_TRANSACTION, &open, 0, nullptr), ZSQL_SUCCESS);
    EXPECT_EQ(open, 1);
    if (c.end_fails) {
      EXPECT_EQ(qcl_exec_direct(stmt, c.end), ZSQL_ERROR);
      EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("rolled back in every schema"), std::string::npos)
          << message(ZSQL_HANDLE_STMT, stmt);
    } else {
      EXPECT_EQ(qcl_exec_direct(stmt, c.end), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
    }
    qcl_rollback(con);
    EXPECT_EQ(count("X.T"), "50");
    EXPECT_EQ(count("Y.T"), "0");
  }
}

// In manual-commit mode the transaction is open before a script's first
// SAVEPOINT: its RELEASE commits nothing, and the commit that stores the
// work is all or nothing.
TEST_F(FullDisk, ManualCommitModeCommitsAtTheCommitOnly) {
  if (root.empty()) GTEST_SKIP() << skip_reason;
  fill_disk("X", "X.T");
  set_autocommit(con, false);
  exec("SAVEPOINT a");
  exec("INSERT INTO X.T VALUES (randomblob(3000))");
  exec("INSERT INTO Y.T VALUES (randomblob(3000))");
  EXPECT_EQ(qcl_exec_direct(stmt, "RELEASE a"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  EXPECT_EQ(qcl_commit(con), ZSQL_ERROR);
  EXPECT_NE(message(ZSQL_HANDLE_CON, con).find("rolled back in every schema"), std::string::npos)
      << message(ZSQL_HANDLE_CON, con);
  EXPECT_EQ(count("X.T"), "50");
  EXPECT_EQ(count("Y.T"), "0");
}

// In autocommit mode a statement writes two schemas through a TEMP trigger
// (on another schema's table, writing the session's own): its commit is all
// or nothing too.
TEST_F(FullDisk, AStatementWritingTwoSchemasKeepsNothingWhenItsCommitFails) {
  if (root.empty()) GTEST_SKIP() << skip_reason;
  // The session's own schema commits first.
  fill_disk("U", "log");
  exec("CREATE TEMP TRIGGER copy AFTER INSERT ON Y.T BEGIN INSERT INTO log VALUES (new.v); END");
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO Y.T VALUES (randomblob(3000))"), ZSQL_ERROR);
  EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("database or disk is full"), std::string::npos)
      << message(ZSQL_HANDLE_STMT, stmt);
  EXPECT_EQ(count("log"), "50");
  EXPECT_EQ(count("Y.T"), "0");
  free_disk();
  exec("INSERT INTO Y.T VALUES (randomblob(3000))");
  EXPECT_EQ(count("log"), "51");
  EXPECT_EQ(count("Y.T"), "1");
}

// A commit over two schemas leaves the process's locks on each schema's
// shared index as SQLite holds them: another session of the process that
// reads keeps its snapshot, so another process cannot restart the log under
// it (the restart waits for that reader).
struct CommitLocks : Session {};

TEST_F(CommitLocks, ACommitOverTwoSchemasKeepsTheProcesssLocks) {
  exec("DROP TABLE IF EXISTS lk; DROP TABLE IF EXISTS SALES.lk");
  exec("CREATE TABLE lk(v INTEGER); CREATE TABLE SALES.lk(v INTEGER); INSERT INTO lk VALUES (1)");
  // A reader of the process, inside a transaction.
  qcl_con_handle reader = nullptr;
  qcl_stmt_handle rs = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &reader), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(reader, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_set_con_attr(reader, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(reader, &rs), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(rs, "SELECT count(*) FROM lk"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_close_cursor(rs), ZSQL_SUCCESS);
  // This session writes both schemas and commits.
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  exec("INSERT INTO lk VALUES (2); INSERT INTO SALES.lk VALUES (2)");
  ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_ON}), 0),
            ZSQL_SUCCESS);
  // Another process tries to restart the current schema's log at once.
  EXPECT_EQ(lock_probe(data_root() + "/localhost/QKTEST.db", "restart"), 0)
      << "1: the log was restarted under a reader of this process";
  // The reader's snapshot is whole.
  ASSERT_EQ(qcl_exec_direct(rs, "SELECT count(*) FROM lk"), ZSQL_SUCCESS);
  EXPECT_EQ(rows(rs), (Rows{{"1"}}));
  ASSERT_EQ(qcl_rollback(reader), ZSQL_SUCCESS);
  qcl_logout(reader);
  qcl_free_con(reader);
  exec("DROP TABLE lk; DROP TABLE SALES.lk");
}

}  // namespace
