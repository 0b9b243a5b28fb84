// The connection factory of the driver "qk": reads the driver options and
// the data source keys, logs in and makes the schema current. Every failure
// throws the driver's exception (the handle has no method table yet).
#include "php_pdo_qk_int.h"

#define PDO_QK_UNIT pdo_qk_unit_driver

const char pdo_qk_default_host[] = "localhost";

namespace {

const char pdo_qk_default_port[] = "5236";
const char pdo_qk_ssl_path_label[] = "qcl_set_con_attr ZSQL_ATTR_SSL_PATH";

struct pdo_qk_factory_options {
  zend_string *ssl_path, *ssl_pwd, *charset, *init_command;
};

// The option's text. A secret is taken as a copy of the driver's own, as it
// is wiped when released: the engine's string may be the script's variable,
// shared with others, or a literal of the script.
zend_string *pdo_qk_option_string(zval *options, zend_ulong key, bool secret) {
  if (options == nullptr || Z_TYPE_P(options) != IS_ARRAY) return nullptr;
  zval *value = qk_hash_index_find(Z_ARRVAL_P(options), key);
  if (value == nullptr) return nullptr;
  zend_string *text = zval_get_string(value);
  if (!secret) return text;
  zend_string *own = zend_string_init(ZSTR_VAL(text), ZSTR_LEN(text), 0);
  zend_string_release(text);
  return own;
}

// Releases an option's text; a secret (always the driver's own copy) is
// wiped first.
void pdo_qk_release_option(zend_string **text, bool secret) {
  if (*text == nullptr) return;
  if (secret) memset(ZSTR_VAL(*text), 0, ZSTR_LEN(*text));
  zend_string_release(*text);
  *text = nullptr;
}

void pdo_qk_release_options(pdo_qk_factory_options *o) {
  pdo_qk_release_option(&o->ssl_path, false);
  pdo_qk_release_option(&o->ssl_pwd, true);
  pdo_qk_release_option(&o->charset, false);
  pdo_qk_release_option(&o->init_command, false);
}

// Asked by the client while a statement of the script runs.
int pdo_qk_interrupt_check(void) { return qk_time_limit_reached(); }

// The port text read as a decimal number from its leading digits (0 when
// there are none); -1 when the number lies outside 0 to 65535.
long pdo_qk_port_of(const char *text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long port = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    port = port * 10 + (*text - '0');
    if (port > 65535) return -1;
  }
  return negative && port != 0 ? -1 : port;
}

// Schema rule: a name of 1 to 128 characters; one that differs from the user
// name must be a single identifier, since it is written into a statement.
bool pdo_qk_schema_acceptable(const char *schema, const char *user) {
  size_t length = strlen(schema);
  if (length == 0 || length > 128) return false;
  if (user != nullptr && strcmp(schema, user) == 0) return true;
  return qk_check_identifier(schema, length) != 0;
}

