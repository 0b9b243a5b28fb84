// What a session may hold: the rows its results keep in memory
// (QKQCL_RESULT_MEMORY) and its TEMP tables (QKQCL_TEMP_SIZE), both read when
// a connection is made.
#include "qkqcl_fixture.h"

#include <cstdlib>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Sessions made with held rows bounded at 4 MiB and TEMP tables at 1 MiB.
// Held rows take their memory in buffers of up to 2 MiB, each counted whole.
struct Limits : Session {
  void SetUp() override {
    setenv("QKQCL_RESULT_MEMORY", "4M", 1);
    setenv("QKQCL_TEMP_SIZE", "1M", 1);
    Session::SetUp();
    // 6,000 rows of 1,000 bytes: about 6 MB held when all are kept.
    exec("DROP TABLE IF EXISTS wide_rows");
    exec("CREATE TABLE wide_rows(id INTEGER, v VARCHAR(1000))");
    exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 6000)"
         " INSERT INTO wide_rows SELECT x, printf('%.*c', 1000, 'w') FROM n");
  }
  void TearDown() override {
    Session::TearDown();
    unsetenv("QKQCL_RESULT_MEMORY");
    unsetenv("QKQCL_TEMP_SIZE");
  }
  // Fetches forward until a fetch fails or the rows end: the rows read, and
  // the return code that ended it.
  static std::pair<int64_t, qcl_return_code> fetch_all(qcl_stmt_handle s) {
    int64_t n = 0;
    qcl_return_code rc;
    while ((rc = qcl_fetch_scroll(s, ZSQL_FETCH_NEXT, 0, nullptr)) == ZSQL_SUCCESS) n++;
    return {n, rc};
  }
};

const char *const full_message =
    "Memory allocation error: the session's results would hold more than 4194304 bytes of rows (QKQCL_RESULT_MEMORY)";

TEST_F(Limits, HeldRowsStopAtTheLimitAndAreNeverSkipped) {
  ASSERT_EQ(qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(intptr_t{ZSQL_CURSOR_STATIC}), 0),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, v FROM wide_rows ORDER BY id"), ZSQL_SUCCESS);
  auto got = fetch_all(stmt);
  // Rows short of 4 MiB are read, then the fetch fails, and goes on failing.
  EXPECT_GT(got.first, 1000);
  EXPECT_LT(got.first, 4194);
  EXPECT_EQ(got.second, ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY001");
  EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), full_message);
  EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_NEXT, 0, nullptr), ZSQL_ERROR);
  // The rows held are whole: scrolling back finds them.
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, got.first, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(current_row(stmt)[0], std::to_string(got.first));
  // Freed, the rows count no more: the next result holds as many.
  ASSERT_EQ(qcl_close_cursor(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, v FROM wide_rows WHERE id <= 900 ORDER BY id"), ZSQL_SUCCESS);
  EXPECT_EQ(fetch_all(stmt), std::make_pair(int64_t{900}, qcl_return_code{ZSQL_NO_DATA}));
}

TEST_F(Limits, ResultsReadWholeAtExecutionAreBoundedToo) {
  // A column without a declared type: the result is read whole when it runs.
  qcl_return_code rc = qcl_exec_direct(stmt, "SELECT id, v || '' FROM wide_rows ORDER BY id");
  if (rc == ZSQL_SUCCESS) {
    auto got = fetch_all(stmt);
    EXPECT_LT(got.first, 4194);
    EXPECT_EQ(got.second, ZSQL_ERROR);
  } else {
    EXPECT_EQ(rc, ZSQL_ERROR);
  }
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY001");
  EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), full_message);
  // The results of all statements of the session count together.
  qcl_stmt_handle a = new_stmt(), b = new_stmt();
  for (qcl_stmt_handle s : {a, b})
    ASSERT_EQ(qcl_set_stmt_attr(s, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(intptr_t{ZSQL_CURSOR_STATIC}), 0),
              ZSQL_SUCCESS);
  ASSERT_EQ(qcl_close_cursor(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(a, "SELECT id, v FROM wide_rows WHERE id <= 1500"), ZSQL_SUCCESS);
  EXPECT_EQ(fetch_all(a).first, 1500);
  ASSERT_EQ(qcl_exec_direct(b, "SELECT id, v FROM wide_rows WHERE id <= 1500"), ZSQL_SUCCESS);
  EXPECT_EQ(fetch_all(b).second, ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, b), "HY001");
}

TEST_F(Limits, TempTablesStopAtTheirSize) {
  exec("CREATE TEMP TABLE scratch(v VARCHAR(1000))");
  qcl_return_code rc = qcl_exec_direct(
      stmt, "INSERT INTO scratch WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
            " SELECT printf('%.*c', 1000, 't') FROM n");
  EXPECT_EQ(rc, ZSQL_ERROR);
  EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), "database or disk is full");
  // The statement took nothing, and the schema's own tables are not bounded by it.
  EXPECT_EQ(query("SELECT COUNT(*) FROM scratch"), (Rows{{"0"}}));
  exec("INSERT INTO wide_rows SELECT id + 6000, v FROM wide_rows");
  EXPECT_EQ(query("SELECT COUNT(*) FROM wide_rows"), (Rows{{"12000"}}));
}

