// Links: the data source text, opening and logging in, qk_connect and
// qk_pconnect with the persistent-link policy and the link limits, qk_close,
// qk_close_all and the two link destructors.
#include "php_qk.h"

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "zend_smart_str.h"

/* ---- helpers shared with the other units -------------------------------- */

qk_link *qk_link_from_zval(zval *zlink) {
  return static_cast<qk_link *>(
      zend_fetch_resource2(Z_RES_P(zlink), QK_LINK_LOOKUP_NAME, le_qk_link, le_qk_plink));
}

void qk_link_logout(qcl_con_handle con) {
  if (QCL(qcl_logout)(con) == ZSQL_ERROR) {
    QCL(qcl_rollback)(con);
    QCL(qcl_logout)(con);
  }
}

/* The request's resource list; empty (and never walked) outside a request. */
static bool qk_request_has_resources(void) {
  return zend_hash_num_elements(&EG(regular_list)) > 0;
}

void qk_link_close_results(const qk_link *link) {
  if (!qk_request_has_resources()) return;
  zval *entry;
  ZEND_HASH_FOREACH_VAL(&EG(regular_list), entry) {
    zend_resource *res = static_cast<zend_resource *>(Z_PTR_P(entry));
    if (res->type == le_qk_result && res->ptr != NULL &&
        static_cast<qk_result_set *>(res->ptr)->link == link)
      zend_list_close(res);
  }
  ZEND_HASH_FOREACH_END();
}

/* Ends every "qk link persistent" resource of the request that names the
 * link, so that none of them points at it once it is gone. */
static void qk_plink_close_resources(const qk_link *link) {
  if (!qk_request_has_resources()) return;
  zval *entry;
  ZEND_HASH_FOREACH_VAL(&EG(regular_list), entry) {
    zend_resource *res = static_cast<zend_resource *>(Z_PTR_P(entry));
    if (res->type == le_qk_plink && res->ptr == link) zend_list_close(res);
  }
  ZEND_HASH_FOREACH_END();
}

/* ---- the link record ------------------------------------------------------- */

static qk_link *qk_link_alloc(const char *server, const char *user, const char *password,
                              int persistent) {
  qk_link *link = static_cast<qk_link *>(pecalloc(1, sizeof(qk_link), persistent));
  link->persistent = persistent;
  link->server = pestrdup(server, persistent);
  link->user = pestrdup(user, persistent);
  link->password = pestrdup(password, persistent);
  return link;
}

static void qk_link_free(qk_link *link) {
  int persistent = link->persistent;
  pefree(link->server, persistent);
  pefree(link->user, persistent);
  pefree(link->password, persistent);
  pefree(link, persistent);
}

/* Frees the client handles of a link that is not logged in, and the record. */
static void qk_link_discard(qk_link *link) {
  QCL(qcl_free_con)(link->con);
  QCL(qcl_free_env)(link->env);
  qk_link_free(link);
}

/* Logs a link out (rolling back what is open), frees its handles and its
 * record. The client answers locally, so this holds after a request's
 * time-out too: a session left behind would keep its transaction, its
 * write lock and its database files for as long as the process lives. */
static void qk_link_end(qk_link *link) {
  qk_link_logout(link->con);
  QCL(qcl_free_con)(link->con);
  QCL(qcl_free_env)(link->env);
  qk_link_free(link);
}

/* The time-out attribute in milliseconds, a 16-bit value: 0 (none) for no
 * or a negative time-out, and at most the largest 16-bit value. */
static uint16_t qk_timeout_ms(zend_long seconds) {
  if (seconds <= 0) return 0;
  if (seconds >= 65535 / 1000 + 1) return UINT16_MAX;
  return static_cast<uint16_t>(seconds * 1000);
}

static void qk_set_con_number(qcl_con_handle con, int32_t attribute, uint16_t value) {
  QCL(qcl_set_con_attr)(con, attribute, reinterpret_cast<void *>(static_cast<uintptr_t>(value)),
                        QK_INTEGER_VALUE_LENGTH);
}

