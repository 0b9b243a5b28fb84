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
// It also notes, while the client prepares a caller's statement, what
// SQLite resolved into other schemas, for the client's check of the names
// a statement may reach (qcl_reach.cc); when SQLite prepares a statement
// again as it runs, whatever that check did not see sends the statement
// back to the client.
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

// PRAGMAs that only read when they are given no value. database_list is not
// among them: it shows where the server keeps its files.
bool pragma_reads_setting(const char *name) {
  return in_list(name, {"foreign_keys", "user_version", "schema_version", "data_version", "application_id",
                        "encoding", "page_size", "page_count", "freelist_count", "collation_list",
                        "function_list", "module_list", "pragma_list", "compile_options"});
}

std::string folded(const char *name) { return lower_ascii(name != nullptr ? name : ""); }

bool listed(const std::vector<std::string> &names, const char *name) {
  if (name == nullptr) return false;
  std::string f = folded(name);
  return std::find(names.begin(), names.end(), f) != names.end();
}

bool is_temp(const char *db_name) { return db_name != nullptr && sqlite3_stricmp(db_name, "temp") == 0; }

bool one_of(int action, std::initializer_list<int> actions) {
  for (int a : actions)
    if (action == a) return true;
  return false;
}

bool creates(int action) {
  return one_of(action, {SQLITE_CREATE_TABLE, SQLITE_CREATE_TEMP_TABLE, SQLITE_CREATE_VIEW, SQLITE_CREATE_TEMP_VIEW,
                         SQLITE_CREATE_INDEX, SQLITE_CREATE_TEMP_INDEX, SQLITE_CREATE_TRIGGER,
                         SQLITE_CREATE_TEMP_TRIGGER, SQLITE_CREATE_VTABLE});
}

// The object an action names (its first argument; ALTER TABLE's second), and
// the database SQLite found it in (for a READ of no column, the schema as
// the statement writes it: none when the name is written without one).
// False for actions that name no object.
bool object_of(int action, const char *arg1, const char *arg2, const char *db_name, const char *&name,
               const char *&db) {
  db = db_name;
  name = arg1;
  if (action == SQLITE_ALTER_TABLE) {
    name = arg2;
    db = arg1;
  } else if (!creates(action) &&
             !one_of(action, {SQLITE_READ, SQLITE_INSERT, SQLITE_UPDATE, SQLITE_DELETE, SQLITE_DROP_TABLE,
                              SQLITE_DROP_VIEW, SQLITE_DROP_INDEX, SQLITE_DROP_TRIGGER, SQLITE_DROP_VTABLE,
                              SQLITE_ANALYZE, SQLITE_REINDEX})) {
    return false;
  }
  return name != nullptr;
}

// A database of the connection that is neither TEMP nor the current schema.
bool other_schema(const con *c, const char *db_name) {
  return db_name != nullptr && !is_temp(db_name) && sqlite3_stricmp(db_name, c->main_name.c_str()) != 0 &&
         sqlite3_stricmp(db_name, "main") != 0;
}

void add_folded(std::vector<std::string> &names, const char *name) {
  std::string f = folded(name);
  if (std::find(names.begin(), names.end(), f) == names.end()) names.push_back(f);
}

// The database an action writes (ALTER TABLE names it first), or null for
// an action that writes none: a statement's writes, its triggers' included.
// Asked for every action SQLite reports while a statement is prepared.
const char *written_db(int action, const char *arg1, const char *db_name) {
  switch (action) {
    case SQLITE_ALTER_TABLE: return arg1;
    case SQLITE_INSERT: case SQLITE_UPDATE: case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TEMP_TABLE: case SQLITE_CREATE_VIEW: case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TEMP_INDEX: case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER: case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE: case SQLITE_DROP_TEMP_TABLE: case SQLITE_DROP_VIEW: case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_INDEX: case SQLITE_DROP_TEMP_INDEX: case SQLITE_DROP_TRIGGER: case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_VTABLE: case SQLITE_ANALYZE: case SQLITE_REINDEX:
      return db_name;
    default: return nullptr;
  }
}

