// What a session may hold: the memory of the rows its results keep and the
// size of its TEMP tables, each bounded by a setting of the environment, read
// whenever a connection is made.
#include "qcl_internal.h"

#include <cstdlib>
#include <limits>

namespace qcl {

namespace {

constexpr size_t default_limit = size_t{1} << 30;  // 1 GiB

// A size in bytes, optionally with a suffix K, M or G (powers of 1024); a
// missing, empty, zero or unreadable value gives the default.
size_t size_setting(const char *name) {
  const char *text = std::getenv(name);
  if (text == nullptr || *text == '\0') return default_limit;
  char *end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || *text == '-' || v == 0) return default_limit;
  unsigned shift = 0;
  switch (*end) {
    case '\0': break;
    case 'k': case 'K': shift = 10; end++; break;
    case 'm': case 'M': shift = 20; end++; break;
    case 'g': case 'G': shift = 30; end++; break;
    default: return default_limit;
  }
  if (*end != '\0') return default_limit;
  const unsigned long long most = std::numeric_limits<size_t>::max();
  if (v > (most >> shift)) return most;
  return (size_t)(v << shift);
}

}  // namespace

size_t held_rows_limit() { return size_setting("QKQCL_RESULT_MEMORY"); }

size_t temp_size_limit() { return size_setting("QKQCL_TEMP_SIZE"); }

diag_record held_rows_full_record(size_t limit) {
  return make_record("HY001", E_MEMORY,
                     "Memory allocation error: the session's results would hold more than " +
                         std::to_string(limit) + " bytes of rows (QKQCL_RESULT_MEMORY)");
}

qcl_return_code limit_temp_size(con *c, handle_base *target) {
  // The TEMP database's pages: its page size is SQLite's default until its
  // first table, so the count is taken from the size it has.
  sqlite3_stmt *st = nullptr;
  internal_scope internal(c);
  int rc = sqlite3_prepare_v2(c->db, "PRAGMA temp.page_size", -1, &st, nullptr);
  int64_t page = 4096;
  if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) page = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  if (page <= 0) page = 4096;
  uint64_t pages = temp_size_limit() / (uint64_t)page;
  if (pages < 1) pages = 1;
  if (pages > 0xfffffffeu) pages = 0xfffffffeu;
  std::string sql = "PRAGMA temp.max_page_count = " + std::to_string(pages);
  char *msg = nullptr;
  rc = sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, &msg);
  sqlite3_free(msg);
  if (rc != SQLITE_OK) {
    set_record(target, sqlite_error_record(c->db, rc));
    return ZSQL_ERROR;
  }
  return ZSQL_SUCCESS;
}

}  // namespace qcl
