// Results read as their cursors reach the rows: forward-only and scrollable
// cursors, failures while rows are read, and what an open cursor shows while
// its connection, or another one, goes on working.
#include "qkqcl_fixture.h"

#include <sqlite3.h>

#include <functional>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Stream : Session {
  void SetUp() override {
    Session::SetUp();
    fresh();
  }
  // The table sq: rows 1 to 1000, v "row <id>".
  void fresh() {
    exec("DROP TABLE IF EXISTS sq");
    exec("DROP TABLE IF EXISTS sq_other");
    exec("CREATE TABLE sq(id INTEGER, v VARCHAR(20))");
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000)"
         " INSERT INTO sq SELECT x, 'row ' || x FROM n");
  }
  // Whether every reader of the schema file let go of its snapshot: a
  // checkpoint that waits for nobody copies the whole log.
  static bool snapshots_released() {
    sqlite3 *db = nullptr;
    std::string file = data_root() + "/localhost/QKTEST.db";
    int rc = SQLITE_ERROR, log = -1, copied = -2;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
      rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    sqlite3_close(db);
    return rc == SQLITE_OK && log >= 0 && log == copied;
  }
  void TearDown() override {
    if (other) {
      qcl_rollback(other);
      qcl_logout(other);
    }
    Session::TearDown();
  }
  static void cursor(qcl_stmt_handle s, intptr_t type) {
    ASSERT_EQ(qcl_set_stmt_attr(s, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(type), 0), ZSQL_SUCCESS);
  }
  // The id of the row a fetch in `orientation` moves to; -1 for no row, -2
  // for a failure.
  static int64_t move(qcl_stmt_handle s, int16_t orientation = ZSQL_FETCH_NEXT, qcl_length offset = 0) {
    qcl_return_code rc = qcl_fetch_scroll(s, orientation, offset, nullptr);
    if (rc == ZSQL_NO_DATA) return -1;
    if (rc != ZSQL_SUCCESS) return -2;
    int64_t id = 0;
    qcl_length ind = 0;
    if (qcl_get_data(s, 1, ZSQL_C_BIGINT, &id, sizeof id, &ind) != ZSQL_SUCCESS) return -3;
    return id;
  }
  static qcl_length row_count(qcl_stmt_handle s) {
    qcl_length n = -5;
    qcl_row_count(s, &n);
    return n;
  }
  // A second connection of the same user.
  qcl_con_handle second() {
    if (other == nullptr) {
      EXPECT_EQ(qcl_alloc_con(env, &other), ZSQL_SUCCESS);
      EXPECT_EQ(qcl_login(other, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    }
    return other;
  }
  std::vector<std::vector<std::string>> query_on(qcl_con_handle c, const std::string &sql) {
    qcl_stmt_handle s = nullptr;
    EXPECT_EQ(qcl_alloc_stmt(c, &s), ZSQL_SUCCESS);
    EXPECT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(s, sql.c_str()))) << sql << ": " << message(ZSQL_HANDLE_STMT, s);
    auto r = rows(s);
    qcl_free_stmt(s);
    return r;
  }
  qcl_con_handle other = nullptr;
};

const intptr_t cursor_types[] = {ZSQL_CURSOR_FORWARD_ONLY, ZSQL_CURSOR_STATIC};

TEST_F(Stream, ForwardOnlyCountsItsRowsAtTheEnd) {
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, v FROM sq ORDER BY id"), ZSQL_SUCCESS);
  EXPECT_EQ(row_count(stmt), -1);
  int64_t id = 0;
  char v[8];  // "row 1000" is cut to 7 characters
  qcl_length ind[2];
  ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, 8, &ind[0]), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_col(stmt, 2, ZSQL_C_CHAR, v, sizeof v, &ind[1]), ZSQL_SUCCESS);
  for (int64_t x = 1; x <= 1000; x++) {
    qcl_return_code rc = qcl_fetch(stmt, nullptr);
    std::string text = "row " + std::to_string(x);
    ASSERT_EQ(rc, text.size() < sizeof v ? ZSQL_SUCCESS : ZSQL_SUCCESS_WITH_INFO) << x;
    ASSERT_EQ(id, x);
    ASSERT_EQ(v, text.substr(0, sizeof v - 1));
    ASSERT_EQ(ind[1], (qcl_length)text.size());
    if (x == 500) {
      EXPECT_EQ(row_count(stmt), -1);
    }
  }
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA);
  EXPECT_EQ(row_count(stmt), 1000);
  EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_FIRST, 0, nullptr), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY106");
  // No rows at all.
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq WHERE id > 5000"), ZSQL_SUCCESS);
  EXPECT_EQ(row_count(stmt), 0);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA);
}

