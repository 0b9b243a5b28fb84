// Result sets held in memory: value conversion to the transfer types, result
// sets built by the client itself, and small text helpers.
#include "qcl_internal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace qcl {

// Prefers the current result set's columns, but gives nothing when that result failed; without a
// result it falls back to the columns described at prepare time, and to nullptr when neither
// exists.
const std::vector<column_info> *described_columns(stmt *s) {
  if (result_set *rs = current_result(s)) return rs->failed ? nullptr : &rs->cols;
  if (s->prepared && s->pre_described) return &s->pre_cols;
  return nullptr;
}

namespace {

// Trims white space at both ends and tries a base-10 integer first; trailing characters or an
// out-of-range value (errno set) fall back to strtod and truncate toward zero, so "  3.9 " gives 3
// and "1e3" gives 1000.
bool parse_int(const char *p, size_t len, int64_t &v) {
  std::string t(p, len);
  size_t a = 0, b = t.size();
  while (a < b && std::isspace((unsigned char)t[a])) a++;
  while (b > a && std::isspace((unsigned char)t[b - 1])) b--;
  if (a == b) return false;
  t = t.substr(a, b - a);
  errno = 0;
  char *end = nullptr;
  long long x = std::strtoll(t.c_str(), &end, 10);
  if (*end == '\0' && errno == 0) {
    v = x;
    return true;
  }
  double d = std::strtod(t.c_str(), &end);
  // 9.2233720368547758e18 is 2^63 as a double, so the bound keeps the cast below in int64_t range;
  // "9223372036854775808" is refused.
  if (*end != '\0' || !std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) return false;
  v = (int64_t)d;
  return true;
}

// The copy gives strtod a terminated string, since p is not terminated at len; leading and
// trailing white space are allowed, anything else after the number is refused, and empty or
// all-space text fails.
bool parse_double(const char *p, size_t len, double &v) {
  std::string t(p, len);
  char *end = nullptr;
  const char *start = t.c_str();
  while (std::isspace((unsigned char)*start)) start++;
  if (*start == '\0') return false;
  v = std::strtod(start, &end);
  while (std::isspace((unsigned char)*end)) end++;
  return *end == '\0';
}

}  // namespace

// Numbers get the same text that number_text gives for character transfer; text and blob bytes are
// copied as they are, and any other cell (NULL) becomes empty.
void cell_text(const column_info &col, const cell &c, std::string &out) {
  switch (c.type) {
    case CELL_INT:
    case CELL_REAL: {
      char buf[number_text_max];
      out.assign(buf, number_text(col, c, buf));
      break;
    }
    case CELL_TEXT:
    case CELL_BLOB: out.assign(c.p, c.len); break;
    default: out.clear(); break;
  }
}

// Works in two steps: first the cell becomes an integer or a double (is_int says which); text is
// parsed by the target type, so "2.5" read as ZSQL_C_INT goes through strtod and gives 2. Then the
// value is range-checked for the C type and written to buffer.
qcl_return_code cell_fixed(handle_base *h, const cell &c, int16_t c_type, void *buffer,
                           qcl_length *indicator) {
  int64_t iv = 0;
  double dv = 0;
  bool is_int = true;
  switch (c.type) {
    // Integers beyond 2^53 lose precision here; that only matters for ZSQL_C_DOUBLE, because the
    // integer targets use iv.
    case CELL_INT: iv = c.i; dv = (double)c.i; break;
    case CELL_REAL: dv = c.d; is_int = false; break;
    case CELL_TEXT:
      if (c_type == ZSQL_C_DOUBLE) {
        if (!parse_double(c.p, c.len, dv))
          return set_error(h, "22018", E_CONVERSION, "Invalid character value for cast specification");
        is_int = false;
      } else if (!parse_int(c.p, c.len, iv)) {
        return set_error(h, "22018", E_CONVERSION, "Invalid character value for cast specification");
      } else {
        dv = (double)iv;
      }
      break;
    default:
      return set_error(h, "07006", E_CONVERSION, "Restricted data type attribute violation");
  }
  switch (c_type) {
    case ZSQL_C_INT: {
      if (!is_int) {
        // The range is checked on the double before the cast, as casting an out-of-range double is
        // undefined; the cast truncates, so 2147483647.9 gives 2147483647 and -2.7 gives -2.
        if (!std::isfinite(dv) || dv < -2147483648.0 || dv >= 2147483648.0)
          return set_error(h, "22003", E_RANGE, "Numeric value out of range");
        iv = (int64_t)dv;
      }
      if (iv < INT32_MIN || iv > INT32_MAX) return set_error(h, "22003", E_RANGE, "Numeric value out of range");
      int32_t x = (int32_t)iv;
      std::memcpy(buffer, &x, sizeof x);
      if (indicator) *indicator = sizeof x;
      return ZSQL_SUCCESS;
    }
    case ZSQL_C_BIGINT: {
      if (!is_int) {
        if (!std::isfinite(dv) || dv < -9.2233720368547758e18 || dv >= 9.2233720368547758e18)
          return set_error(h, "22003", E_RANGE, "Numeric value out of range");
        iv = (int64_t)dv;
      }
      std::memcpy(buffer, &iv, sizeof iv);
      if (indicator) *indicator = sizeof iv;
      return ZSQL_SUCCESS;
    }
    case ZSQL_C_DOUBLE: {
      std::memcpy(buffer, &dv, sizeof dv);
      if (indicator) *indicator = sizeof dv;
      return ZSQL_SUCCESS;
    }
    default:
      return set_error(h, "HY003", E_TYPE, "Program type out of range: " + std::to_string(c_type));
  }
}

