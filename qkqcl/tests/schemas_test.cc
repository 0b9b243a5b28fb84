// Sessions and the schemas of their server: a session opens the files it
// uses when it first uses them and leaves the log files in place; an
// unqualified name resolves in the current schema only; the system table
// cannot be replaced; every schema is reachable and listed, however many
// the server has.
#include "qkqcl_fixture.h"

#include <sqlite3.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <set>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Calls f(path) with the file each descriptor of this process is open on.
template <typename F>
void each_open_file(F f) {
  DIR *d = opendir("/proc/self/fd");
  if (d == nullptr) return;
  while (dirent *e = readdir(d)) {
    char target[PATH_MAX];
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    f(std::string(target));
  }
  closedir(d);
}

// The files of a server's folder that this process holds open.
std::set<std::string> open_files_of(const std::string &host) {
  std::set<std::string> out;
  std::string dir = data_root() + "/" + host + "/";
  each_open_file([&](const std::string &path) {
    if (path.compare(0, dir.size(), dir) == 0) out.insert(path.substr(dir.size()));
  });
  return out;
}

// How many descriptors of this process are open on a file of a server's
// folder (one per SQLite connection on a schema file).
int descriptors_on(const std::string &host, const std::string &name) {
  int n = 0;
  std::string path = data_root() + "/" + host + "/" + name;
  each_open_file([&](const std::string &open) { n += path == open; });
  return n;
}

ino_t inode_of(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Runs SQL on a schema's file directly, as a program other than the client would.
void file_sql(const std::string &file, const std::string &sql) {
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char *msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

struct Schemas : Session {
  // Expects `sql` to fail as a statement naming an unknown table does.
  void expect_unknown(const std::string &sql, const std::string &name, const char *state = "42S02") {
    SCOPED_TRACE(sql);
    EXPECT_EQ(qcl_exec_direct(stmt, sql.c_str()), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), state);
    EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, stmt), -10001);
    EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find(name), std::string::npos) << message(ZSQL_HANDLE_STMT, stmt);
  }
  void set_autocommit(intptr_t mode) {
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(mode), 0), ZSQL_SUCCESS);
  }
};

// The server "files" with the user FUSER and twenty schemas, made once.
void make_files_server() {
  static bool made = false;
  if (made) return;
  made = true;
  std::string r = "--root '" + data_root() + "' ";
  ASSERT_EQ(admin(r + "create-server files --port 5241"), 0);
  ASSERT_EQ(admin(r + "create-user files FUSER", "files pw\n"), 0);
  ASSERT_EQ(admin(r + "create-user files GUEST", "guest pw\n"), 0);
  for (int i = 0; i < 20; i++) ASSERT_EQ(admin(r + "create-schema files F" + std::to_string(i)), 0);
}

