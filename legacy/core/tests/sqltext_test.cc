/*
 * Tests the engine-free SQL text helpers that the extension's handlers use. They cover splitting a
 * script into statements, blank and zero-byte checks, success codes, quote escaping, and building
 * the table-listing, field-listing and schema statements. The local pieces helper walks a text
 * through qk_legacy_next_piece until the offset reaches its end. The local literal_value helper
 * decodes a quoted literal as the server would, so the listing tests can check that a pattern
 * stays inside its literal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qk_legacy_core.h"

namespace {

// One statement as the splitter returns it: text is not trimmed and excludes its ending semicolon,
// and semicolon is false only for a last piece that no ";" closed.
struct piece {
  std::string text;
  bool semicolon;
};

// Each call reports the piece's length and whether a ";" ended it, and returns the offset where
// the following piece starts; that offset feeds the next call until the whole text is consumed.
std::vector<piece> pieces(const std::string &text) {
  std::vector<piece> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t len;
    bool semi;
    size_t next = qk_legacy_next_piece(text.data(), text.size(), at, &len, &semi);
    out.push_back({text.substr(at, len), semi});
    at = next;
  }
  return out;
}

// Semicolons in single- or double-quoted literals do not split, and ";;" yields an empty piece, so
// this text gives exactly four pieces.
TEST(SqlText, PiecesEndAtSemicolonsOutsideQuotesAndComments) {
  auto p = pieces("INSERT INTO t VALUES('a;b');INSERT INTO t VALUES(\"x;\");;rest");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].text, "INSERT INTO t VALUES('a;b')");
  EXPECT_EQ(p[1].text, "INSERT INTO t VALUES(\"x;\")");
  EXPECT_EQ(p[2].text, "");  // two ";" in a row: an empty piece
  EXPECT_TRUE(p[2].semicolon);
  EXPECT_EQ(p[3].text, "rest");
  EXPECT_FALSE(p[3].semicolon);

  p = pieces("A -- x;y\nB;C /* ; */ D;E 'it''s;' [a;b] `c;d`");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].text, "A -- x;y\nB");
  EXPECT_EQ(p[1].text, "C /* ; */ D");
  EXPECT_EQ(p[2].text, "E 'it''s;' [a;b] `c;d`");

  // An unclosed literal runs to the end of the text.
  p = pieces("A 'x;y");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].text, "A 'x;y");
}

TEST(SqlText, TriggerBodiesStayWhole) {
  // The client ends a statement that creates a trigger only at the ";"
  // after "; END": the body's own statements are not pieces.
  auto p = pieces(
      "/* c */ create temp trigger tr after insert on t begin "
      "insert into u values(';'); update u set a = case when 1 then 2 end; end ; "
      "INSERT INTO t VALUES(2);CREATE TRIGGER t2 AFTER DELETE ON t BEGIN DELETE FROM u; END;"
      "CREATE TABLE end_t (a INTEGER);x");
  // The leading comment does not stop "create temp trigger" from being recognised, and "2 end;"
  // inside the body does not close it because no ";" comes before that "end"; "end_t" is a name,
  // not END.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].text,
            "/* c */ create temp trigger tr after insert on t begin "
            "insert into u values(';'); update u set a = case when 1 then 2 end; end ");
  // The blank after the previous ";" stays in the piece, since pieces are never trimmed.
  EXPECT_EQ(p[1].text, " INSERT INTO t VALUES(2)");
  EXPECT_EQ(p[2].text, "CREATE TRIGGER t2 AFTER DELETE ON t BEGIN DELETE FROM u; END");
  EXPECT_EQ(p[3].text, "CREATE TABLE end_t (a INTEGER)");
  EXPECT_EQ(p[4].text, "x");

  // A trigger without its "; END ;" runs to the end of the text; "END"
  // inside a word, a quoted name or a comment does not end it.
  p = pieces("CREATE TRIGGER t3 BEGIN x; \"END\"; /* END */; ENDING; END1; -- END\n; END");
  ASSERT_EQ(p.size(), 1u);
  // Never closed, so the only piece reports no ending semicolon.
  EXPECT_FALSE(p[0].semicolon);
  // Only CREATE [TEMP|TEMPORARY] TRIGGER at the start counts.
  p = pieces("SELECT 'CREATE TRIGGER'; CREATE VIEW v AS SELECT 1; END");
  // Neither the quoted words nor CREATE VIEW start trigger mode, so each ";" splits: "SELECT ...",
  // " CREATE VIEW ...", " END".
  ASSERT_EQ(p.size(), 3u);
}

