// Preparing and executing statements: parameters (data at execution
// included), the statements answered by the client itself, running SQLite
// statements into result sets, several results per text.
#include "qcl_internal.h"

#include <algorithm>
#include <ctime>
#include <type_traits>

namespace qcl {

namespace {

bool is_dae(qcl_length ind) {
  return ind == ZSQL_DATA_AT_EXEC || ind == ZSQL_DATA_AT_EXEC_NO_LENGTH || ind <= ZSQL_DATA_AT_EXEC;
}

void abort_dae(stmt *s) {
  s->dae_active = false;
  s->dae_list.clear();
  s->dae_pos = -1;
}

// How many times a statement is prepared again because schemas changed
// while it was prepared, as SQLite itself does before it gives up.
constexpr int schema_retries = 25;

// The statement of the caller that the authorizer checks while the client
// prepares it (client_preparing) or starts it.
struct checking_scope {
  con *c;
  checking_scope(con *owner, const sub_statement *sub, bool preparing) : c(owner) {
    c->checking = sub;
    c->client_preparing = preparing;
  }
  ~checking_scope() {
    c->checking = nullptr;
    c->client_preparing = false;
  }
  checking_scope(const checking_scope &) = delete;
  checking_scope &operator=(const checking_scope &) = delete;
};

// Prepares sub-statement k on the current connection generation. The
// schemas the statement names are attached first (as many as there is room
// for: a name "X.Y" may be an alias), so that it sees them as the first
// statement of a session would; what it reaches is checked once SQLite
// prepared it (qcl_reach.cc), and the names of the attached schemas are
// brought up to date (qcl_names.cc), after which a statement that met a
// name added since is prepared again. A statement that still fails while
// it or a TEMP view or trigger names schemas not attached (one made since
// the catalog was read, or one detached since) attaches them and is
// prepared again.
qcl_return_code prepare_sub(stmt *s, size_t k, handle_base *target) {
  con *c = s->owner;
  sub_statement &sub = s->subs[k];
  if (sub.st != nullptr && sub.gen == c->generation) return ZSQL_SUCCESS;
  if (sub.st != nullptr) {
    sqlite3_finalize(sub.st);
    sub.st = nullptr;
  }
  release_stand_ins(c);
  diag_record limit;
  bool no_room = false;
  if (!sub.qualifiers.empty() && attach_schemas(c, sub.qualifiers, limit, false, no_room) < 0) {
    set_record(target, limit);
    return ZSQL_ERROR;
  }
  bool attach_tried = false;
  for (int attempt = 0;; attempt++) {
    const char *tail = nullptr;
    int rc;
    {
      checking_scope checking(c, &sub, true);
      c->reach.clear();
      rc = sqlite3_prepare_v3(c->db, sub.text.c_str(), (int)sub.text.size(), SQLITE_PREPARE_PERSISTENT, &sub.st,
                              &tail);
    }
    if (rc == SQLITE_OK) {
      while (tail && *tail && std::isspace((unsigned char)*tail)) tail++;
      qcl_return_code checked = ZSQL_SUCCESS;
      if (tail && *tail)
        checked = set_error(target, "42000", E_GENERAL, "Unexpected text after the statement: " + std::string(tail));
      else if (sub.st == nullptr)  // only a comment
        checked = set_error(target, "42000", E_GENERAL, "Empty statement");
      else
        checked = check_reach(c, sub, target);
      if (checked == ZSQL_SUCCESS) {
        int names = refresh_names(c);
        if (names < 0) {
          checked = set_error(target, "HY000", E_SCHEMA, "Cannot read the names of the schemas the session reaches");
        } else if (names > 0) {
          sqlite3_finalize(sub.st);
          sub.st = nullptr;
          if (attempt < schema_retries) continue;
          checked = set_error(target, "HY000", E_PREPARE_AGAIN,
                              "The schemas changed while the statement was prepared: run it again");
        }
      }
      if (checked != ZSQL_SUCCESS) {
        sqlite3_finalize(sub.st);
        sub.st = nullptr;
        return checked;
      }
      sub.kind = std::move(c->reach.kind);
      sub.gen = c->generation;
      return ZSQL_SUCCESS;
    }
    diag_record r = sqlite_error_record(c->db, rc);
    // ALTER TABLE of a name only another schema has: SQLite met its stand-in
    // (qcl_names.cc) before the authorizer could refuse it as unknown.
    if (sub.verb == verb_kind::alter_table && sub.target_schema.empty() && is_stopped_name(c, sub.target_table) &&
        !is_local_table(c, sub.target_table))
      r = unknown_object(SQLITE_ALTER_TABLE, sub.target_table);
    // Schemas the statement or a TEMP view or trigger names that are not
    // attached yet: attached, then the statement is prepared again.
    if (!attach_tried && r.native != E_ACCESS) {
      attach_tried = true;
      std::vector<std::string> names = sub.qualifiers;
      temp_qualifiers(c, nullptr, names);
      diag_record error;
      bool full = false;
      int attached = attach_schemas(c, names, error, true, full);
      if (attached < 0) r = error;
      if (attached > 0) continue;
      if (full) {
        no_room = true;
        limit = error;
      }
    }
    // A schema it names found no room: that is why it failed.
    set_record(target, no_room ? limit : r);
    return ZSQL_ERROR;
  }
}

column_info special_column(special_kind kind) {
  if (kind == special_kind::scope_identity) return int_column("SCOPE_IDENTITY", ZSQL_BIGINT);
  return text_column("SVR_VERSION", (qcl_length)server_version_text().size());
}

// An integer or double parameter, read from its (possibly unaligned) buffer.
template <typename T>
qcl_return_code fixed_param(stmt *s, const char *buf, param_value &v) {
  if (buf == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  T x;
  std::memcpy(&x, buf, sizeof x);
  if (std::is_floating_point<T>::value) {
    v.kind = CELL_REAL;
    v.d = (double)x;
  } else {
    v.kind = CELL_INT;
    v.i = (int64_t)x;
  }
  return ZSQL_SUCCESS;
}

// Converts a bound parameter into a value; data-at-execution parameters are
// listed instead.
qcl_return_code collect_param(stmt *s, size_t i, bool &needs_data) {
  param_binding &pb = s->params[i];
  param_value &v = s->values[i];
  v = param_value();
  needs_data = false;
  qcl_length ind;
  bool have_ind = pb.indicator != nullptr;
  if (have_ind)
    ind = *pb.indicator;
  else
    ind = ZSQL_NTS;
  if (have_ind && ind == ZSQL_NULL_DATA) return ZSQL_SUCCESS;
  if (have_ind && is_dae(ind)) {
    needs_data = true;
    s->dae_total[i] = ind <= ZSQL_DATA_AT_EXEC - 1 ? ZSQL_DATA_AT_EXEC - ind : -1;
    v.kind = (pb.c_type == ZSQL_C_BINARY) ? CELL_BLOB : CELL_TEXT;
    return ZSQL_SUCCESS;
  }
  if (ind < 0 && ind != ZSQL_NTS)
    return set_error(s, "HY090", E_INVALID_ARGUMENT,
                     "Invalid string or buffer length for parameter " + std::to_string(i + 1));
  const char *buf = static_cast<const char *>(pb.buffer);
  switch (pb.c_type) {
    case ZSQL_C_CHAR:
    case ZSQL_C_LONG_CHAR:
    case ZSQL_C_BINARY: {
      size_t len;
      if (buf == nullptr) {
        if (ind > 0) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
        len = 0;
        buf = "";
      } else if (ind == ZSQL_NTS) {
        if (!have_ind && pb.buffer_length > 0)
          len = pb.c_type == ZSQL_C_BINARY ? (size_t)pb.buffer_length : strnlen(buf, (size_t)pb.buffer_length);
        else
          len = std::strlen(buf);
      } else {
        len = (size_t)ind;
      }
      if (pb.c_type == ZSQL_C_BINARY) {
        v.kind = CELL_BLOB;
        v.bytes.assign(buf, len);
      } else {
        v.kind = CELL_TEXT;
        if (!to_utf8(effective_charset(s->owner), buf, len, v.bytes))
          return set_error(s, "22021", E_CHARSET, "Character not in repertoire in parameter " + std::to_string(i + 1));
      }
      return ZSQL_SUCCESS;
    }
    case ZSQL_C_INT:
      return fixed_param<int32_t>(s, buf, v);
    case ZSQL_C_BIGINT:
      return fixed_param<int64_t>(s, buf, v);
    case ZSQL_C_DOUBLE:
      return fixed_param<double>(s, buf, v);
    default:
      return set_error(s, "HY003", E_TYPE, "Program type out of range for parameter " + std::to_string(i + 1));
  }
}

void bind_values(stmt *s, const sub_statement &sub) {
  sqlite3_stmt *st = sub.st;
  int count = sqlite3_bind_parameter_count(st);
  for (int j = 0; j < sub.nparams && j < count; j++) {
    const param_value &v = s->values[(size_t)(sub.first_param + j)];
    int idx = j + 1;
    switch (v.kind) {
      case CELL_INT: sqlite3_bind_int64(st, idx, v.i); break;
      case CELL_REAL: sqlite3_bind_double(st, idx, v.d); break;
      case CELL_TEXT: sqlite3_bind_text64(st, idx, v.bytes.data(), v.bytes.size(), SQLITE_STATIC, SQLITE_UTF8); break;
      case CELL_BLOB: sqlite3_bind_blob64(st, idx, v.bytes.data(), v.bytes.size(), SQLITE_STATIC); break;
      default: sqlite3_bind_null(st, idx); break;
    }
  }
}

// Copies the values of input/output parameters back into their buffers,
// never past a buffer's length.
qcl_return_code write_outputs(stmt *s) {
  qcl_return_code rc = ZSQL_SUCCESS;
  for (size_t i = 0; i < s->params.size() && i < s->values.size(); i++) {
    param_binding &pb = s->params[i];
    if (!pb.bound || pb.direction != ZSQL_PARAM_INPUT_OUTPUT || pb.buffer == nullptr) continue;
    const param_value &v = s->values[i];
    if (v.kind == CELL_NULL) {
      if (pb.indicator) *pb.indicator = ZSQL_NULL_DATA;
      continue;
    }
    switch (pb.c_type) {
      case ZSQL_C_CHAR:
      case ZSQL_C_LONG_CHAR:
      case ZSQL_C_BINARY: {
        std::string out;
        if (v.kind == CELL_INT) out = std::to_string(v.i);
        else if (v.kind == CELL_REAL) out = std::to_string(v.d);
        else if (v.kind == CELL_TEXT && pb.c_type != ZSQL_C_BINARY)
          from_utf8(effective_charset(s->owner), v.bytes.data(), v.bytes.size(), out);
        else out = v.bytes;
        if (pb.buffer_length <= 0) break;
        size_t room = (size_t)pb.buffer_length - (pb.c_type == ZSQL_C_BINARY ? 0 : 1);
        size_t n = std::min(out.size(), room);
        std::memmove(pb.buffer, out.data(), n);
        if (pb.c_type != ZSQL_C_BINARY) static_cast<char *>(pb.buffer)[n] = '\0';
        if (pb.indicator) *pb.indicator = (qcl_length)n;
        if (n < out.size()) rc = warn_truncated(s);
        break;
      }
      case ZSQL_C_INT: {
        int32_t x = (int32_t)(v.kind == CELL_REAL ? (int64_t)v.d : v.i);
        std::memcpy(pb.buffer, &x, sizeof x);
        if (pb.indicator) *pb.indicator = sizeof x;
        break;
      }
      case ZSQL_C_BIGINT: {
        int64_t x = v.kind == CELL_REAL ? (int64_t)v.d : v.i;
        std::memcpy(pb.buffer, &x, sizeof x);
        if (pb.indicator) *pb.indicator = sizeof x;
        break;
      }
      case ZSQL_C_DOUBLE: {
        double x = v.kind == CELL_INT ? (double)v.i : v.d;
        std::memcpy(pb.buffer, &x, sizeof x);
        if (pb.indicator) *pb.indicator = sizeof x;
        break;
      }
      default: break;
    }
  }
  return rc;
}

// The innermost savepoint of the open transaction named `name` (SQLite
// compares the names in any letter case); -1 when there is none.
ptrdiff_t savepoint_index(const con *c, const std::string &name) {
  for (size_t i = c->savepoints.size(); i-- > 0;)
    if (iequals(c->savepoints[i], name)) return (ptrdiff_t)i;
  return -1;
}

// True when the statement ends the open transaction: COMMIT and END do; a
// RELEASE only of the outermost savepoint of a transaction that SAVEPOINT
// opened (SQLite commits then), never of one inside it or inside BEGIN. (In
// manual-commit mode the client's BEGIN always comes first.)
bool ends_open_transaction(const con *c, const sub_statement &sub) {
  if (sqlite3_get_autocommit(c->db)) return false;
  if (sub.kind.transaction == transaction_op::commit) return true;
  return sub.kind.savepoint == savepoint_op::release && c->savepoint_began && savepoint_index(c, sub.kind.savepoint_name) == 0;
}

// Follows the savepoints SQLite keeps for the open transaction after a
// statement (`ran`: it succeeded); `was_autocommit`: no transaction was
// open before it.
void note_savepoints(con *c, const sub_statement &sub, bool was_autocommit, bool ran) {
  using op = savepoint_op;
  if (sqlite3_get_autocommit(c->db)) {
    c->savepoints.clear();
    c->savepoint_began = false;
    return;
  }
  if (!ran) return;
  ptrdiff_t at = sub.kind.savepoint == op::none ? -1 : savepoint_index(c, sub.kind.savepoint_name);
  switch (sub.kind.savepoint) {
    case op::open:
      if (was_autocommit) {
        c->savepoints.clear();
        c->savepoint_began = true;
      }
      c->savepoints.push_back(sub.kind.savepoint_name);
      break;
    case op::release:
      if (at >= 0) c->savepoints.resize((size_t)at);
      break;
    case op::roll_back_to:
      if (at >= 0) c->savepoints.resize((size_t)at + 1);
      break;
    case op::none: break;
  }
}

// A statement's work under a transaction or a savepoint of the client's own,
// which ends with the statement. In autocommit mode a statement that writes
// runs in a transaction of the client's own while other schemas are attached
// (a TEMP trigger may write another schema: it commits in all of them or in
// none), and so does one that writes and returns rows; inside the open
// transaction, one that writes and returns rows runs in a savepoint. SQLite
// runs such a statement's changes at its first step and keeps them when the
// statement is reset, as the client does when it stops reading its rows:
// whatever failed, its work is undone, and no work and no lock of it
// outlives the statement.
struct own_work {
  con *c;
  bool transaction = false;
  bool savepoint = false;

  // Before the statement's first step.
  void open(const sub_statement &sub) {
    if (transaction || savepoint || sub.kind.transaction != transaction_op::none || sub.kind.savepoint != savepoint_op::none ||
        sub.vacuum || sqlite3_stmt_readonly(sub.st))
      return;
    bool returns_rows = sqlite3_column_count(sub.st) > 0;
    if (sqlite3_get_autocommit(c->db)) {
      if (returns_rows || !c->attached.empty()) transaction = exec_internal(c, "BEGIN") == SQLITE_OK;
    } else if (returns_rows) {
      savepoint = exec_internal(c, "SAVEPOINT \"QK$STATEMENT\"") == SQLITE_OK;
    }
  }
  // After a failure: nothing of the statement stays (unless SQLite ended the
  // transaction already, which undid it).
  void undo() noexcept {
    if (!sqlite3_get_autocommit(c->db)) {
      if (transaction) {
        exec_internal(c, "ROLLBACK");
      } else if (savepoint) {
        exec_internal(c, "ROLLBACK TO \"QK$STATEMENT\"");
        exec_internal(c, "RELEASE \"QK$STATEMENT\"");
      }
    }
    transaction = savepoint = false;
  }
  // After the statement succeeded: its transaction commits. A COMMIT that
  // SQLite refuses (a deferred foreign key) leaves the transaction open: the
  // statement fails with that error, and nothing of it stays.
  qcl_return_code keep(handle_base *target) {
    bool open = !sqlite3_get_autocommit(c->db);
    if (savepoint && open) exec_internal(c, "RELEASE \"QK$STATEMENT\"");
    savepoint = false;
    if (transaction && open && commit_open(c, target) != ZSQL_SUCCESS) {
      undo();
      return ZSQL_ERROR;
    }
    transaction = false;
    return ZSQL_SUCCESS;
  }
};

// Runs one sub-statement into `rs`; false on failure (error in rs). The
// last statement of a text may leave its result open (read as its cursor
// reaches the rows); the others run to their end here, in order.
bool run_sub(stmt *s, size_t k, result_set &rs) {
  con *c = s->owner;
  sub_statement &sub = s->subs[k];
  auto fail_with = [&](handle_base *h) {
    rs.failed = true;
    rs.error = h->diags.empty() ? make_record("HY000", E_GENERAL, "Statement failed") : h->diags[0];
    return false;
  };
  switch (sub.special) {
    case special_kind::set_schema:
      if (switch_schema(c, sub.special_arg, s) != ZSQL_SUCCESS) return fail_with(s);
      return true;
    case special_kind::scope_identity: {
      rs = make_virtual_result({special_column(sub.special)});
      add_int(rs, c->has_identity ? &c->last_identity : nullptr);
      return true;
    }
    case special_kind::server_version: {
      rs = make_virtual_result({special_column(sub.special)});
      std::string v = server_version_text();
      add_text(rs, &v);
      return true;
    }
    case special_kind::probe:
      // Answered without touching any table: a live session has no such table.
      rs.failed = true;
      rs.error = make_record("42S02", E_SQLITE_BASE - SQLITE_ERROR,
                             "no such table: QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706");
      return false;
    case special_kind::kill_session:
      c->dead = true;
      return true;
    case special_kind::table_list:
      if (list_local_tables(c, sub.special_arg, rs, s) != ZSQL_SUCCESS) return fail_with(s);
      return true;
    case special_kind::none: break;
  }
  if (sqlite3_get_autocommit(c->db)) {  // no transaction, no savepoint
    c->savepoints.clear();
    c->savepoint_began = false;
  }
  if (prepare_sub(s, k, s) != ZSQL_SUCCESS) return fail_with(s);
  // In manual-commit mode every statement runs in the open transaction,
  // SAVEPOINT, RELEASE and ROLLBACK TO included: only the script's own
  // BEGIN, COMMIT, END and ROLLBACK open or end one themselves (and VACUUM
  // runs outside one).
  if (sub.kind.transaction == transaction_op::none && !sub.vacuum && begin_implicit(c, s) != ZSQL_SUCCESS)
    return fail_with(s);
  bool was_autocommit = sqlite3_get_autocommit(c->db);
  // A COMMIT over several schemas commits in all of them or in none. Only
  // the statement that ends the transaction commits: a RELEASE inside it
  // commits nothing, and SQLite alone decides what its failure leaves.
  commit_watch watch;
  bool ends = ends_open_transaction(c, sub);
  if (ends && prepare_commit(c, s, watch) != ZSQL_SUCCESS) return fail_with(s);
  own_work own{c};
  bool last = k + 1 == s->subs.size();
  try {
    for (int attempt = 0;; attempt++) {
      if (attempt > 0 && prepare_sub(s, k, s) != ZSQL_SUCCESS) {
        own.undo();
        return fail_with(s);
      }
      own.open(sub);
      sqlite3_reset(sub.st);
      sqlite3_clear_bindings(sub.st);
      bind_values(s, sub);
      // A pragma_* function runs its PRAGMA as the statement runs, checked
      // against the names of the session's objects; such a result is read
      // whole here, while the statement is checked.
      if (sub.pragma_function) know_objects(c);
      qcl_return_code ran;
      {
        checking_scope checking(c, &sub, false);
        ran = run_sqlite(c, sub, rs, last && !sub.pragma_function, s->cursor_type != ZSQL_CURSOR_FORWARD_ONLY);
      }
      mark_names_stale(c, sub.schema_changes);
      if (ran == ZSQL_SUCCESS) break;
      // SQLite prepared it again at its first step (a schema changed) and
      // met a name the client checks: the client prepares it itself, with
      // the same values and settings, before anything of it ran.
      if (attempt < schema_retries && rs.error.native == E_PREPARE_AGAIN) {
        sqlite3_finalize(sub.st);
        sub.st = nullptr;
        rs = result_set();
        rs.held.set_pool(&c->pool);
        continue;
      }
      if (ends) name_committed(c->db, watch, rs.error);
      own.undo();
      note_savepoints(c, sub, was_autocommit, false);
      rs.failed = true;
      return false;
    }
    note_savepoints(c, sub, was_autocommit, true);
    if (own.keep(s) != ZSQL_SUCCESS) return fail_with(s);
  } catch (...) {
    own.undo();
    throw;
  }
  if (sub.verb == verb_kind::create_table && sub.has_identity && sub.identity_seed != 1) {
    std::string schema = sub.identity_table_schema.empty() ? c->main_name : sub.identity_table_schema;
    std::string seq = "\"";
    for (char ch : schema) seq += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    seq += "\".sqlite_sequence";
    // only for a table this statement created (not one that existed already)
    std::string sql = "INSERT INTO " + seq + "(name, seq) SELECT ?1, ?2 WHERE NOT EXISTS (SELECT 1 FROM " + seq +
                      " WHERE name = ?1)";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, sub.identity_table.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 2, sub.identity_seed - 1);
      sqlite3_step(st);
      sqlite3_finalize(st);
    }
  }
  if (sub.verb == verb_kind::insert && rs.row_count > 0 && !sub.target_table.empty()) {
    int autoinc = 0;
    const char *schema = sub.target_schema.empty() ? nullptr : sub.target_schema.c_str();
    if (sqlite3_table_column_metadata(c->db, schema, sub.target_table.c_str(), "rowid", nullptr, nullptr, nullptr,
                                      nullptr, &autoinc) == SQLITE_OK &&
        autoinc) {
      c->has_identity = true;
      c->last_identity = sqlite3_last_insert_rowid(c->db);
      rs.insert_id = c->last_identity;
      rs.has_insert_id = true;
    }
  }
  return true;
}

qcl_return_code run_all(stmt *s) {
  s->results.clear();
  s->insert_id = 0;
  // What this text does must neither wait for nor change the connection's
  // open results.
  settle_streams(s->owner);
  // Room for every result first: once a statement ran, keeping its result
  // cannot fail.
  s->results.reserve(s->subs.size());
  for (size_t k = 0; k < s->subs.size(); k++) {
    result_set rs;
    rs.held.set_pool(&s->owner->pool);
    bool ok = run_sub(s, k, rs);
    if (rs.has_insert_id) s->insert_id = rs.insert_id;
    s->results.push_back(std::move(rs));
    if (!ok || s->owner->dead) break;
  }
  s->cur = 0;
  s->row = 0;
  s->gd_col = -1;
  // A statement of the text that failed fails the execution: the statements
  // before it keep their effect, the ones after it did not run.
  for (result_set &rs : s->results) {
    if (!rs.failed) continue;
    diag_record error = rs.error;
    s->results.clear();
    s->executed = false;
    set_record(s, error);
    return ZSQL_ERROR;
  }
  s->executed = true;
  if (s->results.empty()) return ZSQL_SUCCESS;
  result_set &first = s->results[0];
  qcl_return_code out = write_outputs(s);
  if (first.rc == ZSQL_NO_DATA && out == ZSQL_SUCCESS) return ZSQL_NO_DATA;
  return out;
}

}  // namespace

