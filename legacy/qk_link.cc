// Links: opening and logging in, qk_connect and qk_pconnect with the
// persistent-link policy, the limits and the default link, qk_close, the
// schema statement and the two link destructors.
#include "php_qk_legacy.h"

#include <stdlib.h>
#include <string.h>

/* ---- look-up and the request's resources --------------------------------- */

qk_legacy_link *qk_legacy_fetch_link(zval **arg TSRMLS_DC) {
  // With no argument the default link's resource id is used; both resource types, regular and
  // persistent link, are accepted.
  return static_cast<qk_legacy_link *>(zend_fetch_resource(
      arg TSRMLS_CC, arg != NULL ? -1 : (int)QK_G(default_link),
      QK_LEGACY_NAME(QK_LINK_LOOKUP_NAME), NULL, 2, le_qk_legacy_link, le_qk_legacy_plink));
}

// Takes the link at args[at] when that many arguments were passed, else the default link, and
// clears its stored error before use.
qk_legacy_link *qk_legacy_link_arg(int argc, int at, zval ***args TSRMLS_DC) {
  qk_legacy_link *link = qk_legacy_fetch_link(argc > at ? args[at] : NULL TSRMLS_CC);
  if (link != NULL) qk_legacy_clear_error(link TSRMLS_CC);
  return link;
}

/* Calls fn for every live resource of the request; none outside a request
 * (nor while the engine destroys the request's list). */
template <typename Fn>
static void qk_legacy_each_resource(Fn fn TSRMLS_DC) {
  if (!QK_G(timer).in_request) return;
  // Resource ids run from 1 up to the list's next free index; ids already freed are skipped.
  long next = (long)zend_hash_next_free_element(&EG(regular_list));
  for (long id = 1; id < next; id++) {
    zend_rsrc_list_entry *le;
    if (zend_hash_index_find(&EG(regular_list), id, (void **)&le) == SUCCESS) fn(id, le);
  }
}

// Deleting a result's entry runs its resource destructor, so no result of the request outlives the
// link it reads from.
void qk_legacy_close_results(const qk_legacy_link *link TSRMLS_DC) {
  qk_legacy_each_resource(
      [&](long id, zend_rsrc_list_entry *le) {
        if (le->type == le_qk_legacy_result && le->ptr != NULL &&
            static_cast<qk_legacy_result *>(le->ptr)->link == link)
          zend_hash_index_del(&EG(regular_list), id);
      } TSRMLS_CC);
}

/* A persistent link that ends leaves no resource of the request pointing
 * at it: the engine then answers every such resource as invalid. */
static void qk_legacy_forget_plink(const qk_legacy_link *link TSRMLS_DC) {
  qk_legacy_each_resource(
      [&](long, zend_rsrc_list_entry *le) {
        if (le->type == le_qk_legacy_plink && le->ptr == link) le->ptr = NULL;
      } TSRMLS_CC);
}

/* Applies a change of the request's references to links. */
static void qk_legacy_apply_refs(const qk_legacy_link_refs &refs TSRMLS_DC) {
  // Each dropped id loses one reference and is destroyed when none remain; -1 marks an unused
  // slot.
  for (long id : refs.drop)
    if (id != -1) zend_list_delete(id);
  if (refs.add != -1) zend_list_addref(refs.add);
  QK_G(default_link) = refs.default_link;
}

/* ---- opening and ending ---------------------------------------------------------- */

void qk_legacy_link_logout(qcl_con_handle con) {
  // A NULL handle is ignored. A failed logout is tried once more after a rollback.
  if (con == NULL) return;
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_logout)(con))) {
    QK_CLIENT(qcl_rollback)(con);
    QK_CLIENT(qcl_logout)(con);
  }
}

// Memory goes back to the allocator that gave it: calloc for persistent links, which outlive the
// request, and ecalloc for the others.
static void qk_legacy_link_release(qk_legacy_link *link) {
  if (link->persistent) free(link);
  else efree(link);
}

