// Parameters: markers, binding, data at execution in pieces, input/output
// parameters, qcl_desc_param and the parameter descriptor.
#include "qkqcl_fixture.h"

#include <cstring>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test starts from the emptied schemas of Session::SetUp, then makes table p; the id column
// is NOT NULL, and the later tests bind name with its VARCHAR(20) width, data as BLOB and price as
// DECIMAL(8,2).
struct Params : Session {
  void SetUp() override {
    Session::SetUp();
    exec("CREATE TABLE p(id INTEGER NOT NULL, name VARCHAR(20), data BLOB, price DECIMAL(8,2))");
  }
};

TEST_F(Params, QuestionMarksAndNamedMarkersEachTheirOwnPosition) {
  // Parameters are numbered by their place in the text, whether written as :name or ?; here 1 is
  // :id, 2 is :name and 3 is the bare marker.
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO p(id, name, data) VALUES(:id, :name, ?)"), ZSQL_SUCCESS);
  int16_t n = 0;
  ASSERT_EQ(qcl_number_params(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 3);
  qcl_desc_handle ipd = nullptr;
  // The implementation parameter descriptor is fetched into an 8-byte pointer buffer; its record 0
  // carries ZSQL_DESC_COUNT and records 1..n carry each marker's fields.
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_IMP_PARAM_DESC, &ipd, 8, nullptr), ZSQL_SUCCESS);
  int16_t count = 0;
  ASSERT_EQ(qcl_get_desc_field(ipd, 0, ZSQL_DESC_COUNT, &count, 2, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(count, 3);
  char name[257];
  int32_t len = 0;
  ASSERT_EQ(qcl_get_desc_field(ipd, 2, ZSQL_DESC_NAME, name, sizeof name, &len), ZSQL_SUCCESS);
  EXPECT_STREQ(name, "name");
  ASSERT_EQ(qcl_get_desc_field(ipd, 3, ZSQL_DESC_NAME, name, sizeof name, &len), ZSQL_SUCCESS);
  // A bare ? has a name of its own too, and it is the empty string.
  EXPECT_STREQ(name, "");
  // the same name twice is two positions
  ASSERT_EQ(qcl_prepare(stmt, "SELECT :a, :a, ?"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_number_params(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 3);
  // Three different values show that the two :a markers were bound and read apart, not shared as
  // one value.
  const char *v[] = {"x", "y", "z"};
  for (uint16_t i = 0; i < 3; i++)
    ASSERT_EQ(qcl_bind_param(stmt, i + 1, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 10, 0,
                             const_cast<char *>(v[i]), 0, nullptr),
              ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"x", "y", "z"}}));
  // markers inside literals, quoted names and comments are not markers
  ASSERT_EQ(qcl_prepare(stmt, "SELECT '?', ':x', \"?\" FROM (SELECT 1 AS \"?\") -- ?\n /* :y */"), ZSQL_SUCCESS);
  // Every ? and : in this text sits in a string literal, a quoted identifier, a line comment or a
  // block comment, so the expected count is 0.
  ASSERT_EQ(qcl_number_params(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 0);
}

TEST_F(Params, ValuesByTransferType) {
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO p(id, name, data, price) VALUES(?, ?, ?, ?)"), ZSQL_SUCCESS);
  int32_t id = 7;
  char name[] = "ab\0cd";  // embedded zero byte, length given
  // The length of 5 takes in the zero byte and "cd"; the query below reads it back as length 5 of
  // name cast to BLOB.
  qcl_length name_len = 5;
  unsigned char data[] = {0, 1, 2};
  qcl_length data_len = 3;
  double price = 12.5;
  // 8 is the size of the double that price points at.
  qcl_length price_len = 8;
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &id, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 20, 0, name, 0, &name_len), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 3, ZSQL_PARAM_INPUT, ZSQL_C_BINARY, ZSQL_BLOB, 0, 0, data, 0, &data_len), ZSQL_SUCCESS);
  // 12.5 goes into the DECIMAL(8,2) column and reads back as "12.50".
  ASSERT_EQ(qcl_bind_param(stmt, 4, ZSQL_PARAM_INPUT, ZSQL_C_DOUBLE, ZSQL_DECIMAL, 8, 2, &price, 0, &price_len), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  // re-executed with new values, NULL through the indicator
  id = 8;
  // The bindings stay in place between executions; only the bound variables change, so this run
  // stores id 8, NULL name and data, and the same price.
  name_len = ZSQL_NULL_DATA;
  data_len = ZSQL_NULL_DATA;
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS);
  // hex() of the NULL data gives an empty string, not "<null>"; the last column tells the NULL
  // apart.
  EXPECT_EQ(query("SELECT id, length(CAST(name AS BLOB)), hex(data), price, data IS NULL FROM p ORDER BY id"),
            (Rows{{"7", "5", "000102", "12.50", "0"}, {"8", "<null>", "", "12.50", "1"}}));
  // zero-terminated text with buffer length 0 and no indicator
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 20, 0, const_cast<char *>("nts"), 0,
                           nullptr),
            ZSQL_SUCCESS);
  // Binding parameter 2 again replaces its earlier binding; with buffer length 0 and no indicator,
  // the length comes from the terminating zero.
  id = 9;
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT name FROM p WHERE id = 9"), (Rows{{"nts"}}));
  // an unbound parameter and a bad indicator fail
  ASSERT_EQ(qcl_prepare(stmt, "SELECT ?, ?"), ZSQL_SUCCESS);
  // Bindings outlive qcl_prepare on the same handle, so they are cleared first; with only
  // parameter 1 bound, execution fails with 07002.
  ASSERT_EQ(qcl_unbind_params(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &id, 0, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec(stmt), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "07002");
  // -7 is neither a length nor one of the special indicator values, so the test expects HY090 at
  // execution, not at binding.
  qcl_length bad = -7;
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 0, 0, name, 0, &bad), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec(stmt), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY090");
}

