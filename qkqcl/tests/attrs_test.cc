// Attributes and description: connection, environment and statement
// attributes, column attributes and descriptors, cursor names, character sets,
// diagnostics and the test hooks.
#include "qkqcl_fixture.h"

#include <cstdlib>
#include <cstring>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Adds nothing to Session; the tests use its connection, statement and helpers directly.
struct Attrs : Session {};

TEST_F(Attrs, VersionsAndServerInformation) {
  char text[1024];
  int32_t len = 0;
  // The version text's length is reported through the last argument.
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CLIENT_VERSION, text, sizeof text, &len), ZSQL_SUCCESS);
  EXPECT_GT(len, 0);
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_SERVER_INFO, text, sizeof text, nullptr), ZSQL_SUCCESS);
  // The server information names the host the fixture logged in to.
  EXPECT_NE(std::string(text).find("localhost"), std::string::npos);
  // cut to the buffer, zero-terminated, full length reported
  char small[5];
  // A 5-byte buffer holds 4 characters and the terminator; the cut is signalled with
  // SUCCESS_WITH_INFO while len keeps the full length.
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_SERVER_VERSION, small, sizeof small, &len), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(std::strlen(small), 4u);
  EXPECT_GT(len, 4);
  int32_t port = 0;
  // Integer attributes are read into a 4-byte buffer.
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_LOGIN_PORT, &port, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(port, 5236);
  // An unknown attribute id is refused with HY092 and a negative native code.
  EXPECT_EQ(qcl_set_con_attr(con, 4711, nullptr, 0), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, con), "HY092");
  EXPECT_LT(native_code(ZSQL_HANDLE_CON, con), 0);
  // the time-outs are kept
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<void *>(intptr_t{5000}), 0),
            ZSQL_SUCCESS);
  int32_t ms = 0;
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CONNECTION_TIMEOUT, &ms, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(ms, 5000);
}

