// Fetching: bound columns, scrolling in every orientation, and values read in
// pieces with qcl_get_data and qcl_get_data2.
#include "qkqcl_fixture.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test gets the session from Session::SetUp plus table f; the tests rely on its rows being in
// id order 1 to 5 and on the edge values chosen in the insert.
struct Fetch : Session {
  void SetUp() override {
    Session::SetUp();
    exec("CREATE TABLE f(id INTEGER, name VARCHAR(10), amount DOUBLE, data BLOB, note CLOB)");
    // Row 2 has NULL name, data and note; row 3 has a five-character name and 1e20; row 4 has an
    // empty blob and an empty clob. These feed the NULL, truncation and empty-piece cases below.
    exec("INSERT INTO f VALUES(1, 'one', 1.5, x'00010203', 'first'), (2, NULL, -2.25, NULL, NULL),"
         " (3, 'three', 1e20, x'ff', 'third'), (4, 'four', 0.1, x'', ''), (5, 'five', 5, x'05', 'fifth')");
  }
  // The static cursor must be set before qcl_exec_direct; without it the cursor is forward-only
  // and every orientation but NEXT fails with HY106. The cursor type travels in the pointer
  // argument itself, with length 0.
  void scrollable() {
    ASSERT_EQ(qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(intptr_t{ZSQL_CURSOR_STATIC}), 0),
              ZSQL_SUCCESS);
  }
};

TEST_F(Fetch, BoundColumnsAreWrittenAtEveryFetch) {
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, name, amount FROM f ORDER BY id"), ZSQL_SUCCESS);
  int64_t id = 0;
  char name[5];  // room for 4 characters
  double amount = 0;
  qcl_length ind[3];
  ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, 8, &ind[0]), ZSQL_SUCCESS);
  // sizeof name is 5, so at most 4 characters plus the zero byte fit; longer values are cut.
  ASSERT_EQ(qcl_bind_col(stmt, 2, ZSQL_C_CHAR, name, sizeof name, &ind[1]), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_col(stmt, 3, ZSQL_C_DOUBLE, &amount, 8, &ind[2]), ZSQL_SUCCESS);
  // Preset to -1 so the test sees the call write the row count: 1 on a row, 0 on NO_DATA.
  qcl_length fetched = -1;
  ASSERT_EQ(qcl_fetch(stmt, &fetched), ZSQL_SUCCESS);
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(id, 1);
  EXPECT_STREQ(name, "one");
  EXPECT_EQ(ind[1], 3);
  EXPECT_EQ(amount, 1.5);
  // A null row-count pointer is accepted; the bound buffers are still filled.
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(ind[1], ZSQL_NULL_DATA);
  // "three" does not fit 5 bytes: cut, zero-terminated, full length, code 1
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(name, "thre");
  // The indicator holds the full length, 5, not the 4 bytes copied, so a caller can size a bigger
  // buffer.
  EXPECT_EQ(ind[1], 5);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "01004");
  EXPECT_EQ(amount, 1e20);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  // Past the last row the count is written as 0. A further fetch keeps returning NO_DATA rather
  // than an error.
  EXPECT_EQ(qcl_fetch(stmt, &fetched), ZSQL_NO_DATA);
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA);
}

// Doubles come out in shortest form ("1e+20", "5"). A DECIMAL(8,2) column is padded to its scale
// ("12.50"), while a CAST expression is not ("12.5").
TEST_F(Fetch, NumbersAsText) {
  EXPECT_EQ(query("SELECT amount FROM f ORDER BY id"),
            (Rows{{"1.5"}, {"-2.25"}, {"1e+20"}, {"0.1"}, {"5"}}));
  EXPECT_EQ(query("SELECT CAST(12.5 AS DECIMAL(10,2)), 7, 'x' || 1"), (Rows{{"12.5", "7", "x1"}}));
  exec("CREATE TABLE dec(p DECIMAL(8,2)); INSERT INTO dec VALUES(12.5),(3)");
  EXPECT_EQ(query("SELECT p FROM dec"), (Rows{{"12.50"}, {"3.00"}}));
}