// Logs out, then frees the connection, the environment and the link's memory, in that order; the
// link must not be used afterwards.
static void qk_legacy_link_end(qk_legacy_link *link) {
  qk_legacy_link_logout(link->con);
  QK_CLIENT(qcl_free_con)(link->con);
  QK_CLIENT(qcl_free_env)(link->env);
  qk_legacy_link_release(link);
}

// Runs the schema statement on a statement handle of its own and records name in current_schema
// only once it succeeded. A failure to build the statement text returns 0 without recording an
// error. name need not be zero-ended, but len must leave room for the zero byte in current_schema.
int qk_legacy_apply_schema(qk_legacy_link *link, const char *name, size_t len TSRMLS_DC) {
  char text[QK_LEGACY_STATEMENT_SIZE];
  if (!qk_legacy_schema_statement(text, sizeof(text), name, len)) return 0;
  qcl_stmt_handle stmt = NULL;
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_alloc_stmt)(link->con, &stmt))) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    return 0;
  }
  qcl_return_code rc = QK_CLIENT(qcl_exec_direct)(stmt, text);
  if (!qk_legacy_exec_succeeded(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, stmt TSRMLS_CC);
    QK_CLIENT(qcl_free_stmt)(stmt);
    return 0;
  }
  QK_CLIENT(qcl_free_stmt)(stmt);
  memcpy(link->current_schema, name, len);
  link->current_schema[len] = '\0';
  return 1;
}

// link->schema is updated before the statement runs, and only for a name shorter than
// QK_LEGACY_MAX_NAME, so it can change even when the statement fails.
int qk_legacy_select_schema(qk_legacy_link *link, const char *name, size_t len TSRMLS_DC) {
  if (!qk_legacy_schema_usable(name, len)) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "Invaild schema length");
    return 0;
  }
  if (len < QK_LEGACY_MAX_NAME) {
    memcpy(link->schema, name, len);
    link->schema[len] = '\0';
  }
  return qk_legacy_apply_schema(link, name, len TSRMLS_CC);
}

/* Asked by the client while a statement of a link runs: the time is up
 * once the engine's timer signal, held back, is due. */
static int qk_legacy_interrupt_check(void) { return qk_time_limit_reached(); }

// qk_legacy_prepare_login checks the texts and fills login. The link is allocated on the heap that
// matches persistent, then the interrupt check, port and login timeout are set, the login runs,
// and a schema is applied when login names one. Returns NULL after a warning or a recorded error,
// with nothing left allocated.
static qk_legacy_link *qk_legacy_link_open(const char *host, size_t host_len, const char *user,
                                           size_t user_len, const char *password,
                                           size_t password_len, int persistent TSRMLS_DC) {
  qk_legacy_login login;
  qk_legacy_login_fault fault =
      qk_legacy_prepare_login(host, host_len, user, user_len, password, password_len,
                              QK_G(default_db), QK_G(port), QK_G(connect_timeout), &login);
  if (fault != QK_LEGACY_LOGIN_OK) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "%s", qk_legacy_login_message(fault));
    return NULL;
  }
  qk_legacy_link *link = persistent
                             ? static_cast<qk_legacy_link *>(calloc(1, sizeof(qk_legacy_link)))
                             : static_cast<qk_legacy_link *>(ecalloc(1, sizeof(qk_legacy_link)));
  if (link == NULL) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "Out of memory for a persistent link");
    return NULL;
  }
  link->persistent = persistent;
  memcpy(link->server, login.server, sizeof(link->server));
  memcpy(link->user, login.user, sizeof(link->user));
  memcpy(link->password, login.password, sizeof(link->password));
  memcpy(link->schema, login.schema_field, sizeof(link->schema));
  link->port = login.port;

  QK_CLIENT(qcl_alloc_env)(&link->env);
  QK_CLIENT(qcl_alloc_con)(link->env, &link->con);
  // A statement still running when the request's time is up stops then.
  static const qcl_interrupt_check_fn interrupt = qk_legacy_interrupt_check;
  QK_CLIENT(qcl_set_con_attr)(link->con, ZSQL_ATTR_INTERRUPT_CHECK, (void *)&interrupt,
                              sizeof(interrupt));
  QK_CLIENT(qcl_set_con_attr)(link->con, ZSQL_ATTR_LOGIN_PORT, (void *)(uintptr_t)link->port, 0);
  // A timeout of 0 leaves the client's own login timeout in place.
  if (login.timeout_ms != 0)
    QK_CLIENT(qcl_set_con_attr)(link->con, ZSQL_ATTR_LOGIN_TIMEOUT,
                                (void *)(uintptr_t)login.timeout_ms, 0);
  qcl_return_code rc = QK_CLIENT(qcl_login)(link->con, link->server, link->user, link->password);
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    QK_CLIENT(qcl_free_con)(link->con);
    QK_CLIENT(qcl_free_env)(link->env);
    qk_legacy_link_release(link);
    return NULL;
  }
  // An empty schema text skips this step; a failed schema ends the logged-in connection before
  // returning NULL.
  if (login.schema[0] != '\0' &&
      !qk_legacy_apply_schema(link, login.schema, strlen(login.schema) TSRMLS_CC)) {
    qk_legacy_link_end(link);
    return NULL;
  }
  return link;
}

