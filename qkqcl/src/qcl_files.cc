// Schema files: the SQLite connections of sessions on the server's schema
// files. A session opens its current schema's file at login (or set schema)
// and attaches another schema when a statement first names it. A connection
// that its session leaves clean (no open transaction, no TEMP object,
// nothing attached, no statement) is kept by the process for the next
// session on the same file: a short request then opens no file and reads no
// schema again. The write-ahead log files of every schema are kept when a
// connection closes (persistent WAL), so that no session creates or deletes
// them; the log is emptied when its last connection closes.
#include "qcl_internal.h"
#include "qcl_server.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qcl {

namespace {

// Connections kept for later sessions, per process. Each holds its file
// descriptors (the file, its log and shared index) and its schema; its page
// cache is given back when it is kept.
constexpr size_t max_kept = 8;
// A checkpoint that restarts the log cuts it back to this size; the last
// connection to close empties it.
constexpr int log_size_limit = 4 * 1024 * 1024;

struct kept_connections {
  std::mutex mu;
  std::vector<schema_db *> idle;  // the one kept last at the end
  pid_t pid = 0;                  // the process that kept them
  bool exiting = false;
};

// Never destroyed: sessions of other threads may end while the process exits.
kept_connections &kept() {
  static kept_connections *k = new kept_connections();
  return *k;
}

void close_schema_db(schema_db *d) noexcept {
  if (d == nullptr) return;
  sqlite3_finalize(d->temp_check);
  sqlite3_close_v2(d->db);
  delete d;
}

// A child process must not use its parent's connections (their locks are
// the parent's): it forgets them without closing them.
void forget_inherited(kept_connections &k) {
  pid_t pid = getpid();
  if (k.pid == pid) return;
  k.idle.clear();
  k.pid = pid;
}

schema_db *take_kept(const std::string &path) {
  kept_connections &k = kept();
  std::lock_guard<std::mutex> lock(k.mu);
  forget_inherited(k);
  for (size_t i = k.idle.size(); i-- > 0;) {
    if (k.idle[i]->key != path) continue;
    schema_db *d = k.idle[i];
    k.idle.erase(k.idle.begin() + (ptrdiff_t)i);
    return d;
  }
  return nullptr;
}

// At exit the kept connections close, so that each schema's log is
// checkpointed and emptied for the next process.
__attribute__((destructor)) void close_kept_at_exit() {
  kept_connections &k = kept();
  std::vector<schema_db *> idle;
  {
    std::lock_guard<std::mutex> lock(k.mu);
    k.exiting = true;
    if (k.pid != getpid()) return;
    idle.swap(k.idle);
  }
  for (schema_db *d : idle) close_schema_db(d);
}

// changes() and total_changes() as a session sees them: SQLite counts for
// its connection, which the process may keep for later sessions; a session
// counts from when it took the connection. changes() is the count of the
// session's last INSERT, UPDATE or DELETE, 0 before its first: SQLite's
// count is that statement's once the session's total moved, and 0 when it
// did not (no statement of the session changed a row).
void session_changes(sqlite3_context *ctx, int, sqlite3_value **) {
  const schema_db *d = static_cast<const schema_db *>(sqlite3_user_data(ctx));
  sqlite3 *db = sqlite3_context_db_handle(ctx);
  sqlite3_result_int64(ctx, sqlite3_total_changes64(db) == d->changes_base ? 0 : sqlite3_changes64(db));
}

void session_total_changes(sqlite3_context *ctx, int, sqlite3_value **) {
  const schema_db *d = static_cast<const schema_db *>(sqlite3_user_data(ctx));
  sqlite3_result_int64(ctx, sqlite3_total_changes64(sqlite3_context_db_handle(ctx)) - d->changes_base);
}

bool add_session_counters(sqlite3 *db, schema_db *d) {
  const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
  return sqlite3_create_function_v2(db, "changes", 0, flags, d, session_changes, nullptr, nullptr, nullptr) ==
             SQLITE_OK &&
         sqlite3_create_function_v2(db, "total_changes", 0, flags, d, session_total_changes, nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
}

// "Cannot open schema S", with the system's reason when there is one.
diag_record cannot_open(const std::string &schema, int sys_errno) {
  std::string msg = "Cannot open schema " + schema;
  if (sys_errno != 0) msg += ": " + system_reason(sys_errno);
  return make_record("08001", E_SCHEMA, msg);
}

// No statement is left on the connection but the ones it keeps for itself.
bool only_own_statements(schema_db *d) {
  for (sqlite3_stmt *st = sqlite3_next_stmt(d->db, nullptr); st != nullptr; st = sqlite3_next_stmt(d->db, st))
    if (st != d->temp_check) return false;
  return true;
}

}  // namespace

std::string file_uri(const std::string &path) {
  std::string out = "file:";
  for (char ch : path) {
    if (ch == '%' || ch == '?' || ch == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", (unsigned char)ch);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "?mode=rw";
}

void keep_log_files(sqlite3 *db, const char *db_name) {
  int persist = 1;
  sqlite3_file_control(db, db_name, SQLITE_FCNTL_PERSIST_WAL, &persist);
  std::string sql = "PRAGMA " + quote_ident(db_name) + ".journal_size_limit=" + std::to_string(log_size_limit);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

schema_db *open_schema_db(con *c, const std::string &schema, diag_record &error) {
  std::string path = schema_file(c->server_dir, schema);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = cannot_open(schema, errno);
    return nullptr;
  }
  schema_db *d = take_kept(path);
  if (d != nullptr && (d->dev != st.st_dev || d->ino != st.st_ino)) {
    close_schema_db(d);  // the file was made again since
    d = nullptr;
  }
  if (d != nullptr) {
    d->owner = c;
    return d;
  }
  std::unique_ptr<schema_db> fresh(new schema_db());
  fresh->key = path;
  fresh->name = schema;
  fresh->dev = st.st_dev;
  fresh->ino = st.st_ino;
  int rc = sqlite3_open_v2(file_uri(path).c_str(), &fresh->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI |
                           SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = cannot_open(schema, fresh->db != nullptr ? sqlite3_system_errno(fresh->db) : 0);
    sqlite3_close_v2(fresh->db);
    return nullptr;
  }
  sqlite3 *db = fresh->db;
  sqlite3_db_config(db, SQLITE_DBCONFIG_MAINDBNAME, fresh->name.c_str());
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busy_timeout_ms);
  keep_log_files(db, fresh->name.c_str());
  if (sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
      !guard_connection(db, fresh.get()) || !add_system_objects(db, fresh.get()) ||
      !add_table_list(db, fresh.get()) ||
      !add_session_counters(db, fresh.get())) {
    error = make_record("08001", E_SCHEMA, "Cannot open schema " + schema + ": the session cannot be set up");
    sqlite3_close_v2(db);
    return nullptr;
  }
  fresh->owner = c;
  return fresh.release();
}

void release_schema_db(schema_db *d, bool reusable) noexcept {
  if (d == nullptr) return;
  d->owner = nullptr;
  if (reusable && sqlite3_get_autocommit(d->db) && only_own_statements(d)) {
    sqlite3_db_release_memory(d->db);
    kept_connections &k = kept();
    schema_db *oldest = nullptr;
    {
      std::lock_guard<std::mutex> lock(k.mu);
      forget_inherited(k);
      if (!k.exiting) {
        try {
          k.idle.push_back(d);
          d = nullptr;
          if (k.idle.size() > max_kept) {
            oldest = k.idle.front();
            k.idle.erase(k.idle.begin());
          }
        } catch (...) {
          // not kept: closed below
        }
      }
    }
    close_schema_db(oldest);
  }
  close_schema_db(d);
}

bool schema_reader::open(con *c, const std::string &schema) {
  if (iequals(schema, c->main_name)) {
    db = c->db;
    name = c->main_name;
    return true;
  }
  for (const std::string &a : c->attached) {
    if (!iequals(a, schema)) continue;
    db = c->db;
    name = a;
    return true;
  }
  std::string uri = file_uri(schema_file(c->server_dir, schema));
  own = true;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    return false;
  keep_log_files(db, "main");
  if (!guard_connection(db, nullptr)) return false;
  sqlite3_busy_timeout(db, busy_timeout_ms);
  name = "main";
  return true;
}

}  // namespace qcl