// Reads the text of an identity column's declared type from the table's DDL
// ("INTEGER /*QK-IDENTITY BIGINT*/ PRIMARY KEY AUTOINCREMENT").
std::string identity_declared(sqlite3 *db, const char *schema, const char *table) {
  std::string sql = "SELECT sql FROM \"";
  for (const char *p = schema; *p; p++) sql += *p == '"' ? std::string("\"\"") : std::string(1, *p);
  sql += "\".sqlite_master WHERE type = 'table' AND name = ?";
  sqlite3_stmt *st = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return result;
  sqlite3_bind_text(st, 1, table, -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_ROW) {
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    const char *mark = text ? std::strstr(text, "/*QK-IDENTITY ") : nullptr;
    if (mark) {
      const char *end = std::strstr(mark, "*/");
      if (end) result.assign(mark + 14, end);
    }
  }
  sqlite3_finalize(st);
  return result;
}

void finalize_sqlite(stmt *s) {
  end_streams(s, true);
  for (sub_statement &sub : s->subs) {
    if (sub.st) sqlite3_finalize(sub.st);
    sub.st = nullptr;
  }
}

void reset_results(stmt *s) {
  s->results.clear();
  s->executed = false;
  s->cur = 0;
  s->row = 0;
  s->gd_col = -1;
  abort_dae(s);
}