// Checks that the attributes of a selected column follow from its declaration, through every type
// family.
TEST_F(Attrs, ColumnAttributesAndRowDescriptor) {
  // The expected values below are those make_type gives for each declaration: "BIGINT IDENTITY"
  // matches no exact name and contains INT, so it is BIGINT; DECIMAL(12,3) displays 12 + 2 = 14;
  // TEXT is CLOB yet named TEXT.
  exec("CREATE TABLE ca(id BIGINT IDENTITY, ts TIMESTAMP, c CHAR(10), v VARCHAR(7) NOT NULL, b VARBINARY(16),"
       " t TEXT, bl BLOB, n DECIMAL(12,3), f FLOAT, d DOUBLE, bit BIT, dt DATE, tm TIME, si SMALLINT, ti TINYINT,"
       " iv INTERVAL DAY TO SECOND)");
  ASSERT_EQ(qcl_prepare(stmt, "SELECT * FROM ca"), ZSQL_SUCCESS);
  struct {
    uint16_t col;
    int16_t type;
    const char *type_name;
    qcl_length display;
  } cases[] = {
      {1, ZSQL_BIGINT, "BIGINT", 20},  {2, ZSQL_TIMESTAMP, "TIMESTAMP", 26}, {3, ZSQL_CHAR, "CHAR", 10},
      {4, ZSQL_VARCHAR, "VARCHAR", 7}, {5, ZSQL_VARBINARY, "VARBINARY", 16}, {6, ZSQL_CLOB, "TEXT", 2147483647},
      {7, ZSQL_BLOB, "BLOB", 2147483647}, {8, ZSQL_DECIMAL, "DECIMAL", 14}, {9, ZSQL_FLOAT, "FLOAT", 24},
      {10, ZSQL_DOUBLE, "DOUBLE", 24}, {11, ZSQL_BIT, "BIT", 1}, {12, ZSQL_DATE, "DATE", 10},
      {13, ZSQL_TIME, "TIME", 8}, {14, ZSQL_SMALLINT, "SMALLINT", 6}, {15, ZSQL_TINYINT, "TINYINT", 4},
      {16, ZSQL_INTERVAL_DAY_TO_SECOND, "INTERVAL DAY TO SECOND", 32},
  };
  for (const auto &c : cases) {
    qcl_length n = -1;
    ASSERT_EQ(qcl_col_attr(stmt, c.col, ZSQL_COLUMN_TYPE, nullptr, 0, nullptr, &n), ZSQL_SUCCESS);
    EXPECT_EQ(n, c.type) << c.col;
    ASSERT_EQ(qcl_col_attr(stmt, c.col, ZSQL_COLUMN_DISPLAY_SIZE, nullptr, 0, nullptr, &n), ZSQL_SUCCESS);
    EXPECT_EQ(n, c.display) << c.col;
    // 31 bytes leave room for the longest expected name, "INTERVAL DAY TO SECOND"; QCL_SUCCEEDED
    // also accepts SUCCESS_WITH_INFO.
    char name[31];
    int16_t len;
    ASSERT_TRUE(QCL_SUCCEEDED(qcl_col_attr(stmt, c.col, ZSQL_COLUMN_TYPE_NAME, name, sizeof name, &len, nullptr)));
    EXPECT_STREQ(name, c.type_name) << c.col;
  }
  qcl_length n = -1;
  ASSERT_EQ(qcl_col_attr(stmt, 8, ZSQL_COLUMN_PRECISION, nullptr, 0, nullptr, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 12);
  ASSERT_EQ(qcl_col_attr(stmt, 8, ZSQL_DESC_SCALE, nullptr, 0, nullptr, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 3);
  // Only a lower bound is checked: CHAR(10) at 4 bytes per character gives 40.
  ASSERT_EQ(qcl_col_attr(stmt, 3, ZSQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &n), ZSQL_SUCCESS);
  EXPECT_GE(n, 10);
  char name[256];
  int16_t len = 0;
  ASSERT_EQ(qcl_col_attr(stmt, 4, ZSQL_DESC_NAME, name, sizeof name, &len, nullptr), ZSQL_SUCCESS);
  EXPECT_STREQ(name, "v");
  // Field 999 is unknown and column 17 lies beyond the table's 16 columns, so both are errors.
  EXPECT_EQ(qcl_col_attr(stmt, 4, 999, name, sizeof name, &len, &n), ZSQL_ERROR);
  EXPECT_EQ(qcl_col_attr(stmt, 17, ZSQL_COLUMN_TYPE, nullptr, 0, nullptr, &n), ZSQL_ERROR);
  // the row descriptor of the prepared statement
  qcl_desc_handle ird = nullptr;
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr), ZSQL_SUCCESS);
  int32_t au = -1;
  // Column 1 is the IDENTITY column, so it reports an auto-unique value; column 2 does not.
  ASSERT_EQ(qcl_get_desc_field(ird, 1, ZSQL_DESC_AUTO_UNIQUE_VALUE, &au, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(au, 1);
  ASSERT_EQ(qcl_get_desc_field(ird, 2, ZSQL_DESC_AUTO_UNIQUE_VALUE, &au, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(au, 0);
  char table[129];
  int32_t tlen = 0;
  ASSERT_EQ(qcl_get_desc_field(ird, 2, ZSQL_DESC_BASE_TABLE_NAME, table, sizeof table, &tlen), ZSQL_SUCCESS);
  EXPECT_STREQ(table, "ca");
  // A 2-byte buffer takes "c" and its terminator; tlen still reports the full length of "ca".
  ASSERT_EQ(qcl_get_desc_field(ird, 2, ZSQL_DESC_TABLE_NAME, table, 2, &tlen), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(table, "c");
  EXPECT_EQ(tlen, 2);
  // an expression has no table
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT 1 + 1 AS two"), ZSQL_SUCCESS);
  // The descriptor fetched before the new statement now describes its result: an expression column
  // has an empty table name.
  ASSERT_EQ(qcl_get_desc_field(ird, 1, ZSQL_DESC_TABLE_NAME, table, sizeof table, &tlen), ZSQL_SUCCESS);
  EXPECT_STREQ(table, "");
  // nullable from the declaration
  int16_t nullable = -1;
  ASSERT_EQ(qcl_prepare(stmt, "SELECT v, c FROM ca"), ZSQL_SUCCESS);
  qcl_desc_column(stmt, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, &nullable);
  // v is declared NOT NULL, c is not.
  EXPECT_EQ(nullable, ZSQL_NO_NULLS);
  qcl_desc_column(stmt, 2, nullptr, 0, nullptr, nullptr, nullptr, nullptr, &nullable);
  EXPECT_EQ(nullable, ZSQL_NULLABLE);
}

TEST_F(Attrs, ExpressionColumnsFitTheirValues) {
  // The first SELECT returns no rows (WHERE 0) and the second supplies the values, so sizes come
  // from values such as 'abcdefgh' rather than from the 8188 default for expressions.
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT COUNT(*), 'abc' || 'de', 1.5 * 2, 'x' WHERE 0 UNION ALL SELECT 3, 'abcdefgh', 2, NULL"), ZSQL_SUCCESS);
  int16_t type;
  qcl_length size;
  qcl_desc_column(stmt, 1, nullptr, 0, nullptr, &type, &size, nullptr, nullptr);
  EXPECT_EQ(type, ZSQL_BIGINT);
  qcl_desc_column(stmt, 2, nullptr, 0, nullptr, &type, &size, nullptr, nullptr);
  EXPECT_EQ(type, ZSQL_VARCHAR);
  EXPECT_EQ(size, 8);
  qcl_desc_column(stmt, 3, nullptr, 0, nullptr, &type, &size, nullptr, nullptr);
  // 1.5 * 2 and the integer 2 share the column, so either type is accepted.
  EXPECT_TRUE(type == ZSQL_DOUBLE || type == ZSQL_BIGINT);
  qcl_desc_column(stmt, 4, nullptr, 0, nullptr, &type, &size, nullptr, nullptr);
  EXPECT_EQ(type, ZSQL_VARCHAR);
  EXPECT_GT(size, 0);
}

// Sizes of absurdly long declarations stay positive in both length widths:
// the byte length of 600000000 characters does not fit 32 bits.
TEST_F(Attrs, SizesOfHugeDeclarationsDoNotWrap) {
  // b's length overflows long long and is held at length_max; c's precision does the same, and
  // adding 2 for display is capped rather than wrapped.
  exec("CREATE TABLE huge(a VARCHAR(600000000), b VARCHAR(99999999999999999999), c DECIMAL(99999999999999999999, 2))");
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT a, b, c FROM huge"), ZSQL_SUCCESS);
  for (uint16_t col = 1; col <= 3; col++) {
    qcl_length size = 0, octets = 0, display = 0;
    ASSERT_EQ(qcl_col_attr(stmt, col, ZSQL_COLUMN_PRECISION, nullptr, 0, nullptr, &size), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_col_attr(stmt, col, ZSQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_col_attr(stmt, col, ZSQL_COLUMN_DISPLAY_SIZE, nullptr, 0, nullptr, &display), ZSQL_SUCCESS);
    EXPECT_GT(size, 0) << "column " << col;
    // Where sizes are capped they meet length_max, so the checks are >= rather than >.
    EXPECT_GE(octets, size) << "column " << col;
    EXPECT_GE(display, size) << "column " << col;
  }
}

TEST_F(Attrs, CursorNames) {
  char name[129];
  int16_t len = 0;
  // A statement has a generated cursor name before any is set, and each statement gets a different
  // one.
  ASSERT_EQ(qcl_get_cursor_name(stmt, name, sizeof name, &len), ZSQL_SUCCESS);
  EXPECT_GT(len, 0);
  // The reported length matches the terminated text, so the name contains no zero byte.
  EXPECT_EQ(std::string(name, (size_t)len), name);
  qcl_stmt_handle other = new_stmt();
  char other_name[129];
  ASSERT_EQ(qcl_get_cursor_name(other, other_name, sizeof other_name, &len), ZSQL_SUCCESS);
  EXPECT_STRNE(name, other_name);
  ASSERT_EQ(qcl_set_cursor_name(stmt, "orders_cursor", ZSQL_NTS), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_cursor_name(stmt, name, sizeof name, &len), ZSQL_SUCCESS);
  EXPECT_STREQ(name, "orders_cursor");
  // A 4-byte buffer gives "ord" with SUCCESS_WITH_INFO, and len still reports all 13 characters.
  ASSERT_EQ(qcl_get_cursor_name(stmt, name, 4, &len), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(name, "ord");
  EXPECT_EQ(len, 13);
  // Names clash regardless of case, so this repeat of the first statement's name fails with 3C000.
  EXPECT_EQ(qcl_set_cursor_name(other, "ORDERS_CURSOR", ZSQL_NTS), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, other), "3C000");
  // Refused in turn: the reserved SQL_CUR prefix, an empty name, an embedded zero byte and 129
  // characters.
  EXPECT_EQ(qcl_set_cursor_name(other, "SQL_CUR9", ZSQL_NTS), ZSQL_ERROR);
  EXPECT_EQ(qcl_set_cursor_name(other, "", ZSQL_NTS), ZSQL_ERROR);
  EXPECT_EQ(qcl_set_cursor_name(other, "a\0b", 3), ZSQL_ERROR);
  EXPECT_EQ(qcl_set_cursor_name(other, std::string(129, 'c').c_str(), ZSQL_NTS), ZSQL_ERROR);
  // An explicit length of 3 takes only "abc" from the longer text.
  EXPECT_EQ(qcl_set_cursor_name(other, "abcdef", 3), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_cursor_name(other, name, sizeof name, &len), ZSQL_SUCCESS);
  EXPECT_STREQ(name, "abc");
}

TEST_F(Attrs, StatementAttributes) {
  int32_t v = -1;
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, ZSQL_CURSOR_FORWARD_ONLY);
  // With the scrollable attribute set, FETCH_LAST is allowed on the result.
  ASSERT_EQ(qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_SCROLLABLE, reinterpret_cast<void *>(intptr_t{1}), 0), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_CURSOR_SCROLLABLE, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT 1 UNION ALL SELECT 2"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_LAST, 0, nullptr), ZSQL_SUCCESS);
  for (intptr_t t : {0, 1, 2, 3})
    EXPECT_EQ(qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(t), 1), ZSQL_SUCCESS);
  // Cursor types 0 to 3 are accepted; 4 and the unknown attribute 31337 are refused, the latter
  // with HY092.
  EXPECT_EQ(qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(intptr_t{4}), 0), ZSQL_ERROR);
  EXPECT_EQ(qcl_set_stmt_attr(stmt, 31337, reinterpret_cast<void *>(intptr_t{1}), 0), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY092");
}

TEST_F(Attrs, GbkIsConvertedAtTheClientBoundary) {
  exec("CREATE TABLE cs(v VARCHAR(4))");
  const char *utf8 = "\xe4\xb8\xad\xe6\x96\x87";  // two Chinese characters in UTF-8
  const char *gbk = "\xd6\xd0\xce\xc4";           // the same in GBK
  // In GBK mode both the literal text and the bound parameter are converted, and both rows come
  // back in GBK.
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_CHARSET, reinterpret_cast<void *>(intptr_t{ZSQL_CHARSET_GBK}), 0),
            ZSQL_SUCCESS);
  int32_t cs = 0;
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CHARSET, &cs, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(cs, ZSQL_CHARSET_GBK);
  exec(std::string("INSERT INTO cs VALUES('") + gbk + "')");
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO cs VALUES(?)"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 4, 0, const_cast<char *>(gbk), 0,
                           nullptr),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT v FROM cs"), (Rows{{gbk}, {gbk}}));
  // stored as UTF-8: two characters each
  EXPECT_EQ(query("SELECT length(v), hex(v) FROM cs LIMIT 1"), (Rows{{"2", "E4B8ADE69687"}}));
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_CHARSET, reinterpret_cast<void *>(intptr_t{ZSQL_CHARSET_UTF8}), 0),
            ZSQL_SUCCESS);
  // Back in UTF-8 the same row is returned as stored, in UTF-8 bytes; 77 is refused.
  EXPECT_EQ(query("SELECT v FROM cs LIMIT 1"), (Rows{{utf8}}));
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_CHARSET, reinterpret_cast<void *>(intptr_t{77}), 0), ZSQL_ERROR);
  // the environment's character set is the default of its connections
  int32_t env_cs = 0;
  ASSERT_EQ(qcl_get_env_attr(env, ZSQL_ATTR_CHARSET, &env_cs, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(env_cs, ZSQL_CHARSET_UTF8);
  // A connection allocated after the environment's character set changes inherits 10; attribute 1
  // on the environment is refused.
  ASSERT_EQ(qcl_set_env_attr(env, ZSQL_ATTR_CHARSET, reinterpret_cast<void *>(intptr_t{10}), 0), ZSQL_SUCCESS);
  qcl_con_handle c2;
  ASSERT_EQ(qcl_alloc_con(env, &c2), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_con_attr(c2, ZSQL_ATTR_CHARSET, &cs, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(cs, 10);
  EXPECT_EQ(qcl_set_env_attr(env, 1, nullptr, 0), ZSQL_ERROR);
}

TEST_F(Attrs, DiagnosticsAreCutToTheBuffer) {
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM a_table_that_is_not_there"), ZSQL_ERROR);
  int32_t native = 0;
  char msg[8];
  int16_t len = 0;
  // An 8-byte buffer holds 7 characters of the message; len reports its full length.
  ASSERT_EQ(qcl_get_diag_rec(ZSQL_HANDLE_STMT, stmt, 1, &native, msg, sizeof msg, &len), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(std::strlen(msg), 7u);
  EXPECT_GT(len, 7);
  EXPECT_LT(native, 0);
  int32_t none = 5;
  // Only one record exists, so record 2 gives NO_DATA.
  EXPECT_EQ(qcl_get_diag_rec(ZSQL_HANDLE_STMT, stmt, 2, &none, msg, sizeof msg, &len), ZSQL_NO_DATA);
  int32_t value = 0;
  ASSERT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_VALUE, &value, 4, nullptr), ZSQL_SUCCESS);
  // The diagnostic value is the same native code get_diag_rec returned.
  EXPECT_EQ(value, native);
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT 1"), ZSQL_SUCCESS);
  // A successful statement clears the earlier diagnostics.
  EXPECT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_VALUE, &value, 4, nullptr), ZSQL_NO_DATA);
}