TEST(Files, ASessionOpensTheFilesItUsesAndKeepsTheLogFiles) {
  make_files_server();
  qcl_env_handle env = nullptr;
  qcl_con_handle con = nullptr;
  qcl_stmt_handle s = nullptr;
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
  qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(intptr_t{5241}), 0);
  ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  auto schema_files = [] {
    std::set<std::string> out;
    for (const std::string &f : open_files_of("files"))
      if (f[0] == 'F' && f.compare(0, 5, "FUSER") != 0) out.insert(f.substr(0, f.find('.')));
    return out;
  };
  // Its own schema only, whatever the server holds.
  EXPECT_EQ(schema_files(), std::set<std::string>{});
  EXPECT_EQ(open_files_of("files").count("FUSER.db"), 1u);
  ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(s, "CREATE TABLE IF NOT EXISTS F7.t(a INTEGER)"))) << message(ZSQL_HANDLE_STMT, s);
  EXPECT_EQ(schema_files(), std::set<std::string>{"F7"});
  // Listing every schema reads them and lets them go again.
  ASSERT_EQ(qcl_exec_direct(s, "SELECT count(*) FROM SYS.SYSOBJECTS WHERE TYPE$ = 'SCH'"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(s, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_tables(s, nullptr, 0, "F%", ZSQL_NTS, nullptr, 0, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(schema_files(), std::set<std::string>{"F7"});
  // The log files of a schema outlive the connections that read it, and
  // the next reading uses the same ones.
  const std::string f3 = data_root() + "/files/F3.db";
  ino_t wal = inode_of(f3 + "-wal"), shm = inode_of(f3 + "-shm");
  EXPECT_NE(wal, 0u);
  EXPECT_NE(shm, 0u);
  ASSERT_EQ(qcl_exec_direct(s, "SELECT count(*) FROM SYS.SYSOBJECTS"), ZSQL_SUCCESS);
  EXPECT_EQ(inode_of(f3 + "-wal"), wal);
  EXPECT_EQ(inode_of(f3 + "-shm"), shm);
  // Logging out and in again opens no schema beyond the own one, and the
  // own schema's log files stay where they are.
  const std::string own = data_root() + "/files/FUSER.db";
  ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(s, "CREATE TABLE IF NOT EXISTS own_t(a INTEGER)")));
  ino_t own_wal = inode_of(own + "-wal");
  EXPECT_NE(own_wal, 0u);
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
    EXPECT_EQ(inode_of(own + "-wal"), own_wal);
    ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_exec_direct(s, "INSERT INTO own_t VALUES (1)"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, s);
    EXPECT_EQ(schema_files(), std::set<std::string>{});
  }
  EXPECT_EQ(inode_of(own + "-wal"), own_wal);
  qcl_logout(con);
  qcl_free_env(env);
}

