// Commits of transactions that wrote more than one schema.
//
// A session's schemas are files attached to one SQLite connection, each in
// write-ahead log mode, and SQLite commits each file on its own: the first
// one's commit frame is in its log (and seen by every reader) before the
// next one's is written. A commit that then fails (a full disk, an I/O
// error) would keep part of the transaction. So, before such a commit, the
// client has SQLite write every changed page of every schema to its log
// without committing (sqlite3_db_cacheflush), and reserves in each log the
// room for the one frame that commits it; a failure there rolls the whole
// transaction back, as a commit that failed leaves nothing. What no client
// step can close is the process or the machine stopping between two files'
// commits (SQLite's write-ahead log has no commit across files).
#include "qcl_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qcl {

namespace {

// Room reserved past the end of a schema's log and of its shared index:
// the frame that commits (a header and a page of at most 64 KiB), padding,
// and the index's next 32 KiB region.
constexpr off_t log_room = 2 * (65536 + 24) + 4096;
constexpr off_t index_room = 32768;

// The schemas (SQLite database names, TEMP aside) the open transaction wrote.
std::vector<std::string> written_schemas(sqlite3 *db) {
  std::vector<std::string> out;
  each_schema(db, [&](const char *name, int state) {
    if (state == SQLITE_TXN_WRITE) out.emplace_back(name);
  });
  return out;
}

// Allocates `room` bytes past the end of a schema's log without changing its
// size, so that SQLite's next writes there find the space. 0, or the
// system's error (a file system that cannot reserve such space is left as it
// is). SQLite holds no lock on the log file itself, so a descriptor of the
// client's own may be opened and closed there.
int reserve_log(const std::string &path, off_t room) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0) {
    err = errno;
  } else if (fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, room) != 0) {
    err = errno;
    if (err == EOPNOTSUPP || err == ENOSYS) err = 0;
  }
  close(fd);
  return err;
}

// The shared index's next region, made by SQLite itself through the
// connection's own mapping (it writes the region's blocks): SQLite locks
// that file, and closing a descriptor of the client's own on it would let go
// of the process's locks. 0, or the system's error.
int reserve_index(sqlite3 *db, const char *schema, const std::string &path) {
  sqlite3_file *file = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
    return 0;
  struct stat st;
  if (stat((path + "-shm").c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  void volatile *region = nullptr;
  errno = 0;
  if (file->pMethods->xShmMap(file, (int)(st.st_size / index_room), (int)index_room, 1, &region) == SQLITE_OK) return 0;
  return errno != 0 ? errno : EIO;
}

qcl_return_code fail_and_roll_back(con *c, handle_base *target, int sqlite_code, const std::string &why) {
  exec_internal(c, "ROLLBACK");
  const char *state = (sqlite_code & 0xff) == SQLITE_BUSY ? "HYT00" : "HY000";
  return set_error(target, state, E_SQLITE_BASE - sqlite_code,
                   why + ": the transaction was rolled back in every schema it wrote");
}

}  // namespace

qcl_return_code prepare_commit(con *c, handle_base *target, commit_watch &w) {
  w.logs.clear();
  if (sqlite3_get_autocommit(c->db)) return ZSQL_SUCCESS;
  std::vector<std::string> written = written_schemas(c->db);
  if (written.size() < 2) return ZSQL_SUCCESS;
  settle_streams(c);
  // Test builds can leave the changes and the room to the commit itself
  // (QKQCL_TEST_FAIL="prepare_commit=0"), as a failure no step here foresees.
  qcl_return_code hooked;
  bool unprepared = test_hook("prepare_commit", 0, nullptr, &hooked);
  int rc = unprepared ? SQLITE_OK : sqlite3_db_cacheflush(c->db);
  if (rc != SQLITE_OK) return fail_and_roll_back(c, target, rc, sqlite3_errstr(rc));
  for (const std::string &schema : written) {
    const char *file = sqlite3_db_filename(c->db, schema.c_str());
    if (file == nullptr || *file == '\0') continue;
    std::string path = file;
    int err = 0;
    if (!unprepared && (err = reserve_log(path + "-wal", log_room)) == 0)
      err = reserve_index(c->db, schema.c_str(), path);
    if (err != 0) {
      int code = err == ENOSPC || err == EDQUOT ? SQLITE_FULL : SQLITE_IOERR;
      return fail_and_roll_back(c, target, code, std::string(sqlite3_errstr(code)) + " (" + system_reason(err) + ")");
    }
    uint32_t counter = 0;
    if (!read_log_counter(c->db, schema.c_str(), counter)) counter = 0;
    w.logs.push_back({schema, counter});
  }
  return ZSQL_SUCCESS;
}

// The transaction counter of a schema's log, from the header of its shared
// index ("-shm", SQLite's documented wal-index header: a 32-bit counter at
// byte 8, in the machine's byte order, raised by every commit), read through
// the connection's own mapping of that file (SQLite's region 0, 32 KiB): a
// descriptor the process opened and closed there would let go of SQLite's
// locks on it.
bool read_log_counter(sqlite3 *db, const char *schema, uint32_t &counter) {
  sqlite3_file *log = nullptr, *file = nullptr;
  // The log is open on this connection once it read the schema.
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
      log->pMethods == nullptr)
    return false;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
    return false;
  void volatile *region = nullptr;
  if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || region == nullptr) return false;
  counter = *reinterpret_cast<const volatile uint32_t *>(static_cast<const volatile char *>(region) + 8);
  return true;
}

void name_committed(sqlite3 *db, const commit_watch &w, diag_record &error) {
  std::string committed;
  uint32_t now = 0;
  for (const commit_watch::log &l : w.logs)
    if (l.counter != 0 && read_log_counter(db, l.schema.c_str(), now) && now != l.counter)
      committed += (committed.empty() ? "" : ", ") + l.schema;
  if (!committed.empty())
    error.message += " (the commit went through before the failure in schema " + committed +
                     "; the other schemas the transaction wrote were rolled back)";
}

}  // namespace qcl
