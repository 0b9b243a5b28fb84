// SQL through qcl_exec_direct, qcl_prepare and qcl_exec: return codes, row
// counts, several results per text, schemas, identities, the statements the
// client answers itself.
#include "qkqcl_fixture.h"

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Adds nothing to Session, whose stmt, con and env handles and exec, query, rows and new_stmt
// helpers the tests below use; each test starts from the fixture's login to the server localhost.
struct Sql : Session {};

TEST_F(Sql, ReturnCodesAndRowCounts) {
  exec("CREATE TABLE rc(id INTEGER, name VARCHAR(10))");
  // Starts at -5 so that the check below proves qcl_row_count wrote the value: a CREATE TABLE
  // counts no rows.
  qcl_length n = -5;
  ASSERT_EQ(qcl_row_count(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO rc VALUES(1,'a'),(2,'b'),(3,'c')"), ZSQL_SUCCESS);
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 3);
  // Rows 2 and 3 match id > 1, so the count is 2; row 1 keeps 'a'.
  EXPECT_EQ(qcl_exec_direct(stmt, "UPDATE rc SET name = 'x' WHERE id > 1"), ZSQL_SUCCESS);
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 2);
  // A searched UPDATE or DELETE that touches no row: ZSQL_NO_DATA.
  EXPECT_EQ(qcl_exec_direct(stmt, "UPDATE rc SET name = 'x' WHERE id > 100"), ZSQL_NO_DATA);
  EXPECT_EQ(qcl_exec_direct(stmt, "DELETE FROM rc WHERE 1 = 0"), ZSQL_NO_DATA);
  // The row count of a statement that returned ZSQL_NO_DATA is 0, not the 2 of the UPDATE before
  // it.
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 0);
  // ... but not an INSERT ... SELECT of no rows, nor DDL, nor a query without rows.
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO rc SELECT * FROM rc WHERE 1 = 0"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM rc WHERE 1 = 0"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(stmt, "CREATE INDEX rc_i ON rc(id)"), ZSQL_SUCCESS);
  // The row count of a result is its number of rows: known at once with a
  // scrollable cursor, and after the last row with a forward-only one.
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM rc"), ZSQL_SUCCESS);
  // With the default cursor the count stays -1 until rows has read the result to its end; then it
  // is 3, the rows ids 1 to 3.
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(rows(stmt).size(), 3u);
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 3);
  // From here on stmt's results are static, so the next SELECT reports its 3 rows before any
  // fetch.
  ASSERT_EQ(qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(intptr_t{ZSQL_CURSOR_STATIC}), 0),
            ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM rc"), ZSQL_SUCCESS);
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 3);
}

TEST_F(Sql, ErrorsCarrySqlstateAndNegativeNativeCode) {
  const struct {
    const char *sql;
    const char *state;
  } cases[] = {
      {"SELECT * FROM no_such_table", "42S02"},
      {"SELEC 1", "42000"},
      {"SELECT no_such_col FROM (SELECT 1 AS a)", "42S22"},
      {"CREATE TABLE dup(a INT); CREATE TABLE dup(a INT)", "42S01"},  // the second statement fails
      {"", "42000"},
      {";;", "42000"},
  };
  // Each case must fail with its own SQLSTATE and a native code between -99999999 and -1, so no
  // native code is zero or positive.
  for (const auto &c : cases) {
    qcl_return_code rc = qcl_exec_direct(stmt, c.sql);
    EXPECT_EQ(rc, ZSQL_ERROR) << c.sql;
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), c.state) << c.sql;
    EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0) << c.sql;
    EXPECT_GE(native_code(ZSQL_HANDLE_STMT, stmt), -99999999) << c.sql;
  }
  // The next call clears the record.
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT 1"), ZSQL_SUCCESS);
  // Starts at 7 so that a changed value would show; after SELECT 1 succeeded, record 1 no longer
  // exists and the call returns ZSQL_NO_DATA.
  int32_t native = 7;
  char msg[64];
  int16_t len;
  EXPECT_EQ(qcl_get_diag_rec(ZSQL_HANDLE_STMT, stmt, 1, &native, msg, sizeof msg, &len), ZSQL_NO_DATA);
}

