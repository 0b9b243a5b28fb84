// The system objects a session's statements may read: SYS.SYSOBJECTS, the
// schemas of the session's server with their tables and views, and
// CUR_DATABASE, the server's name. The text rewriting turns SYS.SYSOBJECTS
// into temp."QK$SYSOBJECTS", this eponymous virtual table (TEMP holds only
// the session's own objects, and none may take the name), and a bare
// CUR_DATABASE into a call of the function CUR_DATABASE(). The table lists
// the schemas of the server's catalog and reads their tables through the
// session's own connection (its authorizer included) or, for a schema not
// attached, from the schema's file on a connection guarded the same way.
#include "qcl_internal.h"
#include "qcl_server.h"

#include <new>

namespace qcl {

namespace {

struct sysobject {
  std::string name;
  int64_t id = 0;
  int64_t schid = 0;             // the schema's id; 0 for a schema (NULL)
  const char *type = "SCH";      // "SCH" or "SCHOBJ"
  const char *subtype = nullptr; // tables and views: "UTAB", "STAB" or "VIEW"
};

// The table of a connection (it is eponymous: one per connection, which
// serves one session after the other).
struct sysobjects_table {
  sqlite3_vtab base;
  const schema_db *d = nullptr;
};

// A cursor reads the rows at its first filtering and keeps them for the next
// ones (the inner side of a join is filtered once per outer row), so what it
// shows is as of the statement that opened it.
struct sysobjects_cursor {
  sqlite3_vtab_cursor base;
  bool loaded = false;
  std::vector<sysobject> rows;
  size_t pos = 0;
};

enum sysobjects_column { COL_NAME, COL_ID, COL_SCHID, COL_TYPE, COL_SUBTYPE };

struct object_entry {
  std::string name;
  bool view;
};

// The tables and views of the schema that `db` calls `db_name`, by name.
bool read_objects(sqlite3 *db, const std::string &db_name, std::vector<object_entry> &out) {
  std::string sql = "SELECT name, type = 'view' FROM " + quote_ident(db_name) +
                    ".sqlite_master WHERE type IN ('table', 'view') ORDER BY name";
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char *name = sqlite3_column_text(st, 0);
    if (name == nullptr) break;  // out of memory
    out.push_back({reinterpret_cast<const char *>(name), sqlite3_column_int(st, 1) != 0});
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

bool load(con *c, std::vector<sysobject> &rows) {
  rows.clear();
  std::vector<std::string> schemas = list_schemas(c);
  for (size_t i = 0; i < schemas.size(); i++) {
    const std::string &schema = schemas[i];
    sysobject s;
    s.name = schema;
    s.id = (int64_t)i + 1;
    rows.push_back(s);
    std::vector<object_entry> objects;
    schema_reader reader;
    if (!reader.open(c, schema)) return false;
    bool read;
    if (reader.own) {
      read = read_objects(reader.db, reader.name, objects);
    } else {
      internal_scope internal(c);  // the client's own reading, not the caller's statement
      read = read_objects(reader.db, reader.name, objects);
    }
    if (!read) return false;
    int64_t n = 0;
    for (const object_entry &o : objects) {
      sysobject obj;
      obj.name = o.name;
      obj.id = (s.id << 32) + ++n;  // above every schema's id
      obj.schid = s.id;
      obj.type = "SCHOBJ";
      obj.subtype = o.view ? "VIEW" : o.name.compare(0, 7, "sqlite_") == 0 ? "STAB" : "UTAB";
      rows.push_back(obj);
    }
  }
  return true;
}

int x_connect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **) {
  int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(NAME, ID BIGINT, SCHID BIGINT, \"TYPE$\" VARCHAR(6), "
                                    "\"SUBTYPE$\" VARCHAR(4))");
  if (rc != SQLITE_OK) return rc;
  sysobjects_table *t = new (std::nothrow) sysobjects_table();
  if (t == nullptr) return SQLITE_NOMEM;
  t->d = static_cast<const schema_db *>(aux);
  *out = &t->base;
  return SQLITE_OK;
}

int x_disconnect(sqlite3_vtab *vt) {
  delete reinterpret_cast<sysobjects_table *>(vt);
  return SQLITE_OK;
}

int x_best_index(sqlite3_vtab *, sqlite3_index_info *info) {
  info->estimatedCost = 1000;
  info->estimatedRows = 100;
  return SQLITE_OK;
}

int x_open(sqlite3_vtab *, sqlite3_vtab_cursor **out) {
  sysobjects_cursor *cur = new (std::nothrow) sysobjects_cursor();
  if (cur == nullptr) return SQLITE_NOMEM;
  *out = &cur->base;
  return SQLITE_OK;
}

int x_close(sqlite3_vtab_cursor *vc) {
  delete reinterpret_cast<sysobjects_cursor *>(vc);
  return SQLITE_OK;
}

int x_filter(sqlite3_vtab_cursor *vc, int, const char *, int, sqlite3_value **) {
  sysobjects_table *t = reinterpret_cast<sysobjects_table *>(vc->pVtab);
  sysobjects_cursor *cur = reinterpret_cast<sysobjects_cursor *>(vc);
  cur->pos = 0;
  if (cur->loaded) return SQLITE_OK;
  try {
    cur->loaded = t->d->owner != nullptr && load(t->d->owner, cur->rows);
  } catch (...) {
    cur->rows.clear();
    return SQLITE_NOMEM;
  }
  if (cur->loaded) return SQLITE_OK;
  cur->rows.clear();
  sqlite3_free(t->base.zErrMsg);
  t->base.zErrMsg = sqlite3_mprintf("cannot read the schemas of the server");
  return SQLITE_ERROR;
}

int x_next(sqlite3_vtab_cursor *vc) {
  reinterpret_cast<sysobjects_cursor *>(vc)->pos++;
  return SQLITE_OK;
}

int x_eof(sqlite3_vtab_cursor *vc) {
  const sysobjects_cursor *cur = reinterpret_cast<const sysobjects_cursor *>(vc);
  return cur->pos >= cur->rows.size();
}

int x_column(sqlite3_vtab_cursor *vc, sqlite3_context *ctx, int col) {
  const sysobjects_cursor *cur = reinterpret_cast<const sysobjects_cursor *>(vc);
  const sysobject &row = cur->rows[cur->pos];
  switch (col) {
    case COL_NAME: sqlite3_result_text(ctx, row.name.data(), (int)row.name.size(), SQLITE_TRANSIENT); break;
    case COL_ID: sqlite3_result_int64(ctx, row.id); break;
    case COL_SCHID:
      if (row.schid != 0) sqlite3_result_int64(ctx, row.schid);
      else sqlite3_result_null(ctx);
      break;
    case COL_TYPE: sqlite3_result_text(ctx, row.type, -1, SQLITE_STATIC); break;
    default:
      if (row.subtype != nullptr) sqlite3_result_text(ctx, row.subtype, -1, SQLITE_STATIC);
      else sqlite3_result_null(ctx);
      break;
  }
  return SQLITE_OK;
}

int x_rowid(sqlite3_vtab_cursor *vc, sqlite3_int64 *rowid) {
  *rowid = (sqlite3_int64)reinterpret_cast<sysobjects_cursor *>(vc)->pos + 1;
  return SQLITE_OK;
}

sqlite3_module sysobjects_module() {
  sqlite3_module m{};
  m.xConnect = x_connect;  // no xCreate: the table exists in every session and nowhere else
  m.xBestIndex = x_best_index;
  m.xDisconnect = x_disconnect;
  m.xOpen = x_open;
  m.xClose = x_close;
  m.xFilter = x_filter;
  m.xNext = x_next;
  m.xEof = x_eof;
  m.xColumn = x_column;
  m.xRowid = x_rowid;
  return m;
}

const sqlite3_module module = sysobjects_module();

void cur_database(sqlite3_context *ctx, int, sqlite3_value **) {
  const con *c = static_cast<const schema_db *>(sqlite3_user_data(ctx))->owner;
  if (c == nullptr) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_text(ctx, c->host.data(), (int)c->host.size(), SQLITE_TRANSIENT);
}

}  // namespace

bool add_system_objects(sqlite3 *db, schema_db *d) {
  return sqlite3_create_module_v2(db, "QK$SYSOBJECTS", &module, d, nullptr) == SQLITE_OK &&
         sqlite3_create_function_v2(db, "CUR_DATABASE", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, d, cur_database, nullptr,
                                    nullptr, nullptr) == SQLITE_OK;
}

}  // namespace qcl