// Runs one statement of the factory on a fresh statement handle.
bool pdo_qk_run_once(pdo_dbh_t *dbh, const char *sql TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);
  qcl_stmt_handle statement = nullptr;
  if (!QCL_SUCCEEDED(QCL(qcl_alloc_stmt)(H->con, &statement))) {
    qk_record_error(dbh, nullptr, nullptr, "qcl_alloc_stmt", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  qcl_return_code rc = QCL(qcl_exec_direct)(statement, sql);
  // ZSQL_NO_DATA: a statement that yields no rows, which is success.
  bool ok = QCL_SUCCEEDED(rc) || rc == ZSQL_NO_DATA;
  if (!ok) qk_record_error(dbh, nullptr, statement, "qcl_exec_direct", PDO_QK_SITE TSRMLS_CC);
  QCL(qcl_free_stmt)(statement);
  return ok;
}

// The character set given as a driver option; any other text leaves the
// client's default.
void pdo_qk_set_charset_option(qk_db_handle *H, zend_string *charset) {
  int32_t code = pdo_qk_charset_code_of(ZSTR_VAL(charset), ZSTR_LEN(charset));
  if (code == PDO_QK_CHARSET_NONE) return;
  H->charset_code = code;
  // The client's own code of GBK differs from the driver's.
  int32_t client_code = code == PDO_QK_CHARSET_GBK ? PDO_QK_CHARSET_GBK_CLIENT : code;
  QCL(qcl_set_env_attr)(H->env, ZSQL_ATTR_CHARSET, (void *)(intptr_t)client_code, 0);
}

// A text option holding a zero byte, which the client would take cut short:
// refused, and the option released.
bool pdo_qk_refuse_zero_byte(pdo_dbh_t *dbh, zend_string **option, bool secret, const char *label TSRMLS_DC) {
  if (memchr(ZSTR_VAL(*option), '\0', ZSTR_LEN(*option)) == nullptr) return false;
  pdo_qk_release_option(option, secret);
  pdo_qk_record_failure(dbh, nullptr, label, "The option's text contains a zero byte", PDO_QK_SITE TSRMLS_CC);
  return true;
}

// A text attribute given as a driver option; the option is released (and a
// secret wiped) once the client has it.
bool pdo_qk_set_text_option(pdo_dbh_t *dbh, int32_t attribute, zend_string **option, bool secret,
                            const char *label TSRMLS_DC) {
  if (*option == nullptr) return true;
  if (pdo_qk_refuse_zero_byte(dbh, option, secret, label TSRMLS_CC)) return false;
  qcl_return_code rc = QCL(qcl_set_con_attr)(PDO_QK_DBH(dbh)->con, attribute, ZSTR_VAL(*option), ZSQL_NTS);
  pdo_qk_release_option(option, secret);
  if (QCL_SUCCEEDED(rc)) return true;
  qk_record_error(dbh, nullptr, nullptr, label, PDO_QK_SITE TSRMLS_CC);
  return false;
}

// What the driver found of an SSL path given as an option.
enum pdo_qk_ssl_path_state {
  PDO_QK_SSL_PATH_USABLE,   // none given, or an existing file within open_basedir
  PDO_QK_SSL_PATH_OUTSIDE,  // outside open_basedir
  PDO_QK_SSL_PATH_MISSING,  // no such file
};

// Judges the SSL path and, when it is usable, gives the client its absolute
// form (the script's working directory is the engine's, which the client does
// not know). A path that is not usable is not given: the client would refuse
// it at login before the password is checked, so that anyone could ask it
// which files the host has. The failure is reported after login instead.
bool pdo_qk_set_ssl_path(pdo_dbh_t *dbh, zend_string **option, pdo_qk_ssl_path_state *state TSRMLS_DC) {
  *state = PDO_QK_SSL_PATH_USABLE;
  if (*option == nullptr) return true;
  if (pdo_qk_refuse_zero_byte(dbh, option, false, pdo_qk_ssl_path_label TSRMLS_CC)) return false;
  char resolved[MAXPATHLEN];
  struct stat st;
  if (expand_filepath(ZSTR_VAL(*option), resolved TSRMLS_CC) == nullptr) {
    *state = PDO_QK_SSL_PATH_MISSING;
  } else if (php_check_open_basedir_ex(resolved, 0 TSRMLS_CC) != 0) {
    *state = PDO_QK_SSL_PATH_OUTSIDE;
  } else if (stat(resolved, &st) != 0) {
    *state = PDO_QK_SSL_PATH_MISSING;
  }
  pdo_qk_release_option(option, false);
  if (*state != PDO_QK_SSL_PATH_USABLE) return true;
  if (QCL_SUCCEEDED(QCL(qcl_set_con_attr)(PDO_QK_DBH(dbh)->con, ZSQL_ATTR_SSL_PATH, resolved, ZSQL_NTS))) return true;
  qk_record_error(dbh, nullptr, nullptr, pdo_qk_ssl_path_label, PDO_QK_SITE TSRMLS_CC);
  return false;
}

bool pdo_qk_connect(pdo_dbh_t *dbh, pdo_qk_factory_options *o, struct pdo_data_src_parser *vars TSRMLS_DC) {
  qk_db_handle *H = PDO_QK_DBH(dbh);

  if (!QCL_SUCCEEDED(QCL(qcl_alloc_env)(&H->env))) {
    H->env = nullptr;
    qk_record_error(dbh, nullptr, nullptr, "qcl_alloc_env", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (o->charset != nullptr) pdo_qk_set_charset_option(H, o->charset);
  pdo_qk_release_option(&o->charset, false);

  if (!QCL_SUCCEEDED(QCL(qcl_alloc_con)(H->env, &H->con))) {
    H->con = nullptr;
    qk_record_error(dbh, nullptr, nullptr, "qcl_alloc_con", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (QCL(qcl_set_con_attr)(H->con, ZSQL_ATTR_AUTOCOMMIT,
                            (void *)(intptr_t)(dbh->auto_commit ? 1 : 0), 0) != ZSQL_SUCCESS) {
    qk_record_error(dbh, nullptr, nullptr, "qcl_set_con_attr AUTOCOMMIT", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  // The engine's time limit stops a running statement: a statement the
  // client runs is no code the engine can interrupt (on thread-safe engines
  // nothing else ever ends it). The check stays with the connection through
  // every login.
  qcl_interrupt_check_fn check = pdo_qk_interrupt_check;
  if (QCL(qcl_set_con_attr)(H->con, ZSQL_ATTR_INTERRUPT_CHECK, (void *)&check, (int32_t)sizeof(check)) !=
      ZSQL_SUCCESS) {
    qk_record_error(dbh, nullptr, nullptr, "qcl_set_con_attr ZSQL_ATTR_INTERRUPT_CHECK", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  pdo_qk_ssl_path_state ssl_path = PDO_QK_SSL_PATH_USABLE;
  if (!pdo_qk_set_ssl_path(dbh, &o->ssl_path, &ssl_path TSRMLS_CC) ||
      !pdo_qk_set_text_option(dbh, ZSQL_ATTR_SSL_PWD, &o->ssl_pwd, true,
                              "qcl_set_con_attr ZSQL_ATTR_SSL_PWD" TSRMLS_CC))
    return false;

  php_pdo_parse_data_source(dbh->data_source, dbh->data_source_len, vars, 3);
  const char *host = vars[0].optval;
  const char *schema = vars[2].optval;
  long port = pdo_qk_port_of(vars[1].optval);

  if (const char *cut = pdo_qk_cut_argument(TSRMLS_C)) {
    pdo_qk_record_failure(dbh, nullptr, "qcl_login", cut, PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (schema != nullptr && !pdo_qk_schema_acceptable(schema, dbh->username)) {
    pdo_qk_record_failure(dbh, nullptr, "The length of the schema is invalid", "", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  // A port outside 0 to 65535 would reach another server once cut to 16 bits.
  if (port < 0) {
    pdo_qk_record_failure(dbh, nullptr, pdo_qk_label(PDO_QK_LABEL_PORT), "The port must lie between 0 and 65535",
                          PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (!QCL_SUCCEEDED(QCL(qcl_set_con_attr)(H->con, ZSQL_ATTR_LOGIN_PORT, (void *)(intptr_t)port, 0))) {
    qk_record_error(dbh, nullptr, nullptr, pdo_qk_label(PDO_QK_LABEL_PORT), PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (!QCL_SUCCEEDED(QCL(qcl_login)(H->con, host, dbh->username ? dbh->username : "",
                                    dbh->password ? dbh->password : ""))) {
    qk_record_error(dbh, nullptr, nullptr, "qcl_login", PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (ssl_path != PDO_QK_SSL_PATH_USABLE) {
    pdo_qk_record_failure(dbh, nullptr, pdo_qk_ssl_path_label,
                          ssl_path == PDO_QK_SSL_PATH_OUTSIDE
                              ? "open_basedir restriction in effect: the SSL path is not within the allowed path(s)"
                              : "The SSL path does not exist",
                          PDO_QK_SITE TSRMLS_CC);
    return false;
  }
  if (schema != nullptr && (dbh->username == nullptr || strcmp(schema, dbh->username) != 0)) {
    if (!pdo_qk_apply_schema(dbh, schema TSRMLS_CC)) return false;
    H->schema = pestrdup(schema, dbh->is_persistent);
  }
  if (o->init_command != nullptr) {
    if (memchr(ZSTR_VAL(o->init_command), '\0', ZSTR_LEN(o->init_command)) != nullptr) {
      pdo_qk_record_failure(dbh, nullptr, "qcl_exec_direct", "The SQL text contains a zero byte",
                            PDO_QK_SITE TSRMLS_CC);
      return false;
    }
    bool ok = pdo_qk_run_once(dbh, ZSTR_VAL(o->init_command) TSRMLS_CC);
    pdo_qk_release_option(&o->init_command, false);
    if (!ok) return false;
  }
  QCL(qcl_get_env_attr)(H->env, ZSQL_ATTR_CHARSET, &H->charset_code, sizeof(H->charset_code), nullptr);
  return true;
}

}  // namespace

const char *pdo_qk_cut_argument(TSRMLS_D) {
  // The PDO layer keeps the data source name, the user name and the password
  // as zero-terminated copies, so a zero byte in any of them cuts it short
  // before the driver sees it (host, schema, user and password alike). The
  // arguments of the running PDO constructor still hold the whole texts.
  static const char *const what[] = {"The data source name contains a zero byte",
                                     "The user name contains a zero byte",
                                     "The password contains a zero byte"};
  zval *args[3];
  uint32_t count = qk_running_method_args(php_pdo_get_dbh_ce(), "__construct", args, 3 TSRMLS_CC);
  for (uint32_t i = 0; i < count; ++i) {
    if (Z_TYPE_P(args[i]) == IS_STRING && memchr(Z_STRVAL_P(args[i]), '\0', Z_STRLEN_P(args[i])) != nullptr)
      return what[i];
  }
  return nullptr;
}

// "set schema " and the name, which passed the schema rule before.
int pdo_qk_apply_schema(pdo_dbh_t *dbh, const char *schema TSRMLS_DC) {
  char *sql = nullptr;
  spprintf(&sql, 0, "set schema %s", schema);
  bool ok = pdo_qk_run_once(dbh, sql TSRMLS_CC);
  efree(sql);
  return ok ? 1 : 0;
}

int qk_handle_factory(pdo_dbh_t *dbh, zval *driver_options TSRMLS_DC) {
  struct pdo_data_src_parser vars[] = {
    {"host", (char *)pdo_qk_default_host, 0},
    {"port", (char *)pdo_qk_default_port, 0},
    {"schema", dbh->username, 0},
  };
  dbh->driver_data = pecalloc(1, sizeof(qk_db_handle), dbh->is_persistent);

  pdo_qk_factory_options options = {
    pdo_qk_option_string(driver_options, PDO_QK_ATTR_SSL_PATH, false),
    pdo_qk_option_string(driver_options, PDO_QK_ATTR_SSL_PWD, true),
    pdo_qk_option_string(driver_options, PDO_QK_ATTR_CHARSET, false),
    pdo_qk_option_string(driver_options, PDO_QK_ATTR_INIT_COMMAND, false),
  };
  bool ok = pdo_qk_connect(dbh, &options, vars TSRMLS_CC);
  pdo_qk_release_options(&options);
  if (ok) {
    dbh->alloc_own_columns = 1;
  } else {
    // Released here: some engines never call the closer for a persistent
    // handle whose connection failed, and the handle's memory is the process's.
    pdo_qk_close(dbh);
  }

  dbh->methods = &qk_handle_methods;
  for (struct pdo_data_src_parser &var : vars)
    if (var.freeme) efree(var.optval);
  return ok ? 1 : 0;
}
