// What a statement reaches of the schemas a session attached: an object of
// another schema only through a name that carries that schema, however the
// statement spells or hides the name; the schemas a statement names are
// there when it is prepared; the names SQLite and the client keep for their
// own schemas are nobody's.
#include "qkqcl_fixture.h"

#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <thread>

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
  // A second session of QKTEST.
  void other_session(qcl_con_handle &c, qcl_stmt_handle &s) {
    ASSERT_EQ(qcl_alloc_con(env, &c), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(c, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(c, &s), ZSQL_SUCCESS);
  }
  void end_session(qcl_con_handle c) {
    qcl_logout(c);
    qcl_free_con(c);
  }
  void set_autocommit(intptr_t mode) {
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(mode), 0), ZSQL_SUCCESS);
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
      // joins whose condition alone reads it (no column of it reaches SQLite's authorizer)
      {"SELECT v FROM t JOIN only2 USING (v)", "no such table: only2", "42S02"},
      {"SELECT count(*) FROM t JOIN only2 USING (v)", "no such table: only2", "42S02"},
      {"SELECT v FROM t NATURAL JOIN only2", "no such table: only2", "42S02"},
      {"SELECT t.v FROM t LEFT JOIN only2 USING (v)", "no such table: only2", "42S02"},
      {"INSERT INTO t SELECT t.v FROM t JOIN only2 USING (v)", "no such table: only2", "42S02"},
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
      {"ALTER TABLE only3 RENAME COLUMN v TO w", "no such table: only3", "42S02"},
      {"ALTER TABLE only3 DROP COLUMN v", "no such table: only3", "42S02"},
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

// Nothing of the session's own decides where a name written without a
// schema goes: an object of TEMP under that name, TEMP full, or the name
// being the one the statement creates; SQLite's own tables of another
// schema are no more the session's than its other tables are.
TEST_F(Reach, ANameStopsWhateverTheSessionHoldsOrCreates) {
  exec("CREATE TABLE copy2(v INTEGER); CREATE TABLE SALES.counter(id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)");
  exec("INSERT INTO SALES.counter(v) VALUES (1); ANALYZE SALES.only2");
  exec("CREATE TABLE seqcopy(name, seq); CREATE TABLE statcopy(tbl, idx, stat)");
  exec("CREATE TABLE temp.tt(v); CREATE INDEX temp.only2 ON tt(v)");  // TEMP holds the name, as an index
  exec("CREATE TABLE temp.filler(x); INSERT INTO temp.filler VALUES (randomblob(100000))");
  const struct {
    const char *sql, *text;
  } cases[] = {
      {"SELECT s.* FROM only2 s", "no such table: only2"},
      {"SELECT sales.v FROM only2 sales", "no such table: only2"},
      {"DELETE FROM only2 AS sales WHERE sales.v = 2", "no such table: only2"},
      {"INSERT INTO copy2 SELECT * FROM only2", "no such table: only2"},
      {"SELECT * FROM t JOIN only2 USING (v)", "no such table: only2"},
      {"SELECT EXISTS (SELECT 1 FROM only2)", "no such table: only2"},
      {"SELECT count(*) FROM only2", "no such table: only2"},
      {"CREATE TABLE only2 AS SELECT s.* FROM only2 s", "no such table: only2"},
      {"SELECT count(*) FROM sqlite_sequence", "no such table: sqlite_sequence"},
      {"SELECT * FROM sqlite_sequence", "no such table: sqlite_sequence"},
      {"SELECT * FROM sqlite_stat1", "no such table: sqlite_stat1"},
      {"UPDATE sqlite_sequence AS s SET seq = 1000", "no such table: sqlite_sequence"},
      {"DELETE FROM sqlite_stat1", "no such table: sqlite_stat1"},
      {"INSERT INTO seqcopy SELECT * FROM sqlite_sequence", "no such table: sqlite_sequence"},
      {"INSERT INTO statcopy SELECT * FROM sqlite_stat1", "no such table: sqlite_stat1"},
  };
  for (const auto &c : cases) expect_unknown(c.sql, c.text);
  // DROP ... IF EXISTS of a name only another schema has drops nothing, as
  // in a session that attached nothing.
  exec("DROP TABLE IF EXISTS only2; DROP VIEW IF EXISTS view2; DROP TABLE IF EXISTS sqlite_stat1");
  EXPECT_EQ(query("SELECT count(*) FROM copy2"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT count(*) FROM seqcopy"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT count(*) FROM SALES.view2"), (Rows{{"2"}}));
  EXPECT_EQ(query("SELECT count(*) FROM statcopy"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT count(*) FROM QKTEST.sqlite_master WHERE name = 'only2'"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT v FROM SALES.only2 ORDER BY v"), (Rows{{"1"}, {"2"}}));
  EXPECT_EQ(query("SELECT seq FROM SALES.sqlite_sequence WHERE name = 'counter'"), (Rows{{"1"}}));
  EXPECT_EQ(query("SELECT count(*) FROM SALES.sqlite_stat1"), (Rows{{"1"}}));
  exec("DROP TABLE temp.filler; DROP TABLE temp.tt; DROP TABLE SALES.counter; DROP TABLE SALES.sqlite_stat1");
}