TEST_F(Fetch, ForwardOnlyRefusesScrolling) {
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM f"), ZSQL_SUCCESS);
  // The refusal leaves the statement usable: the following NEXT still succeeds on the forward-only
  // cursor.
  EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 2, nullptr), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY106");
  EXPECT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_NEXT, 99, nullptr), ZSQL_SUCCESS);  // NEXT ignores the offset
}

// Each step runs on the same cursor, so every expectation depends on where the step before left
// it. For example, ABSOLUTE -1 counts from the end (5 + 1 - 1 = row 5). ABSOLUTE 0 and -6 leave
// the cursor before the first row, so the next move lands on 1. ABSOLUTE 6 leaves it after the
// last, so PRIOR gives 5. RELATIVE 10 from row 1 passes the end. Orientation 99 is unknown and
// gives an error.
TEST_F(Fetch, ScrollingInEveryOrientation) {
  scrollable();
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM f ORDER BY id"), ZSQL_SUCCESS);
  int64_t id = 0;
  qcl_length ind;
  ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, 8, &ind), ZSQL_SUCCESS);
  struct {
    int16_t orientation;
    qcl_length offset;
    qcl_return_code rc;
    int64_t id;  // expected current row when rc is success
  } steps[] = {
      {ZSQL_FETCH_PRIOR, 0, ZSQL_NO_DATA, 0},
      {ZSQL_FETCH_NEXT, 0, ZSQL_SUCCESS, 1},
      {ZSQL_FETCH_LAST, 0, ZSQL_SUCCESS, 5},
      {ZSQL_FETCH_NEXT, 0, ZSQL_NO_DATA, 0},
      {ZSQL_FETCH_PRIOR, 0, ZSQL_SUCCESS, 5},
      {ZSQL_FETCH_ABSOLUTE, 3, ZSQL_SUCCESS, 3},
      {ZSQL_FETCH_RELATIVE, -1, ZSQL_SUCCESS, 2},
      {ZSQL_FETCH_RELATIVE, 2, ZSQL_SUCCESS, 4},
      {ZSQL_FETCH_FIRST, 0, ZSQL_SUCCESS, 1},
      {ZSQL_FETCH_ABSOLUTE, -1, ZSQL_SUCCESS, 5},  // from the end
      {ZSQL_FETCH_ABSOLUTE, 0, ZSQL_NO_DATA, 0},
      {ZSQL_FETCH_NEXT, 0, ZSQL_SUCCESS, 1},       // after "before the first row"
      {ZSQL_FETCH_ABSOLUTE, 6, ZSQL_NO_DATA, 0},
      {ZSQL_FETCH_PRIOR, 0, ZSQL_SUCCESS, 5},
      {ZSQL_FETCH_ABSOLUTE, -6, ZSQL_NO_DATA, 0},
      {ZSQL_FETCH_RELATIVE, 1, ZSQL_SUCCESS, 1},
      {ZSQL_FETCH_RELATIVE, 10, ZSQL_NO_DATA, 0},
      {99, 0, ZSQL_ERROR, 0},
  };
  // id is reset to -1 before each step so a value left from an earlier row cannot pass; on NO_DATA
  // neither id nor the count is checked.
  for (const auto &st : steps) {
    id = -1;
    qcl_length fetched = -1;
    qcl_return_code rc = qcl_fetch_scroll(stmt, st.orientation, st.offset, &fetched);
    EXPECT_EQ(rc, st.rc) << st.orientation << " " << st.offset;
    if (rc == ZSQL_SUCCESS) {
      EXPECT_EQ(id, st.id) << st.orientation << " " << st.offset;
      EXPECT_EQ(fetched, 1);
    }
  }
}

