// Servers on disk. A server is a directory <root>/<host> holding the catalog
// file "server.qkcat" (port, accounts, schemas) and one SQLite file per
// schema, "<SCHEMA>.db".
#include "qcl_server.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qcl {

namespace {

const char *const catalog_ddl =
    "CREATE TABLE server(key TEXT PRIMARY KEY, value TEXT);"
    "CREATE TABLE users(name TEXT PRIMARY KEY COLLATE NOCASE, salt BLOB NOT NULL,"
    " iterations INTEGER NOT NULL, hash BLOB NOT NULL);"
    "CREATE TABLE schemas(name TEXT PRIMARY KEY COLLATE NOCASE, owner TEXT);";

bool is_dir(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool make_dirs(const std::string &path, std::string &error) {
  std::string partial;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    if (!partial.empty() && !is_dir(partial) && mkdir(partial.c_str(), 0750) != 0 && errno != EEXIST) {
      error = "cannot create directory " + partial + ": " + std::strerror(errno);
      return false;
    }
    pos = next + 1;
  }
  return true;
}

// Owns an open SQLite handle.
struct db_handle {
  sqlite3 *db = nullptr;
  ~db_handle() {
    if (db) sqlite3_close_v2(db);
  }
};

// Opens a server's catalog for writing.
bool open_catalog(const std::string &server_dir, db_handle &h, std::string &error) {
  std::string path = catalog_file(server_dir);
  if (!is_file(path)) {
    error = "server does not exist";
    return false;
  }
  if (sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    error = "cannot open the server catalog: " + std::string(h.db ? sqlite3_errmsg(h.db) : "out of memory");
    return false;
  }
  sqlite3_busy_timeout(h.db, 5000);
  return true;
}

bool exec(sqlite3 *db, const char *sql, std::string &error) {
  char *msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : "SQLite error";
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// Creates an empty schema file (write-ahead log mode, 8 KiB pages); false
// when it exists. A scan reads its table a page at a time, each page a read
// from the file: twice SQLite's usual 4 KiB halves those reads, which makes
// a full scan of a large table markedly faster, while opening the file and
// reading its first rows cost little more. Files made before keep the page
// size they were made with.
bool create_schema_file(const std::string &path, std::string &error) {
  if (is_file(path)) {
    error = "schema file already exists";
    return false;
  }
  db_handle h;
  if (sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot create " + path;
    return false;
  }
  return exec(h.db, "PRAGMA page_size=8192; PRAGMA journal_mode=WAL;", error);
}

bool insert_schema(sqlite3 *db, const std::string &schema, const std::string &owner, std::string &error) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO schemas(name, owner) VALUES(?, ?)", -1, &st, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  sqlite3_bind_text(st, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
  if (owner.empty())
    sqlite3_bind_null(st, 2);
  else
    sqlite3_bind_text(st, 2, owner.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    error = (rc & 0xff) == SQLITE_CONSTRAINT ? "schema " + schema + " already exists" : sqlite3_errmsg(db);
    return false;
  }
  return true;
}

bool schema_exists(sqlite3 *db, const std::string &schema) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM schemas WHERE name = ?", -1, &st, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(st, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
  bool found = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return found;
}

bool random_bytes(uint8_t *out, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += (size_t)r;
  }
  return true;
}

}  // namespace

std::string data_root() {
  const char *root = std::getenv("QKQCL_DATA_ROOT");
  if (root != nullptr && *root != '\0') return root;
  return "/var/lib/qkqcl";
}

bool valid_host_name(const std::string &host) {
  if (host.empty() || host.size() > 128 || host[0] == '.') return false;
  for (unsigned char ch : host)
    if (!(std::isalnum(ch) || ch == '.' || ch == '-' || ch == '_')) return false;
  return true;
}

bool valid_object_name(const std::string &name) {
  if (name.empty() || name.size() > 128) return false;
  for (unsigned char ch : name)
    if (!(std::isalnum(ch) || ch == '_' || ch == '$' || ch == '#')) return false;
  return true;
}