// A table another session makes in an attached schema is stopped too, as
// is one this session makes there, and a rollback takes no name away.
TEST_F(Reach, NamesMadeLaterStopAsWell) {
  qcl_con_handle other = nullptr;
  qcl_stmt_handle os = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &other), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(other, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(other, &os), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(os, "CREATE TABLE SALES.later(v INTEGER); INSERT INTO SALES.later VALUES (5)"), ZSQL_SUCCESS)
      << message(ZSQL_HANDLE_STMT, os);
  expect_unknown("SELECT count(*) FROM later", "no such table: later");
  expect_unknown("SELECT * FROM later", "no such table: later");
  exec("CREATE TABLE SALES.mine(v INTEGER)");
  expect_unknown("INSERT INTO mine VALUES (1)", "no such table: mine");
  // Names read inside a transaction that is rolled back stay.
  set_autocommit(ZSQL_AUTOCOMMIT_OFF);
  EXPECT_EQ(query("SELECT count(*) FROM QKOTHER.only3"), (Rows{{"0"}}));
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  set_autocommit(ZSQL_AUTOCOMMIT_ON);
  expect_unknown("SELECT count(*) FROM only3", "no such table: only3");
  expect_unknown("SELECT count(*) FROM later", "no such table: later");
  EXPECT_EQ(query("SELECT v FROM SALES.later"), (Rows{{"5"}}));
  exec("DROP TABLE SALES.later; DROP TABLE SALES.mine");
  qcl_logout(other);
  qcl_free_con(other);
}

// Another schema's tables named like SQLite's table-valued functions change
// nothing of a statement that does not name that schema, and the catalog
// calls describe what exists whatever tables are called.
TEST_F(Reach, TablesNamedLikeFunctionsStandInForNothing) {
  exec("CREATE TABLE SALES.json_each(a); CREATE TABLE SALES.pragma_table_info(a)");
  exec("CREATE TABLE pragma_table_info(a); CREATE TABLE pragma_index_list(a)");
  EXPECT_EQ(query("SELECT count(*) FROM SALES.json_each"), (Rows{{"0"}}));  // attached, named
  EXPECT_EQ(query("SELECT value FROM json_each('[7, 8]') ORDER BY value"), (Rows{{"7"}, {"8"}}));
  EXPECT_EQ(query("SELECT count(*) FROM pragma_table_info"), (Rows{{"0"}}));  // the session's own table
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, "QKTEST", ZSQL_NTS, "t", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 1u);
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, "SALES", ZSQL_NTS, "only2", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 1u);
  ASSERT_EQ(qcl_statistics(stmt, nullptr, 0, "SALES", ZSQL_NTS, "only2", ZSQL_NTS, ZSQL_INDEX_ALL, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 1u);
  exec("DROP TABLE SALES.json_each; DROP TABLE SALES.pragma_table_info");
  exec("DROP TABLE pragma_table_info; DROP TABLE pragma_index_list");
}

