// pdo7 tree (PHP 7.0 to 7.4): the connection-handle methods in the shapes of
// the engine's PDO interface, the tree's failure labels and its information
// page.
#include "php_pdo_qk_int.h"

/* The unit named in error records of this tree. */
const char pdo_qk_unit_driver[] = "pdo7/qk_driver";

const char pdo_qk_module_version[] = "1.0.1";

/* Failure labels of this tree: the pdo7 column of common/pdo_qk_labels.cc. */
const enum pdo_qk_tree pdo_qk_this_tree = PDO_QK_TREE_PDO7;

/* The information page: its header only. */
const char pdo_qk_info_header[] = "PDO Driver for QK";
const char *const pdo_qk_info_pooling = nullptr;

static int qk_handle_closer(pdo_dbh_t *dbh) {
  pdo_qk_close(dbh);
  return 0;
}

/* Named markers reach the client; the PDO layer turns "?" into ":pdoN". */
static int qk_handle_preparer(pdo_dbh_t *dbh, const char *sql, size_t sql_len, pdo_stmt_t *stmt,
                              zval *options) {
  return pdo_qk_prepare(dbh, stmt, sql, sql_len, options, PDO_PLACEHOLDER_NAMED) ? 1 : 0;
}

/* The count of affected rows is a 32-bit value in this tree. */
static zend_long qk_handle_doer(pdo_dbh_t *dbh, const char *sql, size_t sql_len) {
  return (int32_t)pdo_qk_do(dbh, sql, sql_len);
}

static int qk_handle_quoter(pdo_dbh_t *dbh, const char *text, size_t text_len, char **quoted,
                            size_t *quoted_len, enum pdo_param_type type) {
  *quoted = (char *)safe_emalloc(text_len, 2, 3);
  *quoted_len = pdo_qk_quote_into(*quoted, text, text_len);
  return 1;
}

static int qk_handle_begin(pdo_dbh_t *dbh) { return pdo_qk_begin(dbh) ? 1 : 0; }
/* The value length given with ZSQL_ATTR_AUTOCOMMIT when a commit or rollback
 * switches autocommit back on: 0, as with every integer attribute this tree
 * sets (the client ignores the length of an integer attribute). */
static const int32_t pdo_qk_autocommit_on_length = 0;

static int qk_handle_commit(pdo_dbh_t *dbh) {
  return pdo_qk_end_transaction(dbh, true, pdo_qk_autocommit_on_length) ? 1 : 0;
}
static int qk_handle_rollback(pdo_dbh_t *dbh) {
  return pdo_qk_end_transaction(dbh, false, pdo_qk_autocommit_on_length) ? 1 : 0;
}

/* The record of this tree carries no SQLSTATE of its own. The PDO layer
 * before 7.4 hands every option of the constructor to the driver once more
 * after connecting, and fails the constructor when the driver refuses
 * autocommit. While the constructor runs, that option is the one the PDO
 * layer read into the handle and the factory gave the connection: it is
 * taken, as nothing changes. A script's change stays refused. */
static int qk_handle_set_attribute(pdo_dbh_t *dbh, zend_long attr, zval *value) {
  zval *first = nullptr;
  if (attr == PDO_ATTR_AUTOCOMMIT && qk_running_method_args(php_pdo_get_dbh_ce(), "__construct", &first, 1) == 1)
    return 1;
  return pdo_qk_set_attribute(dbh, attr, value, nullptr) ? 1 : 0;
}

/* The identity is shown as a signed number. */
static char *qk_handle_last_id(pdo_dbh_t *dbh, const char *name, size_t *len) {
  int64_t identity = 0;
  if (!pdo_qk_last_identity(dbh, &identity)) return nullptr;
  char *text = nullptr;
  *len = spprintf(&text, 0, "%" PRId64, identity);
  return text;
}

/* The fourth item of errorInfo() is always "HY000" in this tree. */
static int qk_handle_fetch_error(pdo_dbh_t *dbh, pdo_stmt_t *stmt, zval *info) {
  pdo_qk_append_error_info(dbh, stmt, info, "HY000");
  return 1;
}

/* 1 alive, 0 logged in again, FAILURE when the re-login failed. */
static int qk_handle_check_liveness(pdo_dbh_t *dbh) {
  int state = pdo_qk_relogin_if_dead(dbh);
  return state == 0 ? 1 : state > 0 ? 0 : FAILURE;
}

struct pdo_dbh_methods qk_handle_methods = {PDO_QK_HANDLE_METHOD_SLOTS};