/* ---- data source text and schema ------------------------------------------- */

void qk_dsn_split(const char *dsn, size_t dsn_len, size_t *server_len, const char **schema,
                  size_t *schema_len) {
  *server_len = dsn_len;
  *schema = NULL;
  *schema_len = 0;
  const char *first = static_cast<const char *>(memchr(dsn, ':', dsn_len));
  if (first == NULL) return;
  size_t after_first = dsn_len - static_cast<size_t>(first - dsn) - 1;
  const char *second = static_cast<const char *>(memchr(first + 1, ':', after_first));
  if (second == NULL) return;
  *server_len = static_cast<size_t>(second - dsn);
  *schema = second + 1;
  *schema_len = dsn_len - *server_len - 1;
}

int qk_schema_name_valid(const char *schema, size_t len) {
  if (len == 0 || len > QK_MAX_SCHEMA_LENGTH) return 0;
  return qk_check_identifier(schema, len) ? 1 : 0;
}

int qk_link_apply_schema(qk_link *link, const char *schema, size_t len) {
  if (!qk_schema_name_valid(schema, len)) {
    php_error_docref(NULL, E_WARNING, "Invaild schema length");
    return 0;
  }

  static const char prefix[] = "set schema ";
  char statement_text[sizeof(prefix) + QK_MAX_SCHEMA_LENGTH];
  memcpy(statement_text, prefix, sizeof(prefix) - 1);
  memcpy(statement_text + sizeof(prefix) - 1, schema, len);
  statement_text[sizeof(prefix) - 1 + len] = '\0';

  qcl_stmt_handle stmt = NULL;
  if (!QCL_SUCCEEDED(QCL(qcl_alloc_stmt)(link->con, &stmt)) || stmt == NULL) {
    php_error_docref(NULL, E_WARNING, "qcl_alloc_stmt error 'Invalid Handle'");
    return 0;
  }
  qcl_return_code rc = QCL(qcl_exec_direct)(stmt, statement_text);
  if (rc == ZSQL_SUCCESS || rc == ZSQL_SUCCESS_WITH_INFO || rc == ZSQL_NO_DATA) {
    QCL(qcl_free_stmt)(stmt);
    return 1;
  }
  qk_error_fetch(link, stmt, "qcl_exec_direct");
  QCL(qcl_free_stmt)(stmt);
  return 0;
}

/* The check the client asks while a script's statement runs: true once the
 * engine's time limit fired, so that a long statement ends with the client's
 * error and the engine can end the request (thread-safe engines have no
 * hard time-out that would end it otherwise). */
static int qk_interrupt_check(void) { return qk_time_limit_reached(); }

/* Allocates the link's environment and connection handles. 1 on success; 0
 * after the report, with the environment freed again. */
static int qk_link_alloc_handles(qk_link *link) {
  if (!QCL_SUCCEEDED(QCL(qcl_alloc_env)(&link->env)) || link->env == NULL) {
    link->env = NULL;
    qk_error_record(NULL, -1, "Cannot allocate an environment handle", "qcl_alloc_env");
    return 0;
  }
  if (!QCL_SUCCEEDED(QCL(qcl_alloc_con)(link->env, &link->con)) || link->con == NULL) {
    link->con = NULL;
    qk_error_fetch_handle(NULL, ZSQL_HANDLE_ENV, link->env, "qcl_alloc_con");
    QCL(qcl_free_env)(link->env);
    link->env = NULL;
    return 0;
  }
  /* Kept by the connection across logins and schema changes. A client
   * without the attribute runs every statement to its end. */
  qcl_interrupt_check_fn check = qk_interrupt_check;
  QCL(qcl_set_con_attr)(link->con, ZSQL_ATTR_INTERRUPT_CHECK, &check, sizeof(check));
  return 1;
}

/* Opens and logs in a link for the data source text host[:port[:schema]].
 * Returns 1 with the link in *out, or 0 after the failure was reported;
 * nothing stays allocated then. */