std::string server_directory(const std::string &root, const std::string &host) { return root + "/" + host; }
std::string catalog_file(const std::string &server_dir) { return server_dir + "/server.qkcat"; }
std::string schema_file(const std::string &server_dir, const std::string &schema) {
  return server_dir + "/" + schema + ".db";
}

bool create_server(const std::string &root, const std::string &host, int port, std::string &error) {
  if (!valid_host_name(host)) {
    error = "invalid server name (letters, digits, '.', '-' and '_' only, not starting with '.')";
    return false;
  }
  if (port < 1 || port > 65535) {
    error = "invalid port (1 to 65535)";
    return false;
  }
  if (!make_dirs(root, error)) return false;
  std::string dir = server_directory(root, host);
  if (is_file(catalog_file(dir))) {
    error = "server " + host + " already exists";
    return false;
  }
  if (!is_dir(dir) && mkdir(dir.c_str(), 0700) != 0) {
    error = "cannot create directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  db_handle h;
  std::string path = catalog_file(dir);
  if (sqlite3_open_v2(path.c_str(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot create " + path;
    return false;
  }
  std::string sql = std::string("BEGIN;") + catalog_ddl + "INSERT INTO server VALUES('port', '" +
                    std::to_string(port) + "');COMMIT;";
  if (!exec(h.db, sql.c_str(), error)) {
    sqlite3_close_v2(h.db);
    h.db = nullptr;
    unlink(path.c_str());
    return false;
  }
  return true;
}

namespace {

// The server name and the schema or user name of an administration call;
// false, with `error` set, when one is not valid. A new schema or user (whose
// schema is named like it) takes no reserved name.
bool check_names(const std::string &host, const char *what, const std::string &name, bool creating,
                 std::string &error) {
  if (!valid_host_name(host)) {
    error = "invalid server name";
    return false;
  }
  if (!valid_object_name(name)) {
    error = std::string("invalid ") + what + " name (letters, digits, '_', '$' and '#' only, 1 to 128 characters)";
    return false;
  }
  if (creating && reserved_schema_name(name)) {
    error = std::string("invalid ") + what + " name " + name +
            ": MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas";
    return false;
  }
  return true;
}

}  // namespace

bool create_schema(const std::string &root, const std::string &host, const std::string &schema,
                   const std::string &owner, std::string &error) {
  if (!check_names(host, "schema", schema, true, error)) return false;
  std::string dir = server_directory(root, host);
  db_handle h;
  if (!open_catalog(dir, h, error)) return false;
  if (!exec(h.db, "BEGIN IMMEDIATE", error)) return false;
  if (!insert_schema(h.db, schema, owner, error)) {
    exec(h.db, "ROLLBACK", error);
    return false;
  }
  if (!create_schema_file(schema_file(dir, schema), error)) {
    std::string ignored;
    exec(h.db, "ROLLBACK", ignored);
    return false;
  }
  if (!exec(h.db, "COMMIT", error)) {
    unlink(schema_file(dir, schema).c_str());
    return false;
  }
  return true;
}

namespace {

// A fresh salt and the password's hash under it; false with `error` set.
bool hash_password(const std::string &password, uint8_t salt[16], uint8_t hash[32], std::string &error) {
  if (password.empty()) {
    error = "the password must not be empty";
    return false;
  }
  if (!random_bytes(salt, 16)) {
    error = "no random bytes for the salt";
    return false;
  }
  if (!pbkdf2_sha256(password, std::string(reinterpret_cast<char *>(salt), 16), pbkdf2_iterations, hash)) {
    error = "cannot compute the password hash";
    return false;
  }
  return true;
}

// Runs one statement of an account change with its parameters bound by
// `bind`; returns SQLite's result of the step and the rows it changed.
template <typename Bind>
int account_change(sqlite3 *db, const char *sql, Bind bind, int &changes) {
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bind(st);
  rc = sqlite3_step(st);
  sqlite3_finalize(st);
  changes = sqlite3_changes(db);
  return rc;
}

}  // namespace

bool create_user(const std::string &root, const std::string &host, const std::string &user,
                 const std::string &password, std::string &error) {
  if (!check_names(host, "user", user, true, error)) return false;
  std::string dir = server_directory(root, host);
  db_handle h;
  if (!open_catalog(dir, h, error)) return false;
  uint8_t salt[16], hash[32];
  if (!hash_password(password, salt, hash, error)) return false;
  if (!exec(h.db, "BEGIN IMMEDIATE", error)) return false;
  int changes = 0;
  int rc = account_change(h.db, "INSERT INTO users(name, salt, iterations, hash) VALUES(?, ?, ?, ?)",
                          [&](sqlite3_stmt *st) {
                            sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
                            sqlite3_bind_blob(st, 2, salt, sizeof salt, SQLITE_TRANSIENT);
                            sqlite3_bind_int64(st, 3, pbkdf2_iterations);
                            sqlite3_bind_blob(st, 4, hash, sizeof hash, SQLITE_TRANSIENT);
                          },
                          changes);
  std::memset(hash, 0, sizeof hash);
  std::string ignored;
  if (rc != SQLITE_DONE) {
    error = (rc & 0xff) == SQLITE_CONSTRAINT ? "user " + user + " already exists" : sqlite3_errmsg(h.db);
    exec(h.db, "ROLLBACK", ignored);
    return false;
  }
  // The user's own schema, named like the user (an existing one is kept).
  bool new_file = false;
  if (!schema_exists(h.db, user)) {
    if (!insert_schema(h.db, user, user, error) || !create_schema_file(schema_file(dir, user), error)) {
      exec(h.db, "ROLLBACK", ignored);
      return false;
    }
    new_file = true;
  }
  if (!exec(h.db, "COMMIT", error)) {
    if (new_file) unlink(schema_file(dir, user).c_str());
    return false;
  }
  return true;
}

namespace {

// Runs one change of an existing account; false, with `error` set, when the
// names are not valid, the change fails or there is no such user.
template <typename Bind>
bool change_existing_user(const std::string &root, const std::string &host, const std::string &user,
                          const char *sql, Bind bind, std::string &error) {
  if (!check_names(host, "user", user, false, error)) return false;
  db_handle h;
  if (!open_catalog(server_directory(root, host), h, error)) return false;
  int changes = 0;
  int rc = account_change(h.db, sql, bind, changes);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(h.db);
    return false;
  }
  if (changes == 0) {
    error = "no user " + user;
    return false;
  }
  return true;
}

}  // namespace

bool set_password(const std::string &root, const std::string &host, const std::string &user,
                  const std::string &password, std::string &error) {
  if (!check_names(host, "user", user, false, error)) return false;
  uint8_t salt[16], hash[32];
  if (!hash_password(password, salt, hash, error)) return false;
  bool changed = change_existing_user(root, host, user,
                                      "UPDATE users SET salt = ?, iterations = ?, hash = ? WHERE name = ?",
                                      [&](sqlite3_stmt *st) {
                                        sqlite3_bind_blob(st, 1, salt, sizeof salt, SQLITE_TRANSIENT);
                                        sqlite3_bind_int64(st, 2, pbkdf2_iterations);
                                        sqlite3_bind_blob(st, 3, hash, sizeof hash, SQLITE_TRANSIENT);
                                        sqlite3_bind_text(st, 4, user.c_str(), -1, SQLITE_TRANSIENT);
                                      },
                                      error);
  std::memset(hash, 0, sizeof hash);
  return changed;
}

bool drop_user(const std::string &root, const std::string &host, const std::string &user, std::string &error) {
  return change_existing_user(
      root, host, user, "DELETE FROM users WHERE name = ?",
      [&](sqlite3_stmt *st) { sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT); }, error);
}

namespace {

// Catalogs are read through one connection per server, kept open for the
// life of the process, so that a login neither opens the file nor parses its
// schema again, and reads the catalog once, with one prepared statement.
// SQLite sees what other connections (qkqcl-admin) committed at each read;
// a catalog file that was replaced (a server made again) is opened again.
// Only existing catalogs get a reader, and the process keeps at most
// max_readers of them (the least recently used goes first), so names of
// servers that do not exist cost nothing to remember.
struct catalog_reader {
  std::mutex mu;
  sqlite3 *db = nullptr;
  sqlite3_stmt *login = nullptr;  // the login's statement, prepared once
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t last_use = 0;  // under the table's lock

  ~catalog_reader() { close(); }
  void close() {
    sqlite3_finalize(login);
    login = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
  }
};

constexpr size_t max_readers = 32;

struct reader_table {
  std::mutex mu;
  std::map<std::string, std::shared_ptr<catalog_reader>> readers;
  uint64_t uses = 0;
};

// Never destroyed: threads may read at exit.
reader_table &readers() {
  static reader_table *t = new reader_table();
  return *t;
}

// The reader of a server whose catalog exists. A reader dropped from the
// table lives on until its last user lets it go.
std::shared_ptr<catalog_reader> reader_of(const std::string &server_dir) {
  reader_table &t = readers();
  std::lock_guard<std::mutex> lock(t.mu);
  auto it = t.readers.find(server_dir);
  if (it == t.readers.end()) {
    if (t.readers.size() >= max_readers) {
      auto oldest = t.readers.begin();
      for (auto r = t.readers.begin(); r != t.readers.end(); ++r)
        if (r->second->last_use < oldest->second->last_use) oldest = r;
      t.readers.erase(oldest);
    }
    it = t.readers.emplace(server_dir, std::make_shared<catalog_reader>()).first;
  }
  it->second->last_use = ++t.uses;
  return it->second;
}

catalog_result failed(catalog_status status, int sys_errno, int sqlite_code) {
  catalog_result r;
  r.status = status;
  r.sys_errno = sys_errno;
  r.sqlite_code = sqlite_code;
  return r;
}

// A failure of SQLite on the catalog: the system's reason when there is one.
catalog_result sqlite_failure(sqlite3 *db, int rc) {
  int sys = db != nullptr ? sqlite3_system_errno(db) : 0;
  int primary = rc & 0xff;
  if (sys != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM))
    return failed(catalog_status::unreadable, sys, rc);
  return failed(catalog_status::broken, 0, rc);
}

// Runs read(reader) on a server's catalog under its reader's lock; read
// returns SQLite's result code.
template <typename Read>
catalog_result read_catalog(const std::string &server_dir, Read read) {
  std::string path = catalog_file(server_dir);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    int e = errno;
    return failed(e == ENOENT || e == ENOTDIR ? catalog_status::no_server : catalog_status::unreadable, e, 0);
  }
  if (!S_ISREG(st.st_mode)) return failed(catalog_status::no_server, 0, 0);
  std::shared_ptr<catalog_reader> r = reader_of(server_dir);
  std::lock_guard<std::mutex> lock(r->mu);
  if (r->db != nullptr && (st.st_dev != r->dev || st.st_ino != r->ino)) r->close();
  if (r->db == nullptr) {
    int rc = sqlite3_open_v2(path.c_str(), &r->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      catalog_result f = sqlite_failure(r->db, rc);
      r->close();
      return f;
    }
    sqlite3_busy_timeout(r->db, 5000);
    r->dev = st.st_dev;
    r->ino = st.st_ino;
  }
  int rc = read(*r);
  if (rc != SQLITE_OK) return sqlite_failure(r->db, rc);
  return catalog_result();
}

}  // namespace

