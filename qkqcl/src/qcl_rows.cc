// Rows of results: the packed store of held rows, reading rows from SQLite
// as cursors reach them, and what becomes of open results when their
// connection does something else or their session ends.
//
// A query's result stays open on its SQLite statement until its last row was
// read. While it is open, the connection's snapshot of the data stays as it
// was when the query ran (its read transaction), and in autocommit mode a
// write on the connection would stay uncommitted until the query's
// statement let go. So before the connection runs another statement, ends a
// transaction, or attaches or detaches a schema, every open result of the
// connection is read to its end into memory (settle_streams): each result
// shows the rows as they were when its statement ran, and nothing that the
// connection does later waits for, or is seen by, an earlier result.
#include "qcl_internal.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace qcl {

namespace {

enum tag : uint8_t {
  T_NULL,
  T_INT8,
  T_INT16,
  T_INT32,
  T_INT64,
  T_REAL,
  T_TEXT8,     // length in 1 byte, then the bytes
  T_TEXT32,    // length in 4 bytes, then the bytes
  T_TEXT_OUT,  // length in 4 bytes, then the address of the bytes (a long value)
  T_BLOB8,
  T_BLOB32,
  T_BLOB_OUT,
  T_JUMP,             // not a value: the records go on at the address that follows
  T_SHORT_TEXT = 64,  // + length (up to short_value): the bytes follow
  T_SHORT_BLOB = 160,
};

constexpr size_t short_value = 95;
static_assert(T_SHORT_TEXT + short_value < T_SHORT_BLOB && T_SHORT_BLOB + short_value <= 255,
              "a short value's length fits its tag");
constexpr size_t jump_size = 1 + sizeof(const char *);

// Values longer than this are kept out of the records.
constexpr size_t out_of_line = 64 * 1024;

size_t packed_size(const cell &c) {
  switch (c.type) {
    case CELL_INT:
      if (c.i == (int8_t)c.i) return 2;
      if (c.i == (int16_t)c.i) return 3;
      if (c.i == (int32_t)c.i) return 5;
      return 9;
    case CELL_REAL: return 9;
    case CELL_TEXT:
    case CELL_BLOB:
      if (c.len > out_of_line) return 1 + 4 + sizeof(const char *);
      if (c.len <= short_value) return 1 + (size_t)c.len;
      return c.len < 256 ? 2 + (size_t)c.len : 5 + (size_t)c.len;
    default: return 1;
  }
}

// Room for one more element, so that the push_back after an allocation
// cannot fail (and lose it); grows by doubling.
template <typename V>
void room_for_one(V &v) {
  if (v.size() == v.capacity()) v.reserve(std::max<size_t>(8, 2 * v.capacity()));
}

template <typename T>
char *put(char *p, T v) {
  std::memcpy(p, &v, sizeof v);
  return p + sizeof v;
}

template <typename T>
T get(const char *&p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

// Reads the value at p of a record into c (pointing into the record);
// returns where the next value starts.
const char *read_value(const char *p, cell &c) {
  uint8_t t = (uint8_t)*p++;
  c.len = 0;
  if (t >= T_SHORT_TEXT) {
    c.type = t >= T_SHORT_BLOB ? CELL_BLOB : CELL_TEXT;
    c.len = t - (t >= T_SHORT_BLOB ? T_SHORT_BLOB : T_SHORT_TEXT);
    c.p = p;
    return p + c.len;
  }
  switch (t) {
    case T_INT8: c.type = CELL_INT; c.i = get<int8_t>(p); break;
    case T_INT16: c.type = CELL_INT; c.i = get<int16_t>(p); break;
    case T_INT32: c.type = CELL_INT; c.i = get<int32_t>(p); break;
    case T_INT64: c.type = CELL_INT; c.i = get<int64_t>(p); break;
    case T_REAL: c.type = CELL_REAL; c.d = get<double>(p); break;
    case T_TEXT8:
    case T_BLOB8:
    case T_TEXT32:
    case T_BLOB32:
      c.type = t == T_TEXT8 || t == T_TEXT32 ? CELL_TEXT : CELL_BLOB;
      c.len = t == T_TEXT8 || t == T_BLOB8 ? (uint8_t)*p++ : get<uint32_t>(p);
      c.p = p;
      p += c.len;
      break;
    case T_TEXT_OUT:
    case T_BLOB_OUT:
      c.type = t == T_TEXT_OUT ? CELL_TEXT : CELL_BLOB;
      c.len = get<uint32_t>(p);
      c.p = get<const char *>(p);
      break;
    default:
      c.type = CELL_NULL;
      c.i = 0;
      break;
  }
  return p;
}

// Where a record at p starts: past the jumps to other buffers, if any are
// there (a buffer may have been left empty, by a record not kept).
const char *past_jump(const char *p) {
  while ((uint8_t)*p == T_JUMP) {
    ++p;
    p = get<const char *>(p);
  }
  return p;
}

// Reads the current row of `st` into cells that point into SQLite's memory
// (valid until the statement steps again or is reset).
void read_cells(sqlite3_stmt *st, cell *row, int ncols) {
  for (int j = 0; j < ncols; j++) {
    cell &cl = row[j];
    // One look-up of the column, then the value's own readers. The value is
    // unprotected (no SQLite mutex): it is read here, under the connection's
    // lock that every use of the connection takes.
    sqlite3_value *v = sqlite3_column_value(st, j);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER:
        cl.type = CELL_INT;
        cl.len = 0;
        cl.i = sqlite3_value_int64(v);
        break;
      case SQLITE_FLOAT:
        cl.type = CELL_REAL;
        cl.len = 0;
        cl.d = sqlite3_value_double(v);
        break;
      case SQLITE_TEXT: {
        const unsigned char *p = sqlite3_value_text(v);
        cl.type = CELL_TEXT;
        cl.len = (uint32_t)sqlite3_value_bytes(v);
        cl.p = p ? reinterpret_cast<const char *>(p) : "";
        break;
      }
      case SQLITE_BLOB: {
        const void *p = sqlite3_value_blob(v);
        cl.type = CELL_BLOB;
        cl.len = (uint32_t)sqlite3_value_bytes(v);
        cl.p = p ? static_cast<const char *>(p) : "";
        break;
      }
      default:
        cl.type = CELL_NULL;
        cl.len = 0;
        cl.i = 0;
        break;
    }
  }
}

// Ends an open result that could not hold its next row: the rows held stay,
// and a fetch that reaches past them reports why.
void fail_for_memory(result_set &rs, std::exception_ptr why) noexcept {
  rs.end_stream();
  rs.complete = true;
  rs.row_count = rs.nrows;
  rs.stream_failed = true;
  try {
    try {
      std::rethrow_exception(why);
    } catch (const held_rows_full &full) {
      rs.stream_error = held_rows_full_record(full.limit);
    } catch (...) {
      rs.stream_error.native = E_MEMORY;
      std::memcpy(rs.stream_error.state, "HY001", 6);
      rs.stream_error.message = "Memory allocation error";
    }
  } catch (...) {
    // no memory for the message: the state and code are set
    rs.stream_error.native = E_MEMORY;
    std::memcpy(rs.stream_error.state, "HY001", 6);
  }
}

// Takes the result of a step of an open result: true when it read a row.
// At the end, or when reading fails (stream_error), the SQLite statement
// lets go.
bool take_step(result_set &rs, int rc) {
  if (rc == SQLITE_ROW) {
    size_t n = rs.cols.size();
    read_cells(rs.live.st, rs.window.data(), (int)n);
    if (rs.keep) {
      try {
        rs.held.append(rs.window.data(), n);
      } catch (...) {
        // The row is not kept: the rows before it stay, and every fetch
        // that reaches it fails (it is not skipped).
        fail_for_memory(rs, std::current_exception());
        return false;
      }
    }
    rs.nrows++;
    rs.window_row = rs.nrows;  // served from SQLite's memory until the next step
    return true;
  }
  if (rc != SQLITE_DONE) {
    rs.stream_failed = true;
    rs.stream_error = sqlite_error_record(sqlite3_db_handle(rs.live.st), rc);
  }
  rs.end_stream();
  rs.complete = true;
  rs.row_count = rs.nrows;
  return false;
}

// Reads the next row of an open result: true when there was one.
bool step_row(result_set &rs) { return take_step(rs, sqlite3_step(rs.live.st)); }

// An open forward-only result holds its rows from the one its cursor stands
// on from now on.
void hold_from_window(result_set &rs) {
  if (rs.keep) return;
  rs.held.clear();
  rs.unpacked_row = 0;
  if (rs.window_row > 0) {
    rs.held_first = rs.window_row;
    rs.held.append(rs.window.data(), rs.cols.size());
  } else {
    rs.held_first = rs.nrows + 1;
  }
  rs.window_row = 0;
  rs.keep = true;
}

}  // namespace

