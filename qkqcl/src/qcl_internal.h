// Inner structures of the qkqcl client library: handles, diagnostics, result
// sets, statement texts, and the helpers the entry-point files share.
#ifndef QCL_INTERNAL_H
#define QCL_INTERNAL_H

#include "qk_client.h"
#include "qcl_server.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <mutex>
#include <sys/types.h>
#include <string>
#include <unordered_set>
#include <vector>

// The 53 entry points, declared from the shared interface so that every
// signature matches it. Only these leave the library.
#define QCL_DECLARE_EXPORT(name, params) \
  extern "C" __attribute__((visibility("default"))) qcl_return_code name params;
QCL_ENTRY_POINTS(QCL_DECLARE_EXPORT)
#undef QCL_DECLARE_EXPORT

namespace qcl {

// Copies n bytes between buffers that do not overlap. Values are mostly a few
// bytes long: those are moved inline, without a call into the C library.
inline void copy_bytes(void *dst, const void *src, size_t n) {
  char *d = static_cast<char *>(dst);
  const char *s = static_cast<const char *>(src);
  if (n > 32) {
    std::memcpy(d, s, n);
  } else if (n >= 16) {
    uint64_t a, b, c, e;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + 8, 8);
    std::memcpy(&c, s + n - 16, 8);
    std::memcpy(&e, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + 8, &b, 8);
    std::memcpy(d + n - 16, &c, 8);
    std::memcpy(d + n - 8, &e, 8);
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else {
    for (size_t i = 0; i < n; i++) d[i] = s[i];
  }
}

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
  E_ACCESS = -3005,               // 42000 a statement reaching beyond its server
  E_SCHEMA_LIMIT = -3006,         // 54000 more schemas at once than SQLite attaches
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

// One value of a row, as the fetch functions read it. Text and binary bytes
// belong to the result set (or, for the row just read by a forward-only
// cursor, to SQLite until the next row is read).
struct cell {
  uint8_t type;
  uint32_t len;
  union {
    int64_t i;
    double d;
    const char *p;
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

// Memory of result sets comes in buffers of one size, each on its own huge
// page where the system gives them: filling a large result then takes a
// page fault per 2 MiB, not per 4 KiB. A connection keeps a few buffers of
// the results it released for its next results, so that reading rows does
// not fault fresh pages in for every query. qcl_rows.cc.
// The most the rows a session's results hold may take together (buffers and
// long values), from QKQCL_RESULT_MEMORY; a row past it is refused with
// held_rows_full. qcl_limits.cc.
size_t held_rows_limit();
struct held_rows_full : std::bad_alloc {
  size_t limit;
  explicit held_rows_full(size_t l) : limit(l) {}
  const char *what() const noexcept override { return "held rows past QKQCL_RESULT_MEMORY"; }
};
// The diagnostic of a row refused by that limit.
diag_record held_rows_full_record(size_t limit);
// The most a session's TEMP tables and indexes may take, from QKQCL_TEMP_SIZE.
size_t temp_size_limit();

struct buffer_pool {
  static constexpr size_t buffer_size = 2 * 1024 * 1024;
  static constexpr size_t max_spare = 8;  // 16 MiB

  std::vector<char *> spare;
  size_t held = 0;                     // bytes the session's results hold now
  size_t limit = held_rows_limit();    // the most they may hold

  buffer_pool() = default;
  buffer_pool(const buffer_pool &) = delete;
  buffer_pool &operator=(const buffer_pool &) = delete;
  ~buffer_pool() { clear(); }

  // A fresh buffer (std::bad_alloc when there is none) and its release.
  static char *allocate();
  static void release(char *b) noexcept;

  char *take() {
    if (spare.empty()) return allocate();
    char *b = spare.back();
    spare.pop_back();
    return b;
  }
  // Counts n more bytes held, or throws held_rows_full past the limit.
  void charge(size_t n) {
    if (n > limit - held) throw held_rows_full(limit);
    held += n;
  }
  void refund(size_t n) noexcept { held -= n; }
  void give(char *b) noexcept {
    if (spare.size() < max_spare) {
      try {
        spare.push_back(b);
        return;
      } catch (...) {
      }
    }
    release(b);
  }
  void clear() noexcept {
    for (char *b : spare) release(b);
    spare.clear();
  }
};

// Rows held in memory, packed: one record per row (per column a tag byte,
// then integers in 1, 2, 4 or 8 bytes, doubles in 8, short texts and binary
// values with their length in the tag, longer ones after their length, long
// ones out of line), one after the other in buffers. A small result takes
// small buffers: the first grow from 2 KiB to 64 KiB. A larger result goes
// on in the pool's buffers, whose pages come a huge page at a time: page
// faults of small pages cost far more than the rows they hold. Where the
// records go on in another buffer, a jump to it ends the last one. Only
// every sixteenth row's address is kept (a mark): a row is found from its
// mark by passing over the records before it, and the row after the last
// one unpacked directly. Records never move. qcl_rows.cc.
class row_store {
 public:
  static constexpr size_t buffer_size = buffer_pool::buffer_size;

