// What the statements of a session may reach. A session reaches the schema
// files of its own server, which the client attaches itself, and nothing
// else: SQLite's authorizer refuses, in statements sent by the caller,
// ATTACH and DETACH (VACUUM, whose copy is an ATTACH, with them), every
// PRAGMA but the ones that only read, the functions that load code or
// register pointers, and objects under the names the client reserves for
// its own ("QK$..."); the connection runs in SQLite's defensive mode with
// untrusted schemas and without extension loading. The client's own
// statements run inside an internal_scope and pass.
//
// It also keeps unqualified names in the current schema. SQLite looks a name
// without a schema up in TEMP, then in the main database (the current
// schema), then in every attached one: the authorizer notes each table of
// another schema that a statement reaches through a name it writes without
// a schema, and the client then checks those names (qcl_exec.cc). A DROP or
// ALTER names one object, so there the name itself tells, and the statement
// is refused at once.
#include "qcl_internal.h"

#include <algorithm>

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

int refuse_with(const schema_db *d, const char *state, int32_t native, const std::string &msg) noexcept {
  refusal.db = nullptr;
  if (d == nullptr || d->owner == nullptr) return SQLITE_DENY;
  try {
    refusal.record = make_record(state, native, msg);
    refusal.db = d->db;
  } catch (...) {
    // the statement is refused all the same, with SQLite's own message
  }
  return SQLITE_DENY;
}