// ---- buffers --------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer from the heap, so that every access is checked.
char *buffer_pool::allocate() { return new char[buffer_size]; }
void buffer_pool::release(char *b) noexcept { delete[] b; }
#else
// Mapped on a boundary of its size, then offered for a huge page (where the
// system has none to give, small pages serve as before).
char *buffer_pool::allocate() {
  void *m = mmap(nullptr, 2 * buffer_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  char *start = static_cast<char *>(m);
  char *b = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(start) + buffer_size - 1) & ~(uintptr_t)(buffer_size - 1));
  if (b > start) munmap(start, (size_t)(b - start));
  if (b + buffer_size < start + 2 * buffer_size) munmap(b + buffer_size, (size_t)(start + 2 * buffer_size - (b + buffer_size)));
  madvise(b, buffer_size, MADV_HUGEPAGE);
  return b;
}
void buffer_pool::release(char *b) noexcept { munmap(b, buffer_size); }
#endif

// ---- row_store ------------------------------------------------------------

char *row_store::space(size_t n) {
  // Every buffer keeps room for a jump after its last record.
  if (fill_used_ + n + jump_size > fill_size_) {
    // The next buffer: twice the last one while they are small, then the
    // pool's, and never smaller than the record.
    size_t size = fill_size_ == 0 ? first_buffer_size : 2 * fill_size_;
    if (size > last_small_buffer_size) size = buffer_size;
    size = std::max(size, n + jump_size);
    char *next;
    if (pool_ != nullptr) pool_->charge(size);
    try {
      if (size == buffer_size) {
        room_for_one(buffers_);
        next = pool_ != nullptr ? pool_->take() : buffer_pool::allocate();
        buffers_.push_back(next);
      } else {
        room_for_one(large_);
        next = new char[size];
        large_.push_back(next);
      }
    } catch (...) {
      if (pool_ != nullptr) pool_->refund(size);
      throw;
    }
    if (pool_ != nullptr) charged_ += size;
    if (fill_ != nullptr) {
      char *jump = fill_ + fill_used_;
      *jump = (char)T_JUMP;
      put<const char *>(jump + 1, next);
    }
    fill_ = next;
    fill_size_ = size;
    fill_used_ = 0;
  }
  char *p = fill_ + fill_used_;
  fill_used_ += n;
  return p;
}