static int qk_link_open(qk_link **out, const char *server, const char *user,
                        const char *password, int persistent) {
  qk_link *link = qk_link_alloc(server, user, password, persistent);
  if (!qk_link_alloc_handles(link)) {
    qk_link_free(link);
    return 0;
  }

  size_t server_length = strlen(server);
  size_t login_length, schema_length;
  const char *schema;
  qk_dsn_split(server, server_length, &login_length, &schema, &schema_length);

  /* The port follows the first colon: its decimal digits up to the first
   * other character (none give 0), taken as an unsigned 16-bit value. */
  const char *first_colon = strchr(server, ':');
  uint16_t port =
      first_colon != NULL ? static_cast<uint16_t>(strtol(first_colon + 1, NULL, 10)) : 0;
  if (first_colon != NULL)
    qk_set_con_number(link->con, ZSQL_ATTR_LOGIN_PORT, port);
  else if (qk_build.link.port_from_setting)
    qk_set_con_number(link->con, ZSQL_ATTR_LOGIN_PORT, static_cast<uint16_t>(QK_G(port)));

  /* A schema named like the user is not sent, so it is not checked either. */
  bool send_schema = schema != NULL && strcmp(schema, user) != 0;
  if (schema != NULL && (schema_length == 0 || schema_length > QK_MAX_SCHEMA_LENGTH ||
                         (send_schema && !qk_schema_name_valid(schema, schema_length)))) {
    php_error_docref(NULL, E_WARNING, "%s", qk_build.link.invalid_schema);
    qk_link_discard(link);
    return 0;
  }

  uint16_t timeout = qk_timeout_ms(QK_G(connect_timeout));
  if (timeout != 0) qk_set_con_number(link->con, qk_build.link.timeout_attribute, timeout);

  /* The server text given to the client ends before a second colon. */
  char *login_server = estrndup(server, login_length);
  qcl_return_code rc = QCL(qcl_login)(link->con, login_server, user, password);
  efree(login_server);
  if (!QCL_SUCCEEDED(rc)) {
    qk_error_fetch(link, NULL, "qcl_login");
    qk_link_discard(link);
    return 0;
  }

  if (send_schema && !qk_link_apply_schema(link, schema, schema_length)) {
    qk_link_logout(link->con);
    qk_link_discard(link);
    return 0;
  }
  *out = link;
  return 1;
}

/* ---- destructors ---------------------------------------------------------------- */

void qk_link_dtor(zend_resource *res) {
  qk_link *link = static_cast<qk_link *>(res->ptr);
  if (link == NULL) return;
  qk_link_close_results(link);
  qk_link_end(link);
  QK_G(num_links)--;
}

void qk_plink_dtor(zend_resource *res) {
  qk_link *link = static_cast<qk_link *>(res->ptr);
  if (link == NULL) return;
  qk_link_close_results(link);
  qk_plink_close_resources(link);
  qk_link_end(link);
  QK_G(num_links)--;
  QK_G(num_persistent)--;
}

/* True when the persistent-list entry is a persistent link whose current
 * resource is the given (still open) one. A link keeps the address of its
 * last resource after that was freed, and a new resource of another link
 * may get the same address: the resource must also name the link. */
static bool qk_plink_matches(zend_resource *entry, zend_resource *res) {
  return entry->type == le_qk_plink && entry->ptr != NULL && res->ptr == entry->ptr &&
         static_cast<qk_link *>(entry->ptr)->resource == res;
}

static int qk_plink_remove_matching(zval *entry, void *res) {
  return qk_plink_matches(Z_RES_P(entry), static_cast<zend_resource *>(res))
             ? ZEND_HASH_APPLY_REMOVE
             : ZEND_HASH_APPLY_KEEP;
}

/* ---- the end of a request ------------------------------------------------------------ */