// What SQLite compiled a statement as: transaction control (BEGIN, COMMIT
// or END, ROLLBACK), a savepoint's SAVEPOINT, RELEASE or ROLLBACK TO with
// its name as SQLite reads it, and the schemas it writes.
void note_kind(statement_kind &k, int action, const char *arg1, const char *arg2, const char *db_name) {
  if (action == SQLITE_TRANSACTION && arg1 != nullptr) {
    k.transaction = sqlite3_stricmp(arg1, "BEGIN") == 0    ? transaction_op::begin
                    : sqlite3_stricmp(arg1, "COMMIT") == 0 ? transaction_op::commit
                                                           : transaction_op::rollback;
  } else if (action == SQLITE_SAVEPOINT && arg1 != nullptr && arg2 != nullptr) {
    k.savepoint = sqlite3_stricmp(arg1, "BEGIN") == 0     ? savepoint_op::open
                  : sqlite3_stricmp(arg1, "RELEASE") == 0 ? savepoint_op::release
                                                          : savepoint_op::roll_back_to;
    k.savepoint_name = arg2;
  } else if (const char *db = written_db(action, arg1, db_name)) {
    if (!is_temp(db) && !has_name(k.writes, db)) k.writes.emplace_back(db);
  }
}

// An action that gives a schema a name of a table or view (a name dropped
// may keep its stand-in: it is unknown all the same).
bool changes_schema(int action) {
  return one_of(action, {SQLITE_CREATE_TABLE, SQLITE_CREATE_VIEW, SQLITE_CREATE_VTABLE, SQLITE_ALTER_TABLE});
}

// While the client prepares a caller's statement: notes what SQLite
// resolved, for the client's check once the statement is prepared. An
// object of the names database is a name the statement wrote without a
// schema that only another schema has: refused at once as unknown (SQLite's
// own tables there are met first by the statements that use such an
// object, and noted).
int note_reach(const schema_db *d, con *c, int action, const char *arg1, const char *arg2, const char *db_name,
               const char *inner) noexcept {
  try {
    statement_reach &r = c->reach;
    note_kind(r.kind, action, arg1, arg2, db_name);
    if (inner != nullptr) add_folded(r.holders, inner);
    if (action == SQLITE_PRAGMA) {
      if (db_name == nullptr && arg2 != nullptr && pragma_reads_object(arg1)) r.described.emplace_back(folded(arg1), arg2);
      return SQLITE_OK;
    }
    if (action == SQLITE_READ && arg1 != nullptr && sqlite3_strnicmp(arg1, "pragma_", 7) == 0)
      r.pragma_function = true;
    if (action == SQLITE_SELECT) r.saw_select = true;
    const char *name = nullptr, *db = nullptr;
    if (!object_of(action, arg1, arg2, db_name, name, db)) return SQLITE_OK;
    if (is_names_db(db)) {
      // DROP ... IF EXISTS of a name only another schema has: nothing to drop.
      if (c->checking->drop_if_exists) return SQLITE_IGNORE;
      // A table-valued function of SQLite under a name another schema has.
      if (action == SQLITE_READ && listed(c->function_stand_ins, name)) return SQLITE_OK;
      // ANALYZE of a name only another schema has, or of the names database
      // itself: an unknown name.
      const sub_statement *sub = c->checking;
      if (sub->verb == verb_kind::analyze && is_names_db(sub->target_schema.c_str()))
        return refuse_with(d, "HY000", E_SQLITE_BASE - SQLITE_ERROR, "unknown database " + sub->target_schema);
      if (sub->verb == verb_kind::analyze && sub->target_schema.empty() && !sub->target_table.empty()) {
        diag_record unknown = unknown_object(SQLITE_READ, sub->target_table);
        return refuse_with(d, unknown.state, unknown.native, unknown.message);
      }
      if (sqlite3_strnicmp(name, "sqlite_", 7) == 0) {
        if (r.own_table.empty()) r.own_table = name;
        return SQLITE_OK;
      }
      // an index or trigger made on it names the table
      const char *object = (creates(action) && arg2 != nullptr) ? arg2 : name;
      diag_record unknown = unknown_object(action, object);
      return refuse_with(d, unknown.state, unknown.native, unknown.message);
    }
    if (action == SQLITE_READ && arg2 != nullptr && *arg2 == '\0') {
      // A table read for no column: SQLite gives the schema as written.
      if (db == nullptr) add_folded(r.bare_reads, name);
      return SQLITE_OK;
    }
    if (!other_schema(c, db)) return SQLITE_OK;
    // REINDEX given no name, or a collation's, rebuilds indexes of every
    // database: those of a schema the statement does not name are left as
    // they are.
    if (action == SQLITE_REINDEX && !has_name(c->checking->qualifiers, db)) return SQLITE_IGNORE;
    if (changes_schema(action)) add_folded(r.schema_changes, db);
    reached_object o;
    o.action = action;
    o.name = name;
    o.db = db;
    o.held = inner != nullptr;
    r.others.push_back(std::move(o));
    return SQLITE_OK;
  } catch (...) {
    return refuse_with(d, "HY001", E_MEMORY, "Memory allocation error");
  }
}