TEST_F(Sql, SeveralResultsPerText) {
  exec("CREATE TABLE mr(a INTEGER)");
  // Four statements give four results in order: INSERT, SELECT, UPDATE, SELECT; the first is
  // current right after the call.
  ASSERT_EQ(qcl_exec_direct(stmt, "INSERT INTO mr VALUES(1); SELECT a FROM mr; UPDATE mr SET a = 2; SELECT a * 10 FROM mr;"),
            ZSQL_SUCCESS);
  int16_t cols = -1;
  qcl_length n = -1;
  qcl_number_columns(stmt, &cols);
  // The INSERT's result has no columns and a row count of 1.
  EXPECT_EQ(cols, 0);
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"1"}}));
  // Third result: the UPDATE turned the one row's 1 into 2, so the last SELECT gives 2 * 10 = 20.
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  qcl_number_columns(stmt, &cols);
  EXPECT_EQ(cols, 0);
  qcl_row_count(stmt, &n);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"20"}}));
  // the trailing ";" gives no further result
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_NO_DATA);
  // Once past the last result, further calls keep returning ZSQL_NO_DATA.
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_NO_DATA);
}

// A statement of a text that fails fails the execution with its own
// diagnostics; those before it keep their effect, those after it do not run.
TEST_F(Sql, FailingStatementOfATextFailsTheExecution) {
  exec("CREATE TABLE ft(a INTEGER)");
  const char *text = "INSERT INTO ft VALUES(10); INSERT INTO no_such_table VALUES(1); INSERT INTO ft VALUES(11)";
  // Traced: 10 is inserted, the INSERT into no_such_table fails, and the INSERT of 11 never runs,
  // so ft holds only 10.
  EXPECT_EQ(qcl_exec_direct(stmt, text), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42S02");
  EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  EXPECT_NE(message(ZSQL_HANDLE_STMT, stmt).find("no_such_table"), std::string::npos);
  // No result of the text after the failure can be reached.
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_NO_DATA);
  EXPECT_EQ(query("SELECT a FROM ft"), (Rows{{"10"}}));
  // A failure while a statement runs (not when it is prepared), and a failure
  // after a query.
  exec("CREATE TABLE fu(a INTEGER PRIMARY KEY)");
  // The second INSERT breaks the primary key only when it runs; the first keeps its 1 and the
  // third never inserts 2.
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO fu VALUES(1); INSERT INTO fu VALUES(1); INSERT INTO fu VALUES(2)"),
            ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "23000");
  // The SELECT gives a result, then the UPDATE fails on the unknown column no_col; fu still holds
  // only 1.
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT a FROM fu; UPDATE fu SET a = 1 / 0 WHERE no_col = 1"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42S22");
  EXPECT_EQ(query("SELECT a FROM fu"), (Rows{{"1"}}));
  // Prepared and executed: the same.
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO ft VALUES(?); INSERT INTO ft VALUES(?); SELECT * FROM no_such_table"),
            ZSQL_SUCCESS);
  // Character buffers bound as INTEGER parameters; 20 and 21 go into ft before the third statement
  // fails.
  char a[] = "20", b[] = "21";
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_INTEGER, 0, 0, a, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_INTEGER, 0, 0, b, 0, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec(stmt), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42S02");
  // ft now holds the 10 from the first text and the two bound values.
  EXPECT_EQ(query("SELECT a FROM ft ORDER BY a"), (Rows{{"10"}, {"20"}, {"21"}}));
  // With autocommit off the statements before the failure stay in the open
  // transaction.
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
  // The INSERT of 30 runs before the failure and stays in the open transaction: ft counts 10, 20,
  // 21 and 30.
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO ft VALUES(30); INSERT INTO no_such_table VALUES(1)"), ZSQL_ERROR);
  EXPECT_EQ(query("SELECT COUNT(*) FROM ft"), (Rows{{"4"}}));
  // Rolling back removes only 30, leaving 3 rows.
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT COUNT(*) FROM ft"), (Rows{{"3"}}));
}

