// Catalog entry points: result sets about tables, columns, keys, indexes,
// procedures and privileges, described and fetched like query results, with
// the standard column layouts. Search patterns take '%', '_' and '\' as escape.
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

namespace {

// Text columns of every catalog layout are declared 128 characters wide through vc.
constexpr qcl_length name_size = 128;

column_info vc(const char *name) { return text_column(name, name_size); }
column_info sc(const char *name) { return int_column(name, ZSQL_SMALLINT); }
column_info ic(const char *name) { return int_column(name, ZSQL_INTEGER); }

// TABLE_CAT, TABLE_SCHEM and TABLE_NAME (rows: put_table), then `rest`.
std::vector<column_info> table_layout(std::initializer_list<column_info> rest) {
  // The three naming columns come first and `rest` follows in the order given; for example
  // table_layout({vc("TABLE_TYPE"), vc("REMARKS")}) gives the five columns of qcl_tables.
  std::vector<column_info> layout = {vc("TABLE_CAT"), vc("TABLE_SCHEM"), vc("TABLE_NAME")};
  layout.insert(layout.end(), rest);
  return layout;
}

// `head`, then how qcl_columns and qcl_procedurecolumns describe a column.
std::vector<column_info> column_description(std::vector<column_info> head) {
  // `head` is taken by value, so the caller's list is extended in place and returned; qcl_columns
  // and qcl_procedurecolumns share these fourteen trailing columns and differ only in their head.
  head.insert(head.end(), {sc("DATA_TYPE"), vc("TYPE_NAME"), ic("COLUMN_SIZE"), ic("BUFFER_LENGTH"),
                           sc("DECIMAL_DIGITS"), sc("NUM_PREC_RADIX"), sc("NULLABLE"), vc("REMARKS"),
                           vc("COLUMN_DEF"), sc("SQL_DATA_TYPE"), sc("SQL_DATETIME_SUB"), ic("CHAR_OCTET_LENGTH"),
                           ic("ORDINAL_POSITION"), vc("IS_NULLABLE")});
  return head;
}

// One catalog argument: absent (null), or a text.
struct arg {
  // A default-constructed arg counts as absent, so an argument stays null unless text_argument
  // clears the flag.
  bool is_null = true;
  std::string text;
};

// A false result means the pointer and length pair was refused; start turns that into HY090 before
// anything of the statement is touched.
bool read_arg(const char *p, int16_t len, arg &out) { return text_argument(p, len, out.text, out.is_null); }

// Pattern match, case-insensitive for ASCII letters. After a mismatch the
// match resumes from the last '%' only (one character further into the
// text), so a pattern of many '%' costs at most its length times the text's.
bool like(const char *p, const char *t) {
  // star_p is the pattern position just after the last run of '%', and star_t is the text position
  // that run is currently assumed to end at; both stay null until a '%' is seen.
  const char *star_p = nullptr, *star_t = nullptr;
  while (*t) {
    // A run of '%' collapses to one, and a trailing run matches whatever text is left, so "ab%%"
    // succeeds as soon as "ab" has matched.
    if (*p == '%') {
      while (*p == '%') p++;
      if (*p == '\0') return true;
      star_p = p;
      star_t = t;
      continue;
    }
    // When the pattern is used up but text remains, this branch is skipped and the code falls
    // through to backtracking, so "ab" against "abc" fails unless a '%' came before.
    if (*p != '\0') {
      const char *q = p;
      bool ok;
      // A backslash escapes only '%', '_' or another backslash; the escaped character is then
      // compared exactly, with no case folding. A backslash before any other character is compared
      // as a plain backslash in the last branch.
      if (*q == '\\' && (q[1] == '%' || q[1] == '_' || q[1] == '\\')) {
        q++;
        ok = *q == *t;
      } else if (*q == '_') {
        ok = true;
      } else {
        // ASCII lower-case letters are shifted to upper case on both sides before comparing; other
        // bytes compare as they are.
        char a = *q, b = *t;
        if (a >= 'a' && a <= 'z') a = (char)(a - 32);
        if (b >= 'a' && b <= 'z') b = (char)(b - 32);
        ok = a == b;
      }
      if (ok) {
        // On a match both pointers move on; q already points past an escape backslash, so q + 1
        // skips the escaped character too.
        p = q + 1;
        t++;
        continue;
      }
    }
    // Backtracking: the last '%' is made to swallow one more text character and matching restarts
    // just after it. Tracing "a%c" against "abxc": 'a' matches, the '%' is recorded with star_t at
    // 'b', 'c' fails on 'b' and then on 'x', and it finally matches the last 'c'.
    if (star_p == nullptr) return false;
    p = star_p;
    t = ++star_t;
  }
  while (*p == '%') p++;
  // The text is used up, so only trailing '%' may remain in the pattern; "abc%" matches "abc" but
  // "abc_" does not.
  return *p == '\0';
}

// An absent argument matches every value, so a null schema or table pattern lists everything.
bool matches_pattern(const arg &a, const std::string &value) { return a.is_null || like(a.text.c_str(), value.c_str()); }
// Used for arguments that name one object rather than a pattern; '%' and '_' here are ordinary
// characters.
bool matches_exact(const arg &a, const std::string &value) { return a.is_null || iequals(a.text, value); }

// The put_ helpers append one value to the row being built; the number and order of calls per row
// must follow the result's layout column for column.
void put_text(result_set &rs, const std::string &v) { add_text(rs, &v); }
void put_null(result_set &rs) { add_text(rs, nullptr); }
void put_int(result_set &rs, int64_t v) { add_int(rs, &v); }
// When `present` is false the value is ignored and the column gets NULL.
void put_int_or_null(result_set &rs, bool present, int64_t v) { add_int(rs, present ? &v : nullptr); }

// Double quotes inside the name are doubled, so my"db becomes "my""db" and the name cannot end the
// identifier early.
std::string quote(const std::string &name) {
  std::string out = "\"";
  for (char ch : name) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

// Schemas whose names satisfy `match`; each is read through a schema_reader,
// so that listing them attaches none.
template <typename F>
std::vector<std::string> schemas_where(con *c, F match) {
  std::vector<std::string> out;
  for (const std::string &s : list_schemas(c))
    if (match(s)) out.push_back(s);
  return out;
}

struct table_entry {
  std::string schema, name, type;
};

// The tables and views of a schema; false when they cannot be read.
bool tables_of(const schema_reader &r, const std::string &schema, std::vector<table_entry> &out) {
  // The LIKE with an escaped underscore leaves out names beginning with "sqlite_" while keeping,
  // for example, "sqliteX"; rows come back sorted by name.
  std::string sql = "SELECT name, type FROM " + quote(r.name) +
                    ".sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                    " ORDER BY name";
  sqlite3_stmt *st = nullptr;
  // A prepare failure returns before any statement exists, so there is nothing to finalize.
  if (sqlite3_prepare_v2(r.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    table_entry t;
    t.schema = schema;
    t.name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    // Only "view" becomes VIEW; every other type the query admits is reported as TABLE.
    t.type = std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))) == "view" ? "VIEW" : "TABLE";
    out.push_back(t);
  }
  sqlite3_finalize(st);
  // Stepping that stopped on an error rather than at the end gives false, even if some rows were
  // already added to `out`.
  return rc == SQLITE_DONE;
}

