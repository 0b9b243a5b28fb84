// pdo8 tree (PHP 8.2, 8.3): the connection-handle methods in the shapes of
// the engine's PDO interface, the tree's failure labels and its information
// page.
#include "php_pdo_qk_int.h"

/* The unit named in error records of this tree. */
const char pdo_qk_unit_driver[] = "pdo8/qk_driver";

const char pdo_qk_module_version[] = PHP_VERSION;

/* Failure labels of this tree: the pdo8 column of common/pdo_qk_labels.cc. */
const enum pdo_qk_tree pdo_qk_this_tree = PDO_QK_TREE_PDO8;

/* The information page: its header and the connection-pooling row. */
const char pdo_qk_info_header[] = "PDO Driver for QK (Win32)";
const char *const pdo_qk_info_pooling = "Not supported in this build";

static void qk_handle_closer(pdo_dbh_t *dbh) { pdo_qk_close(dbh); }

static bool qk_handle_preparer(pdo_dbh_t *dbh, zend_string *sql, pdo_stmt_t *stmt, zval *options) {
  // The client sees question marks only; the PDO layer maps names to positions.
  return pdo_qk_prepare(dbh, stmt, ZSTR_VAL(sql), ZSTR_LEN(sql), options, PDO_PLACEHOLDER_POSITIONAL);
}

static zend_long qk_handle_doer(pdo_dbh_t *dbh, const zend_string *sql) {
  return pdo_qk_do(dbh, ZSTR_VAL(sql), ZSTR_LEN(sql));
}

static zend_string *qk_handle_quoter(pdo_dbh_t *dbh, const zend_string *text, enum pdo_param_type type) {
  zend_string *quoted = zend_string_safe_alloc(ZSTR_LEN(text), 2, 2, 0);
  ZSTR_LEN(quoted) = pdo_qk_quote_into(ZSTR_VAL(quoted), ZSTR_VAL(text), ZSTR_LEN(text));
  return quoted;
}

static bool qk_handle_begin(pdo_dbh_t *dbh) { return pdo_qk_begin(dbh); }
/* The value length given with ZSQL_ATTR_AUTOCOMMIT when a commit or rollback
 * switches autocommit back on. The client ignores the length of an integer
 * attribute; this tree has always passed 7 there (and 0 everywhere else), and
 * keeps doing so, so that a client that logs or checks its arguments sees what
 * it always saw from this tree. */
static const int32_t pdo_qk_autocommit_on_length = 7;

static bool qk_handle_commit(pdo_dbh_t *dbh) {
  return pdo_qk_end_transaction(dbh, true, pdo_qk_autocommit_on_length);
}
static bool qk_handle_rollback(pdo_dbh_t *dbh) {
  return pdo_qk_end_transaction(dbh, false, pdo_qk_autocommit_on_length);
}

static bool qk_handle_set_attribute(pdo_dbh_t *dbh, zend_long attr, zval *value) {
  return pdo_qk_set_attribute(dbh, attr, value, "IM001");
}

/* The identity is shown as an unsigned number. */
static zend_string *qk_handle_last_id(pdo_dbh_t *dbh, const zend_string *name) {
  int64_t identity = 0;
  if (!pdo_qk_last_identity(dbh, &identity)) return nullptr;
  return zend_strpprintf(0, "%" PRIu64, (uint64_t)identity);
}

/* The fourth item of errorInfo() is the record's SQLSTATE ("IM001" or empty). */
static void qk_handle_fetch_error(pdo_dbh_t *dbh, pdo_stmt_t *stmt, zval *info) {
  pdo_qk_append_error_info(dbh, stmt, info, nullptr);
}

/* Alive, or logged in again: SUCCESS; a failed re-login drops the handle. */
static zend_result qk_handle_check_liveness(pdo_dbh_t *dbh) {
  return pdo_qk_relogin_if_dead(dbh) < 0 ? FAILURE : SUCCESS;
}

struct pdo_dbh_methods qk_handle_methods = {PDO_QK_HANDLE_METHOD_SLOTS};
