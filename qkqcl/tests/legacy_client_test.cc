// What the legacy extension relies on from the client, call by call, in the
// shapes it uses: attribute kinds, liveness, fetch counts, row counts,
// diagnostics read twice, the statements it sends itself and its table
// listing over SYS.SYSOBJECTS.
#include "qkqcl_fixture.h"
#include "qk_legacy_core.h"

#include <algorithm>
#include <cstring>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

void *as_value(intptr_t v) { return reinterpret_cast<void *>(v); }

// The listing text as the legacy extension builds it, narrowed by a schema
// and a table pattern (nullptr: none).
std::string listing_text(const char *schema_pattern = nullptr, const char *table_pattern = nullptr) {
  char text[8192];
  bool fits = qk_legacy_table_listing(text, sizeof(text), schema_pattern,
                                      schema_pattern ? strlen(schema_pattern) : 0, table_pattern,
                                      table_pattern ? strlen(table_pattern) : 0);
  EXPECT_TRUE(fits);
  return fits ? std::string(text) : std::string();
}

struct Legacy : Session {
  // Runs the listing on a fresh static-cursor statement; its rows as
  // "schema.table:type" (sorted) and the return code.
  qcl_return_code list(const std::string &text, std::vector<std::string> &out, qcl_stmt_handle *keep = nullptr) {
    qcl_stmt_handle s = new_stmt();
    qcl_set_stmt_attr(s, ZSQL_ATTR_CURSOR_TYPE, as_value(ZSQL_CURSOR_STATIC), 4);
    qcl_return_code rc = qcl_exec_direct(s, text.c_str());
    out.clear();
    if (rc == ZSQL_SUCCESS) {
      for (const auto &row : rows(s)) out.push_back(row[1] + "." + row[2] + ":" + row[3]);
      std::sort(out.begin(), out.end());
    }
    if (keep) *keep = s;
    else qcl_free_stmt(s);
    return rc;
  }
};

