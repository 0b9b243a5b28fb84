// What the statements of a session may reach: the schemas of its own server
// and nothing else. Statements that would reach other files, the server's
// catalog or the connection's security settings are refused with SQLSTATE
// 42000; the session goes on working, the client's own schema attaching
// included.
#include "qkqcl_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

bool file_exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct Access : Session {
  std::string catalog() const { return data_root() + "/localhost/server.qkcat"; }
  std::string outside(const char *name) const { return data_root() + "/" + name; }

  // Runs `sql` and expects the refusal: ZSQL_ERROR, 42000, a negative native
  // code, a message naming `what`.
  void expect_refused(const std::string &sql, const std::string &what) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(qcl_exec_direct(stmt, sql.c_str()), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42000");
    EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, stmt), -3005);
    std::string msg = message(ZSQL_HANDLE_STMT, stmt);
    EXPECT_NE(msg.find("Access rule violation: " + what), std::string::npos) << msg;
  }
};

TEST_F(Access, StatementsThatLeaveTheServerAreRefused) {
  const std::string cat = catalog();
  const std::string copy = outside("copy.php");
  struct {
    std::string sql, what;
  } cases[] = {
      // other files, the server's catalog among them, in every spelling
      {"ATTACH DATABASE '" + cat + "' AS cat", "ATTACH"},
      {"attach '" + cat + "' as \"SALES2\"", "ATTACH"},
      {"ATTACH 'file:" + cat + "?mode=ro' AS cat", "ATTACH"},
      {"ATTACH DATABASE '" + outside("new.db") + "' AS x", "ATTACH"},
      {"ATTACH ':memory:' AS m", "ATTACH"},
      {"ATTACH 'file::memory:?cache=shared' AS m", "ATTACH"},
      {"ATTACH '' AS t2", "ATTACH"},
      {"ATTACH (SELECT '" + cat + "') AS cat", "ATTACH"},
      // a schema the client attached, and the current one
      {"DETACH DATABASE SALES", "DETACH"},
      {"DETACH QKTEST", "DETACH"},
      // copies of a schema to a file of the caller's choosing
      {"VACUUM INTO '" + copy + "'", "ATTACH"},
      {"VACUUM QKTEST INTO '" + copy + "'", "ATTACH"},
      {"VACUUM", "ATTACH"},
      // settings of files, schema storage and security
      {"PRAGMA writable_schema = 1", "PRAGMA writable_schema"},
      {"PRAGMA writable_schema", "PRAGMA writable_schema"},
      {"PRAGMA trusted_schema = ON", "PRAGMA trusted_schema"},
      {"PRAGMA journal_mode = DELETE", "PRAGMA journal_mode"},
      {"PRAGMA QKTEST.journal_mode = WAL", "PRAGMA journal_mode"},
      {"PRAGMA main.locking_mode = EXCLUSIVE", "PRAGMA locking_mode"},
      {"PRAGMA temp_store_directory = '" + data_root() + "'", "PRAGMA temp_store_directory"},
      {"PRAGMA schema_version = 7", "PRAGMA schema_version"},
      {"PRAGMA user_version = 7", "PRAGMA user_version"},
      {"PRAGMA foreign_keys = OFF", "PRAGMA foreign_keys"},
      {"PRAGMA mmap_size = 0", "PRAGMA mmap_size"},
      {"PRAGMA cell_size_check = 1", "PRAGMA cell_size_check"},
      {"PRAGMA database_list", "PRAGMA database_list"},
      {"SELECT * FROM pragma_database_list", "PRAGMA database_list"},
      {"/* a comment first */ pragma\nJournal_Mode=off", "PRAGMA Journal_Mode"},
      // functions that load code or register pointers
      {"SELECT load_extension('" + outside("x.so") + "')", "function load_extension"},
      {"SELECT fts3_tokenizer('simple')", "function fts3_tokenizer"},
  };
  for (const auto &c : cases) expect_refused(c.sql, c.what);
  EXPECT_FALSE(file_exists(copy));
  EXPECT_FALSE(file_exists(outside("new.db")));
  // Nothing was attached: the catalog's tables stay out of reach.
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT name, hash FROM cat.users"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42S02");
  EXPECT_EQ(query("PRAGMA foreign_keys"), (Rows{{"1"}}));
}

TEST_F(Access, FunctionsThatReachFilesDoNotExist) {
  for (const char *sql : {"SELECT readfile('/etc/passwd')", "SELECT writefile('/tmp/qk-x', 'x')",
                          "SELECT edit('x')", "SELECT * FROM fsdir('/')"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt).substr(0, 2), "42") << sql;
  }
}