TEST_F(Attrs, TestHookMakesAnEntryPointReturnACode) {
  // The hook lists entry=code pairs separated by ';': -1 is expected to give ERROR, 1
  // SUCCESS_WITH_INFO with a positive native code, -2 INVALID_HANDLE with the output handle left
  // null.
  setenv("QKQCL_TEST_FAIL", "qcl_exec_direct=-1;qcl_prepare=1;qcl_alloc_stmt=-2", 1);
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT 1"), ZSQL_ERROR);
  EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  EXPECT_EQ(qcl_prepare(stmt, "SELECT 1"), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_GT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  qcl_stmt_handle s = nullptr;
  EXPECT_EQ(qcl_alloc_stmt(con, &s), ZSQL_INVALID_HANDLE);
  EXPECT_EQ(s, nullptr);
  // Setting the variable again replaces the whole list, so qcl_prepare and qcl_alloc_stmt are no
  // longer hooked.
  setenv("QKQCL_TEST_FAIL", "qcl_get_data=100", 1);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_ERROR);  // nothing was prepared above
  unsetenv("QKQCL_TEST_FAIL");
  // With the variable unset, the entry point works normally again.
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT 1"), ZSQL_SUCCESS);
}

}  // namespace

namespace {

TEST_F(Attrs, InTransactionWhateverOpenedIt) {
  exec("CREATE TABLE txn_probe(n INTEGER)");
  EXPECT_EQ(in_transaction(con), 0);
  // a transaction the script opened itself, in autocommit mode
  exec("BEGIN");
  EXPECT_EQ(in_transaction(con), 1);
  exec("INSERT INTO txn_probe VALUES (1)");
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(in_transaction(con), 0);
  EXPECT_EQ(query("SELECT COUNT(*) FROM txn_probe"), (Rows{{"0"}}));
  // manual-commit mode: open once a statement ran, closed by its commit
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
            ZSQL_SUCCESS);
  // In manual-commit mode nothing is open until the first statement runs.
  EXPECT_EQ(in_transaction(con), 0);
  exec("INSERT INTO txn_probe VALUES (2)");
  EXPECT_EQ(in_transaction(con), 1);
  ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS);
  EXPECT_EQ(in_transaction(con), 0);
  // read only, like the other state attributes
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_IN_TRANSACTION, nullptr, 0), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, con), "HY092");
  // and 0 once logged out
  ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  EXPECT_EQ(in_transaction(con), 0);
}