TEST_F(Stream, ScrollableCursorsReadRowsAsTheyReachThem) {
  for (intptr_t type : {ZSQL_CURSOR_KEYSET_DRIVEN, ZSQL_CURSOR_DYNAMIC, ZSQL_CURSOR_STATIC}) {
    cursor(stmt, type);
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 500), 500);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_PRIOR), 499);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_FIRST), 1);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_RELATIVE, 600), 601);
    EXPECT_EQ(row_count(stmt), 1000);  // reads the rest
    EXPECT_EQ(move(stmt), 602);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, -2), 999);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 1001), -1);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_PRIOR), 1000);
    // The last row and a row counted from the end read every row first.
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id DESC"), ZSQL_SUCCESS);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_LAST), 1);
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, -1000), 1);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, -1001), -1);
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_RELATIVE, 2000), -1);
    EXPECT_EQ(move(stmt, ZSQL_FETCH_PRIOR), 1000);
  }
}

// Held rows of every kind of value (integers of every width, texts whose
// length takes no byte, one or four, long values kept apart, doubles, NULL),
// enough of them to fill several buffers, read back in any order: each is
// the row a forward-only cursor read straight from SQLite.
TEST_F(Stream, HeldRowsOfEveryKindScrollBothWays) {
  exec("CREATE TABLE kinds(id INTEGER, i BIGINT, t VARCHAR(400), d DOUBLE, b BLOB)");
  exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 16000)"
       " INSERT INTO kinds SELECT x,"
       " CASE x % 5 WHEN 0 THEN NULL WHEN 1 THEN x % 100 - 50 WHEN 2 THEN x * 7 WHEN 3 THEN -x * 100003"
       " ELSE x * 4000000007 END,"
       " CASE WHEN x % 11 = 0 THEN NULL ELSE substr(printf('%.*c', 390, 'a'), 1, x % 390) || x END,"
       " x / 3.0,"
       " CASE WHEN x % 4000 = 7 THEN zeroblob(70000 + x) WHEN x % 2 = 0 THEN CAST(printf('b%d', x) AS BLOB) END"
       " FROM n");
  const char *sql = "SELECT id, i, t, d, b FROM kinds ORDER BY id";
  Rows expected = query(sql);
  ASSERT_EQ(expected.size(), 16000u);
  cursor(stmt, ZSQL_CURSOR_STATIC);
  ASSERT_EQ(qcl_exec_direct(stmt, sql), ZSQL_SUCCESS);
  for (size_t r = 0; r < 40; r++) {
    ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_NEXT, 0, nullptr), ZSQL_SUCCESS);
    ASSERT_EQ(current_row(stmt), expected[r]) << r;
  }
  // The rest at once, then every row backwards.
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_LAST, 0, nullptr), ZSQL_SUCCESS);
  for (size_t r = expected.size(); r-- > 0;) {
    ASSERT_EQ(current_row(stmt), expected[r]) << r;
    ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_PRIOR, 0, nullptr), r > 0 ? ZSQL_SUCCESS : ZSQL_NO_DATA) << r;
  }
  for (qcl_length at : {1, 16, 17, 16000, 8000, 32, 33, 12345, 12346, 12344, 3, 15999}) {
    ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, at, nullptr), ZSQL_SUCCESS) << at;
    ASSERT_EQ(current_row(stmt), expected[at - 1]) << at;
  }
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 3990, nullptr), ZSQL_SUCCESS);
  for (size_t r = 3990; r < 4100; r++) {
    ASSERT_EQ(current_row(stmt), expected[r - 1]) << r;
    ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_NEXT, 0, nullptr), ZSQL_SUCCESS) << r;
  }
}