TEST_F(Sql, PreparedTextIsDescribedBeforeItRuns) {
  exec("CREATE TABLE pd(id INTEGER NOT NULL, name VARCHAR(20), price DECIMAL(10,2))");
  // Described before qcl_exec; TOP is accepted at prepare time.
  ASSERT_EQ(qcl_prepare(stmt, "SELECT TOP 1 id, name, price FROM pd"), ZSQL_SUCCESS);
  int16_t cols = 0;
  ASSERT_EQ(qcl_number_columns(stmt, &cols), ZSQL_SUCCESS);
  EXPECT_EQ(cols, 3);
  char name[129];
  int16_t len, type, digits, nullable;
  qcl_length size;
  // Column 2 is name VARCHAR(20): its declared length comes back as the size 20.
  ASSERT_EQ(qcl_desc_column(stmt, 2, name, sizeof name, &len, &type, &size, &digits, &nullable), ZSQL_SUCCESS);
  EXPECT_STREQ(name, "name");
  EXPECT_EQ(type, ZSQL_VARCHAR);
  EXPECT_EQ(size, 20);
  // Column 1 is id INTEGER NOT NULL, so it reads as not nullable.
  ASSERT_EQ(qcl_desc_column(stmt, 1, name, sizeof name, &len, &type, &size, &digits, &nullable), ZSQL_SUCCESS);
  EXPECT_EQ(type, ZSQL_INTEGER);
  EXPECT_EQ(nullable, ZSQL_NO_NULLS);
  // DECIMAL(10,2) gives precision 10 as the size and scale 2 as the digits.
  ASSERT_EQ(qcl_desc_column(stmt, 3, name, sizeof name, &len, &type, &size, &digits, &nullable), ZSQL_SUCCESS);
  EXPECT_EQ(type, ZSQL_DECIMAL);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(digits, 2);
  // A missing table fails the prepare.
  EXPECT_EQ(qcl_prepare(stmt, "SELECT TOP 1 * FROM missing_table"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42S02");
}

TEST_F(Sql, TopLimitsRows) {
  exec("CREATE TABLE tp(a INTEGER); INSERT INTO tp VALUES(3),(1),(2)");
  // From 3, 1, 2 in ascending order, TOP 2 keeps 1 and 2; the trailing comment does not disturb
  // TOP.
  EXPECT_EQ(query("SELECT TOP 2 a FROM tp ORDER BY a -- comment"), (Rows{{"1"}, {"2"}}));
  // Lower case, DISTINCT before TOP and a trailing ';' still apply TOP: the highest value, 3.
  EXPECT_EQ(query("select distinct top 1 a from tp order by a desc;"), (Rows{{"3"}}));
}

TEST_F(Sql, SchemasResolveUnqualifiedAndQualifiedNames) {
  exec("CREATE TABLE st(v VARCHAR(10)); INSERT INTO st VALUES('mine')");
  exec("CREATE TABLE SALES.st(v VARCHAR(10)); INSERT INTO SALES.st VALUES('sales')");
  // Unqualified st resolves in the current schema, QKTEST at first.
  EXPECT_EQ(query("SELECT v FROM st"), (Rows{{"mine"}}));
  exec("set schema SALES");
  EXPECT_EQ(query("SELECT v FROM st"), (Rows{{"sales"}}));
  EXPECT_EQ(query("SELECT v FROM QKTEST.st"), (Rows{{"mine"}}));
  EXPECT_EQ(query("SELECT v FROM SALES.st"), (Rows{{"sales"}}));
  exec("set schema QKTEST");
  EXPECT_EQ(query("SELECT v FROM st"), (Rows{{"mine"}}));
  // an unknown schema fails with a negative code
  EXPECT_EQ(qcl_exec_direct(stmt, "set schema NOSUCH"), ZSQL_ERROR);
  EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM NOSUCH.st"), ZSQL_ERROR);
  EXPECT_EQ(query("SELECT v FROM st"), (Rows{{"mine"}}));
  // '#' and '$' belong to regular names
  ASSERT_EQ(admin("--root '" + data_root() + "' create-schema localhost HASH#1"), 0);
  // The schema, table and column are written once in upper and once in lower case, and both
  // spellings reach the same table.
  exec("CREATE TABLE HASH#1.t$x#(n#o INTEGER); INSERT INTO hash#1.T$X#(N#O) VALUES(5)");
  EXPECT_EQ(query("SELECT n#o FROM HASH#1.t$x#"), (Rows{{"5"}}));
  // a prepared statement survives a schema switch on its connection
  qcl_stmt_handle p = new_stmt();
  // p names its schema, so after the switch to SALES it still reads QKTEST's 'mine'.
  ASSERT_EQ(qcl_prepare(p, "SELECT v FROM QKTEST.st"), ZSQL_SUCCESS);
  exec("set schema SALES");
  ASSERT_EQ(qcl_exec(p), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, p);
  EXPECT_EQ(rows(p), (Rows{{"mine"}}));
}

TEST_F(Sql, MoreSchemasThanSQLiteAttachesAtOnce) {
  // Schemas created after login, more than SQLite attaches at a time.
  std::string r = "--root '" + data_root() + "' ";
  // Twelve schemas MANY0 to MANY11, each with a table t holding its own number.
  for (int i = 0; i < 12; i++) {
    std::string name = "MANY" + std::to_string(i);
    ASSERT_EQ(admin(r + "create-schema localhost " + name), 0) << name;
  }
  for (int i = 0; i < 12; i++) {
    std::string t = "MANY" + std::to_string(i) + ".t";
    exec("DROP TABLE IF EXISTS " + t + "; CREATE TABLE " + t + "(v INTEGER); INSERT INTO " + t + " VALUES(" +
         std::to_string(i) + ")");
  }
  // Read from the last to the first, one schema per statement, so each must be reached however
  // many the session has used before it.
  for (int i = 11; i >= 0; i--)
    EXPECT_EQ(query("SELECT v FROM MANY" + std::to_string(i) + ".t"), (Rows{{std::to_string(i)}}));
  exec("set schema MANY3");
  // After the switch MANY3's t answers unqualified.
  EXPECT_EQ(query("SELECT v FROM t"), (Rows{{"3"}}));
  // Two schemas in one statement: 10 + 11 = 21.
  EXPECT_EQ(query("SELECT a.v + b.v FROM MANY10.t a, MANY11.t b"), (Rows{{"21"}}));
  // the catalog reaches them all
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "MANY%", ZSQL_NTS, "t", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  // qcl_tables finds one t in each of the 12 schemas that match MANY%.
  EXPECT_EQ(rows(stmt).size(), 12u);
}

TEST_F(Sql, ScopeIdentity) {
  auto identity = [&]() { return query("SELECT SCOPE_IDENTITY;"); };
  // No identity has been generated in this session yet, so the value is NULL.
  EXPECT_EQ(identity(), (Rows{{"<null>"}}));
  exec("CREATE TABLE plain(a INTEGER PRIMARY KEY, b INT); INSERT INTO plain(b) VALUES(5)");
  EXPECT_EQ(identity(), (Rows{{"<null>"}}));  // a rowid is not an identity
  exec("CREATE TABLE ident(id BIGINT IDENTITY(3000000000, 1), b INT)");
  // IDENTITY(3000000000, 1) gives the two rows 3000000000 and 3000000001; the last one, which is
  // beyond 32 bits, is kept.
  exec("INSERT INTO ident(b) VALUES(1),(2)");
  EXPECT_EQ(identity(), (Rows{{"3000000001"}}));
  // An INSERT into a table without an identity leaves the last value as it was.
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO plain(b) VALUES(6)"), ZSQL_SUCCESS);
  EXPECT_EQ(identity(), (Rows{{"3000000001"}}));
  exec("CREATE TABLE ident2(n INTEGER IDENTITY, PRIMARY KEY(n), t VARCHAR(5))");
  // IDENTITY without a seed starts at 1, as the check below shows.
  exec("INSERT INTO ident2(t) VALUES('x')");
  EXPECT_EQ(identity(), (Rows{{"1"}}));
  // the statement's insert id (diagnostic field 6)
  int64_t id = 0;
  // An 8-byte buffer for the int64_t; the insert id agrees with the 1 of ident2.
  ASSERT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_INSERT_ID, &id, 8, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(id, 1);
  // described as BIGINT, one row; the identity column keeps its declared type
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT SCOPE_IDENTITY;"), ZSQL_SUCCESS);
  int16_t type = 0;
  qcl_desc_column(stmt, 1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr);
  EXPECT_EQ(type, ZSQL_BIGINT);
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM ident"), ZSQL_SUCCESS);
  qcl_desc_column(stmt, 1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr);
  EXPECT_EQ(type, ZSQL_BIGINT);
  qcl_desc_handle ird = nullptr;
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_IMP_ROW_DESC, &ird, 8, nullptr), ZSQL_SUCCESS);
  int32_t auto_unique = 0;
  ASSERT_EQ(qcl_get_desc_field(ird, 1, ZSQL_DESC_AUTO_UNIQUE_VALUE, &auto_unique, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_NE(auto_unique, 0);
  // the session's value, not another session's
  qcl_con_handle other;
  qcl_stmt_handle os;
  ASSERT_EQ(qcl_alloc_con(env, &other), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(other, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(other, &os), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(os, "SELECT SCOPE_IDENTITY;"), ZSQL_SUCCESS);
  EXPECT_EQ(rows(os), (Rows{{"<null>"}}));
  qcl_logout(other);
}

// A long statement (a list of values) is read as it goes: what the client
// rewrites or notes far from its beginning (markers, TOP, the system's names,
// names holding '#', the schemas it names, the table an INSERT writes) it
// finds there as in a short statement, also in the statement after it.
TEST_F(Sql, LongStatementsRewrittenToTheirEnd) {
  exec("CREATE TABLE lt(id INTEGER, v VARCHAR(10))");
  exec("CREATE TABLE SALES.lt2(id INTEGER); INSERT INTO SALES.lt2 VALUES(7)");
  exec("CREATE TABLE SALES.lid(id BIGINT IDENTITY(100, 1), n INT)");
  // ids start at 100, so the 300 rows (n from 0 to 299) take 100 to 399, and the last is 399.
  std::string rows_sql = "INSERT INTO SALES.lid(n) VALUES (0)";
  for (int i = 1; i < 300; i++) rows_sql += ", (" + std::to_string(i) + ")";
  exec(rows_sql);
  EXPECT_EQ(query("SELECT SCOPE_IDENTITY"), (Rows{{"399"}}));

  // markers after 300 rows, numbered on into the statement after it
  std::string insert = "INSERT INTO lt VALUES ";
  for (int i = 1; i <= 300; i++) insert += "(" + std::to_string(i) + ", 'v" + std::to_string(i) + "'), ";
  // Four markers in all: ?, :name and ?302 in the INSERT after 300 literal rows, and the ? of the
  // SELECT after it, bound here as 1 to 4.
  insert += "(?, :name), (?302, 'last'); SELECT count(*) FROM lt WHERE id > ?";
  ASSERT_EQ(qcl_prepare(stmt, insert.c_str()), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  int16_t n = 0;
  ASSERT_EQ(qcl_number_params(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 4);
  // id1 and id2 fill the ? and ?302 rows; above = 999 makes the SELECT count only 1000 and 2000,
  // which gives 2.
  int32_t id1 = 1000, id2 = 2000, above = 999;
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &id1, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 0, 0, const_cast<char *>("named"), 0,
                           nullptr),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 3, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &id2, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 4, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &above, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"2"}}));
  // Of the rows above 299, the literal 300 comes first, then the two rows with bound values.
  EXPECT_EQ(query("SELECT id, v FROM lt WHERE id > 299 ORDER BY id"),
            (Rows{{"300", "v300"}, {"1000", "named"}, {"2000", "last"}}));

  // TOP, another schema, SYS.SYSOBJECTS, CUR_DATABASE and a name with '#'
  // after a list of 600 values
  std::string list;
  for (int i = 1; i <= 600; i++) list += (i > 1 ? ", " : "") + std::to_string(i);
  // Past the 600 values: lt's ids 1 to 300 are in the list, and SALES.lt2 holds 7, so ids above 7
  // ordered ascending give 8 and 9 under TOP 2.
  std::string select = "SELECT TOP 2 id FROM lt WHERE id IN (" + list +
                       ") AND id > (SELECT id FROM SALES.lt2) AND CUR_DATABASE = 'localhost' AND 1 = (SELECT "
                       "count(*) FROM SYS.SYSOBJECTS WHERE NAME = 'SALES') AND 5 = (SELECT n#o FROM (SELECT 5 AS n#o)) "
                       "ORDER BY id";
  EXPECT_EQ(query(select), (Rows{{"8"}, {"9"}}));
  // the first statement of another session, which names the schema only
  // where the values end
  qcl_con_handle other;
  qcl_stmt_handle os;
  ASSERT_EQ(qcl_alloc_con(env, &other), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(other, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(other, &os), ZSQL_SUCCESS);
  select = "SELECT count(*) FROM lt WHERE id IN (" + list + ") AND id > (SELECT id FROM SALES.lt2)";
  ASSERT_EQ(qcl_exec_direct(os, select.c_str()), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, os);
  // Ids 8 to 300 are in the list and above 7: 300 - 7 = 293.
  EXPECT_EQ(rows(os), (Rows{{"293"}}));
  qcl_logout(other);
}

TEST_F(Sql, ServerVersionQuery) {
  // The answer is one row whose value matches the connection's server version attribute.
  Rows r = query("select SVR_VERSION from v$instance;");
  ASSERT_EQ(r.size(), 1u);
  char version[1024];
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_SERVER_VERSION, version, sizeof version, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(r[0][0], version);
}

TEST_F(Sql, DeclaredLengthsAndRangesAreEnforced) {
  exec("CREATE TABLE dl(c CHAR(3), v VARCHAR(4), i INTEGER, s SMALLINT, d DATE, b VARBINARY(2))");
  exec("CREATE TABLE dn(p DECIMAL(5,2), f DOUBLE)");
  struct {
    const char *sql;
    const char *state;
  } cases[] = {
      {"INSERT INTO dl(v) VALUES('abcd')", nullptr},
      {"INSERT INTO dl(v) VALUES('abcde')", "22001"},
      {"INSERT INTO dl(c) VALUES('abcd')", "22001"},
      {"INSERT INTO dl(v) VALUES('\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f')", nullptr},  // 4 characters
      {"INSERT INTO dl(i) VALUES(2147483647)", nullptr},
      {"INSERT INTO dl(i) VALUES(2147483648)", "22003"},
      {"INSERT INTO dl(i) VALUES('12')", nullptr},
      {"INSERT INTO dl(i) VALUES('x')", "22003"},
      {"INSERT INTO dl(s) VALUES(-32769)", "22003"},
      {"INSERT INTO dl(d) VALUES('2024-01-01')", nullptr},
      {"INSERT INTO dl(d) VALUES('2024-01-01 10:00')", "22001"},
      {"INSERT INTO dl(b) VALUES(x'0102')", nullptr},
      {"INSERT INTO dl(b) VALUES(x'010203')", "22001"},
      {"UPDATE dl SET v = 'toolong' WHERE v = 'abcd'", "22001"},
      {"INSERT INTO dn(p) VALUES(999.99)", nullptr},
      {"INSERT INTO dn(p) VALUES('12.5')", nullptr},
      {"INSERT INTO dn(p) VALUES(1000)", "22003"},
      {"INSERT INTO dn(p) VALUES('abc')", "22003"},
      {"INSERT INTO dn(f) VALUES('1e300')", nullptr},
      {"INSERT INTO dn(f) VALUES('many')", "22003"},
  };
  for (const auto &c : cases) {
    qcl_return_code rc = qcl_exec_direct(stmt, c.sql);
    if (c.state == nullptr) {
      EXPECT_EQ(rc, ZSQL_SUCCESS) << c.sql << " " << message(ZSQL_HANDLE_STMT, stmt);
    } else {
      EXPECT_EQ(rc, ZSQL_ERROR) << c.sql;
      EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), c.state) << c.sql;
    }
  }
  // A column added by ALTER TABLE gets its declared length enforced as well.
  exec("ALTER TABLE dl ADD COLUMN extra VARCHAR(2)");
  EXPECT_EQ(qcl_exec_direct(stmt, "INSERT INTO dl(extra) VALUES('abc')"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "22001");
}

