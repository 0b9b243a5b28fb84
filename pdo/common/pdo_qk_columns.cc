// Result columns: description and binding, cursor movement, long values read
// in pieces, further row sets, column metadata, statement attributes and the
// statement destructor.
#include "php_pdo_qk_int.h"

#include <limits>

#define PDO_QK_UNIT pdo_qk_unit_stmt

namespace {

int16_t pdo_qk_client_orientation(enum pdo_fetch_orientation ori) {
  switch (ori) {
    case PDO_FETCH_ORI_NEXT: return ZSQL_FETCH_NEXT;
    case PDO_FETCH_ORI_PRIOR: return ZSQL_FETCH_PRIOR;
    case PDO_FETCH_ORI_FIRST: return ZSQL_FETCH_FIRST;
    case PDO_FETCH_ORI_LAST: return ZSQL_FETCH_LAST;
    case PDO_FETCH_ORI_ABS: return ZSQL_FETCH_ABSOLUTE;
    case PDO_FETCH_ORI_REL: return ZSQL_FETCH_RELATIVE;
    default: return 0;
  }
}

// Moves the cursor. The client's offsets are qcl_length values, 32 bits in
// some builds: a position or move beyond them is made of moves within them,
// each from where the last one ended, so that it never wraps onto another
// row. A move that ends past either end of the result ends the walk there.
qcl_return_code pdo_qk_scroll(qcl_stmt_handle stmt, int16_t orientation, zend_long offset, qcl_length *rows) {
  const int64_t most = std::numeric_limits<qcl_length>::max();
  const int64_t least = std::numeric_limits<qcl_length>::min();
  int64_t left = offset;
  while ((orientation == ZSQL_FETCH_ABSOLUTE || orientation == ZSQL_FETCH_RELATIVE) && (left > most || left < least)) {
    int64_t step = left > 0 ? most : least;
    qcl_return_code rc = QCL(qcl_fetch_scroll)(stmt, orientation, (qcl_length)step, rows);
    if (!QCL_SUCCEEDED(rc)) return rc;
    left -= step;
    orientation = ZSQL_FETCH_RELATIVE;
  }
  return QCL(qcl_fetch_scroll)(stmt, orientation, (qcl_length)left, rows);
}

void pdo_qk_release_long_values(qk_stmt_data *S) {
  for (int i = 0; i < S->column_count && S->columns != nullptr; ++i) {
    if (S->columns[i].long_value != nullptr) {
      zend_string_release(S->columns[i].long_value);
      S->columns[i].long_value = nullptr;
    }
  }
}

enum pdo_qk_long_read { PDO_QK_LONG_VALUE, PDO_QK_LONG_NULL, PDO_QK_LONG_FAILED };

// Reads the rest of a long value after a first piece of `have` bytes. The
// work string is sized from the total the client reported (64 bits), or
// grows by doubling when the client reports none or too little.
pdo_qk_long_read pdo_qk_read_rest(pdo_stmt_t *stmt, qk_column *col, uint16_t column, qcl_length total,
                                  size_t have, bool record_pieces TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  size_t capacity = total > (qcl_length)have ? (size_t)total : have * 2;
  if (capacity < PDO_QK_LONG_PIECE) capacity = PDO_QK_LONG_PIECE;
  zend_string *value = zend_string_alloc(capacity, 0);
  memcpy(ZSTR_VAL(value), col->buffer, have);
  size_t length = have;
  for (;;) {
    size_t room = capacity - length + 1;  // the client ends each piece with a zero byte
    qcl_length indicator = 0, piece = 0;
    qcl_return_code rc = QCL(qcl_get_data2)(S->stmt, column, ZSQL_C_CHAR, ZSTR_VAL(value) + length,
                                            (qcl_length)room, &indicator, &piece);
    if (rc == ZSQL_NO_DATA) break;
    if (rc != ZSQL_SUCCESS && rc != ZSQL_SUCCESS_WITH_INFO) {
      // Never hand over the part read so far as if it were the value.
      qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_GET_DATA), PDO_QK_SITE TSRMLS_CC);
      zend_string_release(value);
      return PDO_QK_LONG_FAILED;
    }
    if (piece > 0) length += (size_t)piece < room - 1 ? (size_t)piece : room - 1;
    if (rc == ZSQL_SUCCESS) break;
    if (record_pieces)
      qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_GET_DATA), PDO_QK_SITE TSRMLS_CC);
    capacity *= 2;
    value = zend_string_realloc(value, capacity, 0);
  }
  if (capacity - length > 1024) value = zend_string_realloc(value, length, 0);
  ZSTR_VAL(value)[length] = '\0';
  ZSTR_LEN(value) = length;
  col->long_value = value;
  return PDO_QK_LONG_VALUE;
}