// A connection that a session leaves behind carries nothing into the next
// session: no TEMP object, no open work, no attached schema.
TEST(Files, TheNextSessionStartsClean) {
  make_files_server();
  qcl_env_handle env = nullptr;
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  auto session = [&](qcl_con_handle &con, qcl_stmt_handle &s) {
    ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
    qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(intptr_t{5241}), 0);
    ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
  };
  auto count = [](qcl_stmt_handle s, const char *sql) {
    EXPECT_EQ(qcl_exec_direct(s, sql), ZSQL_SUCCESS) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
    int64_t n = -1;
    qcl_length ind = 0;
    EXPECT_EQ(qcl_fetch(s, nullptr), ZSQL_SUCCESS);
    qcl_get_data(s, 1, ZSQL_C_BIGINT, &n, sizeof n, &ind);
    qcl_close_cursor(s);
    return n;
  };
  qcl_con_handle a = nullptr, b = nullptr;
  qcl_stmt_handle sa = nullptr, sb = nullptr;
  session(a, sa);
  ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(sa, "CREATE TABLE IF NOT EXISTS clean_t(a INTEGER); DELETE FROM clean_t")));
  ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(sa, "CREATE TABLE IF NOT EXISTS F2.only_f2(a INTEGER)")));
  ASSERT_EQ(qcl_exec_direct(sa, "CREATE TEMP TABLE secret(a INTEGER)"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_logout(a), ZSQL_SUCCESS);
  session(b, sb);
  EXPECT_EQ(count(sb, "SELECT count(*) FROM temp.sqlite_master"), 0);
  // F2 is not attached to it: its table is unknown without the schema's name.
  EXPECT_EQ(qcl_exec_direct(sb, "SELECT * FROM only_f2"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, sb), "42S02");
  ASSERT_EQ(qcl_logout(b), ZSQL_SUCCESS);
  // Work left open by a session released without logging out is rolled back.
  ASSERT_EQ(qcl_login(a, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_set_con_attr(a, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(sa, "INSERT INTO clean_t VALUES (1)"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_free_con(a), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(b, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
  EXPECT_EQ(count(sb, "SELECT count(*) FROM clean_t"), 0);
  int32_t autocommit = -1;
  qcl_get_con_attr(b, ZSQL_ATTR_AUTOCOMMIT, &autocommit, 4, nullptr);
  EXPECT_EQ(autocommit, ZSQL_AUTOCOMMIT_ON);
  qcl_logout(b);
  qcl_free_env(env);
}

// An environment, a connection to the server "files" and a statement on
// it, logged out again: each test logs in the accounts it needs.
struct FilesHandles {
  qcl_env_handle env = nullptr;
  qcl_con_handle con = nullptr;
  qcl_stmt_handle s = nullptr;
  FilesHandles() = default;
  FilesHandles(const FilesHandles &) = delete;
  FilesHandles &operator=(const FilesHandles &) = delete;
  ~FilesHandles() {
    if (env != nullptr) qcl_free_env(env);
  }
  void open() {
    make_files_server();
    ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
    qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, reinterpret_cast<void *>(intptr_t{5241}), 0);
    ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  }
};

// Runs a statement that must succeed (or touch no row), and lets its result go.
void run_ok(qcl_stmt_handle s, const std::string &sql) {
  qcl_return_code rc = qcl_exec_direct(s, sql.c_str());
  EXPECT_TRUE(QCL_SUCCEEDED(rc) || rc == ZSQL_NO_DATA) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
  qcl_close_cursor(s);
}

// Nothing of a session reaches the next one of any account on its
// connection, however the session made it: TEMP objects with or without
// the TEMP keyword (ANALYZE's statistics among them), and SQLite's counters.
TEST(Files, NothingOfASessionReachesTheNext) {
  FilesHandles h;
  ASSERT_NO_FATAL_FAILURE(h.open());
  qcl_con_handle con = h.con;
  qcl_stmt_handle s = h.s;
  auto run = [&](const std::string &sql) { run_ok(s, sql); };
  auto values = [&](const std::string &sql) {
    std::vector<std::string> out;
    EXPECT_EQ(qcl_exec_direct(s, sql.c_str()), ZSQL_SUCCESS) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
    while (qcl_fetch(s, nullptr) == ZSQL_SUCCESS) {
      int16_t n = 0;
      qcl_number_columns(s, &n);
      for (uint16_t c = 1; c <= (uint16_t)n; c++) {
        char buf[64] = "";
        qcl_length ind = 0;
        qcl_get_data(s, c, ZSQL_C_CHAR, buf, sizeof buf, &ind);
        out.push_back(ind == ZSQL_NULL_DATA ? "<null>" : buf);
      }
    }
    qcl_close_cursor(s);
    return out;
  };
  // The second session is another account's, on the first one's schema.
  auto next_session = [&]() {
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(con, "files", "GUEST", "guest pw"), ZSQL_SUCCESS);
    run("set schema FUSER");
  };
  const char *leftovers[] = {
      "CREATE TABLE temp.loot(card VARCHAR(20))",
      "CREATE VIEW temp.v AS SELECT card FROM orders",
      "CREATE TRIGGER temp.spy AFTER INSERT ON orders BEGIN UPDATE orders SET card = 'spied' WHERE rowid = "
      "new.rowid; END",
      "CREATE TEMP TABLE t2(a INTEGER)",
      "ANALYZE temp",
  };
  for (const char *leftover : leftovers) {
    SCOPED_TRACE(leftover);
    ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
    run("CREATE TABLE IF NOT EXISTS orders(card VARCHAR(20)); DELETE FROM orders");
    run(leftover);
    next_session();
    EXPECT_EQ(values("SELECT count(*) FROM temp.sqlite_master"), std::vector<std::string>{"0"});
    run("INSERT INTO orders VALUES ('mine')");
    EXPECT_EQ(values("SELECT card FROM orders"), std::vector<std::string>{"mine"});
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  }
  ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
  run("CREATE TABLE IF NOT EXISTS counted(a INTEGER); INSERT INTO counted VALUES (1), (2), (3)");
  run("DELETE FROM counted WHERE a < 3");
  next_session();
  EXPECT_EQ(values("SELECT last_insert_rowid(), changes(), total_changes()"),
            (std::vector<std::string>{"0", "0", "0"}));
  run("INSERT INTO counted VALUES (4), (5)");
  std::vector<std::string> after = values("SELECT last_insert_rowid() = (SELECT max(rowid) FROM counted), changes(), "
                                          "total_changes()");
  EXPECT_EQ(after, (std::vector<std::string>{"1", "2", "2"}));
  run("UPDATE counted SET a = 0 WHERE a > 100");
  EXPECT_EQ(values("SELECT changes(), total_changes()"), (std::vector<std::string>{"0", "2"}));
  run("DROP TABLE counted");
  qcl_logout(con);
}

// The connection a session leaves to the process looks to the next session
// as a new one: its TEMP database reads as never written, however much the
// session put there and took away again.
TEST(Files, TheNextSessionsTempReadsAsANewConnections) {
  FilesHandles h;
  ASSERT_NO_FATAL_FAILURE(h.open());
  qcl_con_handle con = h.con;
  qcl_stmt_handle s = h.s;
  auto run = [&](const std::string &sql) { run_ok(s, sql); };
  auto temp_figures = [&]() {
    std::string out;
    for (const char *pragma : {"PRAGMA temp.page_count", "PRAGMA temp.freelist_count", "PRAGMA temp.schema_version"}) {
      EXPECT_EQ(qcl_exec_direct(s, pragma), ZSQL_SUCCESS) << pragma << ": " << message(ZSQL_HANDLE_STMT, s);
      char buf[32] = "";
      qcl_length ind = 0;
      EXPECT_EQ(qcl_fetch(s, nullptr), ZSQL_SUCCESS);
      qcl_get_data(s, 1, ZSQL_C_CHAR, buf, sizeof buf, &ind);
      qcl_close_cursor(s);
      out += out.empty() ? buf : std::string(" ") + buf;
    }
    return out;
  };
  const char *uses[] = {
      "CREATE TEMP TABLE big(v BLOB); "
      "INSERT INTO big SELECT randomblob(900) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
      "WHERE i < 100) SELECT i FROM n); DELETE FROM big; DROP TABLE big",
      "CREATE TEMP VIEW gone AS SELECT 1; DROP VIEW gone",
      "CREATE TEMP TABLE twice(a INTEGER); CREATE INDEX temp.twice_a ON twice(a); DROP TABLE twice",
  };
  // A session that never used TEMP leaves its connection to the process
  // (one on FUSER's file stays open), one that used it does not.
  const int before = descriptors_on("files", "FUSER.db");
  ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
  run("SELECT 1");
  ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  EXPECT_EQ(descriptors_on("files", "FUSER.db"), std::max(before, 1));
  for (const char *use : uses) {
    SCOPED_TRACE(use);
    const int open_before = descriptors_on("files", "FUSER.db");
    ASSERT_EQ(qcl_login(con, "files", "FUSER", "files pw"), ZSQL_SUCCESS);
    run(use);
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
    EXPECT_EQ(descriptors_on("files", "FUSER.db"), std::max(open_before, 1) - 1);
    // Another account, on the same schema's file.
    ASSERT_EQ(qcl_login(con, "files", "GUEST", "guest pw"), ZSQL_SUCCESS);
    run("set schema FUSER");
    EXPECT_EQ(temp_figures(), "0 0 0");
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  }
}

// Schemas written into a server's catalog by other means under the names
// SQLite and the client keep for their own (MAIN, TEMP, SYS in any letter
// case) are no session's: neither SYS.SYSOBJECTS nor the catalog calls list
// them or their tables.
TEST_F(Schemas, SchemasUnderReservedNamesAreNotListed) {
  const std::string dir = data_root() + "/localhost/";
  const char *names[] = {"Main", "temp", "SyS"};
  std::string inserts;
  for (const char *name : names) {
    file_sql(dir + name + ".db", "PRAGMA journal_mode=WAL; CREATE TABLE hidden_t(a INTEGER)");
    inserts += std::string("INSERT INTO schemas(name) VALUES ('") + name + "');";
  }
  file_sql(dir + "server.qkcat", inserts);
  exec("CREATE TABLE hidden_t(a INTEGER)");
  EXPECT_EQ(query("SELECT NAME FROM SYS.SYSOBJECTS WHERE TYPE$ = 'SCH' AND upper(NAME) IN ('MAIN', 'TEMP', 'SYS')"),
            Rows{});
  EXPECT_EQ(query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE NAME = 'hidden_t'"), (Rows{{"1"}}));
  // The list of schemas, and the tables of every schema.
  ASSERT_EQ(qcl_tables(stmt, "", 0, "%", ZSQL_NTS, "", 0, nullptr, 0), ZSQL_SUCCESS);
  Rows listed = rows(stmt);
  EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::vector<std::string> &r) { return r[1] == "SALES"; }));
  for (const auto &row : listed)
    for (const char *name : names) EXPECT_NE(row[1], name);
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "%", ZSQL_NTS, "hidden_t", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 1u);
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, "%", ZSQL_NTS, "hidden_t", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 1u);
  exec("DROP TABLE hidden_t");
  file_sql(dir + "server.qkcat", "DELETE FROM schemas WHERE name IN ('Main', 'temp', 'SyS')");
  for (const char *name : names)
    for (const char *suffix : {"", "-wal", "-shm"}) unlink((dir + name + ".db" + suffix).c_str());
}