// Long values in pieces, from a forward-only cursor's current row and from
// a scrollable cursor's held rows, also when the connection reads the rest
// of an open result between two pieces.
TEST_F(Stream, LongValuesInPieces) {
  exec("CREATE TABLE lv(id INTEGER, t CLOB, b BLOB)");
  exec("INSERT INTO lv VALUES(1, printf('%.*c', 100000, 'x') || 'END', zeroblob(70000)),"
       " (2, 'short', x'41'), (3, printf('%.*c', 300, 'y'), NULL)");
  for (intptr_t type : cursor_types) {
    cursor(stmt, type);
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, t, b FROM lv ORDER BY id"), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
    char buf[4096];
    qcl_length ind = 0;
    std::string value;
    qcl_return_code rc = qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, sizeof buf, &ind);
    EXPECT_EQ(ind, 100003);
    value += buf;
    // Another statement on the connection: the open result is read to its
    // end and keeps its place.
    EXPECT_EQ(query("SELECT COUNT(*) FROM lv"), (Rows{{"3"}}));
    while (rc == ZSQL_SUCCESS_WITH_INFO) {
      rc = qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, sizeof buf, &ind);
      value += buf;
    }
    EXPECT_EQ(rc, ZSQL_SUCCESS);
    EXPECT_EQ(value, std::string(100000, 'x') + "END");
    EXPECT_EQ(qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_NO_DATA);
    qcl_length total = 0, piece = 0;
    EXPECT_EQ(qcl_get_data2(stmt, 3, ZSQL_C_BINARY, buf, sizeof buf, &total, &piece), ZSQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(total, 70000);
    EXPECT_EQ(piece, (qcl_length)sizeof buf);
    ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
    EXPECT_STREQ(buf, "short");
    ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, 301, &ind), ZSQL_SUCCESS);
    EXPECT_EQ(std::string(buf), std::string(300, 'y'));
    EXPECT_EQ(qcl_get_data(stmt, 3, ZSQL_C_BINARY, buf, sizeof buf, &ind), ZSQL_SUCCESS);
    EXPECT_EQ(ind, ZSQL_NULL_DATA);
    if (type == ZSQL_CURSOR_STATIC) {
      EXPECT_EQ(move(stmt, ZSQL_FETCH_FIRST), 1);
      EXPECT_EQ(qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, 4, &ind), ZSQL_SUCCESS_WITH_INFO);
      EXPECT_EQ(ind, 100003);
      EXPECT_STREQ(buf, "xxx");
    }
    EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 4, nullptr), type == ZSQL_CURSOR_STATIC ? ZSQL_NO_DATA : ZSQL_ERROR);
  }
}

// SQLite fails on the sixth row: integer overflow in abs().
const char *const fails_at_six =
    "SELECT id FROM sq WHERE CASE WHEN id > 5 THEN abs(-9223372036854775807 - 1) ELSE 1 END";

TEST_F(Stream, ARowThatCannotBeReadFailsTheFetch) {
  ASSERT_EQ(qcl_exec_direct(stmt, fails_at_six), ZSQL_SUCCESS);
  for (int64_t x = 1; x <= 5; x++) EXPECT_EQ(move(stmt), x);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_ERROR);
  EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("integer overflow"), std::string::npos);
  EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_ERROR);
  EXPECT_EQ(qcl_get_data(stmt, 1, ZSQL_C_CHAR, nullptr, 0, nullptr), ZSQL_ERROR);  // no current row
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "24000");
  // Scrollable: the rows before the failure can be read; the last row, the
  // count and any row past them fail.
  cursor(stmt, ZSQL_CURSOR_STATIC);
  ASSERT_EQ(qcl_exec_direct(stmt, fails_at_six), ZSQL_SUCCESS);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 3), 3);
  qcl_length n = 0;
  EXPECT_EQ(qcl_row_count(stmt, &n), ZSQL_ERROR);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_LAST), -2);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 5), 5);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 7), -2);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_FIRST), 1);
  // A failure in the first row fails the execution.
  for (intptr_t type : cursor_types) {
    cursor(stmt, type);
    EXPECT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq WHERE abs(-9223372036854775807 - 1) > 0"), ZSQL_ERROR);
    EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("integer overflow"), std::string::npos);
  }
}