pdo_qk_long_read pdo_qk_read_long(pdo_stmt_t *stmt, qk_column *col, uint16_t column,
                                  bool record_pieces TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  qcl_length indicator = 0, piece = 0;
  qcl_return_code rc = QCL(qcl_get_data2)(S->stmt, column, ZSQL_C_CHAR, col->buffer,
                                          (qcl_length)col->buffer_size, &indicator, &piece);
  if (rc == ZSQL_NO_DATA) return PDO_QK_LONG_NULL;
  if (rc != ZSQL_SUCCESS && rc != ZSQL_SUCCESS_WITH_INFO) {
    // A value that cannot be read is no NULL: the row fails.
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_GET_DATA), PDO_QK_SITE TSRMLS_CC);
    return PDO_QK_LONG_FAILED;
  }
  if (indicator < 0 && rc == ZSQL_SUCCESS) return PDO_QK_LONG_NULL;
  size_t first = piece < 0 ? 0 : (size_t)piece;
  if (first > col->buffer_size - 1) first = col->buffer_size - 1;
  if (rc == ZSQL_SUCCESS) {
    size_t length = indicator < (qcl_length)first ? (size_t)indicator : first;
    col->long_value = zend_string_init((const char *)col->buffer, length, 0);
    return PDO_QK_LONG_VALUE;
  }
  return pdo_qk_read_rest(stmt, col, column, indicator, first, record_pieces TSRMLS_CC);
}

}  // namespace

void qk_stmt_free_columns(qk_stmt_data *S) {
  if (S->columns == nullptr) return;
  // The client keeps the addresses of bound buffers: withdraw them first.
  if (S->stmt != nullptr) QCL(qcl_unbind_columns)(S->stmt);
  pdo_qk_release_long_values(S);
  for (int i = 0; i < S->column_count; ++i)
    if (S->columns[i].buffer != nullptr) efree(S->columns[i].buffer);
  efree(S->columns);
  S->columns = nullptr;
  S->column_count = 0;
}

int pdo_qk_describe(pdo_stmt_t *stmt, int colno,
                    enum pdo_qk_column_kind (*kind_of)(int16_t sql_type) TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  // The PDO layer keeps a result whose description failed, with columns
  // that have no name: its rows are refused until the columns are made afresh.
  if (S->columns == nullptr || colno < 0 || colno >= S->column_count) {
    S->describe_failed = 1;
    return 0;
  }
  qk_column *col = &S->columns[colno];
  uint16_t column = (uint16_t)(colno + 1);

  char name[PDO_QK_NAME_BUFFER] = {0};
  int16_t name_length = 0;
  qcl_length size = 0;
  qcl_return_code rc = QCL(qcl_desc_column)(S->stmt, column, name, sizeof(name), &name_length,
                                            &col->sql_type, &size, nullptr, nullptr);
  if (rc != ZSQL_SUCCESS) {
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_DESCRIBE), PDO_QK_SITE TSRMLS_CC);
    if (rc != ZSQL_SUCCESS_WITH_INFO) {
      S->describe_failed = 1;
      return 0;
    }
  }
  qcl_length display_size = 0;
  rc = QCL(qcl_col_attr)(S->stmt, column, ZSQL_COLUMN_DISPLAY_SIZE, nullptr, 0, nullptr, &display_size);
  if (rc != ZSQL_SUCCESS) {
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_COL_ATTR), PDO_QK_SITE TSRMLS_CC);
    if (rc != ZSQL_SUCCESS_WITH_INFO) {
      S->describe_failed = 1;
      return 0;
    }
  }
  // The name never extends past its buffer, whatever length the client reports.
  size_t length = strnlen(name, sizeof(name) - 1);
  if (name_length >= 0 && (size_t)name_length < length) length = (size_t)name_length;
  struct pdo_column_data *pcol = &stmt->columns[colno];
  pcol->maxlen = display_size > 0 ? (size_t)display_size : 0;
  qk_pdo_column_set_name(pcol, name, length);

  if (col->buffer != nullptr) efree(col->buffer);
  col->buffer = nullptr;
  col->kind = kind_of(col->sql_type);
  if (col->kind == PDO_QK_COLUMN_INTEGER || col->kind == PDO_QK_COLUMN_INTEGER32 ||
      col->kind == PDO_QK_COLUMN_FLOAT) {
    // 8 bytes: a 64-bit integer or a double; 4 bytes: a 32-bit integer.
    col->buffer_size = col->kind == PDO_QK_COLUMN_INTEGER32 ? sizeof(int32_t) : sizeof(int64_t);
    col->buffer = ecalloc(1, col->buffer_size);
    int16_t c_type = col->kind == PDO_QK_COLUMN_INTEGER   ? ZSQL_C_BIGINT
                     : col->kind == PDO_QK_COLUMN_INTEGER32 ? ZSQL_C_INT
                                                           : ZSQL_C_DOUBLE;
    if (QCL(qcl_bind_col)(S->stmt, column, c_type, col->buffer, (qcl_length)col->buffer_size,
                          &col->indicator) != ZSQL_SUCCESS) {
      qk_record_error(stmt->dbh, stmt, nullptr, "qcl_bind_col", PDO_QK_SITE TSRMLS_CC);
      S->describe_failed = 1;
      return 0;
    }
    return 1;
  }
  // A display size of zero or less tells nothing of the length: read in pieces.
  if (display_size >= 256 || display_size <= 0 || S->going_long) {
    col->kind = PDO_QK_COLUMN_LONG;
    col->buffer_size = PDO_QK_LONG_PIECE;
    col->buffer = ecalloc(1, col->buffer_size);
    S->going_long = 1;
    return 1;
  }
  col->kind = PDO_QK_COLUMN_CHAR;
  col->buffer_size = (size_t)(4 * display_size + 1);
  col->buffer = ecalloc(1, col->buffer_size);
  if (QCL(qcl_bind_col)(S->stmt, column, ZSQL_C_CHAR, col->buffer, (qcl_length)col->buffer_size,
                        &col->indicator) != ZSQL_SUCCESS) {
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_BIND_CHAR), PDO_QK_SITE TSRMLS_CC);
    S->describe_failed = 1;
    return 0;
  }
  return 1;
}

