// Connection-handle work shared by every tree: closing, preparation and
// direct execution, quoting, transactions, attributes, the last identity and
// the re-login of a dead persistent connection.
#include "php_pdo_qk_int.h"

#define PDO_QK_UNIT pdo_qk_unit_driver

namespace {

// The text the client receives after the PDO layer's placeholder rewrite;
// NULL when the PDO layer refused the placeholders.
zend_string *pdo_qk_parse_placeholders(pdo_stmt_t *stmt, const char *sql, size_t length TSRMLS_DC) {
#if PHP_VERSION_ID >= 80000
  zend_string *in = zend_string_init(sql, length, 0);
  zend_string *out = nullptr;
  int rc = pdo_parse_params(stmt, in, &out);
  if (rc == 1) {
    zend_string_release(in);
    return out;
  }
  if (rc == 0) return in;
  zend_string_release(in);
  return nullptr;
#else
  char *out = nullptr;
  qk_engine_strlen out_length = 0;
  int rc = pdo_parse_params(stmt, (char *)sql, (qk_engine_strlen)length, &out, &out_length TSRMLS_CC);
  if (rc == 1) {
    zend_string *text = zend_string_init(out, out_length, 0);
    efree(out);
    return text;
  }
  return rc == 0 ? zend_string_init(sql, length, 0) : nullptr;
#endif
}

// The client takes zero-terminated texts: a zero byte inside would cut the
// statement short without anyone noticing.
bool pdo_qk_has_zero_byte(const char *sql, size_t length) { return memchr(sql, '\0', length) != nullptr; }

bool pdo_qk_set_autocommit(qk_db_handle *H, int on, int32_t length) {
  return QCL(qcl_set_con_attr)(H->con, ZSQL_ATTR_AUTOCOMMIT, (void *)(intptr_t)on, length) ==
         ZSQL_SUCCESS;
}

}  // namespace

int32_t pdo_qk_charset_code_of(const char *text, size_t length) {
  if (zend_binary_strcasecmp(text, length, "UTF8", 4) == 0) return PDO_QK_CHARSET_UTF8;
  if (zend_binary_strcasecmp(text, length, "GBK", 3) == 0) return PDO_QK_CHARSET_GBK;
  return PDO_QK_CHARSET_NONE;
}

void pdo_qk_close(pdo_dbh_t *dbh) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  if (H == nullptr) return;
  if (H->con != nullptr) {
    QCL(qcl_rollback)(H->con);
    QCL(qcl_logout)(H->con);
    QCL(qcl_free_con)(H->con);
    H->con = nullptr;
  }
  if (H->env != nullptr) {
    QCL(qcl_free_env)(H->env);
    H->env = nullptr;
  }
  if (H->schema != nullptr) pefree(H->schema, dbh->is_persistent);
  pefree(H, dbh->is_persistent);
  dbh->driver_data = nullptr;
}

int pdo_qk_rewrite_backquotes(const char *sql, size_t length, char **out) {
  if (memchr(sql, '`', length) == nullptr) return 0;
  *out = (char *)safe_emalloc(length, 2, 1);
  (*out)[0] = '\0';
  if (qk_lex_rewrite(sql, *out) != 0) return 1;
  efree(*out);
  *out = nullptr;
  return -1;
}