void row_store::append(const cell *cells, size_t n) {
  bool marked = (size_t)count_ % rows_per_mark == 0;
  if (marked) room_for_one(marks_);
  // Room for the record: a bound that needs one look at each value (a tag
  // and the widest fixed value, and a text's bytes after its length), or the
  // exact size when long values make the bound too loose. What the record
  // leaves of its room is given back below.
  size_t size = 9 * n;
  for (size_t j = 0; j < n; j++) size += cells[j].len;
  if (size > out_of_line) {
    size = 0;
    for (size_t j = 0; j < n; j++) size += packed_size(cells[j]);
  }
  char *record = space(size);
  char *p = record;
  try {
    for (size_t j = 0; j < n; j++) {
      const cell &c = cells[j];
      switch (c.type) {
        case CELL_INT:
          if (c.i == (int8_t)c.i) {
            *p++ = (char)T_INT8;
            p = put<int8_t>(p, (int8_t)c.i);
          } else if (c.i == (int16_t)c.i) {
            *p++ = (char)T_INT16;
            p = put<int16_t>(p, (int16_t)c.i);
          } else if (c.i == (int32_t)c.i) {
            *p++ = (char)T_INT32;
            p = put<int32_t>(p, (int32_t)c.i);
          } else {
            *p++ = (char)T_INT64;
            p = put<int64_t>(p, c.i);
          }
          break;
        case CELL_REAL:
          *p++ = (char)T_REAL;
          p = put<double>(p, c.d);
          break;
        case CELL_TEXT:
        case CELL_BLOB: {
          bool text = c.type == CELL_TEXT;
          if (c.len > out_of_line) {
            room_for_one(large_);
            if (pool_ != nullptr) pool_->charge(c.len);
            char *big;
            try {
              big = new char[c.len];
            } catch (...) {
              if (pool_ != nullptr) pool_->refund(c.len);
              throw;
            }
            if (pool_ != nullptr) charged_ += c.len;
            std::memcpy(big, c.p, c.len);
            large_.push_back(big);
            *p++ = (char)(text ? T_TEXT_OUT : T_BLOB_OUT);
            p = put<uint32_t>(p, c.len);
            p = put<const char *>(p, big);
            break;
          }
          if (c.len <= short_value) {
            *p++ = (char)((text ? T_SHORT_TEXT : T_SHORT_BLOB) + c.len);
          } else if (c.len < 256) {
            *p++ = (char)(text ? T_TEXT8 : T_BLOB8);
            *p++ = (char)(uint8_t)c.len;
          } else {
            *p++ = (char)(text ? T_TEXT32 : T_BLOB32);
            p = put<uint32_t>(p, c.len);
          }
          copy_bytes(p, c.p, c.len);
          p += c.len;
          break;
        }
        default:
          *p++ = (char)T_NULL;
          break;
      }
    }
  } catch (...) {
    // A long value found no memory: the record is not kept, and the next
    // one takes its place (the rows are found by passing over records).
    fill_used_ = (size_t)(record - fill_);
    throw;
  }
  fill_used_ -= size - (size_t)(p - record);
  if (marked) marks_.push_back(record);
  count_++;
}