int refuse(const schema_db *d, const char *what, const char *name, const char *why) noexcept {
  try {
    std::string msg = std::string("Access rule violation: ") + what;
    if (name != nullptr) msg += std::string(" ") + name;
    msg += std::string(" is not allowed: ") + why;
    return refuse_with(d, "42000", E_ACCESS, msg);
  } catch (...) {
    return SQLITE_DENY;
  }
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

// Of those, the ones whose argument is a table's name.
bool pragma_reads_table(const char *name) {
  return in_list(name, {"table_info", "table_xinfo", "index_list", "foreign_key_list"});
}

// PRAGMAs that only read when they are given no value. database_list is not
// among them: it shows where the server keeps its files.
bool pragma_reads_setting(const char *name) {
  return in_list(name, {"foreign_keys", "user_version", "schema_version", "data_version", "application_id",
                        "encoding", "page_size", "page_count", "freelist_count", "collation_list",
                        "function_list", "module_list", "pragma_list", "compile_options"});
}

std::string folded(const char *name) {
  std::string out = name != nullptr ? name : "";
  for (char &ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = (char)(ch - 'A' + 'a');
  return out;
}

bool listed(const std::vector<std::string> &names, const char *name) {
  if (name == nullptr) return false;
  std::string f = folded(name);
  return std::find(names.begin(), names.end(), f) != names.end();
}

// A database of the connection that is neither TEMP nor the current schema.
bool other_schema(const con *c, const char *db_name) {
  return db_name != nullptr && sqlite3_stricmp(db_name, "temp") != 0 &&
         sqlite3_stricmp(db_name, c->main_name.c_str()) != 0;
}

bool is_temp(const char *db_name) { return db_name != nullptr && sqlite3_stricmp(db_name, "temp") == 0; }

// The table or view `name` of another schema, reached by a name the
// statement writes without a schema (or from a TEMP view or trigger of the
// session, whose names SQLite looks up like a statement's): while the client
// prepares the statement it is noted for the client's check; when SQLite
// prepares the statement again at a step (a schema changed), the statement
// is prepared once more by the client.
int unqualified_reach(const schema_db *d, con *c, const char *name) noexcept {
  if (!c->client_preparing) return refuse_with(d, "HY000", E_PREPARE_AGAIN, "A schema changed while the statement was prepared: run it again");
  try {
    std::string f = folded(name);
    if (std::find(c->candidates.begin(), c->candidates.end(), f) == c->candidates.end()) c->candidates.push_back(f);
  } catch (...) {
    return refuse_with(d, "HY001", E_MEMORY, "Memory allocation error");
  }
  return SQLITE_OK;
}

// Names a statement reaches, checked while it is prepared for the caller.
int check_names(const schema_db *d, con *c, int action, const char *arg1, const char *arg2, const char *db_name,
                const char *inner) noexcept {
  const sub_statement *sub = c->checking;
  if (c->probe != nullptr) {
    // Probing: a name that reaches one of the probe's TEMP tables is written
    // without a schema.
    const char *table = action == SQLITE_ALTER_TABLE ? arg2 : arg1;
    bool temp_db = is_temp(action == SQLITE_ALTER_TABLE ? arg1 : db_name);
    if (action == SQLITE_CREATE_TEMP_INDEX || action == SQLITE_CREATE_TEMP_TRIGGER) table = arg2;
    if (action == SQLITE_PRAGMA && pragma_reads_table(arg1) && db_name == nullptr) {
      table = arg2;
      temp_db = true;
    }
    if (temp_db && listed(*c->probe, table)) {
      try {
        if (c->probe_hit.empty()) c->probe_hit = table;
      } catch (...) {
      }
    }
    return SQLITE_OK;
  }
  if (sub == nullptr) return SQLITE_OK;
  switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (!other_schema(c, db_name)) return SQLITE_OK;
      if (inner == nullptr && listed(sub->bare_names, arg1)) return unqualified_reach(d, c, arg1);
      if (inner != nullptr && listed(c->temp_code, inner)) return unqualified_reach(d, c, arg1);
      return SQLITE_OK;
    case SQLITE_PRAGMA:
      if (db_name == nullptr && arg2 != nullptr && pragma_reads_table(arg1) && listed(sub->bare_names, arg2) &&
          c->client_preparing)
        return unqualified_reach(d, c, arg2);
      return SQLITE_OK;
    // One object named: a name without a schema that SQLite found in
    // another schema is unknown here.
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_ALTER_TABLE: {
      const char *name = action == SQLITE_ALTER_TABLE ? arg2 : arg1;
      const char *db = action == SQLITE_ALTER_TABLE ? arg1 : db_name;
      if (!other_schema(c, db) || !listed(sub->bare_names, name)) return SQLITE_OK;
      const char *kind = action == SQLITE_DROP_VIEW ? "view" : action == SQLITE_DROP_INDEX ? "index"
                         : action == SQLITE_DROP_TRIGGER ? "trigger" : "table";
      try {
        return refuse_with(d, action == SQLITE_DROP_INDEX ? "42S12" : "42S02", E_SQLITE_BASE - SQLITE_ERROR,
                           std::string("no such ") + kind + ": " + name);
      } catch (...) {
        return SQLITE_DENY;
      }
    }
    default:
      return SQLITE_OK;
  }
}

// Objects a caller's statement creates: none under a reserved name. TEMP
// objects and virtual tables (whose state lives in the connection) keep the
// session's connection from serving another session; the names of TEMP
// views and triggers are noted, since SQLite looks the names they hold up
// like a statement's.
int check_created(const schema_db *d, con *c, int action, const char *arg1, const char *arg2) noexcept {
  bool temp = action == SQLITE_CREATE_TEMP_TABLE || action == SQLITE_CREATE_TEMP_VIEW ||
              action == SQLITE_CREATE_TEMP_INDEX || action == SQLITE_CREATE_TEMP_TRIGGER ||
              action == SQLITE_CREATE_VTABLE;
  if (temp) c->temp_objects = true;
  if (reserved_name(arg1) || (action == SQLITE_CREATE_VTABLE && reserved_name(arg2)))
    return refuse(d, "the name", action == SQLITE_CREATE_VTABLE && !reserved_name(arg1) ? arg2 : arg1,
                  "names beginning with QK$ belong to the client's own objects");
  if (action == SQLITE_CREATE_TEMP_VIEW || action == SQLITE_CREATE_TEMP_TRIGGER) {
    try {
      c->temp_code.push_back(folded(arg1));
    } catch (...) {
      return refuse_with(d, "HY001", E_MEMORY, "Memory allocation error");
    }
  }
  return SQLITE_OK;
}

int authorize(void *data, int action, const char *arg1, const char *arg2, const char *db_name,
              const char *inner) noexcept {
  const schema_db *d = static_cast<const schema_db *>(data);
  con *c = d != nullptr ? d->owner : nullptr;
  // The client's own statements pass; what a view or trigger brings into
  // them is checked like the caller's statements.
  if (c != nullptr && c->internal_statements > 0 && inner == nullptr) return SQLITE_OK;
  switch (action) {
    case SQLITE_ATTACH:
      return refuse(d, "ATTACH", nullptr,
                    "a session reaches the schemas of its server by their names only (VACUUM copies through an "
                    "ATTACH and is refused too)");
    case SQLITE_DETACH:
      return refuse(d, "DETACH", nullptr, "the client attaches and detaches the schemas of a session itself");
    case SQLITE_PRAGMA:
      if (!pragma_reads_object(arg1) && !(arg2 == nullptr && pragma_reads_setting(arg1)))
        return refuse(d, "PRAGMA", arg1, "only PRAGMAs that read a table's description or a setting are allowed");
      break;
    case SQLITE_FUNCTION:
      if (in_list(arg2, {"load_extension", "fts3_tokenizer"}))
        return refuse(d, "function", arg2, "it loads code or registers pointers");
      return SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_VTABLE:
      if (c == nullptr) return reserved_name(arg1) ? SQLITE_DENY : SQLITE_OK;
      if (int rc = check_created(d, c, action, arg1, arg2)) return rc;
      break;
    default:
      break;
  }
  if (c == nullptr) return SQLITE_OK;
  return check_names(d, c, action, arg1, arg2, db_name, inner);
}

}  // namespace

bool reserved_name(const char *name) { return name != nullptr && sqlite3_strnicmp(name, "QK$", 3) == 0; }

bool take_refusal(sqlite3 *db, diag_record &out) {
  if (db == nullptr || refusal.db != db) return false;
  refusal.db = nullptr;
  out = std::move(refusal.record);
  return true;
}

bool guard_connection(sqlite3 *db, schema_db *d) {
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
  return sqlite3_set_authorizer(db, authorize, d) == SQLITE_OK;
}

}  // namespace qcl