TEST_F(Legacy, ConnectionAttributesCheckTheKindOfTheirValue) {
  qcl_con_handle c2 = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &c2), ZSQL_SUCCESS);
  // Before login: the port (16 bits, length 0), a login time-out, autocommit.
  EXPECT_EQ(qcl_set_con_attr(c2, ZSQL_ATTR_LOGIN_PORT, as_value(5236), 0), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_set_con_attr(c2, ZSQL_ATTR_LOGIN_TIMEOUT, as_value(3000), ZSQL_IS_INTEGER), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_set_con_attr(c2, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_ON), 0), ZSQL_SUCCESS);
  // A text given for an integer attribute, an integer for a text attribute,
  // an unknown attribute: -1 and a record with a negative code, and the
  // integer is never read as a pointer.
  const char *text = "12";
  const struct {
    int32_t attribute;
    void *value;
    int32_t length;
    const char *state;
  } wrong[] = {
      {ZSQL_ATTR_LOGIN_TIMEOUT, const_cast<char *>(text), ZSQL_NTS, "HY024"},
      {ZSQL_ATTR_CONNECTION_TIMEOUT, const_cast<char *>(text), ZSQL_NTS, "HY024"},
      {ZSQL_ATTR_LOGIN_PORT, const_cast<char *>(text), ZSQL_NTS, "HY024"},
      {ZSQL_ATTR_AUTOCOMMIT, const_cast<char *>(text), ZSQL_NTS, "HY024"},
      {ZSQL_ATTR_CHARSET, const_cast<char *>(text), ZSQL_NTS, "HY024"},
      {ZSQL_ATTR_SSL_PATH, as_value(12), ZSQL_IS_INTEGER, "HY090"},
      {ZSQL_ATTR_SSL_PWD, as_value(12), ZSQL_IS_INTEGER, "HY090"},
      {4711, as_value(1), ZSQL_IS_INTEGER, "HY092"},
      {4711, const_cast<char *>(text), ZSQL_NTS, "HY092"},
      {ZSQL_ATTR_SERVER_VERSION, const_cast<char *>(text), ZSQL_NTS, "HY092"},
  };
  for (const auto &w : wrong) {
    EXPECT_EQ(qcl_set_con_attr(c2, w.attribute, w.value, w.length), ZSQL_ERROR) << w.attribute << " " << w.length;
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_CON, c2), w.state) << w.attribute << " " << w.length;
    EXPECT_LT(native_code(ZSQL_HANDLE_CON, c2), 0) << w.attribute;
  }
  int32_t v = 0;
  ASSERT_EQ(qcl_get_con_attr(c2, ZSQL_ATTR_LOGIN_TIMEOUT, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, 3000);
  ASSERT_EQ(qcl_login(c2, "localhost:5236", "QKTEST", password), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, c2);
  // Liveness: written every time, 0 on a live session over the caller's preset 1.
  v = 1;
  ASSERT_EQ(qcl_get_con_attr(c2, ZSQL_ATTR_CONNECTION_DEAD, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, 0);
  v = -1;
  ASSERT_EQ(qcl_get_con_attr(c2, ZSQL_ATTR_AUTOCOMMIT, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, ZSQL_AUTOCOMMIT_ON);
  char version[128];
  std::memset(version, 'x', sizeof version);
  ASSERT_EQ(qcl_get_con_attr(c2, ZSQL_ATTR_SERVER_VERSION, version, sizeof version, nullptr), ZSQL_SUCCESS);
  EXPECT_LT(std::strlen(version), sizeof version);
  EXPECT_GT(std::strlen(version), 0u);
  // A second login after a logout on the same handle.
  ASSERT_EQ(qcl_logout(c2), ZSQL_SUCCESS);
  v = 0;
  ASSERT_EQ(qcl_get_con_attr(c2, ZSQL_ATTR_CONNECTION_DEAD, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(qcl_login(c2, "localhost", "QKTEST", password), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, c2);
  qcl_logout(c2);
}

TEST_F(Legacy, LoginFailureAndTheLogoutSequence) {
  qcl_con_handle c2 = nullptr;
  ASSERT_EQ(qcl_alloc_con(env, &c2), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_login(c2, "localhost", "QKTEST", "wrong"), ZSQL_ERROR);
  // Read as the module does: field 102, 256 bytes, no length.
  char state[256] = "";
  ASSERT_EQ(qcl_get_diag_field(ZSQL_HANDLE_CON, c2, 1, ZSQL_DIAG_TEXT, state, sizeof state, nullptr), ZSQL_SUCCESS);
  EXPECT_STREQ(state, "28000");
  EXPECT_LT(native_code(ZSQL_HANDLE_CON, c2), 0);
  // A manual transaction: the logout fails, a rollback and a second logout succeed.
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_OFF), 0), ZSQL_SUCCESS);
  exec("CREATE TABLE lg_t(v INTEGER)");
  exec("INSERT INTO lg_t VALUES (1)");
  EXPECT_EQ(qcl_logout(con), ZSQL_ERROR);
  EXPECT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  // Commit and rollback keep the autocommit mode.
  int32_t v = -1;
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, ZSQL_AUTOCOMMIT_OFF);
  EXPECT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
}

TEST_F(Legacy, StatementsLeftUnexecutedOrFailedAreSafeToRelease) {
  qcl_stmt_handle never = new_stmt(), failed = new_stmt(), prepared = new_stmt();
  EXPECT_EQ(qcl_exec_direct(failed, "SELECT * FROM no_such_table"), ZSQL_ERROR);
  EXPECT_EQ(qcl_prepare(prepared, "SELECT 1 AS one"), ZSQL_SUCCESS);
  for (qcl_stmt_handle s : {never, failed, prepared}) {
    EXPECT_EQ(qcl_close_cursor(s), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_free_stmt(s), ZSQL_SUCCESS);
  }
  // Empty and blank texts fail with a record.
  for (const char *text : {"", "   ", ";"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, text), ZSQL_ERROR) << '"' << text << '"';
    EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  }
}

