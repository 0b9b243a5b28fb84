// The names database: where a name written without a schema stops.
//
// SQLite looks a table name written without a schema up in TEMP, then in
// the main database (the session's current schema), then in every attached
// database in the order they were attached. A session attaches the schemas
// its statements name, so without more a name the current schema lacks
// would go on into another schema. Before it attaches the first one, the
// client attaches a database of its own, in memory ("QK$NAMES", third in
// SQLite's order, before every schema), that holds a stand-in for every
// name of a table or view of the schemas attached, so that SQLite's own
// lookup stops there, whatever the statement, a TEMP view or a TEMP trigger
// writes. A stand-in is a virtual table of the client's module "QK$UNKNOWN",
// which has no columns and no rows: SQLite connects it as it meets the name
// while it prepares a statement, and the module refuses that as SQLite
// refuses an unknown name ("no such table: NAME"), whatever the statement
// reads of it (the authorizer refuses every other use, qcl_guard.cc). A
// name SQLite also knows as a table-valued function (json_each,
// pragma_table_info, ...) stands in as that function itself, so that a
// statement that calls it gets the function. The names database also has
// its own sqlite_sequence and sqlite_stat1, so that no name of SQLite's own
// tables goes on either.
//
// The stand-ins are written into the names database's catalog in one
// statement per schema, read from that schema's catalog as SQLite has it,
// and SQLite loads the new ones in one pass, as the catalog rows of a view
// the client creates next (declaring a table one by one re-reads the whole
// catalog each time; loading the whole catalog again would read the names
// of every schema held). A name, once there, stays while the database is
// attached: a name no schema holds any more fails as unknown all the same.
//
// What SQLite holds decides: a schema changed by another session since its
// names were read is seen from its file's data version (and then its schema
// cookie), both read before its names, so that a table made in between is
// read again; one this session changed is marked by the authorizer; a
// rollback that undid names is seen from the names database's own schema
// cookie. The client then adds the names and prepares the statement again.
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

const char names_db[] = "QK$NAMES";

namespace {

const char stand_in_module[] = "QK$UNKNOWN";

// ---- the stand-ins' module ------------------------------------------------

struct stand_in : sqlite3_vtab {
  std::string name;
};

// A DROP of the name is the one statement that connects a stand-in: the
// authorizer answers it as for an unknown name (DROP ... IF EXISTS drops
// nothing). Every other statement that meets it fails here.
int stand_in_connect(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **out,
                     char **error) noexcept {
  const schema_db *d = static_cast<const schema_db *>(aux);
  con *c = d != nullptr ? d->owner : nullptr;
  const char *name = argc > 2 ? argv[2] : "";
  if (c != nullptr && c->checking != nullptr && c->checking->drops) {
    stand_in *v = new (std::nothrow) stand_in();
    if (v == nullptr) return SQLITE_NOMEM;
    int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(\"QK$\")");
    if (rc != SQLITE_OK) {
      delete v;
      return rc;
    }
    try {
      v->name = name;
    } catch (...) {
      delete v;
      return SQLITE_NOMEM;
    }
    c->stand_in_connected = true;
    *out = v;
    return SQLITE_OK;
  }
  *error = sqlite3_mprintf("no such table: %s", name);
  return SQLITE_ERROR;
}

// Whatever reads a connected stand-in fails as an unknown name.
int stand_in_best_index(sqlite3_vtab *vtab, sqlite3_index_info *) noexcept {
  sqlite3_free(vtab->zErrMsg);
  vtab->zErrMsg = sqlite3_mprintf("no such table: %s", static_cast<stand_in *>(vtab)->name.c_str());
  return SQLITE_ERROR;
}

int stand_in_disconnect(sqlite3_vtab *vtab) noexcept {
  delete static_cast<stand_in *>(vtab);
  return SQLITE_OK;
}

int stand_in_open(sqlite3_vtab *, sqlite3_vtab_cursor **) noexcept { return SQLITE_ERROR; }

// No xCreate: no CREATE VIRTUAL TABLE makes one (the name is reserved too).
const sqlite3_module stand_in_methods = {
    0,                     // iVersion
    nullptr,               // xCreate
    stand_in_connect,      // xConnect
    stand_in_best_index,   // xBestIndex
    stand_in_disconnect,   // xDisconnect
    nullptr,               // xDestroy
    stand_in_open,         // xOpen
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr};

// ---- the names ------------------------------------------------------------

// The names database's catalog written directly, in SQLite's defensive mode
// switched off for the client's own statements only.
struct catalog_writer {
  sqlite3 *db;
  explicit catalog_writer(sqlite3 *owner) : db(owner) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
  }
  ~catalog_writer() {
    sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  }
  catalog_writer(const catalog_writer &) = delete;
  catalog_writer &operator=(const catalog_writer &) = delete;
};