void describe_sqlite(con *c, sqlite3_stmt *st, std::vector<column_info> &cols) {
  int n = sqlite3_column_count(st);
  cols.clear();
  cols.reserve((size_t)n);
  for (int i = 0; i < n; i++) {
    column_info col;
    const char *name = sqlite3_column_name(st, i);
    col.name = name ? name : "";
    const char *decl = sqlite3_column_decltype(st, i);
    const char *table = sqlite3_column_table_name(st, i);
    const char *dbname = sqlite3_column_database_name(st, i);
    const char *origin = sqlite3_column_origin_name(st, i);
    if (decl != nullptr) {
      col.type = type_from_declared(decl);
      col.has_declared_type = true;
    } else {
      col.type = type_for_expression();
    }
    if (table != nullptr && origin != nullptr) {
      col.table_name = table;
      col.schema_name = dbname ? dbname : "";
      int notnull = 0, pk = 0, autoinc = 0;
      if (sqlite3_table_column_metadata(c->db, dbname, table, origin, nullptr, nullptr, &notnull, &pk, &autoinc) ==
          SQLITE_OK) {
        col.nullable = notnull ? ZSQL_NO_NULLS : ZSQL_NULLABLE;
        if (autoinc) {
          col.auto_unique = true;
          col.nullable = ZSQL_NO_NULLS;
          internal_scope internal(c);
          std::string declared = identity_declared(c->db, dbname ? dbname : "main", table);
          if (!declared.empty()) col.type = type_from_declared(declared.c_str());
        }
      }
    }
    cols.push_back(std::move(col));
  }
}