TEST_F(Legacy, QueryResultsCountFetchAndScroll) {
  exec("CREATE TABLE qr(id BIGINT, ts TIMESTAMP, name VARCHAR(300))");
  exec("INSERT INTO qr VALUES (-9223372036854775808, '2024-01-02 03:04:05.123456', 'a'),"
       " (2, NULL, '" + std::string(300, 'n') + "'), (3, NULL, NULL)");
  for (int cursor : {ZSQL_CURSOR_STATIC, ZSQL_CURSOR_DYNAMIC}) {
    SCOPED_TRACE(cursor);
    qcl_stmt_handle s = new_stmt();
    // The runner's way: cursor type with length 4, or 1 (field listing).
    ASSERT_EQ(qcl_set_stmt_attr(s, ZSQL_ATTR_CURSOR_TYPE, as_value(cursor), cursor == ZSQL_CURSOR_STATIC ? 4 : 1),
              ZSQL_SUCCESS);
    ASSERT_EQ(qcl_exec_direct(s, "SELECT id, ts, name FROM qr ORDER BY 1"), ZSQL_SUCCESS);
    qcl_length count = -1;
    ASSERT_EQ(qcl_row_count(s, &count), ZSQL_SUCCESS);
    EXPECT_EQ(count, 3);
    // Bound buffers of the column size plus 20 hold the longest values.
    char id[64], ts[64];
    qcl_length id_ind = 0, ts_ind = 0, name_ind = 0;
    int64_t id_num = 0;
    char name[16];
    for (uint16_t col : {1, 2}) {
      char colname[129];
      int16_t len, type, digits, nullable;
      qcl_length size = 0;
      ASSERT_EQ(qcl_desc_column(s, col, colname, sizeof colname, &len, &type, &size, &digits, &nullable),
                ZSQL_SUCCESS);
      EXPECT_LE(size + 20, (qcl_length)sizeof id) << col;
      EXPECT_GE(size + 20, col == 1 ? 21 : 27) << col;
    }
    ASSERT_EQ(qcl_bind_col(s, 1, ZSQL_C_CHAR, id, 19 + 20, &id_ind), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_bind_col(s, 2, ZSQL_C_CHAR, ts, 26 + 20, &ts_ind), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_bind_col(s, 3, ZSQL_C_CHAR, name, sizeof name, &name_ind), ZSQL_SUCCESS);
    qcl_length fetched = 0;
    ASSERT_EQ(qcl_fetch(s, &fetched), ZSQL_SUCCESS);
    EXPECT_EQ(fetched, 1);
    EXPECT_STREQ(id, "-9223372036854775808");
    EXPECT_STREQ(ts, "2024-01-02 03:04:05.123456");
    // A value longer than its buffer: cut to the buffer less one, the indicator holds the whole length.
    ASSERT_EQ(qcl_fetch_scroll(s, ZSQL_FETCH_ABSOLUTE, 2, nullptr), ZSQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(std::string(name), std::string(15, 'n'));
    EXPECT_EQ(name_ind, 300);
    EXPECT_EQ(ts_ind, ZSQL_NULL_DATA);
    // The next row follows an absolute positioning.
    fetched = 0;
    ASSERT_EQ(qcl_fetch(s, &fetched), ZSQL_SUCCESS);
    EXPECT_EQ(fetched, 1);
    EXPECT_STREQ(id, "3");
    EXPECT_EQ(name_ind, ZSQL_NULL_DATA);
    // At the end: 100 and no record, beyond the end too.
    EXPECT_EQ(qcl_fetch(s, &fetched), ZSQL_NO_DATA);
    int32_t native = 0;
    char msg[64];
    int16_t mlen = 0;
    EXPECT_EQ(qcl_get_diag_rec(ZSQL_HANDLE_STMT, s, 1, &native, msg, sizeof msg, &mlen), ZSQL_NO_DATA);
    EXPECT_EQ(qcl_fetch_scroll(s, ZSQL_FETCH_ABSOLUTE, 4, nullptr), ZSQL_NO_DATA);
    EXPECT_EQ(qcl_fetch_scroll(s, ZSQL_FETCH_ABSOLUTE, 65536, nullptr), ZSQL_NO_DATA);
    // Reading long values in pieces after an absolute positioning.
    ASSERT_EQ(qcl_unbind_columns(s), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_fetch_scroll(s, ZSQL_FETCH_ABSOLUTE, 2, nullptr), ZSQL_SUCCESS);
    char piece[101];
    qcl_length ind = 0;
    EXPECT_EQ(qcl_get_data(s, 3, ZSQL_C_CHAR, piece, sizeof piece, &ind), ZSQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(ind, 300);
    EXPECT_EQ(qcl_get_data(s, 3, ZSQL_C_CHAR, piece, sizeof piece, &ind), ZSQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(ind, 200);
    EXPECT_EQ(qcl_get_data(s, 3, ZSQL_C_CHAR, piece, sizeof piece, &ind), ZSQL_SUCCESS);
    EXPECT_EQ(ind, 100);
    EXPECT_EQ(qcl_get_data(s, 3, ZSQL_C_CHAR, piece, sizeof piece, &ind), ZSQL_NO_DATA);
    // Setting the cursor type again on the executed statement leaves its cursor alone.
    qcl_set_stmt_attr(s, ZSQL_ATTR_CURSOR_TYPE, as_value(ZSQL_CURSOR_STATIC), 4);
    ASSERT_EQ(qcl_bind_col(s, 1, ZSQL_C_BIGINT, &id_num, 8, &id_ind), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_fetch(s, &fetched), ZSQL_SUCCESS);
    EXPECT_EQ(id_num, 3);
    qcl_free_stmt(s);
  }
}

TEST_F(Legacy, ParametersOfAnArrayExecution) {
  exec("CREATE TABLE pa(t VARCHAR(10), b BLOB, bi BINARY(4), vb VARBINARY(8))");
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO pa VALUES (?, ?, ?, ?)"), ZSQL_SUCCESS);
  int16_t count = 0;
  ASSERT_EQ(qcl_number_params(stmt, &count), ZSQL_SUCCESS);
  ASSERT_EQ(count, 4);
  // Described without a nullable output; binary targets give their own types.
  const int16_t types[] = {ZSQL_VARCHAR, ZSQL_BLOB, ZSQL_BINARY, ZSQL_VARBINARY};
  for (uint16_t i = 1; i <= 4; i++) {
    int16_t type = -1, scale = -1;
    qcl_length precision = -1;
    ASSERT_EQ(qcl_desc_param(stmt, i, &type, &precision, &scale, nullptr), ZSQL_SUCCESS) << i;
    EXPECT_EQ(type, types[i - 1]) << i;
  }
  // Bound as the module binds: input, C type 0 or 12, buffer length 0, no
  // indicator: each value is read up to its zero byte at execution.
  char text[] = "txt", blob[] = "AB", bin[] = "CDEF", varbin[] = "GH";
  char *values[] = {text, blob, bin, varbin};
  for (uint16_t i = 1; i <= 4; i++) {
    int16_t c_type = i == 1 ? ZSQL_C_CHAR : ZSQL_C_BINARY;
    ASSERT_EQ(qcl_bind_param(stmt, i, ZSQL_PARAM_INPUT, c_type, types[i - 1], 0, 0, values[i - 1], 0, nullptr),
              ZSQL_SUCCESS);
  }
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  EXPECT_EQ(query("SELECT t, hex(b), hex(bi), hex(vb) FROM pa"), (Rows{{"txt", "4142", "43444546", "4748"}}));
}

TEST_F(Legacy, DescriptorsAndTheirFields) {
  exec("CREATE TABLE dt(id INTEGER IDENTITY(1, 1), v VARCHAR(10))");
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, v, v || 'x' AS e FROM dt"), ZSQL_SUCCESS);
  qcl_desc_handle d1 = nullptr, d2 = nullptr;
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_IMP_ROW_DESC, &d1, sizeof d1, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_IMP_ROW_DESC, &d2, sizeof d2, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(d1, d2);
  // Auto-unique: a 32-bit value written for every column over the preset 1.
  const int32_t expected_unique[] = {1, 0, 0};
  const char *expected_table[] = {"dt", "dt", ""};
  for (int16_t col = 1; col <= 3; col++) {
    int32_t unique = col == 1 ? 0 : 1;
    ASSERT_EQ(qcl_get_desc_field(d1, col, ZSQL_DESC_AUTO_UNIQUE_VALUE, &unique, 4, nullptr), ZSQL_SUCCESS);
    EXPECT_EQ(unique, expected_unique[col - 1]) << col;
    char table[129];
    std::memset(table, 'x', sizeof table);
    ASSERT_EQ(qcl_get_desc_field(d1, col, ZSQL_DESC_BASE_TABLE_NAME, table, sizeof table, nullptr), ZSQL_SUCCESS);
    EXPECT_STREQ(table, expected_table[col - 1]) << col;
  }
  // A name of more than 128 characters: cut at 128 in a 129-byte buffer.
  std::string long_name(140, 'c');
  ASSERT_EQ(qcl_exec_direct(stmt, ("SELECT 1 AS " + long_name).c_str()), ZSQL_SUCCESS);
  char name[129];
  int16_t len = 0, type, digits, nullable;
  qcl_length size;
  EXPECT_EQ(qcl_desc_column(stmt, 1, name, sizeof name, &len, &type, &size, &digits, &nullable),
            ZSQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(std::string(name), long_name.substr(0, 128));
}

TEST_F(Legacy, DiagnosticsAreReadTwiceAndNotConsumed) {
  EXPECT_EQ(qcl_exec_direct(stmt, "SELECT * FROM no_such_table"), ZSQL_ERROR);
  for (int16_t type : {ZSQL_HANDLE_STMT, ZSQL_HANDLE_CON}) {
    void *h = type == ZSQL_HANDLE_STMT ? stmt : con;
    if (type == ZSQL_HANDLE_CON) {
      EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_ERROR);  // already logged in
    }
    int32_t native = 0;
    char msg[512] = "";
    int16_t len = 0;
    ASSERT_EQ(qcl_get_diag_rec(type, h, 1, &native, msg, sizeof msg, &len), ZSQL_SUCCESS) << type;
    EXPECT_LT(native, 0);
    const std::string first = msg;
    // The second read, as a descriptor: fails and writes nothing.
    int32_t native2 = 12345;
    char msg2[512] = "untouched";
    int16_t len2 = 77;
    EXPECT_NE(qcl_get_diag_rec(ZSQL_HANDLE_DESC, h, 1, &native2, msg2, sizeof msg2, &len2), ZSQL_SUCCESS) << type;
    EXPECT_EQ(native2, 12345);
    EXPECT_STREQ(msg2, "untouched");
    EXPECT_EQ(len2, 77);
    // Reads do not consume the record.
    ASSERT_EQ(qcl_get_diag_rec(type, h, 1, &native2, msg2, sizeof msg2, &len2), ZSQL_SUCCESS);
    EXPECT_EQ(first, msg2);
  }
  // The probe read: field 103 (4 bytes, with its length) returns 0 or 1
  // exactly when a record exists, then field 102.
  EXPECT_EQ(qcl_exec_direct(stmt, "DROP TABLE QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706"), ZSQL_ERROR);
  int32_t code = 0;
  qcl_length out = 0;
  ASSERT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_VALUE, &code, 4, &out), ZSQL_SUCCESS);
  EXPECT_LT(code, 0);
  EXPECT_EQ(out, 4);
  char state[256] = "";
  ASSERT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_TEXT, state, sizeof state, nullptr),
            ZSQL_SUCCESS);
  EXPECT_STREQ(state, "42S02");
  // Every other call clears the record.
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT 1"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_VALUE, &code, 4, &out), ZSQL_NO_DATA);
}

