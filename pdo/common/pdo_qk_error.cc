// The driver's error record: filled from the client's first diagnostic
// record, handed to the PDO layer for errorInfo(), warnings and exceptions.
#include "php_pdo_qk_int.h"

#include "zend_exceptions.h"

namespace {

struct pdo_qk_error_target {
  qk_error_info *error;
  pdo_error_type *code;
};

pdo_qk_error_target pdo_qk_target_of(pdo_dbh_t *dbh, pdo_stmt_t *stmt) {
  if (stmt != nullptr && stmt->driver_data != nullptr)
    return {&PDO_QK_STMT(stmt)->error, &stmt->error_code};
  return {&PDO_QK_DBH(dbh)->error, &dbh->error_code};
}

// Sets the engine code and, while the factory runs (the handle has no
// method table yet), throws the driver's exception.
void pdo_qk_finish_record(pdo_dbh_t *dbh, const pdo_qk_error_target &target, const char *sqlstate,
                          const char *label, const char *file, int line TSRMLS_DC) {
  target.error->label = label;
  target.error->file = file;
  target.error->line = line;
  snprintf(*target.code, sizeof(*target.code), "%s", sqlstate);
  if (dbh->methods == nullptr) {
    QK_THROW_EXCEPTION_EX(php_pdo_get_exception(), target.error->native_code,
                          "SQLSTATE[%s] %s: %d %s", sqlstate, label,
                          (int)target.error->native_code, target.error->message);
  }
}

}  // namespace

// The one reader of the client's diagnostics in this driver.
void qk_record_error(pdo_dbh_t *dbh, pdo_stmt_t *stmt, qcl_stmt_handle stmt_handle,
                     const char *label, const char *file, int line TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  pdo_qk_error_target target = pdo_qk_target_of(dbh, stmt);

  int16_t type = ZSQL_HANDLE_STMT;
  qcl_handle handle = stmt_handle;
  if (handle == nullptr && stmt != nullptr && stmt->driver_data != nullptr)
    handle = PDO_QK_STMT(stmt)->stmt;
  if (handle == nullptr) {
    type = H->con != nullptr ? ZSQL_HANDLE_CON : ZSQL_HANDLE_ENV;
    handle = H->con != nullptr ? H->con : H->env;
  }

  // The client is given 512 bytes; the record keeps what it wrote, cut
  // after the length it reports.
  char text[512] = {0};
  int32_t native = 0;
  int16_t length = 0;
  size_t kept = 0;
  if (handle != nullptr &&
      QCL_SUCCEEDED(QCL(qcl_get_diag_rec)(type, handle, 1, &native, text, sizeof(text), &length))) {
    kept = strnlen(text, sizeof(text));
    if (length >= 0 && (size_t)length < kept) kept = (size_t)length;
  }
  static_assert(sizeof(text) < sizeof(target.error->message), "the record holds the client's text");
  memcpy(target.error->message, text, kept);
  target.error->message[kept] = '\0';
  target.error->native_code = native;
  pdo_qk_finish_record(dbh, target, "HY000", label, file, line TSRMLS_CC);
}

void pdo_qk_record_failure_as(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *sqlstate,
                              const char *label, const char *text, const char *file, int line TSRMLS_DC) {
  pdo_qk_error_target target = pdo_qk_target_of(dbh, stmt);
  target.error->native_code = 0;
  snprintf(target.error->message, sizeof(target.error->message), "%s", text);
  pdo_qk_finish_record(dbh, target, sqlstate, label, file, line TSRMLS_CC);
}

void pdo_qk_record_failure(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *label, const char *text,
                           const char *file, int line TSRMLS_DC) {
  pdo_qk_record_failure_as(dbh, stmt, "HY000", label, text, file, line TSRMLS_CC);
}
void pdo_qk_append_error_info(pdo_dbh_t *dbh, pdo_stmt_t *stmt, zval *info, const char *fourth) {
  // The record is never cleared: its items are given only while the engine
  // code reports an error. (The PDO layer asks for them after a success too:
  // PHP 5's always, PHP 7's for a statement.)
  pdo_qk_error_target target = pdo_qk_target_of(dbh, stmt);
  if (strcmp(*target.code, PDO_ERR_NONE) == 0) return;
  const qk_error_info *err = target.error;
  add_next_index_long(info, err->native_code);
  char *text = nullptr;
  size_t length = spprintf(&text, 0, "%s (%s[%ld] at %s:%d)", err->message, err->label ? err->label : "",
                           (long)err->native_code, err->file ? err->file : "", (int)err->line);
  QK_ADD_NEXT_INDEX_STRINGL(info, text, length);
  efree(text);
  QK_ADD_NEXT_INDEX_STRING(info, fourth != nullptr ? fourth : err->sqlstate);
}

void pdo_qk_unknown_attribute(qk_error_info *error, const char *label, const char *sqlstate) {
  snprintf(error->message, sizeof(error->message), "%s", "Unknown Attribute");
  error->label = label;
  if (sqlstate != nullptr) snprintf(error->sqlstate, sizeof(error->sqlstate), "%s", sqlstate);
}
