// The names database: where a name written without a schema stops.
//
// SQLite looks a table name written without a schema up in TEMP, then in
// the main database (the session's current schema), then in every attached
// database in the order they were attached. A session attaches the schemas
// its statements name, so without more a name the current schema lacks
// would go on into another schema. Before it attaches the first one, the
// client attaches a database of its own, in memory ("QK$NAMES", third in
// SQLite's order, before every schema), that holds a table for every name of
// a table or view of the schemas attached: SQLite's own lookup stops there,
// whatever the statement, a TEMP view or a TEMP trigger writes, and the
// authorizer refuses every use of those tables as a use of an unknown name
// (qcl_guard.cc). The names database also has its own sqlite_sequence and
// sqlite_stat1, so that no name of SQLite's own tables goes on either.
//
// What SQLite holds decides: the names come from the schemas' own catalogs
// as SQLite has them. A schema changed by another session since its names
// were read is seen from its file's data version (and then its schema
// cookie); one this session changed is marked by the authorizer; a rollback
// that undid names is seen from the names database's own schema cookie. The
// client then adds the names and prepares the statement again.
//
// A name of a table-valued function of SQLite (json_each, pragma_*, ...)
// cannot stop there without hiding the function: a schema holding such a
// table is detached before a statement that does not name it (qcl_exec.cc).
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

const char names_db[] = "QK$NAMES";

namespace {

bool starts_with_nocase(const std::string &s, const char *prefix) {
  size_t n = std::strlen(prefix);
  return s.size() >= n && sqlite3_strnicmp(s.c_str(), prefix, (int)n) == 0;
}

// The modules SQLite has on this connection (table-valued functions among them).
const std::vector<std::string> &module_names(con *c) {
  if (c->module_names.empty())
    query_internal(c, "PRAGMA module_list", {},
                   [&](sqlite3_stmt *st) { c->module_names.push_back(lower_ascii(column_text(st, 0))); });
  return c->module_names;
}

// A name SQLite would take for a table-valued function when no table has it.
bool function_name(con *c, const std::string &name) {
  return starts_with_nocase(name, "pragma_") || has_name(module_names(c), name);
}

int schema_version(con *c, const std::string &db) {
  int v = -1;
  query_internal(c, "PRAGMA " + quote_ident(db) + ".schema_version", {},
                 [&](sqlite3_stmt *st) { v = sqlite3_column_int(st, 0); });
  return v;
}

unsigned data_version(con *c, const std::string &db) {
  unsigned v = 0;
  sqlite3_file_control(c->db, db.c_str(), SQLITE_FCNTL_DATA_VERSION, &v);
  return v;
}

// SQLite's own tables that a schema may hold, as the names database holds
// them: empty, and found before any schema's.
bool add_own_tables(con *c) {
  const std::string n = quote_ident(names_db);
  return exec_internal(c, "CREATE TABLE IF NOT EXISTS " + n + ".\"QK$SEQUENCE\"(k INTEGER PRIMARY KEY AUTOINCREMENT);"
                          "CREATE TABLE IF NOT EXISTS " + n + ".\"QK$STATISTICS\"(k); ANALYZE " + n) == SQLITE_OK;
}

names_watch *watch_of(con *c, const std::string &schema) {
  for (names_watch &w : c->name_watches)
    if (iequals(w.schema, schema)) return &w;
  return nullptr;
}

// The names database's schema cookie: the client's own statements are the
// only ones that change it, so a value other than the one they left means
// a rollback took names away.
int names_cookie(con *c) {
  if (c->names_version == nullptr) {
    internal_scope internal(c);
    std::string sql = "PRAGMA " + quote_ident(names_db) + ".schema_version";
    if (sqlite3_prepare_v3(c->db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &c->names_version, nullptr) != SQLITE_OK)
      return -1;
  }
  internal_scope internal(c);
  int v = sqlite3_step(c->names_version) == SQLITE_ROW ? sqlite3_column_int(c->names_version, 0) : -1;
  sqlite3_reset(c->names_version);
  return v;
}

// Adds a table to the names database for every table and view of `schema`
// (with their columns, so that a statement fails on the table, not on a
// column). Records what it read.
bool add_names(con *c, names_watch &w) {
  const std::string schema = quote_ident(w.schema);
  std::vector<std::string> names;
  w.function_names.clear();
  int rc = query_internal(c, "SELECT name FROM " + schema + ".sqlite_master WHERE type IN ('table', 'view')", {},
                          [&](sqlite3_stmt *st) { names.push_back(column_text(st, 0)); });
  if (rc != SQLITE_OK) return false;
  for (const std::string &name : names) {
    if (starts_with_nocase(name, "sqlite_")) continue;  // the names database has its own
    if (function_name(c, name)) {
      w.function_names.push_back(name);
      continue;
    }
    if (holds_table(c->db, names_db, name)) continue;
    std::vector<std::string> columns;
    query_internal(c, "PRAGMA " + schema + ".table_xinfo(" + quote_ident(name) + ")", {}, [&](sqlite3_stmt *st) {
      std::string col = column_text(st, 1);
      if (!has_name(columns, col)) columns.push_back(col);
    });
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quote_ident(names_db) + "." + quote_ident(name) + "(";
    for (const std::string &col : columns) sql += quote_ident(col) + ", ";
    // One column more than the schema's table: never copied as a whole into a table like it.
    std::string own = "QK$";
    while (has_name(columns, own)) own += "$";
    sql += quote_ident(own) + ")";
    if (exec_internal(c, sql) != SQLITE_OK) return false;
  }
  w.schema_version = schema_version(c, w.schema);
  w.data_version = data_version(c, w.schema);
  w.stale = false;
  return true;
}

}  // namespace

