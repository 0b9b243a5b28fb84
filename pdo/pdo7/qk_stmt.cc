// pdo7 tree (PHP 7.0 to 7.4): the statement methods in the shapes of the
// engine's PDO interface. Integer columns of every width come back as
// integers, DECIMAL, FLOAT and DOUBLE columns as floats.
#include "php_pdo_qk_int.h"

BEGIN_EXTERN_C()
#include "ext/pdo/php_pdo_error.h"
END_EXTERN_C()

/* The unit named in error records of this tree. */
const char pdo_qk_unit_stmt[] = "pdo7/qk_stmt";

static enum pdo_qk_column_kind pdo_qk_column_kind_of(int16_t sql_type) {
  switch (sql_type) {
    case ZSQL_BIT: case ZSQL_TINYINT: case ZSQL_SMALLINT: case ZSQL_INTEGER: case ZSQL_BIGINT:
      return PDO_QK_COLUMN_INTEGER;
    case ZSQL_DECIMAL: case ZSQL_FLOAT: case ZSQL_DOUBLE:
      return PDO_QK_COLUMN_FLOAT;
    default:
      return PDO_QK_COLUMN_CHAR;
  }
}

static const char *pdo_qk_native_type(int16_t sql_type) {
  static const struct { int16_t type; const char *name; } names[] = {
    {ZSQL_CHAR, "char"}, {ZSQL_VARCHAR, "varchar"}, {ZSQL_BIT, "bit"}, {ZSQL_TINYINT, "tinyint"},
    {ZSQL_SMALLINT, "smallint"}, {ZSQL_INTEGER, "int"}, {ZSQL_BIGINT, "bigint"},
    {ZSQL_DECIMAL, "number"}, {ZSQL_FLOAT, "real"}, {ZSQL_DOUBLE, "double"}, {ZSQL_BLOB, "blob"},
    {ZSQL_DATE, "date"}, {ZSQL_TIME, "time"}, {ZSQL_TIMESTAMP, "timestamp"},
    {ZSQL_BINARY, "binary"}, {ZSQL_VARBINARY, "varbinary"}, {ZSQL_CLOB, "text"},
    {ZSQL_TIME_TZ, "time with time zone"}, {ZSQL_TIMESTAMP_TZ, "timestamp with time zone"},
    {ZSQL_INTERVAL_YEAR, "interval year"}, {ZSQL_INTERVAL_MONTH, "interval month"},
    {ZSQL_INTERVAL_DAY, "interval day"}, {ZSQL_INTERVAL_HOUR, "interval hour"},
    {ZSQL_INTERVAL_MINUTE, "interval minute"}, {ZSQL_INTERVAL_SECOND, "interval second"},
    {ZSQL_INTERVAL_YEAR_TO_MONTH, "interval year to month"},
    {ZSQL_INTERVAL_DAY_TO_HOUR, "interval day to hour"},
    {ZSQL_INTERVAL_DAY_TO_MINUTE, "interval day to minute"},
    {ZSQL_INTERVAL_DAY_TO_SECOND, "interval day to second"},
    {ZSQL_INTERVAL_HOUR_TO_MINUTE, "interval hour to minute"},
    {ZSQL_INTERVAL_HOUR_TO_SECOND, "interval hour to second"},
    {ZSQL_INTERVAL_MINUTE_TO_SECOND, "interval minute to second"},
  };
  for (const auto &entry : names)
    if (entry.type == sql_type) return entry.name;
  return "string";
}

/* The row count keeps the low 32 bits of the client's value. */
static int qk_stmt_executer(pdo_stmt_t *stmt) {
  if (!pdo_qk_execute(stmt)) return 0;
  stmt->row_count = (int32_t)stmt->row_count;
  return 1;
}

/* Every continued piece of a long value is recorded as "qcl_get_data". */
static int qk_stmt_fetcher(pdo_stmt_t *stmt, enum pdo_fetch_orientation ori, zend_long offset) {
  return pdo_qk_fetch(stmt, ori, offset, true);
}

static int qk_stmt_describer(pdo_stmt_t *stmt, int colno) {
  if (!pdo_qk_describe(stmt, colno, pdo_qk_column_kind_of)) return 0;
  enum pdo_qk_column_kind kind = PDO_QK_STMT(stmt)->columns[colno].kind;
  stmt->columns[colno].param_type = kind == PDO_QK_COLUMN_INTEGER ? PDO_PARAM_INT
                                    : kind == PDO_QK_COLUMN_FLOAT ? PDO_PARAM_ZVAL
                                                              : PDO_PARAM_STR;
  return 1;
}

static int qk_stmt_get_col(pdo_stmt_t *stmt, int colno, char **ptr, size_t *len, int *caller_frees) {
  qk_stmt_data *S = PDO_QK_STMT(stmt);
  size_t length = 0;
  const char *value = pdo_qk_column_value(S, colno, &length);
  *ptr = nullptr;
  *len = 0;
  *caller_frees = 0;
  if (value == nullptr) return 1;
  if (S->columns[colno].kind == PDO_QK_COLUMN_FLOAT) {
    double number;
    memcpy(&number, value, sizeof(number));
    zval *holder = (zval *)emalloc(sizeof(zval));
    ZVAL_DOUBLE(holder, number);
    *ptr = (char *)holder;
    *len = sizeof(zval);
    *caller_frees = 1;
    return 1;
  }
  *ptr = (char *)value;
  // The engine takes an integer only as the whole 8 bytes of its buffer.
  *len = S->columns[colno].kind == PDO_QK_COLUMN_INTEGER ? sizeof(zend_long) : length;
  return 1;
}

/* Output buffers have one byte beyond the parameter's length: the zero byte
 * that ends the value the client writes. Strings sent at execution do not
 * announce their length. */
const struct pdo_qk_param_rules pdo_qk_tree_param_rules = {1, false};

static int qk_stmt_set_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value) {
  return pdo_qk_stmt_set_attribute(stmt, attr, value, nullptr);
}

static int qk_stmt_get_attribute(pdo_stmt_t *stmt, zend_long attr, zval *value) {
  return pdo_qk_stmt_get_attribute(stmt, attr, value, nullptr);
}

/* Keys: "table", "name", "native_type", then the PDO layer's "len",
 * "precision" and (not for floats) "pdo_type". */
static int qk_stmt_get_column_meta(pdo_stmt_t *stmt, zend_long colno, zval *meta) {
  if (!pdo_qk_column_meta_start(stmt, colno, meta)) return FAILURE;
  pdo_qk_column_meta_table(stmt, colno, meta);
  add_assoc_str(meta, "name", zend_string_copy(stmt->columns[colno].name));
  int16_t sql_type = PDO_QK_STMT(stmt)->columns[colno].sql_type;
  add_assoc_string(meta, "native_type", (char *)pdo_qk_native_type(sql_type));
  return SUCCESS;
}

/* The PDO layer's own raising of a statement's failure. */
void pdo_qk_raise_stmt_error(pdo_stmt_t *stmt) { pdo_handle_error(stmt->dbh, stmt); }

struct pdo_stmt_methods qk_stmt_methods = {PDO_QK_STMT_METHOD_SLOTS};