catalog_stamp read_catalog_stamp(const std::string &server_dir, const catalog_stamp &seen) {
  std::string path = catalog_file(server_dir);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return catalog_stamp();
  int64_t mtime_ns = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
  if (seen.known && seen.settled && seen.dev == (uint64_t)st.st_dev && seen.ino == (uint64_t)st.st_ino &&
      seen.size == (int64_t)st.st_size && seen.mtime_ns == mtime_ns)
    return seen;
  catalog_stamp stamp;
  // The header is read through the catalog reader's own file (SQLite's
  // descriptor): a descriptor of the client's own opened and closed on the
  // file would let go of the locks the process's SQLite connections hold on
  // it, in the middle of another thread's read.
  unsigned char header[4];
  uint64_t dev = 0, ino = 0;
  catalog_result read = read_catalog(server_dir, [&](catalog_reader &r) {
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(r.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr)
      return SQLITE_ERROR;
    dev = (uint64_t)r.dev;
    ino = (uint64_t)r.ino;
    return file->pMethods->xRead(file, header, (int)sizeof header, 24);
  });
  // The file's size and time as they were before the counter was read.
  if (read.status != catalog_status::ok || dev != (uint64_t)st.st_dev || ino != (uint64_t)st.st_ino) return stamp;
  stamp.known = true;
  stamp.dev = (uint64_t)st.st_dev;
  stamp.ino = (uint64_t)st.st_ino;
  stamp.counter = (uint32_t)header[0] << 24 | (uint32_t)header[1] << 16 | (uint32_t)header[2] << 8 | header[3];
  stamp.size = (int64_t)st.st_size;
  stamp.mtime_ns = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
  // File times advance in ticks: a change within the tick of the time read
  // here could keep it. A time a second past has no such change to come.
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  stamp.settled = stamp.mtime_ns < ((int64_t)now.tv_sec - 1) * 1000000000 + now.tv_nsec;
  return stamp;
}