/* ---- destructors --------------------------------------------------------------------- */

void qk_legacy_link_dtor(zend_rsrc_list_entry *rsrc TSRMLS_DC) {
  // Closes the link's results before the link itself, so their destructors still find a live link,
  // then lowers num_links; a NULL pointer is ignored.
  qk_legacy_link *link = static_cast<qk_legacy_link *>(rsrc->ptr);
  if (link == NULL) return;
  qk_legacy_timer_enter(TSRMLS_C);
  qk_legacy_close_results(link TSRMLS_CC);
  qk_legacy_link_end(link);
  QK_G(num_links)--;
  qk_legacy_timer_leave(TSRMLS_C);
}

// Also clears every request resource still pointing at this link before ending it, and lowers both
// link counters.
void qk_legacy_plink_dtor(zend_rsrc_list_entry *rsrc TSRMLS_DC) {
  qk_legacy_link *link = static_cast<qk_legacy_link *>(rsrc->ptr);
  if (link == NULL) return;
  qk_legacy_timer_enter(TSRMLS_C);
  qk_legacy_close_results(link TSRMLS_CC);
  qk_legacy_forget_plink(link TSRMLS_CC);
  qk_legacy_link_end(link);
  QK_G(num_links)--;
  QK_G(num_persistent)--;
  qk_legacy_timer_leave(TSRMLS_C);
}

// Removes the persistent-list entry whose link was last registered under the given resource id;
// the removal runs qk_legacy_plink_dtor and ends the link.
static int qk_legacy_plink_matches(void *entry, void *id TSRMLS_DC) {
  zend_rsrc_list_entry *le = static_cast<zend_rsrc_list_entry *>(entry);
  if (le->type == le_qk_legacy_plink && le->ptr != NULL &&
      static_cast<qk_legacy_link *>(le->ptr)->resource_id == (long)(intptr_t)id)
    return ZEND_HASH_APPLY_REMOVE;
  return ZEND_HASH_APPLY_KEEP;
}

/* ---- the end of a request -------------------------------------------------------------- */

void qk_legacy_note_autocommit(qk_legacy_link *link, int on, int succeeded) {
  if (!on) link->manual_commit = 1;
  else if (succeeded) link->manual_commit = 0;
}

/* A persistent link at the end of a request: whatever left a transaction
 * open (manual-commit mode, or an SQL BEGIN the module never saw), the
 * client says so, and its work is rolled back; a link in manual-commit mode
 * gets autocommit back. The request's results on the link are closed first,
 * so that the rollback has no open result to read to its end. Nothing is
 * reported; a link whose state cannot be read or reset is closed (an entry
 * removed here ends its link), so a link is kept only when it is clean. */