namespace {

int pdo_qk_fetch_row(pdo_stmt_t *stmt, enum pdo_fetch_orientation ori, zend_long offset,
                     bool record_pieces TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  int16_t orientation = pdo_qk_client_orientation(ori);
  if (orientation == 0) {
    strcpy(stmt->error_code, "HY106");
    return 0;
  }
  if (S->describe_failed) {
    pdo_qk_record_failure(stmt->dbh, stmt, pdo_qk_label(PDO_QK_LABEL_FETCH),
                          "The columns of the result could not be described", PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  if (S->going_long) pdo_qk_release_long_values(S);
  qcl_length rows = 0;
  qcl_return_code rc = pdo_qk_scroll(S->stmt, orientation, offset, &rows);
  if (rc == ZSQL_NO_DATA) {
    // Past the last row the client knows the count of the result's rows.
    qcl_length count = -1;
    if (orientation == ZSQL_FETCH_NEXT && QCL_SUCCEEDED(QCL(qcl_row_count)(S->stmt, &count)) && count >= 0)
      stmt->row_count = (zend_long)count;
    return 0;
  }
  if (rc != ZSQL_SUCCESS) {
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_FETCH), PDO_QK_SITE TSRMLS_CC);
    if (rc != ZSQL_SUCCESS_WITH_INFO) return 0;
  }
  // A value cut to its buffer comes with a warning (01004), and long columns
  // are read for every row: a row with neither is complete as it is.
  if (rc == ZSQL_SUCCESS && !S->going_long) return 1;
  for (int i = 0; i < S->column_count && S->columns != nullptr; ++i) {
    qk_column *col = &S->columns[i];
    if (col->buffer == nullptr) continue;
    if (col->kind == PDO_QK_COLUMN_CHAR && col->indicator > (qcl_length)col->buffer_size - 1) {
      // A value cut to its buffer is no value: fail the row instead.
      pdo_qk_record_failure(stmt->dbh, stmt, pdo_qk_label(PDO_QK_LABEL_FETCH),
                            "A column value was longer than its buffer",                             PDO_QK_SITE TSRMLS_CC);
      return 0;
    }
    if (col->kind == PDO_QK_COLUMN_LONG &&
        pdo_qk_read_long(stmt, col, (uint16_t)(i + 1), record_pieces TSRMLS_CC) == PDO_QK_LONG_FAILED)
      return 0;
  }
  return 1;
}

}  // namespace

int pdo_qk_fetch(pdo_stmt_t *stmt, enum pdo_fetch_orientation ori, zend_long offset,
                 bool record_pieces TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  int fetched = pdo_qk_fetch_row(stmt, ori, offset, record_pieces TSRMLS_CC);
  // PDOStatement::fetchAll raises the failure of its first row only: a row
  // that fails after others would end its array as if the result ended
  // there. Raised here instead, so that the script learns that the rows it
  // got are not all of them.
  bool in_fetch_all = qk_running_method_is("PDOStatement", "fetchAll" TSRMLS_CC);
  if (!fetched && in_fetch_all && S->row_in_fetch_all && strcmp(stmt->error_code, PDO_ERR_NONE) != 0)
    pdo_qk_raise_stmt_error(stmt TSRMLS_CC);
  S->row_in_fetch_all = fetched && in_fetch_all;
  return fetched;
}