// The modules SQLite has on this connection (table-valued functions among them).
const std::vector<std::string> &module_names(con *c) {
  if (c->module_names.empty())
    query_internal(c, "PRAGMA module_list", {},
                   [&](sqlite3_stmt *st) { c->module_names.push_back(lower_ascii(column_text(st, 0))); });
  return c->module_names;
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

// Of the names `fresh`, those SQLite also knows as table-valued functions
// (each one checked before its stand-in exists: SQLite finds the function
// under a name no table has), folded.
std::vector<std::string> function_names(con *c, const std::vector<std::string> &fresh) {
  const std::vector<std::string> &modules = module_names(c);
  std::vector<std::string> out;
  for (const std::string &name : fresh) {
    std::string folded = lower_ascii(name);
    if (folded.compare(0, 7, "pragma_") != 0 && !has_name(modules, folded)) continue;
    std::string sql = "SELECT * FROM " + quote_ident(names_db) + "." + quote_ident(name) + " WHERE 0";
    internal_scope internal(c);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) out.push_back(folded);
    sqlite3_finalize(st);
  }
  return out;
}

// Writes a stand-in for every table and view of `schema` whose name the
// names database lacks, in one statement, and has SQLite load them: 1 when
// it added names, 0 when there were none to add, -1 when it failed. The
// schema's versions are read first: a table made while its names are read
// is read again at the next statement. What it costs grows with the
// schema's names, not with the names held (but for SQLite's own table of a
// database's names, whose number of buckets its build fixes).
int add_names(con *c, names_watch &w) {
  w.data_version = data_version(c, w.schema);
  w.schema_version = schema_version(c, w.schema);
  w.stale = false;
  const std::string names = quote_ident(names_db) + ".sqlite_master";
  std::string source = " FROM " + quote_ident(w.schema) +
                       ".sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
  // The names the names database lacks (and their rows in the schema's catalog).
  std::vector<std::string> fresh, rows;
  size_t read = 0;
  if (query_internal(c, "SELECT rowid, name" + source, {}, [&](sqlite3_stmt *st) {
        read++;
        std::string name = column_text(st, 1);
        if (c->held_names.count(lower_ascii(name)) != 0) return;
        rows.push_back(column_text(st, 0));
        fresh.push_back(std::move(name));
      }) != SQLITE_OK)
    return -1;
  if (fresh.empty()) return 0;
  std::vector<std::string> functions = function_names(c, fresh);
  std::vector<std::string> binds = functions;
  // The rows carry, as the table they belong to, a view made next: SQLite
  // reads the catalog rows of a table it creates by that table's name, so
  // creating the view loads them all, and only them (the view itself reads
  // itself: any use of it fails). SQLite checks that a row's table is the
  // one its text makes except while the catalog is writable: the rows name
  // their own tables once they are loaded, as a later full load reads them.
  // (A name no schema of the server's own tool makes, but one made by other
  // means may have: it keeps its stand-in.)
  std::string batch;
  auto taken = [&](const std::string &name) {
    return c->held_names.count(lower_ascii(name)) != 0 ||
           std::any_of(fresh.begin(), fresh.end(), [&](const std::string &f) { return iequals(f, name); });
  };
  do batch = "QK$LOAD" + std::to_string(++c->names_batches);
  while (taken(batch));
  binds.push_back(batch);
  // Only the rows of names another schema gave already.
  if (fresh.size() < read) {
    source += " AND rowid IN " + placeholders(rows.size(), binds.size() + 1);
    binds.insert(binds.end(), rows.begin(), rows.end());
  }
  // The catalog's text for a name: CREATE VIRTUAL TABLE "name" USING module.
  const std::string ident = "'\"' || replace(name, '\"', '\"\"') || '\"'";
  std::string sql = "INSERT INTO " + names + "(type, name, tbl_name, rootpage, sql) SELECT 'table', name, ?" +
                    std::to_string(functions.size() + 1) + ", 0, 'CREATE VIRTUAL TABLE ' || " + ident +
                    " || ' USING ' || CASE WHEN lower(name) IN " + placeholders(functions.size()) + " THEN " +
                    ident + " ELSE '\"" + stand_in_module + "\"' END" + source;
  const std::string view = quote_ident(names_db) + "." + quote_ident(batch);
  {
    catalog_writer writer(c->db);
    if (query_internal(c, sql, binds, [](sqlite3_stmt *) {}) != SQLITE_OK ||
        exec_internal(c, "CREATE VIEW " + view + " AS SELECT * FROM " + view) != SQLITE_OK ||
        query_internal(c, "UPDATE " + names + " SET tbl_name = name WHERE tbl_name = ?1 AND type = 'table'",
                       {batch}, [](sqlite3_stmt *) {}) != SQLITE_OK)
      return -1;
  }
  for (const std::string &name : fresh) c->held_names.insert(lower_ascii(name));
  c->held_names.insert(lower_ascii(batch));
  for (const std::string &f : functions)
    if (!has_name(c->function_stand_ins, f)) c->function_stand_ins.push_back(f);
  return 1;
}

}  // namespace