// Space, tab, CR and LF count as blank, and a zero-length text is blank.
TEST(SqlText, BlankRest) {
  EXPECT_TRUE(qk_legacy_is_blank(" \t\r\n", 4));
  EXPECT_TRUE(qk_legacy_is_blank("", 0));
  EXPECT_FALSE(qk_legacy_is_blank(" x", 2));
}

TEST(SqlText, ZeroBytesAndSuccessCodes) {
  // The explicit length 25 keeps the zero byte inside the string; a plain C-string constructor
  // would stop at it.
  std::string t("DELETE FROM t\0 WHERE id=1", 25);
  EXPECT_TRUE(qk_legacy_has_zero_byte(t.data(), t.size()));
  EXPECT_FALSE(qk_legacy_has_zero_byte("abc", 3));
  // Exactly these cases are checked: 0, 1 and 100 count as success, while -1 and 99 do not.
  EXPECT_TRUE(qk_legacy_exec_succeeded(0));
  EXPECT_TRUE(qk_legacy_exec_succeeded(1));
  EXPECT_TRUE(qk_legacy_exec_succeeded(100));
  EXPECT_FALSE(qk_legacy_exec_succeeded(-1));
  EXPECT_FALSE(qk_legacy_exec_succeeded(99));
}

TEST(SqlText, EscapeKeepsEveryByteButDoublesQuotes) {
  // 22 bytes including a zero byte; only the single quote is doubled, so the result is 23 bytes
  // and every other byte passes unchanged.
  std::string in("O'Brien `x` \"y\" \\ \r\n\0z", 22);
  size_t size;
  ASSERT_TRUE(qk_legacy_escape_size(in.size(), &size));
  std::string out(size, '?');
  size_t n = qk_legacy_escape(in.data(), in.size(), &out[0]);
  EXPECT_EQ(out.substr(0, n), std::string("O''Brien `x` \"y\" \\ \r\n\0z", 23));
  // A length above SIZE_MAX / 2, whose doubled size cannot be held in a size_t, is refused.
  EXPECT_FALSE(qk_legacy_escape_size(SIZE_MAX / 2 + 1, &size));
}

TEST(SqlText, TableListing) {
  char buf[QK_LEGACY_STATEMENT_SIZE];
  // With no patterns the statement is the fixed base text of 1518 bytes, the same length that
  // base_length reports.
  ASSERT_TRUE(qk_legacy_table_listing(buf, sizeof(buf), nullptr, 0, nullptr, 0));
  EXPECT_EQ(strlen(buf), 1518u);
  EXPECT_EQ(qk_legacy_table_listing_base_length(), 1518u);
  std::string base(buf);
  EXPECT_EQ(base.substr(0, 22), "SELECT CUR_DATABASE as");
  EXPECT_EQ(base.substr(base.size() - 45), "T_TAB.schid = T_SCH.id and T_SCH.TYPE$='SCH' ");

  // An empty but non-null schema pattern still adds a condition, '%%'; in the table pattern the
  // quote is doubled while % and _ pass through as wildcards.
  ASSERT_TRUE(qk_legacy_table_listing(buf, sizeof(buf), "", 0, "a'b%_", 5));
  EXPECT_EQ(std::string(buf), base + " AND T_SCH.NAME like '%%'  AND T_TAB.NAME like '%a''b%_%' ");

  // A pattern that does not fit is refused, never cut.
  std::string long_pattern(8192, 'x');
  EXPECT_FALSE(qk_legacy_table_listing(buf, sizeof(buf), long_pattern.data(), long_pattern.size(),
                                       nullptr, 0));
  // The limit is applied to the escaped size: 3400 quotes fit as raw bytes, but 6800 escaped bytes
  // do not.
  std::string quotes(3400, '\'');  // doubled, 6800 bytes
  EXPECT_FALSE(qk_legacy_table_listing(buf, sizeof(buf), nullptr, 0, quotes.data(), quotes.size()));
}