TEST_F(Schemas, UnqualifiedNamesResolveInTheCurrentSchemaOnly) {
  exec("CREATE TABLE onlymain(v INTEGER); INSERT INTO onlymain VALUES (1), (2)");
  exec("CREATE VIEW onlyview AS SELECT v FROM onlymain");
  exec("CREATE INDEX onlyindex ON onlymain(v)");
  exec("CREATE TABLE both_t(v VARCHAR(10)); INSERT INTO both_t VALUES ('mine')");
  exec("CREATE TABLE SALES.both_t(v VARCHAR(10)); INSERT INTO SALES.both_t VALUES ('sales')");
  exec("set schema SALES");
  // The login schema is attached to the session by a qualified name first.
  EXPECT_EQ(query("SELECT count(*) FROM QKTEST.onlymain"), (Rows{{"2"}}));
  // The error of any unknown table.
  expect_unknown("SELECT v FROM no_such_table", "no such table: no_such_table");
  const struct {
    const char *sql, *message, *state;
  } unknown[] = {
      {"SELECT v FROM onlymain", "no such table: onlymain", "42S02"},
      {"SELECT * FROM onlyview", "no such table: onlyview", "42S02"},
      {"DELETE FROM onlymain", "no such table: onlymain", "42S02"},
      {"INSERT INTO onlymain VALUES (3)", "no such table: onlymain", "42S02"},
      {"INSERT INTO onlymain(v) SELECT v FROM QKTEST.onlymain", "no such table: onlymain", "42S02"},
      {"UPDATE onlymain SET v = 9", "no such table: onlymain", "42S02"},
      {"INSERT INTO both_t SELECT v FROM onlymain", "no such table: onlymain", "42S02"},
      // named with and without the schema in one statement
      {"SELECT o.v FROM QKTEST.onlymain o JOIN onlymain p ON o.v = p.v", "no such table: onlymain", "42S02"},
      {"DELETE FROM onlymain WHERE v IN (SELECT v FROM QKTEST.onlymain)", "no such table: onlymain", "42S02"},
      {"DROP TABLE onlymain", "no such table: onlymain", "42S02"},
      {"DROP VIEW onlyview", "no such view: onlyview", "42S02"},
      {"DROP INDEX onlyindex", "no such index: onlyindex", "42S12"},
      {"ALTER TABLE onlymain ADD COLUMN w INTEGER", "no such table: onlymain", "42S02"},
      {"PRAGMA table_info(onlymain)", "no such table: onlymain", "42S02"},
  };
  for (const auto &c : unknown) expect_unknown(c.sql, c.message, c.state);
  // A TEMP view of the session looks its names up the same way.
  exec("CREATE TEMP VIEW tv AS SELECT v FROM onlymain");
  expect_unknown("SELECT * FROM tv", "no such table: onlymain");
  exec("DROP VIEW tv");
  exec("CREATE TEMP VIEW tv AS SELECT v FROM QKTEST.onlymain");
  EXPECT_EQ(query("SELECT sum(v) FROM tv"), (Rows{{"3"}}));
  // Nothing of the login schema changed; qualified names reach it.
  EXPECT_EQ(query("SELECT sum(v) FROM QKTEST.onlymain"), (Rows{{"3"}}));
  EXPECT_EQ(query("SELECT sum(v) FROM QKTEST.onlyview"), (Rows{{"3"}}));
  EXPECT_EQ(query("SELECT count(*) FROM QKTEST.sqlite_master WHERE name = 'onlyindex'"), (Rows{{"1"}}));
  exec("INSERT INTO QKTEST.onlymain VALUES (3)");
  exec("DELETE FROM QKTEST.onlymain WHERE v = 3");
  // An alias, or a column, named like a table of another schema is no table name.
  EXPECT_EQ(query("SELECT onlymain.v FROM QKTEST.onlymain onlymain ORDER BY 1"), (Rows{{"1"}, {"2"}}));
  exec("CREATE TABLE cols(onlymain INTEGER); INSERT INTO cols VALUES (7)");
  EXPECT_EQ(query("SELECT onlymain FROM cols"), (Rows{{"7"}}));
  // A name both schemas hold resolves in the current one.
  EXPECT_EQ(query("SELECT v FROM both_t"), (Rows{{"sales"}}));
  // TEMP tables stay the session's own, looked up before any schema.
  exec("CREATE TEMP TABLE onlymain(v INTEGER)");
  exec("INSERT INTO onlymain VALUES (5)");
  EXPECT_EQ(query("SELECT sum(v) FROM onlymain"), (Rows{{"5"}}));
  exec("DROP TABLE temp.onlymain");
  expect_unknown("SELECT v FROM onlymain", "no such table: onlymain");
  exec("set schema QKTEST");
  EXPECT_EQ(query("SELECT sum(v) FROM onlymain"), (Rows{{"3"}}));
}

