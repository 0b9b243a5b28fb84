// Description of results and parameters: column and parameter descriptions,
// column attributes, the implementation descriptors, statement attributes
// and cursor names.
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

namespace {

// Converts a UTF-8 name to the connection's charset; if conversion fails the UTF-8 bytes are
// returned unchanged, so a name never causes an error.
std::string out_name(stmt *s, const std::string &utf8) {
  std::string out;
  if (!from_utf8(effective_charset(s->owner), utf8.data(), utf8.size(), out)) return utf8;
  return out;
}

// Resolves a 1-based column number against the statement's result description and sets col only on
// success: 07005 when there is no description, 07009 for 0 or past the end, e.g. column 4 of three
// columns.
qcl_return_code columns_of(stmt *s, uint16_t column, const column_info *&col) {
  const std::vector<column_info> *cols = described_columns(s);
  if (cols == nullptr) return set_error(s, "07005", E_SEQUENCE, "The statement has no result description");
  if (column == 0 || column > cols->size())
    return set_error(s, "07009", E_COLUMN_NUMBER, "Invalid descriptor index " + std::to_string(column));
  col = &(*cols)[column - 1u];
  return ZSQL_SUCCESS;
}

// The declared type of a parameter's target column.
bool param_type(stmt *s, int index, type_info &type, int16_t &nullable) {
  std::string schema, table, column;
  // A marker with no target column found in the statement text has no type to report.
  if (!marker_target(s->text, index, schema, table, column)) return false;
  con *c = s->owner;
  if (c->db == nullptr) return false;
  // A named schema is resolved and attached first so the table metadata can be read from it; any
  // failure, including no room to attach, reports the type as unknown, and its diagnostics are
  // discarded.
  if (!schema.empty()) {
    std::string found = find_schema(c, schema);
    diag_record ignored;
    bool no_room = false;
    if (found.empty() || attach_schemas(c, {found}, ignored, true, no_room) < 0 || no_room) return false;
    schema = found;
  }
  const char *db_name = schema.empty() ? nullptr : schema.c_str();
  // "#N" names the table's column at 0-based index N ("#2" is the third), found by preparing a
  // zero-row SELECT * and reading that column's origin name.
  if (column[0] == '#') {
    // INSERT without a column list: the table's n-th column.
    size_t pos = (size_t)std::atoi(column.c_str() + 1);
    std::string sql = "SELECT * FROM ";
    if (db_name) sql += "\"" + schema + "\".";
    sql += "\"";
    // Doubles embedded quotes so the table name stays one quoted identifier.
    for (char ch : table) sql += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    sql += "\" LIMIT 0";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = (int)pos < sqlite3_column_count(st);
    if (ok) column = sqlite3_column_origin_name(st, (int)pos) ? sqlite3_column_origin_name(st, (int)pos) : "";
    sqlite3_finalize(st);
    if (!ok || column.empty()) return false;
  }
  const char *decl = nullptr;
  int notnull = 0, pk = 0, autoinc = 0;
  if (sqlite3_table_column_metadata(c->db, db_name, table.c_str(), column.c_str(), &decl, nullptr, &notnull, &pk,
                                    &autoinc) != SQLITE_OK)
    return false;
  // A column without a declared type is described as BLOB, and an autoincrement column as BIGINT
  // whatever was declared.
  type = decl && *decl ? type_from_declared(decl) : make_type(ZSQL_BLOB, 0, 0);
  if (autoinc) type = make_type(ZSQL_BIGINT, 0, 0);
  nullable = notnull ? ZSQL_NO_NULLS : ZSQL_NULLABLE;
  return true;
}

template <typename T>
qcl_return_code write_number(void *buffer, T v, int32_t *out_length) {
  if (buffer != nullptr) std::memcpy(buffer, &v, sizeof v);
  if (out_length) *out_length = sizeof v;
  return ZSQL_SUCCESS;
}

// Reports the full text length even when the copy was cut, so the caller can learn the size it
// needs; truncation_result picks the return code from whether it was cut.
qcl_return_code write_desc_text(handle_base *h, const std::string &text, void *buffer, int32_t buffer_length,
                                int32_t *out_length) {
  bool cut = copy_text_out(text, static_cast<char *>(buffer), buffer_length);
  if (out_length) *out_length = (int32_t)text.size();
  return truncation_result(h, cut);
}

}  // namespace

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_number_columns(qcl_stmt_handle h, int16_t *count) {
  QCL_STMT_ENTRY("qcl_number_columns", h);
  if (count == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  const std::vector<column_info> *cols = described_columns(s);
  *count = cols ? (int16_t)std::min<size_t>(cols->size(), 32767) : 0;
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_desc_column(qcl_stmt_handle h, uint16_t column, char *name, int16_t buffer_length,
                                           int16_t *name_length, int16_t *sql_type, qcl_length *column_size,
                                           int16_t *decimal_digits, int16_t *nullable) {
  QCL_STMT_ENTRY("qcl_desc_column", h);
  QCL_TRY
  const column_info *col;
  qcl_return_code rc = columns_of(s, column, col);
  if (rc != ZSQL_SUCCESS) return rc;
  // Checked after the column lookup, so a bad column number is reported before a bad length.
  if (buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  std::string text = out_name(s, col->name);
  bool cut = name ? copy_text_out(text, name, buffer_length) : false;
  // The length reported is the full converted name, capped to fit int16_t, whether or not the copy
  // was cut.
  if (name_length) *name_length = (int16_t)std::min<size_t>(text.size(), 32767);
  if (sql_type) *sql_type = col->type.sql_type;
  if (column_size) *column_size = col->type.column_size;
  if (decimal_digits) *decimal_digits = col->type.scale;
  if (nullable) *nullable = col->nullable;
  return truncation_result(s, cut);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_col_attr(qcl_stmt_handle h, uint16_t column, uint16_t field, void *text,
                                        int16_t text_buffer_length, int16_t *text_length, qcl_length *number) {
  QCL_STMT_ENTRY("qcl_col_attr", h);
  QCL_TRY
  if (field == 0 || field == ZSQL_DESC_COUNT) {
    const std::vector<column_info> *cols = described_columns(s);
    if (number) *number = cols ? (qcl_length)cols->size() : 0;
    return ZSQL_SUCCESS;
  }
  const column_info *col;
  qcl_return_code rc = columns_of(s, column, col);
  if (rc != ZSQL_SUCCESS) return rc;
  std::string str;
  bool is_text = true;
  qcl_length num = 0;
  switch (field) {
    // Name, table and schema texts are converted to the connection's charset; the type name is
    // returned as stored.
    case 1: case 18: case ZSQL_DESC_NAME: str = out_name(s, col->name); break;
    case ZSQL_COLUMN_TYPE_NAME: str = col->type.type_name; break;
    case ZSQL_DESC_TABLE_NAME: case ZSQL_DESC_BASE_TABLE_NAME: str = out_name(s, col->table_name); break;
    case 16: str = out_name(s, col->schema_name); break;
    default:
      // Numeric fields are written only to number, so text_buffer_length is not checked for them.
      is_text = false;
      switch (field) {
        case ZSQL_COLUMN_TYPE: case 1002: num = col->type.sql_type; break;
        case 3: case ZSQL_DESC_OCTET_LENGTH: num = col->type.octet_length; break;
        case ZSQL_COLUMN_PRECISION: case ZSQL_DESC_PRECISION: num = col->type.column_size; break;
        case ZSQL_COLUMN_SCALE: case ZSQL_DESC_SCALE: num = col->type.scale; break;
        case ZSQL_COLUMN_DISPLAY_SIZE: num = col->type.display_size; break;
        case 7: case 1008: num = col->nullable; break;
        case 8: num = col->type.is_unsigned ? 1 : 0; break;
        case ZSQL_DESC_AUTO_UNIQUE_VALUE: num = col->auto_unique ? 1 : 0; break;
        default:
          // Unknown fields reach HY091 only after the column number was validated.
          return set_error(s, "HY091", E_DESC_FIELD, "Invalid descriptor field identifier " + std::to_string(field));
      }
  }
  if (!is_text) {
    if (number) *number = num;
    return ZSQL_SUCCESS;
  }
  if (text_buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  bool cut = text ? copy_text_out(str, static_cast<char *>(text), text_buffer_length) : false;
  if (text_length) *text_length = (int16_t)std::min<size_t>(str.size(), 32767);
  return truncation_result(s, cut);
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_desc_param(qcl_stmt_handle h, uint16_t param, int16_t *sql_type, qcl_length *precision,
                                          int16_t *scale, int16_t *nullable) {
  QCL_STMT_ENTRY("qcl_desc_param", h);
  QCL_TRY
  if (!s->prepared) return set_error(s, "HY010", E_SEQUENCE, "Function sequence error: no prepared statement");
  if (param == 0 || param > s->markers.size())
    return set_error(s, "07009", E_COLUMN_NUMBER, "Invalid descriptor index " + std::to_string(param));
  qcl_return_code rc = check_live(s->owner, s);
  if (rc != ZSQL_SUCCESS) return rc;
  type_info type;
  int16_t null_flag = ZSQL_NULLABLE;
  // The type comes from the catalog of the marker's target column, not from any binding the
  // application made.
  if (!param_type(s, param - 1, type, null_flag))
    return set_error(s, "HY000", E_PARAM_TYPE,
                     "The type of parameter " + std::to_string(param) + " cannot be determined");
  if (sql_type) *sql_type = type.sql_type;
  if (precision) *precision = type.column_size;
  if (scale) *scale = type.scale;
  if (nullable) *nullable = null_flag;
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_set_stmt_attr(qcl_stmt_handle h, int32_t attribute, void *value, int32_t) {
  QCL_STMT_ENTRY("qcl_set_stmt_attr", h);
  QCL_TRY
  intptr_t v = reinterpret_cast<intptr_t>(value);
  switch (attribute) {
    case ZSQL_ATTR_CURSOR_TYPE:
      if (v < ZSQL_CURSOR_FORWARD_ONLY || v > ZSQL_CURSOR_STATIC)
        return set_error(s, "HY024", E_INVALID_ARGUMENT, "Invalid cursor type " + std::to_string((long long)v));
      s->cursor_type = (int)v;
      // Every cursor type other than forward-only calls keep_from_start.
      if (v != ZSQL_CURSOR_FORWARD_ONLY) keep_from_start(s);
      return ZSQL_SUCCESS;
    case ZSQL_ATTR_CURSOR_SCROLLABLE:
      if (v != ZSQL_NONSCROLLABLE && v != ZSQL_SCROLLABLE)
        return set_error(s, "HY024", E_INVALID_ARGUMENT, "Invalid attribute value");
      // Making a forward-only cursor scrollable turns it static while another non-forward-only
      // type is kept; nonscrollable always forces forward-only.
      if (v == ZSQL_SCROLLABLE && s->cursor_type == ZSQL_CURSOR_FORWARD_ONLY) s->cursor_type = ZSQL_CURSOR_STATIC;
      if (v == ZSQL_NONSCROLLABLE) s->cursor_type = ZSQL_CURSOR_FORWARD_ONLY;
      if (v == ZSQL_SCROLLABLE) keep_from_start(s);
      return ZSQL_SUCCESS;
    // The implementation descriptors can be read but not replaced.
    case ZSQL_ATTR_IMP_ROW_DESC:
    case ZSQL_ATTR_IMP_PARAM_DESC:
      return set_error(s, "HY017", E_INVALID_ATTRIBUTE, "Invalid use of an automatically allocated descriptor handle");
    default:
      return set_error(s, "HY092", E_INVALID_ATTRIBUTE, "Invalid attribute identifier " + std::to_string(attribute));
  }
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_get_stmt_attr(qcl_stmt_handle h, int32_t attribute, void *value, int32_t,
                                             int32_t *out_length) {
  QCL_STMT_ENTRY("qcl_get_stmt_attr", h);
  if (value == nullptr) return set_error(s, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  switch (attribute) {
    case ZSQL_ATTR_CURSOR_TYPE: return write_number<int32_t>(value, s->cursor_type, out_length);
    case ZSQL_ATTR_CURSOR_SCROLLABLE:
      // Any cursor type other than forward-only reads as scrollable (1).
      return write_number<int32_t>(value, s->cursor_type == ZSQL_CURSOR_FORWARD_ONLY ? 0 : 1, out_length);
    // The handles point at descriptors the statement itself holds, so they last exactly as long as
    // it does.
    case ZSQL_ATTR_IMP_ROW_DESC: return write_number<void *>(value, static_cast<handle_base *>(&s->ird), out_length);
    case ZSQL_ATTR_IMP_PARAM_DESC: return write_number<void *>(value, static_cast<handle_base *>(&s->ipd), out_length);
    default:
      return set_error(s, "HY092", E_INVALID_ATTRIBUTE, "Invalid attribute identifier " + std::to_string(attribute));
  }
}

extern "C" qcl_return_code qcl_get_desc_field(qcl_desc_handle h, int16_t record, int16_t field, void *buffer,
                                              int32_t buffer_length, int32_t *out_length) {
  QCL_HOOK("qcl_get_desc_field", ZSQL_HANDLE_DESC, h);
  desc *d = find_desc(h);
  if (d == nullptr) return ZSQL_INVALID_HANDLE;
  stmt *s = d->owner;
  // Takes the owning connection's mutex before touching the statement's data; diagnostics are
  // cleared on the descriptor, not on the statement.
  std::lock_guard<std::recursive_mutex> lock(s->owner->mu);
  d->diags.clear();
  QCL_TRY
  if (buffer == nullptr) return set_error(d, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  // d->rows selects the row descriptor, answered from the result columns; otherwise the parameter
  // descriptor, answered from the markers.
  if (d->rows) {
    const std::vector<column_info> *cols = described_columns(s);
    size_t n = cols ? cols->size() : 0;
    if (field == ZSQL_DESC_COUNT) return write_number<int16_t>(buffer, (int16_t)std::min<size_t>(n, 32767), out_length);
    // The count field is answered before the record check; a record past the count returns NO_DATA
    // with no diagnostic.
    if (record < 1 || (size_t)record > n) return ZSQL_NO_DATA;
    const column_info &col = (*cols)[(size_t)record - 1];
    switch (field) {
      case ZSQL_DESC_AUTO_UNIQUE_VALUE: return write_number<int32_t>(buffer, col.auto_unique ? 1 : 0, out_length);
      case ZSQL_DESC_TABLE_NAME:
      case ZSQL_DESC_BASE_TABLE_NAME: return write_desc_text(d, out_name(s, col.table_name), buffer, buffer_length, out_length);
      case ZSQL_DESC_NAME: return write_desc_text(d, out_name(s, col.name), buffer, buffer_length, out_length);
      case 2: case 1002: return write_number<int16_t>(buffer, col.type.sql_type, out_length);
      // Column size is capped at 32767 to fit the int16_t this field returns.
      case ZSQL_DESC_PRECISION: return write_number<int16_t>(buffer, (int16_t)std::min<qcl_length>(col.type.column_size, 32767), out_length);
      case ZSQL_DESC_SCALE: return write_number<int16_t>(buffer, col.type.scale, out_length);
      case 1008: return write_number<int16_t>(buffer, col.nullable, out_length);
      case ZSQL_DESC_OCTET_LENGTH: return write_number<qcl_length>(buffer, col.type.octet_length, out_length);
      default: break;
    }
  } else {
    size_t n = s->markers.size();
    if (field == ZSQL_DESC_COUNT) return write_number<int16_t>(buffer, (int16_t)std::min<size_t>(n, 32767), out_length);
    if (record < 1 || (size_t)record > n) return ZSQL_NO_DATA;
    size_t i = (size_t)record - 1;
    // A marker without a binding reads as an input parameter of type VARCHAR.
    const param_binding *pb = i < s->params.size() && s->params[i].bound ? &s->params[i] : nullptr;
    switch (field) {
      case ZSQL_DESC_NAME: return write_desc_text(d, s->markers[i].name, buffer, buffer_length, out_length);
      case ZSQL_DESC_PARAMETER_TYPE:
        return write_number<int16_t>(buffer, pb ? pb->direction : (int16_t)ZSQL_PARAM_INPUT, out_length);
      case 2: case 1002: return write_number<int16_t>(buffer, pb ? pb->sql_type : (int16_t)ZSQL_VARCHAR, out_length);
      default: break;
    }
  }
  // Fields handled by neither branch end here with HY091.
  return set_error(d, "HY091", E_DESC_FIELD, "Invalid descriptor field identifier " + std::to_string(field));
  QCL_CATCH(d)
}

extern "C" qcl_return_code qcl_set_cursor_name(qcl_stmt_handle h, const char *name, int16_t name_length) {
  QCL_STMT_ENTRY("qcl_set_cursor_name", h);
  QCL_TRY
  std::string text;
  bool is_null = false;
  // A null name and an unusable length are both reported as HY090.
  if (!text_argument(name, name_length, text, is_null) || is_null)
    return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  // Names must be 1 to 128 characters and must not begin with SQL_CUR or SQLCUR in any case, e.g.
  // "sql_cur1" is refused.
  if (text.empty() || text.size() > 128) return set_error(s, "34000", E_CURSOR_NAME, "Invalid cursor name");
  std::string u = upper_ascii(text);
  if (u.compare(0, 7, "SQL_CUR") == 0 || u.compare(0, 6, "SQLCUR") == 0)
    return set_error(s, "34000", E_CURSOR_NAME, "Invalid cursor name " + text);
  // Duplicates are found case-insensitively among the other statements of the same connection.
  for (stmt *other : s->owner->stmts)
    if (other != s && iequals(other->cursor_name, text))
      return set_error(s, "3C000", E_CURSOR_NAME, "Duplicate cursor name " + text);
  s->cursor_name = text;
  s->cursor_name_set = true;
  return ZSQL_SUCCESS;
  QCL_CATCH(s)
}

extern "C" qcl_return_code qcl_get_cursor_name(qcl_stmt_handle h, char *buffer, int16_t buffer_length,
                                               int16_t *name_length) {
  QCL_STMT_ENTRY("qcl_get_cursor_name", h);
  if (buffer_length < 0) return set_error(s, "HY090", E_INVALID_ARGUMENT, "Invalid string or buffer length");
  // With no buffer, cut is true whenever a name exists, so a caller asking only for the length
  // gets the truncation result.
  bool cut = buffer ? copy_text_out(s->cursor_name, buffer, buffer_length) : !s->cursor_name.empty();
  if (name_length) *name_length = (int16_t)s->cursor_name.size();
  return truncation_result(s, cut);
}