// As a statement runs, SQLite prepares it again when a schema changed
// since (the statement is not running then): what the client's check saw
// may have changed, so the statement goes back to the client, which
// prepares it once more with every check. A virtual table prepares its own
// statements while the statement runs (a pragma_* function its PRAGMA):
// those reach what the statement may reach.
int check_at_step(const schema_db *d, con *c, const sub_statement *sub, int action, const char *arg1,
                  const char *arg2, const char *db_name) noexcept {
  if (sub->st == nullptr || !sqlite3_stmt_busy(sub->st)) {
    if (c->attached.empty()) return SQLITE_OK;
    return refuse_with(d, "HY000", E_PREPARE_AGAIN, "A schema changed while the statement was prepared: run it again");
  }
  const char *name = nullptr, *db = nullptr;
  const char *unknown = nullptr, *state = "42S02";
  if (action == SQLITE_PRAGMA) {
    if (db_name != nullptr || arg2 == nullptr || !pragma_reads_object(arg1)) return SQLITE_OK;
    // The names the session's objects had when the statement started
    // (read for a statement that runs a pragma_* function).
    if (sub->pragma_function && (listed(c->local_objects, arg2) || !listed(c->other_objects, arg2))) return SQLITE_OK;
    bool index = in_list(arg1, {"index_info", "index_xinfo"});
    unknown = index ? "no such index: " : "no such table: ";
    if (index) state = "42S12";
    name = arg2;
  } else {
    if (!object_of(action, arg1, arg2, db_name, name, db) || !other_schema(c, db) || has_name(sub->allowed, db) ||
        (action == SQLITE_READ && is_names_db(db) && listed(c->function_stand_ins, name)))
      return SQLITE_OK;
    unknown = "no such table: ";
  }
  try {
    return refuse_with(d, state, E_SQLITE_BASE - SQLITE_ERROR, std::string(unknown) + name);
  } catch (...) {
    return SQLITE_DENY;
  }
}

// Names a statement reaches: noted while the client prepares it, checked
// when SQLite prepares it again as it runs.
int check_names(const schema_db *d, con *c, int action, const char *arg1, const char *arg2, const char *db_name,
                const char *inner) noexcept {
  const sub_statement *sub = c->checking;
  if (sub == nullptr) return SQLITE_OK;
  if (c->client_preparing) return note_reach(d, c, action, arg1, arg2, db_name, inner);
  return check_at_step(d, c, sub, action, arg1, arg2, db_name);
}

// Objects a caller's statement creates: none under a reserved name.
int check_created(const schema_db *d, int action, const char *arg1, const char *arg2) noexcept {
  if (reserved_name(arg1) || (action == SQLITE_CREATE_VTABLE && reserved_name(arg2)))
    return refuse(d, "the name", action == SQLITE_CREATE_VTABLE && !reserved_name(arg1) ? arg2 : arg1,
                  "names beginning with QK$ belong to the client's own objects");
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
      // The names database is no database of the session's.
      if (c != nullptr && is_names_db(db_name))
        return refuse_with(d, "HY000", E_SQLITE_BASE - SQLITE_ERROR, std::string("unknown database ") + db_name);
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
      if (int rc = check_created(d, action, arg1, arg2)) return rc;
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
  if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK || !register_stand_ins(db, d)) return false;
  return sqlite3_set_authorizer(db, authorize, d) == SQLITE_OK;
}

}  // namespace qcl