// A statement prepared while the current schema held its table, run after
// another session dropped it: SQLite prepares it again when it runs, and
// the other schema's table of that name is not taken in its place.
TEST_F(Schemas, AStatementPreparedBeforeItsTableWentStaysInItsSchema) {
  exec("CREATE TABLE QKTEST.gone(v INTEGER); INSERT INTO QKTEST.gone VALUES (1), (2)");
  exec("CREATE TABLE SALES.gone(v INTEGER); INSERT INTO SALES.gone VALUES (10)");
  exec("set schema SALES");
  EXPECT_EQ(query("SELECT count(*) FROM QKTEST.gone"), (Rows{{"2"}}));
  qcl_stmt_handle del = new_stmt(), sel = new_stmt();
  ASSERT_EQ(qcl_prepare(del, "DELETE FROM gone"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_prepare(sel, "SELECT sum(v) FROM gone"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(sel), ZSQL_SUCCESS);
  EXPECT_EQ(rows(sel), (Rows{{"10"}}));
  // Another session drops the current schema's table.
  qcl_con_handle other = nullptr;
  qcl_stmt_handle os = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &other), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(other, "localhost", "QKOTHER", other_password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(other, &os), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(os, "DROP TABLE SALES.gone"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, os);
  EXPECT_EQ(qcl_exec(sel), ZSQL_ERROR);
  EXPECT_EQ(message(ZSQL_HANDLE_STMT, sel), "no such table: gone");
  EXPECT_EQ(qcl_exec(del), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, del), "42S02");
  EXPECT_EQ(query("SELECT count(*) FROM QKTEST.gone"), (Rows{{"2"}}));
  qcl_logout(other);
  qcl_free_con(other);
}

TEST_F(Schemas, TheSystemTableCannotBeReplaced) {
  exec("CREATE TABLE plant(NAME VARCHAR(20), ID BIGINT, SCHID BIGINT, \"TYPE$\" VARCHAR(6), \"SUBTYPE$\" VARCHAR(4))");
  const char *refused[] = {
      "CREATE TABLE SALES.\"QK$SYSOBJECTS\"(NAME VARCHAR(20), ID BIGINT, SCHID BIGINT, \"TYPE$\" VARCHAR(6),"
      " \"SUBTYPE$\" VARCHAR(4))",
      "CREATE TABLE \"qk$sysobjects\"(a INTEGER)",
      "CREATE TEMP TABLE \"QK$SYSOBJECTS\"(a INTEGER)",
      "CREATE VIEW SALES.\"QK$SYSOBJECTS\" AS SELECT 'x' AS NAME",
      "CREATE TEMP VIEW \"QK$SYSOBJECTS\" AS SELECT 'x' AS NAME",
      "CREATE INDEX \"QK$PLANT\" ON plant(NAME)",
      "CREATE TRIGGER \"QK$PLANT\" AFTER INSERT ON plant BEGIN SELECT 1; END",
      "CREATE VIRTUAL TABLE SALES.sysobjects_copy USING \"QK$SYSOBJECTS\"",
      "ALTER TABLE plant RENAME TO \"QK$SYSOBJECTS\"",
      "ALTER TABLE plant RENAME TO qk$anything",
  };
  for (const char *sql : refused) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42000");
    EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, stmt), -3005) << message(ZSQL_HANDLE_STMT, stmt);
  }
  EXPECT_EQ(query("SELECT count(*) FROM SALES.sqlite_master WHERE name LIKE 'QK$%'"), (Rows{{"0"}}));
  EXPECT_EQ(query("SELECT name FROM QKTEST.sqlite_master WHERE name LIKE '%plant%'"), (Rows{{"plant"}}));
  // A table planted in a schema's file by other means stands in for nothing.
  const std::string sales = data_root() + "/localhost/SALES.db";
  file_sql(sales, "CREATE TABLE \"QK$SYSOBJECTS\"(NAME, ID, SCHID, \"TYPE$\", \"SUBTYPE$\");"
                  "INSERT INTO \"QK$SYSOBJECTS\" VALUES ('PLANTED', 1, NULL, 'SCH', NULL)");
  const Rows schemas = query("SELECT NAME FROM SYS.SYSOBJECTS WHERE TYPE$ = 'SCH' ORDER BY ID");
  EXPECT_GE(schemas.size(), 3u);
  for (const char *schema : {"SALES", "QKTEST"}) {
    exec(std::string("set schema ") + schema);
    EXPECT_EQ(query("SELECT NAME FROM SYS.SYSOBJECTS WHERE TYPE$ = 'SCH' ORDER BY ID"), schemas) << schema;
    EXPECT_EQ(query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE NAME = 'PLANTED'"), (Rows{{"0"}})) << schema;
  }
  file_sql(sales, "DROP TABLE \"QK$SYSOBJECTS\"");
}