static int qk_legacy_plink_end_request(void *entry TSRMLS_DC) {
  zend_rsrc_list_entry *le = static_cast<zend_rsrc_list_entry *>(entry);
  if (le->type != le_qk_legacy_plink || le->ptr == NULL) return ZEND_HASH_APPLY_KEEP;
  qk_legacy_link *link = static_cast<qk_legacy_link *>(le->ptr);
  qk_legacy_close_results(link TSRMLS_CC);
  // open starts at 1, but a failed read removes the entry before the value is used.
  int32_t open = 1;
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_get_con_attr)(link->con, ZSQL_ATTR_IN_TRANSACTION, &open,
                                                 sizeof(open), NULL)))
    return ZEND_HASH_APPLY_REMOVE;
  /* The rollback comes first: switching autocommit on commits open work. */
  if (open != 0 && !QCL_SUCCEEDED(QK_CLIENT(qcl_rollback)(link->con)))
    return ZEND_HASH_APPLY_REMOVE;
  if (link->manual_commit) {
    if (!QCL_SUCCEEDED(QK_CLIENT(qcl_set_con_attr)(link->con, ZSQL_ATTR_AUTOCOMMIT,
                                                   (void *)(uintptr_t)ZSQL_AUTOCOMMIT_ON, 0)))
      return ZEND_HASH_APPLY_REMOVE;
    link->manual_commit = 0;
  }
  return ZEND_HASH_APPLY_KEEP;
}

void qk_legacy_plinks_end_request(TSRMLS_D) {
  zend_hash_apply(&EG(persistent_list), qk_legacy_plink_end_request TSRMLS_CC);
}

/* ---- connect ---------------------------------------------------------------------------- */