  row_store() = default;
  row_store(const row_store &) = delete;
  row_store &operator=(const row_store &) = delete;
  row_store(row_store &&o) noexcept { take_from(o); }
  row_store &operator=(row_store &&o) noexcept {
    if (this != &o) {
      release();
      take_from(o);
    }
    return *this;
  }
  ~row_store() { release(); }

  void set_pool(buffer_pool *p) { pool_ = p; }
  int64_t count() const { return count_; }
  // Copies a row of n cells; every row of a store has the same n.
  void append(const cell *cells, size_t n);
  // Unpacks row i (0-based) into n cells, which point into the store.
  void unpack(int64_t i, cell *out, size_t n) const;
  void clear() noexcept;

 private:
  static constexpr size_t rows_per_mark = 16;
  static constexpr size_t first_buffer_size = 2048;
  static constexpr size_t last_small_buffer_size = 64 * 1024;
  char *space(size_t n);
  const char *record(size_t k, size_t n) const;
  void release() noexcept;
  void take_from(row_store &o) noexcept;

  buffer_pool *pool_ = nullptr;
  size_t charged_ = 0;               // bytes counted against the pool's limit
  std::vector<char *> buffers_;      // buffer_size each
  std::vector<char *> large_;        // smaller first buffers, long values, records longer than a buffer
  std::vector<const char *> marks_;  // the record of every sixteenth row
  char *fill_ = nullptr;
  size_t fill_size_ = 0;
  size_t fill_used_ = 0;
  int64_t count_ = 0;
  // Where the row after the last one unpacked starts.
  mutable int64_t next_row_ = -1;
  mutable const char *next_record_ = nullptr;
};

// The SQLite statement whose rows a result still reads; reset (its read
// transaction ends) when let go. The statement belongs to the text.
struct live_statement {
  sqlite3_stmt *st = nullptr;

  live_statement() = default;
  live_statement(const live_statement &) = delete;
  live_statement &operator=(const live_statement &) = delete;
  live_statement(live_statement &&o) noexcept : st(o.st) { o.st = nullptr; }
  live_statement &operator=(live_statement &&o) noexcept {
    if (this != &o) {
      reset();
      st = o.st;
      o.st = nullptr;
    }
    return *this;
  }
  ~live_statement() { reset(); }
  void reset() noexcept {
    if (st != nullptr) sqlite3_reset(st);
    st = nullptr;
  }
};

// The rows of one statement of a text. A result is either read whole when
// its statement runs, or read from SQLite as its cursor reaches the rows (an
// open stream, `live`): a forward-only cursor then holds only the row it
// stands on (`window`, SQLite's own memory), a scrollable one keeps every row
// it read. The rows a result holds are held_first .. held_first + held.count() - 1.
struct result_set {
  std::vector<column_info> cols;
  row_store held;
  int64_t held_first = 1;        // row number of the first held row
  int64_t nrows = 0;             // rows read so far
  std::vector<cell> window;      // the row window_row of a forward-only stream
  int64_t window_row = 0;        // 0: none
  std::vector<cell> unpacked;    // held row unpacked_row, unpacked
  int64_t unpacked_row = 0;
  live_statement live;
  bool keep = true;              // rows read are held
  bool complete = true;          // every row was read
  bool closed = false;           // the session ended before every row was read
  bool stream_failed = false;    // reading a row failed: stream_error
  diag_record stream_error;
  // Rows of a result made by the client itself, built value by value.
  std::vector<cell> building;
  std::vector<std::string> building_bytes;
  int64_t row_count = 0;         // affected rows, or rows of the result once known
  qcl_return_code rc = ZSQL_SUCCESS;
  bool failed = false;
  diag_record error;
  int64_t insert_id = 0;
  bool has_insert_id = false;