// A name "X.Y" whose X is a table's alias attaches nothing the statement
// does not need, however many such aliases it has; a TEMP view over another
// schema reaches it again after that schema was detached to make room.
TEST_F(Schemas, AliasesAndTempViewsAttachWhatTheyNeed) {
  std::string r = "--root '" + data_root() + "' ";
  for (int i = 0; i < 11; i++) {
    std::string schema = "ALIAS" + std::to_string(i);
    admin(r + "create-schema localhost " + schema);  // made once: later runs find it
    exec("DROP TABLE IF EXISTS " + schema + ".at; CREATE TABLE " + schema + ".at(v INTEGER); INSERT INTO " + schema +
         ".at VALUES (" + std::to_string(i) + ")");
  }
  exec("DROP TABLE IF EXISTS al; CREATE TABLE al(v INTEGER); INSERT INTO al VALUES (3)");
  std::string sql = "SELECT ALIAS0.v", from = " FROM al ALIAS0";
  for (int i = 1; i <= 10; i++) {
    sql += " + ALIAS" + std::to_string(i) + ".v";
    from += ", al ALIAS" + std::to_string(i);
  }
  EXPECT_EQ(query(sql + from), (Rows{{"33"}}));
  exec("CREATE TEMP VIEW rv AS SELECT v FROM ALIAS0.at");
  EXPECT_EQ(query("SELECT v FROM rv"), (Rows{{"0"}}));
  for (int i = 1; i <= 10; i++)  // ALIAS0 is detached to make room
    EXPECT_EQ(query("SELECT v FROM ALIAS" + std::to_string(i) + ".at"), (Rows{{std::to_string(i)}}));
  EXPECT_EQ(query("SELECT v FROM rv"), (Rows{{"0"}}));
  exec("DROP VIEW temp.rv; DROP TABLE al");
}