bool pdo_qk_prepare(pdo_dbh_t *dbh, pdo_stmt_t *stmt, const char *sql, size_t length,
                    zval *driver_options, enum pdo_placeholder_support style TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  if (pdo_qk_has_zero_byte(sql, length)) {
    pdo_qk_record_failure(dbh, nullptr, pdo_qk_label(PDO_QK_LABEL_PREPARE), "The SQL text contains a zero byte",
                          PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  stmt->supports_placeholders = style;

  char *rewritten = nullptr;
  if (pdo_qk_rewrite_backquotes(sql, length, &rewritten) < 0) {
    pdo_qk_record_failure(dbh, nullptr, "qk_handle_preparer: Integrated syntax item!", "", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  zend_string *text = rewritten != nullptr
                          ? pdo_qk_parse_placeholders(stmt, rewritten, strlen(rewritten) TSRMLS_CC)
                          : pdo_qk_parse_placeholders(stmt, sql, length TSRMLS_CC);
  if (rewritten != nullptr) efree(rewritten);
  if (text == nullptr) {
    strcpy(dbh->error_code, stmt->error_code);
    return false;
  }

  qk_stmt_data *S = (qk_stmt_data *)ecalloc(1, sizeof(qk_stmt_data));
  qcl_return_code rc = QCL(qcl_alloc_stmt)(H->con, &S->stmt);
  if (rc == ZSQL_ERROR || rc == ZSQL_INVALID_HANDLE) {
    zend_string_release(text);
    efree(S);
    qk_record_error(dbh, nullptr, nullptr, pdo_qk_label(PDO_QK_LABEL_PREPARE_ALLOC), PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  stmt->driver_data = S;

  zval *cursor = driver_options != nullptr && Z_TYPE_P(driver_options) == IS_ARRAY
                     ? qk_hash_index_find(Z_ARRVAL_P(driver_options), PDO_ATTR_CURSOR)
                     : nullptr;
  if (cursor != nullptr && zval_get_long(cursor) != 0) {
    rc = QCL(qcl_set_stmt_attr)(S->stmt, ZSQL_ATTR_CURSOR_SCROLLABLE, (void *)(intptr_t)1, 0);
    if (!QCL_SUCCEEDED(rc)) {
      // Recorded for the connection, with the statement's diagnostics: the
      // statement does not outlive this failure.
      qk_record_error(dbh, nullptr, S->stmt, pdo_qk_label(PDO_QK_LABEL_PREPARE_SCROLL), PDO_QK_SITE TSRMLS_CC);
      QCL(qcl_free_stmt)(S->stmt);
      zend_string_release(text);
      efree(S);
      stmt->driver_data = nullptr;
      return false;
    }
  }

  rc = QCL(qcl_prepare)(S->stmt, ZSTR_VAL(text));
  zend_string_release(text);
  stmt->methods = &qk_stmt_methods;
  if (rc == ZSQL_SUCCESS) return true;
  qk_record_error(dbh, stmt, nullptr, pdo_qk_label(PDO_QK_LABEL_PREPARE), PDO_QK_SITE TSRMLS_CC);
  if (rc == ZSQL_SUCCESS_WITH_INFO) return true;
  // The handle's errorInfo() shows the failure; its own SQLSTATE field stays.
  memcpy(H->error.message, S->error.message, sizeof(H->error.message));
  H->error.native_code = S->error.native_code;
  H->error.file = S->error.file;
  H->error.label = S->error.label;
  H->error.line = S->error.line;
  strcpy(dbh->error_code, stmt->error_code);
  return false;
}

zend_long pdo_qk_do(pdo_dbh_t *dbh, const char *sql, size_t length TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  if (pdo_qk_has_zero_byte(sql, length)) {
    pdo_qk_record_failure(dbh, nullptr, pdo_qk_label(PDO_QK_LABEL_DOER_EXEC), "The SQL text contains a zero byte",
                          PDO_QK_SITE TSRMLS_CC);
    return -1;
  }
  qcl_stmt_handle statement = nullptr;
  if (QCL(qcl_alloc_stmt)(H->con, &statement) != ZSQL_SUCCESS) {
    qk_record_error(dbh, nullptr, nullptr, pdo_qk_label(PDO_QK_LABEL_DOER_ALLOC), PDO_QK_SITE TSRMLS_CC);
    // A handle the client made all the same is not kept.
    if (statement != nullptr) QCL(qcl_free_stmt)(statement);
    return -1;
  }
  char *rewritten = nullptr;
  if (pdo_qk_rewrite_backquotes(sql, length, &rewritten) < 0) {
    pdo_qk_record_failure(dbh, nullptr, "qk_handle_direct: Integrated syntax item!", "", PDO_QK_SITE TSRMLS_CC);
    QCL(qcl_free_stmt)(statement);
    return -1;
  }
  qcl_return_code rc = QCL(qcl_exec_direct)(statement, rewritten != nullptr ? rewritten : sql);
  if (rewritten != nullptr) efree(rewritten);

  zend_long result = 0;
  if (rc == ZSQL_NO_DATA) {
    result = 0;  // a statement that touched no row
  } else if (!QCL_SUCCEEDED(rc)) {
    qk_record_error(dbh, nullptr, statement, pdo_qk_label(PDO_QK_LABEL_DOER_EXEC), PDO_QK_SITE TSRMLS_CC);
    result = -1;
  } else {
    qcl_length count = -1;
    if (!QCL_SUCCEEDED(QCL(qcl_row_count)(statement, &count))) {
      qk_record_error(dbh, nullptr, statement, pdo_qk_label(PDO_QK_LABEL_DOER_ROW_COUNT), PDO_QK_SITE TSRMLS_CC);
      result = -1;
    } else {
      result = count == -1 ? 0 : (zend_long)count;
    }
  }
  QCL(qcl_free_stmt)(statement);
  return result;
}

size_t pdo_qk_quote_into(char *out, const char *text, size_t length) {
  size_t n = 0;
  out[n++] = '\'';
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\'') out[n++] = '\'';
    out[n++] = text[i];
  }
  out[n++] = '\'';
  out[n] = '\0';
  return n;
}

bool pdo_qk_begin(pdo_dbh_t *dbh TSRMLS_DC) {
  if (!dbh->auto_commit) return true;
  if (pdo_qk_set_autocommit(PDO_QK_DBH(dbh), ZSQL_AUTOCOMMIT_OFF, 0)) return true;
  qk_record_error(dbh, nullptr, nullptr, pdo_qk_label(PDO_QK_LABEL_BEGIN), PDO_QK_SITE TSRMLS_CC);
  return false;
}

bool pdo_qk_end_transaction(pdo_dbh_t *dbh, bool commit, int32_t autocommit_length TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  qcl_return_code rc = commit ? QCL(qcl_commit)(H->con) : QCL(qcl_rollback)(H->con);
  if (rc != ZSQL_SUCCESS) {
    qk_record_error(dbh, nullptr, nullptr, pdo_qk_label(commit ? PDO_QK_LABEL_COMMIT : PDO_QK_LABEL_ROLLBACK),
                    PDO_QK_SITE TSRMLS_CC);
    if (rc != ZSQL_SUCCESS_WITH_INFO) return false;
  }
  if (dbh->auto_commit && (commit || H->con != nullptr) &&
      !pdo_qk_set_autocommit(H, ZSQL_AUTOCOMMIT_ON, autocommit_length)) {
    qk_record_error(dbh, nullptr, nullptr, pdo_qk_label(PDO_QK_LABEL_AUTOCOMMIT_ON), PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  return true;
}

bool pdo_qk_set_attribute(pdo_dbh_t *dbh, zend_long attr, zval *value, const char *sqlstate) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  if (attr != PDO_QK_ATTR_CHARSET) {
    pdo_qk_unknown_attribute(&H->error, "setAttribute", sqlstate);
    return false;
  }
  if (Z_TYPE_P(value) != IS_STRING) return false;
  int32_t code = pdo_qk_charset_code_of(Z_STRVAL_P(value), Z_STRLEN_P(value));
  if (code == PDO_QK_CHARSET_NONE) return false;
  // What the handle reports changes only when the client took the setting.
  if (QCL(qcl_set_con_attr)(H->con, ZSQL_ATTR_CHARSET, (void *)(intptr_t)code, 0) != ZSQL_SUCCESS)
    return false;
  H->charset_code = code;
  return true;
}

int qk_handle_get_attribute(pdo_dbh_t *dbh, zend_long attr, zval *value TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  char buffer[1024] = {0};
  switch (attr) {
    case PDO_ATTR_AUTOCOMMIT:
      ZVAL_BOOL(value, dbh->auto_commit);
      return 1;
    case PDO_ATTR_SERVER_VERSION:
    case PDO_ATTR_SERVER_INFO: {
      int32_t which = attr == PDO_ATTR_SERVER_VERSION ? ZSQL_ATTR_SERVER_VERSION : ZSQL_ATTR_SERVER_INFO;
      if (QCL(qcl_get_con_attr)(H->con, which, buffer, sizeof(buffer), nullptr) != ZSQL_SUCCESS) {
        qk_record_error(dbh, nullptr, nullptr, "qcl_get_con_attr ZSQL_ATTR_SERVER_VERSION", PDO_QK_SITE TSRMLS_CC);
        return 0;
      }
      break;
    }
    case PDO_ATTR_CLIENT_VERSION:
      QCL(qcl_get_con_attr)(H->con, ZSQL_ATTR_CLIENT_VERSION, buffer, sizeof(buffer), nullptr);
      break;
    case PDO_ATTR_CONNECTION_STATUS:
      QCL(qcl_get_diag_field)(ZSQL_HANDLE_CON, H->con, 0, ZSQL_DIAG_CONNECTION_STATUS, buffer,
                              sizeof(buffer), nullptr);
      break;
    case PDO_QK_ATTR_CHARSET: {
      int32_t code = H->charset_code;
      bool gbk = code == PDO_QK_CHARSET_GBK || code == PDO_QK_CHARSET_GBK_CLIENT;
      QK_ZVAL_STRING(value, code == PDO_QK_CHARSET_UTF8 ? "UTF8" : gbk ? "GBK" : "UNKNOWN");
      return 1;
    }
    default:
      return 0;
  }
  buffer[sizeof(buffer) - 1] = '\0';
  QK_ZVAL_STRING(value, buffer);
  return 1;
}

bool pdo_qk_last_identity(pdo_dbh_t *dbh, int64_t *value TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  qcl_stmt_handle statement = nullptr;
  if (!QCL_SUCCEEDED(QCL(qcl_alloc_stmt)(H->con, &statement))) {
    qk_record_error(dbh, nullptr, nullptr, "insert id", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (!QCL_SUCCEEDED(QCL(qcl_exec_direct)(statement, "SELECT SCOPE_IDENTITY;"))) {
    qk_record_error(dbh, nullptr, nullptr, "insert id", PDO_QK_SITE TSRMLS_CC);
    QCL(qcl_free_stmt)(statement);
    return false;
  }
  int64_t identity = 0;
  qcl_length indicator = ZSQL_NULL_DATA;
  qcl_length rows = 0;
  QCL(qcl_bind_col)(statement, 1, ZSQL_C_BIGINT, &identity, sizeof(identity), &indicator);
  QCL(qcl_fetch)(statement, &rows);
  if (indicator == ZSQL_NULL_DATA) qk_record_error(dbh, nullptr, nullptr, "insert id", PDO_QK_SITE TSRMLS_CC);
  QCL(qcl_close_cursor)(statement);
  QCL(qcl_free_stmt)(statement);
  *value = indicator == ZSQL_NULL_DATA ? 0 : identity;
  return true;
}

int pdo_qk_relogin_if_dead(pdo_dbh_t *dbh TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  // The PDO layer found this persistent handle by arguments it cut at a zero
  // byte: refused here, so that the factory runs and refuses them.
  if (pdo_qk_cut_argument(TSRMLS_C) != nullptr) return -1;
  int32_t dead = 0;
  QCL(qcl_get_con_attr)(H->con, ZSQL_ATTR_CONNECTION_DEAD, &dead, sizeof(dead), nullptr);
  // A stale handle counts as dead: logging out ends the session and the work
  // it may still hold.
  if (dead != 1 && !H->stale) return 0;

  struct pdo_data_src_parser vars[] = {{"host", (char *)pdo_qk_default_host, 0}};
  php_pdo_parse_data_source(dbh->data_source, dbh->data_source_len, vars, 1);
  QCL(qcl_logout)(H->con);
  qcl_return_code rc = QCL(qcl_login)(H->con, vars[0].optval, dbh->username ? dbh->username : "",
                                      dbh->password ? dbh->password : "");
  if (vars[0].freeme) efree(vars[0].optval);
  H->stale = 0;
  if (!QCL_SUCCEEDED(rc)) {
    qk_record_error(dbh, nullptr, nullptr, "qcl_login", PDO_QK_SITE TSRMLS_CC);
    return -1;
  }
  // The new session starts in the user's own schema: make the handle's
  // schema current again.
  if (H->schema != nullptr && !pdo_qk_apply_schema(dbh, H->schema TSRMLS_CC)) return -1;
  return 1;
}

void pdo_qk_persistent_shutdown(pdo_dbh_t *dbh TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  if (H == nullptr || H->con == nullptr) return;
  // The work of this request must not reach the next one, whose commit would
  // commit it: whatever opened the transaction, manual-commit mode or the
  // script's own BEGIN. The handle keeps its mode, as the next request asks
  // for the same options. When the client cannot tell, it is rolled back all
  // the same.
  int32_t open = 1;
  if (!QCL_SUCCEEDED(QCL(qcl_get_con_attr)(H->con, ZSQL_ATTR_IN_TRANSACTION, &open, sizeof(open), nullptr)))
    open = 1;
  if (open == 0) return;
  qcl_return_code rc = QCL(qcl_rollback)(H->con);
  // Nothing is raised here: a handle whose work may still be open fails its
  // next liveness check, which logs in again (or has the engine open a new
  // connection).
  if (!QCL_SUCCEEDED(rc)) H->stale = 1;
}
