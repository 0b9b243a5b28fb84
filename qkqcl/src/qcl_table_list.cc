// PRAGMA table_list given no schema, and pragma_table_list, its table-valued
// function, as a session sees them: the tables of the current schema and of
// TEMP in SQLite's order, as SQLite lists them when nothing else is
// attached, optionally only those of one name. The client answers the
// statement itself, and the module takes the function's name on every
// connection of a session, in place of SQLite's own; both run SQLite's
// PRAGMA for those two databases.
#include "qcl_internal.h"

#include <new>

namespace qcl {

namespace {

struct listed_table {
  std::string schema, name, type;
  int64_t ncol = 0, wr = 0, strict = 0;
};

// The tables of the current schema and of TEMP (only those named `name`,
// unless null), as SQLite's PRAGMA table_list gives them; SQLite's result
// code.
int local_tables(con *c, const char *name, std::vector<listed_table> &out) {
  for (const std::string &db : {c->main_name, std::string("temp")}) {
    std::string sql = "PRAGMA " + quote_ident(db) + ".table_list";
    if (name != nullptr) sql += "(" + quote_ident(name) + ")";
    int rc = query_internal(c, sql, {}, [&](sqlite3_stmt *st) {
      listed_table t;
      t.schema = column_text(st, 0);
      t.name = column_text(st, 1);
      t.type = column_text(st, 2);
      t.ncol = sqlite3_column_int64(st, 3);
      t.wr = sqlite3_column_int64(st, 4);
      t.strict = sqlite3_column_int64(st, 5);
      out.push_back(std::move(t));
    });
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

struct table_list_vtab {
  sqlite3_vtab base;
  const schema_db *d = nullptr;
};

struct table_list_cursor {
  sqlite3_vtab_cursor base;
  std::vector<listed_table> rows;
  size_t pos = 0;
  sqlite3_value *arg = nullptr;  // the name as the statement gave it
};

enum table_list_column { COL_SCHEMA, COL_NAME, COL_TYPE, COL_NCOL, COL_WR, COL_STRICT, COL_ARG };

int x_connect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **) noexcept {
  int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(schema, name, type, ncol, wr, strict, arg HIDDEN)");
  if (rc != SQLITE_OK) return rc;
  table_list_vtab *t = new (std::nothrow) table_list_vtab();
  if (t == nullptr) return SQLITE_NOMEM;
  t->d = static_cast<const schema_db *>(aux);
  sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
  *out = &t->base;
  return SQLITE_OK;
}

int x_disconnect(sqlite3_vtab *vt) noexcept {
  delete reinterpret_cast<table_list_vtab *>(vt);
  return SQLITE_OK;
}

// The name, when the statement gives it (idxNum 1).
int x_best_index(sqlite3_vtab *, sqlite3_index_info *info) noexcept {
  info->idxNum = 0;
  for (int i = 0; i < info->nConstraint; i++) {
    const auto &k = info->aConstraint[i];
    if (k.iColumn != COL_ARG || k.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    if (!k.usable) return SQLITE_CONSTRAINT;
    info->aConstraintUsage[i].argvIndex = 1;
    info->aConstraintUsage[i].omit = 1;
    info->idxNum = 1;
    break;
  }
  info->estimatedCost = 1000;
  return SQLITE_OK;
}

int x_open(sqlite3_vtab *, sqlite3_vtab_cursor **out) noexcept {
  table_list_cursor *cur = new (std::nothrow) table_list_cursor();
  if (cur == nullptr) return SQLITE_NOMEM;
  *out = &cur->base;
  return SQLITE_OK;
}

void forget_arg(table_list_cursor *cur) {
  sqlite3_value_free(cur->arg);
  cur->arg = nullptr;
}

int x_close(sqlite3_vtab_cursor *vc) noexcept {
  table_list_cursor *cur = reinterpret_cast<table_list_cursor *>(vc);
  forget_arg(cur);
  delete cur;
  return SQLITE_OK;
}

int fail(sqlite3_vtab_cursor *vc, const std::string &msg) {
  sqlite3_free(vc->pVtab->zErrMsg);
  vc->pVtab->zErrMsg = sqlite3_mprintf("%s", msg.c_str());
  return SQLITE_ERROR;
}

int x_filter(sqlite3_vtab_cursor *vc, int idx_num, const char *, int argc, sqlite3_value **argv) noexcept {
  table_list_cursor *cur = reinterpret_cast<table_list_cursor *>(vc);
  con *c = reinterpret_cast<table_list_vtab *>(vc->pVtab)->d->owner;
  try {
    cur->rows.clear();
    cur->pos = 0;
    forget_arg(cur);
    if (idx_num == 1 && argc == 1) {
      cur->arg = sqlite3_value_dup(argv[0]);
      if (cur->arg == nullptr) return SQLITE_NOMEM;
    }
    if (c == nullptr) return SQLITE_OK;
    const unsigned char *arg = cur->arg != nullptr ? sqlite3_value_text(cur->arg) : nullptr;
    if (local_tables(c, reinterpret_cast<const char *>(arg), cur->rows) != SQLITE_OK)
      return fail(vc, sqlite3_errmsg(c->db));
    return SQLITE_OK;
  } catch (...) {
    return SQLITE_NOMEM;
  }
}

int x_next(sqlite3_vtab_cursor *vc) noexcept {
  reinterpret_cast<table_list_cursor *>(vc)->pos++;
  return SQLITE_OK;
}

int x_eof(sqlite3_vtab_cursor *vc) noexcept {
  const table_list_cursor *cur = reinterpret_cast<table_list_cursor *>(vc);
  return cur->pos >= cur->rows.size();
}

int x_column(sqlite3_vtab_cursor *vc, sqlite3_context *ctx, int col) noexcept {
  const table_list_cursor *cur = reinterpret_cast<table_list_cursor *>(vc);
  const listed_table &t = cur->rows[cur->pos];
  auto text = [&](const std::string &s) { sqlite3_result_text(ctx, s.c_str(), (int)s.size(), SQLITE_TRANSIENT); };
  switch (col) {
    case COL_SCHEMA: text(t.schema); break;
    case COL_NAME: text(t.name); break;
    case COL_TYPE: text(t.type); break;
    case COL_NCOL: sqlite3_result_int64(ctx, t.ncol); break;
    case COL_WR: sqlite3_result_int64(ctx, t.wr); break;
    case COL_STRICT: sqlite3_result_int64(ctx, t.strict); break;
    default:
      if (cur->arg != nullptr) sqlite3_result_value(ctx, cur->arg);
      break;
  }
  return SQLITE_OK;
}

int x_rowid(sqlite3_vtab_cursor *vc, sqlite3_int64 *rowid) noexcept {
  *rowid = (sqlite3_int64)reinterpret_cast<table_list_cursor *>(vc)->pos + 1;
  return SQLITE_OK;
}

// No xCreate: eponymous only, as SQLite's own; read only.
const sqlite3_module module = {
    0,       nullptr, x_connect, x_best_index, x_disconnect, nullptr, x_open,  x_close, x_filter, x_next,
    x_eof,   x_column, x_rowid,  nullptr,      nullptr,      nullptr, nullptr, nullptr, nullptr,  nullptr,
    nullptr, nullptr,  nullptr,  nullptr};

}  // namespace

qcl_return_code list_local_tables(con *c, const std::string &name, result_set &rs, handle_base *target) {
  rs = make_virtual_result({text_column("schema", 128), text_column("name", 128), text_column("type", 16),
                            int_column("ncol", ZSQL_INTEGER), int_column("wr", ZSQL_INTEGER),
                            int_column("strict", ZSQL_INTEGER)});
  std::vector<listed_table> tables;
  int rc = local_tables(c, name.empty() ? nullptr : name.c_str(), tables);
  if (rc != SQLITE_OK) {
    set_record(target, sqlite_error_record(c->db, rc));
    return ZSQL_ERROR;
  }
  for (const listed_table &t : tables) {
    add_text(rs, &t.schema);
    add_text(rs, &t.name);
    add_text(rs, &t.type);
    add_int(rs, &t.ncol);
    add_int(rs, &t.wr);
    add_int(rs, &t.strict);
  }
  return ZSQL_SUCCESS;
}

bool add_table_list(sqlite3 *db, schema_db *d) {
  return sqlite3_create_module_v2(db, "pragma_table_list", &module, d, nullptr) == SQLITE_OK;
}

}  // namespace qcl
