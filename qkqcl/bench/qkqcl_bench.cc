// qkqcl-bench: fetches 1 million rows of 5 mixed columns through qcl_fetch
// with bound columns (a forward-only or a static cursor), and the same query
// through SQLite's own API, and prints the rows per second of both.
//   qkqcl-bench [rows] [forward|static]
#include "qcl_server.h"
#include "qk_client.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
// QCL_ENTRY_POINTS applies QCL_DECLARE to each of its entries, declaring each entry point with C
// linkage.
#define QCL_DECLARE(name, params) qcl_return_code name params;
QCL_ENTRY_POINTS(QCL_DECLARE)
#undef QCL_DECLARE
}

namespace {

const char *const query = "SELECT id, name, amount, qty, note FROM bench_rows";

// ZSQL_NO_DATA passes as well as any success code, so the end of the fetch loop is not a failure;
// anything else prints the first diagnostic record of the handle and ends the process.
void check(qcl_return_code rc, int16_t type, void *h, const char *what) {
  if (QCL_SUCCEEDED(rc) || rc == ZSQL_NO_DATA) return;
  char msg[512] = "";
  int32_t native = 0;
  int16_t len = 0;
  qcl_get_diag_rec(type, h, 1, &native, msg, sizeof msg, &len);
  std::fprintf(stderr, "qkqcl-bench: %s failed (%d): %s\n", what, native, msg);
  std::exit(1);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char **argv) {
  // The CTE always yields x = 1, so a non-numeric or zero argument still inserts one row, seen (1)
  // differs from rows (0), and the exit code is 1.
  long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  // Any second argument other than "static" keeps the forward-only cursor.
  bool scroll = argc > 2 && std::strcmp(argv[2], "static") == 0;
  // mkdtemp replaces the XXXXXX in place, so the template must be a writable array and not a
  // literal.
  char root_template[] = "/tmp/qkqcl-bench-XXXXXX";
  const char *root = mkdtemp(root_template);
  if (root == nullptr) return 1;
  std::string error;
  const std::string password = "bench-password";
  if (!qcl::create_server(root, "bench", 5236, error) || !qcl::create_user(root, "bench", "BENCH", password, error)) {
    std::fprintf(stderr, "qkqcl-bench: %s\n", error.c_str());
    return 1;
  }
  setenv("QKQCL_DATA_ROOT", root, 1);

  qcl_env_handle env;
  qcl_con_handle con;
  qcl_stmt_handle stmt;
  qcl_alloc_env(&env);
  qcl_alloc_con(env, &con);
  check(qcl_login(con, "bench", "BENCH", password.c_str()), ZSQL_HANDLE_CON, con, "qcl_login");
  qcl_alloc_stmt(con, &stmt);
  // The cursor type is passed as an integer carried in the pointer argument, with length 0.
  if (scroll) qcl_set_stmt_attr(stmt, ZSQL_ATTR_CURSOR_TYPE, reinterpret_cast<void *>(intptr_t{ZSQL_CURSOR_STATIC}), 0);
  check(qcl_exec_direct(stmt,
                        "CREATE TABLE bench_rows(id INTEGER, name VARCHAR(32), amount DOUBLE, qty BIGINT,"
                        " note VARCHAR(64))"),
        ZSQL_HANDLE_STMT, stmt, "create");
  // One statement generates the numbers 1 to rows; row 2, for example, becomes (2, 'name 2', 2.5,
  // 2000006, 'a note about row number 2').
  std::string fill = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                     std::to_string(rows) +
                     ") INSERT INTO bench_rows SELECT x, 'name ' || x, x * 1.25, x * 1000003,"
                     " 'a note about row number ' || x FROM n";
  check(qcl_exec_direct(stmt, fill.c_str()), ZSQL_HANDLE_STMT, stmt, "fill");

  // Through the client, with bound columns.
  int64_t id = 0, qty = 0;
  double amount = 0;
  // Room for 33 and 65 characters of up to 4 bytes each, plus one byte: 133 and 261 bytes.
  char name[33 * 4 + 1], note[65 * 4 + 1];
  qcl_length ind[5];
  long seen = 0;
  double checksum_client = 0;
  // The clock starts before execution, so client_time includes exec_time; the breakdown at the end
  // subtracts it back out.
  auto t0 = std::chrono::steady_clock::now();
  check(qcl_exec_direct(stmt, query), ZSQL_HANDLE_STMT, stmt, "select");
  double exec_time = seconds_since(t0);
  // Columns are bound after execution and before the first fetch, so every fetched row lands in
  // these buffers.
  qcl_bind_col(stmt, 1, ZSQL_C_BIGINT, &id, sizeof id, &ind[0]);
  qcl_bind_col(stmt, 2, ZSQL_C_CHAR, name, sizeof name, &ind[1]);
  qcl_bind_col(stmt, 3, ZSQL_C_DOUBLE, &amount, sizeof amount, &ind[2]);
  qcl_bind_col(stmt, 4, ZSQL_C_BIGINT, &qty, sizeof qty, &ind[3]);
  qcl_bind_col(stmt, 5, ZSQL_C_CHAR, note, sizeof note, &ind[4]);
  qcl_return_code rc;
  // The loop stops at the first code other than ZSQL_SUCCESS, and check then judges that code.
  while ((rc = qcl_fetch(stmt, nullptr)) == ZSQL_SUCCESS) {
    seen++;
    // The two indicators stand for the text lengths here; the SQLite loop adds byte counts in
    // their place, so equal sums mean both paths read the same values.
    checksum_client += (double)id + amount + (double)(ind[1] + ind[4]) + (double)(name[0] + note[0]);
  }
  check(rc, ZSQL_HANDLE_STMT, stmt, "fetch");
  double client_time = seconds_since(t0);
  qcl_free_stmt(stmt);
  qcl_logout(con);
  qcl_free_con(con);
  qcl_free_env(env);

  // The same query through SQLite's own API, into the same kind of buffers.
  std::string file = qcl::schema_file(qcl::server_directory(root, "bench"), "BENCH");
  sqlite3 *db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st = nullptr;
  long seen_sqlite = 0;
  double checksum_sqlite = 0;
  auto t1 = std::chrono::steady_clock::now();
  sqlite3_prepare_v2(db, query, -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    id = sqlite3_column_int64(st, 0);
    int n1 = sqlite3_column_bytes(st, 1);
    // At most sizeof name - 1 bytes are copied and a zero byte follows, matching the client's
    // terminated buffers.
    std::memcpy(name, sqlite3_column_text(st, 1), (size_t)n1 < sizeof name - 1 ? (size_t)n1 : sizeof name - 1);
    name[(size_t)n1 < sizeof name - 1 ? n1 : sizeof name - 1] = '\0';
    amount = sqlite3_column_double(st, 2);
    qty = sqlite3_column_int64(st, 3);
    int n4 = sqlite3_column_bytes(st, 4);
    std::memcpy(note, sqlite3_column_text(st, 4), (size_t)n4 < sizeof note - 1 ? (size_t)n4 : sizeof note - 1);
    note[(size_t)n4 < sizeof note - 1 ? n4 : sizeof note - 1] = '\0';
    seen_sqlite++;
    checksum_sqlite += (double)id + amount + (double)(n1 + n4) + (double)(name[0] + note[0]);
  }
  sqlite3_finalize(st);
  double sqlite_time = seconds_since(t1);
  sqlite3_close(db);

  // Sums are compared exactly, as both loops add the same terms in the same row order.
  std::printf("rows: %ld (client) %ld (SQLite)%s\n", seen, seen_sqlite,
              checksum_client == checksum_sqlite ? "" : "  CHECKSUMS DIFFER");
  std::printf("qkqcl qcl_fetch, bound columns, %s cursor: %12.0f rows/s (%.3f s)\n",
              scroll ? "static" : "forward-only", seen / client_time, client_time);
  std::printf("SQLite sqlite3_step/column:                  %12.0f rows/s (%.3f s)\n", seen_sqlite / sqlite_time,
              sqlite_time);
  std::printf("  of which qcl_exec_direct %.3f s, qcl_fetch loop %.3f s\n", exec_time, client_time - exec_time);
  std::printf("client time / SQLite time: %.2f (target at most 2.00)\n", client_time / sqlite_time);
  // The path from mkdtemp is wrapped in single quotes for the shell.
  std::string cleanup = std::string("rm -rf '") + root + "'";
  if (std::system(cleanup.c_str()) != 0) return 1;
  // Success requires both paths to return exactly the requested row count.
  return seen == rows && seen_sqlite == rows ? 0 : 1;
}
