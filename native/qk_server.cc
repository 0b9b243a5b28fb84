/*
 * qk_server.cc - services of a link that need no result: the last identity
 * value, the server's version text, escaping for string literals, the
 * liveness check with a new login, and the current schema.
 */
#include "php_qk.h"

/* The link argument of qk_insert_id, qk_get_server_info and qk_ping, which
 * answer a link that is not one with the engine's wrong-parameter-count
 * error; so do qk_insert_id and qk_ping for arguments that do not parse. */
static qk_link *qk_server_link(INTERNAL_FUNCTION_PARAMETERS, bool count_error_on_parse) {
  zval *zlink;
  int flags = count_error_on_parse ? ZEND_PARSE_PARAMS_QUIET : 0;

  if (zend_parse_parameters_ex(flags, ZEND_NUM_ARGS(), "r", &zlink) == FAILURE) {
    if (count_error_on_parse) {
      zend_wrong_param_count();
    }
    return NULL; /* the callers leave with QK_PARSE_FAILED */
  }
  qk_link *link = (qk_link *)zend_fetch_resource2(Z_RES_P(zlink), NULL, le_qk_link, le_qk_plink);
  if (!link) {
    zend_wrong_param_count();
  }
  return link;
}

/* Runs one of the module's own queries on a new statement of the link.
 * NULL when it fails; `report` makes the failure the last error. */
static qcl_stmt_handle qk_server_query(qk_link *link, const char *sql, bool report) {
  qcl_stmt_handle stmt = NULL;
  if (!qk_stmt_alloc(link, &stmt)) {
    return NULL;
  }
  if (!QCL_SUCCEEDED(QCL(qcl_exec_direct)(stmt, sql))) {
    if (report) {
      qk_error_fetch(link, stmt, "qcl_exec_direct");
    }
    QCL(qcl_free_stmt)(stmt);
    return NULL;
  }
  return stmt;
}

PHP_FUNCTION(qk_insert_id) {
  qk_link *link = qk_server_link(INTERNAL_FUNCTION_PARAM_PASSTHRU, true);
  if (!link) {
    QK_PARSE_FAILED();
  }
  qcl_stmt_handle stmt = qk_server_query(link, "SELECT SCOPE_IDENTITY;", true);
  if (!stmt) {
    RETURN_FALSE;
  }
  /* No row, or a NULL, leaves the preset 0. */
  int64_t value = 0;
  qcl_length indicator = ZSQL_NULL_DATA;
  qcl_length rows = 0;
  QCL(qcl_bind_col)(stmt, 1, ZSQL_C_BIGINT, &value, (qcl_length)sizeof(value), &indicator);
  QCL(qcl_fetch)(stmt, &rows);
  QCL(qcl_close_cursor)(stmt);
  QCL(qcl_free_stmt)(stmt);
  RETURN_LONG((zend_long)value);
}

/* The version text, or the empty string when the server does not say. */
PHP_FUNCTION(qk_get_server_info) {
  qk_link *link = qk_server_link(INTERNAL_FUNCTION_PARAM_PASSTHRU, false);
  if (!link) {
    QK_PARSE_FAILED();
  }
  qcl_stmt_handle stmt = qk_server_query(link, "select SVR_VERSION from v$instance;", false);
  if (!stmt) {
    RETURN_EMPTY_STRING();
  }
  char version[1024] = {0};
  QCL(qcl_fetch)(stmt, NULL);
  QCL(qcl_get_data)(stmt, 1, ZSQL_C_CHAR, version, (qcl_length)sizeof(version), NULL);
  QCL(qcl_free_stmt)(stmt);
  version[sizeof(version) - 1] = '\0';
  RETURN_STRING(version);
}

/* Doubles every single quote; every other byte stays as it is. */
PHP_FUNCTION(qk_escape_string) {
  char *text;
  size_t text_len;

  /* Refused arguments end with the engine's report, or quietly with the
   * count error (qk_build.server.escape_count_error). */
  const bool count_error = qk_build.server.escape_count_error;
  if (zend_parse_parameters_ex(count_error ? ZEND_PARSE_PARAMS_QUIET : 0, ZEND_NUM_ARGS(), "s",
                               &text, &text_len) == FAILURE) {
    if (count_error) {
      zend_wrong_param_count();
    }
    QK_PARSE_FAILED();
  }
  /* The statement text ends at a zero byte, so such a value cannot be sent whole. */
  if (memchr(text, '\0', text_len)) {
    qk_refuse_argument(return_value, 1, qk_build.refusal.null_byte_escape);
    return;
  }
  size_t quotes = 0;
  for (size_t i = 0; i < text_len; i++) {
    quotes += text[i] == '\'';
  }
  zend_string *escaped = zend_string_safe_alloc(1, text_len, quotes, 0);
  char *out = ZSTR_VAL(escaped);
  for (size_t i = 0; i < text_len; i++) {
    if (text[i] == '\'') {
      *out++ = '\'';
    }
    *out++ = text[i];
  }
  *out = '\0';
  RETURN_NEW_STR(escaped);
}

/* True when the probe was answered with "table not found", the sign of a
 * session that the server still serves. */
static bool qk_ping_probe(qk_link *link) {
  qcl_stmt_handle probe = NULL;
  bool alive = false;

  if (!qk_stmt_alloc(link, &probe)) {
    return false;
  }
  QCL(qcl_exec_direct)(probe, "DROP TABLE QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706");
  char state[256];
  if (qk_diag_sqlstate(probe, state, sizeof(state))) {
    QCL(qcl_close_cursor)(probe);
    alive = strcmp(state, "42S02") == 0;
  }
  QCL(qcl_free_stmt)(probe);
  return alive;
}

PHP_FUNCTION(qk_ping) {
  if (ZEND_NUM_ARGS() != 1) {
    zend_wrong_param_count();
    QK_PARSE_FAILED();
  }
  qk_link *link = qk_server_link(INTERNAL_FUNCTION_PARAM_PASSTHRU, true);
  if (!link) {
    QK_PARSE_FAILED();
  }
  if (qk_ping_probe(link)) {
    RETURN_TRUE;
  }

  /* Log in again on the same connection, with the server text of the first login. */
  size_t server_len, schema_len;
  const char *schema;
  qk_dsn_split(link->server, strlen(link->server), &server_len, &schema, &schema_len);
  char *server = estrndup(link->server, server_len);
  QCL(qcl_logout)(link->con);
  qcl_return_code rc = QCL(qcl_login)(link->con, server, link->user, link->password);
  efree(server);
  if (!QCL_SUCCEEDED(rc)) {
    qk_error_fetch(link, NULL, "qcl_login");
    RETURN_FALSE;
  }
  /* The new session starts in the user's own schema: make the data source's
   * schema current again, as the connect did. */
  if (schema && strcmp(schema, link->user) != 0) {
    RETURN_BOOL(qk_link_apply_schema(link, schema, schema_len));
  }
  RETURN_TRUE;
}

PHP_FUNCTION(qk_select_db) {
  zval *zlink;
  char *schema;
  size_t schema_len;

  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rs", &zlink, &schema, &schema_len) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_link *link = qk_link_from_zval(zlink);
  if (!link) {
    RETURN_FALSE;
  }
  /* The name ends at its first zero byte. */
  RETURN_BOOL(qk_link_apply_schema(link, schema, strlen(schema)));
}
