// A process of its own that tries to restart a schema's write-ahead log, as
// another process on the machine would: exits 0 when SQLite refuses because
// a reader still uses the log (SQLITE_BUSY), 1 when the log was restarted,
// 2 on any other answer. Run by the commit tests.
#include <sqlite3.h>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
  // A read opens the log; a checkpoint does nothing on a connection that has not.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  sqlite3_close(db);
  return rc == SQLITE_BUSY ? 0 : rc == SQLITE_OK ? 1 : 2;
}