  // Lets go of SQLite's statement: its read transaction ends.
  void end_stream() noexcept {
    live.reset();
    window_row = 0;
  }
  bool open_stream() const { return live.st != nullptr; }
  // Every row from the first on is held or can still be read: the cursor can scroll.
  bool scrollable() const { return keep && held_first <= 1; }
};

// ---- statement texts ----------------------------------------------------
enum class special_kind {
  none,
  set_schema,       // "set schema X"
  scope_identity,   // "SELECT SCOPE_IDENTITY;"
  server_version,   // "select SVR_VERSION from v$instance;"
  probe,            // the connection probe
  table_list,       // "PRAGMA table_list" given no schema: TEMP and the current schema's
  kill_session,     // test builds: "QKTEST KILL SESSION"
};

enum class verb_kind { other, select, insert, update, del, create_table, drop_table, alter_table, analyze };
// BEGIN; COMMIT or END; ROLLBACK (not ROLLBACK TO).
enum class transaction_op { none, begin, commit, rollback };
// SAVEPOINT; RELEASE; ROLLBACK TO.
enum class savepoint_op { none, open, release, roll_back_to };
// What SQLite compiled a statement as, noted by the authorizer while the
// client prepares it (qcl_guard.cc): transaction control, the savepoint it
// opens, releases or rolls back to (by its name as SQLite reads it), and the
// schemas it writes (TEMP aside, as SQLite names them), triggers' writes
// included.
struct statement_kind {
  transaction_op transaction = transaction_op::none;
  savepoint_op savepoint = savepoint_op::none;
  std::string savepoint_name;
  std::vector<std::string> writes;
};

struct sub_statement {
  std::string text;          // rewritten for SQLite
  special_kind special = special_kind::none;
  std::string special_arg;   // schema name of "set schema"
  verb_kind verb = verb_kind::other;
  statement_kind kind;            // what SQLite compiled it as
  bool vacuum = false;            // VACUUM, which SQLite runs only outside a transaction
  bool drops = false;             // DROP TABLE, VIEW, INDEX or TRIGGER
  bool drop_if_exists = false;    // ... IF EXISTS
  bool has_select = false;        // the word SELECT is among its tokens (INSERT ... SELECT may copy a table whole)
  int first_param = 0;       // 0-based index of its first marker
  int nparams = 0;
  // IDENTITY seeds to apply after a CREATE TABLE: table (schema-qualified text)
  std::string identity_table_schema, identity_table;
  int64_t identity_seed = 1;
  bool has_identity = false;
  // INSERT: the table written, for the identity it generates; ALTER TABLE:
  // the table altered; ANALYZE: the schema, table or index analyzed
  std::string target_schema, target_table;
  // Every X of "X . Y" as the text writes it, in every form SQLite takes a
  // name in (plain, quoted, bracketed, backquoted, or as a string literal):
  // a schema, a table or an alias. The schemas among them are the ones the
  // statement names, attached before it is prepared.
  std::vector<std::string> qualifiers;
  // The other schemas the statement may reach, as the client's check after
  // preparing found them (qcl_reach.cc): the ones it names, and the ones a
  // TEMP view or trigger it uses names.
  std::vector<std::string> allowed;
  // The other schemas whose tables or views it creates, renames or changes:
  // their names are read again once it ran (qcl_names.cc).
  std::vector<std::string> schema_changes;
  bool pragma_function = false;  // it reads a pragma_* table-valued function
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
// The qualifiers of a statement text as SQLite reads them (see
// sub_statement), added to `qualifiers` once each; time linear in the text.
void statement_qualifiers(const std::string &text, std::vector<std::string> &qualifiers);
// A name as a double-quoted SQL identifier (inner quotes doubled).
std::string quote_ident(const std::string &name);
// "(?first, ..., ?first+n-1)": the markers of a list of n bound values.
std::string placeholders(size_t n, size_t first = 1);

// Finds the column that a marker is compared with or assigned to, for
// qcl_desc_param: fills schema ("" when unqualified), table and column.
bool marker_target(const std::string &original_text, int marker_index, std::string &schema,
                   std::string &table, std::string &column);

// ---- schema files (qcl_files.cc) -------------------------------------------
// How long a statement waits for another session's lock on a schema.
constexpr int busy_timeout_ms = 10000;

struct con;

// A SQLite connection whose main database is one schema's file, under the
// schema's name. A session holds one, for its current schema, and attaches
// the other schemas it names to it. When the session leaves it clean (no
// open transaction, no TEMP object, nothing attached) the process keeps it
// for the next session on that file, so that a short request opens no file.
struct schema_db {
  sqlite3 *db = nullptr;
  std::string key;   // the file's path
  std::string name;  // the schema's stored name, the main database's (SQLite keeps the pointer)
  dev_t dev = 0;
  ino_t ino = 0;
  con *owner = nullptr;  // the session it serves (the authorizer, SYS.SYSOBJECTS and CUR_DATABASE read it)
  int64_t changes_base = 0;  // SQLite's total of changed rows when the session took it
  sqlite3_stmt *temp_check = nullptr;  // whether TEMP is empty (qcl_session.cc), kept with the connection
};

// The connection on a schema's file for session c: one the process kept, or
// a new one. Fails with the system's reason when the file cannot be opened.
schema_db *open_schema_db(con *c, const std::string &schema, diag_record &error);
// Ends a session's use of its connection: kept for a later session when
// `reusable`, closed otherwise.
void release_schema_db(schema_db *d, bool reusable) noexcept;
// Keeps the write-ahead log files of a database of `db` (the main one or an
// attached schema) when its last connection closes: a process's connect and
// close cycle neither creates nor deletes files.
void keep_log_files(sqlite3 *db, const char *db_name);
// A file name as an SQLite URI (opened read-write, never created).
std::string file_uri(const std::string &path);

// One schema of a session's server to read (SYS.SYSOBJECTS and the catalog
// calls): through the session's own connection when the schema is its
// current one or attached, otherwise from the schema's file on a connection
// of its own, guarded like the session's, so that listing every schema
// attaches none of them.
struct schema_reader {
  sqlite3 *db = nullptr;
  std::string name;  // the schema's database name on db
  bool own = false;

