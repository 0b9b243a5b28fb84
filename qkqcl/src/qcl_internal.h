// Inner structures of the qkqcl client library: handles, diagnostics, result
// sets, statement texts, and the helpers the entry-point files share.
#ifndef QCL_INTERNAL_H
#define QCL_INTERNAL_H

#include "qk_client.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The 53 entry points, declared from the shared interface so that every
// signature matches it. Only these leave the library.
#define QCL_DECLARE_EXPORT(name, params) \
  extern "C" __attribute__((visibility("default"))) qcl_return_code name params;
QCL_ENTRY_POINTS(QCL_DECLARE_EXPORT)
#undef QCL_DECLARE_EXPORT

namespace qcl {

// ---- native error codes (negative: errors; positive: warnings) ----------
enum native_code : int32_t {
  E_GENERAL = -1000,
  E_INVALID_ARGUMENT = -1001,     // HY009, HY024, HY090
  E_INVALID_ATTRIBUTE = -1002,    // HY092
  E_SEQUENCE = -1003,             // HY010
  E_COLUMN_NUMBER = -1004,        // 07009
  E_CURSOR_STATE = -1005,         // 24000
  E_FETCH_TYPE = -1006,           // HY106
  E_CURSOR_NAME = -1007,          // 34000, 3C000
  E_DATA_AT_EXEC = -1008,         // HY000, 22026
  E_CONVERSION = -1009,           // 22018, 07006, 22003
  E_NOT_SUPPORTED = -1010,        // HYC00
  E_MEMORY = -1011,               // HY001
  E_DESC_FIELD = -1012,           // HY091
  E_PARAM_TYPE = -1013,           // 07009 / HY000
  E_ZERO_BYTE = -1014,            // 42000
  E_CHARSET = -1015,              // 22021
  E_TYPE = -1016,                 // HY003, HY004
  E_NO_PARAMS = -1017,            // 07002
  E_SERVER = -2001,               // 08001 no such server
  E_PORT = -2002,                 // 08001 wrong port
  E_LOGIN = -2003,                // 28000 user or password
  E_NOT_CONNECTED = -2004,        // 08003
  E_DEAD = -2005,                 // 08S01
  E_SSL = -2006,                  // 08001
  E_NO_USER_SCHEMA = -2007,       // 3F000
  E_CONNECTED = -2008,            // 08002
  E_TRANSACTION_OPEN = -2009,     // 25000
  E_SCHEMA = -3001,               // 3F000
  E_TOO_LONG = -3002,             // 22001
  E_RANGE = -3003,                // 22003
  E_IDENTITY = -3004,             // 42000
  E_SQLITE_BASE = -10000,         // minus the SQLite extended code
  W_TRUNCATED = 1004,             // 01004
  W_TEST_HOOK = 1,                // 01000
};

enum class handle_kind : uint32_t { env = 1, con = 2, stmt = 3, desc = 4 };

struct diag_record {
  char state[6];
  int32_t native;
  std::string message;
};

struct handle_base {
  handle_kind kind;
  std::vector<diag_record> diags;
  int64_t insert_id = 0;  // diagnostic field 6 (statements)
};

struct con;
struct stmt;

struct env : handle_base {
  int charset = ZSQL_CHARSET_UTF8;
  std::vector<con *> cons;
};

// ---- types --------------------------------------------------------------
struct type_info {
  int16_t sql_type = ZSQL_VARCHAR;
  qcl_length column_size = 0;   // precision or length in characters
  int16_t scale = 0;
  qcl_length display_size = 0;
  qcl_length octet_length = 0;
  bool is_unsigned = false;
  std::string type_name;
};

// Parses a declared column type ("VARCHAR(20)", "DECIMAL(10,2)", ...).
type_info type_from_declared(const char *declared);
// Type of a column that has no declared type, before any value is known.
type_info type_for_expression();
const char *type_name_of(int16_t sql_type);
type_info make_type(int16_t sql_type, qcl_length size, int16_t scale);

// ---- result sets --------------------------------------------------------
enum cell_type : uint8_t { CELL_NULL = 0, CELL_INT, CELL_REAL, CELL_TEXT, CELL_BLOB };

struct cell {
  uint8_t type;
  uint32_t len;
  union {
    int64_t i;
    double d;
    const char *p;  // text and binary bytes, kept by the result set
  };
};

struct column_info {
  std::string name;
  type_info type;
  int16_t nullable = ZSQL_NULLABLE;
  bool auto_unique = false;
  bool has_declared_type = false;
  std::string table_name;
  std::string schema_name;
};

// Rows held in memory: cells in blocks of a fixed number of rows and bytes
// in chunks, so that growing never copies what is stored.
struct result_set {
  static constexpr int64_t block_rows = 1024;
  static constexpr size_t chunk_size = 256 * 1024;