// While a cursor is open, the connection runs other statements: the cursor
// goes on with the rows as they were when its statement ran, and what the
// other statements did is in place (committed, as the connection is in
// autocommit mode: another connection sees it at once).
TEST_F(Stream, OpenCursorWhileItsConnectionWorks) {
  const struct {
    const char *sql;
    const char *check;       // on another connection afterwards
    const char *check_rows;  // its one value
  } cases[] = {
      {"INSERT INTO sq VALUES(1001, 'new')", "SELECT COUNT(*) FROM sq", "1001"},
      {"UPDATE sq SET id = id + 5000", "SELECT MIN(id) FROM sq", "5001"},
      {"DELETE FROM sq WHERE id > 1", "SELECT COUNT(*) FROM sq", "1"},
      {"DROP TABLE sq", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'sq'", "0"},
      {"ALTER TABLE sq ADD COLUMN w INTEGER DEFAULT 7", "SELECT MAX(w) FROM sq", "7"},
      {"CREATE TABLE sq_other(a INTEGER); INSERT INTO sq_other VALUES(3)", "SELECT a FROM sq_other", "3"},
      {"SELECT COUNT(*) FROM sq", "SELECT COUNT(*) FROM sq", "1000"},
  };
  for (const auto &c : cases) {
    for (intptr_t type : cursor_types) {
      fresh();
      qcl_stmt_handle reader = new_stmt();
      cursor(reader, type);
      ASSERT_EQ(qcl_exec_direct(reader, "SELECT id, v FROM sq ORDER BY id"), ZSQL_SUCCESS);
      for (int64_t x = 1; x <= 3; x++) ASSERT_EQ(move(reader), x);
      exec(c.sql);
      EXPECT_EQ(query_on(second(), c.check), (Rows{{c.check_rows}})) << c.sql;
      for (int64_t x = 4; x <= 1000; x++) ASSERT_EQ(move(reader), x) << c.sql;
      EXPECT_EQ(move(reader), -1) << c.sql;
      EXPECT_EQ(row_count(reader), 1000) << c.sql;
      if (type == ZSQL_CURSOR_STATIC) {
        EXPECT_EQ(move(reader, ZSQL_FETCH_FIRST), 1) << c.sql;
      }
      qcl_free_stmt(reader);
    }
  }
}

TEST_F(Stream, OpenCursorAcrossCommitAndRollback) {
  for (intptr_t type : cursor_types) {
    for (int16_t completion : {ZSQL_COMMIT, ZSQL_ROLLBACK}) {
      fresh();
      ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
      exec("INSERT INTO sq VALUES(1001, 'in the transaction')");
      qcl_stmt_handle reader = new_stmt();
      cursor(reader, type);
      ASSERT_EQ(qcl_exec_direct(reader, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
      EXPECT_EQ(move(reader), 1);
      exec("INSERT INTO sq VALUES(1002, 'later')");
      ASSERT_EQ(qcl_end_tran(ZSQL_HANDLE_CON, con, completion), ZSQL_SUCCESS);
      // The cursor shows what its statement saw, the row of the transaction included.
      for (int64_t x = 2; x <= 1001; x++) ASSERT_EQ(move(reader), x);
      EXPECT_EQ(move(reader), -1);
      const char *count = completion == ZSQL_COMMIT ? "1002" : "1000";
      EXPECT_EQ(query_on(second(), "SELECT COUNT(*) FROM sq"), (Rows{{count}}));
      EXPECT_EQ(query("SELECT COUNT(*) FROM sq"), (Rows{{count}}));
      qcl_free_stmt(reader);
      ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{1}), 0), ZSQL_SUCCESS);
    }
  }
  // Switching autocommit on commits; the open cursor goes on.
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
  exec("DELETE FROM sq WHERE id > 10");
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
  EXPECT_EQ(move(stmt), 1);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{1}), 0), ZSQL_SUCCESS);
  EXPECT_EQ(query_on(second(), "SELECT COUNT(*) FROM sq"), (Rows{{"10"}}));
  for (int64_t x = 2; x <= 10; x++) ASSERT_EQ(move(stmt), x);
  EXPECT_EQ(move(stmt), -1);
}

