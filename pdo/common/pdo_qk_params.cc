// Parameter binding and execution: each bound parameter is described and
// bound once; its value is pulled by the client at execution time, strings
// whole and streams in pieces, so no input value is copied by the driver.
#include "php_pdo_qk_int.h"

#include <limits>

#define PDO_QK_UNIT pdo_qk_unit_stmt

namespace {

const char pdo_qk_cannot_bind_by_name[] = "Can't bind by name";

// Largest output buffer made from the size the client describes; a larger
// output parameter (a CLOB describes 2 GiB) must be given a length.
constexpr qcl_length pdo_qk_unhinted_out_max = 1 << 20;

// Whether an output parameter's length fits what the client takes: the
// buffer length given to it is the length and a zero byte, and the buffer
// has out_extra bytes beyond the length; both must be qcl_length values.
bool pdo_qk_out_length_fits(zend_long length, int out_extra) {
  using limits = std::numeric_limits<qcl_length>;
  return length >= 0 && (uint64_t)length <= (uint64_t)limits::max() - (uint64_t)out_extra;
}

qcl_desc_handle pdo_qk_param_descriptor(qk_stmt_data *S) {
  qcl_desc_handle descriptor = nullptr;
  QCL(qcl_get_stmt_attr)(S->stmt, ZSQL_ATTR_IMP_PARAM_DESC, &descriptor, sizeof(descriptor), nullptr);
  return descriptor;
}

// Positions (from 0) of the markers named like the parameter, into a new
// array *positions (release with efree); 0 (and no array) when none.
int pdo_qk_positions_by_name(pdo_stmt_t *stmt, struct pdo_bound_param_data *param, int **positions) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  const char *wanted = QK_PDO_PARAM_NAME(param);
  size_t wanted_length = QK_PDO_PARAM_NAME_LEN(param);
  if (wanted_length > 0 && wanted[0] == ':') {
    ++wanted;
    --wanted_length;
  }
  qcl_desc_handle descriptor = pdo_qk_param_descriptor(S);
  int16_t count = 0;
  int32_t length = 0;
  QCL(qcl_get_desc_field)(descriptor, 0, ZSQL_DESC_COUNT, &count, sizeof(count), &length);
  if (count <= 0) return 0;
  *positions = (int *)safe_emalloc(count, sizeof(int), 0);

  int found = 0;
  for (int i = 1; i <= count; ++i) {
    char name[257] = {0};
    int32_t name_length = 0;
    QCL(qcl_get_desc_field)(descriptor, (int16_t)i, ZSQL_DESC_NAME, name, sizeof(name), &name_length);
    name[sizeof(name) - 1] = '\0';
    if ((size_t)name_length == wanted_length && strlen(name) == wanted_length &&
        zend_binary_strcasecmp(name, wanted_length, wanted, wanted_length) == 0)
      (*positions)[found++] = i - 1;
  }
  if (found == 0) {
    efree(*positions);
    *positions = nullptr;
  }
  return found;
}

// The length announced for a value of n bytes sent at execution:
// ZSQL_DATA_AT_EXEC minus n, or `unknown` where that does not fit a
// qcl_length (builds with 32-bit lengths and values past 2 GiB).
qcl_length pdo_qk_announced_length(uint64_t n, qcl_length unknown) {
  const uint64_t largest = (uint64_t)((int64_t)ZSQL_DATA_AT_EXEC - (int64_t)std::numeric_limits<qcl_length>::min());
  return n <= largest ? (qcl_length)((int64_t)ZSQL_DATA_AT_EXEC - (int64_t)n) : unknown;
}

// Buffer length given to the client for a parameter's output: the value's
// room and its terminating zero byte, which the output buffer always has.
qcl_length pdo_qk_out_room(const qk_param *P) { return P->out_buffer != nullptr ? P->out_size + 1 : 0; }

