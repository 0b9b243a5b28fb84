// Catalog entry points: column layouts, search patterns, keys and indexes.
#include "qkqcl_fixture.h"

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fixture that, on top of the session, creates in the session's schema (QKTEST in the expected
// rows) two tables joined by a cascading foreign key, a unique index, a two-column index and a
// view, plus one table in SALES, so every catalog call below has known rows to return.
struct Catalog : Session {
  void SetUp() override {
    Session::SetUp();
    exec("CREATE TABLE cust(id INTEGER IDENTITY, name VARCHAR(40) NOT NULL DEFAULT 'n', PRIMARY KEY(id))");
    exec("CREATE TABLE cust_order(oid INTEGER PRIMARY KEY, cid INTEGER REFERENCES cust(id) ON DELETE CASCADE,"
         " amount DECIMAL(10,2))");
    // cust_name is unique, so the INDEX_UNIQUE statistics call finds it, and ord_c spans two
    // columns, so statistics returns one row per column.
    exec("CREATE UNIQUE INDEX cust_name ON cust(name); CREATE INDEX ord_c ON cust_order(cid, amount)");
    exec("CREATE VIEW cust_v AS SELECT name FROM cust");
    // The name lead lies outside QKTEST and is found later only by a pattern that covers every
    // schema.
    exec("CREATE TABLE SALES.lead(id INTEGER, c_name VARCHAR(10))");
  }
  // Column names and SQL types of the current result.
  std::vector<std::pair<std::string, int16_t>> layout() {
    std::vector<std::pair<std::string, int16_t>> out;
    int16_t n = 0;
    qcl_number_columns(stmt, &n);
    // Result columns are numbered from 1; a result with no columns leaves n at 0 and returns an
    // empty layout.
    for (uint16_t c = 1; c <= (uint16_t)n; c++) {
      // Holds up to 128 name characters plus the terminator, since sizeof name is passed as the
      // buffer length.
      char name[129];
      int16_t len, type, digits, nullable;
      qcl_length size = 0;
      EXPECT_EQ(qcl_desc_column(stmt, c, name, sizeof name, &len, &type, &size, &digits, &nullable), ZSQL_SUCCESS);
      if (type == ZSQL_VARCHAR) {
        EXPECT_GT(size, 0) << name;
        qcl_length ds = 0;
        EXPECT_EQ(qcl_col_attr(stmt, c, ZSQL_COLUMN_DISPLAY_SIZE, nullptr, 0, nullptr, &ds), ZSQL_SUCCESS);
        EXPECT_GT(ds, 0) << name;
      }
      out.push_back({name, type});
    }
    return out;
  }
};

TEST_F(Catalog, TablesHasFiveColumnsAndFiltersByPatternAndType) {
  // The schema is given and the other filters are null, so the result holds every table and view
  // of QKTEST in name order, and SALES.lead is left out.
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "QKTEST", ZSQL_NTS, nullptr, 0, nullptr, 0), ZSQL_SUCCESS);
  auto l = layout();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[2].first, "TABLE_NAME");
  for (auto &c : l) EXPECT_EQ(c.second, ZSQL_VARCHAR);
  EXPECT_EQ(rows(stmt), (Rows{{"<null>", "QKTEST", "cust", "TABLE", "<null>"},
                              {"<null>", "QKTEST", "cust_order", "TABLE", "<null>"},
                              {"<null>", "QKTEST", "cust_v", "VIEW", "<null>"}}));
  // The escaped underscore matches only a literal '_', and the upper-case CUST still matches
  // cust_order and cust_v. The quoted type list then keeps only the view.
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, nullptr, 0, "CUST\\_%", ZSQL_NTS, "'VIEW'", ZSQL_NTS), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"<null>", "QKTEST", "cust_v", "VIEW", "<null>"}}));
  // '_' matches one character, so l_a% matches "lead" (l, e, a, d). The schema pattern % covers
  // SALES, and the type list may be unquoted and comma-separated.
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "%", ZSQL_NTS, "l_a%", ZSQL_NTS, "TABLE,VIEW", ZSQL_NTS), ZSQL_SUCCESS);
  EXPECT_EQ(rows(stmt), (Rows{{"<null>", "SALES", "lead", "TABLE", "<null>"}}));
  // an empty schema name matches no schema
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "", 0, nullptr, 0, nullptr, 0), ZSQL_SUCCESS);
  EXPECT_TRUE(rows(stmt).empty());
  qcl_length n = 0;
  // With no filters, the row count of 4 (three QKTEST objects plus SALES.lead) is available before
  // any fetch.
  ASSERT_EQ(qcl_tables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_row_count(stmt, &n), ZSQL_SUCCESS);
  EXPECT_EQ(n, 4);
  // A negative length other than ZSQL_NTS is rejected.
  EXPECT_EQ(qcl_tables(stmt, nullptr, 0, "x", -9, nullptr, 0, nullptr, 0), ZSQL_ERROR);
}

