// pdo5 tree (PHP 5.3 to 5.6): the connection-handle methods in the shapes of
// the engine's PDO interface (the thread context as an argument, texts as
// pointer and length), the tree's failure labels and its information page.
#include "php_pdo_qk_int.h"

#include <cinttypes>
#include <climits>

/* The unit named in error records of this tree. */
const char pdo_qk_unit_driver[] = "pdo/qk_driver";

const char pdo_qk_module_version[] = "1.0.1";

/* Failure labels of this tree: the pdo5 column of common/pdo_qk_labels.cc. */
const enum pdo_qk_tree pdo_qk_this_tree = PDO_QK_TREE_PDO5;

/* The information page: its header only. */
const char pdo_qk_info_header[] = "PDO Driver for QK";
const char *const pdo_qk_info_pooling = nullptr;

static int qk_handle_closer(pdo_dbh_t *dbh TSRMLS_DC) {
  pdo_qk_close(dbh);
  return 0;
}

/* Named markers reach the client; the PDO layer turns "?" into ":pdoN". */
static int qk_handle_preparer(pdo_dbh_t *dbh, const char *sql, long sql_len, pdo_stmt_t *stmt,
                              zval *options TSRMLS_DC) {
  if (sql_len < 0) return 0;
  return pdo_qk_prepare(dbh, stmt, sql, (size_t)sql_len, options, PDO_PLACEHOLDER_NAMED TSRMLS_CC) ? 1 : 0;
}

/* The count of affected rows is a 32-bit value in this tree. */
static long qk_handle_doer(pdo_dbh_t *dbh, const char *sql, long sql_len TSRMLS_DC) {
  if (sql_len < 0) return -1;
  return (int32_t)pdo_qk_do(dbh, sql, (size_t)sql_len TSRMLS_CC);
}

/* The quoted text and its length through the engine's out-arguments; a text
 * whose quoted form has more bytes than the engine's length holds fails. */
static int qk_handle_quoter(pdo_dbh_t *dbh, const char *text, int text_len, char **quoted, int *quoted_len,
                            enum pdo_param_type type TSRMLS_DC) {
  if (text_len < 0) return 0;
  char *out = (char *)safe_emalloc((size_t)text_len, 2, 3);
  size_t length = pdo_qk_quote_into(out, text, (size_t)text_len);
  if (length > INT_MAX) {
    efree(out);
    return 0;
  }
  *quoted = out;
  *quoted_len = (int)length;
  return 1;
}

static int qk_handle_begin(pdo_dbh_t *dbh TSRMLS_DC) { return pdo_qk_begin(dbh TSRMLS_CC) ? 1 : 0; }
/* The value length given with ZSQL_ATTR_AUTOCOMMIT when a commit or rollback
 * switches autocommit back on: 0, as with every integer attribute this tree
 * sets (the client ignores the length of an integer attribute). */
static const int32_t pdo_qk_autocommit_on_length = 0;

static int qk_handle_commit(pdo_dbh_t *dbh TSRMLS_DC) {
  return pdo_qk_end_transaction(dbh, true, pdo_qk_autocommit_on_length TSRMLS_CC) ? 1 : 0;
}
static int qk_handle_rollback(pdo_dbh_t *dbh TSRMLS_DC) {
  return pdo_qk_end_transaction(dbh, false, pdo_qk_autocommit_on_length TSRMLS_CC) ? 1 : 0;
}

/* The record of this tree carries no SQLSTATE of its own. The PDO layer of
 * PHP 5 hands every option of the constructor to the driver once more after
 * connecting, and fails the constructor when the driver refuses autocommit:
 * a value that keeps the handle's mode is taken, as nothing changes; a change
 * stays refused. */
static int qk_handle_set_attribute(pdo_dbh_t *dbh, long attr, zval *value TSRMLS_DC) {
  if (attr == PDO_ATTR_AUTOCOMMIT && (zend_is_true(value) ? 1 : 0) == dbh->auto_commit) return 1;
  return pdo_qk_set_attribute(dbh, attr, value, nullptr) ? 1 : 0;
}

/* The identity is shown as a signed number. */
static char *qk_handle_last_id(pdo_dbh_t *dbh, const char *name, unsigned int *len TSRMLS_DC) {
  int64_t identity = 0;
  if (!pdo_qk_last_identity(dbh, &identity TSRMLS_CC)) return nullptr;
  char *text = nullptr;
  *len = (unsigned int)spprintf(&text, 0, "%" PRId64, identity);
  return text;
}

/* The fourth item of errorInfo() is always "HY000" in this tree. */
static int qk_handle_fetch_error(pdo_dbh_t *dbh, pdo_stmt_t *stmt, zval *info TSRMLS_DC) {
  pdo_qk_append_error_info(dbh, stmt, info, "HY000");
  return 1;
}

/* Alive, or logged in again: SUCCESS; a failed re-login drops the handle, and
 * the engine opens a new connection. */
static int qk_handle_check_liveness(pdo_dbh_t *dbh TSRMLS_DC) {
  return pdo_qk_relogin_if_dead(dbh TSRMLS_CC) < 0 ? FAILURE : SUCCESS;
}

struct pdo_dbh_methods qk_handle_methods = {PDO_QK_HANDLE_METHOD_SLOTS};