bool pdo_qk_bind_position(pdo_stmt_t *stmt, struct pdo_bound_param_data *param, qk_param *P,
                          int position, int out_extra TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  bool is_lob = PDO_PARAM_TYPE(param->param_type) == PDO_PARAM_LOB;
  int16_t sql_type = 0, scale = 0, nullable = 0;
  qcl_length size = 0;
  qcl_return_code rc = QCL(qcl_desc_param)(S->stmt, (uint16_t)(position + 1), &sql_type, &size,
                                           &scale, &nullable);
  if (!QCL_SUCCEEDED(rc)) {
    sql_type = is_lob ? ZSQL_VARBINARY : ZSQL_VARCHAR;
    scale = 5;
    nullable = 1;
    size = param->max_value_len > 0 ? param->max_value_len : 4000;
  }
  int16_t c_type = sql_type == ZSQL_BLOB || sql_type == ZSQL_BINARY || sql_type == ZSQL_VARBINARY
                       ? ZSQL_C_BINARY
                       : ZSQL_C_CHAR;

  int16_t described = 0;
  rc = QCL(qcl_get_desc_field)(pdo_qk_param_descriptor(S), (int16_t)(position + 1),
                               ZSQL_DESC_PARAMETER_TYPE, &described, sizeof(described), nullptr);
  int16_t direction = ZSQL_PARAM_INPUT;
  if (param->param_type & PDO_PARAM_INPUT_OUTPUT)
    direction = ZSQL_PARAM_INPUT_OUTPUT;
  else if (QCL_SUCCEEDED(rc))
    direction = described;
  if (direction != ZSQL_PARAM_INPUT && is_lob) {
    pdo_qk_record_failure(stmt->dbh, stmt, "Can't bind a lob for output", "", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (direction != ZSQL_PARAM_INPUT && PDO_PARAM_TYPE(param->param_type) != PDO_PARAM_NULL &&
      P->out_buffer == nullptr) {
    if (param->max_value_len <= 0 && size > pdo_qk_unhinted_out_max) {
      pdo_qk_record_failure(stmt->dbh, stmt, "qcl_bind_param",
                            "An output parameter of this size needs a length", PDO_QK_SITE TSRMLS_CC);
      return false;
    }
    if (param->max_value_len > 0 && !pdo_qk_out_length_fits(param->max_value_len, out_extra)) {
      pdo_qk_record_failure(stmt->dbh, stmt, "qcl_bind_param",
                            "The output parameter's length is more than the client can take", PDO_QK_SITE TSRMLS_CC);
      return false;
    }
    qcl_length wanted = param->max_value_len > 0 ? param->max_value_len : size;
    P->out_size = wanted > 0 ? wanted : 0;
    P->length = P->out_size;
    P->out_buffer = (char *)safe_emalloc(1, (size_t)P->out_size, (size_t)out_extra);
    memset(P->out_buffer, 0, (size_t)P->out_size + out_extra);
  }
  void *data = is_lob || P->out_buffer == nullptr ? (void *)param : (void *)P->out_buffer;
  rc = QCL(qcl_bind_param)(S->stmt, (uint16_t)(position + 1), direction, c_type,
                           sql_type, size, scale, data, pdo_qk_out_room(P), &P->length);
  if (!QCL_SUCCEEDED(rc)) {
    qk_record_error(stmt->dbh, stmt, nullptr, "qcl_bind_param", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  return true;
}

// Binds every position of the parameter; done again before an execution when
// the statement's bindings were withdrawn since.
bool pdo_qk_bind_positions(pdo_stmt_t *stmt, struct pdo_bound_param_data *param, int out_extra TSRMLS_DC) {
  qk_param *P = (qk_param *)param->driver_data;
  for (int i = 0; i < P->position_count; ++i)
    if (!pdo_qk_bind_position(stmt, param, P, P->positions[i], out_extra TSRMLS_CC)) return false;
  P->generation = PDO_QK_STMT(stmt)->bind_generation;
  return true;
}

int pdo_qk_param_alloc(pdo_stmt_t *stmt, struct pdo_bound_param_data *param, int out_extra TSRMLS_DC) {
  if (PDO_PARAM_TYPE(param->param_type) == PDO_PARAM_STMT) {
    pdo_qk_record_failure(stmt->dbh, stmt, "qcl_bind_param",
                          "A statement cannot be bound as a parameter", PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  if (param->paramno >= 0) {
    // The client would take any position, and keeps it in 16 bits: a
    // position past the statement's markers would replace another one's value.
    int16_t markers = 0;
    if (!QCL_SUCCEEDED(QCL(qcl_number_params)(PDO_QK_STMT(stmt)->stmt, &markers))) {
      qk_record_error(stmt->dbh, stmt, nullptr, "qcl_number_params", PDO_QK_SITE TSRMLS_CC);
      return 0;
    }
    if (param->paramno >= markers) {
      pdo_qk_record_failure_as(stmt->dbh, stmt, "HY093", "qcl_bind_param", "parameter was not defined",
                               PDO_QK_SITE TSRMLS_CC);
      return 0;
    }
  }
  int *positions = nullptr;
  int count = 1;
  if (param->paramno < 0) {
    if (param->name == nullptr) {
      pdo_qk_record_failure(stmt->dbh, stmt, pdo_qk_cannot_bind_by_name, "", PDO_QK_SITE TSRMLS_CC);
      return 0;
    }
    count = pdo_qk_positions_by_name(stmt, param, &positions);
    if (count == 0) {
      pdo_qk_record_failure(stmt->dbh, stmt, pdo_qk_cannot_bind_by_name, "", PDO_QK_SITE TSRMLS_CC);
      return 0;
    }
  } else {
    positions = (int *)emalloc(sizeof(int));
    positions[0] = (int)param->paramno;
  }
  qk_param *P = (qk_param *)ecalloc(1, sizeof(qk_param));
  param->driver_data = P;
  P->positions = positions;
  P->position_count = count;
  return pdo_qk_bind_positions(stmt, param, out_extra TSRMLS_CC) ? 1 : 0;
}

int pdo_qk_param_before_exec(pdo_stmt_t *stmt, struct pdo_bound_param_data *param,
                             const pdo_qk_param_rules *rules TSRMLS_DC) {
  qk_param *P = (qk_param *)param->driver_data;
  if (P->generation != PDO_QK_STMT(stmt)->bind_generation &&
      !pdo_qk_bind_positions(stmt, param, rules->out_extra TSRMLS_CC))
    return 0;
  zval *value = QK_PDO_PARAM_VALUE(param);
  ZVAL_DEREF(value);
  if (Z_TYPE_P(value) == IS_NULL || PDO_PARAM_TYPE(param->param_type) == PDO_PARAM_NULL) {
    P->length = ZSQL_NULL_DATA;
    return 1;
  }
  if (PDO_PARAM_TYPE(param->param_type) == PDO_PARAM_LOB && Z_TYPE_P(value) == IS_RESOURCE) {
    php_stream *stream = qk_stream_of(value);
    if (stream == nullptr) {
      pdo_qk_record_failure(stmt->dbh, stmt, "qcl_bind_param", "The LOB parameter is not a stream",
                            PDO_QK_SITE TSRMLS_CC);
      return 0;
    }
    // The stream is sent from where the script left it: what remains of it
    // is announced when its size is known.
    php_stream_statbuf sb;
    auto position = php_stream_tell(stream);
    if (php_stream_stat(stream, &sb) == 0 && position >= 0 && position <= sb.sb.st_size)
      P->length = pdo_qk_announced_length((uint64_t)(sb.sb.st_size - position), ZSQL_DATA_AT_EXEC);
    else
      P->length = ZSQL_DATA_AT_EXEC;
    return 1;
  }
  convert_to_string(value);
  if (P->out_buffer == nullptr) {
    P->length = rules->announce_string_length
                    ? pdo_qk_announced_length((uint64_t)Z_STRLEN_P(value), ZSQL_DATA_AT_EXEC_NO_LENGTH)
                    : ZSQL_DATA_AT_EXEC_NO_LENGTH;
    return 1;
  }
  if ((qcl_length)Z_STRLEN_P(value) > P->out_size) {
    pdo_qk_record_failure(stmt->dbh, stmt, "qcl_bind_param",
                          "The value is longer than the parameter's output buffer", PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  memcpy(P->out_buffer, Z_STRVAL_P(value), Z_STRLEN_P(value));
  P->length = (qcl_length)Z_STRLEN_P(value);
  return 1;
}

int pdo_qk_param_after_exec(struct pdo_bound_param_data *param) {
  qk_param *P = (qk_param *)param->driver_data;
  if (P == nullptr || P->out_buffer == nullptr) return 1;
  zval *value = QK_PDO_PARAM_VALUE(param);
  ZVAL_DEREF(value);
  QK_ZVAL_RELEASE(value);
  ZVAL_NULL(value);
  if (P->length >= 0) {
    size_t length = (size_t)(P->length < P->out_size ? P->length : P->out_size);
    QK_ZVAL_STRINGL(value, P->out_buffer, length);
  }
  return 1;
}

// Sends one stream in pieces; the result of the last client call, or
// ZSQL_NEED_DATA when the client wants the next parameter. A failed read is
// recorded here and sets *recorded.
qcl_return_code pdo_qk_send_stream(pdo_stmt_t *stmt, php_stream *stream, char **piece,
                                   bool *recorded TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  if (*piece == nullptr) *piece = (char *)emalloc(PDO_QK_STREAM_PIECE);
  for (;;) {
    ssize_t got = qk_stream_read(stream, *piece, PDO_QK_STREAM_PIECE TSRMLS_CC);
    if (got < 0) {
      pdo_qk_record_failure(stmt->dbh, stmt, "qcl_execute", "Reading the LOB stream failed", PDO_QK_SITE TSRMLS_CC);
      *recorded = true;
      return ZSQL_ERROR;
    }
    if (got == 0) return ZSQL_NEED_DATA;
    qcl_return_code rc = QCL(qcl_put_data)(S->stmt, *piece, (qcl_length)got);
    if (!QCL_SUCCEEDED(rc)) return rc;
  }
}

// The data-at-execution dialogue after qcl_exec answered ZSQL_NEED_DATA.
// Leaves the client's final result in *final_rc; returns 0 when the driver
// has already recorded a failure of its own.
int pdo_qk_serve_data(pdo_stmt_t *stmt, qcl_return_code *final_rc TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  char *piece = nullptr;
  qcl_return_code rc = ZSQL_NEED_DATA;
  bool recorded = false;
  while (rc == ZSQL_NEED_DATA) {
    void *token = nullptr;
    rc = QCL(qcl_param_data)(S->stmt, &token);
    if (rc != ZSQL_NEED_DATA || token == nullptr) break;
    zval *value = QK_PDO_PARAM_VALUE((struct pdo_bound_param_data *)token);
    ZVAL_DEREF(value);
    if (Z_TYPE_P(value) != IS_RESOURCE) {
      convert_to_string(value);
      rc = QCL(qcl_put_data)(S->stmt, Z_STRVAL_P(value), (qcl_length)Z_STRLEN_P(value));
      if (QCL_SUCCEEDED(rc)) rc = ZSQL_NEED_DATA;
      continue;
    }
    php_stream *stream = qk_stream_of(value);
    if (stream == nullptr) {
      pdo_qk_record_failure(stmt->dbh, stmt, "input LOB is no longer a stream", "", PDO_QK_SITE TSRMLS_CC);
      recorded = true;
      break;
    }
    rc = pdo_qk_send_stream(stmt, stream, &piece, &recorded TSRMLS_CC);
  }
  if (piece != nullptr) efree(piece);
  if (recorded) QCL(qcl_close_cursor)(S->stmt);
  *final_rc = rc;
  return recorded ? 0 : 1;
}

}  // namespace

int qk_stmt_param_hook(pdo_stmt_t *stmt, struct pdo_bound_param_data *param,
                       enum pdo_param_event event TSRMLS_DC) {
  const pdo_qk_param_rules *rules = &pdo_qk_tree_param_rules;
  if (!param->is_param) return 1;
  switch (event) {
    case PDO_PARAM_EVT_ALLOC:
      return pdo_qk_param_alloc(stmt, param, rules->out_extra TSRMLS_CC);
    case PDO_PARAM_EVT_FREE:
      if (param->driver_data != nullptr) {
        qk_param *P = (qk_param *)param->driver_data;
        // The client holds the addresses of this record: withdraw every
        // binding; the parameters still bound are bound again before the
        // next execution.
        qk_stmt_data *S = PDO_QK_STMT(stmt);
        if (S != nullptr && S->stmt != nullptr) {
          QCL(qcl_unbind_params)(S->stmt);
          ++S->bind_generation;
        }
        if (P->out_buffer != nullptr) efree(P->out_buffer);
        if (P->positions != nullptr) efree(P->positions);
        efree(P);
        param->driver_data = nullptr;
      }
      return 1;
    case PDO_PARAM_EVT_EXEC_PRE:
      return param->driver_data != nullptr ? pdo_qk_param_before_exec(stmt, param, rules TSRMLS_CC) : 1;
    case PDO_PARAM_EVT_EXEC_POST:
      return pdo_qk_param_after_exec(param);
    default:
      return 1;
  }
}

int pdo_qk_execute(pdo_stmt_t *stmt TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  if (S->cursor_open) QCL(qcl_close_cursor)(S->stmt);
  S->row_in_fetch_all = 0;

  qcl_return_code rc = QCL(qcl_exec)(S->stmt);
  if (rc == ZSQL_NEED_DATA && !pdo_qk_serve_data(stmt, &rc TSRMLS_CC)) return 0;
  if (rc == ZSQL_SUCCESS_WITH_INFO) {
    qk_record_error(stmt->dbh, stmt, nullptr, "qcl_execute", PDO_QK_SITE TSRMLS_CC);
  } else if (rc != ZSQL_SUCCESS && rc != ZSQL_NO_DATA) {
    qk_record_error(stmt->dbh, stmt, nullptr, "qcl_execute", PDO_QK_SITE TSRMLS_CC);
    return 0;
  }
  S->cursor_open = 1;

  // The rows of a result are counted once its last row was fetched (then
  // qk_fetch sets the count); asking now would read them all.
  int16_t result_columns = 0;
  QCL(qcl_number_columns)(S->stmt, &result_columns);
  qcl_length rows = result_columns > 0 ? 0 : -1;
  if (result_columns <= 0) QCL(qcl_row_count)(S->stmt, &rows);
  stmt->row_count = (zend_long)rows;
  // The PDO layer describes the columns only at its first execution, after
  // closeCursor() and after the last row set: make a fresh array then, and
  // keep the described ones otherwise (a count that changed here would not
  // match the PDO layer's columns).
  if (stmt->executed) return 1;
  return pdo_qk_new_columns(stmt TSRMLS_CC) ? 1 : 0;
}
