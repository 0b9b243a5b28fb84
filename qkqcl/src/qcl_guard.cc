// What the statements of a session may reach. A session reaches the schema
// files of its own server, which the client attaches itself, and nothing
// else: SQLite's authorizer refuses, in statements sent by the caller,
// ATTACH and DETACH (VACUUM, whose copy is an ATTACH, with them), every
// PRAGMA but the ones that only read, and the functions that load code or
// register pointers; the connection runs in SQLite's defensive mode with
// untrusted schemas and without extension loading. The client's own
// statements run inside an internal_scope and pass.
#include "qcl_internal.h"

namespace qcl {

namespace {

// The refusal behind the failure that follows it: the authorizer runs on the
// thread that prepares the statement, and the statement fails on that thread
// before anything else is prepared on its connection.
struct pending_refusal {
  sqlite3 *db = nullptr;
  diag_record record;
};
thread_local pending_refusal refusal;

int refuse(const con *c, const char *what, const char *name, const char *why) noexcept {
  refusal.db = nullptr;
  if (c == nullptr) return SQLITE_DENY;
  try {
    std::string msg = std::string("Access rule violation: ") + what;
    if (name != nullptr) msg += std::string(" ") + name;
    msg += std::string(" is not allowed: ") + why;
    refusal.record = make_record("42000", E_ACCESS, msg);
    refusal.db = c->db;
  } catch (...) {
    // the statement is refused all the same, with SQLite's own message
  }
  return SQLITE_DENY;
}

bool in_list(const char *name, std::initializer_list<const char *> list) {
  if (name == nullptr) return false;
  for (const char *entry : list)
    if (sqlite3_stricmp(name, entry) == 0) return true;
  return false;
}

// PRAGMAs that read a description of a named object (their argument is the
// object's name) or check the schemas, and change nothing.
bool pragma_reads_object(const char *name) {
  return in_list(name, {"table_info", "table_xinfo", "table_list", "index_info", "index_xinfo", "index_list",
                        "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check"});
}

// PRAGMAs that only read when they are given no value. database_list is not
// among them: it shows where the server keeps its files.
bool pragma_reads_setting(const char *name) {
  return in_list(name, {"foreign_keys", "user_version", "schema_version", "data_version", "application_id",
                        "encoding", "page_size", "page_count", "freelist_count", "collation_list",
                        "function_list", "module_list", "pragma_list", "compile_options"});
}

int authorize(void *data, int action, const char *arg1, const char *arg2, const char *, const char *inner) noexcept {
  const con *c = static_cast<const con *>(data);
  // The client's own statements pass; what a view or trigger brings into
  // them is checked like the caller's statements.
  if (c != nullptr && c->internal_statements > 0 && inner == nullptr) return SQLITE_OK;
  switch (action) {
    case SQLITE_ATTACH:
      return refuse(c, "ATTACH", nullptr,
                    "a session reaches the schemas of its server by their names only (VACUUM copies through an "
                    "ATTACH and is refused too)");
    case SQLITE_DETACH:
      return refuse(c, "DETACH", nullptr, "the client attaches and detaches the schemas of a session itself");
    case SQLITE_PRAGMA:
      if (pragma_reads_object(arg1) || (arg2 == nullptr && pragma_reads_setting(arg1))) return SQLITE_OK;
      return refuse(c, "PRAGMA", arg1, "only PRAGMAs that read a table's description or a setting are allowed");
    case SQLITE_FUNCTION:
      if (in_list(arg2, {"load_extension", "fts3_tokenizer"}))
        return refuse(c, "function", arg2, "it loads code or registers pointers");
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

bool take_refusal(sqlite3 *db, diag_record &out) {
  if (db == nullptr || refusal.db != db) return false;
  refusal.db = nullptr;
  out = std::move(refusal.record);
  return true;
}

bool guard_connection(sqlite3 *db, con *c) {
  static const struct {
    int option, value;
  } settings[] = {
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
      {SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0},
      {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
      {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
      {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
  };
  for (const auto &s : settings) {
    int now = -1;
    if (sqlite3_db_config(db, s.option, s.value, &now) != SQLITE_OK || now != s.value) return false;
  }
  if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK) return false;
  return sqlite3_set_authorizer(db, authorize, c) == SQLITE_OK;
}

}  // namespace qcl
