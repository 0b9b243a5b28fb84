// Sessions: login and logout, the SQLite connection behind a session (the
// current schema's file opened under the schema's name, other schemas
// attached by name when a statement first names them), schema switching,
// transactions, and the connection and environment attributes.
#include "qcl_internal.h"
#include "qcl_server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace qcl {

namespace {

// SQLite attaches at most 10 databases to a connection besides its main
// one; the names database (qcl_names.cc) takes one of them.
constexpr size_t attach_limit = 9;

qcl_return_code exec_simple(con *c, const char *sql, handle_base *target) {
  int rc = exec_internal(c, sql);
  if (rc != SQLITE_OK) {
    set_record(target, sqlite_error_record(c->db, rc));
    return ZSQL_ERROR;
  }
  return ZSQL_SUCCESS;
}

bool attach(con *c, const std::string &schema) {
  // The names database comes before every schema in SQLite's order.
  if (!open_names(c)) return false;
  internal_scope internal(c);
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(c->db, "ATTACH DATABASE ? AS ?", -1, &st, nullptr) != SQLITE_OK) return false;
  std::string path = file_uri(schema_file(c->server_dir, schema));
  sqlite3_bind_text(st, 1, path.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  c->attached.push_back(schema);
  keep_log_files(c->db, schema.c_str());
  if (!watch_names(c, schema)) {
    // Its names could not all be stopped: the schema does not stay.
    detach_schema(c, schema);
    return false;
  }
  return true;
}

// SQLite's progress handler: the session's interrupt check is asked every
// few thousand steps of a statement the script runs (the client's own
// statements, such as the rollback at a request's end, always finish).
int interrupt_requested(void *p) {
  con *c = static_cast<con *>(p);
  return c->internal_statements == 0 && c->interrupt_check != nullptr && c->interrupt_check() != 0;
}

void watch_interrupts(con *c) {
  if (c->interrupt_check != nullptr)
    sqlite3_progress_handler(c->db, 4096, interrupt_requested, c);
  else
    sqlite3_progress_handler(c->db, 0, nullptr, nullptr);
}

}  // namespace

