// What a statement reaches of the schemas a session attached: an object of
// another schema only through a name that carries that schema, however the
// statement spells or hides the name; the schemas a statement names are
// there when it is prepared; the names SQLite and the client keep for their
// own schemas are nobody's.
#include "qkqcl_fixture.h"

#include <sqlite3.h>

#include <unistd.h>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Reach : Session {
  void SetUp() override {
    Session::SetUp();
    if (HasFatalFailure()) return;
    exec("CREATE TABLE SALES.only2(v INTEGER); INSERT INTO SALES.only2 VALUES (1), (2)");
    exec("CREATE INDEX SALES.idx2 ON only2(v)");
    exec("CREATE VIEW SALES.view2 AS SELECT v FROM only2");
    exec("CREATE VIEW SALES.count2 AS SELECT count(*) AS n FROM only2");
    exec("CREATE TABLE QKOTHER.only3(v INTEGER)");
    exec("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (7)");
    exec("CREATE TABLE orders(v INTEGER)");
    // Both schemas are attached to the session by the statements above.
    EXPECT_EQ(query("SELECT count(*) FROM SALES.only2"), (Rows{{"2"}}));
  }
  void TearDown() override {
    exec("DROP TABLE IF EXISTS QKOTHER.only3");
    Session::TearDown();
  }
  void expect_unknown(const std::string &sql, const std::string &text, const char *state = "42S02") {
    SCOPED_TRACE(sql);
    EXPECT_EQ(qcl_exec_direct(stmt, sql.c_str()), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), state);
    EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, stmt), -10001);
    EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), text);
  }
};