TEST_F(Params, DataAtExecutionInPieces) {
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO p(id, name, data) VALUES(?, ?, ?)"), ZSQL_SUCCESS);
  int32_t id = 1;
  // The addresses of these ints stand as the parameter values; qcl_param_data hands each one back
  // to say which parameter wants its data next.
  int token_name = 0, token_data = 0;
  qcl_length name_ind = ZSQL_DATA_AT_EXEC;                 // length unknown
  qcl_length data_ind = ZSQL_LEN_DATA_AT_EXEC(10000);      // 10000 bytes announced
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &id, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 20, 0, &token_name, 0, &name_ind),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 3, ZSQL_PARAM_INPUT, ZSQL_C_BINARY, ZSQL_BLOB, 0, 0, &token_data, 0, &data_ind),
            ZSQL_SUCCESS);
  // Execution stops at NEED_DATA; each later qcl_param_data closes the parameter that was being
  // sent and names the next one, in parameter order.
  ASSERT_EQ(qcl_exec(stmt), ZSQL_NEED_DATA);
  void *token = nullptr;
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  EXPECT_EQ(token, &token_name);
  // The pieces are joined in order: "he", then nothing, then "llo" give "hello"; the piece refused
  // for its negative length adds nothing.
  ASSERT_EQ(qcl_put_data(stmt, const_cast<char *>("he"), 2), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_put_data(stmt, const_cast<char *>(""), 0), ZSQL_SUCCESS);  // zero-length piece
  ASSERT_EQ(qcl_put_data(stmt, const_cast<char *>("llo"), 3), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_put_data(stmt, const_cast<char *>("x"), -1), ZSQL_ERROR);     // negative length refused
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  EXPECT_EQ(token, &token_data);
  std::string chunk(4096, 'q');
  // Pieces of 4096, 4096 and 1808 bytes add up to exactly the 10000 announced.
  for (qcl_length sent = 0; sent < 10000; sent += 4096)
    ASSERT_EQ(qcl_put_data(stmt, &chunk[0], std::min<qcl_length>(4096, 10000 - sent)), ZSQL_SUCCESS);
  // No parameter is left, so this call runs the INSERT itself and returns its result.
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  EXPECT_EQ(query("SELECT name, length(data) FROM p"), (Rows{{"hello", "10000"}}));

  // A parameter that gets no piece at all is empty, not NULL.
  id = 2;
  ASSERT_EQ(qcl_exec(stmt), ZSQL_NEED_DATA);
  // The second call moves on to data, so name gets no piece and is stored as an empty string.
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_put_data(stmt, &chunk[0], 5), ZSQL_SUCCESS);
  // announced 10000, sent 5: an error, nothing inserted
  EXPECT_EQ(qcl_param_data(stmt, &token), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "22026");
  // ZSQL_DATA_AT_EXEC_NO_LENGTH announces no length, so sending no piece is accepted here and
  // stores an empty BLOB (row 2 below).
  data_ind = ZSQL_DATA_AT_EXEC_NO_LENGTH;
  ASSERT_EQ(qcl_exec(stmt), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT id, name IS NULL, length(name), length(data) FROM p ORDER BY id"),
            (Rows{{"1", "0", "5", "10000"}, {"2", "0", "0", "0"}}));
  // more than announced fails at once
  data_ind = ZSQL_LEN_DATA_AT_EXEC(3);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  ASSERT_EQ(qcl_param_data(stmt, &token), ZSQL_NEED_DATA);
  // The 4-byte piece exceeds the 3 announced and is refused at once, not at the closing
  // qcl_param_data.
  EXPECT_EQ(qcl_put_data(stmt, &chunk[0], 4), ZSQL_ERROR);
  // out of sequence
  EXPECT_EQ(qcl_put_data(stmt, &chunk[0], 1), ZSQL_ERROR);
  // After that refused piece the test expects the data sequence to be over: a further piece gives
  // HY010 and qcl_param_data fails.
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY010");
  EXPECT_EQ(qcl_param_data(stmt, &token), ZSQL_ERROR);
}