// Another connection writes the table being read: it does not wait for the
// reader, its commit is kept, and the reader's cursor shows the rows as they
// were when its statement ran; the reader's next query sees the change.
TEST_F(Stream, AnotherConnectionWritesTheTableBeingRead) {
  const char *writes[] = {"INSERT INTO sq VALUES(1001, 'x')", "UPDATE sq SET v = 'changed'", "DELETE FROM sq",
                          "DROP TABLE sq"};
  for (const char *write : writes) {
    for (intptr_t type : cursor_types) {
      fresh();
      qcl_stmt_handle reader = new_stmt();
      cursor(reader, type);
      ASSERT_EQ(qcl_exec_direct(reader, "SELECT id, v FROM sq ORDER BY id"), ZSQL_SUCCESS);
      ASSERT_EQ(move(reader), 1);
      qcl_stmt_handle writer = nullptr;
      ASSERT_EQ(qcl_alloc_stmt(second(), &writer), ZSQL_SUCCESS);
      ASSERT_TRUE(QCL_SUCCEEDED(qcl_exec_direct(writer, write))) << write << ": " << message(ZSQL_HANDLE_STMT, writer);
      qcl_free_stmt(writer);
      for (int64_t x = 2; x <= 1000; x++) {
        ASSERT_EQ(move(reader), x) << write;
        char v[32];
        qcl_length ind;
        ASSERT_EQ(qcl_get_data(reader, 2, ZSQL_C_CHAR, v, sizeof v, &ind), ZSQL_SUCCESS);
        ASSERT_EQ(std::string(v), "row " + std::to_string(x));
      }
      EXPECT_EQ(move(reader), -1);
      qcl_free_stmt(reader);
      qcl_stmt_handle again = new_stmt();
      qcl_return_code rc = qcl_exec_direct(again, "SELECT COUNT(*), MAX(v) FROM sq");
      if (std::string(write).rfind("DROP", 0) == 0) {
        EXPECT_EQ(rc, ZSQL_ERROR);
      } else {
        ASSERT_EQ(rc, ZSQL_SUCCESS);
        Rows want = std::string(write).rfind("INSERT", 0) == 0   ? Rows{{"1001", "x"}}
                    : std::string(write).rfind("UPDATE", 0) == 0 ? Rows{{"1000", "changed"}}
                                                                 : Rows{{"0", "<null>"}};
        EXPECT_EQ(rows(again), want) << write;
      }
      qcl_free_stmt(again);
    }
  }
  // The other connection's open transaction is never seen.
  qcl_con_handle o = second();
  ASSERT_EQ(qcl_set_con_attr(o, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
  exec("CREATE TABLE sq2(a INTEGER)");
  EXPECT_EQ(query_on(o, "INSERT INTO sq2 VALUES(1)"), Rows{});
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT a FROM sq2"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA);
  ASSERT_EQ(qcl_rollback(o), ZSQL_SUCCESS);
}

// Logout ends the session's open cursors: no row comes from them afterwards.
TEST_F(Stream, LogoutEndsOpenCursors) {
  for (intptr_t type : cursor_types) {
    cursor(stmt, type);
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
    ASSERT_EQ(move(stmt), 1);
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "08003");
    ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "24000");
    EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_FIRST, 0, nullptr), ZSQL_ERROR);
    qcl_length n = 0;
    EXPECT_EQ(qcl_row_count(stmt, &n), ZSQL_ERROR);
    // The statement runs again in the new session.
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
    EXPECT_EQ(move(stmt), 1);
  }
}

