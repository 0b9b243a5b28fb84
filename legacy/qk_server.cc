// Server utilities: qk_set_object_name_case, qk_insert_id,
// qk_insert_id_ex, qk_ping, qk_get_server_info, qk_get_version,
// qk_escape_string and qk_select_db.
#include "php_qk_legacy.h"

#include <string.h>

PHP_FUNCTION(qk_set_object_name_case) {
  QK_LEGACY_ARGS(1, 2, args);
  QK_LEGACY_LINK(link, 1);
  convert_to_long_ex(args[0]);
  long name_case = Z_LVAL_PP(args[0]);
  // Only the three case constants are accepted; the value is stored on the link and applied by
  // qk_describe_columns to the names of results made afterwards.
  if (name_case != QK_LEGACY_CASE_DONOT && name_case != QK_LEGACY_CASE_LOWER &&
      name_case != QK_LEGACY_CASE_UPPER) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING,
                     "Invalid argument:'case_sensitive' must be set as QK_LOWERCASE,QK_UPPERCASE "
                     "or QK_DONOT");
    RETURN_FALSE;
  }
  link->name_case = (int32_t)name_case;
  RETURN_TRUE;
}

/* Runs a statement of the module's own on a statement of its own; the
 * statement, or NULL after recording the failure. */
static qcl_stmt_handle qk_legacy_run_own(qk_legacy_link *link, const char *text TSRMLS_DC) {
  qcl_stmt_handle stmt = NULL;
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_alloc_stmt)(link->con, &stmt))) {
    // When no statement could be allocated, the diagnostics are read from the connection handle,
    // because no statement handle exists.
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    return NULL;
  }
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_exec_direct)(stmt, const_cast<char *>(text)))) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, stmt TSRMLS_CC);
    QK_CLIENT(qcl_free_stmt)(stmt);
    return NULL;
  }
  return stmt;
}

PHP_FUNCTION(qk_insert_id) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  // A handle returned here belongs to the caller, which frees it on every path below.
  qcl_stmt_handle stmt = qk_legacy_run_own(link, "SELECT SCOPE_IDENTITY;" TSRMLS_CC);
  if (stmt == NULL) RETURN_FALSE;
  int64_t value = 0;
  // Starting at ZSQL_NULL_DATA means a fetch that finds no row leaves the indicator at the value
  // for no identity.
  qcl_length indicator = ZSQL_NULL_DATA;
  QK_CLIENT(qcl_bind_col)(stmt, 1, ZSQL_C_BIGINT, &value, 8, &indicator);
  qcl_return_code rc = QK_CLIENT(qcl_fetch)(stmt, NULL);
  // ZSQL_NO_DATA is not an error here; it ends up as 0 below.
  if (!QCL_SUCCEEDED(rc) && rc != ZSQL_NO_DATA) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, stmt TSRMLS_CC);
    QK_CLIENT(qcl_free_stmt)(stmt);
    RETURN_FALSE;
  }
  QK_CLIENT(qcl_close_cursor)(stmt);
  QK_CLIENT(qcl_free_stmt)(stmt);
  // No row or an SQL NULL: no identity generated yet.
  if (!QCL_SUCCEEDED(rc) || indicator == ZSQL_NULL_DATA) value = 0;
  RETURN_LONG((long)value);
}

PHP_FUNCTION(qk_insert_id_ex) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  // This returns the value stored on the link without asking the server; the runners set it to -1.
  RETURN_LONG((long)link->insert_id);
}

#define QK_LEGACY_PROBE "DROP TABLE QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706"

/* True when the probe found a live session: the server answered that the
 * probe's table does not exist. */