// Offsets at both ends of their range, from before the first row, a row and
// after the last: absolute ones are counted from either end, relative ones
// from where the cursor stands, and a move past the ends leaves the cursor
// past them, never on another row.
TEST_F(Fetch, ScrollingToTheEndsOfTheOffsetRange) {
  scrollable();
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id FROM f ORDER BY id"), ZSQL_SUCCESS);
  int64_t id = 0;
  qcl_length ind;
  ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, 8, &ind), ZSQL_SUCCESS);
  // Adding these extremes to a position between 0 and 6 exceeds qcl_length's range. For example, 3
  // + most is past the maximum, and 1 + (most - 1) equals most, still far past 5 rows. Every case
  // must give NO_DATA and leave the cursor at the matching end.
  const qcl_length most = std::numeric_limits<qcl_length>::max();
  const qcl_length least = std::numeric_limits<qcl_length>::min();
  struct {
    int16_t start_orientation;  // where the cursor stands first
    qcl_length start_offset;
    int16_t orientation;
    qcl_length offset;
    int16_t then;  // the move after, which shows where the cursor ended
    int64_t then_id;
  } cases[] = {
      {ZSQL_FETCH_ABSOLUTE, 3, ZSQL_FETCH_RELATIVE, most, ZSQL_FETCH_PRIOR, 5},
      {ZSQL_FETCH_ABSOLUTE, 1, ZSQL_FETCH_RELATIVE, most - 1, ZSQL_FETCH_PRIOR, 5},
      {ZSQL_FETCH_ABSOLUTE, 6, ZSQL_FETCH_RELATIVE, most, ZSQL_FETCH_PRIOR, 5},  // after the last row
      {ZSQL_FETCH_ABSOLUTE, 0, ZSQL_FETCH_RELATIVE, most, ZSQL_FETCH_PRIOR, 5},  // before the first row
      {ZSQL_FETCH_ABSOLUTE, 3, ZSQL_FETCH_RELATIVE, least, ZSQL_FETCH_NEXT, 1},
      {ZSQL_FETCH_ABSOLUTE, 6, ZSQL_FETCH_RELATIVE, least, ZSQL_FETCH_NEXT, 1},
      {ZSQL_FETCH_ABSOLUTE, 3, ZSQL_FETCH_ABSOLUTE, most, ZSQL_FETCH_PRIOR, 5},
      {ZSQL_FETCH_ABSOLUTE, 3, ZSQL_FETCH_ABSOLUTE, least, ZSQL_FETCH_NEXT, 1},
  };
  for (const auto &c : cases) {
    std::string what = std::to_string(c.start_offset) + " then " + std::to_string(c.orientation) + " " +
                       std::to_string(c.offset);
    // The start can itself give NO_DATA: ABSOLUTE 6 and 0 place the cursor after the last row or
    // before the first.
    qcl_return_code start = qcl_fetch_scroll(stmt, c.start_orientation, c.start_offset, nullptr);
    ASSERT_TRUE(start == ZSQL_SUCCESS || start == ZSQL_NO_DATA) << what;
    qcl_length fetched = -1;
    EXPECT_EQ(qcl_fetch_scroll(stmt, c.orientation, c.offset, &fetched), ZSQL_NO_DATA) << what;
    EXPECT_EQ(fetched, 0) << what;
    id = -1;
    // PRIOR and NEXT ignore the offset, so 0 is passed. They return the neighbouring row: 5 when
    // the cursor ended after the end, 1 when it ended before the start.
    EXPECT_EQ(qcl_fetch_scroll(stmt, c.then, 0, nullptr), ZSQL_SUCCESS) << what;
    EXPECT_EQ(id, c.then_id) << what;
  }
}