TEST_F(Params, MarkersNumberedAcrossTheStatementsOfOneText) {
  // Markers are counted over the whole text, so the INSERT holds 1 and 2 and the SELECT holds 3.
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO p(id, name) VALUES(?, :n); SELECT name FROM p WHERE id = ?;"), ZSQL_SUCCESS);
  int16_t n = 0;
  ASSERT_EQ(qcl_number_params(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 3);
  int32_t id = 41, probe = 41;
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &id, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 0, 0, const_cast<char *>("forty-one"),
                           0, nullptr),
            ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 3, ZSQL_PARAM_INPUT, ZSQL_C_INT, ZSQL_INTEGER, 0, 0, &probe, 0, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, stmt);
  // The first result belongs to the INSERT; qcl_more_results moves on to the SELECT, and after it
  // reports ZSQL_NO_DATA.
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"forty-one"}}));
  EXPECT_EQ(qcl_more_results(stmt), ZSQL_NO_DATA);
  // executed again, the whole text runs again
  id = 42;
  // The second run inserts id 42, and its name is still "forty-one", so the SELECT for 42 returns
  // that text and p ends with 2 rows.
  probe = 42;
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_more_results(stmt), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"forty-one"}}));
  EXPECT_EQ(query("SELECT COUNT(*) FROM p"), (Rows{{"2"}}));
}