void refine_expression_columns(result_set &rs) {
  size_t ncols = rs.cols.size();
  std::vector<bool> refine(ncols, false);
  bool any_column = false;
  for (size_t j = 0; j < ncols; j++) any_column |= refine[j] = !rs.cols[j].has_declared_type;
  if (!any_column) return;
  std::vector<bool> any(ncols, false), ints(ncols, true), reals(ncols, true), blobs(ncols, true);
  std::vector<size_t> longest(ncols, 0);
  std::vector<cell> row(ncols);
  char number[number_text_max];
  for (int64_t r = 0; r < rs.held.count(); r++) {
    rs.held.unpack(r, row.data(), ncols);
    for (size_t j = 0; j < ncols; j++) {
      const cell &c = row[j];
      if (!refine[j] || c.type == CELL_NULL) continue;
      any[j] = true;
      if (c.type != CELL_INT) ints[j] = false;
      if (c.type != CELL_INT && c.type != CELL_REAL) reals[j] = false;
      if (c.type != CELL_BLOB) blobs[j] = false;
      size_t len;
      if (c.type == CELL_TEXT) {
        len = 0;
        for (uint32_t b = 0; b < c.len; b++)
          if (((unsigned char)c.p[b] & 0xc0) != 0x80) len++;
      } else if (c.type == CELL_BLOB) {
        len = c.len;
      } else {
        len = number_text(rs.cols[j], c, number);
      }
      longest[j] = std::max(longest[j], len);
    }
  }
  for (size_t j = 0; j < ncols; j++) {
    if (!refine[j] || !any[j]) continue;
    column_info &col = rs.cols[j];
    size_t n = std::max<size_t>(longest[j], 1);
    if (ints[j]) col.type = make_type(ZSQL_BIGINT, 0, 0);
    else if (reals[j]) col.type = make_type(ZSQL_DOUBLE, 0, 0);
    else if (blobs[j]) col.type = longest[j] > 8188 ? make_type(ZSQL_BLOB, 0, 0) : make_type(ZSQL_VARBINARY, (qcl_length)n, 0);
    else col.type = longest[j] > 8188 ? make_type(ZSQL_CLOB, 0, 0) : make_type(ZSQL_VARCHAR, (qcl_length)n, 0);
  }
  rs.unpacked_row = 0;
}

