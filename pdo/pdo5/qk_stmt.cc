// pdo5 tree (PHP 5.3 to 5.6): the statement methods in the shapes of the
// engine's PDO interface. INTEGER columns come back as integers (bound as
// 4-byte integers), every other column as a string.
#include "php_pdo_qk_int.h"

/* The unit named in error records of this tree. */
const char pdo_qk_unit_stmt[] = "pdo/qk_stmt";

static enum pdo_qk_column_kind pdo_qk_column_kind_of(int16_t sql_type) {
  return sql_type == ZSQL_INTEGER ? PDO_QK_COLUMN_INTEGER32 : PDO_QK_COLUMN_CHAR;
}

static int qk_stmt_executer(pdo_stmt_t *stmt TSRMLS_DC) { return pdo_qk_execute(stmt TSRMLS_CC); }

/* Every continued piece of a long value is recorded as "qcl_get_data". */
static int qk_stmt_fetcher(pdo_stmt_t *stmt, enum pdo_fetch_orientation ori, long offset TSRMLS_DC) {
  return pdo_qk_fetch(stmt, ori, offset, true TSRMLS_CC);
}

static int qk_stmt_describer(pdo_stmt_t *stmt, int colno TSRMLS_DC) {
  if (!pdo_qk_describe(stmt, colno, pdo_qk_column_kind_of TSRMLS_CC)) return 0;
  bool integer = PDO_QK_STMT(stmt)->columns[colno].kind == PDO_QK_COLUMN_INTEGER32;
  stmt->columns[colno].param_type = integer ? PDO_PARAM_INT : PDO_PARAM_STR;
  return 1;
}

/* The engine takes an integer as the whole of its own integer (a long): the
 * column's 4 bytes are widened into the column record. The driver keeps
 * every value it hands over; the engine copies it. */
static int qk_stmt_get_col(pdo_stmt_t *stmt, int colno, char **ptr, unsigned long *len,
                           int *caller_frees TSRMLS_DC) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  size_t length = 0;
  const char *value = pdo_qk_column_value(S, colno, &length);
  *ptr = nullptr;
  *len = 0;
  *caller_frees = 0;
  if (value == nullptr) return 1;
  qk_column *col = &S->columns[colno];
  if (col->kind == PDO_QK_COLUMN_INTEGER32) {
    int32_t number;
    memcpy(&number, value, sizeof(number));
    col->number = number;
    *ptr = (char *)&col->number;
    *len = sizeof(col->number);
    return 1;
  }
  *ptr = (char *)value;
  *len = length;
  return 1;
}

/* Output buffers have one byte beyond the parameter's length: the zero byte
 * that ends the value the client writes. A string sent at execution
 * announces its length. */
const struct pdo_qk_param_rules pdo_qk_tree_param_rules = {1, true};

static int qk_stmt_set_attribute(pdo_stmt_t *stmt, long attr, zval *value TSRMLS_DC) {
  return pdo_qk_stmt_set_attribute(stmt, attr, value, nullptr TSRMLS_CC);
}

static int qk_stmt_get_attribute(pdo_stmt_t *stmt, long attr, zval *value TSRMLS_DC) {
  return pdo_qk_stmt_get_attribute(stmt, attr, value, nullptr TSRMLS_CC);
}

/* Keys: the PDO layer's "name", "len", "precision" and "pdo_type"; the
 * driver adds none. */
static int qk_stmt_get_column_meta(pdo_stmt_t *stmt, long colno, zval *meta TSRMLS_DC) {
  return pdo_qk_column_meta_start(stmt, colno, meta) ? SUCCESS : FAILURE;
}

/* The PDO layer of PHP 5 keeps its raising of a driver's failure to itself:
 * the same message, "SQLSTATE[..]: General error: native message", is raised
 * through the one it gives drivers, in the error modes that raise. */
void pdo_qk_raise_stmt_error(pdo_stmt_t *stmt TSRMLS_DC) {
  if (stmt->dbh->error_mode == PDO_ERRMODE_SILENT) return;
  const qk_error_info *err = &PDO_QK_STMT(stmt)->error;
  char *text = NULL;
  spprintf(&text, 0, "%ld %s (%s[%ld] at %s:%d)", (long)err->native_code, err->message, err->label ? err->label : "",
           (long)err->native_code, err->file ? err->file : "", (int)err->line);
  pdo_error_type state;  // the layer copies the state into the statement's own code
  memcpy(state, stmt->error_code, sizeof(state));
  pdo_raise_impl_error(stmt->dbh, stmt, state, text TSRMLS_CC);
  efree(text);
}

struct pdo_stmt_methods qk_stmt_methods = {PDO_QK_STMT_METHOD_SLOTS};