bool is_names_db(const char *db_name) { return db_name != nullptr && sqlite3_stricmp(db_name, names_db) == 0; }

bool open_names(con *c) {
  if (c->names_open) return true;
  if (exec_internal(c, std::string("ATTACH ':memory:' AS ") + quote_ident(names_db)) != SQLITE_OK) return false;
  c->names_open = true;
  if (!add_own_tables(c)) {
    // Without SQLite's own tables of its own, it would let their names on.
    close_names(c);
    return false;
  }
  c->names_expected = names_cookie(c);
  return true;
}

bool watch_names(con *c, const std::string &schema) {
  names_watch *w = watch_of(c, schema);
  if (w == nullptr) {
    c->name_watches.push_back(names_watch());
    w = &c->name_watches.back();
    w->schema = schema;
  }
  bool ok = add_names(c, *w);
  c->names_expected = names_cookie(c);
  return ok;
}

void forget_names(con *c, const std::string &schema) {
  c->name_watches.erase(std::remove_if(c->name_watches.begin(), c->name_watches.end(),
                                       [&](const names_watch &w) { return iequals(w.schema, schema); }),
                        c->name_watches.end());
}

void mark_names_stale(con *c, const std::vector<std::string> &schemas) {
  for (const std::string &s : schemas)
    if (names_watch *w = watch_of(c, s)) w->stale = true;
}

int refresh_names(con *c) {
  if (!c->names_open) return 0;
  bool rebuilt = names_cookie(c) != c->names_expected;
  if (rebuilt && !add_own_tables(c)) return -1;
  int changed = rebuilt ? 1 : 0;
  for (names_watch &w : c->name_watches) {
    if (!rebuilt && !w.stale && data_version(c, w.schema) == w.data_version) continue;
    if (!rebuilt && schema_version(c, w.schema) == w.schema_version) {
      w.data_version = data_version(c, w.schema);
      w.stale = false;
      continue;
    }
    if (!add_names(c, w)) return -1;
    changed = 1;
  }
  if (changed) c->names_expected = names_cookie(c);
  return changed;
}

bool close_names(con *c) {
  sqlite3_finalize(c->names_version);
  c->names_version = nullptr;
  c->name_watches.clear();
  if (!c->names_open) return true;
  c->names_open = false;
  return exec_internal(c, "DETACH DATABASE " + quote_ident(names_db)) == SQLITE_OK;
}

bool is_stopped_name(con *c, const std::string &name) {
  return c->names_open && holds_table(c->db, names_db, name);
}

}  // namespace qcl