TEST_F(Params, InputOutputNeverWrittenPastTheBuffer) {
  ASSERT_EQ(qcl_prepare(stmt, "SELECT ?"), ZSQL_SUCCESS);
  char buf[12];
  // The 12-byte buffer is filled with 'z' and then the digits, so any byte written past the
  // declared 6 would show up.
  std::memset(buf, 'z', sizeof buf);
  std::memcpy(buf, "0123456789", 10);
  qcl_length len = 10;
  // the buffer holds 6 bytes for the client: 5 characters and a zero byte
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT_OUTPUT, ZSQL_C_CHAR, ZSQL_VARCHAR, 10, 0, buf, 6, &len),
            ZSQL_SUCCESS);
  // QCL_SUCCEEDED lets truncation come back as success with info.
  qcl_return_code rc = qcl_exec(stmt);
  EXPECT_TRUE(QCL_SUCCEEDED(rc));
  EXPECT_STREQ(buf, "01234");
  // Only buf[0..5] may be written: "01234" and the zero byte; buf[6] still holds '6' from the
  // input.
  EXPECT_EQ(buf[6], '6');
  EXPECT_EQ(len, 5);
  qcl_desc_handle ipd = nullptr;
  ASSERT_EQ(qcl_get_stmt_attr(stmt, ZSQL_ATTR_IMP_PARAM_DESC, &ipd, 8, nullptr), ZSQL_SUCCESS);
  int16_t dir = 0;
  ASSERT_EQ(qcl_get_desc_field(ipd, 1, ZSQL_DESC_PARAMETER_TYPE, &dir, 2, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(dir, ZSQL_PARAM_INPUT_OUTPUT);
}

TEST_F(Params, DescribedFromTheTargetColumn) {
  // Each case names one parameter and the SQL type that qcl_desc_param should take from the column
  // that the parameter meets.
  struct {
    const char *sql;
    int param;
    int16_t type;  // 0: cannot be determined
  } cases[] = {
      {"INSERT INTO p(name, id) VALUES(?, ?)", 1, ZSQL_VARCHAR},
      {"INSERT INTO p(name, id) VALUES(?, ?)", 2, ZSQL_INTEGER},
      {"INSERT INTO p VALUES(?, ?, ?, ?)", 3, ZSQL_BLOB},
      {"INSERT INTO QKTEST.p VALUES(1, 'a', ?, ?)", 2, ZSQL_DECIMAL},
      {"UPDATE p SET price = ? WHERE id = ?", 1, ZSQL_DECIMAL},
      {"UPDATE p SET price = ? WHERE id = ?", 2, ZSQL_INTEGER},
      {"SELECT * FROM p WHERE ? = name", 1, ZSQL_VARCHAR},
      {"SELECT * FROM p WHERE id IN (?, ?)", 2, ZSQL_INTEGER},
      {"SELECT ? + 1", 1, 0},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(qcl_prepare(stmt, c.sql), ZSQL_SUCCESS) << c.sql;
    int16_t type = -1, scale = -1, nullable = -1;
    qcl_length precision = -1;
    qcl_return_code rc = qcl_desc_param(stmt, (uint16_t)c.param, &type, &precision, &scale, &nullable);
    // In "? + 1" no column gives the type, so the call fails and the test expects a negative
    // native code.
    if (c.type == 0) {
      EXPECT_EQ(rc, ZSQL_ERROR) << c.sql;
      EXPECT_LT(native_code(ZSQL_HANDLE_STMT, stmt), 0);
    } else {
      EXPECT_EQ(rc, ZSQL_SUCCESS) << c.sql << " " << message(ZSQL_HANDLE_STMT, stmt);
      EXPECT_EQ(type, c.type) << c.sql;
    }
  }
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO p(name) VALUES(?)"), ZSQL_SUCCESS);
  int16_t type, scale, nullable;
  qcl_length precision;
  ASSERT_EQ(qcl_desc_param(stmt, 1, &type, &precision, &scale, &nullable), ZSQL_SUCCESS);
  // The precision comes from name's VARCHAR(20); parameter 2 does not exist in a one-marker
  // statement, hence 07009.
  EXPECT_EQ(precision, 20);
  EXPECT_EQ(qcl_desc_param(stmt, 2, &type, &precision, &scale, &nullable), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "07009");
}

}  // namespace