// In a statement that names the schema, a name another schema's table has
// that is also one of SQLite's table-valued functions is the function: the
// table's rows are never read, and the function takes its arguments.
TEST_F(Reach, AFunctionsNameIsTheFunctionWhereItsSchemaIsNamed) {
  exec("CREATE TABLE SALES.json_each(secret); INSERT INTO SALES.json_each VALUES ('S1')");
  exec("CREATE TABLE SALES.pragma_table_info(secret); INSERT INTO SALES.pragma_table_info VALUES ('S2')");
  exec("CREATE TABLE copy(v)");
  for (bool in_transaction : {false, true}) {
    SCOPED_TRACE(in_transaction ? "in a transaction" : "autocommit");
    if (in_transaction) set_autocommit(ZSQL_AUTOCOMMIT_OFF);
    EXPECT_EQ(query("SELECT count(*) FROM json_each, SALES.only2"), (Rows{{"0"}}));
    EXPECT_EQ(query("SELECT j.* FROM t, json_each j, SALES.only2"), (Rows{}));
    EXPECT_EQ(query("SELECT count(*) FROM pragma_table_info, SALES.only2"), (Rows{{"0"}}));
    EXPECT_EQ(query("SELECT value FROM json_each('[7, 8]'), SALES.only2 ORDER BY 1"),
              (Rows{{"7"}, {"7"}, {"8"}, {"8"}}));
    EXPECT_EQ(query("SELECT name FROM pragma_table_info('t'), SALES.only2"), (Rows{{"v"}, {"v"}}));
    EXPECT_EQ(query("SELECT value FROM json_each('[7]')"), (Rows{{"7"}}));
    EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO copy SELECT secret FROM json_each, SALES.only2"), ZSQL_ERROR);
    EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), "no such column: secret");
    EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO json_each VALUES ('x')"), ZSQL_ERROR);
    EXPECT_EQ(query("SELECT count(*) FROM copy"), (Rows{{"0"}}));
    if (in_transaction) {
      ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
      set_autocommit(ZSQL_AUTOCOMMIT_ON);
    }
  }
  EXPECT_EQ(query("SELECT secret FROM SALES.json_each UNION ALL SELECT secret FROM SALES.pragma_table_info"),
            (Rows{{"S1"}, {"S2"}}));
  exec("DROP TABLE SALES.json_each; DROP TABLE SALES.pragma_table_info; DROP TABLE copy");
}