bool detach_schema(con *c, const std::string &schema) {
  std::string sql = "DETACH DATABASE " + quote_ident(schema);
  {
    internal_scope internal(c);
    if (sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  }
  c->attached.erase(std::find(c->attached.begin(), c->attached.end(), schema));
  forget_names(c, schema);
  c->generation++;
  return true;
}

namespace {

void finalize_all(con *c) {
  for (stmt *s : c->stmts) finalize_sqlite(s);
}

// True when nothing of the session stays in its connection's own state:
// its TEMP database reads as a new connection's, that is, it has no page
// (so no schema change, no free page and no object either): the session
// never wrote TEMP, whatever statement it used (a table, view, index,
// trigger or virtual table, ANALYZE statistics, even ones dropped or rolled
// back again). Read from SQLite, not from what the session's statements
// looked like. (A virtual table of the schema's file is the schema's, as
// every session of that schema sees it.)
bool leaves_nothing(con *c) {
  schema_db *d = c->files;
  internal_scope internal(c);
  if (d->temp_check == nullptr &&
      sqlite3_prepare_v3(c->db, "PRAGMA temp.page_count", -1, SQLITE_PREPARE_PERSISTENT, &d->temp_check, nullptr) !=
          SQLITE_OK)
    return false;
  bool clean = sqlite3_step(d->temp_check) == SQLITE_ROW && sqlite3_column_int64(d->temp_check, 0) == 0;
  sqlite3_reset(d->temp_check);
  return clean;
}

// Ends the session's use of its connection: kept for a later session when
// it is left as a new one would be.
void close_db(con *c) {
  if (c->files == nullptr) return;
  finalize_all(c);
  // Open work is rolled back when the connection closes.
  bool clean = sqlite3_get_autocommit(c->db) && leaves_nothing(c);
  while (clean && !c->attached.empty()) clean = detach_schema(c, c->attached.back());
  clean = close_names(c) && clean;
  sqlite3_progress_handler(c->db, 0, nullptr, nullptr);  // the next session sets its own
  release_schema_db(c->files, clean);
  c->files = nullptr;
  c->db = nullptr;
  c->attached.clear();
  c->generation++;
}

// Makes `schema` the session's main database.
qcl_return_code open_db(con *c, const std::string &schema, handle_base *target) {
  close_db(c);
  diag_record error;
  schema_db *d = open_schema_db(c, schema, error);
  if (d == nullptr) {
    set_record(target, error);
    return ZSQL_ERROR;
  }
  c->files = d;
  c->db = d->db;
  c->main_name = d->name;
  // SQLite's counters read as a new connection's: last_insert_rowid() by
  // SQLite itself, changes() and total_changes() by the client's own
  // functions, counted from here (qcl_files.cc).
  sqlite3_set_last_insert_rowid(c->db, 0);
  d->changes_base = sqlite3_total_changes64(c->db);
  watch_interrupts(c);
  // The TEMP size limit is set for every session, also on a kept connection
  // (the setting is read at each login).
  qcl_return_code r = limit_temp_size(c, target);
  if (r != ZSQL_SUCCESS) {
    close_db(c);
    return r;
  }
  c->schema = schema;
  c->generation++;
  return ZSQL_SUCCESS;
}

// A schema of a server made by other means than qkqcl-admin under a name
// SQLite or the client keeps for its own: never opened.
qcl_return_code refuse_reserved(handle_base *target, const std::string &name) {
  return set_error(target, "3F000", E_SCHEMA,
                   "Invalid schema name: " + name +
                       " is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)");
}

bool file_exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

void close_session(con *c) {
  close_db(c);
  c->logged_in = false;
  c->dead = false;
  c->has_identity = false;
  c->last_identity = 0;
  c->known_schemas.clear();
  c->known_stamp = catalog_stamp();
  c->pool.clear();  // results still held give their buffers back later
}

qcl_return_code begin_implicit(con *c, handle_base *target) {
  if (c->autocommit == ZSQL_AUTOCOMMIT_OFF && sqlite3_get_autocommit(c->db))
    return exec_simple(c, "BEGIN", target);
  return ZSQL_SUCCESS;
}

int exec_internal(con *c, const char *sql) noexcept {
  internal_scope internal(c);
  return sqlite3_exec(c->db, sql, nullptr, nullptr, nullptr);
}

qcl_return_code commit_open(con *c, handle_base *target) {
  commit_watch watch;
  if (prepare_commit(c, target, watch) != ZSQL_SUCCESS) return ZSQL_ERROR;
  int r = exec_internal(c, "COMMIT");
  if (r == SQLITE_OK) return ZSQL_SUCCESS;
  diag_record error = sqlite_error_record(c->db, r);
  name_committed(c->db, watch, error);
  set_record(target, error);
  return ZSQL_ERROR;
}

namespace {

// The server's schemas that a session can reach, read from its catalog as
// of `stamp` (read before): a schema written into the catalog by other means
// under a reserved name is none of them.
std::vector<std::string> read_schemas(con *c, const catalog_stamp &stamp) {
  server_facts facts;
  if (read_server(c->server_dir, facts).status != catalog_status::ok) return {};
  facts.schemas.erase(std::remove_if(facts.schemas.begin(), facts.schemas.end(), reserved_schema_name),
                      facts.schemas.end());
  c->known_schemas = facts.schemas;
  c->known_stamp = stamp;
  return facts.schemas;
}

}  // namespace

std::vector<std::string> list_schemas(con *c) { return read_schemas(c, read_catalog_stamp(c->server_dir)); }

std::string find_schema(con *c, const std::string &name, bool read_catalog) {
  for (int pass = 0; pass < 2; pass++) {
    for (const std::string &s : c->known_schemas)
      if (iequals(s, name)) return s;
    if (pass == 1) break;
    // A schema made since the catalog was read: read it again, unless it
    // has not changed since.
    catalog_stamp now = read_catalog_stamp(c->server_dir, c->known_stamp);
    if (!read_catalog && now == c->known_stamp) {
      c->known_stamp = now;  // the same catalog, perhaps settled since
      break;
    }
    read_schemas(c, now);
  }
  return std::string();
}

bool is_attached(const con *c, const std::string &schema) {
  if (iequals(schema, c->main_name)) return true;
  for (const std::string &a : c->attached)
    if (iequals(a, schema)) return true;
  return false;
}

int attach_schemas(con *c, const std::vector<std::string> &names, diag_record &error, bool read_catalog,
                   bool &no_room) {
  no_room = false;
  // The schemas the statement names: those attached already stay, the
  // others are found in the server's catalog (read at most once here).
  std::vector<std::string> needed, missing;
  bool catalog_read = false;
  for (const std::string &name : names) {
    if (iequals(name, c->main_name) || reserved_schema_name(name)) continue;
    auto at = std::find_if(c->attached.begin(), c->attached.end(),
                           [&](const std::string &a) { return iequals(a, name); });
    if (at != c->attached.end()) {
      needed.push_back(*at);
      continue;
    }
    std::string found;
    for (const std::string &s : c->known_schemas)
      if (iequals(s, name)) found = s;
    if (found.empty() && !catalog_read) {
      catalog_read = true;
      found = find_schema(c, name, read_catalog);
    }
    if (!found.empty() && std::find(missing.begin(), missing.end(), found) == missing.end()) {
      missing.push_back(found);
      needed.push_back(found);
    }
  }
  if (missing.empty()) return 0;
  settle_streams(c);
  int attached = 0;
  for (const std::string &schema : missing) {
    // Room for one more: the schema used longest ago that this statement
    // does not name and the open transaction does not hold goes.
    for (size_t i = 0; c->attached.size() >= attach_limit && i < c->attached.size();) {
      const std::string victim = c->attached[i];
      if (std::find(needed.begin(), needed.end(), victim) == needed.end() && detach_schema(c, victim)) continue;
      i++;
    }
    if (c->attached.size() >= attach_limit) {
      if (!no_room)
        error = make_record("54000", E_SCHEMA_LIMIT,
                            "Cannot reach schema " + schema + ": a session reaches at most " +
                                std::to_string(attach_limit) +
                                " schemas besides its current one at a time, and this statement or the open "
                                "transaction uses them all");
      no_room = true;
      continue;
    }
    if (!attach(c, schema)) {
      error = make_record("08001", E_SCHEMA, "Cannot open schema " + schema);
      return -1;
    }
    attached++;
  }
  // The schemas this statement uses count as used last.
  std::stable_partition(c->attached.begin(), c->attached.end(), [&](const std::string &a) {
    return std::find(needed.begin(), needed.end(), a) == needed.end();
  });
  return attached;
}

qcl_return_code switch_schema(con *c, const std::string &name, handle_base *target) {
  if (reserved_schema_name(name)) return refuse_reserved(target, name);
  std::string found = find_schema(c, name);
  if (found.empty()) return set_error(target, "3F000", E_SCHEMA, "Invalid schema name: " + name);
  if (found == c->main_name) return ZSQL_SUCCESS;
  if (!sqlite3_get_autocommit(c->db))
    return set_error(target, "25000", E_TRANSACTION_OPEN,
                     "The schema cannot be changed while a transaction is active");
  std::string previous = c->main_name;
  if (open_db(c, found, target) != ZSQL_SUCCESS) {
    diag_record keep = target->diags.empty() ? make_record("HY000", E_SCHEMA, "Cannot open schema") : target->diags[0];
    if (open_db(c, previous, target) != ZSQL_SUCCESS) c->dead = true;
    set_record(target, keep);
    return ZSQL_ERROR;
  }
  return ZSQL_SUCCESS;
}

std::string server_version_text() { return std::string("qkqcl embedded server 1.0.0 (SQLite ") + sqlite3_libversion() + ")"; }
std::string client_version_text() { return "qkqcl 1.0.0"; }
std::string server_info_text(const con *c) {
  return "qkqcl embedded server 1.0.0 on " + c->host + ":" + std::to_string(c->server_port) + ", SQLite " +
         sqlite3_libversion();
}

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_login(qcl_con_handle h, const char *server, const char *user, const char *password) {
  QCL_CON_ENTRY("qcl_login", h);
  QCL_TRY
  if (server == nullptr || user == nullptr || password == nullptr)
    return set_error(c, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  if (c->dead) close_session(c);  // a new login revives a dead session
  if (c->logged_in) return set_error(c, "08002", E_CONNECTED, "Connection already open");
  std::string text = server;
  std::string host = text;
  int port = 0;
  size_t colon = text.find(':');
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    std::string p = text.substr(colon + 1);
    if (!p.empty()) {
      char *end = nullptr;
      long v = std::strtol(p.c_str(), &end, 10);
      if (*end != '\0' || v < 0 || v > 65535 || !std::isdigit((unsigned char)p[0]))
        return set_error(c, "08001", E_PORT, "Invalid port in server name " + text);
      port = (int)v;
    }
  }
  if (!valid_host_name(host)) return set_error(c, "08001", E_SERVER, "Invalid server name " + host);
  std::string dir = server_directory(data_root(), host);
  // One read of the server's catalog: its port and the user's account.
  login_facts facts;
  catalog_result read = read_login(dir, user, facts);
  if (read.status != catalog_status::ok) return set_error(c, "08001", E_SERVER, catalog_failure_text(host, read));
  int wanted = port != 0 ? port : c->port;
  if (wanted != 0 && wanted != facts.port)
    return set_error(c, "08001", E_PORT,
                     "Cannot connect to server " + host + " on port " + std::to_string(wanted));
  if (!c->ssl_path.empty() && !file_exists(c->ssl_path))
    return set_error(c, "08001", E_SSL, "SSL path " + c->ssl_path + " does not exist");
  switch (check_password(dir, facts.found ? &facts.account : nullptr, password)) {
    case login_result::ok: break;
    case login_result::no_schema:
      return set_error(c, "3F000", E_NO_USER_SCHEMA, "The schema of user " + facts.account.name + " does not exist");
    case login_result::bad_login:
    default: return set_error(c, "28000", E_LOGIN, "Invalid user name or password");
  }
  if (reserved_schema_name(facts.account.name)) return refuse_reserved(c, facts.account.name);
  c->server_dir = dir;
  c->host = host;
  c->server_port = facts.port;
  c->user = facts.account.name;
  c->known_schemas.clear();
  c->known_stamp = catalog_stamp();
  if (open_db(c, c->user, c) != ZSQL_SUCCESS) return ZSQL_ERROR;
  c->logged_in = true;
  c->dead = false;
  c->has_identity = false;
  c->last_identity = 0;
  return ZSQL_SUCCESS;
  QCL_CATCH(c)
}

extern "C" qcl_return_code qcl_logout(qcl_con_handle h) {
  QCL_CON_ENTRY("qcl_logout", h);
  if (c->dead) {
    close_session(c);
    return ZSQL_SUCCESS;
  }
  if (!c->logged_in) return set_error(c, "08003", E_NOT_CONNECTED, "Connection not open");
  if (!sqlite3_get_autocommit(c->db))
    return set_error(c, "25000", E_TRANSACTION_OPEN, "Invalid transaction state: a transaction is active");
  close_session(c);
  return ZSQL_SUCCESS;
}

namespace {

qcl_return_code end_transaction(con *c, int16_t completion) {
  qcl_return_code rc = check_live(c, c);
  if (rc != ZSQL_SUCCESS) return rc;
  if (completion != ZSQL_COMMIT && completion != ZSQL_ROLLBACK)
    return set_error(c, "HY012", E_INVALID_ARGUMENT, "Invalid transaction operation code");
  if (sqlite3_get_autocommit(c->db)) return ZSQL_SUCCESS;  // nothing open
  settle_streams(c);
  if (completion == ZSQL_COMMIT) return commit_open(c, c);
  return exec_simple(c, "ROLLBACK", c);
}

}  // namespace

extern "C" qcl_return_code qcl_commit(qcl_con_handle h) {
  QCL_CON_ENTRY("qcl_commit", h);
  QCL_TRY
  return end_transaction(c, ZSQL_COMMIT);
  QCL_CATCH(c)
}

extern "C" qcl_return_code qcl_rollback(qcl_con_handle h) {
  QCL_CON_ENTRY("qcl_rollback", h);
  QCL_TRY
  return end_transaction(c, ZSQL_ROLLBACK);
  QCL_CATCH(c)
}

extern "C" qcl_return_code qcl_end_tran(int16_t handle_type, qcl_handle handle, int16_t completion) {
  QCL_HOOK("qcl_end_tran", handle_type, handle);
  if (handle_type == ZSQL_HANDLE_CON) {
    con *c = find_con(handle);
    if (c == nullptr) return ZSQL_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(c->mu);
    c->diags.clear();
    QCL_TRY
    return end_transaction(c, completion);
    QCL_CATCH(c)
  }
  if (handle_type == ZSQL_HANDLE_ENV) {
    env *e = find_env(handle);
    if (e == nullptr) return ZSQL_INVALID_HANDLE;
    // Threads sharing the environment each clear its records: no write when
    // there is nothing to clear.
    if (!e->diags.empty()) e->diags.clear();
    qcl_return_code result = ZSQL_SUCCESS;
    // Under the environment lock: another thread may be releasing one of
    // these connections.
    std::lock_guard<std::mutex> env_lock(env_mu);
    for (con *c : e->cons) {
      std::lock_guard<std::recursive_mutex> lock(c->mu);
      // A lost session fails like every call on it: its work is not committed.
      if (!c->logged_in && !c->dead) continue;
      if (end_transaction(c, completion) != ZSQL_SUCCESS) {
        if (!c->diags.empty()) set_record(e, c->diags[0]);
        result = ZSQL_ERROR;
      }
    }
    return result;
  }
  return ZSQL_INVALID_HANDLE;
}

// ---- connection attributes ----------------------------------------------

namespace {

// A text attribute value; a null value is refused.
bool text_value(void *value, int32_t length, std::string &out) {
  bool is_null;
  return text_argument(static_cast<const char *>(value), length, out, is_null) && !is_null;
}

qcl_return_code write_int(handle_base *h, void *value, int32_t v, int32_t *out_length) {
  if (value == nullptr) return set_error(h, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  std::memcpy(value, &v, sizeof v);
  if (out_length) *out_length = sizeof v;
  return ZSQL_SUCCESS;
}

qcl_return_code write_text(handle_base *h, void *value, int32_t buffer_length, const std::string &text,
                           int32_t *out_length) {
  if (value == nullptr) return set_error(h, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  if (buffer_length < 0) return set_error(h, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  bool cut = copy_text_out(text, static_cast<char *>(value), buffer_length);
  if (out_length) *out_length = (int32_t)text.size();
  return truncation_result(h, cut);
}

bool valid_charset(intptr_t v) { return v == ZSQL_CHARSET_UTF8 || v == ZSQL_CHARSET_GBK || v == 10; }

bool integer_attribute(int32_t attribute) {
  switch (attribute) {
    case ZSQL_ATTR_AUTOCOMMIT: case ZSQL_ATTR_LOGIN_TIMEOUT: case ZSQL_ATTR_CONNECTION_TIMEOUT:
    case ZSQL_ATTR_LOGIN_PORT: case ZSQL_ATTR_CHARSET:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" qcl_return_code qcl_set_con_attr(qcl_con_handle h, int32_t attribute, void *value, int32_t value_length) {
  QCL_CON_ENTRY("qcl_set_con_attr", h);
  QCL_TRY
  // Nothing is set on a lost session (switching autocommit on would not
  // commit its work): the call fails as every call on it does, until the
  // next logout or login.
  if (c->dead) return check_live(c, c);
  // Integers come by value (length 0, ZSQL_IS_INTEGER or a size), texts by
  // pointer (ZSQL_NTS or a length): a text given for an integer attribute is
  // refused rather than read as a number. The text attributes refuse
  // ZSQL_IS_INTEGER by their length check.
  if (value_length == ZSQL_NTS && integer_attribute(attribute))
    return set_error(c, "HY024", E_INVALID_ARGUMENT,
                     "Invalid attribute value: attribute " + std::to_string(attribute) + " takes an integer");
  intptr_t v = reinterpret_cast<intptr_t>(value);
  switch (attribute) {
    case ZSQL_ATTR_AUTOCOMMIT: {
      if (v != ZSQL_AUTOCOMMIT_ON && v != ZSQL_AUTOCOMMIT_OFF)
        return set_error(c, "HY024", E_INVALID_ARGUMENT, "Invalid attribute value");
      if (v == ZSQL_AUTOCOMMIT_ON && c->logged_in && !sqlite3_get_autocommit(c->db)) {
        // Switching autocommit on ends the open transaction.
        settle_streams(c);
        qcl_return_code rc = commit_open(c, c);
        if (rc != ZSQL_SUCCESS) return rc;
      }
      c->autocommit = (int)v;
      return ZSQL_SUCCESS;
    }
    case ZSQL_ATTR_LOGIN_TIMEOUT:
      c->login_timeout = (int)(v & 0xffff);
      return ZSQL_SUCCESS;
    case ZSQL_ATTR_CONNECTION_TIMEOUT:
      c->connection_timeout = (int)(v & 0xffff);
      return ZSQL_SUCCESS;
    case ZSQL_ATTR_LOGIN_PORT:
      if (v < 0 || v > 65535) return set_error(c, "HY024", E_INVALID_ARGUMENT, "Invalid port number");
      c->port = (int)v;
      return ZSQL_SUCCESS;
    case ZSQL_ATTR_CHARSET:
      if (!valid_charset(v)) return set_error(c, "HY024", E_INVALID_ARGUMENT, "Unknown character set");
      c->charset = (int)v;
      return ZSQL_SUCCESS;
    case ZSQL_ATTR_SSL_PATH: {
      std::string path;
      if (!text_value(value, value_length, path))
        return set_error(c, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
      if (c->logged_in) return set_error(c, "HY011", E_SEQUENCE, "Attribute cannot be set now");
      c->ssl_path = path;
      return ZSQL_SUCCESS;
    }
    case ZSQL_ATTR_SSL_PWD: {
      // Accepted before login and never kept: nothing here uses it.
      if (value == nullptr || (value_length < 0 && value_length != ZSQL_NTS))
        return set_error(c, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
      if (c->logged_in) return set_error(c, "HY011", E_SEQUENCE, "Attribute cannot be set now");
      c->ssl_pwd_given = true;
      return ZSQL_SUCCESS;
    }
    case ZSQL_ATTR_INTERRUPT_CHECK: {
      // A pointer to the check (value length: its size), or NULL to remove it.
      qcl_interrupt_check_fn check = nullptr;
      if (value != nullptr) {
        if (value_length != (int32_t)sizeof check)
          return set_error(c, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
        std::memcpy(&check, value, sizeof check);
      }
      c->interrupt_check = check;
      if (c->db != nullptr) watch_interrupts(c);
      return ZSQL_SUCCESS;
    }
    case ZSQL_ATTR_CONNECTION_DEAD:
    case ZSQL_ATTR_SERVER_INFO:
    case ZSQL_ATTR_SERVER_VERSION:
    case ZSQL_ATTR_CLIENT_VERSION:
    case ZSQL_ATTR_IN_TRANSACTION:
      return set_error(c, "HY092", E_INVALID_ATTRIBUTE, "Read-only attribute " + std::to_string(attribute));
    default:
      return set_error(c, "HY092", E_INVALID_ATTRIBUTE, "Invalid attribute identifier " + std::to_string(attribute));
  }
  QCL_CATCH(c)
}

extern "C" qcl_return_code qcl_get_con_attr(qcl_con_handle h, int32_t attribute, void *value, int32_t buffer_length,
                                            int32_t *out_length) {
  QCL_CON_ENTRY("qcl_get_con_attr", h);
  QCL_TRY
  switch (attribute) {
    case ZSQL_ATTR_AUTOCOMMIT: return write_int(c, value, c->autocommit, out_length);
    case ZSQL_ATTR_LOGIN_TIMEOUT: return write_int(c, value, c->login_timeout, out_length);
    case ZSQL_ATTR_CONNECTION_TIMEOUT: return write_int(c, value, c->connection_timeout, out_length);
    case ZSQL_ATTR_CONNECTION_DEAD: return write_int(c, value, (c->dead || !c->logged_in) ? 1 : 0, out_length);
    case ZSQL_ATTR_LOGIN_PORT: return write_int(c, value, c->logged_in ? c->server_port : c->port, out_length);
    case ZSQL_ATTR_CHARSET: return write_int(c, value, effective_charset(c), out_length);
    case ZSQL_ATTR_CLIENT_VERSION: return write_text(c, value, buffer_length, client_version_text(), out_length);
    case ZSQL_ATTR_SSL_PATH: return write_text(c, value, buffer_length, c->ssl_path, out_length);
    case ZSQL_ATTR_IN_TRANSACTION:
      // Whatever opened it: manual-commit mode or a BEGIN of the script's.
      return write_int(c, value, (c->logged_in && c->db != nullptr && !sqlite3_get_autocommit(c->db)) ? 1 : 0,
                       out_length);
    case ZSQL_ATTR_SERVER_VERSION:
    case ZSQL_ATTR_SERVER_INFO: {
      qcl_return_code rc = check_live(c, c);
      if (rc != ZSQL_SUCCESS) return rc;
      return write_text(c, value, buffer_length,
                        attribute == ZSQL_ATTR_SERVER_VERSION ? server_version_text() : server_info_text(c),
                        out_length);
    }
    case ZSQL_ATTR_SSL_PWD:
      return set_error(c, "HY092", E_INVALID_ATTRIBUTE, "The SSL password cannot be read");
    default:
      return set_error(c, "HY092", E_INVALID_ATTRIBUTE, "Invalid attribute identifier " + std::to_string(attribute));
  }
  QCL_CATCH(c)
}

extern "C" qcl_return_code qcl_set_env_attr(qcl_env_handle h, int32_t attribute, void *value, int32_t) {
  QCL_HOOK("qcl_set_env_attr", ZSQL_HANDLE_ENV, h);
  env *e = find_env(h);
  if (e == nullptr) return ZSQL_INVALID_HANDLE;
  e->diags.clear();
  QCL_TRY
  intptr_t v = reinterpret_cast<intptr_t>(value);
  if (attribute != ZSQL_ATTR_CHARSET)
    return set_error(e, "HY092", E_INVALID_ATTRIBUTE, "Invalid attribute identifier " + std::to_string(attribute));
  if (!valid_charset(v)) return set_error(e, "HY024", E_INVALID_ARGUMENT, "Unknown character set");
  e->charset = (int)v;
  return ZSQL_SUCCESS;
  QCL_CATCH(e)
}

extern "C" qcl_return_code qcl_get_env_attr(qcl_env_handle h, int32_t attribute, void *value, int32_t,
                                            int32_t *out_length) {
  QCL_HOOK("qcl_get_env_attr", ZSQL_HANDLE_ENV, h);
  env *e = find_env(h);
  if (e == nullptr) return ZSQL_INVALID_HANDLE;
  e->diags.clear();
  QCL_TRY
  if (attribute != ZSQL_ATTR_CHARSET)
    return set_error(e, "HY092", E_INVALID_ATTRIBUTE, "Invalid attribute identifier " + std::to_string(attribute));
  return write_int(e, value, e->charset, out_length);
  QCL_CATCH(e)
}
