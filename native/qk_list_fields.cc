/*
 * qk_list_fields.cc - describes the columns of a table without reading it:
 * prepares a one-row select over the table and returns the prepared,
 * unexecuted statement as a "qk result".
 */
#include "php_qk.h"

static const char qk_list_fields_error[] = "list_fields function param error";

static bool qk_is_blank(char c) { return c == ' ' || c == '\t'; }

/* A comma-separated list whose every item, without the blanks around it,
 * is a lone asterisk or one identifier. */
static bool qk_list_fields_columns_ok(const char *list, size_t length) {
  size_t start = 0;
  for (;;) {
    const char *comma = (const char *)memchr(list + start, ',', length - start);
    size_t end = comma ? (size_t)(comma - list) : length;
    size_t first = start, last = end;
    while (first < last && qk_is_blank(list[first])) {
      first++;
    }
    while (last > first && qk_is_blank(list[last - 1])) {
      last--;
    }
    bool star = last - first == 1 && list[first] == '*';
    if (!star && !qk_check_identifier(list + first, last - first)) {
      return false;
    }
    if (!comma) {
      return true;
    }
    start = end + 1;
  }
}

/* Adds `part` to `*total`; false when the sum is longer than any string may be. */
static bool qk_size_add(size_t *total, size_t part) {
  const size_t limit = (size_t)ZEND_LONG_MAX;
  if (*total > limit || part > limit - *total) {
    return false;
  }
  *total += part;
  return true;
}

static char *qk_append(char *out, const char *part, size_t length) {
  memcpy(out, part, length);
  return out + length;
}

/* "SELECT TOP 1 <list> FROM [<schema>.]<table>;" in a buffer sized from its
 * parts; NULL when the text would be too long to hold. */
static zend_string *qk_list_fields_text(const char *table, size_t table_len, const char *schema,
                                        size_t schema_len, const char *columns,
                                        size_t columns_len) {
  static const char head[] = "SELECT TOP 1 ";
  static const char from[] = " FROM ";
  const char *select = columns ? columns : "* ";
  const size_t select_len = columns ? columns_len : 2;

  size_t total = sizeof(head) - 1 + sizeof(from) - 1 + 1;
  if (!qk_size_add(&total, select_len) || !qk_size_add(&total, table_len) ||
      (schema && (!qk_size_add(&total, schema_len) || !qk_size_add(&total, 1)))) {
    return NULL;
  }
  zend_string *text = zend_string_alloc(total, 0);
  char *out = ZSTR_VAL(text);
  out = qk_append(out, head, sizeof(head) - 1);
  out = qk_append(out, select, select_len);
  out = qk_append(out, from, sizeof(from) - 1);
  if (schema) {
    out = qk_append(out, schema, schema_len);
    *out++ = '.';
  }
  out = qk_append(out, table, table_len);
  *out++ = ';';
  *out = '\0';
  return text;
}

static void qk_list_fields_message(void) {
  snprintf(QK_G(error_message), sizeof(QK_G(error_message)), "%s", qk_list_fields_error);
}

PHP_FUNCTION(qk_list_fields) {
  static const char *const specs[] = {"ssr", "ssrs", "ssrss"};
  char *catalog, *table, *schema = NULL, *columns = NULL;
  size_t catalog_len, table_len, schema_len = 0, columns_len = 0;
  zval *zlink;
  const int argc = ZEND_NUM_ARGS();

  if (argc < 3 || argc > 5 ||
      zend_parse_parameters_ex(ZEND_PARSE_PARAMS_QUIET, argc, specs[argc - 3], &catalog,
                               &catalog_len, &table, &table_len, &zlink, &schema, &schema_len,
                               &columns, &columns_len) == FAILURE) {
    zend_wrong_param_count();
    QK_PARSE_FAILED();
  }
  qk_link *link = qk_link_from_zval(zlink);
  if (!link) {
    RETURN_FALSE;
  }

  /* The catalog is not used. Nothing is prepared unless every name is one identifier. */
  zend_string *text = NULL;
  if (!qk_check_identifier(table, table_len) ||
      (schema && !qk_check_identifier(schema, schema_len)) ||
      (columns && !qk_list_fields_columns_ok(columns, columns_len)) ||
      !(text = qk_list_fields_text(table, table_len, schema, schema_len, columns, columns_len))) {
    qk_list_fields_message();
    RETURN_FALSE;
  }

  /* Prepared, not executed: the description is all the result serves. */
  qk_result_set *result = qk_result_alloc();
  result->link = link;
  bool prepared = false, described = false;
  if (QCL_SUCCEEDED(QCL(qcl_alloc_stmt)(link->con, &result->stmt))) {
    int16_t column_count = 0;
    QCL(qcl_set_stmt_attr)(result->stmt, ZSQL_ATTR_CURSOR_TYPE,
                           (void *)(intptr_t)ZSQL_CURSOR_DYNAMIC, QK_INTEGER_VALUE_LENGTH);
    prepared = QCL(qcl_prepare)(result->stmt, ZSTR_VAL(text)) == ZSQL_SUCCESS &&
               QCL(qcl_number_columns)(result->stmt, &column_count) == ZSQL_SUCCESS;
    if (prepared) {
      link->affected = -1;
      result->column_count = column_count;
      described = qk_bindcols(result);
    }
  }
  zend_string_efree(text);

  if (!described) {
    qk_error_fetch(link, result->stmt, prepared ? "qk_bindcols" : "qk_exec");
    if (!prepared) {
      /* Only the module's message; the link keeps the client's. */
      qk_list_fields_message();
    }
    if (result->stmt) {
      QCL(qcl_close_cursor)(result->stmt);
    }
    qk_result_discard(result);
    RETURN_FALSE;
  }
  result->fetched_rows = -1;
  qk_result_register(return_value, result);
}