// 10000 bytes cycling through a to z, inserted once as a BLOB and once as a CLOB. The cycle lets a
// misplaced piece show up as a mismatch.
TEST_F(Fetch, GetDataInPiecesReportsWhatIsLeft) {
  std::string big(10000, 'x');
  for (size_t i = 0; i < big.size(); i++) big[i] = (char)('a' + i % 26);
  exec("CREATE TABLE big(b BLOB, c CLOB)");
  qcl_length len = (qcl_length)big.size();
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO big VALUES(?, ?)"), ZSQL_SUCCESS);
  // The buffer length is 0, so the value's length is taken from len (10000) for both parameters.
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_BINARY, ZSQL_BLOB, 0, 0, &big[0], 0, &len), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_param(stmt, 2, ZSQL_PARAM_INPUT, ZSQL_C_CHAR, ZSQL_CLOB, 0, 0, &big[0], 0, &len), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT b, c FROM big"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  // binary in 4095-byte pieces: 10000, 5905, 1810 still unread before each call
  char buf[4096];
  qcl_length ind;
  std::string got;
  const qcl_length expected_binary[] = {10000, 5905, 1810};
  for (int i = 0; i < 3; i++) {
    // ind is the amount still unread before the call, so min(ind, 4095) is the amount copied. The
    // pieces are 4095, 4095 and 1810, giving 10000 - 4095 = 5905 and 5905 - 4095 = 1810. Only the
    // last piece fits whole and returns SUCCESS.
    qcl_return_code rc = qcl_get_data(stmt, 1, ZSQL_C_BINARY, buf, 4095, &ind);
    EXPECT_EQ(rc, i < 2 ? ZSQL_SUCCESS_WITH_INFO : ZSQL_SUCCESS);
    EXPECT_EQ(ind, expected_binary[i]);
    got.append(buf, (size_t)std::min<qcl_length>(ind, 4095));
  }
  EXPECT_EQ(got, big);
  // After the last piece, the column is used up, and further reads give NO_DATA.
  EXPECT_EQ(qcl_get_data(stmt, 1, ZSQL_C_BINARY, buf, 4095, &ind), ZSQL_NO_DATA);
  // character data: buffer length - 1 bytes and a zero byte per piece
  got.clear();
  qcl_return_code rc;
  int pieces = 0;
  // With 4096 bytes, each piece is 4095 characters plus a zero byte. The remaining counts are the
  // same 10000, 5905 and 1810, so there are three pieces. The loop stops on the first SUCCESS.
  while ((rc = qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, 4096, &ind)) == ZSQL_SUCCESS_WITH_INFO || rc == ZSQL_SUCCESS) {
    EXPECT_EQ(std::strlen(buf), (size_t)std::min<qcl_length>(ind, 4095));
    got += buf;
    pieces++;
    if (rc == ZSQL_SUCCESS) break;
  }
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(got, big);
  // a one-byte buffer still works for binary data; the indicator may be null
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT b FROM big"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  // One byte holds one raw byte with no terminator; 9999 bytes remain, hence SUCCESS_WITH_INFO.
  EXPECT_EQ(qcl_get_data(stmt, 1, ZSQL_C_BINARY, buf, 1, nullptr), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(buf[0], 'a');
}

