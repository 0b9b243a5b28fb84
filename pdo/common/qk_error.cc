// The driver's error record: filled from the client's first diagnostic
// record, handed to the PDO layer for errorInfo(), warnings and exceptions.
#include "php_pdo_qk_int.h"

#include "zend_exceptions.h"

namespace {

// Fills the error record of a statement, or of its connection when the statement has no driver
// data, either from the client's first diagnostic record or from the driver's own text, and sets
// the engine code to "HY000". qk_target_of picks the record and its matching engine code.
// qk_finish_record stamps the label and source site, and throws while the handle has no method
// table. qk_append_error_info reads the same record back as errorInfo entries.
struct qk_error_target {
  qk_error_info *error;
  pdo_error_type *code;
};

// The statement's record is used only once the statement has driver data; before that the failure
// lands on the connection.
qk_error_target qk_target_of(pdo_dbh_t *dbh, pdo_stmt_t *stmt) {
  if (stmt != nullptr && stmt->driver_data != nullptr)
    return {&QK_STMT(stmt)->error, &stmt->error_code};
  return {&QK_DBH(dbh)->error, &dbh->error_code};
}

// Sets the engine code and, while the factory runs (the handle has no
// method table yet), throws the driver's exception.
void qk_finish_record(pdo_dbh_t *dbh, const qk_error_target &target, const char *label,
                      const char *file, int line) {
  target.error->label = label;
  target.error->file = file;
  target.error->line = line;
  strcpy(*target.code, "HY000");
  if (dbh->methods == nullptr) {
    zend_throw_exception_ex(php_pdo_get_exception(), target.error->native_code,
                            "SQLSTATE[%s] %s: %d %s", "HY000", label,
                            (int)target.error->native_code, target.error->message);
  }
}

}  // namespace

void qk_record_error(pdo_dbh_t *dbh, pdo_stmt_t *stmt, qcl_stmt_handle stmt_handle,
                     const char *label, const char *file, int line) {
  qk_db_handle *H = QK_DBH(dbh);
  qk_error_target target = qk_target_of(dbh, stmt);

  // Diagnostics come from the given statement handle, else the statement's own, else the
  // connection, else the environment.
  int16_t type = ZSQL_HANDLE_STMT;
  qcl_handle handle = stmt_handle;
  if (handle == nullptr && stmt != nullptr && stmt->driver_data != nullptr)
    handle = QK_STMT(stmt)->stmt;
  if (handle == nullptr) {
    type = H->con != nullptr ? ZSQL_HANDLE_CON : ZSQL_HANDLE_ENV;
    handle = H->con != nullptr ? H->con : H->env;
  }

  qk_error_info *err = target.error;
  int32_t native = 0;
  int16_t length = 0;
  err->message[0] = '\0';
  if (handle != nullptr) {
    // The client writes at most 512 bytes, leaving the record's last two bytes for the terminator.
    qcl_return_code rc = QCL(qcl_get_diag_rec)(type, handle, 1, &native, err->message, 512, &length);
    if (QCL_SUCCEEDED(rc)) {
      // A negative length counts as 0, and a reported length past the buffer is capped: 700 puts
      // the zero byte at 512.
      size_t end = length < 0 ? 0 : (size_t)length;
      err->message[end < 512 ? end : 512] = '\0';
    } else {
      err->message[0] = '\0';
    }
  }
  err->native_code = native;
  qk_finish_record(dbh, target, label, file, line);
}

void qk_record_failure(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *label, const char *text,
                       const char *file, int line) {
  qk_error_target target = qk_target_of(dbh, stmt);
  target.error->native_code = 0;
  snprintf(target.error->message, sizeof(target.error->message), "%s", text);
  qk_finish_record(dbh, target, label, file, line);
}

void qk_append_error_info(pdo_dbh_t *dbh, pdo_stmt_t *stmt, zval *info, const char *fourth) {
  const qk_error_info *err = qk_target_of(dbh, stmt).error;
  add_next_index_long(info, err->native_code);
  add_next_index_str(info, strpprintf(0, "%s (%s[%ld] at %s:%d)", err->message,
                                      err->label ? err->label : "", (long)err->native_code,
                                      err->file ? err->file : "", (int)err->line));
  // A caller's fourth entry replaces the record's SQLSTATE.
  add_next_index_string(info, fourth != nullptr ? fourth : err->sqlstate);
}

// Leaves the native code, site and engine code as they were.
void qk_unknown_attribute(qk_error_info *error, const char *label, const char *sqlstate) {
  snprintf(error->message, sizeof(error->message), "%s", "Unknown Attribute");
  error->label = label;
  if (sqlstate != nullptr) snprintf(error->sqlstate, sizeof(error->sqlstate), "%s", sqlstate);
}