namespace {

// The three login texts with their byte lengths; until qk_legacy_connect_worker checks them, a
// text may hold zero bytes.
struct qk_connect_texts {
  const char *host, *user, *password;
  size_t host_len, user_len, password_len;
};

// Warns and returns false when one more link, persistent or not, would pass the configured limits.
bool qk_limits_allow(bool persistent TSRMLS_DC) {
  switch (qk_legacy_check_limits(QK_G(max_links), QK_G(num_links), QK_G(max_persistent),
                                 QK_G(num_persistent), persistent)) {
    case QK_LEGACY_LIMIT_LINKS:
      php_error_docref(NULL TSRMLS_CC, E_WARNING, "Too many connections (%ld)", QK_G(num_links));
      return false;
    case QK_LEGACY_LIMIT_PERSISTENT:
      php_error_docref(NULL TSRMLS_CC, E_WARNING, "Too many persistent connections (%ld)",
                       QK_G(num_persistent));
      return false;
    case QK_LEGACY_LIMIT_OK:
      break;
  }
  return true;
}

/* The persistent road: the resource id of the link, 0 on failure. */
long qk_connect_persistent(char *key, uint key_len, const qk_connect_texts &t,
                           zval *return_value TSRMLS_DC) {
  // The loop runs a second time only after a dead link was dropped, so that pass opens a fresh
  // one.
  for (;;) {
    zend_rsrc_list_entry *le;
    if (zend_hash_find(&EG(persistent_list), key, key_len, (void **)&le) == FAILURE) {
      if (!qk_limits_allow(true TSRMLS_CC)) return 0;
      qk_legacy_link *link = qk_legacy_link_open(t.host, t.host_len, t.user, t.user_len,
                                                 t.password, t.password_len, 1 TSRMLS_CC);
      if (link == NULL) return 0;
      zend_rsrc_list_entry entry;
      memset(&entry, 0, sizeof(entry));
      entry.type = le_qk_legacy_plink;
      entry.ptr = link;
      entry.refcount = 1;
      if (zend_hash_update(&EG(persistent_list), key, key_len, &entry, sizeof(entry), NULL) ==
          FAILURE) {
        // The counters are raised only after the entry is stored, so ending the link here leaves
        // them right.
        qk_legacy_link_end(link);
        return 0;
      }
      QK_G(num_persistent)++;
      QK_G(num_links)++;
      // Each connect registers a new resource for the link and overwrites resource_id, which
      // qk_close later matches.
      link->resource_id = ZEND_REGISTER_RESOURCE(return_value, link, le_qk_legacy_plink);
      return link->resource_id;
    }
    // An entry under the key that is not a live persistent link fails the call rather than being
    // replaced.
    if (le->type != le_qk_legacy_plink || le->ptr == NULL) return 0;
    qk_legacy_link *link = static_cast<qk_legacy_link *>(le->ptr);
    if (QK_G(check_persistent)) {
      int32_t dead = 1;
      // dead starts at 1, so a failed attribute read also counts as a dead link.
      QK_CLIENT(qcl_get_con_attr)(link->con, ZSQL_ATTR_CONNECTION_DEAD, &dead, 4, NULL);
      if (dead == 1) {
        // Deleting the entry runs qk_legacy_plink_dtor, which ends the link and lowers both
        // counters.
        zend_hash_del(&EG(persistent_list), key, key_len);
        continue;
      }
    }
    link->resource_id = ZEND_REGISTER_RESOURCE(return_value, link, le_qk_legacy_plink);
    return link->resource_id;
  }
}

/* The regular road: the resource id of the link, 0 on failure. */
long qk_connect_regular(char *key, uint key_len, bool new_link, const qk_connect_texts &t,
                        zval *return_value TSRMLS_DC) {
  // Unless new_link is set, regular_list maps the key to an le_index_ptr entry holding a resource
  // id. While that id still names a link of either type, it gains a reference and is returned. A
  // stale entry is deleted and a new link is opened.
  zend_rsrc_list_entry *index;
  if (!new_link && zend_hash_find(&EG(regular_list), key, key_len, (void **)&index) == SUCCESS) {
    if (index->type != le_index_ptr) return 0;
    long id = (long)(intptr_t)index->ptr;
    int type;
    if (zend_list_find(id, &type) != NULL &&
        (type == le_qk_legacy_link || type == le_qk_legacy_plink)) {
      zend_list_addref(id);
      Z_TYPE_P(return_value) = IS_RESOURCE;
      Z_LVAL_P(return_value) = id;
      return id;
    }
    zend_hash_del(&EG(regular_list), key, key_len);
  }
  if (!qk_limits_allow(false TSRMLS_CC)) return 0;
  qk_legacy_link *link = qk_legacy_link_open(t.host, t.host_len, t.user, t.user_len, t.password,
                                             t.password_len, 0 TSRMLS_CC);
  if (link == NULL) return 0;
  long id = ZEND_REGISTER_RESOURCE(return_value, link, le_qk_legacy_link);
  link->resource_id = id;
  QK_G(num_links)++;
  zend_rsrc_list_entry entry;
  memset(&entry, 0, sizeof(entry));
  entry.type = le_index_ptr;
  entry.ptr = (void *)(intptr_t)id;
  if (zend_hash_update(&EG(regular_list), key, key_len, &entry, sizeof(entry), NULL) == FAILURE) {
    // Deleting the resource runs qk_legacy_link_dtor, which ends the link and takes back the
    // count.
    zend_list_delete(id);
    return 0;
  }
  return id;
}

// qk_legacy_connect_plan_for gives the argument position of each of host, user, password, new_link
// and client_flags, or -1 for none, and rejects argument counts it does not allow. Texts that are
// not given come from the configured defaults.
void qk_legacy_connect_worker(INTERNAL_FUNCTION_PARAMETERS, int persistent) {
  int argc = ZEND_NUM_ARGS();
  zval **args[5];
  qk_legacy_connect_plan plan;
  if (!qk_legacy_connect_plan_for(argc, persistent, &plan) ||
      (argc > 0 && zend_get_parameters_array_ex(argc, args) == FAILURE))
    WRONG_PARAM_COUNT;

  // Lengths start at 0 and are filled below, from the argument, or by strlen for a default that is
  // set.
  qk_connect_texts t = {QK_G(default_host), QK_G(default_user), QK_G(default_pw), 0, 0, 0};
  const char **texts[] = {&t.host, &t.user, &t.password};
  size_t *lengths[] = {&t.host_len, &t.user_len, &t.password_len};
  int from[] = {plan.host, plan.user, plan.password};
  for (int i = 0; i < 3; i++) {
    if (from[i] >= 0) {
      convert_to_string_ex(args[from[i]]);
      *texts[i] = Z_STRVAL_PP(args[from[i]]);
      *lengths[i] = (size_t)Z_STRLEN_PP(args[from[i]]);
    } else if (*texts[i] != NULL) {
      *lengths[i] = strlen(*texts[i]);
    }
  }
  bool new_link = false;
  long client_flags = 0;
  if (plan.new_link >= 0) {
    convert_to_boolean_ex(args[plan.new_link]);
    new_link = Z_LVAL_PP(args[plan.new_link]) != 0;
  }
  if (plan.client_flags >= 0) {
    convert_to_long_ex(args[plan.client_flags]);
    // client_flags is cut to 32 bits; here it only goes into the link key.
    client_flags = (int32_t)Z_LVAL_PP(args[plan.client_flags]);
  }
  if (t.host == NULL || t.user == NULL || t.password == NULL) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "Not enough parameters to connect to the server");
    RETURN_FALSE;
  }
  // The client takes texts ended by a zero byte: a text holding one would
  // log in (and find a link by its key) with less than it says.
  static const char *const refused[] = {"The host text holds a zero byte",
                                        "The user name holds a zero byte",
                                        "The password holds a zero byte"};
  for (int i = 0; i < 3; i++) {
    if (qk_legacy_has_zero_byte(*texts[i], *lengths[i])) {
      php_error_docref(NULL TSRMLS_CC, E_WARNING, "%s", refused[i]);
      RETURN_FALSE;
    }
  }

  // A persistent request becomes a regular one when allow_persistent is 0 or less.
  persistent = persistent && QK_G(allow_persistent) > 0;
  // The key is built twice. The first call, with no buffer, returns its length without the zero
  // byte, hence the + 1, and the second fills it. The key length passed on includes that zero.
  size_t key_size =
      qk_legacy_link_key(NULL, 0, t.host, t.user, t.password, (int32_t)client_flags) + 1;
  char *key = static_cast<char *>(emalloc(key_size));
  qk_legacy_link_key(key, key_size, t.host, t.user, t.password, (int32_t)client_flags);
  long id = persistent
                ? qk_connect_persistent(key, (uint)key_size, t, return_value TSRMLS_CC)
                : qk_connect_regular(key, (uint)key_size, new_link, t, return_value TSRMLS_CC);
  // The hash tables keep their own copy of the key, so it is freed at once.
  efree(key);
  if (id == 0) RETURN_FALSE;
  // qk_legacy_make_default works out the reference changes that make id the default link, and
  // applying them updates default_link.
  qk_legacy_apply_refs(qk_legacy_make_default(QK_G(default_link), id) TSRMLS_CC);
}

}  // namespace