// A freed statement gives no row, and its open cursor lets go of its
// snapshot of the data at once; so do a closed cursor and one read to its end.
TEST_F(Stream, FreedOrClosedCursorsLetGo) {
  const std::function<void(qcl_stmt_handle &)> endings[] = {
      [](qcl_stmt_handle &s) {
        ASSERT_EQ(qcl_free_stmt(s), ZSQL_SUCCESS);
        EXPECT_EQ(qcl_fetch(s, nullptr), ZSQL_INVALID_HANDLE);
        EXPECT_EQ(qcl_get_data(s, 1, ZSQL_C_CHAR, nullptr, 0, nullptr), ZSQL_INVALID_HANDLE);
        s = nullptr;
      },
      [](qcl_stmt_handle &s) {
        ASSERT_EQ(qcl_close_cursor(s), ZSQL_SUCCESS);
        EXPECT_EQ(qcl_fetch(s, nullptr), ZSQL_ERROR);
        EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, s), "24000");
      },
      [](qcl_stmt_handle &s) {
        for (int64_t x = 2; x <= 1000; x++) ASSERT_EQ(move(s), x);
        EXPECT_EQ(move(s), -1);
      },
  };
  for (const auto &end : endings) {
    for (intptr_t type : cursor_types) {
      qcl_stmt_handle reader = new_stmt();
      cursor(reader, type);
      ASSERT_EQ(qcl_exec_direct(reader, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
      ASSERT_EQ(move(reader), 1);
      EXPECT_EQ(query_on(second(), "UPDATE sq SET v = v || '.' WHERE id = 1"), Rows{});
      EXPECT_FALSE(snapshots_released());
      end(reader);
      EXPECT_TRUE(snapshots_released());
      if (reader) qcl_free_stmt(reader);
    }
  }
}

// Every statement of a text runs when the text is executed, in order; only
// the last one's result is read as it is fetched.
TEST_F(Stream, EveryStatementOfATextRunsAtExecution) {
  ASSERT_EQ(qcl_exec_direct(stmt, "INSERT INTO sq VALUES(1001, 'a'); SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
  EXPECT_EQ(query_on(second(), "SELECT COUNT(*) FROM sq"), (Rows{{"1001"}}));
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(move(stmt), 1);
  EXPECT_EQ(query_on(second(), "DELETE FROM sq WHERE id = 1001"), Rows{});
  EXPECT_EQ(rows(stmt).size(), 1000u);  // the rest, 1001 included
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id; DELETE FROM sq; SELECT COUNT(*) FROM sq"),
            ZSQL_SUCCESS);
  EXPECT_EQ(query_on(second(), "SELECT COUNT(*) FROM sq"), (Rows{{"0"}}));
  EXPECT_EQ(rows(stmt).size(), 1000u);
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"0"}}));
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_NO_DATA);
}

// The cursor type set after execution: a result of which no row was fetched
// yet scrolls; one that went forward does not.
TEST_F(Stream, CursorTypeChangedAfterExecution) {
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
  cursor(stmt, ZSQL_CURSOR_STATIC);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 700), 700);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_FIRST), 1);
  cursor(stmt, ZSQL_CURSOR_FORWARD_ONLY);
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq ORDER BY id"), ZSQL_SUCCESS);
  EXPECT_EQ(move(stmt), 1);
  cursor(stmt, ZSQL_CURSOR_DYNAMIC);
  EXPECT_EQ(move(stmt, ZSQL_FETCH_ABSOLUTE, 1), -2);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY106");
  EXPECT_EQ(move(stmt), 2);
}

// Nested reads on one connection: an outer cursor and a query per row.
TEST_F(Stream, QueriesWhileReadingAnotherResult) {
  for (intptr_t type : cursor_types) {
    cursor(stmt, type);
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM sq WHERE id <= 50 ORDER BY id"), ZSQL_SUCCESS);
    qcl_stmt_handle inner = new_stmt();
    for (int64_t x = 1; x <= 50; x++) {
      ASSERT_EQ(move(stmt), x);
      std::string sql = "SELECT v FROM sq WHERE id = " + std::to_string(x);
      ASSERT_EQ(qcl_exec_direct(inner, sql.c_str()), ZSQL_SUCCESS);
      ASSERT_EQ(rows(inner), (Rows{{"row " + std::to_string(x)}}));
    }
    EXPECT_EQ(move(stmt), -1);
    qcl_free_stmt(inner);
  }
}

}  // namespace