  std::vector<column_info> cols;
  std::vector<std::unique_ptr<cell[]>> blocks;
  std::vector<std::unique_ptr<char[]>> chunks;
  size_t chunk_used = chunk_size;
  int64_t nrows = 0;
  size_t pending = 0;            // cells of the row being added by add_text/add_int
  cell *building = nullptr;
  int64_t row_count = 0;         // affected rows, or rows of the result
  qcl_return_code rc = ZSQL_SUCCESS;
  bool failed = false;
  diag_record error;
  int64_t insert_id = 0;
  bool has_insert_id = false;

  result_set() = default;
  result_set(result_set &&) = default;
  result_set &operator=(result_set &&) = default;

  // Space for one more row of cols.size() cells.
  cell *new_row() {
    size_t nc = cols.size();
    if (nrows % block_rows == 0) blocks.emplace_back(new cell[(size_t)block_rows * nc]);
    cell *row = &blocks.back()[(size_t)(nrows % block_rows) * nc];
    nrows++;
    return row;
  }
  // A stable copy of n bytes.
  const char *store(const void *data, size_t n) {
    if (n == 0) return "";
    if (n > chunk_size / 4) {
      chunks.emplace_back(new char[n]);
      std::memcpy(chunks.back().get(), data, n);
      char *big = chunks.back().get();
      // keep filling the current chunk: put the big one before it
      if (chunks.size() >= 2) std::swap(chunks[chunks.size() - 1], chunks[chunks.size() - 2]);
      return big;
    }
    if (chunk_used + n > chunk_size) {
      chunks.emplace_back(new char[chunk_size]);
      chunk_used = 0;
    }
    char *dst = chunks.back().get() + chunk_used;
    std::memcpy(dst, data, n);
    chunk_used += n;
    return dst;
  }
  const cell &at(int64_t row, size_t col) const {
    return blocks[(size_t)(row / block_rows)][(size_t)(row % block_rows) * cols.size() + col];
  }
  const char *bytes(const cell &c) const { return c.p; }
};

// ---- statement texts ----------------------------------------------------
enum class special_kind {
  none,
  set_schema,       // "set schema X"
  scope_identity,   // "SELECT SCOPE_IDENTITY;"
  server_version,   // "select SVR_VERSION from v$instance;"
  probe,            // the connection probe
  kill_session,     // test builds: "QKTEST KILL SESSION"
};

enum class verb_kind { other, select, insert, update, del, create_table, drop_table, alter_table };

struct sub_statement {
  std::string text;          // rewritten for SQLite
  special_kind special = special_kind::none;
  std::string special_arg;   // schema name of "set schema"
  verb_kind verb = verb_kind::other;
  bool implicit_begin = true;  // false for transaction control, PRAGMA, VACUUM, ...
  int first_param = 0;       // 0-based index of its first marker
  int nparams = 0;
  // IDENTITY seeds to apply after a CREATE TABLE: table (schema-qualified text)
  std::string identity_table_schema, identity_table;
  int64_t identity_seed = 1;
  bool has_identity = false;
  // INSERT: the table written, for the identity it generates
  std::string target_schema, target_table;
  // SQLite statement, prepared on the connection generation `gen`
  sqlite3_stmt *st = nullptr;
  uint64_t gen = 0;
};

struct marker_info {
  std::string name;   // without ':'; empty for '?'
};

// Splits and rewrites a text of one or more statements. Returns false with
// `error` (SQLSTATE in error.state) on a malformed text.
bool parse_sql_text(const std::string &text, bool test_hooks, std::vector<sub_statement> &out,
                    std::vector<marker_info> &markers, diag_record &error);

// Finds the column that a marker is compared with or assigned to, for
// qcl_desc_param: fills schema ("" when unqualified), table and column.
bool marker_target(const std::string &original_text, int marker_index, std::string &schema,
                   std::string &table, std::string &column);

// ---- connections --------------------------------------------------------
struct con : handle_base {
  env *owner = nullptr;
  std::recursive_mutex mu;
  // attributes
  int autocommit = ZSQL_AUTOCOMMIT_ON;
  int port = 5236;
  int login_timeout = 0;
  int connection_timeout = 0;
  int charset = 0;  // 0: the environment's
  std::string ssl_path;
  bool ssl_pwd_given = false;
  // session
  bool logged_in = false;
  bool dead = false;
  std::string host, user, schema, server_dir;
  int server_port = 0;
  sqlite3 *db = nullptr;
  std::string main_name;  // kept alive for SQLITE_DBCONFIG_MAINDBNAME
  std::vector<std::string> attached;
  uint64_t generation = 1;
  bool has_identity = false;
  int64_t last_identity = 0;
  std::vector<stmt *> stmts;
  unsigned cursor_counter = 0;
};

struct desc : handle_base {
  stmt *owner = nullptr;
  bool rows = true;  // IRD (columns) or IPD (parameters)
};

struct param_binding {
  bool bound = false;
  int16_t direction = ZSQL_PARAM_INPUT;
  int16_t c_type = ZSQL_C_CHAR;
  int16_t sql_type = ZSQL_VARCHAR;
  qcl_length precision = 0;
  int16_t scale = 0;
  void *buffer = nullptr;
  qcl_length buffer_length = 0;
  qcl_length *indicator = nullptr;
};

struct column_binding {
  bool bound = false;
  int16_t c_type = ZSQL_C_CHAR;
  void *buffer = nullptr;
  qcl_length buffer_length = 0;
  qcl_length *indicator = nullptr;
};

// A parameter value ready to bind to SQLite.
struct param_value {
  int kind = CELL_NULL;
  int64_t i = 0;
  double d = 0;
  std::string bytes;
};

struct stmt : handle_base {
  con *owner = nullptr;
  desc ird, ipd;
  int cursor_type = ZSQL_CURSOR_FORWARD_ONLY;
  std::string cursor_name;
  bool cursor_name_set = false;
  // prepared text
  bool prepared = false;
  std::string text;
  std::vector<sub_statement> subs;
  std::vector<marker_info> markers;
  std::vector<param_binding> params;
  std::vector<column_binding> bindings;
  // data at execution
  bool dae_active = false;
  std::vector<int> dae_list;       // parameter indexes (0-based) needing data
  int dae_pos = -1;                // index into dae_list of the one being sent
  bool dae_started = false;        // some data (or none) put for the current one
  std::vector<param_value> values; // collected values of this execution
  std::vector<bool> dae_is_null;
  std::vector<qcl_length> dae_total;  // announced totals, -1 unknown
  // results
  bool executed = false;
  std::vector<result_set> results;
  size_t cur = 0;
  int64_t row = 0;  // 1-based cursor position; 0 before the first row
  // piecewise reads
  int gd_col = -1;
  size_t gd_offset = 0;
  bool gd_done = false;
  std::string gd_value;
  std::string scratch;
  // described before execution (first sub-statement)
  std::vector<column_info> pre_cols;
  bool pre_described = false;
};

// ---- handle registry (qcl_handles.cc) -----------------------------------
void register_handle(handle_base *h);
void unregister_handle(handle_base *h);
env *find_env(void *h);
con *find_con(void *h);
stmt *find_stmt(void *h);
desc *find_desc(void *h);
handle_base *find_any(int16_t handle_type, void *h);
// The connections of an environment, copied under the environment lock.
std::vector<con *> connections_of(env *e);
void free_stmt_object(stmt *s);
void close_session(con *c);  // qcl_session.cc

// ---- diagnostics (qcl_diag.cc) ------------------------------------------
qcl_return_code set_error(handle_base *h, const char *state, int32_t native, const std::string &msg);
void add_warning(handle_base *h, const char *state, int32_t native, const std::string &msg);
void set_record(handle_base *h, const diag_record &r);
diag_record sqlite_error_record(sqlite3 *db, int rc);
diag_record make_record(const char *state, int32_t native, const std::string &msg);

// ---- test hooks (qcl_hooks.cc) ------------------------------------------
bool test_hooks_enabled();
// True when the entry point `name` must return `*code` at once.
bool test_hook(const char *name, int16_t handle_type, void *handle, qcl_return_code *code);

// ---- sessions (qcl_session.cc) --------------------------------------------
qcl_return_code check_live(con *c, handle_base *target);
int effective_charset(const con *c);
// Runs "BEGIN" when autocommit is off and no transaction is open.
qcl_return_code begin_implicit(con *c, handle_base *target);
qcl_return_code switch_schema(con *c, const std::string &schema, handle_base *target);
bool ensure_attached(con *c, const std::string &schema);
std::string find_schema(con *c, const std::string &name);  // "" when unknown
std::vector<std::string> list_schemas(con *c);
std::string server_version_text();
std::string client_version_text();
std::string server_info_text(const con *c);

// ---- charsets (qcl_charset.cc) ------------------------------------------
// Converts between the client's character set and UTF-8; false on bytes that
// do not convert.
bool to_utf8(int charset, const char *in, size_t len, std::string &out);
bool from_utf8(int charset, const char *in, size_t len, std::string &out);

// ---- execution (qcl_exec.cc) --------------------------------------------
void reset_results(stmt *s);
void finalize_sqlite(stmt *s);
qcl_return_code prepare_text(stmt *s, const char *sql);
qcl_return_code execute_prepared(stmt *s);
void describe_sqlite(con *c, sqlite3_stmt *st, std::vector<column_info> &cols);
// The declared type of a table's IDENTITY column, "" when it has none.
std::string identity_declared(sqlite3 *db, const char *schema, const char *table);
void refine_expression_columns(result_set &rs);
qcl_return_code run_sqlite(con *c, sqlite3_stmt *st, result_set &rs, verb_kind verb);

// ---- results (qcl_result.cc) --------------------------------------------
result_set *current_result(stmt *s);
const std::vector<column_info> *described_columns(stmt *s);
// Text form of a cell for character transfer (numbers formatted, binary raw).
void cell_text(const result_set &rs, const column_info &col, const cell &c, std::string &out);
// Writes a cell into a fixed-size C type; returns ZSQL_SUCCESS or an error code.
qcl_return_code cell_fixed(handle_base *h, const cell &c, const result_set &rs, int16_t c_type,
                           void *buffer, qcl_length *indicator);
result_set make_virtual_result(const std::vector<column_info> &cols);
void add_text(result_set &rs, const std::string *value);   // nullptr: NULL
void add_int(result_set &rs, const int64_t *value);
column_info text_column(const char *name, qcl_length size);
column_info int_column(const char *name, int16_t sql_type);

// ---- helpers ------------------------------------------------------------
std::string upper_ascii(std::string s);
bool iequals(const std::string &a, const std::string &b);
// Copies text into a caller buffer (zero-terminated, cut to fit); true when cut.
bool copy_text_out(const std::string &text, char *buffer, qcl_length buffer_length);
// Length of a text argument given with a 16-bit or 32-bit length.
bool text_argument(const char *text, int64_t length, std::string &out, bool &is_null);

}  // namespace qcl