// The check takes no arguments, so its state lives in globals. With interrupt_after at 3, asks 1
// to 3 return false and ask 4 returns true, which is why the count ends at 4.
int interrupt_asks = 0;
int interrupt_after = 0;
int interrupt_when_asked_enough() { return ++interrupt_asks > interrupt_after; }

TEST_F(Attrs, InterruptCheckStopsARunningStatement) {
  // The recursion never ends by itself, so only the check can stop it.
  const char *endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT MAX(n) FROM r";
  qcl_interrupt_check_fn check = interrupt_when_asked_enough;
  interrupt_asks = 0;
  interrupt_after = 3;
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, &check, sizeof check), ZSQL_SUCCESS);
  qcl_stmt_handle s = new_stmt();
  EXPECT_EQ(qcl_exec_direct(s, endless), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, s), "HY008");
  EXPECT_EQ(message(ZSQL_HANDLE_STMT, s), "Operation canceled: the statement was interrupted");
  EXPECT_EQ(interrupt_asks, 4);
  // the session goes on: a short statement and the client's own rollback are not stopped
  interrupt_after = 0;
  interrupt_asks = 0;
  exec("CREATE TABLE interrupt_probe(n INTEGER)");
  exec("BEGIN");
  exec("INSERT INTO interrupt_probe VALUES (1)");
  EXPECT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  // a wrong size is refused and the check is kept; NULL removes it
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, &check, 1), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, con), "HY090");
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, nullptr, 0), ZSQL_SUCCESS);
  interrupt_asks = 0;
  EXPECT_EQ(qcl_exec_direct(s, "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 200000) "
                               "SELECT MAX(n) FROM r"),
            ZSQL_SUCCESS);
  // With no check installed it is never called, and the 200000-row query finishes.
  EXPECT_EQ(interrupt_asks, 0);
  EXPECT_EQ(rows(s), (Rows{{"200000"}}));
}