  schema_reader() = default;
  schema_reader(const schema_reader &) = delete;
  schema_reader &operator=(const schema_reader &) = delete;
  ~schema_reader() {
    if (own) sqlite3_close_v2(db);
  }
  bool open(con *c, const std::string &schema);
};

// What SQLite resolved while the client prepared a statement: objects of
// other schemas (the database each was found in, by SQLite's own lookup),
// the names of the views, triggers and common tables that held an access,
// and the describing PRAGMAs given no schema. qcl_reach.cc decides from it.
struct reached_object {
  int action = 0;        // SQLite's authorizer action
  std::string name;      // the table, view, index or trigger
  std::string db;        // the schema SQLite found it in
  bool held = false;     // reached from a view, trigger or common table
};
struct statement_reach {
  std::vector<reached_object> others;    // objects of schemas other than TEMP and the current one
  std::vector<std::string> holders;      // views, triggers and common tables an access came from
  std::vector<std::string> bare_reads;   // tables read for no column, written without a schema
  std::vector<std::pair<std::string, std::string>> described;  // PRAGMA name, object name
  std::vector<std::string> schema_changes;  // other schemas whose tables or views it makes or changes
  std::string own_table;                 // a table of SQLite's own in the names database it met
  bool saw_select = false;               // SQLite compiled a query of it
  bool pragma_function = false;          // a pragma_* table-valued function is read
  statement_kind kind;                   // what SQLite compiled it as
  void clear() {
    others.clear();
    holders.clear();
    bare_reads.clear();
    described.clear();
    schema_changes.clear();
    own_table.clear();
    saw_select = false;
    pragma_function = false;
    kind = statement_kind();
  }
};

// What the names database (qcl_names.cc) knows of one attached schema: the
// data version of its file and its schema cookie when its names were read.
struct names_watch {
  std::string schema;
  unsigned data_version = 0;
  int schema_version = -1;
  bool stale = false;  // this session changed its tables or views since
};

// ---- connections --------------------------------------------------------
struct con : handle_base {
  env *owner = nullptr;
  std::recursive_mutex mu;
  buffer_pool pool;  // spare buffers of released result sets (used under mu)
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
  schema_db *files = nullptr;  // the connection on the current schema's file
  sqlite3 *db = nullptr;       // files->db
  std::string main_name;       // the current schema: the main database's name
  std::vector<std::string> attached;       // other schemas, the one used longest ago first
  std::vector<std::string> known_schemas;  // the server's schemas as last read from its catalog
  // The caller's statement being prepared or run, whose names the
  // authorizer checks (qcl_guard.cc, qcl_reach.cc). While the client
  // prepares it, `reach` collects what SQLite resolved into other schemas
  // and the views, triggers and common tables that held an access.
  const sub_statement *checking = nullptr;
  bool client_preparing = false;
  statement_reach reach;
  // The names database (qcl_names.cc): attached before any other schema,
  // the attached schemas it holds the names of, its own schema cookie as the
  // client left it (and the kept statement that reads it).
  bool names_open = false;
  std::vector<names_watch> name_watches;
  sqlite3_stmt *names_version = nullptr;
  int names_expected = -1;
  std::vector<std::string> module_names;  // SQLite's modules on the connection (folded)
  bool stand_in_connected = false;         // a DROP connected a stand-in (qcl_names.cc)
  unsigned names_batches = 0;              // the names database's loads of stand-ins
  std::unordered_set<std::string> held_names;  // the names it holds (folded)
  // The names database's stand-ins that are SQLite's table-valued functions
  // themselves (folded): a statement may read them.
  std::vector<std::string> function_stand_ins;
  // Names the describing PRAGMAs of a running statement may name without a
  // schema (pragma_table_info(...) and its kin run theirs as the statement
  // runs): the session's own objects, and those of its other schemas.
  std::vector<std::string> local_objects, other_objects;
  // The server's catalog as it was when known_schemas was read (its
  // change counter), so that a name that is no schema costs no new read.
  catalog_stamp known_stamp;
  uint64_t generation = 1;
  bool has_identity = false;
  int64_t last_identity = 0;
  std::vector<stmt *> stmts;
  unsigned cursor_counter = 0;
  int internal_statements = 0;  // > 0 while the client runs its own statements
  // The open transaction's savepoints, the outermost first, and whether a
  // SAVEPOINT opened the transaction (its RELEASE commits it then), as the
  // session's statements made them; emptied whenever SQLite has no
  // transaction open.
  std::vector<std::string> savepoints;
  bool savepoint_began = false;
  // Each schema the open transaction read, with its log's transaction
  // counter as of the transaction's snapshot of it (`known`: read before
  // and after the step that took the snapshot, and the same both times).
  struct first_read {
    std::string schema;
    uint32_t counter = 0;
    bool known = false;
  };
  std::vector<first_read> first_reads;
  qcl_interrupt_check_fn interrupt_check = nullptr;  // asked while a script's statement runs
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

// How a bound column takes its values, settled when it is bound: every
// fetch writes every bound column.
enum class bind_form : uint8_t { none, text, binary, fixed };

struct column_binding {
  bind_form form = bind_form::none;
  int16_t c_type = ZSQL_C_CHAR;
  void *buffer = nullptr;
  qcl_length buffer_length = 0;
  size_t room = 0;  // text and binary: the bytes of a value the buffer takes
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
  bool gd_direct = false;  // the value is the cell's stored bytes, not gd_value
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
// Guards the connection lists of environments; held while connections are
// released, so a connection found in a list stays alive while it is held.
// Taken before any connection's lock.
extern std::mutex env_mu;
void free_stmt_object(stmt *s);
void close_session(con *c);  // qcl_session.cc

// ---- diagnostics (qcl_diag.cc) ------------------------------------------
qcl_return_code set_error(handle_base *h, const char *state, int32_t native, const std::string &msg);
void add_warning(handle_base *h, const char *state, int32_t native, const std::string &msg);
// The warning for a text or value cut to its buffer; returns ZSQL_SUCCESS_WITH_INFO.
qcl_return_code warn_truncated(handle_base *h);
// ZSQL_SUCCESS, or the truncation warning when `cut`.
inline qcl_return_code truncation_result(handle_base *h, bool cut) { return cut ? warn_truncated(h) : ZSQL_SUCCESS; }
void set_record(handle_base *h, const diag_record &r);
// Bounds the TEMP database of the session's SQLite connection (qcl_limits.cc).
qcl_return_code limit_temp_size(con *c, handle_base *target);
diag_record sqlite_error_record(sqlite3 *db, int rc);
diag_record make_record(const char *state, int32_t native, const std::string &msg);

// ---- test hooks (qcl_hooks.cc) ------------------------------------------
bool test_hooks_enabled();
// True when the entry point `name` must return `*code` at once.
bool test_hook(const char *name, int16_t handle_type, void *handle, qcl_return_code *code);

// ---- sessions (qcl_session.cc) --------------------------------------------
// Fails unless the connection has a live session (every call that needs one).
inline qcl_return_code check_live(con *c, handle_base *target) {
  if (c->dead) return set_error(target, "08S01", E_DEAD, "Connection to the server is lost");
  if (!c->logged_in || c->db == nullptr) return set_error(target, "08003", E_NOT_CONNECTED, "Connection not open");
  return ZSQL_SUCCESS;
}
inline int effective_charset(const con *c) { return c->charset != 0 ? c->charset : c->owner->charset; }
// Runs "BEGIN" when autocommit is off and no transaction is open.
qcl_return_code begin_implicit(con *c, handle_base *target);
// Runs one of the client's own statements (BEGIN, ROLLBACK, the names
// database's tables) on the session's connection; SQLite's result code.
int exec_internal(con *c, const char *sql) noexcept;
inline int exec_internal(con *c, const std::string &sql) { return exec_internal(c, sql.c_str()); }
// A column of a row as text ("" for NULL).
inline const char *column_text(sqlite3_stmt *st, int i) {
  const unsigned char *t = sqlite3_column_text(st, i);
  return t != nullptr ? reinterpret_cast<const char *>(t) : "";
}
// True when the database `db` of a connection holds a table (not a view)
// of that name, by SQLite's own lookup.
inline bool holds_table(sqlite3 *db, const char *db_name, const std::string &name) {
  return sqlite3_table_column_metadata(db, db_name, name.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
}
bool is_names_db(const char *db_name);
// Calls f(name, transaction state) for each schema of a connection: every
// database but TEMP and the names database (the session's own, never seen
// by another session).
template <typename F>
void each_schema(sqlite3 *db, F f) {
  for (int i = 0;; i++) {
    const char *name = sqlite3_db_name(db, i);
    if (name == nullptr) return;
    if (i != 1 && !is_names_db(name)) f(name, sqlite3_txn_state(db, name));
  }
}
// Commits the open transaction; one that wrote several schemas commits in
// every one of them or, when the commit fails, in none it could keep from
// committing (qcl_commit.cc).
qcl_return_code commit_open(con *c, handle_base *target);
qcl_return_code switch_schema(con *c, const std::string &schema, handle_base *target);
// True when the session reaches the schema already (its main one or attached).
bool is_attached(const con *c, const std::string &schema);
// Detaches an attached schema; false when SQLite refuses (the open
// transaction uses it).
bool detach_schema(con *c, const std::string &schema);
// Attaches the schemas among `names` that the session has not attached yet,
// making room by detaching others it does not need; returns how many it
// attached, or -1 with `error` when a schema cannot be opened. A schema for
// which there is no room (SQLite's limit on attached files) is left out,
// with the limit's error in `error` and `no_room` set: a statement that
// still prepares did not need it (a name "X.Y" may be an alias).
// `read_catalog`: a name that is no schema the session knows sends the
// client to the catalog even when it has not changed since it was read.
int attach_schemas(con *c, const std::vector<std::string> &names, diag_record &error, bool read_catalog,
                   bool &no_room);
// A schema of the server by name, as stored; "" when unknown. The catalog is
// read again when the name is not among the schemas read before.
std::string find_schema(con *c, const std::string &name, bool read_catalog = true);
std::vector<std::string> list_schemas(con *c);
std::string server_version_text();
std::string client_version_text();
std::string server_info_text(const con *c);

// ---- what a session may reach (qcl_guard.cc) ------------------------------
// Configures a session's SQLite connection (defensive, no extension loading,
// untrusted schemas) and installs the authorizer that refuses, in the
// caller's statements, whatever reaches beyond the server's schemas and
// objects under the client's reserved names ("QK$..."), and keeps
// unqualified names in the current schema. `d` may be null for a connection
// that runs no statement of a session.
bool guard_connection(sqlite3 *db, schema_db *d);
// True when a name is one the client reserves for its own objects.
bool reserved_name(const char *name);
// The refusal of a statement whose names the authorizer met again at a
// step (SQLite prepared it again after a schema changed): the client
// prepares it once more, with every check.
constexpr int32_t E_PREPARE_AGAIN = -3999;
// The record of the authorizer's last refusal on this thread, when it refused
// a statement of the connection `db`.
bool take_refusal(sqlite3 *db, diag_record &out);
// Around the statements the client runs itself (attaching schemas, its own
// PRAGMAs): the authorizer lets them pass.
struct internal_scope {
  con *c;
  explicit internal_scope(con *owner) : c(owner) { c->internal_statements++; }
  ~internal_scope() { c->internal_statements--; }
  internal_scope(const internal_scope &) = delete;
  internal_scope &operator=(const internal_scope &) = delete;
};
// Runs one of the client's own queries, with the texts `binds` bound in
// order, and hands each row to `row`; SQLite's result code (SQLITE_OK when
// every row was read).
template <typename Row>
int query_internal(con *c, const std::string &sql, const std::vector<std::string> &binds, Row row) {
  internal_scope internal(c);
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  for (size_t i = 0; i < binds.size(); i++)
    sqlite3_bind_text(st, (int)i + 1, binds[i].c_str(), (int)binds[i].size(), SQLITE_STATIC);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// ---- commits over several schemas (qcl_commit.cc) ------------------------------
// The schemas a transaction wrote: each one's log's transaction counter
// before the commit.
struct commit_watch {
  struct log {
    std::string schema;
    uint32_t counter;
  };
  std::vector<log> logs;
};
// Before a commit (COMMIT, END, RELEASE, qcl_commit, autocommit switched on):
// when the open transaction wrote more than one schema, writes every
// schema's changes to its log without committing and reserves the room of
// each schema's commit; when that fails, rolls the transaction back and
// fails with the reason (nothing of it is kept).
qcl_return_code prepare_commit(con *c, handle_base *target, commit_watch &w);
// After a commit watched by prepare_commit failed: names in `error` the
// schemas whose commit went through before the failure.
void name_committed(sqlite3 *db, const commit_watch &w, diag_record &error);
// The transaction counter of the log of the schema `schema` of `db` (raised
// by every commit of any session), read from the connection's own mapping of
// the log's shared index; false when the connection has not opened that log
// yet (it has not read the schema).
bool read_log_counter(sqlite3 *db, const char *schema, uint32_t &counter);

// ---- the names database (qcl_names.cc) ----------------------------------------
extern const char names_db[];  // "QK$NAMES"
// Attaches the names database, before the first other schema of a session.
bool open_names(con *c);
// Adds the names of an attached schema's tables and views.
bool watch_names(con *c, const std::string &schema);
// A schema detached: its names stay (they name nothing the session reaches).
void forget_names(con *c, const std::string &schema);
// Schemas whose tables or views this session changed: read again.
void mark_names_stale(con *c, const std::vector<std::string> &schemas);
// After a statement was prepared: brings the names up to date with what the
// attached schemas hold now. 1 when it added names (the statement must be
// prepared again), 0 when nothing changed, -1 when they cannot be read.
int refresh_names(con *c);
// Detaches the names database at the session's end; false when SQLite refuses.
bool close_names(con *c);
// Registers the stand-ins' module on a connection (`d` may be null).
bool register_stand_ins(sqlite3 *db, schema_db *d);
// After a statement was prepared: a stand-in that a DROP connected is let
// go, so that every later use of its name fails again as SQLite prepares it.
void release_stand_ins(con *c);
// True when TEMP or the current schema has a table of that name.
bool is_local_table(con *c, const std::string &name);
// True when the names database stops the name `name`.
bool is_stopped_name(con *c, const std::string &name);

// ---- what a statement reaches (qcl_reach.cc) -------------------------------
// After the client prepared a caller's statement (c->reach holds what SQLite
// resolved): fails as for an unknown name when the statement reaches an
// object of another schema that it does not name, or through a name
// without a schema; fills sub.allowed and sub.schema_changes.
qcl_return_code check_reach(con *c, sub_statement &sub, handle_base *target);
// The error of an object the statement may not reach: as SQLite's for an
// unknown name of that kind ("no such table: X", 42S02; indexes 42S12).
diag_record unknown_object(int action, const std::string &name);
// The schemas TEMP's views and triggers name in their texts (only those
// among `holders`, folded names, when given), added to `qualifiers`.
void temp_qualifiers(con *c, const std::vector<std::string> *holders, std::vector<std::string> &qualifiers);
// Whether the program SQLite compiled for `text` uses the database `db`,
// read from EXPLAIN: the name of the first table it opens there, "?" when
// it uses the database otherwise, "" when not at all.
std::string program_uses(con *c, const std::string &text, const std::string &db);
// Reads the names of the objects of TEMP and the current schema, and of
// the other schemas attached, for the describing PRAGMAs a statement runs.
void know_objects(con *c);

// ---- system objects (qcl_sysobjects.cc) ----------------------------------
// Adds to a session's connection the read-only virtual table "QK$SYSOBJECTS"
// (SYS.SYSOBJECTS: the server's schemas and their tables and views) and the
// function CUR_DATABASE() (the server's name).
bool add_system_objects(sqlite3 *db, schema_db *d);
// Registers pragma_table_list as a session lists its tables (qcl_table_list.cc).
bool add_table_list(sqlite3 *db, schema_db *d);
// PRAGMA table_list given no schema, answered by the client: the tables of
// the current schema and of TEMP (only those named `name`, unless empty).
qcl_return_code list_local_tables(con *c, const std::string &name, result_set &rs, handle_base *target);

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
// Runs a caller's statement, prepared, into rs. A read-only query whose
// columns all have declared types may be left open (`stream`): its rows are
// read as its cursor reaches them; every other statement is run to its end
// here.
qcl_return_code run_sqlite(con *c, const sub_statement &sub, result_set &rs, bool stream, bool keep);

// ---- rows (qcl_rows.cc) ---------------------------------------------------
// Starts reading the rows of `st` (rs described already), keeping every row
// or (forward-only) only the one the cursor stands on; `first_step` is the
// result of its first step (the first row, when there is one).
void start_rows(result_set &rs, sqlite3_stmt *st, bool keep, int first_step);
// Reads every remaining row (held).
void read_rest(result_set &rs);
enum class row_reach { ok, past_end, failed, closed };
// Makes row r (1-based, at least 1) available, reading rows up to it.
row_reach reach_row(result_set &rs, int64_t r);
// The cells of row r, which reach_row made available.
const cell *row_cells(result_set &rs, int64_t r);
// The count of a result's rows, reading them all when its cursor scrolls;
// -1 while unknown.
int64_t rows_known(result_set &rs);
// Reads the open results of a connection's statements to their end (held),
// before the connection does anything that could change or block them.
void settle_streams(con *c) noexcept;
// Ends the open results of a statement; `closed` marks them as ended by
// the end of their session.
void end_streams(stmt *s, bool closed);
// The error of a cursor asked for rows after its session ended them.
qcl_return_code closed_cursor(stmt *s);
// An open forward-only result of which no row was fetched yet keeps its rows
// from now on (its statement's cursor became scrollable).
void keep_from_start(stmt *s);

// ---- results (qcl_result.cc) --------------------------------------------
inline result_set *current_result(stmt *s) {
  if (!s->executed || s->cur >= s->results.size()) return nullptr;
  return &s->results[s->cur];
}
const std::vector<column_info> *described_columns(stmt *s);
// Text form of a cell for character transfer (numbers formatted, binary raw).
void cell_text(const column_info &col, const cell &c, std::string &out);
// ---- number texts (qcl_number_text.cc) -----------------------------------
// Room for the text of any number: a DECIMAL of scale below 40 in fixed
// notation has at most 309 + 1 + 39 characters and a sign.
constexpr size_t number_text_max = 400;
// Text of an integer or floating-point value of a column of type t, written
// to out (number_text_max bytes, not zero-terminated); returns its length.
size_t int_text(int64_t v, const type_info &t, char *out);
size_t real_text(double d, const type_info &t, char *out);
// The same for a CELL_INT or CELL_REAL cell.
size_t number_text(const column_info &col, const cell &c, char *out);

// Writes a cell into a fixed-size C type; returns ZSQL_SUCCESS or an error code.
qcl_return_code cell_fixed(handle_base *h, const cell &c, int16_t c_type,
                           void *buffer, qcl_length *indicator);
result_set make_virtual_result(const std::vector<column_info> &cols);
void add_text(result_set &rs, const std::string *value);   // nullptr: NULL
void add_int(result_set &rs, const int64_t *value);
column_info text_column(const char *name, qcl_length size);
column_info int_column(const char *name, int16_t sql_type);

// ---- helpers ------------------------------------------------------------
std::string upper_ascii(std::string s);
std::string lower_ascii(std::string s);
bool iequals(const std::string &a, const std::string &b);
// True when `names` holds `name` in any ASCII letter case (as SQLite compares names).
bool has_name(const std::vector<std::string> &names, const std::string &name);
// Copies text into a caller buffer (zero-terminated, cut to fit); true when cut.
bool copy_text_out(const std::string &text, char *buffer, qcl_length buffer_length);
// Length of a text argument given with a 16-bit or 32-bit length.
bool text_argument(const char *text, int64_t length, std::string &out, bool &is_null);

}  // namespace qcl

#endif  // QCL_INTERNAL_H

// ---- entry-point prologues ----------------------------------------------
#ifdef QKQCL_TEST_HOOKS
#define QCL_HOOK(name, type, h)                                   \
  do {                                                            \
    qcl_return_code hook_rc_;                                     \
    if (qcl::test_hook(name, type, h, &hook_rc_)) return hook_rc_; \
  } while (0)
#else
// The installed build has no test hooks: nothing to ask on every call.
#define QCL_HOOK(name, type, h) \
  do {                          \
  } while (0)
#endif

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
  catch (const qcl::held_rows_full &full_) {                                  \
    qcl::set_record(h, qcl::held_rows_full_record(full_.limit));              \
    return ZSQL_ERROR;                                                        \
  }                                                                           \
  catch (...) {                                                               \
    return qcl::set_error(h, "HY001", qcl::E_MEMORY, "Memory allocation error"); \
  }
