/*
 * Tests the column helpers: maximum and bound lengths, value lengths, flag words, name folding,
 * field-text matching, row positions and type names. Most tests run a table of cases and print the
 * inputs of any failing case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qk_client.h"
#include "qk_legacy_core.h"

namespace {

// CHAR is capped by lrl (8000 gives 4096) but VARCHAR is not. An lrl of 0 or below gives 0 for
// CHAR and CLOB. Binary types keep their size only with binmode 1.
TEST(Columns, MaxLengthByType) {
  struct {
    int16_t type;
    int64_t size, lrl, binmode;
    int32_t want;
  } cases[] = {
      {ZSQL_CHAR, 10, 4096, 1, 10},          {ZSQL_CHAR, 8000, 4096, 1, 4096},
      {ZSQL_VARCHAR, 8000, 4096, 1, 8000},   {ZSQL_CLOB, 1 << 30, 4096, 1, 4096},
      {ZSQL_CHAR, 10, 0, 1, 0},              {ZSQL_CLOB, 100, -5, 1, 0},
      {ZSQL_BLOB, 100, 4096, 1, 100},        {ZSQL_VARBINARY, 100, 4096, 0, 0},
      {ZSQL_BINARY, 100, 4096, 2, 0},        {0, 50, 20, 1, 20},
      {ZSQL_INTEGER, 11, 0, 1, 11},          {13, 7, 4096, 1, 7},
  };
  for (const auto &c : cases)
    EXPECT_EQ(qk_legacy_max_length(c.type, c.size, c.lrl, c.binmode), c.want)
        << c.type << " " << c.size << " " << c.lrl << " " << c.binmode;
}

// Any size stays within QK_LEGACY_MAX_COLUMN_LENGTH and a negative size gives 0. The last check
// proves that the cap plus QK_LEGACY_BUFFER_EXTRA fits in int32_t.
TEST(Columns, MaxLengthIsBoundedAndNeverNegative) {
  // A size near the 32-bit limit made max_length + 20 wrap; a negative one
  // gave a negative buffer length.
  EXPECT_EQ(qk_legacy_max_length(ZSQL_VARCHAR, INT32_MAX, 4096, 1), QK_LEGACY_MAX_COLUMN_LENGTH);
  EXPECT_EQ(qk_legacy_max_length(ZSQL_VARCHAR, INT64_MAX, 4096, 1), QK_LEGACY_MAX_COLUMN_LENGTH);
  EXPECT_EQ(qk_legacy_max_length(ZSQL_VARCHAR, -7, 4096, 1), 0);
  EXPECT_EQ(qk_legacy_max_length(ZSQL_CHAR, -7, 4096, 1), 0);
  EXPECT_EQ(qk_legacy_max_length(ZSQL_CHAR, INT64_MAX, INT64_MAX, 1), QK_LEGACY_MAX_COLUMN_LENGTH);
  EXPECT_LT(int64_t{QK_LEGACY_MAX_COLUMN_LENGTH} + QK_LEGACY_BUFFER_EXTRA, int64_t{INT32_MAX});
}

// The bound size is max_length plus 20, capped at QK_LEGACY_PIECE_SIZE: PIECE_SIZE-21 gives
// PIECE_SIZE-1, and PIECE_SIZE-20 reaches the cap. A negative length counts as 0.
TEST(Columns, BoundBuffersAreSizedByMaxLengthUpToOnePiece) {
  // A column declared 100,000,000 characters long was bound 64 MiB.
  struct {
    int64_t max_length, want;
  } cases[] = {{0, 20},
               {10, 30},
               {QK_LEGACY_PIECE_SIZE - 21, QK_LEGACY_PIECE_SIZE - 1},
               {QK_LEGACY_PIECE_SIZE - 20, QK_LEGACY_PIECE_SIZE},
               {QK_LEGACY_PIECE_SIZE, QK_LEGACY_PIECE_SIZE},
               {QK_LEGACY_MAX_COLUMN_LENGTH, QK_LEGACY_PIECE_SIZE},
               {-5, 20}};
  for (const auto &c : cases)
    EXPECT_EQ(qk_legacy_bound_size(c.max_length), c.want) << c.max_length;
}

// Any length below zero is NULL (-1). Other lengths are cut to the second argument, so 9000
// against 29 gives 29.
TEST(Columns, ValueLength) {
  EXPECT_EQ(qk_legacy_value_length(-1, 30), -1);  // SQL NULL
  EXPECT_EQ(qk_legacy_value_length(-2, 30), -1);  // below -1: NULL, never a copy
  EXPECT_EQ(qk_legacy_value_length(INT64_MIN, 30), -1);
  EXPECT_EQ(qk_legacy_value_length(0, 30), 0);
  EXPECT_EQ(qk_legacy_value_length(10, 30), 10);
  EXPECT_EQ(qk_legacy_value_length(9000, 29), 29);
}

// Words always come in the order not_null auto_uniq blob unsigned numeric, separated by single
// spaces, and -1 omits a word. All five give 40 characters, which QK_LEGACY_FLAGS_SIZE must hold
// along with the terminator.
TEST(Columns, FlagWords) {
  char buf[QK_LEGACY_FLAGS_SIZE];
  EXPECT_EQ(qk_legacy_flag_words(buf, sizeof(buf), -1, -1, -1, -1, -1), 0u);
  EXPECT_STREQ(buf, "");
  qk_legacy_flag_words(buf, sizeof(buf), 1, 1, -1, -1, 1);
  EXPECT_STREQ(buf, "not_null auto_uniq numeric");
  qk_legacy_flag_words(buf, sizeof(buf), -1, 1, 1, -1, -1);
  EXPECT_STREQ(buf, "auto_uniq blob");
  // Every flag: the longest text, which the old buffer was one byte short for.
  size_t n = qk_legacy_flag_words(buf, sizeof(buf), 1, 1, 1, 1, 1);
  EXPECT_STREQ(buf, "not_null auto_uniq blob unsigned numeric");
  EXPECT_EQ(n, 40u);
}

// Only ASCII letters change case, so é survives QK_LEGACY_CASE_UPPER.
TEST(Columns, FoldName) {
  char a[] = "Col_a1é", b[] = "Col_a1", c[] = "Col_a1";
  qk_legacy_fold_name(a, QK_LEGACY_CASE_UPPER);
  EXPECT_STREQ(a, "COL_A1é");
  qk_legacy_fold_name(b, QK_LEGACY_CASE_LOWER);
  EXPECT_STREQ(b, "col_a1");
  qk_legacy_fold_name(c, QK_LEGACY_CASE_DONOT);
  EXPECT_STREQ(c, "Col_a1");
}

// The column compares without regard to case. A field without a table part matches on the column
// alone, while "u.id" fails against table "T" and "T.ID" fails against "TT".
TEST(Columns, FieldTexts) {
  struct {
    const char *field, *name, *table;
    bool want;
  } cases[] = {
      {"ID", "id", "T", true},        {"t.id", "ID", "T", true}, {"u.id", "ID", "T", false},
      {"id", "ID2", "T", false},      {"t.", "", "T", true},     {".id", "ID", "", true},
      {"T.ID", "ID", "TT", false},
  };
  for (const auto &c : cases) {
    size_t table_len, column_len;
    const char *column;
    qk_legacy_split_field(c.field, strlen(c.field), &table_len, &column, &column_len);
    EXPECT_EQ(qk_legacy_field_matches(c.field, table_len, column, column_len, c.name, c.table),
              c.want)
        << c.field << " " << c.name << " " << c.table;
  }
}

// The position is row plus one and must stay below the limit. Row INT32_MAX is refused against
// INT32_MAX but gives 2^31 against INT64_MAX.
TEST(Columns, RowPositionsUseTheWholeInteger) {
  int64_t pos = 0;
  ASSERT_TRUE(qk_legacy_row_position(0, INT32_MAX, &pos));
  EXPECT_EQ(pos, 1);
  ASSERT_TRUE(qk_legacy_row_position(65536, INT32_MAX, &pos));  // once row 0
  EXPECT_EQ(pos, 65537);
  EXPECT_FALSE(qk_legacy_row_position(-1, INT32_MAX, &pos));
  EXPECT_FALSE(qk_legacy_row_position(INT32_MAX, INT32_MAX, &pos));
  ASSERT_TRUE(qk_legacy_row_position(INT32_MAX, INT64_MAX, &pos));
  EXPECT_EQ(pos, int64_t{INT32_MAX} + 1);
}

// Codes without a name, including 0 and -1, give "UNSUPPORTED DATA TYPE". CLOB counts as long but
// not binary.
TEST(Columns, TypeNames) {
  EXPECT_STREQ(qk_type_name(ZSQL_TIMESTAMP), "DATETIME");
  EXPECT_STREQ(qk_type_name(ZSQL_CLOB), "TEXT");
  for (int16_t code : {0, 4, 13, 20, 99, 113, -1})
    EXPECT_STREQ(qk_type_name(code), "UNSUPPORTED DATA TYPE") << code;
  EXPECT_TRUE(qk_legacy_type_is_long(ZSQL_CLOB));
  EXPECT_FALSE(qk_legacy_type_is_binary(ZSQL_CLOB));
  EXPECT_TRUE(qk_legacy_type_is_binary(ZSQL_VARBINARY));
}

}  // namespace