// The record of row k of rows of n values: from the row after the last one
// unpacked when k is that one or comes a little after it, else from the
// mark before k.
const char *row_store::record(size_t k, size_t n) const {
  size_t at = k - k % rows_per_mark;
  const char *p = marks_[k / rows_per_mark];
  if (next_row_ >= (int64_t)at && next_row_ <= (int64_t)k) {
    at = (size_t)next_row_;
    p = next_record_;
  }
  cell passed;
  for (;; at++) {
    p = past_jump(p);
    if (at == k) return p;
    for (size_t j = 0; j < n; j++) p = read_value(p, passed);
  }
}

void row_store::unpack(int64_t i, cell *out, size_t n) const {
  const char *p = record((size_t)i, n);
  for (size_t j = 0; j < n; j++) p = read_value(p, out[j]);
  next_row_ = i + 1;
  next_record_ = p;
}

void row_store::clear() noexcept {
  release();
  fill_ = nullptr;
  fill_size_ = 0;
  fill_used_ = 0;
  count_ = 0;
}

void row_store::release() noexcept {
  for (char *b : buffers_) {
    if (pool_ != nullptr) pool_->give(b);
    else buffer_pool::release(b);
  }
  for (char *b : large_) delete[] b;
  if (pool_ != nullptr) pool_->refund(charged_);
  charged_ = 0;
  buffers_.clear();
  large_.clear();
  marks_.clear();
  marks_.shrink_to_fit();
  next_row_ = -1;
  next_record_ = nullptr;
}

