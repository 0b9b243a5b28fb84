// Fetching: bound columns, cursor moves in every orientation, and reading
// column values in pieces with qcl_get_data and qcl_get_data2.
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

namespace {

bool valid_c_type(int16_t t) {
  switch (t) {
    case ZSQL_C_CHAR: case ZSQL_C_LONG_CHAR: case ZSQL_C_BINARY: case ZSQL_C_INT: case ZSQL_C_BIGINT: case ZSQL_C_DOUBLE:
      return true;
    default:
      return false;
  }
}

bool is_char(int16_t t) { return t == ZSQL_C_CHAR || t == ZSQL_C_LONG_CHAR; }

// The bytes a character or binary transfer gives for a cell: text in the
// connection's character set, numbers in their text form, binary raw.
void transfer_bytes(stmt *s, const result_set &rs, size_t col, const cell &c, int16_t c_type, std::string &out) {
  if (c.type == CELL_TEXT && is_char(c_type) && effective_charset(s->owner) != ZSQL_CHARSET_UTF8) {
    if (!from_utf8(effective_charset(s->owner), c.p, c.len, out)) {
      // Characters the client's set lacks become '?'.
      out.clear();
      const char *p = c.p;
      std::string one;
      for (uint32_t i = 0; i < c.len;) {
        uint32_t n = 1;
        unsigned char b = (unsigned char)p[i];
        if (b >= 0xf0) n = 4;
        else if (b >= 0xe0) n = 3;
        else if (b >= 0xc0) n = 2;
        if (i + n > c.len) n = c.len - i;
        if (from_utf8(effective_charset(s->owner), p + i, n, one)) out += one;
        else out += '?';
        i += n;
      }
    }
    return;
  }
  cell_text(rs.cols[col], c, out);
}

// True when a character or binary transfer of the cell gives its stored
// bytes unchanged.
bool bytes_as_stored(const cell &c, int16_t c_type, bool utf8) {
  return c.type == CELL_BLOB || (c.type == CELL_TEXT && (utf8 || !is_char(c_type)));
}

// Writes the current row's cells into the buffers bound with qcl_bind_col, skipping unbound
// columns. It returns at the first error and leaves later columns unwritten. It otherwise returns
// a truncation warning when any text or binary value did not fit, and success when all did.
qcl_return_code write_bound(stmt *s, const result_set &rs, const cell *cells) {
  qcl_return_code result = ZSQL_SUCCESS;
  // Bindings beyond the result's columns are ignored, as are result columns beyond the last
  // binding.
  size_t nbound = std::min(s->bindings.size(), rs.cols.size());
  if (nbound == 0) return result;
  bool utf8 = effective_charset(s->owner) == ZSQL_CHARSET_UTF8;
  const column_binding *bindings = s->bindings.data();
  const column_info *cols = rs.cols.data();
  char number[number_text_max];
  for (size_t j = 0; j < nbound; j++) {
    const column_binding &b = bindings[j];
    if (b.form == bind_form::none) continue;
    const cell &c = cells[j];
    // A NULL can only be reported through an indicator; without one the fetch fails with 22002 at
    // that column.
    if (c.type == CELL_NULL) {
      if (b.indicator == nullptr)
        return set_error(s, "22002", E_INVALID_ARGUMENT,
                         "Indicator variable required but not supplied for column " + std::to_string(j + 1));
      *b.indicator = ZSQL_NULL_DATA;
      continue;
    }
    if (b.form == bind_form::fixed) {
      // A fixed binding with only an indicator gets nothing written for a non-null value, not even
      // its length.
      if (b.buffer == nullptr) continue;
      // An integer cell read as BIGINT is copied as it is, with the indicator set to 8 bytes.
      if (c.type == CELL_INT && b.c_type == ZSQL_C_BIGINT) {
        std::memcpy(b.buffer, &c.i, sizeof c.i);
        if (b.indicator) *b.indicator = sizeof c.i;
        continue;
      }
      qcl_return_code rc = cell_fixed(s, c, b.c_type, b.buffer, b.indicator);
      if (rc != ZSQL_SUCCESS) return rc;
      continue;
    }
    const char *data;
    size_t len;
    // Numbers take their text form for text and binary bindings, so an integer 42 bound as binary
    // gives the two bytes "42".
    if (c.type == CELL_INT || c.type == CELL_REAL) {
      len = number_text(cols[j], c, number);
      data = number;
    } else if (bytes_as_stored(c, b.c_type, utf8)) {
      data = c.p;
      len = c.len;
    } else {
      // s->scratch is reused by every converted column, so data stays valid only within this
      // iteration.
      transfer_bytes(s, rs, j, c, b.c_type, s->scratch);
      data = s->scratch.data();
      len = s->scratch.size();
    }
    // For a 10-byte text buffer and a 25-byte value, room is 9, so 9 bytes and a zero are written,
    // the indicator gets 25 and a warning follows.
    size_t n = len < b.room ? len : b.room;
    if (b.buffer != nullptr) {
      copy_bytes(b.buffer, data, n);
      // With buffer_length 0, room is 0 and no terminating byte may be written.
      if (b.form == bind_form::text && b.buffer_length > 0) static_cast<char *>(b.buffer)[n] = '\0';
    }
    // The indicator always holds the full length, not the copied count, so the caller can size a
    // larger buffer.
    if (b.indicator) *b.indicator = (qcl_length)len;
    if (n < len) result = warn_truncated(s);
  }
  return result;
}

// Moves the cursor. Rows are read from SQLite as the cursor first reaches
// them; the last row, a position counted from the end, and the row count
// need all of them.
qcl_return_code fetch(stmt *s, int16_t orientation, qcl_length offset, qcl_length *rows_fetched) {
  // Zeroed first so that every error and NO_DATA return reports no row fetched.
  if (rows_fetched) *rows_fetched = 0;
  result_set *rs = current_result(s);
  if (rs == nullptr || rs->failed || rs->cols.empty())
    return set_error(s, "24000", E_CURSOR_STATE, "Invalid cursor state: no result set");
  if (rs->closed) return closed_cursor(s);
  if (orientation != ZSQL_FETCH_NEXT && (s->cursor_type == ZSQL_CURSOR_FORWARD_ONLY || !rs->scrollable()))
    return set_error(s, "HY106", E_FETCH_TYPE, "Fetch type out of range for a forward-only cursor");
  int64_t cur = s->row;  // 0 before the first row, the count + 1 after the last
  int64_t target;
  switch (orientation) {
    // Once every row is read and the cursor is past the end, NEXT stays at count + 1. With 3 rows
    // and cur 4, target is 4, which reach_row reports as past the end.
    case ZSQL_FETCH_NEXT: target = rs->complete && cur > rs->nrows ? rs->nrows + 1 : cur + 1; break;
    // PRIOR from after the last row (count + 1) lands on the last row; from before the first it
    // stays there.
    case ZSQL_FETCH_PRIOR: target = cur < 1 ? 0 : cur - 1; break;
    case ZSQL_FETCH_FIRST: target = 1; break;
    case ZSQL_FETCH_LAST: target = rows_known(*rs); break;
    case ZSQL_FETCH_ABSOLUTE:
      // With 5 rows known, offset -2 gives 5 + 1 - 2 = 4; offset -7 gives -1, which is clamped to
      // 0 below.
      if (offset > 0) target = offset;
      else if (offset < 0) target = rows_known(*rs) + 1 + offset;  // counted from the end
      else target = 0;
      if (offset < 0 && target < 1) target = 0;
      break;
    case ZSQL_FETCH_RELATIVE:
      // A move past the range of positions ends where any move past the
      // last (or before the first) row does.
      if (__builtin_add_overflow(cur, (int64_t)offset, &target)) target = offset > 0 ? INT64_MAX : 0;
      break;
    default:
      return set_error(s, "HY106", E_FETCH_TYPE, "Fetch type out of range: " + std::to_string(orientation));
  }
  // Setting gd_col to -1 makes locate_cell treat the next piecewise read of any column as a new
  // one, starting at offset 0.
  s->gd_col = -1;
  // When reading the result already failed, moves that need its end report the stored error and
  // leave the cursor after the last row read.
  if (rs->stream_failed && rs->complete && (orientation == ZSQL_FETCH_LAST || (orientation == ZSQL_FETCH_ABSOLUTE && offset < 0))) {
    s->row = rs->nrows + 1;
    set_record(s, rs->stream_error);
    return ZSQL_ERROR;
  }
  // This covers PRIOR from row 1, ABSOLUTE 0, offsets counted back before the first row, and
  // RELATIVE moves below 1.
  if (target < 1) {
    s->row = 0;  // before the first row
    return ZSQL_NO_DATA;
  }
  switch (reach_row(*rs, target)) {
    case row_reach::ok: break;
    case row_reach::past_end:
      s->row = rs->nrows + 1;  // after the last row
      return ZSQL_NO_DATA;
    case row_reach::failed:
      s->row = rs->nrows + 1;
      set_record(s, rs->stream_error);
      return ZSQL_ERROR;
    case row_reach::closed:
      return closed_cursor(s);
  }
  // The position changes only once the row is reached; an error from write_bound still leaves the
  // cursor on the new row with one row fetched.
  s->row = target;
  if (rows_fetched) *rows_fetched = 1;
  return write_bound(s, *rs, row_cells(*rs, target));
}

// The next piece of a character or binary value, from s->gd_offset on, into
// buffer (text zero-terminated); n is the number of bytes copied.
qcl_return_code copy_piece(stmt *s, const char *data, size_t total, int16_t c_type, void *buffer,
                           qcl_length buffer_length, size_t &n) {
  n = 0;
  // A zero-length character buffer cannot hold the terminating zero, so nothing is copied and
  // gd_offset stays put.
  if (is_char(c_type) && buffer_length == 0) return warn_truncated(s);
  // A 25-byte value read into a 10-byte character buffer comes in pieces of 9, 9 and 7; the first
  // two warn and the third succeeds.
  size_t room = is_char(c_type) ? (size_t)buffer_length - 1 : (size_t)buffer_length;
  n = std::min(total - s->gd_offset, room);
  std::memcpy(buffer, data + s->gd_offset, n);
  if (is_char(c_type)) static_cast<char *>(buffer)[n] = '\0';
  s->gd_offset += n;
  if (s->gd_offset < total) return warn_truncated(s);
  // Once gd_done is set, qcl_get_data answers NO_DATA and qcl_get_data2 restarts from the
  // beginning.
  s->gd_done = true;
  return ZSQL_SUCCESS;
}

// Common checks of the two piecewise readers; sets `rs` and the cell.
qcl_return_code locate_cell(stmt *s, uint16_t column, int16_t c_type, const result_set *&rs, const cell *&c) {
  qcl_return_code rc = check_live(s->owner, s);
  if (rc != ZSQL_SUCCESS) return rc;
  result_set *current = current_result(s);
  if (current != nullptr && current->closed) return closed_cursor(s);
  const cell *row = nullptr;
  // There is a current row only when the cursor is on rows 1 to nrows of a good result; before the
  // first or after the last gives 24000.
  if (current != nullptr && !current->failed && !current->cols.empty() && s->row >= 1 && s->row <= current->nrows)
    row = row_cells(*current, s->row);
  if (row == nullptr) return set_error(s, "24000", E_CURSOR_STATE, "Invalid cursor state: no current row");
  rs = current;
  if (column == 0 || column > rs->cols.size())
    return set_error(s, "07009", E_COLUMN_NUMBER, "Invalid descriptor index " + std::to_string(column));
  if (!valid_c_type(c_type)) return set_error(s, "HY003", E_TYPE, "Program type out of range: " + std::to_string(c_type));
  c = &row[column - 1u];
  // Asking again for the same column continues where the last piece stopped, even with another
  // c_type. A different column, or any read after a fetch, starts afresh.
  if ((int)column != s->gd_col) {
    s->gd_col = column;
    s->gd_offset = 0;
    s->gd_done = false;
    s->gd_direct = false;
    s->gd_value.clear();
    // NULL cells and fixed types need no byte form, so gd_value stays empty and gd_direct false.
    if (c->type != CELL_NULL && (is_char(c_type) || c_type == ZSQL_C_BINARY)) {
      // The first read decides the form of the value for all its pieces.
      if (bytes_as_stored(*c, c_type, effective_charset(s->owner) == ZSQL_CHARSET_UTF8))
        s->gd_direct = true;
      else
        transfer_bytes(s, *rs, column - 1u, *c, c_type, s->gd_value);
    }
  }
  return ZSQL_SUCCESS;
}

// The bytes of the value being read in pieces.
void piece_source(const stmt *s, const cell &c, const char *&data, size_t &total) {
  // A direct read takes the cell's own bytes without copying; otherwise it uses the converted copy
  // that locate_cell made.
  if (s->gd_direct) {
    data = c.p;
    total = c.len;
  } else {
    data = s->gd_value.data();
    total = s->gd_value.size();
  }
}

}  // namespace

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_bind_col(qcl_stmt_handle h, uint16_t column, int16_t c_type, void *buffer,
                                        qcl_length buffer_length, qcl_length *indicator) {
  QCL_STMT_ENTRY("qcl_bind_col", h);
  QCL_TRY
  if (column == 0) return set_error(s, "07009", E_COLUMN_NUMBER, "Invalid descriptor index 0");
  if (!valid_c_type(c_type)) return set_error(s, "HY003", E_TYPE, "Program type out of range: " + std::to_string(c_type));
  if (buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  const std::vector<column_info> *cols = described_columns(s);
  // Without described columns the column number cannot be checked yet, so any number from 1 up is
  // accepted.
  if (cols != nullptr && column > cols->size())
    return set_error(s, "07009", E_COLUMN_NUMBER, "Invalid descriptor index " + std::to_string(column));
  // Growing the vector leaves default, unbound bindings in any gap before this column.
  if (s->bindings.size() < column) s->bindings.resize(column);
  column_binding &b = s->bindings[column - 1u];
  // A null buffer with an indicator still binds: fetches then report only lengths and NULLs.
  if (buffer == nullptr && indicator == nullptr) {
    b = column_binding();  // unbinds the column
    return ZSQL_SUCCESS;
  }
  // INT, BIGINT and DOUBLE form the fixed case, which cell_fixed writes.
  b.form = is_char(c_type) ? bind_form::text : c_type == ZSQL_C_BINARY ? bind_form::binary : bind_form::fixed;
  b.c_type = c_type;
  b.buffer = buffer;
  b.buffer_length = buffer_length;
  // A text keeps a byte of its buffer for the zero that ends it.
  b.room = b.form == bind_form::text ? (buffer_length > 0 ? (size_t)buffer_length - 1 : 0) : (size_t)buffer_length;
  b.indicator = indicator;
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_unbind_columns(qcl_stmt_handle h) {
  QCL_STMT_ENTRY("qcl_unbind_columns", h);
  // Later fetches still move the cursor but write no buffers.
  s->bindings.clear();
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_fetch(qcl_stmt_handle h, qcl_length *rows_fetched) {
  QCL_STMT_ENTRY("qcl_fetch", h);
  QCL_TRY
  qcl_return_code rc = check_live(s->owner, s);
  if (rc != ZSQL_SUCCESS) return rc;
  return fetch(s, ZSQL_FETCH_NEXT, 0, rows_fetched);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_fetch_scroll(qcl_stmt_handle h, int16_t orientation, qcl_length offset,
                                            qcl_length *rows_fetched) {
  QCL_STMT_ENTRY("qcl_fetch_scroll", h);
  QCL_TRY
  qcl_return_code rc = check_live(s->owner, s);
  if (rc != ZSQL_SUCCESS) return rc;
  return fetch(s, orientation, offset, rows_fetched);
  QCL_CATCH(s)
}

// Each call on a character or binary column gives the next piece of the value, and calls after the
// last piece give NO_DATA. Fixed types are read whole in one call.
extern "C" qcl_return_code qcl_get_data(qcl_stmt_handle h, uint16_t column, int16_t c_type, void *buffer,
                                        qcl_length buffer_length, qcl_length *indicator) {
  QCL_STMT_ENTRY("qcl_get_data", h);
  QCL_TRY
  const result_set *rs;
  const cell *c;
  qcl_return_code rc = locate_cell(s, column, c_type, rs, c);
  if (rc != ZSQL_SUCCESS) return rc;
  // This is checked before the length and buffer, so a finished value gives NO_DATA whatever the
  // arguments.
  if (s->gd_done) return ZSQL_NO_DATA;  // the whole value was read
  if (buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  if (c->type == CELL_NULL) {
    if (indicator == nullptr)
      return set_error(s, "22002", E_INVALID_ARGUMENT, "Indicator variable required but not supplied");
    *indicator = ZSQL_NULL_DATA;
    s->gd_done = true;
    return ZSQL_SUCCESS;
  }
  // A non-null value needs a buffer even when only its length is wanted.
  if (buffer == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  if (!is_char(c_type) && c_type != ZSQL_C_BINARY) {
    rc = cell_fixed(s, *c, c_type, buffer, indicator);
    if (rc == ZSQL_SUCCESS) s->gd_done = true;
    return rc;
  }
  const char *data;
  size_t total;
  piece_source(s, *c, data, total);
  // The indicator gives the bytes left before this piece: 25, then 16, then 7 in the 25-byte
  // example.
  if (indicator) *indicator = (qcl_length)(total - s->gd_offset);
  size_t n;
  return copy_piece(s, data, total, c_type, buffer, buffer_length, n);
  QCL_CATCH(s)
}

// Like qcl_get_data, except that a finished value is given again from its start. The indicator
// always holds the full length, and piece_length holds the bytes copied by this call.
extern "C" qcl_return_code qcl_get_data2(qcl_stmt_handle h, uint16_t column, int16_t c_type, void *buffer,
                                         qcl_length buffer_length, qcl_length *indicator, qcl_length *piece_length) {
  QCL_STMT_ENTRY("qcl_get_data2", h);
  QCL_TRY
  const result_set *rs;
  const cell *c;
  qcl_return_code rc = locate_cell(s, column, c_type, rs, c);
  if (rc != ZSQL_SUCCESS) return rc;
  if (buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  if (s->gd_done) {
    s->gd_offset = 0;  // a value read to its end is given again from its start
    s->gd_done = false;
  }
  if (piece_length) *piece_length = 0;
  // Unlike qcl_get_data, a NULL without an indicator is not an error here.
  if (c->type == CELL_NULL) {
    if (indicator) *indicator = ZSQL_NULL_DATA;
    s->gd_done = true;
    return ZSQL_SUCCESS;
  }
  if (buffer == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  if (!is_char(c_type) && c_type != ZSQL_C_BINARY) {
    rc = cell_fixed(s, *c, c_type, buffer, indicator);
    if (rc == ZSQL_SUCCESS) {
      s->gd_done = true;
      // piece_length for a fixed type is copied from the indicator, so it is set only when an
      // indicator was given.
      if (piece_length && indicator) *piece_length = *indicator;
    }
    return rc;
  }
  const char *data;
  size_t total;
  piece_source(s, *c, data, total);
  // The indicator holds the full length on every call, not what remains.
  if (indicator) *indicator = (qcl_length)total;
  size_t n;
  rc = copy_piece(s, data, total, c_type, buffer, buffer_length, n);
  if (piece_length) *piece_length = (qcl_length)n;
  return rc;
  QCL_CATCH(s)
}