// Every schema whose name satisfies `match`, read in turn: f(reader, its
// tables and views). False, with the statement's error set, when one cannot
// be read: a listing is whole or fails.
template <typename M, typename F>
bool read_schemas(stmt *s, M match, F f) {
  // Each schema gets its own schema_reader for the duration of one loop pass, so readers are
  // opened one at a time.
  con *c = s->owner;
  for (const std::string &sname : schemas_where(c, match)) {
    schema_reader reader;
    std::vector<table_entry> tables;
    // The first schema that cannot be opened or listed ends the whole call; tables already handed
    // to `f` stay in the caller's result, but the caller returns an error instead of it.
    if (!reader.open(c, sname) || !tables_of(reader, sname, tables)) {
      set_error(s, "HY000", E_SCHEMA, "Cannot read schema " + sname);
      return false;
    }
    f(reader, tables);
  }
  return true;
}

struct column_entry {
  int cid;
  std::string name, declared, def;
  bool has_default, notnull;
  int pk;
  type_info type;
};

// Runs a describing PRAGMA on an object of the reader's schema, handing
// each row to `row`. The PRAGMA itself, not its table-valued function: a
// table of that function's name, in any schema, cannot stand in for it.
template <typename Row>
void pragma_rows(const schema_reader &r, const char *pragma, const std::string &object, Row row) {
  std::string sql = "PRAGMA " + quote_ident(r.name) + "." + pragma + "(" + quote_ident(object) + ")";
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(r.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(st) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
}

std::vector<column_entry> columns_of_table(const schema_reader &r, const std::string &table) {
  std::vector<column_entry> out;
  // cid, name, type, notnull, dflt_value, pk
  pragma_rows(r, "table_info", table, [&](sqlite3_stmt *st) {
    column_entry e;
    e.cid = sqlite3_column_int(st, 0);
    e.name = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
    const unsigned char *decl = sqlite3_column_text(st, 2);
    e.declared = decl ? reinterpret_cast<const char *>(decl) : "";
    e.notnull = sqlite3_column_int(st, 3) != 0;
    // The default is told apart by the value's type, so a column without a default keeps an empty
    // def and has_default false rather than a default of NULL.
    e.has_default = sqlite3_column_type(st, 4) != SQLITE_NULL;
    if (e.has_default) e.def = reinterpret_cast<const char *>(sqlite3_column_text(st, 4));
    e.pk = sqlite3_column_int(st, 5);
    // A column declared without a type is reported as a BLOB with size and scale 0.
    e.type = e.declared.empty() ? make_type(ZSQL_BLOB, 0, 0) : type_from_declared(e.declared.c_str());
    out.push_back(e);
  });
  // An identity column keeps the type it was declared with.
  for (column_entry &e : out) {
    int autoinc = 0, notnull = 0, pk = 0;
    // Only primary key columns are checked; the SQLite metadata call reports whether the column is
    // an autoincrement key, and a failed call leaves the type from table_info.
    if (e.pk && sqlite3_table_column_metadata(r.db, r.name.c_str(), table.c_str(), e.name.c_str(), nullptr, nullptr,
                                              &notnull, &pk, &autoinc) == SQLITE_OK &&
        autoinc) {
      // An empty answer keeps the table_info type, but the column is still reported NOT NULL.
      std::string declared = identity_declared(r.db, r.name.c_str(), table.c_str());
      if (!declared.empty()) e.type = type_from_declared(declared.c_str());
      e.notnull = true;
    }
  }
  return out;
}

bool is_numeric(int16_t t) {
  switch (t) {
    case ZSQL_BIT: case ZSQL_TINYINT: case ZSQL_SMALLINT: case ZSQL_INTEGER: case ZSQL_BIGINT:
    case ZSQL_DECIMAL: case ZSQL_FLOAT: case ZSQL_DOUBLE:
      return true;
    default:
      return false;
  }
}

bool is_chars_or_bytes(int16_t t) {
  switch (t) {
    case ZSQL_CHAR: case ZSQL_VARCHAR: case ZSQL_CLOB: case ZSQL_BINARY: case ZSQL_VARBINARY: case ZSQL_BLOB:
      return true;
    default:
      return false;
  }
}

// Sizes wider than 32 bits are capped for the INTEGER columns that carry them: 3000000000 is
// reported as 2147483647.
int32_t clamp32(qcl_length v) { return v > INT32_MAX ? INT32_MAX : (int32_t)v; }

// Starts a catalog call: drops the statement's previous text and results.
qcl_return_code begin(stmt *s) {
  // The previous results and SQLite statement go first, then the prepared state, so a catalog
  // result never sits beside a statement's earlier text or parameters.
  reset_results(s);
  finalize_sqlite(s);
  s->subs.clear();
  s->markers.clear();
  s->pre_cols.clear();
  s->prepared = false;
  // check_live runs only after the statement is emptied, so even a refused call leaves no earlier
  // results behind; settle_streams is reached only when the check passes.
  qcl_return_code rc = check_live(s->owner, s);
  if (rc == ZSQL_SUCCESS) settle_streams(s->owner);
  return rc;
}

qcl_return_code finish(stmt *s, result_set &&rs) {
  // Every row of a catalog result is already in memory, so the row count is known at once.
  rs.row_count = rs.nrows;
  s->results.clear();
  s->results.push_back(std::move(rs));
  s->executed = true;
  // The cursor starts at the first result set before its first row, with gd_col set to -1, ready
  // for fetching as after an executed query.
  s->cur = 0;
  s->row = 0;
  s->gd_col = -1;
  return ZSQL_SUCCESS;
}

qcl_return_code bad_arg(stmt *s) {
  return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
}

// One argument of a catalog call as the entry point received it.
struct arg_in {
  // The raw pointer and length as given to the entry point; `out` refers to the caller's arg,
  // which read_arg fills.
  const char *p;
  int16_t len;
  arg &out;
};

qcl_return_code no_option_check() { return ZSQL_SUCCESS; }

// Reads the arguments of a catalog call in order, lets `check_options` refuse
// an option out of range, and starts the call.
template <typename F>
qcl_return_code start(stmt *s, std::initializer_list<arg_in> args, F check_options) {
  // Arguments are read in list order and the first refused one ends the call with HY090, before
  // options are checked or the statement is reset, so its previous results stay intact.
  for (const arg_in &a : args)
    if (!read_arg(a.p, a.len, a.out)) return bad_arg(s);
  qcl_return_code rc = check_options();
  if (rc != ZSQL_SUCCESS) return rc;
  // begin runs last, so only a call whose arguments and options were all accepted clears the
  // statement.
  return begin(s);
}

qcl_return_code start(stmt *s, std::initializer_list<arg_in> args) { return start(s, args, no_option_check); }

// A call whose result has no rows: the arguments are still checked.
qcl_return_code empty_result(stmt *s, std::initializer_list<arg_in> args, const std::vector<column_info> &layout) {
  // Bad lengths are still reported as HY090 even though no argument affects the empty result.
  qcl_return_code rc = start(s, args);
  if (rc != ZSQL_SUCCESS) return rc;
  return finish(s, make_virtual_result(layout));
}

// Calls f(reader, table) for every base table of a schema accepted by
// `schema_ok` whose name equals the table argument; false as read_schemas.
template <typename S, typename F>
bool for_each_base_table_where(stmt *s, S schema_ok, const arg &tab, F f) {
  // Views are skipped, and an absent table argument accepts every base table.
  return read_schemas(s, schema_ok, [&](const schema_reader &r, const std::vector<table_entry> &tables) {
    for (const table_entry &t : tables)
      if (matches_exact(tab, t.name) && t.type == "TABLE") f(r, t);
  });
}

template <typename F>
bool for_each_base_table(stmt *s, const arg &sch, const arg &tab, F f) {
  // The schema argument is compared as a name, not as a pattern, in this variant.
  return for_each_base_table_where(s, [&](const std::string &n) { return matches_exact(sch, n); }, tab, f);
}

// TABLE_CAT (none), TABLE_SCHEM and TABLE_NAME, the first columns of most layouts.
void put_table(result_set &rs, const std::string &schema, const std::string &table) {
  // The catalog column is always NULL: schemas are the only level above tables.
  put_null(rs);
  put_text(rs, schema);
  put_text(rs, table);
}

// A row of qcl_specialcolumns.
void put_special(result_set &rs, const std::string &name, const type_info &type, int64_t pseudo) {
  // Values follow the layout built in qcl_specialcolumns: SCOPE, COLUMN_NAME, DATA_TYPE,
  // TYPE_NAME, COLUMN_SIZE, BUFFER_LENGTH, DECIMAL_DIGITS, PSEUDO_COLUMN.
  put_int(rs, 2);  // valid for the session
  put_text(rs, name);
  put_int(rs, type.sql_type);
  put_text(rs, type.type_name);
  put_int(rs, clamp32(type.column_size));
  put_int(rs, clamp32(type.octet_length));
  // DECIMAL_DIGITS is NULL for non-numeric types.
  put_int_or_null(rs, is_numeric(type.sql_type), type.scale);
  put_int(rs, pseudo);
}

}  // namespace

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_tables(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                      const char *schema, int16_t schema_length, const char *table,
                                      int16_t table_length, const char *types, int16_t types_length) {
  QCL_STMT_ENTRY("qcl_tables", h);
  QCL_TRY
  arg cat, sch, tab, typ;
  qcl_return_code rc = start(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                                 {table, table_length, tab}, {types, types_length, typ}});
  if (rc != ZSQL_SUCCESS) return rc;
  con *c = s->owner;
  result_set rs = make_virtual_result(table_layout({vc("TABLE_TYPE"), vc("REMARKS")}));
  // The list of schemas: schema "%" with empty catalog and table names.
  if (!sch.is_null && sch.text == "%" && !tab.is_null && tab.text.empty() && (cat.is_null || cat.text.empty())) {
    // Only TABLE_SCHEM is filled in each row; the other four of the five columns are NULL.
    for (const std::string &name : list_schemas(c)) {
      put_null(rs);
      put_text(rs, name);
      put_null(rs);
      put_null(rs);
      put_null(rs);
    }
    return finish(s, std::move(rs));
  }
  // The list of table types: types "%" with empty other names.
  if (!typ.is_null && typ.text == "%" && !tab.is_null && tab.text.empty()) {
    // The two types tables_of can produce, in sorted order.
    for (const char *t : {"TABLE", "VIEW"}) {
      put_null(rs);
      put_null(rs);
      put_null(rs);
      put_text(rs, t);
      put_null(rs);
    }
    return finish(s, std::move(rs));
  }
  // The types argument is a comma-separated list: "'TABLE', 'VIEW'" becomes TABLE and VIEW after
  // quotes, double quotes and spaces are dropped and the rest is upper-cased; empty pieces, as in
  // "TABLE,,", are ignored.
  std::vector<std::string> wanted;  // table types; empty: all
  if (!typ.is_null) {
    std::string cur;
    for (size_t i = 0; i <= typ.text.size(); i++) {
      // A virtual comma past the end flushes the last piece, so "VIEW" without a trailing comma is
      // still kept.
      char ch = i < typ.text.size() ? typ.text[i] : ',';
      if (ch == ',') {
        if (!cur.empty()) wanted.push_back(upper_ascii(cur));
        cur.clear();
      } else if (ch != '\'' && ch != ' ' && ch != '"') {
        cur += ch;
      }
    }
  }
  std::vector<table_entry> all;
  bool read = read_schemas(s, [&](const std::string &n) { return matches_pattern(sch, n); },
                           [&](const schema_reader &, const std::vector<table_entry> &tables) {
                             for (const table_entry &t : tables) {
                               if (!matches_pattern(tab, t.name)) continue;
                               // Names beginning with QK$ are never listed, whatever the patterns
                               // say.
                               if (t.name.compare(0, 3, "QK$") == 0) continue;
                               // A types list naming only unknown types, such as "SYSTEM TABLE",
                               // matches nothing and gives an empty result rather than all tables.
                               if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), t.type) == wanted.end())
                                 continue;
                               all.push_back(t);
                             }
                           });
  // read_schemas has already set the error; rows gathered so far are dropped with `rs`.
  if (!read) return ZSQL_ERROR;
  // Ordering is by type, then schema, then name, so every TABLE row precedes every VIEW row.
  std::stable_sort(all.begin(), all.end(), [](const table_entry &a, const table_entry &b) {
    return a.type != b.type ? a.type < b.type : (a.schema != b.schema ? a.schema < b.schema : a.name < b.name);
  });
  for (const table_entry &t : all) {
    put_table(rs, t.schema, t.name);
    put_text(rs, t.type);
    put_null(rs);
  }
  return finish(s, std::move(rs));
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_columns(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                       const char *schema, int16_t schema_length, const char *table,
                                       int16_t table_length, const char *column, int16_t column_length) {
  QCL_STMT_ENTRY("qcl_columns", h);
  QCL_TRY
  arg cat, sch, tab, col;
  qcl_return_code rc = start(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                                 {table, table_length, tab}, {column, column_length, col}});
  if (rc != ZSQL_SUCCESS) return rc;
  // Views are included here, unlike in the key and index calls, since read_schemas hands over both
  // kinds.
  result_set rs = make_virtual_result(column_description(table_layout({vc("COLUMN_NAME")})));
  bool read = read_schemas(s, [&](const std::string &n) { return matches_pattern(sch, n); },
                           [&](const schema_reader &r, const std::vector<table_entry> &tables) {
    for (const table_entry &t : tables) {
      if (!matches_pattern(tab, t.name) || t.name.compare(0, 3, "QK$") == 0) continue;
      for (const column_entry &e : columns_of_table(r, t.name)) {
        if (!matches_pattern(col, e.name)) continue;
        bool numeric = is_numeric(e.type.sql_type);
        put_table(rs, t.schema, t.name);
        put_text(rs, e.name);
        put_int(rs, e.type.sql_type);
        put_text(rs, e.type.type_name);
        put_int(rs, clamp32(e.type.column_size));
        put_int(rs, clamp32(e.type.octet_length));
        // DECIMAL_DIGITS carries the scale for numeric and timestamp types and NULL otherwise;
        // NUM_PREC_RADIX is 10 for numeric types only.
        put_int_or_null(rs, numeric || e.type.sql_type == ZSQL_TIMESTAMP, e.type.scale);
        put_int_or_null(rs, numeric, 10);
        put_int(rs, e.notnull ? ZSQL_NO_NULLS : ZSQL_NULLABLE);
        put_null(rs);
        if (e.has_default) put_text(rs, e.def); else put_null(rs);
        // SQL_DATA_TYPE repeats DATA_TYPE and SQL_DATETIME_SUB is NULL.
        put_int(rs, e.type.sql_type);
        put_null(rs);
        // CHAR_OCTET_LENGTH is given only for character and byte types, capped to 32 bits like
        // BUFFER_LENGTH.
        put_int_or_null(rs, is_chars_or_bytes(e.type.sql_type), clamp32(e.type.octet_length));
        put_int(rs, e.cid + 1);
        put_text(rs, e.notnull ? "NO" : "YES");
      }
    }
  });
  if (!read) return ZSQL_ERROR;
  return finish(s, std::move(rs));
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_columnprivileges(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                                const char *schema, int16_t schema_length, const char *table,
                                                int16_t table_length, const char *column, int16_t column_length) {
  QCL_STMT_ENTRY("qcl_columnprivileges", h);
  QCL_TRY
  arg cat, sch, tab, col;
  // Privileges are not kept per object: the set is empty.
  return empty_result(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch}, {table, table_length, tab},
                          {column, column_length, col}},
                      table_layout({vc("COLUMN_NAME"), vc("GRANTOR"), vc("GRANTEE"), vc("PRIVILEGE"),
                                    vc("IS_GRANTABLE")}));
  QCL_CATCH(s)
}