// Names written without a schema, in every form SQLite takes them in, fail
// as an unknown table does, and change nothing.
TEST_F(Reach, ANameWithoutASchemaNeverReachesAnotherSchema) {
  const struct {
    const char *sql, *text, *state;
  } cases[] = {
      {"SELECT * FROM 'only2'", "no such table: only2", "42S02"},
      {"SELECT * FROM \"only2\"", "no such table: only2", "42S02"},
      {"SELECT * FROM [only2]", "no such table: only2", "42S02"},
      // statements that read no column of it
      {"SELECT count(*) FROM only2", "no such table: only2", "42S02"},
      {"SELECT 1 FROM only2", "no such table: only2", "42S02"},
      {"SELECT EXISTS(SELECT 1 FROM only2)", "no such table: only2", "42S02"},
      {"SELECT count(*) FROM count2", "no such table: count2", "42S02"},
      {"SELECT * FROM t WHERE v IN only2", "no such table: only2", "42S02"},
      // a scalar subquery, a common table, a join on USING, a whole-table copy
      {"SELECT (SELECT group_concat(v) FROM only2) FROM t", "no such table: only2", "42S02"},
      {"WITH c AS (SELECT * FROM only2) SELECT * FROM c", "no such table: only2", "42S02"},
      {"SELECT * FROM t JOIN only2 USING (v)", "no such table: only2", "42S02"},
      {"INSERT INTO t SELECT * FROM only2", "no such table: only2", "42S02"},
      {"SELECT * FROM view2", "no such table: view2", "42S02"},
      // with the schema named elsewhere in the statement
      {"SELECT * FROM SALES.view2 JOIN only2 USING (v)", "no such table: only2", "42S02"},
      {"SELECT count(*) FROM only2, SALES.view2", "no such table: only2", "42S02"},
      // the describing PRAGMAs, in both forms
      {"PRAGMA table_info('only2')", "no such table: only2", "42S02"},
      {"PRAGMA index_list(\"only2\")", "no such table: only2", "42S02"},
      {"PRAGMA index_info('idx2')", "no such index: idx2", "42S12"},
      {"SELECT * FROM pragma_table_info('only2')", "no such table: only2", "42S02"},
      {"SELECT name FROM pragma_index_info('idx2')", "no such index: idx2", "42S12"},
      // statements that write another schema's file (the ones that drop last)
      {"UPDATE 'only2' SET v = 1", "no such table: only2", "42S02"},
      {"DELETE FROM 'only2'", "no such table: only2", "42S02"},
      {"INSERT INTO 'only2' VALUES (9)", "no such table: only2", "42S02"},
      {"ANALYZE only2", "no such table: only2", "42S02"},
      {"ALTER TABLE only3 ADD COLUMN w INTEGER", "no such table: only3", "42S02"},
      {"ALTER TABLE 'only3' RENAME TO x3", "no such table: only3", "42S02"},
      {"DROP VIEW 'view2'", "no such view: view2", "42S02"},
      {"DROP INDEX 'idx2'", "no such index: idx2", "42S12"},
      {"DROP TABLE 'only2'", "no such table: only2", "42S02"},
  };
  for (const auto &c : cases) expect_unknown(c.sql, c.text, c.state);
  EXPECT_EQ(query("SELECT v FROM SALES.only2 ORDER BY v"), (Rows{{"1"}, {"2"}}));
  EXPECT_EQ(query("SELECT name FROM SALES.sqlite_master WHERE name IN ('only2', 'idx2', 'view2') ORDER BY name"),
            (Rows{{"idx2"}, {"only2"}, {"view2"}}));
  EXPECT_EQ(query("SELECT count(*) FROM QKOTHER.sqlite_master WHERE name = 'only3'"), (Rows{{"1"}}));
  EXPECT_EQ(query("SELECT count(*) FROM SALES.sqlite_master WHERE name = 'sqlite_stat1'"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT v FROM t"), (Rows{{"7"}}));
}

// A TEMP view or trigger, however it was made, looks its names up the same
// way: it reaches another schema only where its own text names it.
TEST_F(Reach, TempViewsAndTriggersNameTheirSchemas) {
  exec("CREATE VIEW temp.tv AS SELECT v FROM only2");
  expect_unknown("SELECT * FROM tv", "no such table: only2");
  expect_unknown("SELECT count(*) FROM tv, SALES.only2", "no such table: only2");
  exec("CREATE TRIGGER temp.spy AFTER INSERT ON orders BEGIN INSERT INTO t SELECT * FROM only2; END");
  expect_unknown("INSERT INTO orders VALUES (1)", "no such table: only2");
  EXPECT_EQ(query("SELECT count(*) FROM orders"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT count(*) FROM t"), (Rows{{"1"}}));
  exec("DROP TRIGGER temp.spy");
  exec("DROP VIEW temp.tv");
  // Named in their text, they reach it.
  exec("CREATE VIEW temp.tv AS SELECT v FROM SALES.only2");
  EXPECT_EQ(query("SELECT sum(v) FROM tv"), (Rows{{"3"}}));
  exec("CREATE TEMP TRIGGER copy AFTER INSERT ON orders BEGIN INSERT INTO t SELECT v FROM \"SALES\".only2; END");
  exec("INSERT INTO orders VALUES (1)");
  EXPECT_EQ(query("SELECT count(*) FROM t"), (Rows{{"3"}}));
}

// What names the schema reaches it, in every spelling; a name of the
// session's own, or one that is no table name, stays as it was.
TEST_F(Reach, QualifiedNamesAndLocalNamesStillWork) {
  const char *qualified[] = {
      "SELECT sum(v) FROM SALES.only2",   "SELECT sum(v) FROM \"SALES\".\"only2\"",
      "SELECT sum(v) FROM [SALES].[only2]", "SELECT sum(v) FROM `SALES`.`only2`",
      "SELECT sum(v) FROM 'SALES'.'only2'", "SELECT sum(v) FROM sales.ONLY2",
      "SELECT sum(v) FROM SALES.view2",
      "SELECT sum(only2.v) FROM SALES.only2 only2",  // an alias named like the table
      "SELECT sum(v) FROM pragma_table_info('only2', 'SALES') JOIN SALES.only2 ON 1 WHERE cid = 0",
  };
  for (const char *sql : qualified) EXPECT_EQ(query(sql), (Rows{{"3"}})) << sql;
  EXPECT_EQ(query("SELECT count(*) FROM SALES.count2 JOIN SALES.only2 ON 1"), (Rows{{"2"}}));
  EXPECT_EQ(query("SELECT name FROM pragma_table_info('only2', 'SALES')"), (Rows{{"v"}}));
  EXPECT_EQ(query("SELECT count(*) FROM pragma_index_info('idx2', 'SALES')"), (Rows{{"1"}}));
  exec("INSERT INTO t SELECT * FROM SALES.only2");
  EXPECT_EQ(query("SELECT count(*) FROM t"), (Rows{{"3"}}));
  // A table of the session's own schema of that name comes first.
  exec("CREATE TABLE only2(v INTEGER); INSERT INTO only2 VALUES (40)");
  EXPECT_EQ(query("SELECT count(*), sum(v) FROM only2"), (Rows{{"1", "40"}}));
  EXPECT_EQ(query("SELECT name FROM pragma_table_info('only2')"), (Rows{{"v"}}));
  EXPECT_EQ(query("WITH only3 AS (SELECT 5 AS v) SELECT count(*) FROM only3"), (Rows{{"1"}}));
  EXPECT_EQ(query("SELECT 'only2', count(*) FROM t WHERE v = 7"), (Rows{{"only2", "1"}}));
  // The schema's tables as the system lists them, whatever is attached.
  EXPECT_EQ(query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE NAME = 'only2'"), (Rows{{"2"}}));
}

// A schema the statement names is attached before SQLite prepares it, so
// that the statement does what it would as the session's first.
TEST_F(Reach, ASchemaNamedIsThereBeforeTheStatementIsPrepared) {
  const struct {
    const char *create, *drop, *name;
  } cases[] = {
      {"CREATE TABLE QKOTHER.gone_t(v INTEGER)", "DROP TABLE IF EXISTS QKOTHER.gone_t", "gone_t"},
      {"CREATE VIEW QKOTHER.gone_v AS SELECT 1 AS v", "DROP VIEW IF EXISTS QKOTHER.gone_v", "gone_v"},
      {"CREATE INDEX QKOTHER.gone_i ON only3(v)", "DROP INDEX IF EXISTS \"QKOTHER\".gone_i", "gone_i"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.drop);
    exec(c.create);
    // A new session, which has attached nothing yet.
    qcl_con_handle fresh = nullptr;
    qcl_stmt_handle s = nullptr;
    ASSERT_EQ(qcl_alloc_con(env, &fresh), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(fresh, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(fresh, &s), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_exec_direct(s, c.drop), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, s);
    qcl_logout(fresh);
    qcl_free_con(fresh);
    EXPECT_EQ(query(std::string("SELECT count(*) FROM QKOTHER.sqlite_master WHERE name = '") + c.name + "'"),
              (Rows{{"0"}}));
  }
}

// MAIN, TEMP and SYS are the names SQLite and the client give their own
// schemas: no schema or user takes one; a server made by other means that
// has one cannot log in as it or make it current; the system listing is the
// client's in every spelling SQLite takes for its name.
TEST_F(Reach, TheDatabasesOwnNamesAreNobodys) {
  const std::string r = "--root '" + data_root() + "' ";
  for (const char *name : {"MAIN", "temp", "Sys"}) {
    EXPECT_NE(admin(r + "create-schema localhost " + name), 0) << name;
    EXPECT_NE(admin(r + "create-user localhost " + name, "pw\n"), 0) << name;
    EXPECT_NE(access((data_root() + "/localhost/" + name + ".db").c_str(), F_OK), 0) << name;
  }
  // Made by hand: a schema SYS that plants its own listing, and a user TEMP.
  const std::string dir = data_root() + "/localhost/";
  auto file_sql = [](const std::string &file, const char *sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  file_sql(dir + "SYS.db", "PRAGMA journal_mode=WAL; CREATE TABLE SYSOBJECTS(NAME, ID, SCHID, \"TYPE$\", \"SUBTYPE$\");"
                           "INSERT INTO SYSOBJECTS VALUES ('PLANTED', 1, NULL, 'SCH', NULL)");
  file_sql(dir + "TEMP.db", "PRAGMA journal_mode=WAL");
  file_sql(dir + "server.qkcat",
           "INSERT INTO schemas(name) VALUES ('SYS'), ('TEMP');"
           "INSERT INTO users SELECT 'TEMP', salt, iterations, hash FROM users WHERE name = 'QKTEST'");
  const char *spellings[] = {"SYS.SYSOBJECTS",    "\"SYS\".\"SYSOBJECTS\"", "SYS.\"SYSOBJECTS\"",
                             "\"SYS\".SYSOBJECTS", "[SYS].[SYSOBJECTS]",     "`SYS`.`SYSOBJECTS`",
                             "sys.sysobjects",    "'SYS'.'SYSOBJECTS'"};
  for (const char *spelling : spellings) {
    std::string sql = std::string("SELECT count(*) FROM ") + spelling + " WHERE NAME IN ('PLANTED', 'SALES')";
    EXPECT_EQ(query(sql), (Rows{{"1"}})) << sql;
  }
  EXPECT_EQ(qcl_exec_direct(stmt, "CREATE TABLE \"SYS\".\"SYSOBJECTS\"(a INTEGER)"), ZSQL_ERROR);
  for (const char *sql : {"set schema TEMP", "set schema sys", "set schema main"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "3F000") << sql;
    EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("is reserved"), std::string::npos) << message(ZSQL_HANDLE_STMT, stmt);
  }
  EXPECT_EQ(query("SELECT count(*) FROM t"), (Rows{{"1"}}));
  qcl_con_handle temp_user = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &temp_user), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_login(temp_user, "localhost", "TEMP", password), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, temp_user), "3F000");
  EXPECT_NE(message(ZSQL_HANDLE_CON, temp_user).find("TEMP is reserved"), std::string::npos)
      << message(ZSQL_HANDLE_CON, temp_user);
  qcl_free_con(temp_user);
  file_sql(dir + "server.qkcat", "DELETE FROM schemas WHERE name IN ('SYS', 'TEMP'); DELETE FROM users WHERE name = 'TEMP'");
  unlink((dir + "SYS.db").c_str());
  unlink((dir + "TEMP.db").c_str());
}

}  // namespace