// A pattern of many '%' against a long name is answered at once (trying every
// split of the name between the '%' took hours), with the same matches.
TEST_F(Catalog, PatternsOfManyPercentSignsMatchQuickly) {
  // The 60-character name makes the many-'%' pattern costly, and the uppercase A in it still
  // matches the lowercase a's. For example, many+"%b" fails because the name has no b, and 61 '_'
  // fail because each '_' takes exactly one of the 60 characters.
  const std::string name(60, 'a');
  exec("CREATE TABLE " + name + "(x INTEGER)");
  std::string many;
  for (int i = 0; i < 25; i++) many += "%A";
  struct Case {
    std::string pattern;
    bool matches;
  } cases[] = {
      {many + "%b", false}, {many + "%", true}, {many, true},      {"%" + name + "%", true},
      {"_%a", true},        {"a%_b", false},    {"%\\_%", false}, {std::string(61, '_'), false},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(qcl_tables(stmt, nullptr, 0, "QKTEST", ZSQL_NTS, c.pattern.c_str(), ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
    Rows r = rows(stmt);
    bool found = false;
    // Other tables in the schema also match the broad patterns, so only this exact name counts.
    for (auto &row : r) found = found || row[2] == name;
    EXPECT_EQ(found, c.matches) << c.pattern;
  }
}

TEST_F(Catalog, ColumnsDescribeEachColumn) {
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, "QKTEST", ZSQL_NTS, "cust", ZSQL_NTS, nullptr, 0), ZSQL_SUCCESS);
  auto l = layout();
  ASSERT_EQ(l.size(), 18u);
  EXPECT_EQ(l[3].first, "COLUMN_NAME");
  EXPECT_EQ(l[16].first, "ORDINAL_POSITION");
  Rows r = rows(stmt);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][3], "id");
  EXPECT_EQ(r[0][4], "7");
  EXPECT_EQ(r[0][5], "INTEGER");
  EXPECT_EQ(r[0][10], "0");
  EXPECT_EQ(r[1][3], "name");
  EXPECT_EQ(r[1][4], "2");
  EXPECT_EQ(r[1][6], "40");
  // The default comes back as written in the DDL, quotes included.
  EXPECT_EQ(r[1][12], "'n'");
  EXPECT_EQ(r[1][16], "2");
  // name was declared NOT NULL.
  EXPECT_EQ(r[1][17], "NO");
  // Across all schemas, tables matching cust% and columns matching a% leave only
  // cust_order.amount. Its 2 matches the scale of DECIMAL(10,2).
  ASSERT_EQ(qcl_columns(stmt, nullptr, 0, nullptr, 0, "cust%", ZSQL_NTS, "a%", ZSQL_NTS), ZSQL_SUCCESS);
  r = rows(stmt);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][3], "amount");
  EXPECT_EQ(r[0][4], "9");
  EXPECT_EQ(r[0][8], "2");
}