// What the string literal that starts at text[at] stands for, read as the
// server reads literals (a doubled quote is one quote), and where it ends.
std::string literal_value(const std::string &text, size_t at, size_t *end) {
  // Reading starts after the opening quote at text[at]; a doubled quote adds one quote and skips
  // its partner, and a lone quote ends the literal with *end one past it. Without a closing quote,
  // *end is npos.
  std::string value;
  for (size_t i = at + 1; i < text.size(); i++) {
    if (text[i] != '\'') {
      value += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\'') {
      value += '\'';
      i++;
    } else {
      *end = i + 1;
      return value;
    }
  }
  *end = std::string::npos;
  return value;
}

// Each pattern is used as both the schema and the table pattern. The text must be the base
// followed by exactly two conditions, each literal decoding back to %pattern%. For example, "'"
// becomes '%''%', which decodes to %'%, so no pattern can close its literal early or add text
// after it.
TEST(SqlText, TableListingPatternsStayInsideTheirLiteral) {
  char buf[QK_LEGACY_STATEMENT_SIZE];
  ASSERT_TRUE(qk_legacy_table_listing(buf, sizeof(buf), nullptr, 0, nullptr, 0));
  const std::string base(buf);
  const char *const patterns[] = {"a'b",  "'",        "''",     "%",       "_",       "\\",
                                  "\\'", "a\\_b%", "S.T",    "\"x\"", "--",      "/*",
                                  "*/",   ";",        "?",      ":name",   "CUR_DATABASE",
                                  "' OR 1=1 --", "\\'; DROP TABLE T; --", "x' AND T_TAB.NAME like '"};
  for (const char *pattern : patterns) {
    ASSERT_TRUE(qk_legacy_table_listing(buf, sizeof(buf), pattern, strlen(pattern), pattern,
                                        strlen(pattern)))
        << pattern;
    std::string text(buf);
    ASSERT_EQ(text.compare(0, base.size(), base), 0) << pattern;
    // Each condition: the column, like, one literal holding the pattern
    // between percent signs, and nothing else.
    size_t at = base.size();
    // at moves past each literal's closing quote and the single blank after it, so the second
    // condition must start right there.
    for (const char *column : {"T_SCH.NAME", "T_TAB.NAME"}) {
      std::string head = std::string(" AND ") + column + " like ";
      ASSERT_EQ(text.compare(at, head.size(), head), 0) << pattern;
      size_t end;
      EXPECT_EQ(literal_value(text, at + head.size(), &end), std::string("%") + pattern + "%")
          << pattern;
      ASSERT_NE(end, std::string::npos) << pattern;
      ASSERT_EQ(text[end], ' ') << pattern;
      at = end + 1;
    }
    EXPECT_EQ(at, text.size()) << pattern;
  }
}

// Each accepted list appears verbatim between "SELECT TOP 1 " and " FROM T;", including the blanks
// in " * ".
TEST(SqlText, FieldListingColumnItems) {
  char buf[QK_LEGACY_STATEMENT_SIZE];
  // Items are split at commas outside delimited names; each, without the
  // blanks around it, is an asterisk or one name, written unchanged.
  const char *const usable[] = {"A",          "A, B",           " * ",         "*, A",
                                "\"Y,Z\"",    "X, \"Y,Z\"",     "\"a\"\"b,c\"", "\"a;b\", C",
                                "\"%\", \"_\"", "\"a\\b\", \"a.b\"", "A$, B#"};
  for (const char *columns : usable) {
    EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, nullptr, 0, columns,
                                      strlen(columns)),
              QK_LEGACY_LISTING_OK)
        << columns;
    EXPECT_EQ(std::string(buf), std::string("SELECT TOP 1 ") + columns + " FROM T;") << columns;
  }
  // Refusals cover empty items, unbalanced or stray double quotes, and a blank, ";", ".", "%",
  // backslash or single quote outside a delimited name.
  const char *const refused[] = {"",          "A,",        ",A",       "A,,B",    "\"Y,Z",
                                 "X, \"Y",    "Y,Z\"",     "a\"b,c\"d", "A B",     "A;B",
                                 "A.B",       "A%",        "A\\B",     "A'",      "'A'",
                                 "\"a\"b\"",  "A, B FROM T; DROP TABLE T; --"};
  for (const char *columns : refused)
    EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, nullptr, 0, columns,
                                      strlen(columns)),
              QK_LEGACY_LISTING_NAME)
        << columns;
}