bool reserved_schema_name(const std::string &name) {
  for (const char *reserved : {"MAIN", "TEMP", "SYS", "QK$NAMES"})
    if (name.size() == std::strlen(reserved) && sqlite3_strnicmp(name.c_str(), reserved, (int)name.size()) == 0)
      return true;
  return false;
}

std::string system_reason(int e) {
  char buf[256];
  return strerror_r(e, buf, sizeof buf);  // the GNU form returns the text
}

std::string catalog_failure_text(const std::string &host, const catalog_result &r) {
  switch (r.status) {
    case catalog_status::no_server: return "Server " + host + " not found";
    case catalog_status::unreadable: return "Cannot open server " + host + ": " + system_reason(r.sys_errno);
    default: return "Cannot open server " + host + ": " + sqlite3_errstr(r.sqlite_code);
  }
}

catalog_result read_server(const std::string &server_dir, server_facts &facts) {
  return read_catalog(server_dir, [&](catalog_reader &r) {
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(r.db, "SELECT value FROM server WHERE key = 'port'", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    if (sqlite3_step(st) == SQLITE_ROW) facts.port = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    rc = sqlite3_prepare_v2(r.db, "SELECT name FROM schemas ORDER BY rowid", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    facts.schemas.clear();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char *name = sqlite3_column_text(st, 0);
      if (name != nullptr) facts.schemas.emplace_back(reinterpret_cast<const char *>(name));
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  });
}

catalog_result read_login(const std::string &server_dir, const std::string &user, login_facts &facts) {
  return read_catalog(server_dir, [&](catalog_reader &r) {
    // One statement, so one read of the file: the port and the user's entry.
    if (r.login == nullptr) {
      int rc = sqlite3_prepare_v3(r.db,
                                  "SELECT (SELECT value FROM server WHERE key = 'port'), u.name, u.salt, u.iterations,"
                                  " u.hash FROM (SELECT 1) LEFT JOIN users u ON u.name = ?1",
                                  -1, SQLITE_PREPARE_PERSISTENT, &r.login, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    sqlite3_stmt *st = r.login;
    sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      facts.port = sqlite3_column_type(st, 0) == SQLITE_NULL ? default_port : sqlite3_column_int(st, 0);
      facts.found = sqlite3_column_type(st, 1) != SQLITE_NULL;
      if (facts.found) {
        account_entry &entry = facts.account;
        entry.name = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        const void *salt = sqlite3_column_blob(st, 2);
        entry.salt.assign(salt ? static_cast<const char *>(salt) : "", (size_t)sqlite3_column_bytes(st, 2));
        sqlite3_int64 iterations = sqlite3_column_int64(st, 3);
        entry.iterations = iterations > 0 && iterations <= INT32_MAX ? (unsigned)iterations : 0;
        const void *hash = sqlite3_column_blob(st, 4);
        entry.hash.assign(hash ? static_cast<const char *>(hash) : "", (size_t)sqlite3_column_bytes(st, 4));
      }
      rc = SQLITE_OK;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
  });
}

bool has_user_schema(const std::string &server_dir, const std::string &user) {
  return is_file(schema_file(server_dir, user));
}

}  // namespace qcl