TEST_F(Catalog, KeysAndIndexes) {
  // oid is cust_order's only key column, with key sequence 1.
  ASSERT_EQ(qcl_primarykeys(stmt, nullptr, 0, nullptr, 0, "cust_order", ZSQL_NTS), ZSQL_SUCCESS);
  EXPECT_EQ(layout().size(), 6u);
  EXPECT_EQ(rows(stmt), (Rows{{"<null>", "QKTEST", "cust_order", "oid", "1", "<null>"}}));
  // With only the primary table given, the result lists the keys in other tables that reference
  // cust: cust_order.cid to cust.id.
  ASSERT_EQ(qcl_foreignkeys(stmt, nullptr, 0, nullptr, 0, "cust", ZSQL_NTS, nullptr, 0, nullptr, 0, nullptr, 0),
            ZSQL_SUCCESS);
  EXPECT_EQ(layout().size(), 14u);
  EXPECT_EQ(rows(stmt), (Rows{{"<null>", "QKTEST", "cust", "id", "<null>", "QKTEST", "cust_order", "cid", "1", "3", "0",
                               "<null>", "<null>", "7"}}));
  ASSERT_EQ(qcl_statistics(stmt, nullptr, 0, "QKTEST", ZSQL_NTS, "cust_order", ZSQL_NTS, ZSQL_INDEX_ALL, ZSQL_QUICK),
            ZSQL_SUCCESS);
  EXPECT_EQ(layout().size(), 13u);
  Rows r = rows(stmt);
  ASSERT_EQ(r.size(), 2u);
  // ord_c yields one row per column in index order, so amount carries position 2.
  EXPECT_EQ(r[0][5], "ord_c");
  EXPECT_EQ(r[0][8], "cid");
  EXPECT_EQ(r[1][8], "amount");
  EXPECT_EQ(r[1][7], "2");
  // The unique filter leaves cust_name as the only row returned.
  ASSERT_EQ(qcl_statistics(stmt, nullptr, 0, nullptr, 0, "cust", ZSQL_NTS, ZSQL_INDEX_UNIQUE, ZSQL_QUICK), ZSQL_SUCCESS);
  r = rows(stmt);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][5], "cust_name");
  EXPECT_EQ(r[0][3], "0");
  // The best row identifier of cust is its primary key column id.
  ASSERT_EQ(qcl_specialcolumns(stmt, ZSQL_BEST_ROWID, nullptr, 0, nullptr, 0, "cust", ZSQL_NTS, ZSQL_SCOPE_CURROW,
                               ZSQL_NULLABLE),
            ZSQL_SUCCESS);
  EXPECT_EQ(layout().size(), 8u);
  r = rows(stmt);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][1], "id");
}

TEST_F(Catalog, ProceduresAndPrivilegesAreEmptySetsWithTheirLayouts) {
  struct {
    const char *what;
    size_t columns;
  } cases[] = {{"procedures", 8}, {"procedurecolumns", 19}, {"tableprivileges", 7}, {"columnprivileges", 8}};
  for (const auto &c : cases) {
    qcl_return_code rc;
    std::string w = c.what;
    if (w == "procedures") rc = qcl_procedures(stmt, nullptr, 0, nullptr, 0, "%", ZSQL_NTS);
    else if (w == "procedurecolumns") rc = qcl_procedurecolumns(stmt, nullptr, 0, nullptr, 0, "%", ZSQL_NTS, nullptr, 0);
    else if (w == "tableprivileges") rc = qcl_tableprivileges(stmt, nullptr, 0, nullptr, 0, "cust", ZSQL_NTS);
    else rc = qcl_columnprivileges(stmt, nullptr, 0, nullptr, 0, "cust", ZSQL_NTS, nullptr, 0);
    ASSERT_EQ(rc, ZSQL_SUCCESS) << w;
    EXPECT_EQ(layout().size(), c.columns) << w;
    // Each call yields a result with its column layout but no rows, so the first fetch already
    // returns NO_DATA.
    EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_NO_DATA) << w;
  }
}

}  // namespace