#endif  // QCL_INTERNAL_H

// ---- entry-point prologues ----------------------------------------------
#define QCL_HOOK(name, type, h)                                   \
  do {                                                            \
    qcl_return_code hook_rc_;                                     \
    if (qcl::test_hook(name, type, h, &hook_rc_)) return hook_rc_; \
  } while (0)

// Looks the statement up, locks its connection and clears its diagnostics.
#define QCL_STMT_ENTRY(name, h)                                 \
  QCL_HOOK(name, ZSQL_HANDLE_STMT, h);                          \
  qcl::stmt *s = qcl::find_stmt(h);                             \
  if (s == nullptr) return ZSQL_INVALID_HANDLE;                 \
  std::lock_guard<std::recursive_mutex> con_lock_(s->owner->mu); \
  s->diags.clear()

#define QCL_CON_ENTRY(name, h)                        \
  QCL_HOOK(name, ZSQL_HANDLE_CON, h);                 \
  qcl::con *c = qcl::find_con(h);                     \
  if (c == nullptr) return ZSQL_INVALID_HANDLE;       \
  std::lock_guard<std::recursive_mutex> con_lock_(c->mu); \
  c->diags.clear()

// No C++ exception leaves an entry point: running out of memory becomes a
// diagnostic on the handle.
#define QCL_TRY try {
#define QCL_CATCH(h)                                                          \
  }                                                                           \
  catch (...) {                                                               \
    return qcl::set_error(h, "HY001", qcl::E_MEMORY, "Memory allocation error"); \
  }