/* A persistent link at the end of a request: the open transaction,
 * whatever opened it (manual-commit mode or an SQL BEGIN), is rolled back
 * and a link left in manual-commit mode gets autocommit again, as a new
 * link has it; the request's results on the link end first (the client
 * would read an open result to its end). No diagnostics are read and no
 * warning is given; a link that cannot be made clean is removed, which
 * closes it. A read of the transaction state that fails counts as open. */
static int qk_plink_end_request(zval *entry) {
  zend_resource *le = static_cast<zend_resource *>(Z_PTR_P(entry));
  if (le->type != le_qk_plink || le->ptr == NULL) return ZEND_HASH_APPLY_KEEP;
  qk_link *link = static_cast<qk_link *>(le->ptr);

  int32_t open = 1;
  if (!QCL_SUCCEEDED(QCL(qcl_get_con_attr)(link->con, ZSQL_ATTR_IN_TRANSACTION, &open,
                                           sizeof(open), NULL)))
    open = 1;
  if (!open && !link->manual_commit) return ZEND_HASH_APPLY_KEEP;
  qk_link_close_results(link);
  /* The rollback comes first: switching autocommit on commits open work. */
  if (open && !QCL_SUCCEEDED(QCL(qcl_rollback)(link->con))) return ZEND_HASH_APPLY_REMOVE;
  if (link->manual_commit) {
    void *on = reinterpret_cast<void *>(static_cast<intptr_t>(ZSQL_AUTOCOMMIT_ON));
    if (!QCL_SUCCEEDED(QCL(qcl_set_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT, on,
                                             QK_INTEGER_VALUE_LENGTH)))
      return ZEND_HASH_APPLY_REMOVE;
    link->manual_commit = 0;
  }
  return ZEND_HASH_APPLY_KEEP;
}

void qk_plinks_end_request(void) {
  zend_hash_apply(&EG(persistent_list), qk_plink_end_request);
}

/* ---- qk_connect, qk_pconnect --------------------------------------------------------- */

/* The key of a link in the persistent list (and, where links are reused, in
 * the request's list): the platform type, then the data source text, the
 * user name and the password, each after its length, so that no two logins
 * share a key however their texts are cut ("A_B" with password "x" against
 * "A" with password "B_x"); in the families that key by it, the cursor
 * option last. Released by the caller. */
static zend_string *qk_link_key(const char *server, const char *user, const char *password,
                                zend_long cursor_option) {
  smart_str key = {};
  smart_str_appends(&key, QK_PLATFORM_TYPE);
  for (const char *text : {server, user, password}) {
    size_t length = strlen(text);
    smart_str_appendc(&key, '_');
    smart_str_append_unsigned(&key, static_cast<zend_ulong>(length));
    smart_str_appendc(&key, ':');
    smart_str_appendl(&key, text, length);
  }
  if (qk_build.link.key_has_cursor_option) {
    smart_str_appendc(&key, '_');
    smart_str_append_long(&key, static_cast<int>(cursor_option));
  }
  smart_str_0(&key);
  return key.s;
}

static void qk_warn_too_many_links(void) {
  php_error_docref(NULL, E_WARNING, "Too many connections (" ZEND_LONG_FMT ")", QK_G(num_links));
}

static bool qk_link_limit_reached(void) {
  return QK_G(max_links) != -1 && QK_G(num_links) >= QK_G(max_links);
}

/* Returns a resource for the link in return_value and notes it as the link's
 * current resource. */
static void qk_link_return(zval *return_value, qk_link *link, int type) {
  zend_resource *res = zend_register_resource(link, type);
  link->resource = res;
  RETVAL_RES(res);
}