bool register_stand_ins(sqlite3 *db, schema_db *d) {
  return sqlite3_create_module_v2(db, stand_in_module, &stand_in_methods, d, nullptr) == SQLITE_OK;
}

bool is_names_db(const char *db_name) { return db_name != nullptr && sqlite3_stricmp(db_name, names_db) == 0; }

bool open_names(con *c) {
  if (c->names_open) return true;
  if (exec_internal(c, std::string("ATTACH ':memory:' AS ") + quote_ident(names_db)) != SQLITE_OK) return false;
  c->names_open = true;
  c->held_names = {"qk$sequence", "qk$statistics"};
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
  bool ok = add_names(c, *w) >= 0;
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
  if (rebuilt) {
    // A rollback took names away: the ones left are read back.
    c->held_names.clear();
    if (!add_own_tables(c) ||
        query_internal(c, "SELECT lower(name) FROM " + quote_ident(names_db) + ".sqlite_master", {},
                       [&](sqlite3_stmt *st) { c->held_names.insert(column_text(st, 0)); }) != SQLITE_OK)
      return -1;
  }
  int changed = rebuilt ? 1 : 0;
  for (names_watch &w : c->name_watches) {
    if (!rebuilt && !w.stale && data_version(c, w.schema) == w.data_version) continue;
    if (!rebuilt && schema_version(c, w.schema) == w.schema_version) {
      w.data_version = data_version(c, w.schema);
      w.stale = false;
      continue;
    }
    int added = add_names(c, w);
    if (added < 0) return -1;
    if (added > 0) changed = 1;
  }
  if (changed) c->names_expected = names_cookie(c);
  return changed;
}

void release_stand_ins(con *c) {
  if (!c->stand_in_connected || !c->names_open) return;
  c->stand_in_connected = false;
  // Loaded again as the next statement uses it: no stand-in stays connected.
  int cookie = names_cookie(c);
  if (cookie < 0) return;
  {
    catalog_writer writer(c->db);
    exec_internal(c, "PRAGMA " + quote_ident(names_db) + ".schema_version = " + std::to_string(cookie + 1));
  }
  query_internal(c, "SELECT 1 FROM " + quote_ident(names_db) + ".sqlite_master WHERE 0", {}, [](sqlite3_stmt *) {});
  c->names_expected = names_cookie(c);
}

bool close_names(con *c) {
  sqlite3_finalize(c->names_version);
  c->names_version = nullptr;
  c->name_watches.clear();
  c->function_stand_ins.clear();
  c->held_names.clear();
  c->stand_in_connected = false;
  if (!c->names_open) return true;
  c->names_open = false;
  return exec_internal(c, "DETACH DATABASE " + quote_ident(names_db)) == SQLITE_OK;
}

bool is_stopped_name(con *c, const std::string &name) {
  return c->names_open && holds_table(c->db, names_db, name) && !has_name(c->function_stand_ins, lower_ascii(name));
}

}  // namespace qcl