TEST_F(Attrs, InterruptCheckOutlivesASchemaSwitch) {
  qcl_interrupt_check_fn check = interrupt_when_asked_enough;
  interrupt_asks = 0;
  // With interrupt_after at 0 the first ask already interrupts.
  interrupt_after = 0;
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, &check, sizeof check), ZSQL_SUCCESS);
  // The check was set before the switch and must still stop a statement run after it.
  exec("SET SCHEMA SALES");
  qcl_stmt_handle s = new_stmt();
  EXPECT_EQ(qcl_exec_direct(s, "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT MAX(n) FROM r"),
            ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, s), "HY008");
}

// The connection a session leaves is kept for the process's next session on
// the same schema: the check of the session that set it does not go with it.
TEST_F(Attrs, InterruptCheckStaysWithItsSession) {
  qcl_interrupt_check_fn check = interrupt_when_asked_enough;
  interrupt_asks = 0;
  interrupt_after = 0;
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, &check, sizeof check), ZSQL_SUCCESS);
  // The session logs out; next then logs in to the same schema as a different session.
  ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  qcl_con_handle next = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &next), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(next, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  qcl_stmt_handle s = nullptr;
  ASSERT_EQ(qcl_alloc_stmt(next, &s), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(s, "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 200000) "
                               "SELECT MAX(n) FROM r"),
            ZSQL_SUCCESS)
      << message(ZSQL_HANDLE_STMT, s);
  // next's statement runs to its end and the check is never asked, even though it would interrupt
  // on the first ask.
  EXPECT_EQ(interrupt_asks, 0);
  EXPECT_EQ(rows(s), (Rows{{"200000"}}));
  qcl_logout(next);
  qcl_free_con(next);
  // Logged in again, the session that set the check has it still.
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  s = new_stmt();
  EXPECT_EQ(qcl_exec_direct(s, "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT MAX(n) FROM r"),
            ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, s), "HY008");
}

}  // namespace