namespace {

int64_t now_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// True when the open transaction has read a schema and written none (TEMP
// and the names database, the session's own, aside: the client writes names
// there as a statement attaches a schema).
bool has_only_read(sqlite3 *db) {
  bool read = false, written = false;
  each_schema(db, [&](const char *, int state) {
    read = read || state == SQLITE_TXN_READ;
    written = written || state == SQLITE_TXN_WRITE;
  });
  return read && !written;
}

// A schema that has no snapshot yet, and its log's counter before the step
// that may take one.
struct unread_schema {
  std::string schema;
  uint32_t counter = 0;
  bool known = false;
};

// Before a step inside a transaction: the schemas it has not read yet (the
// step may take their snapshots). Their earlier snapshots, if any, ended.
std::vector<unread_schema> before_first_reads(con *c) {
  std::vector<unread_schema> out;
  if (sqlite3_get_autocommit(c->db)) {
    c->first_reads.clear();
    return out;
  }
  each_schema(c->db, [&](const char *name, int state) {
    if (state != SQLITE_TXN_NONE) return;
    c->first_reads.erase(std::remove_if(c->first_reads.begin(), c->first_reads.end(),
                                        [&](const con::first_read &r) { return r.schema == name; }),
                         c->first_reads.end());
    unread_schema u;
    u.schema = name;
    u.known = read_log_counter(c->db, name, u.counter);
    out.push_back(std::move(u));
  });
  return out;
}

// After the step: the schemas whose snapshot it took. A snapshot's counter
// is known when no session committed while the step took it (the counter
// read before and after is the same).
void after_first_reads(con *c, const std::vector<unread_schema> &unread) {
  for (const unread_schema &u : unread) {
    if (sqlite3_txn_state(c->db, u.schema.c_str()) == SQLITE_TXN_NONE) continue;
    uint32_t now = 0;
    bool known = u.known && read_log_counter(c->db, u.schema.c_str(), now) && now == u.counter;
    c->first_reads.push_back({u.schema, u.counter, known});
  }
}

// True when another session committed a change to a schema that the
// statement writes and the open transaction has read (and not written)
// since it took its snapshot: the log's counter moved past the snapshot's.
bool snapshot_stale(con *c, const std::vector<std::string> &writes) {
  for (const con::first_read &r : c->first_reads) {
    if (!r.known || !has_name(writes, r.schema) || sqlite3_txn_state(c->db, r.schema.c_str()) != SQLITE_TXN_READ)
      continue;
    uint32_t now = 0;
    if (read_log_counter(c->db, r.schema.c_str(), now) && now != r.counter) return true;
  }
  return false;
}

// The first step of a statement. SQLite waits (under the busy timeout) for
// another session's write lock when a transaction writes first; a
// transaction that has only read gets SQLITE_BUSY at once. The client waits
// for it the same way: the failed step wrote nothing (a statement takes its
// locks before it writes), and the transaction keeps its snapshot. When
// another session committed since the transaction read a schema that the
// statement writes, that snapshot is stale and the write can never go on:
// SQLite fails it with SQLITE_BUSY_SNAPSHOT once it has the lock, and the
// client fails it so at once, whoever holds the lock meanwhile (the
// transaction must run again: see qcl_diag.cc). A stale snapshot of a schema
// the statement only reads stops nothing. A transaction that holds a
// schema's write lock does not wait here, as in SQLite, where two could wait
// for each other. `writes`: the schemas the statement writes.
int first_step(con *c, sqlite3_stmt *st, const std::vector<std::string> &writes) {
  bool only_read = has_only_read(c->db);
  std::vector<unread_schema> unread = before_first_reads(c);
  int rc = sqlite3_step(st);
  if (!unread.empty()) after_first_reads(c, unread);
  if (!only_read || rc != SQLITE_BUSY) return rc;
  int64_t deadline = now_ms() + busy_timeout_ms;
  for (int delay = 1; rc == SQLITE_BUSY && has_only_read(c->db); delay = std::min(delay * 2, 50)) {
    if (snapshot_stale(c, writes)) return SQLITE_BUSY_SNAPSHOT;
    int64_t left = deadline - now_ms();
    if (left <= 0 || (c->interrupt_check != nullptr && c->interrupt_check() != 0)) break;
    sqlite3_reset(st);
    sqlite3_sleep((int)std::min<int64_t>(delay, left));
    rc = sqlite3_step(st);
  }
  return rc;
}

}  // namespace

