// A process of its own that does to a SQLite file what another process on
// the machine could, to see whether this process's locks on it still hold:
//   lock_probe FILE restart   restarts the file's write-ahead log
//   lock_probe FILE write     takes the file's exclusive lock for a write
// Exits 0 when SQLite refuses because another connection still holds the
// file (SQLITE_BUSY), 1 when it went through, 2 on any other answer. Run by
// the client's tests.
#include <sqlite3.h>

#include <cstring>

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK && std::strcmp(argv[2], "restart") == 0) {
    // A read opens the log; a checkpoint does nothing on a connection that has not.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  } else if (rc == SQLITE_OK && std::strcmp(argv[2], "write") == 0) {
    rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
  } else if (rc == SQLITE_OK) {
    rc = SQLITE_MISUSE;
  }
  sqlite3_close(db);
  return rc == SQLITE_BUSY ? 0 : rc == SQLITE_OK ? 1 : 2;
}