void row_store::take_from(row_store &o) noexcept {
  pool_ = o.pool_;
  charged_ = o.charged_;
  o.charged_ = 0;
  buffers_ = std::move(o.buffers_);
  large_ = std::move(o.large_);
  marks_ = std::move(o.marks_);
  fill_ = o.fill_;
  fill_size_ = o.fill_size_;
  fill_used_ = o.fill_used_;
  count_ = o.count_;
  next_row_ = o.next_row_;
  next_record_ = o.next_record_;
  o.buffers_.clear();
  o.large_.clear();
  o.marks_.clear();
  o.next_row_ = -1;
  o.next_record_ = nullptr;
  o.fill_ = nullptr;
  o.fill_size_ = 0;
  o.fill_used_ = 0;
  o.count_ = 0;
}

// ---- reading rows ------------------------------------------------------------

void start_rows(result_set &rs, sqlite3_stmt *st, bool keep, int first_step) {
  rs.live.st = st;
  rs.keep = keep;
  rs.complete = false;
  rs.held_first = 1;
  rs.window.assign(rs.cols.empty() ? 1 : rs.cols.size(), cell());
  take_step(rs, first_step);
}

void read_rest(result_set &rs) {
  while (rs.open_stream() && step_row(rs)) {
  }
}

row_reach reach_row(result_set &rs, int64_t r) {
  if (rs.closed) return row_reach::closed;
  if (!rs.keep) {
    if (r == rs.window_row) return row_reach::ok;
    if (r == rs.nrows + 1 && rs.open_stream() && step_row(rs)) return row_reach::ok;
  } else {
    while (rs.nrows < r && rs.open_stream() && step_row(rs)) {
    }
    if (r <= rs.nrows) return r >= rs.held_first ? row_reach::ok : row_reach::past_end;
  }
  return rs.stream_failed ? row_reach::failed : row_reach::past_end;
}

const cell *row_cells(result_set &rs, int64_t r) {
  if (r == rs.window_row) return rs.window.data();
  if (r < rs.held_first || r >= rs.held_first + rs.held.count()) return nullptr;
  if (rs.unpacked_row != r) {
    rs.unpacked.resize(rs.cols.size());
    rs.held.unpack(r - rs.held_first, rs.unpacked.data(), rs.cols.size());
    rs.unpacked_row = r;
  }
  return rs.unpacked.data();
}

int64_t rows_known(result_set &rs) {
  if (rs.keep) read_rest(rs);
  return rs.complete ? rs.nrows : -1;
}

void settle_streams(con *c) noexcept {
  for (stmt *s : c->stmts) {
    for (result_set &rs : s->results) {
      if (!rs.open_stream()) continue;
      try {
        hold_from_window(rs);
        read_rest(rs);
      } catch (...) {
        // Out of memory: the rows not held are lost to this result, whose
        // next fetch past them reports it.
        fail_for_memory(rs, std::current_exception());
      }
    }
  }
}

void end_streams(stmt *s, bool closed) {
  for (result_set &rs : s->results) {
    if (!rs.open_stream()) continue;
    rs.end_stream();
    rs.closed = closed;
  }
}

qcl_return_code closed_cursor(stmt *s) {
  return set_error(s, "24000", E_CURSOR_STATE, "Invalid cursor state: the session of the cursor ended");
}

void keep_from_start(stmt *s) {
  for (size_t i = 0; i < s->results.size(); i++) {
    result_set &rs = s->results[i];
    bool fetched = s->executed && i == s->cur && s->row > 0;
    if (rs.open_stream() && !rs.keep && !fetched && rs.window_row <= 1) hold_from_window(rs);
  }
}

}  // namespace qcl