qcl_return_code run_sqlite(con *c, const sub_statement &sub, result_set &rs, bool stream, bool keep) {
  sqlite3 *db = c->db;
  sqlite3_stmt *st = sub.st;
  verb_kind verb = sub.verb;
  int ncols = sqlite3_column_count(st);
  int64_t before = sqlite3_total_changes64(db);
  if (ncols > 0) {
    describe_sqlite(c, st, rs.cols);
    // Columns without a declared type are described from their values, so
    // such a result is read whole; so is the result of a statement that
    // writes, whose transaction must end here.
    bool open = stream && sqlite3_stmt_readonly(st);
    for (const column_info &col : rs.cols) open = open && col.has_declared_type;
    start_rows(rs, st, open ? keep : true, first_step(c, st, sub.kind.writes));
    if (!open) read_rest(rs);
    if (rs.stream_failed) {  // the statement let go already
      rs.error = rs.stream_error;
      return ZSQL_ERROR;
    }
    rs.row_count = rs.complete ? rs.nrows : -1;
    if (!open) refine_expression_columns(rs);
    return ZSQL_SUCCESS;
  }
  int rc = first_step(c, st, sub.kind.writes);
  while (rc == SQLITE_ROW) rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) {
    rs.error = sqlite_error_record(db, rc);
    sqlite3_reset(st);
    return ZSQL_ERROR;
  }
  int64_t changes = sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
  bool dml = verb == verb_kind::insert || verb == verb_kind::update || verb == verb_kind::del;
  rs.row_count = dml ? changes : 0;
  if ((verb == verb_kind::update || verb == verb_kind::del) && changes == 0) rs.rc = ZSQL_NO_DATA;
  sqlite3_reset(st);
  return ZSQL_SUCCESS;
}