TEST_F(Legacy, StatementsTheModuleSendsItself) {
  // The schema statement: success, and an unknown schema fails with a negative code.
  EXPECT_EQ(qcl_exec_direct(stmt, "set schema SALES"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(stmt, "set schema \"QKTEST\""), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(stmt, "set schema NO_SUCH_SCHEMA"), ZSQL_ERROR);
  EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
  // The identity: one BIGINT row, bound as C type 10; NULL before any identity.
  for (bool after_insert : {false, true}) {
    if (after_insert) {
      exec("CREATE TABLE si(id BIGINT IDENTITY(41, 1), v INTEGER)");
      exec("INSERT INTO si(v) VALUES (1)");
    }
    ASSERT_EQ(qcl_exec_direct(stmt, "SELECT SCOPE_IDENTITY;"), ZSQL_SUCCESS);
    int64_t id = 0;
    qcl_length ind = 0;
    ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, 8, &ind), ZSQL_SUCCESS);
    qcl_length fetched = 0;
    ASSERT_EQ(qcl_fetch(stmt, &fetched), ZSQL_SUCCESS);
    EXPECT_EQ(fetched, 1);
    if (after_insert) {
      EXPECT_EQ(id, 41);
    } else {
      EXPECT_EQ(ind, ZSQL_NULL_DATA);
    }
    qcl_unbind_columns(stmt);
  }
  // The server version: read with get_data into 129 bytes, no indicator.
  ASSERT_EQ(qcl_exec_direct(stmt, "select SVR_VERSION from v$instance;"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  char version[129] = "";
  ASSERT_EQ(qcl_get_data(stmt, 1, ZSQL_C_CHAR, version, sizeof version, nullptr), ZSQL_SUCCESS);
  EXPECT_GT(std::strlen(version), 0u);
  // The field listing: prepared, never executed, described without rows.
  exec("CREATE TABLE fl(a INTEGER, b VARCHAR(5))");
  for (const char *text : {"SELECT TOP 1 *  FROM fl;", "SELECT TOP 1 b FROM QKTEST.fl;"}) {
    qcl_stmt_handle s = new_stmt();
    qcl_set_stmt_attr(s, ZSQL_ATTR_CURSOR_TYPE, as_value(ZSQL_CURSOR_DYNAMIC), 1);
    EXPECT_EQ(qcl_prepare(s, text), ZSQL_SUCCESS) << text;
    int16_t n = 0;
    EXPECT_EQ(qcl_number_columns(s, &n), ZSQL_SUCCESS);
    EXPECT_EQ(n, text[13] == '*' ? 2 : 1) << text;
    qcl_free_stmt(s);
  }
  EXPECT_EQ(qcl_prepare(stmt, "SELECT TOP 1 *  FROM no_such_table;"), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "42S02");
  // Several statements give several results; 100 when none follows.
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT 1; SELECT 2"), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_NO_DATA);
}

TEST_F(Legacy, TableListingOverSysObjects) {
  const std::string text = listing_text();
  ASSERT_EQ(text.size(), 1518u);
  exec("CREATE TABLE lt_one(id INTEGER IDENTITY(1, 1), a INTEGER)");
  exec("CREATE TABLE SALES.lt_two(id INTEGER IDENTITY(1, 1), b INTEGER)");
  exec("CREATE VIEW SALES.lt_view AS SELECT b FROM lt_two");
  std::string long_name(100, 'L');
  exec("CREATE TABLE IF NOT EXISTS QKOTHER." + long_name + "(a INTEGER)");
  qcl_stmt_handle s = nullptr;
  std::vector<std::string> listed;
  ASSERT_EQ(list(text, listed, &s), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, s);
  // SQLite's own table of identities is a system table of each schema with identities.
  EXPECT_EQ(listed, (std::vector<std::string>{"QKOTHER." + long_name + ":USER TABLE", "QKTEST.lt_one:USER TABLE",
                                               "QKTEST.sqlite_sequence:SYSTEM TABLE", "SALES.lt_two:USER TABLE", "SALES.lt_view:VIEW",
                                               "SALES.sqlite_sequence:SYSTEM TABLE"}));
  // Five columns; TABLE_NAME a VARCHAR as long as the longest name; the catalog is the server.
  int16_t n = 0;
  ASSERT_EQ(qcl_number_columns(s, &n), ZSQL_SUCCESS);
  ASSERT_EQ(n, 5);
  const char *names[] = {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"};
  for (uint16_t col = 1; col <= 5; col++) {
    char name[129];
    int16_t len, type, digits, nullable;
    qcl_length size = 0;
    ASSERT_EQ(qcl_desc_column(s, col, name, sizeof name, &len, &type, &size, &digits, &nullable), ZSQL_SUCCESS);
    EXPECT_STREQ(name, names[col - 1]);
    EXPECT_EQ(type, ZSQL_VARCHAR) << name;
    if (col == 3) {
      EXPECT_EQ(size, 100);
    }
  }
  ASSERT_EQ(qcl_fetch_scroll(s, ZSQL_FETCH_ABSOLUTE, 1, nullptr), ZSQL_SUCCESS);
  char cat[64] = "";
  qcl_length ind = 0;
  ASSERT_EQ(qcl_get_data(s, 1, ZSQL_C_CHAR, cat, sizeof cat, &ind), ZSQL_SUCCESS);
  EXPECT_STREQ(cat, "localhost");
  ASSERT_EQ(qcl_get_data(s, 5, ZSQL_C_CHAR, cat, sizeof cat, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(ind, ZSQL_NULL_DATA);
  qcl_length count = 0;
  ASSERT_EQ(qcl_row_count(s, &count), ZSQL_SUCCESS);
  EXPECT_EQ(count, 6);
  qcl_free_stmt(s);
  // Narrowed by patterns: anywhere in the name, LIKE's wildcards, quotes doubled.
  const struct {
    const char *schema, *table;
    std::vector<std::string> expected;
  } narrowed[] = {
      {"ALE", nullptr, {"SALES.lt_two:USER TABLE", "SALES.lt_view:VIEW", "SALES.sqlite_sequence:SYSTEM TABLE"}},
      {"", "_one", {"QKTEST.lt_one:USER TABLE"}},
      {nullptr, "t%w", {"SALES.lt_two:USER TABLE", "SALES.lt_view:VIEW"}},
      {"SALES", "it's", {}},
      {"NO_SUCH", nullptr, {}},
  };
  for (const auto &c : narrowed) {
    SCOPED_TRACE(listing_text(c.schema, c.table));
    EXPECT_EQ(list(listing_text(c.schema, c.table), listed), ZSQL_SUCCESS);  // 0, even without rows
    EXPECT_EQ(listed, c.expected);
  }
  exec("DROP TABLE QKOTHER." + long_name);
}

TEST_F(Legacy, SysObjectsShowsThisServerOnlyAndIsReadOnly) {
  // Another server under the same data root, and more schemas than a
  // session attaches at once (made once per test program).
  const std::string r = "--root '" + data_root() + "' ";
  admin(r + "create-server elsewhere --port 5240");
  admin(r + "create-schema elsewhere FOREIGN_SCHEMA");
  for (int i = 0; i < 11; i++) admin(r + "create-schema localhost WIDE" + std::to_string(i));
  exec("CREATE TABLE IF NOT EXISTS WIDE10.far_t(a INTEGER)");
  exec("CREATE TABLE IF NOT EXISTS WIDE0.near_t(a INTEGER)");
  // The schemas are those of the server's catalog, the other server's not among them.
  Rows schemas = query("SELECT NAME FROM SYS.SYSOBJECTS WHERE TYPE$ = 'SCH' ORDER BY ID");
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "%", ZSQL_NTS, "", 0, nullptr, 0), ZSQL_SUCCESS);
  Rows catalog = rows(stmt);
  ASSERT_EQ(schemas.size(), catalog.size());
  for (size_t i = 0; i < schemas.size(); i++) EXPECT_EQ(schemas[i][0], catalog[i][1]);
  EXPECT_GE(schemas.size(), 14u);
  for (const auto &row : schemas) EXPECT_NE(row[0], "FOREIGN_SCHEMA");
  std::vector<std::string> listed;
  ASSERT_EQ(list(listing_text("WIDE", nullptr), listed), ZSQL_SUCCESS);
  EXPECT_EQ(listed, (std::vector<std::string>{"WIDE0.near_t:USER TABLE", "WIDE10.far_t:USER TABLE"}));
  // The current database is a name, and a column of that name stays a column.
  EXPECT_EQ(query("SELECT CUR_DATABASE, CUR_DATABASE() FROM SYS.SYSOBJECTS WHERE ID = 1"),
            (Rows{{"localhost", "localhost"}}));
  exec("CREATE TABLE cd(CUR_DATABASE VARCHAR(10))");  // DDL and DML keep the name
  exec("INSERT INTO cd(CUR_DATABASE) VALUES ('mine')");
  EXPECT_EQ(query("SELECT cd.CUR_DATABASE, \"CUR_DATABASE\" FROM cd"), (Rows{{"mine", "mine"}}));
  // Read-only.
  for (const char *sql : {"INSERT INTO SYS.SYSOBJECTS(NAME) VALUES ('x')", "DELETE FROM SYS.SYSOBJECTS",
                          "UPDATE SYS.SYSOBJECTS SET NAME = 'x'", "DROP TABLE SYS.SYSOBJECTS"}) {
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR) << sql;
  }
  EXPECT_EQ(query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE TYPE$ = 'SCH'"),
            (Rows{{std::to_string(schemas.size())}}));
}

}  // namespace