TEST_F(Sql, TransactionsFollowAutocommit) {
  exec("CREATE TABLE tx(a INTEGER)");
  int32_t ac = -1;
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, &ac, 4, nullptr), ZSQL_SUCCESS);
  // Autocommit is on when a session starts.
  EXPECT_EQ(ac, 1);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
  exec("INSERT INTO tx VALUES(1)");
  // The INSERT of 1 is rolled back; 2 and 4 are committed by the two other calls, and 3 is rolled
  // back, which leaves 2 and 4.
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT COUNT(*) FROM tx"), (Rows{{"0"}}));
  exec("INSERT INTO tx VALUES(2)");
  ASSERT_EQ(qcl_end_tran(ZSQL_HANDLE_CON, con, ZSQL_COMMIT), ZSQL_SUCCESS);
  exec("INSERT INTO tx VALUES(3)");
  ASSERT_EQ(qcl_end_tran(ZSQL_HANDLE_CON, con, ZSQL_ROLLBACK), ZSQL_SUCCESS);
  exec("INSERT INTO tx VALUES(4)");
  ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT a FROM tx ORDER BY a"), (Rows{{"2"}, {"4"}}));
  // switching autocommit back on commits the open transaction
  exec("INSERT INTO tx VALUES(5)");
  // Turning autocommit on commits 5, so the rollback after it finds nothing to undo: 2, 4 and 5.
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{1}), 0), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT COUNT(*) FROM tx"), (Rows{{"3"}}));
  // 7 names neither commit nor rollback, so the call fails.
  EXPECT_EQ(qcl_end_tran(ZSQL_HANDLE_CON, con, 7), ZSQL_ERROR);
  // with autocommit off, the script's own BEGIN and COMMIT still work
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{0}), 0), ZSQL_SUCCESS);
  // The script's COMMIT makes 6 permanent, so the rollback keeps 4 rows.
  exec("BEGIN; INSERT INTO tx VALUES(6); COMMIT");
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT COUNT(*) FROM tx"), (Rows{{"4"}}));
}

}  // namespace