qcl_return_code prepare_text(stmt *s, const char *sql) {
  con *c = s->owner;
  reset_results(s);
  finalize_sqlite(s);
  s->subs.clear();
  s->markers.clear();
  s->pre_cols.clear();
  s->pre_described = false;
  s->prepared = false;
  if (sql == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  qcl_return_code rc = check_live(c, s);
  if (rc != ZSQL_SUCCESS) return rc;
  std::string text;
  if (!to_utf8(effective_charset(c), sql, std::strlen(sql), text))
    return set_error(s, "22021", E_CHARSET, "Character not in repertoire in the statement text");
  diag_record err;
  std::vector<sub_statement> subs;
  std::vector<marker_info> markers;
  if (!parse_sql_text(text, test_hooks_enabled(), subs, markers, err)) {
    set_record(s, err);
    return ZSQL_ERROR;
  }
  if (subs.empty()) return set_error(s, "42000", E_GENERAL, "Empty statement");
  s->text = std::move(text);
  s->subs = std::move(subs);
  s->markers = std::move(markers);
  if (s->params.size() < s->markers.size()) s->params.resize(s->markers.size());
  sub_statement &first = s->subs[0];
  if (first.special == special_kind::scope_identity || first.special == special_kind::server_version) {
    s->pre_cols.push_back(special_column(first.special));
  } else if (first.special == special_kind::none) {
    if (prepare_sub(s, 0, s) != ZSQL_SUCCESS) {
      s->subs.clear();
      s->markers.clear();
      return ZSQL_ERROR;
    }
    describe_sqlite(c, first.st, s->pre_cols);
  }
  s->pre_described = true;
  s->prepared = true;
  return ZSQL_SUCCESS;
}

qcl_return_code execute_prepared(stmt *s) {
  con *c = s->owner;
  reset_results(s);
  qcl_return_code rc = check_live(c, s);
  if (rc != ZSQL_SUCCESS) return rc;
  size_t n = s->markers.size();
  s->values.assign(n, param_value());
  s->dae_total.assign(n, -1);
  for (size_t i = 0; i < n; i++) {
    if (i >= s->params.size() || !s->params[i].bound)
      return set_error(s, "07002", E_NO_PARAMS,
                       "COUNT field incorrect: parameter " + std::to_string(i + 1) + " is not bound");
    bool needs = false;
    rc = collect_param(s, i, needs);
    if (rc != ZSQL_SUCCESS) return rc;
    if (needs) s->dae_list.push_back((int)i);
  }
  if (!s->dae_list.empty()) {
    s->dae_active = true;
    s->dae_pos = -1;
    return ZSQL_NEED_DATA;
  }
  return run_all(s);
}

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_prepare(qcl_stmt_handle h, const char *sql) {
  QCL_STMT_ENTRY("qcl_prepare", h);
  QCL_TRY
  return prepare_text(s, sql);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_exec_direct(qcl_stmt_handle h, const char *sql) {
  QCL_STMT_ENTRY("qcl_exec_direct", h);
  QCL_TRY
  qcl_return_code rc = prepare_text(s, sql);
  if (rc != ZSQL_SUCCESS) return rc;
  return execute_prepared(s);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_exec(qcl_stmt_handle h) {
  QCL_STMT_ENTRY("qcl_exec", h);
  QCL_TRY
  if (!s->prepared) return set_error(s, "HY010", E_SEQUENCE, "Function sequence error: no prepared statement");
  return execute_prepared(s);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_param_data(qcl_stmt_handle h, void **token) {
  QCL_STMT_ENTRY("qcl_param_data", h);
  QCL_TRY
  if (!s->dae_active) return set_error(s, "HY010", E_SEQUENCE, "Function sequence error: no data is needed");
  if (s->dae_pos >= 0) {
    // The parameter whose data was being sent is complete.
    size_t p = (size_t)s->dae_list[(size_t)s->dae_pos];
    param_value &v = s->values[p];
    if (s->dae_total[p] >= 0 && (qcl_length)v.bytes.size() != s->dae_total[p]) {
      qcl_length got = (qcl_length)v.bytes.size(), want = s->dae_total[p];
      abort_dae(s);
      return set_error(s, "22026", E_DATA_AT_EXEC,
                       "String data, length mismatch: parameter " + std::to_string(p + 1) + " announced " +
                           std::to_string((long long)want) + " bytes and received " + std::to_string((long long)got));
    }
    if (v.kind == CELL_TEXT) {
      std::string converted;
      if (!to_utf8(effective_charset(s->owner), v.bytes.data(), v.bytes.size(), converted)) {
        abort_dae(s);
        return set_error(s, "22021", E_CHARSET, "Character not in repertoire in parameter " + std::to_string(p + 1));
      }
      v.bytes.swap(converted);
    }
  }
  s->dae_pos++;
  if ((size_t)s->dae_pos < s->dae_list.size()) {
    size_t p = (size_t)s->dae_list[(size_t)s->dae_pos];
    if (token) *token = s->params[p].buffer;
    return ZSQL_NEED_DATA;
  }
  abort_dae(s);
  qcl_return_code rc = check_live(s->owner, s);
  if (rc != ZSQL_SUCCESS) return rc;
  return run_all(s);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_put_data(qcl_stmt_handle h, void *data, qcl_length length) {
  QCL_STMT_ENTRY("qcl_put_data", h);
  QCL_TRY
  if (!s->dae_active || s->dae_pos < 0)
    return set_error(s, "HY010", E_SEQUENCE, "Function sequence error: no parameter is waiting for data");
  if (length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  if (data == nullptr && length > 0) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  size_t p = (size_t)s->dae_list[(size_t)s->dae_pos];
  param_value &v = s->values[p];
  if (s->dae_total[p] >= 0 && (qcl_length)v.bytes.size() + length > s->dae_total[p]) {
    qcl_length want = s->dae_total[p];
    abort_dae(s);
    return set_error(s, "22026", E_DATA_AT_EXEC,
                     "String data, length mismatch: more than the " + std::to_string((long long)want) +
                         " bytes announced for parameter " + std::to_string(p + 1));
  }
  if (length > 0) v.bytes.append(static_cast<const char *>(data), (size_t)length);
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_more_results(qcl_stmt_handle h) {
  QCL_STMT_ENTRY("qcl_more_results", h);
  QCL_TRY
  if (!s->executed || s->cur + 1 >= s->results.size()) {
    if (s->executed) {
      s->results.clear();
      s->executed = false;
    }
    return ZSQL_NO_DATA;
  }
  s->cur++;
  s->row = 0;
  s->gd_col = -1;
  result_set &rs = s->results[s->cur];
  s->insert_id = rs.insert_id;
  if (rs.failed) {
    set_record(s, rs.error);
    // Nothing follows a failed statement.
    s->results.resize(s->cur + 1);
    return ZSQL_ERROR;
  }
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

// The rows affected by a statement without result columns, or the rows of
// a result: all of them are read first when its cursor scrolls; a
// forward-only result gives -1 until its last row was read.
extern "C" qcl_return_code qcl_row_count(qcl_stmt_handle h, qcl_length *count) {
  QCL_STMT_ENTRY("qcl_row_count", h);
  QCL_TRY
  if (count == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  result_set *rs = current_result(s);
  *count = -1;
  if (rs == nullptr) return ZSQL_SUCCESS;
  if (rs->cols.empty()) {
    *count = (qcl_length)rs->row_count;
    return ZSQL_SUCCESS;
  }
  if (rs->closed) return closed_cursor(s);
  *count = (qcl_length)rows_known(*rs);
  if (rs->stream_failed && *count >= 0) {
    *count = -1;
    set_record(s, rs->stream_error);
    return ZSQL_ERROR;
  }
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_close_cursor(qcl_stmt_handle h) {
  QCL_STMT_ENTRY("qcl_close_cursor", h);
  reset_results(s);
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_number_params(qcl_stmt_handle h, int16_t *count) {
  QCL_STMT_ENTRY("qcl_number_params", h);
  if (count == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  *count = (int16_t)std::min<size_t>(s->markers.size(), 32767);
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_bind_param(qcl_stmt_handle h, uint16_t param, int16_t direction, int16_t c_type,
                                          int16_t sql_type, qcl_length precision, int16_t scale, void *buffer,
                                          qcl_length buffer_length, qcl_length *indicator) {
  QCL_STMT_ENTRY("qcl_bind_param", h);
  QCL_TRY
  if (param == 0) return set_error(s, "07009", E_COLUMN_NUMBER, "Invalid descriptor index 0");
  if (direction != ZSQL_PARAM_INPUT && direction != ZSQL_PARAM_INPUT_OUTPUT)
    return set_error(s, "HY105", E_INVALID_ARGUMENT, "Invalid parameter type " + std::to_string(direction));
  switch (c_type) {
    case ZSQL_C_CHAR: case ZSQL_C_LONG_CHAR: case ZSQL_C_BINARY: case ZSQL_C_INT: case ZSQL_C_BIGINT: case ZSQL_C_DOUBLE:
      break;
    default:
      return set_error(s, "HY003", E_TYPE, "Program type out of range: " + std::to_string(c_type));
  }
  if (buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  if (s->params.size() < param) s->params.resize(param);
  param_binding &pb = s->params[param - 1u];
  pb.bound = true;
  pb.direction = direction;
  pb.c_type = c_type;
  pb.sql_type = sql_type;
  pb.precision = precision;
  pb.scale = scale;
  pb.buffer = buffer;
  pb.buffer_length = buffer_length;
  pb.indicator = indicator;
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_unbind_params(qcl_stmt_handle h) {
  QCL_STMT_ENTRY("qcl_unbind_params", h);
  for (param_binding &pb : s->params) pb = param_binding();
  return ZSQL_SUCCESS;
}