// The result starts with no rows; add_text and add_int then fill it one cell at a time, in column
// order.
result_set make_virtual_result(const std::vector<column_info> &cols) {
  result_set rs;
  rs.cols = cols;
  return rs;
}

namespace {

// Appends one value to the row being built; a complete row is stored.
void push_cell(result_set &rs, cell c, const std::string *bytes) {
  // The cell keeps an index into building_bytes, not a pointer, because later push_back calls may
  // reallocate that vector and move the strings taken so far.
  if (bytes != nullptr) {
    c.i = (int64_t)rs.building_bytes.size();  // its bytes, until the row is stored
    rs.building_bytes.push_back(*bytes);
  }
  rs.building.push_back(c);
  if (rs.building.size() < rs.cols.size()) return;
  // Once the row is complete the strings no longer move, so only then do the text cells get their
  // byte pointers.
  for (cell &b : rs.building)
    if (b.type == CELL_TEXT) b.p = rs.building_bytes[(size_t)b.i].data();
  rs.held.append(rs.building.data(), rs.building.size());
  rs.nrows++;
  rs.row_count = rs.nrows;
  rs.building.clear();
  rs.building_bytes.clear();
}

}  // namespace

void add_text(result_set &rs, const std::string *value) {
  cell c;
  c.type = value != nullptr ? CELL_TEXT : CELL_NULL;
  c.len = value != nullptr ? (uint32_t)value->size() : 0;
  c.i = 0;
  push_cell(rs, c, value);
}

void add_int(result_set &rs, const int64_t *value) {
  cell c;
  c.type = value != nullptr ? CELL_INT : CELL_NULL;
  c.len = 0;
  c.i = value != nullptr ? *value : 0;
  push_cell(rs, c, nullptr);
}

// A size of zero or below is stored as 1.
column_info text_column(const char *name, qcl_length size) {
  column_info c;
  c.name = name;
  c.type = make_type(ZSQL_VARCHAR, size > 0 ? size : 1, 0);
  c.has_declared_type = true;
  return c;
}

column_info int_column(const char *name, int16_t sql_type) {
  column_info c;
  c.name = name;
  c.type = make_type(sql_type, 0, 0);
  c.has_declared_type = true;
  return c;
}

std::string upper_ascii(std::string s) {
  for (char &ch : s)
    if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
  return s;
}

std::string lower_ascii(std::string s) {
  for (char &ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = (char)(ch - 'A' + 'a');
  return s;
}

bool has_name(const std::vector<std::string> &names, const std::string &name) {
  for (const std::string &n : names)
    if (iequals(n, name)) return true;
  return false;
}

// Case folding covers ASCII letters only; other bytes must match exactly, and strings of different
// lengths never match.
bool iequals(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = (char)(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = (char)(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Returns true when the text did not fit. With room for 4 bytes, "abcdef" becomes "abc" plus the
// terminator; with no buffer, any non-empty text counts as truncated.
bool copy_text_out(const std::string &text, char *buffer, qcl_length buffer_length) {
  if (buffer == nullptr || buffer_length <= 0) return !text.empty();
  size_t room = (size_t)buffer_length - 1;
  size_t n = text.size() < room ? text.size() : room;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n < text.size();
}

// A null pointer is a valid NULL argument. ZSQL_NTS reads up to the terminator; any other negative
// length fails, as does an explicit length whose bytes contain a NUL.
bool text_argument(const char *text, int64_t length, std::string &out, bool &is_null) {
  out.clear();
  is_null = text == nullptr;
  if (is_null) return true;
  if (length == ZSQL_NTS) {
    out = text;
    return true;
  }
  if (length < 0) return false;
  out.assign(text, (size_t)length);
  return out.find('\0') == std::string::npos;
}

}  // namespace qcl