bool pdo_qk_new_columns(pdo_stmt_t *stmt TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  qk_stmt_free_columns(S);
  int16_t count = 0;
  if (!QCL_SUCCEEDED(QCL(qcl_number_columns)(S->stmt, &count))) {
    qk_record_error(stmt->dbh, stmt, nullptr, "qcl_number_columns", PDO_QK_SITE TSRMLS_CC);
    stmt->column_count = 0;
    return false;
  }
  if (count < 0) count = 0;
  S->column_count = count;
  stmt->column_count = count;
  S->columns = count > 0 ? (qk_column *)ecalloc(count, sizeof(qk_column)) : nullptr;
  S->going_long = 0;
  S->describe_failed = 0;
  return true;
}

int qk_stmt_next_rowset(pdo_stmt_t *stmt TSRMLS_DC) {
  if (!QCL_SUCCEEDED(QCL(qcl_more_results)(PDO_QK_STMT(stmt)->stmt))) return 0;
  return pdo_qk_new_columns(stmt TSRMLS_CC) ? 1 : 0;
}

bool pdo_qk_column_meta_start(pdo_stmt_t *stmt, zend_long colno, zval *meta) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  if (!stmt->executed || S->describe_failed || S->columns == nullptr || stmt->columns == nullptr ||
      colno < 0 || colno >= S->column_count || colno >= stmt->column_count)
    return false;
  array_init(meta);
  return true;
}

void pdo_qk_column_meta_table(pdo_stmt_t *stmt, zend_long colno, zval *meta) {
  char table[257] = {0};
  qcl_desc_handle descriptor = nullptr;
  int32_t length = 0;
  QCL(qcl_get_stmt_attr)(PDO_QK_STMT(stmt)->stmt, ZSQL_ATTR_IMP_ROW_DESC, &descriptor, sizeof(descriptor),
                         nullptr);
  QCL(qcl_get_desc_field)(descriptor, (int16_t)(colno + 1), ZSQL_DESC_TABLE_NAME, table,
                          sizeof(table), &length);
  table[sizeof(table) - 1] = '\0';
  QK_ADD_ASSOC_STRING(meta, "table", table);
}

int pdo_qk_stmt_set_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value, const char *sqlstate TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  if (attr != PDO_ATTR_CURSOR_NAME) {
    // Refused, so that the script learns the attribute was not set.
    pdo_qk_unknown_attribute(&S->error, "setAttribute", sqlstate);
    return 0;
  }
  if (Z_TYPE_P(value) != IS_STRING) convert_to_string(value);
  if (Z_STRLEN_P(value) > INT16_MAX) {
    pdo_qk_record_failure(stmt->dbh, stmt, pdo_qk_label(PDO_QK_LABEL_SET_CURSOR_NAME),
                          "The cursor name is too long",                           PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  qcl_return_code rc = QCL(qcl_set_cursor_name)(S->stmt, Z_STRVAL_P(value), (int16_t)Z_STRLEN_P(value));
  if (!QCL_SUCCEEDED(rc)) {
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_SET_CURSOR_NAME), PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  return 1;
}

int pdo_qk_stmt_get_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value, const char *sqlstate TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  if (attr != PDO_ATTR_CURSOR_NAME) {
    pdo_qk_unknown_attribute(&S->error, "getAttribute", sqlstate);
    return -1;
  }
  char name[256] = {0};
  int16_t length = 0;
  qcl_return_code rc = QCL(qcl_get_cursor_name)(S->stmt, name, sizeof(name), &length);
  if (!QCL_SUCCEEDED(rc)) {
    qk_record_error(stmt->dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_GET_CURSOR_NAME), PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  size_t n = length < 0 ? 0 : (size_t)length;
  QK_ZVAL_STRINGL(value, name, n < sizeof(name) - 1 ? n : sizeof(name) - 1);
  return 1;
}

int qk_stmt_dtor(pdo_stmt_t *stmt TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  if (S == nullptr) return 1;
  if (S->stmt != nullptr) {
    if (S->cursor_open) QCL(qcl_close_cursor)(S->stmt);
    QCL(qcl_free_stmt)(S->stmt);
    S->stmt = nullptr;
  }
  qk_stmt_free_columns(S);
  efree(S);
  stmt->driver_data = nullptr;
  return 1;
}