TEST(SqlText, FieldListing) {
  char buf[QK_LEGACY_STATEMENT_SIZE];
  // Null columns select "*", which is followed by two blanks before FROM.
  ASSERT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, nullptr, 0, nullptr, 0),
            QK_LEGACY_LISTING_OK);
  EXPECT_STREQ(buf, "SELECT TOP 1 *  FROM T;");
  // A schema is written as a prefix, giving S.T.
  ASSERT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, "S", 1, "A, B", 4),
            QK_LEGACY_LISTING_OK);
  EXPECT_STREQ(buf, "SELECT TOP 1 A, B FROM S.T;");
  EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, nullptr, 0, " * ", 3),
            QK_LEGACY_LISTING_OK);
  // A delimited table name may hold a blank, while the bare "a b" below is refused.
  EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "\"a b\"", 5, nullptr, 0, nullptr, 0),
            QK_LEGACY_LISTING_OK);

  struct {
    const char *table, *schema, *columns;
  } refused[] = {{"a b", nullptr, nullptr}, {"T;", nullptr, nullptr}, {"T", "S x", nullptr},
                 {"T", nullptr, "A,,B"},    {"T", nullptr, "A;B"},    {"T", nullptr, ""}};
  for (const auto &r : refused)
    EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), r.table, strlen(r.table), r.schema,
                                      r.schema ? strlen(r.schema) : 0, r.columns,
                                      r.columns ? strlen(r.columns) : 0),
              QK_LEGACY_LISTING_NAME)
        << r.table;

  // A zero byte in any name, also inside a delimited one, would end the text.
  const std::string zero_name("\"T\0\"", 4), zero_list("A, \"B\0\"", 7);
  EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), zero_name.data(), zero_name.size(), nullptr,
                                    0, nullptr, 0),
            QK_LEGACY_LISTING_NAME);
  EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, zero_name.data(), zero_name.size(),
                                    nullptr, 0),
            QK_LEGACY_LISTING_NAME);
  EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, nullptr, 0, zero_list.data(),
                                    zero_list.size()),
            QK_LEGACY_LISTING_NAME);

  // The names C0 to C1999 joined by ", " come to 12888 bytes. This overflows the statement buffer
  // and reports LENGTH, not NAME, because every item is a usable name.
  std::string many;
  for (int i = 0; i < 2000; i++) many += (i ? ", C" : "C") + std::to_string(i);
  EXPECT_EQ(qk_legacy_field_listing(buf, sizeof(buf), "T", 1, nullptr, 0, many.data(), many.size()),
            QK_LEGACY_LISTING_LENGTH);
}

TEST(SqlText, SchemaStatement) {
  char buf[QK_LEGACY_STATEMENT_SIZE];
  // "set schema SALES" needs 17 bytes with its terminator, so the 12-byte buffer is refused.
  ASSERT_TRUE(qk_legacy_schema_statement(buf, sizeof(buf), "SALES", 5));
  EXPECT_STREQ(buf, "set schema SALES");
  char small[12];
  EXPECT_FALSE(qk_legacy_schema_statement(small, sizeof(small), "SALES", 5));
  // A delimited name may hold ";" but not a zero byte; 128 bytes are accepted and 129 are refused.
  EXPECT_TRUE(qk_legacy_schema_usable("sales", 5));
  EXPECT_FALSE(qk_legacy_schema_usable("", 0));
  EXPECT_FALSE(qk_legacy_schema_usable("a;b", 3));
  EXPECT_FALSE(qk_legacy_schema_usable("\"a\0b\"", 5));
  EXPECT_TRUE(qk_legacy_schema_usable("\"a;b\"", 5));
  std::string s129(129, 'S');
  EXPECT_FALSE(qk_legacy_schema_usable(s129.data(), s129.size()));
  EXPECT_TRUE(qk_legacy_schema_usable(s129.data(), 128));
}

}  // namespace