TEST_F(Access, ReadingPragmasStayAllowed) {
  exec("CREATE TABLE ap(id INTEGER PRIMARY KEY, name VARCHAR(10) NOT NULL)");
  exec("CREATE INDEX ap_name ON ap(name)");
  exec("CREATE TABLE SALES.ap2(a INTEGER)");
  EXPECT_EQ(query("PRAGMA table_info(ap)"),
            (Rows{{"0", "id", "INTEGER", "0", "<null>", "1"}, {"1", "name", "VARCHAR(10)", "1", "<null>", "0"}}));
  EXPECT_EQ(query("PRAGMA SALES.table_info('ap2')").size(), 1u);
  EXPECT_EQ(query("SELECT name FROM pragma_index_list('ap')"), (Rows{{"ap_name"}}));
  EXPECT_EQ(query("PRAGMA index_info(ap_name)").size(), 1u);
  EXPECT_EQ(query("PRAGMA foreign_key_list(ap)").size(), 0u);
  EXPECT_EQ(query("PRAGMA integrity_check"), (Rows{{"ok"}}));
  EXPECT_EQ(query("PRAGMA user_version"), (Rows{{"0"}}));
  EXPECT_EQ(query("PRAGMA foreign_keys"), (Rows{{"1"}}));
  EXPECT_EQ(query("PRAGMA encoding"), (Rows{{"UTF-8"}}));
}

TEST_F(Access, TheSessionGoesOnAfterARefusal) {
  exec("CREATE TABLE SALES.go(v INTEGER)");
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  exec("INSERT INTO SALES.go VALUES (1)");
  expect_refused("ATTACH DATABASE '" + catalog() + "' AS cat", "ATTACH");
  expect_refused("DETACH SALES", "DETACH");
  // The open transaction and the attached schema are untouched.
  exec("INSERT INTO SALES.go VALUES (2)");
  ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_ON}), 0),
            ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT v FROM SALES.go ORDER BY v"), (Rows{{"1"}, {"2"}}));
  // A refusal in a text of several statements ends the text there and fails it.
  ASSERT_EQ(qcl_exec_direct(stmt, "INSERT INTO SALES.go VALUES (3); VACUUM; INSERT INTO SALES.go VALUES (4)"),
            ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42000");
  EXPECT_EQ(query("SELECT count(*) FROM SALES.go"), (Rows{{"3"}}));
  // The client still attaches schemas itself, switches schemas and reads the catalog.
  exec("set schema SALES");
  EXPECT_EQ(query("SELECT count(*) FROM go"), (Rows{{"3"}}));
  EXPECT_EQ(query("SELECT count(*) FROM QKOTHER.sqlite_master").size(), 1u);
  exec("set schema QKTEST");
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, "SALES", ZSQL_NTS, "go", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 1u);
}

TEST_F(Access, SchemaStorageIsReadOnly) {
  exec("CREATE TABLE ro(a INTEGER)");
  const Rows before = query("SELECT sql FROM sqlite_master WHERE name = 'ro'");
  for (const char *sql : {"UPDATE sqlite_master SET sql = 'CREATE TABLE ro(b)' WHERE name = 'ro'",
                          "DELETE FROM sqlite_master", "INSERT INTO sqlite_dbpage VALUES (1, zeroblob(4096))",
                          "PRAGMA QKTEST.writable_schema = ON"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
  }
  EXPECT_EQ(query("SELECT sql FROM sqlite_master WHERE name = 'ro'"), before);
}

TEST_F(Access, ViewsAndTriggersAreCheckedLikeStatements) {
  exec("CREATE TABLE tv(a INTEGER)");
  // Stored in a schema file, run by whichever session uses them.
  exec("CREATE VIEW vw AS SELECT load_extension('" + outside("x.so") + "') AS x");
  exec("CREATE TRIGGER tg AFTER INSERT ON tv BEGIN SELECT fts3_tokenizer('simple'); END");
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM vw"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42000") << message(ZSQL_HANDLE_STMT, stmt);
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO tv VALUES (1)"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42000");
  EXPECT_EQ(query("SELECT count(*) FROM tv"), (Rows{{"0"}}));
  // A view over another schema of the server is fine.
  exec("CREATE TABLE SALES.tv2(a INTEGER)");
  exec("INSERT INTO SALES.tv2 VALUES (5)");
  exec("CREATE TEMP VIEW tv3 AS SELECT a FROM SALES.tv2");
  EXPECT_EQ(query("SELECT a FROM tv3"), (Rows{{"5"}}));
}

}  // namespace