// Column 1 is bound while columns 4, 2 and 3 are read unbound, out of order, on a static cursor so
// the test can move between rows.
TEST_F(Fetch, GetDataOnUnboundColumnsInAnyOrder) {
  scrollable();
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT id, name, data, note FROM f ORDER BY id"), ZSQL_SUCCESS);
  int64_t id = 0;
  qcl_length idind;
  ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, 8, &idind), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 2, nullptr), ZSQL_SUCCESS);
  char buf[64];
  qcl_length ind = 0;
  // A NULL counts as one piece: SUCCESS with ZSQL_NULL_DATA, then NO_DATA on the next read.
  EXPECT_EQ(qcl_get_data(stmt, 4, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(ind, ZSQL_NULL_DATA);
  EXPECT_EQ(qcl_get_data(stmt, 4, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_NO_DATA);
  // Moving to another row resets what has been read, so column 4 can be read again from its start.
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 1, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_get_data(stmt, 4, ZSQL_C_LONG_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
  EXPECT_STREQ(buf, "first");
  EXPECT_EQ(qcl_get_data(stmt, 2, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
  EXPECT_STREQ(buf, "one");
  EXPECT_EQ(qcl_get_data(stmt, 3, ZSQL_C_BINARY, buf, sizeof buf, &ind), ZSQL_SUCCESS);
  // For binary data the indicator is the value's byte length, and no zero byte is added.
  EXPECT_EQ(ind, 4);
  EXPECT_EQ(std::memcmp(buf, "\0\1\2\3", 4), 0);
  // an empty value: one empty piece, then no data
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 4, nullptr), ZSQL_SUCCESS);
  // An empty value still yields one piece: SUCCESS, indicator 0 and an empty string, then NO_DATA.
  EXPECT_EQ(qcl_get_data(stmt, 4, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(ind, 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(qcl_get_data(stmt, 4, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_NO_DATA);
  // bad column numbers and no current row
  EXPECT_EQ(qcl_get_data(stmt, 0, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_ERROR);
  EXPECT_EQ(qcl_get_data(stmt, 5, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "07009");
  // ABSOLUTE 9 passes the five rows and leaves no current row, so reading any column fails with
  // 24000.
  ASSERT_EQ(qcl_fetch_scroll(stmt, ZSQL_FETCH_ABSOLUTE, 9, nullptr), ZSQL_NO_DATA);
  EXPECT_EQ(qcl_get_data(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "24000");
}

// qcl_get_data2 reports the whole length and the size of the current piece separately. For "first"
// in 4 bytes: total 5, pieces "fir" (3) and "st" (2). Unlike qcl_get_data, a read after the last
// piece starts the value over instead of giving NO_DATA.
TEST_F(Fetch, GetData2GivesTotalAndPieceAndStartsOver) {
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT note, data FROM f WHERE id IN (1, 2) ORDER BY id"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  char buf[4];
  qcl_length total = 0, piece = 0;
  EXPECT_EQ(qcl_get_data2(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &total, &piece), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(total, 5);
  EXPECT_EQ(piece, 3);
  EXPECT_STREQ(buf, "fir");
  EXPECT_EQ(qcl_get_data2(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &total, &piece), ZSQL_SUCCESS);
  EXPECT_EQ(total, 5);
  EXPECT_EQ(piece, 2);
  EXPECT_STREQ(buf, "st");
  // read again from its start
  EXPECT_EQ(qcl_get_data2(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &total, &piece), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_STREQ(buf, "fir");
  // binary data read as characters: raw bytes plus a zero byte
  char raw[16];
  // Binary data read as characters gives the bytes unchanged plus a trailing zero; total and piece
  // are both 4.
  EXPECT_EQ(qcl_get_data2(stmt, 2, ZSQL_C_CHAR, raw, sizeof raw, &total, &piece), ZSQL_SUCCESS);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(piece, 4);
  EXPECT_EQ(std::memcmp(raw, "\0\1\2\3\0", 5), 0);
  // Row 2's note is NULL, so total carries ZSQL_NULL_DATA.
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_get_data2(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &total, &piece), ZSQL_SUCCESS);
  EXPECT_EQ(total, ZSQL_NULL_DATA);
}

TEST_F(Fetch, FetchWithoutResultSetFails) {
  // An UPDATE leaves no result set, so the fetch fails with 24000.
  exec("UPDATE f SET id = id");
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "24000");
  ASSERT_EQ(qcl_close_cursor(stmt), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_close_cursor(stmt), ZSQL_SUCCESS);  // harmless without a cursor
}

// Results are kept in buffers that a connection hands from released results
// to new ones: a result still open keeps its rows whatever other statements
// of the connection do, and re-executing reads the same rows again.
TEST_F(Fetch, ResultsKeepTheirRowsWhileOthersComeAndGo) {
  // There are 30000 rows. The name is 1 + x % 70 copies of the letter 'a' + x % 26, and the amount
  // is x / 4. Only every 10000th row has a CLOB, of length 100000 + x. For x = 10000 that means a
  // 61-character run of 'q' and a 110000-character CLOB.
  exec("CREATE TABLE many(id INTEGER, name VARCHAR(80), amount DOUBLE, big CLOB)");
  exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000)"
       " INSERT INTO many SELECT x, printf('%.*c', 1 + x % 70, char(97 + x % 26)), x / 4.0,"
       " CASE WHEN x % 10000 = 0 THEN printf('%.*c', 100000 + x, 'z') END FROM n");
  // Binding again on each call replaces the earlier bindings. The amount, read as text, must equal
  // %.15g of x / 4.0 (x = 3 gives "0.75"). Column 4 is read in one 7-character piece only, to
  // check its length and NULLs.
  auto check_rows = [&](qcl_stmt_handle s, int64_t from, int64_t to) {
    int64_t id = 0;
    char name[81], amount[32];
    qcl_length ind[3];
    ASSERT_EQ(qcl_bind_col(s, 1, ZSQL_C_BIGINT, &id, 8, &ind[0]), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_bind_col(s, 2, ZSQL_C_CHAR, name, sizeof name, &ind[1]), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_bind_col(s, 3, ZSQL_C_CHAR, amount, sizeof amount, &ind[2]), ZSQL_SUCCESS);
    for (int64_t x = from; x <= to; x++) {
      ASSERT_EQ(qcl_fetch(s, nullptr), ZSQL_SUCCESS) << x;
      ASSERT_EQ(id, x);
      ASSERT_EQ(std::string(name), std::string((size_t)(1 + x % 70), (char)('a' + x % 26))) << x;
      char want[32];
      std::snprintf(want, sizeof want, "%.15g", x / 4.0);
      ASSERT_STREQ(amount, want);
      qcl_length big = 0;
      char piece[8];
      qcl_return_code rc = qcl_get_data(s, 4, ZSQL_C_CHAR, piece, sizeof piece, &big);
      if (x % 10000 == 0) {
        ASSERT_EQ(rc, ZSQL_SUCCESS_WITH_INFO);
        ASSERT_EQ(big, 100000 + x);
        ASSERT_STREQ(piece, "zzzzzzz");
      } else {
        ASSERT_EQ(rc, ZSQL_SUCCESS);
        ASSERT_EQ(big, ZSQL_NULL_DATA);
      }
    }
  };
  const char *select = "SELECT id, name, amount, big FROM many ORDER BY id";
  ASSERT_EQ(qcl_exec_direct(stmt, select), ZSQL_SUCCESS);
  // The first statement stops after 10000 rows with its result still open.
  check_rows(stmt, 1, 10000);
  // Each round opens another statement on the same connection, reads all 30000 rows and frees it.
  // The open result must survive this.
  for (int round = 0; round < 3; round++) {
    qcl_stmt_handle other = new_stmt();
    ASSERT_EQ(qcl_exec_direct(other, select), ZSQL_SUCCESS);
    check_rows(other, 1, 30000);
    ASSERT_EQ(qcl_free_stmt(other), ZSQL_SUCCESS);
  }
  // The first statement continues at row 10001 with its rows intact, then reaches the end.
  check_rows(stmt, 10001, 30000);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA);
  // Executing again starts the same result over from row 1.
  ASSERT_EQ(qcl_exec_direct(stmt, select), ZSQL_SUCCESS);
  check_rows(stmt, 1, 30000);
}

// '42' and ' 7 ' convert to integers, the second with its spaces trimmed. 'x' is no number
// (22018). 3000000000 exceeds int32's maximum of 2147483647 (22003). 2.9 read as BIGINT becomes 2
// and still returns SUCCESS.
TEST_F(Fetch, ConversionsToFixedTypes) {
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT '42', ' 7 ', 'x', 3000000000, 2.9"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS);
  int32_t i = 0;
  int64_t l = 0;
  double d = 0;
  qcl_length ind;
  EXPECT_EQ(qcl_get_data(stmt, 1, ZSQL_C_INT, &i, 4, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(qcl_get_data(stmt, 2, ZSQL_C_BIGINT, &l, 8, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(l, 7);
  EXPECT_EQ(qcl_get_data(stmt, 3, ZSQL_C_DOUBLE, &d, 8, &ind), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "22018");
  EXPECT_EQ(qcl_get_data(stmt, 4, ZSQL_C_INT, &i, 4, &ind), ZSQL_ERROR);
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "22003");
  EXPECT_EQ(qcl_get_data(stmt, 5, ZSQL_C_BIGINT, &l, 8, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(l, 2);
}

}  // namespace