static void qk_connect_persistent(zval *return_value, const char *key, size_t key_length,
                                  const char *server, const char *user, const char *password) {
  for (;;) {
    zend_resource *entry =
        static_cast<zend_resource *>(zend_hash_str_find_ptr(&EG(persistent_list), key, key_length));
    if (entry == NULL) break;
    if (entry->type != le_qk_plink) RETURN_FALSE;
    qk_link *link = static_cast<qk_link *>(entry->ptr);
    if (QK_G(check_persistent)) {
      /* A read that fails leaves the flag at "alive". */
      int32_t dead = 0;
      QCL(qcl_get_con_attr)(link->con, ZSQL_ATTR_CONNECTION_DEAD, &dead, sizeof(dead), NULL);
      if (dead == 1) {
        zend_hash_str_del(&EG(persistent_list), key, key_length);
        continue;
      }
    }
    qk_link_return(return_value, link, le_qk_plink);
    return;
  }

  if (qk_link_limit_reached()) {
    qk_warn_too_many_links();
    RETURN_FALSE;
  }
  if (QK_G(max_persistent) != -1 && QK_G(num_persistent) >= QK_G(max_persistent)) {
    php_error_docref(NULL, E_WARNING, "Too many persistent connections (" ZEND_LONG_FMT ")",
                     QK_G(num_persistent));
    RETURN_FALSE;
  }

  qk_link *link = NULL;
  if (!qk_link_open(&link, server, user, password, 1)) RETURN_FALSE;
  if (qk_register_persistent_resource(key, key_length, link, le_qk_plink) == NULL) {
    qk_link_end(link);
    RETURN_FALSE;
  }
  QK_G(num_persistent)++;
  QK_G(num_links)++;
  qk_link_return(return_value, link, le_qk_plink);
}

/* Link reuse within a request (qk_build.link.reuses_links): the request's
 * list holds, under the link's key, the identifier of its resource. Returns
 * true when the call has been answered: with the open link, or with FALSE
 * when the key names something else. */
static bool qk_reuse_link(zval *return_value, const char *key, size_t key_length) {
  zend_resource *index =
      static_cast<zend_resource *>(zend_hash_str_find_ptr(&EG(regular_list), key, key_length));
  if (index == NULL) return false;
  if (index->type != le_index_ptr) {
    RETVAL_FALSE;
    return true;
  }
  zend_ulong id = static_cast<zend_ulong>(reinterpret_cast<uintptr_t>(index->ptr));
  zend_resource *res = static_cast<zend_resource *>(zend_hash_index_find_ptr(&EG(regular_list), id));
  if (res != NULL && (res->type == le_qk_link || res->type == le_qk_plink)) {
    GC_ADDREF(res);
    RETVAL_RES(res);
    return true;
  }
  zend_hash_str_del(&EG(regular_list), key, key_length);
  return false;
}

/* Notes the new link's resource under its key for qk_reuse_link. false
 * when it could not be noted. */
static bool qk_note_link_for_reuse(zval *return_value, const char *key, size_t key_length) {
  zend_resource new_index;
  memset(&new_index, 0, sizeof(new_index));
  new_index.type = le_index_ptr;
  new_index.ptr = reinterpret_cast<void *>(static_cast<uintptr_t>(Z_RES_HANDLE_P(return_value)));
  return zend_hash_str_update_mem(&EG(regular_list), key, key_length, &new_index,
                                  sizeof(zend_resource)) != NULL;
}

static void qk_connect_regular(zval *return_value, const char *key, size_t key_length,
                               const char *server, const char *user, const char *password) {
  if (qk_build.link.reuses_links && qk_reuse_link(return_value, key, key_length)) return;

  if (qk_link_limit_reached()) {
    qk_warn_too_many_links();
    RETURN_FALSE;
  }
  qk_link *link = NULL;
  if (!qk_link_open(&link, server, user, password, 0)) RETURN_FALSE;
  qk_link_return(return_value, link, le_qk_link);
  QK_G(num_links)++;

  if (qk_build.link.reuses_links && !qk_note_link_for_reuse(return_value, key, key_length)) {
    zval_ptr_dtor(return_value);
    RETURN_FALSE;
  }
}