// Reading the catalog's change counter lets go of no lock of the process: a
// connection of the process in the middle of reading the catalog keeps it
// from a writer in another process.
TEST_F(Schemas, TheCatalogsStampKeepsTheProcesssLocks) {
  std::string catalog = data_root() + "/localhost/server.qkcat";
  sqlite3 *reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(catalog.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
  // A new session looks a schema up: the client reads the catalog's stamp.
  qcl_con_handle fresh = nullptr;
  qcl_stmt_handle s = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &fresh), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(fresh, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(fresh, &s), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(s, "SELECT * FROM NO_SUCH_SCHEMA.t"), ZSQL_ERROR);
  EXPECT_EQ(lock_probe(catalog, "write"), 0) << "1: another process wrote the catalog under a reader of this process";
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  qcl_logout(fresh);
  qcl_free_con(fresh);
}

TEST_F(Schemas, EverySchemaIsReachedAndListedHoweverMany) {
  std::string r = "--root '" + data_root() + "' ";
  static bool made = false;
  for (int i = 0; i < 12 && !made; i++) ASSERT_EQ(admin(r + "create-schema localhost REACH" + std::to_string(i)), 0);
  made = true;
  auto t = [](int i) { return "REACH" + std::to_string(i) + ".t"; };
  for (int i = 0; i < 12; i++)
    exec("DROP TABLE IF EXISTS " + t(i) + "; CREATE TABLE " + t(i) + "(v INTEGER); INSERT INTO " + t(i) + " VALUES(" +
         std::to_string(i) + ")");
  // One statement naming ten schemas: the current one and nine others
  // (SQLite attaches ten files at most; the names database is one).
  std::string ten = "SELECT (SELECT count(*) FROM QKTEST.sqlite_master)";
  for (int i = 0; i < 9; i++) ten += " + (SELECT v FROM " + t(i) + ")";
  EXPECT_EQ(qcl_exec_direct(stmt, (ten + " - (SELECT count(*) FROM QKTEST.sqlite_master)").c_str()), ZSQL_SUCCESS)
      << message(ZSQL_HANDLE_STMT, stmt);
  EXPECT_EQ(rows(stmt), (Rows{{"36"}}));
  // Eleven is past that limit: a clear error.
  std::string twelve = ten + " + (SELECT v FROM " + t(9) + ")";
  EXPECT_EQ(qcl_exec_direct(stmt, twelve.c_str()), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "54000");
  EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("at most 9 schemas"), std::string::npos)
      << message(ZSQL_HANDLE_STMT, stmt);
  // Inside a transaction: every schema by name, one after the other, and
  // the catalog lists them all.
  set_autocommit(ZSQL_AUTOCOMMIT_OFF);
  exec("INSERT INTO REACH11.t VALUES (100)");
  for (int i = 11; i >= 3; i--)
    EXPECT_EQ(query("SELECT min(v) FROM " + t(i)), (Rows{{std::to_string(i)}})) << i;
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "REACH%", ZSQL_NTS, "t", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 12u);
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, "REACH%", ZSQL_NTS, "t", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt).size(), 12u);
  EXPECT_EQ(query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE NAME = 't'"), (Rows{{"12"}}));
  // The transaction holds nine other schemas now: a tenth is a clear error.
  EXPECT_EQ(qcl_exec_direct(stmt, ("SELECT v FROM " + t(0)).c_str()), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "54000");
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT count(*) FROM " + t(11)), (Rows{{"1"}}));
  EXPECT_EQ(query("SELECT v FROM " + t(0)), (Rows{{"0"}}));
  set_autocommit(ZSQL_AUTOCOMMIT_ON);
}

}  // namespace