PHP_FUNCTION(qk_connect) { qk_legacy_connect_worker(INTERNAL_FUNCTION_PARAM_PASSTHRU, 0); }

PHP_FUNCTION(qk_pconnect) { qk_legacy_connect_worker(INTERNAL_FUNCTION_PARAM_PASSTHRU, 1); }

// Closes the given link, or the default link with no argument. The link's results are closed
// first. The reference change from qk_legacy_close_refs may end a regular link, and a persistent
// link ends when its persistent-list entry is removed.
PHP_FUNCTION(qk_close) {
  QK_LEGACY_ARGS(0, 1, args);
  qk_legacy_link *link = qk_legacy_fetch_link(argc == 1 ? args[0] : NULL TSRMLS_CC);
  if (link == NULL) RETURN_FALSE;
  long id = argc == 1 ? Z_RESVAL_PP(args[0]) : QK_G(default_link);
  qk_legacy_clear_error(link TSRMLS_CC);
  qk_legacy_close_results(link TSRMLS_CC);
  int persistent = link->persistent;  // a regular link may end below
  qk_legacy_apply_refs(qk_legacy_close_refs(argc == 1, id, QK_G(default_link)) TSRMLS_CC);
  // The entry matches only when id is the resource last registered for the link, since
  // qk_connect_persistent overwrites resource_id on each connect.
  if (persistent)
    zend_hash_apply_with_argument(&EG(persistent_list), (apply_func_arg_t)qk_legacy_plink_matches,
                                  (void *)(intptr_t)id TSRMLS_CC);
  RETURN_TRUE;
}