static void qk_connect_worker(INTERNAL_FUNCTION_PARAMETERS, int persistent) {
  char *server = QK_G(default_host);
  char *user = QK_G(default_user);
  char *password = QK_G(default_pw);
  size_t server_length = 0, user_length = 0, password_length = 0;
  zend_long cursor_option = 0;
  int parsed;

  switch (ZEND_NUM_ARGS()) {
    case 0:
      parsed = SUCCESS;
      break;
    case 1:
      parsed = zend_parse_parameters(1, "s", &server, &server_length);
      break;
    case 2:
      parsed = zend_parse_parameters(2, "ss", &server, &server_length, &user, &user_length);
      break;
    case 3:
      parsed = zend_parse_parameters(3, "sss", &server, &server_length, &user, &user_length,
                                     &password, &password_length);
      break;
    case 4:
      parsed = zend_parse_parameters(4, "sss|l", &server, &server_length, &user, &user_length,
                                     &password, &password_length, &cursor_option);
      break;
    default:
      zend_wrong_param_count();
      QK_PARSE_FAILED();
  }
  if (parsed == FAILURE) {
    /* After the engine's own report of the argument, the count error. */
    zend_wrong_param_count();
    QK_PARSE_FAILED();
  }

  /* The client takes texts ended by a zero byte: a given text holding one
   * would log in with less than it says (and share the persistent key of
   * that shorter text). */
  static const char *const what[] = {"data source", "user name", "password"};
  const char *const given[] = {server, user, password};
  const size_t given_length[] = {server_length, user_length, password_length};
  for (uint32_t i = 0; i < 3; i++) {
    if (given_length[i] > 0 && memchr(given[i], '\0', given_length[i]) != NULL) {
      qk_refuse_argument(return_value, i + 1, qk_build.refusal.null_byte_login, what[i]);
      return;
    }
  }

  if (server == NULL || user == NULL || password == NULL) {
    php_error_docref(NULL, E_WARNING, "Not enough parameters to connect to the server");
    RETURN_FALSE;
  }

  zend_string *key = qk_link_key(server, user, password, cursor_option);
  if (persistent && QK_G(allow_persistent) > 0)
    qk_connect_persistent(return_value, ZSTR_VAL(key), ZSTR_LEN(key), server, user, password);
  else
    qk_connect_regular(return_value, ZSTR_VAL(key), ZSTR_LEN(key), server, user, password);
  zend_string_release(key);
}

PHP_FUNCTION(qk_connect) { qk_connect_worker(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0); }

PHP_FUNCTION(qk_pconnect) { qk_connect_worker(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1); }

/* ---- qk_close, qk_close_all ---------------------------------------------------------- */

/* Ends a link resource; for a persistent one also drops the persistent
 * entries whose current resource it is (which closes that link). */
static void qk_close_link_resource(zend_resource *res) {
  /* Matched while the resource still names its link; ending the link closes
   * the resource as well. */
  if (res->type == le_qk_plink)
    zend_hash_apply_with_argument(&EG(persistent_list), qk_plink_remove_matching, res);
  zend_list_close(res);
}

PHP_FUNCTION(qk_close) {
  zval *zlink;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r", &zlink) == FAILURE) QK_PARSE_FAILED();
  /* No value after a failed look-up either. */
  qk_link *link = qk_link_from_zval(zlink);
  if (link == NULL) return;
  qk_link_close_results(link);
  qk_close_link_resource(Z_RES_P(zlink));
}

PHP_FUNCTION(qk_close_all) {
  if (zend_parse_parameters_none() == FAILURE) QK_PARSE_FAILED();
  zval *entry;
  ZEND_HASH_FOREACH_VAL(&EG(regular_list), entry) {
    zend_resource *res = static_cast<zend_resource *>(Z_PTR_P(entry));
    if (res->type == le_qk_result) zend_list_close(res);
  }
  ZEND_HASH_FOREACH_END();
  ZEND_HASH_FOREACH_VAL(&EG(regular_list), entry) {
    zend_resource *res = static_cast<zend_resource *>(Z_PTR_P(entry));
    if (res->type == le_qk_link || res->type == le_qk_plink) qk_close_link_resource(res);
  }
  ZEND_HASH_FOREACH_END();
}