// Whatever table SQLite lets a schema hold (any number of columns, any
// name, any kind), every session can still use the schema, and its name
// written without a schema stays in it.
TEST_F(Reach, EveryTableASchemaHoldsLeavesItUsable) {
  std::string wide = "CREATE TABLE QKOTHER.wide(";
  for (int i = 1; i <= 2000; i++) wide += (i > 1 ? ", c" : "c") + std::to_string(i);
  exec(wide + ")");
  const std::string long_name(200, 'n');
  exec("CREATE TABLE QKOTHER.wr(k PRIMARY KEY, v) WITHOUT ROWID; CREATE TABLE QKOTHER.st(v INTEGER) STRICT");
  exec("CREATE VIRTUAL TABLE QKOTHER.docs USING fts5(body); INSERT INTO QKOTHER.docs VALUES ('secret text')");
  exec("CREATE TABLE QKOTHER.\"odd \"\"name\"\" \xc3\xa9\"(v); CREATE TABLE QKOTHER.ONLY2(v)");
  exec("CREATE TABLE QKOTHER." + long_name + "(v); INSERT INTO QKOTHER.wide(c1, c2000) VALUES (1, 2)");
  // Made by other means: names the client keeps for its own objects.
  const char *own_names[] = {"QK$SEQUENCE", "QK$STATISTICS", "QK$LOAD1", "QK$LOAD2", "QK$LOAD3"};
  {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((data_root() + "/localhost/QKOTHER.db").c_str(), &db), SQLITE_OK);
    for (const char *name : own_names) {
      std::string sql = std::string("CREATE TABLE \"") + name + "\"(v); INSERT INTO \"" + name + "\" VALUES ('S')";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
  }
  qcl_con_handle fresh = nullptr;
  qcl_stmt_handle fs = nullptr;
  other_session(fresh, fs);
  for (qcl_stmt_handle s : {stmt, fs}) {
    SCOPED_TRACE(s == stmt ? "this session" : "a new session");
    auto one = [&](const std::string &sql) {
      EXPECT_EQ(qcl_exec_direct(s, sql.c_str()), ZSQL_SUCCESS) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
      Rows r = rows(s);
      qcl_close_cursor(s);
      return r;
    };
    EXPECT_EQ(one("SELECT count(*) FROM QKOTHER.wide"), (Rows{{"1"}}));
    EXPECT_EQ(one("SELECT 1"), (Rows{{"1"}}));
    EXPECT_EQ(one("SELECT c2000 FROM QKOTHER.wide"), (Rows{{"2"}}));
    EXPECT_EQ(one("SELECT count(*) FROM QKOTHER.docs('secret')"), (Rows{{"1"}}));
    EXPECT_EQ(one("SELECT count(*) FROM QKOTHER.docs_data, QKOTHER.wr, QKOTHER.st"), (Rows{{"0"}}));
    EXPECT_EQ(one("SELECT count(*) FROM SALES.only2"), (Rows{{"2"}}));
    for (const std::string &name : {std::string("wide"), std::string("wr"), std::string("st"), std::string("docs"),
                                    std::string("docs_data"), std::string("docs_content"), long_name}) {
      std::string sql = "SELECT count(*) FROM " + name + ", QKOTHER.wide";
      EXPECT_EQ(qcl_exec_direct(s, sql.c_str()), ZSQL_ERROR) << sql;
      EXPECT_EQ(message(ZSQL_HANDLE_STMT, s), "no such table: " + name);
    }
    EXPECT_EQ(qcl_exec_direct(s, "SELECT * FROM \"odd \"\"name\"\" \xc3\xa9\", QKOTHER.wide"), ZSQL_ERROR);
    EXPECT_EQ(message(ZSQL_HANDLE_STMT, s), "no such table: odd \"name\" \xc3\xa9");
    EXPECT_EQ(qcl_exec_direct(s, "SELECT * FROM docs('secret'), QKOTHER.wide"), ZSQL_ERROR);
    for (const char *name : own_names) {
      std::string sql = std::string("SELECT v FROM \"") + name + "\", QKOTHER.wide";
      EXPECT_EQ(qcl_exec_direct(s, sql.c_str()), ZSQL_ERROR) << sql;
      std::string qualified = std::string("SELECT v FROM QKOTHER.\"") + name + "\"";
      EXPECT_EQ(one(qualified), (Rows{{"S"}})) << qualified;
    }
  }
  end_session(fresh);
  exec("DROP TABLE QKOTHER.wide; DROP TABLE QKOTHER.wr; DROP TABLE QKOTHER.st; DROP TABLE QKOTHER.docs");
  exec("DROP TABLE QKOTHER.\"odd \"\"name\"\" \xc3\xa9\"; DROP TABLE QKOTHER.ONLY2; DROP TABLE QKOTHER." + long_name);
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open((data_root() + "/localhost/QKOTHER.db").c_str(), &db), SQLITE_OK);
  for (const char *name : own_names)
    EXPECT_EQ(sqlite3_exec(db, (std::string("DROP TABLE \"") + name + "\"").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Tables another process makes while the session reads the names of a
// schema are stopped too: the names the session holds are never older
// than the schema version it noted.
TEST_F(Reach, TablesMadeWhileTheNamesAreReadAreStopped) {
  const std::string file = data_root() + "/localhost/SALES.db";
  const int rounds = 12;
  std::atomic<int> made{0};
  std::thread writer([&] {
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return;
    sqlite3_busy_timeout(db, 10000);
    for (int k = 1; k <= rounds; k++) {
      std::string batch = "BEGIN;";
      for (int i = 1; i <= 200; i++) batch += "CREATE TABLE f" + std::to_string(k) + "_" + std::to_string(i) + "(v);";
      batch += "COMMIT; CREATE TABLE b" + std::to_string(k) + "(v); INSERT INTO b" + std::to_string(k) +
               " VALUES ('SECRET')";
      if (sqlite3_exec(db, batch.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) break;
      made = k;
      while (made.load() == k) std::this_thread::yield();  // until the session tried it
    }
    made = rounds + 1;
    // The session needs none of them any more.
    std::string drop = "BEGIN";
    for (int k = 1; k <= rounds; k++) {
      drop += "; DROP TABLE IF EXISTS b" + std::to_string(k);
      for (int i = 1; i <= 200; i++) drop += "; DROP TABLE IF EXISTS f" + std::to_string(k) + "_" + std::to_string(i);
    }
    sqlite3_exec(db, (drop + "; COMMIT").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  for (int k = 1; k <= rounds && made.load() <= rounds; k++) {
    while (made.load() < k) {
      qcl_return_code rc = qcl_exec_direct(stmt, "SELECT count(*) FROM SALES.only2");
      EXPECT_EQ(rc, ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
      qcl_close_cursor(stmt);
      if (rc != ZSQL_SUCCESS) break;
    }
    std::string b = "b" + std::to_string(k);
    expect_unknown("SELECT x.v FROM " + b + " x, SALES.only2 y", "no such table: " + b);
    expect_unknown("INSERT INTO t SELECT x.v FROM " + b + " x, SALES.only2 y", "no such table: " + b);
    if (made.load() == k) made = -k;
  }
  made = rounds + 1;
  writer.join();
  EXPECT_EQ(query("SELECT count(*) FROM t WHERE v = 'SECRET'"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT count(*) FROM SALES.sqlite_master WHERE name LIKE 'f%' OR name LIKE 'b%'"), (Rows{{"0"}}));
}

// A statement prepared while the current schema held a name runs again as
// SQLite prepares it: once another session dropped that table, the name
// another schema still has is unknown, however the statement reads it.
TEST_F(Reach, AStatementPreparedBeforeTheTableWentFindsNoOtherSchemas) {
  exec("CREATE TABLE gone(v); INSERT INTO gone VALUES (1)");
  exec("CREATE TABLE SALES.gone(v); INSERT INTO SALES.gone VALUES (8), (9)");
  const char *texts[] = {"SELECT count(*) FROM gone", "DELETE FROM gone", "SELECT v FROM t JOIN gone USING (v)"};
  std::vector<qcl_stmt_handle> prepared;
  for (const char *text : texts) {
    prepared.push_back(new_stmt());
    ASSERT_EQ(qcl_prepare(prepared.back(), text), ZSQL_SUCCESS) << text;
  }
  qcl_con_handle other = nullptr;
  qcl_stmt_handle os = nullptr;
  other_session(other, os);
  ASSERT_EQ(qcl_exec_direct(os, "DROP TABLE gone"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, os);
  end_session(other);
  for (size_t i = 0; i < prepared.size(); i++) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(qcl_exec(prepared[i]), ZSQL_ERROR);
    EXPECT_EQ(message(ZSQL_HANDLE_STMT, prepared[i]), "no such table: gone");
    qcl_free_stmt(prepared[i]);
  }
  EXPECT_EQ(query("SELECT v FROM SALES.gone ORDER BY v"), (Rows{{"8"}, {"9"}}));
  exec("DROP TABLE SALES.gone");
}

// A prepared statement that another session's change of a schema leaves
// valid runs without the script being told to run it again.
TEST_F(Reach, APreparedStatementOutlivesOtherSessionsChanges) {
  // Prepared before the session attached another schema.
  qcl_con_handle fresh = nullptr;
  qcl_stmt_handle s = nullptr, fs = nullptr;
  other_session(fresh, fs);
  ASSERT_EQ(qcl_alloc_stmt(fresh, &s), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_prepare(s, "SELECT count(*) FROM t"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(fs, "SELECT count(*) FROM SALES.only2"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, fs);
  qcl_close_cursor(fs);
  qcl_con_handle other = nullptr;
  qcl_stmt_handle os = nullptr;
  other_session(other, os);
  const char *changes[] = {"CREATE TABLE other_t(x)", "CREATE TABLE SALES.other_s(x)", "DROP TABLE other_t",
                           "DROP TABLE SALES.other_s"};
  for (const char *change : changes) {
    SCOPED_TRACE(change);
    ASSERT_EQ(qcl_exec_direct(os, change), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, os);
    ASSERT_EQ(qcl_exec(s), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, s);
    EXPECT_EQ(rows(s), (Rows{{"1"}}));
    qcl_close_cursor(s);
  }
  end_session(other);
  end_session(fresh);
}

// ANALYZE given nothing and PRAGMA table_list act on TEMP and the current
// schema, whatever the session has attached.
TEST_F(Reach, StatementsOfEveryDatabaseActOnTheSessionsOwn) {
  exec("CREATE INDEX tv_i ON t(v); CREATE TABLE temp.scratch(x)");
  exec("ANALYZE");
  EXPECT_EQ(query("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 't'"), (Rows{{"1"}}));
  EXPECT_EQ(query("SELECT count(*) FROM SALES.sqlite_master WHERE name = 'sqlite_stat1'"), (Rows{{"0"}}));
  Rows listed = query("PRAGMA table_list");
  Rows expected = query("PRAGMA QKTEST.table_list"), in_temp = query("PRAGMA temp.table_list");
  expected.insert(expected.end(), in_temp.begin(), in_temp.end());
  EXPECT_EQ(listed, expected);
  for (const auto &row : listed) EXPECT_TRUE(row[0] == "QKTEST" || row[0] == "temp") << row[0];
  EXPECT_EQ(query("PRAGMA table_list(only2)"), (Rows{}));
  EXPECT_EQ(query("PRAGMA table_list('t')").size(), 1u);
  exec("DROP INDEX tv_i; DROP TABLE sqlite_stat1; DROP TABLE temp.scratch");
}

// MAIN, TEMP, SYS and QK$NAMES are the names SQLite and the client give
// their own schemas: no schema or user takes one; a server made by other
// means that has one cannot log in as it or make it current; the system
// listing is the client's in every spelling SQLite takes for its name;
// nothing a session lists or reads shows the names database.
TEST_F(Reach, TheDatabasesOwnNamesAreNobodys) {
  const std::string r = "--root '" + data_root() + "' ";
  for (const std::string name : {"MAIN", "temp", "Sys", "QK$NAMES", "qk$Names"}) {
    EXPECT_NE(admin(r + "create-schema localhost '" + name + "'"), 0) << name;
    EXPECT_NE(admin(r + "create-user localhost '" + name + "'", "pw\n"), 0) << name;
    EXPECT_NE(access((data_root() + "/localhost/" + name + ".db").c_str(), F_OK), 0) << name;
  }
  // Made by hand: a schema SYS that plants its own listing, users TEMP and QK$NAMES.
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
  file_sql(dir + "QK$NAMES.db", "PRAGMA journal_mode=WAL");
  file_sql(dir + "server.qkcat",
           "INSERT INTO schemas(name) VALUES ('SYS'), ('TEMP'), ('QK$NAMES');"
           "INSERT INTO users SELECT 'TEMP', salt, iterations, hash FROM users WHERE name = 'QKTEST';"
           "INSERT INTO users SELECT 'QK$NAMES', salt, iterations, hash FROM users WHERE name = 'QKTEST'");
  const char *spellings[] = {"SYS.SYSOBJECTS",    "\"SYS\".\"SYSOBJECTS\"", "SYS.\"SYSOBJECTS\"",
                             "\"SYS\".SYSOBJECTS", "[SYS].[SYSOBJECTS]",     "`SYS`.`SYSOBJECTS`",
                             "sys.sysobjects",    "'SYS'.'SYSOBJECTS'"};
  for (const char *spelling : spellings) {
    std::string sql = std::string("SELECT count(*) FROM ") + spelling + " WHERE NAME IN ('PLANTED', 'SALES')";
    EXPECT_EQ(query(sql), (Rows{{"1"}})) << sql;
  }
  EXPECT_EQ(qcl_exec_direct(stmt, "CREATE TABLE \"SYS\".\"SYSOBJECTS\"(a INTEGER)"), ZSQL_ERROR);
  // The names database, attached since the fixture named SALES.
  EXPECT_EQ(query("SELECT DISTINCT schema FROM pragma_table_list ORDER BY 1"), (Rows{{"QKTEST"}, {"temp"}}));
  EXPECT_EQ(query("SELECT count(*) FROM pragma_table_list('only2')"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT name FROM pragma_table_list('t')"), (Rows{{"t"}}));
  EXPECT_EQ(query("SELECT count(*) FROM pragma_table_list WHERE schema = 'QK$NAMES'"), (Rows{{"0"}}));
  for (const char *sql : {"PRAGMA \"QK$NAMES\".table_list", "SELECT * FROM pragma_table_info('only2', 'QK$NAMES')"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
    EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), "unknown database QK$NAMES") << sql;
  }
  expect_unknown("ANALYZE \"QK$NAMES\"", "no such table: QK$NAMES");
  EXPECT_EQ(qcl_exec_direct(stmt, "ANALYZE qk$names.only2"), ZSQL_ERROR);
  EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), "unknown database qk$names");
  for (const char *sql : {"set schema TEMP", "set schema sys", "set schema main", "set schema \"QK$NAMES\""}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "3F000") << sql;
    EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("is reserved"), std::string::npos) << message(ZSQL_HANDLE_STMT, stmt);
  }
  EXPECT_EQ(query("SELECT count(*) FROM t"), (Rows{{"1"}}));
  for (const std::string user : {"TEMP", "QK$NAMES"}) {
    qcl_con_handle reserved_user = nullptr;
    ASSERT_EQ(qcl_alloc_con(env, &reserved_user), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_login(reserved_user, "localhost", user.c_str(), password), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, reserved_user), "3F000");
    EXPECT_NE(message(ZSQL_HANDLE_CON, reserved_user).find(user + " is reserved"), std::string::npos)
        << message(ZSQL_HANDLE_CON, reserved_user);
    qcl_free_con(reserved_user);
  }
  file_sql(dir + "server.qkcat",
           "DELETE FROM schemas WHERE name IN ('SYS', 'TEMP', 'QK$NAMES');"
           "DELETE FROM users WHERE name IN ('TEMP', 'QK$NAMES')");
  for (const char *name : {"SYS", "TEMP", "QK$NAMES"}) unlink((dir + name + ".db").c_str());
}

}  // namespace