static bool qk_legacy_probe_alive(qk_legacy_link *link) {
  qcl_stmt_handle stmt = NULL;
  QK_CLIENT(qcl_alloc_stmt)(link->con, &stmt);
  QK_CLIENT(qcl_exec_direct)(stmt, const_cast<char *>(QK_LEGACY_PROBE));
  int32_t value = 0;
  qcl_length out = 0;
  bool alive = false;
  if (QCL_SUCCEEDED(QK_CLIENT(qcl_get_diag_field)(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_VALUE,
                                                  &value, 4, &out))) {
    // Starting empty means a text that cannot be read fails the comparison.
    char state[256] = "";
    QK_CLIENT(qcl_get_diag_field)(ZSQL_HANDLE_STMT, stmt, 1, ZSQL_DIAG_TEXT, state,
                                  sizeof(state), NULL);
    QK_CLIENT(qcl_close_cursor)(stmt);
    alive = strncmp(state, "42S02", 5) == 0;
  }
  QK_CLIENT(qcl_free_stmt)(stmt);
  return alive;
}

PHP_FUNCTION(qk_ping) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  if (qk_legacy_probe_alive(link)) RETURN_TRUE;
  // The session is closed and opened again on the same connection handle with the link's stored
  // server, user and password.
  QK_CLIENT(qcl_logout)(link->con);
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_login)(link->con, link->server, link->user, link->password))) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    RETURN_FALSE;
  }
  // A new session starts in the user's own schema: make the link's current again.
  if (link->current_schema[0] != '\0' &&
      !qk_legacy_apply_schema(link, link->current_schema, strlen(link->current_schema) TSRMLS_CC))
    RETURN_FALSE;
  RETURN_TRUE;
}

PHP_FUNCTION(qk_get_server_info) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  qcl_stmt_handle stmt = qk_legacy_run_own(link, "select SVR_VERSION from v$instance;" TSRMLS_CC);
  if (stmt == NULL) RETURN_FALSE;
  char version[QK_LEGACY_NAME_SIZE] = "";
  qcl_length indicator = 0;
  // The value is read with qcl_get_data only after a row was fetched, so one check covers both
  // calls.
  qcl_return_code rc = QK_CLIENT(qcl_fetch)(stmt, NULL);
  if (QCL_SUCCEEDED(rc))
    rc = QK_CLIENT(qcl_get_data)(stmt, 1, ZSQL_C_CHAR, version, sizeof(version), &indicator);
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, stmt TSRMLS_CC);
    QK_CLIENT(qcl_free_stmt)(stmt);
    RETURN_FALSE;
  }
  QK_CLIENT(qcl_free_stmt)(stmt);
  // The buffer is terminated in case the value filled it.
  version[sizeof(version) - 1] = '\0';
  RETURN_STRING(version, 1);
}

PHP_FUNCTION(qk_get_version) {
  QK_LEGACY_ARGS(0, 1, args);
  QK_LEGACY_LINK(link, 0);
  char version[128] = "";
  // This reads a connection attribute, so no statement is needed.
  qcl_return_code rc = QK_CLIENT(qcl_get_con_attr)(link->con, ZSQL_ATTR_SERVER_VERSION, version,
                                                   sizeof(version), NULL);
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    RETURN_FALSE;
  }
  version[sizeof(version) - 1] = '\0';
  RETURN_STRING(version, 1);
}

PHP_FUNCTION(qk_escape_string) {
  QK_LEGACY_ARGS(1, 1, args);
  convert_to_string_ex(args[0]);
  size_t len = (size_t)Z_STRLEN_PP(args[0]), size;
  // qk_legacy_escape_size gives the output size and fails when it would overflow; the INT_MAX
  // limit exists because RETURN_STRINGL takes an int length.
  if (!qk_legacy_escape_size(len, &size) || size > (size_t)INT_MAX) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "The text is too long to escape");
    RETURN_FALSE;
  }
  char *out = static_cast<char *>(emalloc(size));
  size_t n = qk_legacy_escape(Z_STRVAL_PP(args[0]), len, out);
  // out is handed to PHP without a copy, so it is not freed here.
  RETURN_STRINGL(out, (int)n, 0);
}

PHP_FUNCTION(qk_select_db) {
  QK_LEGACY_ARGS(1, 2, args);
  // The name is converted before the link is looked up; the result of qk_legacy_select_schema
  // becomes the return value.
  convert_to_string_ex(args[0]);
  QK_LEGACY_LINK(link, 1);
  RETURN_BOOL(qk_legacy_select_schema(link, Z_STRVAL_PP(args[0]), (size_t)Z_STRLEN_PP(args[0])
                                          TSRMLS_CC));
}