// The process keeps the connection a clean session leaves for its next
// session: the TEMP size is that of the next session's login, not of the one
// that opened the connection.
TEST(LimitSettings, TempSizeIsTheLoginsOwnOnAKeptConnection) {
  struct Case {
    const char *before;  // QKQCL_TEMP_SIZE of the session that leaves the connection
    const char *after;   // and of the next one
    bool limited;        // true: 3 MB of TEMP rows are refused
  } cases[] = {{"", "1M", true}, {"1M", "", false}, {"1M", "2M", true}};
  data_root();
  for (const Case &k : cases) {
    qcl_env_handle env = nullptr;
    qcl_con_handle con = nullptr;
    qcl_stmt_handle s = nullptr;
    ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
    setenv("QKQCL_TEMP_SIZE", k.before, 1);
    ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_exec_direct(s, "SELECT 1"), ZSQL_SUCCESS);
    qcl_free_stmt(s);
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);  // clean: kept
    setenv("QKQCL_TEMP_SIZE", k.after, 1);
    ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_exec_direct(s, "CREATE TEMP TABLE scratch(v VARCHAR(1000))"), ZSQL_SUCCESS);
    qcl_return_code rc = qcl_exec_direct(
        s, "INSERT INTO scratch WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000)"
           " SELECT printf('%.*c', 1000, 't') FROM n");
    EXPECT_EQ(rc, k.limited ? ZSQL_ERROR : ZSQL_SUCCESS) << "'" << k.before << "' then '" << k.after << "'";
    qcl_free_stmt(s);
    qcl_logout(con);
    qcl_free_con(con);
    qcl_free_env(env);
  }
  unsetenv("QKQCL_TEMP_SIZE");
}

TEST(LimitSettings, UnreadableValuesTakeTheDefault) {
  // Each value is read when a connection is made; the default (1 GiB) for
  // whatever is not a positive size.
  struct Case {
    const char *value;
    bool limited;  // true: 6 MB of rows are refused
  } cases[] = {{"4M", true}, {"4096k", true}, {"4194304", true}, {"0", false}, {"-5", false},
               {"lots", false}, {"4T", false}, {"", false}};
  for (const Case &k : cases) {
    setenv("QKQCL_RESULT_MEMORY", k.value, 1);
    data_root();
    qcl_env_handle env = nullptr;
    qcl_con_handle con = nullptr;
    qcl_stmt_handle s = nullptr;
    ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(con, &s), ZSQL_SUCCESS);
    // Read whole when it runs (no declared types): refused there, or not at all.
    qcl_return_code rc = qcl_exec_direct(s, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n"
                                            " WHERE x < 6000) SELECT x, printf('%.*c', 1000, 'w') FROM n");
    EXPECT_EQ(rc, k.limited ? ZSQL_ERROR : ZSQL_SUCCESS) << "'" << k.value << "'";
    if (k.limited) {
      EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, s), "HY001") << k.value;
    }
    qcl_free_stmt(s);
    qcl_logout(con);
    qcl_free_con(con);
    qcl_free_env(env);
  }
  unsetenv("QKQCL_RESULT_MEMORY");
}

// A session whose TEMP is full reaches no more of another schema than one
// whose TEMP is empty: a name written without a schema stops all the same.
TEST_F(Limits, AFullTempLetsNoNameThrough) {
  exec("DROP TABLE IF EXISTS SALES.full_secret; CREATE TABLE SALES.full_secret(v INTEGER); "
       "INSERT INTO SALES.full_secret VALUES (1), (2)");
  exec("CREATE TABLE temp.fill(v)");
  // TEMP filled to the last page: rows of shrinking size until none fits.
  int rows = 0;
  for (int size : {4000, 400, 40, 1}) {
    std::string sql = "INSERT INTO temp.fill VALUES (randomblob(" + std::to_string(size) + "))";
    while (rows < 100000 && qcl_exec_direct(stmt, sql.c_str()) == ZSQL_SUCCESS) rows++;
  }
  ASSERT_LT(rows, 100000);
  EXPECT_EQ(qcl_exec_direct(stmt, "CREATE TEMP TABLE one_more(v)"), ZSQL_ERROR);
  for (const char *sql : {"SELECT count(*) FROM full_secret", "DELETE FROM full_secret AS s",
                          "SELECT * FROM full_secret"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
    EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt), "no such table: full_secret") << sql;
  }
  EXPECT_EQ(query("SELECT count(*) FROM SALES.full_secret"), (Rows{{"2"}}));
  exec("DROP TABLE temp.fill; DROP TABLE SALES.full_secret");
}

}  // namespace
