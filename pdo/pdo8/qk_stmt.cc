// pdo8 tree (PHP 8.2, 8.3): the statement methods in the shapes of the
// engine's PDO interface. INTEGER columns come back as integers, every other
// column as a string.
#include "php_pdo_qk_int.h"

BEGIN_EXTERN_C()
#include "ext/pdo/php_pdo_error.h"
END_EXTERN_C()

/* The unit named in error records of this tree. */
const char pdo_qk_unit_stmt[] = "pdo8/qk_stmt";

static enum pdo_qk_column_kind pdo_qk_column_kind_of(int16_t sql_type) {
  return sql_type == ZSQL_INTEGER ? PDO_QK_COLUMN_INTEGER : PDO_QK_COLUMN_CHAR;
}

static int qk_stmt_executer(pdo_stmt_t *stmt) { return pdo_qk_execute(stmt); }

/* A later piece of a long value that fails is recorded and fails the row. */
static int qk_stmt_fetcher(pdo_stmt_t *stmt, enum pdo_fetch_orientation ori, zend_long offset) {
  return pdo_qk_fetch(stmt, ori, offset, false);
}

static int qk_stmt_describer(pdo_stmt_t *stmt, int colno) {
  return pdo_qk_describe(stmt, colno, pdo_qk_column_kind_of);
}

static int qk_stmt_get_col(pdo_stmt_t *stmt, int colno, zval *result, enum pdo_param_type *type) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  size_t length = 0;
  const char *value = pdo_qk_column_value(S, colno, &length);
  if (value == nullptr) {
    ZVAL_NULL(result);
  } else if (S->columns[colno].kind == PDO_QK_COLUMN_INTEGER) {
    int64_t number;
    memcpy(&number, value, sizeof(number));
    ZVAL_LONG(result, (zend_long)number);
  } else if (S->columns[colno].kind == PDO_QK_COLUMN_LONG) {
    ZVAL_STR_COPY(result, S->columns[colno].long_value);
  } else {
    ZVAL_STRINGL_FAST(result, value, length);
  }
  return 1;
}

/* Output buffers have two bytes beyond the parameter's length: the zero byte
 * that ends the value the client writes, and one byte more. The client never
 * writes that last byte; output buffers of this tree have always been this
 * size, and it is kept so that its memory use stays what it was. Strings sent
 * at execution do not announce their length. */
const struct pdo_qk_param_rules pdo_qk_tree_param_rules = {2, false};

static int qk_stmt_set_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value) {
  return pdo_qk_stmt_set_attribute(stmt, attr, value, "IM001");
}

static int qk_stmt_get_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value) {
  return pdo_qk_stmt_get_attribute(stmt, attr, value, "IM001");
}

/* Keys: "table", "name", then the PDO layer's "len" and "precision". */
static int qk_stmt_get_column_meta(pdo_stmt_t *stmt, zend_long colno, zval *meta) {
  if (!pdo_qk_column_meta_start(stmt, colno, meta)) return FAILURE;
  pdo_qk_column_meta_table(stmt, colno, meta);
  add_assoc_str(meta, "name", zend_string_copy(stmt->columns[colno].name));
  add_assoc_long(meta, "len", (zend_long)stmt->columns[colno].maxlen);
  add_assoc_long(meta, "precision", (zend_long)stmt->columns[colno].precision);
  return SUCCESS;
}

/* The PDO layer's own raising of a statement's failure. */
void pdo_qk_raise_stmt_error(pdo_stmt_t *stmt) { pdo_handle_error(stmt->dbh, stmt); }

struct pdo_stmt_methods qk_stmt_methods = {PDO_QK_STMT_METHOD_SLOTS};