#ifndef QKQCL_WITHOUT_TABLEPRIVILEGES
extern "C" qcl_return_code qcl_tableprivileges(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                               const char *schema, int16_t schema_length, const char *table,
                                               int16_t table_length) {
  QCL_STMT_ENTRY("qcl_tableprivileges", h);
  QCL_TRY
  arg cat, sch, tab;
  return empty_result(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch}, {table, table_length, tab}},
                      table_layout({vc("GRANTOR"), vc("GRANTEE"), vc("PRIVILEGE"), vc("IS_GRANTABLE")}));
  QCL_CATCH(s)
}
#endif

extern "C" qcl_return_code qcl_primarykeys(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                           const char *schema, int16_t schema_length, const char *table,
                                           int16_t table_length) {
  QCL_STMT_ENTRY("qcl_primarykeys", h);
  QCL_TRY
  arg cat, sch, tab;
  qcl_return_code rc = start(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                                 {table, table_length, tab}});
  if (rc != ZSQL_SUCCESS) return rc;
  result_set rs = make_virtual_result(table_layout({vc("COLUMN_NAME"), sc("KEY_SEQ"), vc("PK_NAME")}));
  bool read = for_each_base_table(s, sch, tab, [&](const schema_reader &r, const table_entry &t) {
    std::vector<column_entry> cols = columns_of_table(r, t.name);
    // pk holds a column's position in the primary key, 0 when it is not part of it; sorting puts
    // key columns in key order, after the skipped zeros. A key (b, a) gives b KEY_SEQ 1 and a
    // KEY_SEQ 2.
    std::sort(cols.begin(), cols.end(), [](const column_entry &a, const column_entry &b) { return a.pk < b.pk; });
    for (const column_entry &e : cols) {
      if (e.pk == 0) continue;
      put_table(rs, t.schema, t.name);
      put_text(rs, e.name);
      put_int(rs, e.pk);
      put_null(rs);
    }
  });
  if (!read) return ZSQL_ERROR;
  return finish(s, std::move(rs));
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_foreignkeys(qcl_stmt_handle h, const char *pk_catalog, int16_t pk_catalog_length,
                                           const char *pk_schema, int16_t pk_schema_length, const char *pk_table,
                                           int16_t pk_table_length, const char *fk_catalog, int16_t fk_catalog_length,
                                           const char *fk_schema, int16_t fk_schema_length, const char *fk_table,
                                           int16_t fk_table_length) {
  QCL_STMT_ENTRY("qcl_foreignkeys", h);
  QCL_TRY
  arg pcat, psch, ptab, fcat, fsch, ftab;
  qcl_return_code rc = start(s, {{pk_catalog, pk_catalog_length, pcat}, {pk_schema, pk_schema_length, psch},
                                 {pk_table, pk_table_length, ptab}, {fk_catalog, fk_catalog_length, fcat},
                                 {fk_schema, fk_schema_length, fsch}, {fk_table, fk_table_length, ftab}});
  if (rc != ZSQL_SUCCESS) return rc;
  result_set rs = make_virtual_result({vc("PKTABLE_CAT"), vc("PKTABLE_SCHEM"), vc("PKTABLE_NAME"),
                                       vc("PKCOLUMN_NAME"), vc("FKTABLE_CAT"), vc("FKTABLE_SCHEM"),
                                       vc("FKTABLE_NAME"), vc("FKCOLUMN_NAME"), sc("KEY_SEQ"), sc("UPDATE_RULE"),
                                       sc("DELETE_RULE"), vc("FK_NAME"), vc("PK_NAME"), sc("DEFERRABILITY")});
  // An unrecognised or empty action, including NO ACTION, maps to 3.
  auto rule = [](const std::string &r) -> int64_t {
    std::string u = upper_ascii(r);
    if (u == "CASCADE") return 0;
    if (u == "RESTRICT") return 1;
    if (u == "SET NULL") return 2;
    if (u == "SET DEFAULT") return 4;
    return 3;  // NO ACTION
  };
  // Foreign keys refer to tables of their own schema.
  bool read = for_each_base_table_where(
      s, [&](const std::string &n) { return matches_exact(fsch, n) && matches_exact(psch, n); }, ftab,
      [&](const schema_reader &r, const table_entry &t) {
        const std::string &sname = t.schema;
        struct key_column {
          int id, seq;
          std::string ref, from, to, on_update, on_delete;
          bool has_to;
        };
        // One entry per column of each foreign key; a key on two columns gives two entries with
        // the same id and seq 0 and 1.
        std::vector<key_column> keys;
        // id, seq, table, from, to, on_update, on_delete, match
        pragma_rows(r, "foreign_key_list", t.name, [&](sqlite3_stmt *st) {
          auto text = [&](int i) {
            const unsigned char *v = sqlite3_column_text(st, i);
            return v != nullptr ? std::string(reinterpret_cast<const char *>(v)) : std::string();
          };
          // has_to records whether the referenced column was named, read from the column's type
          // rather than its text, because text() turns NULL into an empty string.
          keys.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), text(2), text(3), text(4), text(5),
                          text(6), sqlite3_column_type(st, 4) != SQLITE_NULL});
        });
        // Sorting by id then seq keeps the columns of each key together and in order, as KEY_SEQ
        // must be.
        std::stable_sort(keys.begin(), keys.end(), [](const key_column &a, const key_column &b) {
          return a.id != b.id ? a.id < b.id : a.seq < b.seq;
        });
        for (const key_column &k : keys) {
          // The primary-key table argument is compared with the referenced table's name as written
          // in the key.
          if (!matches_exact(ptab, k.ref)) continue;
          std::string to_name = k.to;
          // When REFERENCES names no columns, the referenced table's primary key column at the
          // same position is used: seq 0 is paired with the column whose pk is 1. If none matches,
          // the column name stays empty.
          if (!k.has_to) {
            // REFERENCES t without columns: the referenced table's key
            for (const column_entry &e : columns_of_table(r, k.ref))
              if (e.pk == k.seq + 1) to_name = e.name;
          }
          // The referenced table is reported in the referencing table's schema, which is why both
          // schema arguments had to accept the same name.
          put_table(rs, sname, k.ref);
          put_text(rs, to_name);
          put_table(rs, sname, t.name);
          put_text(rs, k.from);
          put_int(rs, k.seq + 1);
          put_int(rs, rule(k.on_update));
          put_int(rs, rule(k.on_delete));
          put_null(rs);
          put_null(rs);
          put_int(rs, 7);  // not deferrable
        }
      });
  if (!read) return ZSQL_ERROR;
  return finish(s, std::move(rs));
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_procedures(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                          const char *schema, int16_t schema_length, const char *procedure,
                                          int16_t procedure_length) {
  QCL_STMT_ENTRY("qcl_procedures", h);
  QCL_TRY
  arg cat, sch, proc;
  // The server has no stored procedures.
  return empty_result(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                          {procedure, procedure_length, proc}},
                      {vc("PROCEDURE_CAT"), vc("PROCEDURE_SCHEM"), vc("PROCEDURE_NAME"), ic("NUM_INPUT_PARAMS"),
                       ic("NUM_OUTPUT_PARAMS"), ic("NUM_RESULT_SETS"), vc("REMARKS"), sc("PROCEDURE_TYPE")});
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_procedurecolumns(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                                const char *schema, int16_t schema_length, const char *procedure,
                                                int16_t procedure_length, const char *column, int16_t column_length) {
  QCL_STMT_ENTRY("qcl_procedurecolumns", h);
  QCL_TRY
  arg cat, sch, proc, col;
  return empty_result(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                          {procedure, procedure_length, proc}, {column, column_length, col}},
                      column_description({vc("PROCEDURE_CAT"), vc("PROCEDURE_SCHEM"), vc("PROCEDURE_NAME"),
                                          vc("COLUMN_NAME"), sc("COLUMN_TYPE")}));
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_specialcolumns(qcl_stmt_handle h, uint16_t identifier_type, const char *catalog,
                                              int16_t catalog_length, const char *schema, int16_t schema_length,
                                              const char *table, int16_t table_length, uint16_t, uint16_t nullable) {
  QCL_STMT_ENTRY("qcl_specialcolumns", h);
  QCL_TRY
  arg cat, sch, tab;
  qcl_return_code rc = start(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                                 {table, table_length, tab}},
      [&]() -> qcl_return_code {
        // Any identifier type other than these two is refused before the statement is reset.
        if (identifier_type != ZSQL_BEST_ROWID && identifier_type != ZSQL_ROWVER)
          return set_error(s, "HY097", E_INVALID_ARGUMENT, "Column type out of range");
        return ZSQL_SUCCESS;
      });
  if (rc != ZSQL_SUCCESS) return rc;
  result_set rs = make_virtual_result({sc("SCOPE"), vc("COLUMN_NAME"), sc("DATA_TYPE"), vc("TYPE_NAME"),
                                       ic("COLUMN_SIZE"), ic("BUFFER_LENGTH"), sc("DECIMAL_DIGITS"),
                                       sc("PSEUDO_COLUMN")});
  bool read = true;
  // A ZSQL_ROWVER request returns the layout with no rows.
  if (identifier_type == ZSQL_BEST_ROWID) {
    read = for_each_base_table(s, sch, tab, [&](const schema_reader &r, const table_entry &t) {
      // Without a table name no rows are produced, even though every table was visited.
      if (tab.is_null) return;
      bool any_pk = false;
      for (const column_entry &e : columns_of_table(r, t.name)) {
        if (e.pk == 0) continue;
        // With ZSQL_NO_NULLS, a key column that may hold NULL is left out unless its type is
        // INTEGER.
        if (nullable == ZSQL_NO_NULLS && !e.notnull && e.type.sql_type != ZSQL_INTEGER) continue;
        any_pk = true;
        put_special(rs, e.name, e.type, 1);  // not a pseudo column
      }
      // When no key column was emitted, including when every key column was left out above, the
      // table's ROWID is offered as a BIGINT pseudo column instead.
      if (!any_pk) put_special(rs, "ROWID", make_type(ZSQL_BIGINT, 0, 0), 2);  // a pseudo column
    });
  }
  if (!read) return ZSQL_ERROR;
  return finish(s, std::move(rs));
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_statistics(qcl_stmt_handle h, const char *catalog, int16_t catalog_length,
                                          const char *schema, int16_t schema_length, const char *table,
                                          int16_t table_length, uint16_t unique, uint16_t) {
  QCL_STMT_ENTRY("qcl_statistics", h);
  QCL_TRY
  arg cat, sch, tab;
  qcl_return_code rc = start(s, {{catalog, catalog_length, cat}, {schema, schema_length, sch},
                                 {table, table_length, tab}},
      [&]() -> qcl_return_code {
        // Only these two option values are accepted; anything else is refused with HY100 before
        // the statement is reset.
        if (unique != ZSQL_INDEX_UNIQUE && unique != ZSQL_INDEX_ALL)
          return set_error(s, "HY100", E_INVALID_ARGUMENT, "Uniqueness option type out of range");
        return ZSQL_SUCCESS;
      });
  if (rc != ZSQL_SUCCESS) return rc;
  result_set rs = make_virtual_result(table_layout({sc("NON_UNIQUE"), vc("INDEX_QUALIFIER"), vc("INDEX_NAME"),
                                                    sc("TYPE"), sc("ORDINAL_POSITION"), vc("COLUMN_NAME"),
                                                    vc("ASC_OR_DESC"), ic("CARDINALITY"), ic("PAGES"),
                                                    vc("FILTER_CONDITION")}));
  bool read = for_each_base_table(s, sch, tab, [&](const schema_reader &r, const table_entry &t) {
    const std::string &sname = t.schema;
    std::vector<std::pair<std::string, bool>> indexes;
    // seq, name, unique, origin, partial: unique ones first, then by name
    pragma_rows(r, "index_list", t.name, [&](sqlite3_stmt *st) {
      indexes.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_int(st, 2) != 0});
    });
    std::sort(indexes.begin(), indexes.end(), [](const std::pair<std::string, bool> &a,
                                                 const std::pair<std::string, bool> &b) {
      // Unique indexes sort before non-unique ones, and names order each group.
      return a.second != b.second ? a.second : a.first < b.first;
    });
    for (const auto &ix : indexes) {
      // With ZSQL_INDEX_UNIQUE the non-unique indexes are skipped; ZSQL_INDEX_ALL keeps them all.
      if (unique == ZSQL_INDEX_UNIQUE && !ix.second) continue;
      // seqno, cid, name
      pragma_rows(r, "index_info", ix.first, [&](sqlite3_stmt *ii) {
        const unsigned char *colname = sqlite3_column_text(ii, 2);
        put_table(rs, sname, t.name);
        // NON_UNIQUE is the inverse of the flag: 0 for a unique index, 1 otherwise;
        // INDEX_QUALIFIER repeats the schema name.
        put_int(rs, ix.second ? 0 : 1);
        put_text(rs, sname);
        put_text(rs, ix.first);
        put_int(rs, 3);  // other index type
        put_int(rs, sqlite3_column_int(ii, 0) + 1);
        // An index column without a name gets a NULL COLUMN_NAME.
        if (colname) put_text(rs, reinterpret_cast<const char *>(colname)); else put_null(rs);
        // Every column is reported ascending, and CARDINALITY, PAGES and FILTER_CONDITION are
        // NULL.
        put_text(rs, "A");
        put_null(rs);
        put_null(rs);
        put_null(rs);
      });
    }
  });
  if (!read) return ZSQL_ERROR;
  return finish(s, std::move(rs));
  QCL_CATCH(s)
}
