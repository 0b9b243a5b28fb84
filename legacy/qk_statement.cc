// Prepared statements and further results: qk_prepare, qk_execute and
// qk_more_result.
#include "php_qk_legacy.h"

#include <string.h>

// Allocates a statement handle on the link's connection, prepares the text on it and hands the
// result to qk_legacy_result_register. Any failure returns false: before the handle exists the
// error is read from the connection, and after it exists the error is read from the statement.
PHP_FUNCTION(qk_prepare) {
  QK_LEGACY_ARGS(1, 2, args);
  // The text is always the last argument. With two arguments this is args[1], and with one it is
  // args[0].
  zval **sql = args[argc - 1];
  convert_to_string_ex(sql);
  // One argument: the text, on the default link; two: the link, then the text.
  qk_legacy_link *link = qk_legacy_link_arg(argc - 1, 0, args TSRMLS_CC);
  if (link == NULL) RETURN_FALSE;
  // The text is checked before anything is allocated, so a refusal leaves nothing to release.
  if (!qk_legacy_text_usable(Z_STRVAL_PP(sql), (size_t)Z_STRLEN_PP(sql) TSRMLS_CC)) RETURN_FALSE;

  qk_legacy_result *result = qk_legacy_result_new(link);
  // No statement handle exists yet, so the error comes from the connection and the bare result is
  // released with efree.
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_alloc_stmt)(link->con, &result->stmt))) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_CON, link->con TSRMLS_CC);
    efree(result);
    RETURN_FALSE;
  }
  // From here on the statement exists, so errors come from its handle and the result goes to
  // qk_legacy_result_discard instead of efree.
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_prepare)(result->stmt, Z_STRVAL_PP(sql)))) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    qk_legacy_result_discard(result);
    RETURN_FALSE;
  }
  // The column and parameter counts are taken right after a successful prepare, so the registered
  // result carries them from the start.
  QK_CLIENT(qcl_number_columns)(result->stmt, &result->column_count);
  QK_CLIENT(qcl_number_params)(result->stmt, &result->param_count);
  qk_legacy_result_register(result, return_value TSRMLS_CC);
}

namespace {

/* One value bound to a parameter marker for the duration of qk_execute. */
struct qk_legacy_param {
  // Owned by the array entry and released by qk_legacy_params_free; qcl_bind_param is given a
  // pointer into its string.
  zval *value;          /* a copy of the element, converted to a string */
  qcl_length indicator; /* its length, or ZSQL_NULL_DATA */
  // Filled by qcl_desc_param for this marker and passed back unchanged to qcl_bind_param as the
  // column size.
  qcl_length precision;
  // Filled by qcl_desc_param together with precision, and bound as the parameter's scale.
  int16_t scale;
};

// ecalloc zeroed the array, so an entry the fill loop never reached still has a NULL value and is
// skipped. Only the filled entries are destroyed before the array itself is freed.
void qk_legacy_params_free(qk_legacy_param *params, int count) {
  for (int i = 0; i < count; i++)
    if (params[i].value != NULL) zval_ptr_dtor(&params[i].value);
  efree(params);
}

}  // namespace

// With two arguments (link, text) the text runs at once through qk_run_query. With three, the text
// is prepared, each element of the array is bound in order as an input parameter, and the
// statement is executed. The result is a registered result resource, or false.
PHP_FUNCTION(qk_execute) {
  QK_LEGACY_ARGS(2, 3, args);
  QK_LEGACY_LINK(link, 0);
  convert_to_string_ex(args[1]);
  const char *sql = Z_STRVAL_PP(args[1]);
  size_t sql_len = (size_t)Z_STRLEN_PP(args[1]);

  if (argc == 2) {
    qk_legacy_result *result = qk_run_query(sql, sql_len, link TSRMLS_CC);
    if (result == NULL) RETURN_FALSE;
    qk_legacy_result_register(result, return_value TSRMLS_CC);
    return;
  }
  // The type of the third argument is checked before the text, so a non-array value gets this
  // warning even when the text is also unusable.
  if (Z_TYPE_PP(args[2]) != IS_ARRAY) {
    php_error_docref(NULL TSRMLS_CC, E_WARNING, "The parameters must be given as an array");
    RETURN_FALSE;
  }
  if (!qk_legacy_text_usable(sql, sql_len TSRMLS_CC)) RETURN_FALSE;
  HashTable *values = Z_ARRVAL_PP(args[2]);
  int n = zend_hash_num_elements(values);
  // qcl_number_params reports the marker count as an int16_t. An array with more than 32767
  // elements could never match it, so it is refused before anything is allocated.
  if (n > INT16_MAX) RETURN_FALSE;

  // The string form of each element, in the array's order; keys are ignored.
  qk_legacy_param *params =
      static_cast<qk_legacy_param *>(ecalloc(n > 0 ? n : 1, sizeof(qk_legacy_param)));
  // An external position is used, so the array's own internal pointer is left where the caller had
  // it.
  HashPosition pos;
  zval **element;
  int i = 0;
  // The i < n test keeps writes inside the n entries. If fetching an element fails, the loop stops
  // and the later entries keep a NULL value.
  for (zend_hash_internal_pointer_reset_ex(values, &pos);
       i < n && zend_hash_get_current_data_ex(values, (void **)&element, &pos) == SUCCESS;
       zend_hash_move_forward_ex(values, &pos), i++) {
    MAKE_STD_ZVAL(params[i].value);
    // A PHP null is bound as an empty buffer with indicator ZSQL_NULL_DATA, so the client gets SQL
    // NULL rather than an empty string.
    if (Z_TYPE_PP(element) == IS_NULL) {
      ZVAL_EMPTY_STRING(params[i].value);
      params[i].indicator = ZSQL_NULL_DATA;
      continue;
    }
    *params[i].value = **element;
    // The struct copy above shares the element's storage. Duplicating it here means
    // convert_to_string changes only this copy and never the caller's array.
    zval_copy_ctor(params[i].value);
    // The struct copy also took the element's refcount and reference flag, so they are reset to
    // those of a fresh value.
    INIT_PZVAL(params[i].value);
    convert_to_string(params[i].value);
    // For example, the integer 42 becomes "42" and its indicator becomes 2.
    params[i].indicator = Z_STRLEN_P(params[i].value);
  }

  qk_legacy_result *result = qk_legacy_result_new(link);
  QK_CLIENT(qcl_alloc_stmt)(link->con, &result->stmt);
  int16_t m = 0;
  // The client takes a non-const char pointer, while the text still belongs to the argument zval.
  if (!QCL_SUCCEEDED(QK_CLIENT(qcl_prepare)(result->stmt, const_cast<char *>(sql)))) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    qk_legacy_result_discard(result);
    qk_legacy_params_free(params, n);
    RETURN_FALSE;
  }
  // The array must hold exactly one element per marker. For "INSERT INTO t VALUES (?, ?)" m is 2,
  // so an array of 1 or 3 elements returns false with no warning and no error fetched.
  QK_CLIENT(qcl_number_params)(result->stmt, &m);
  if (m != n) {
    qk_legacy_result_discard(result);
    qk_legacy_params_free(params, n);
    RETURN_FALSE;
  }
  // Markers are numbered from 1 on the client side, so entry p is bound as marker p + 1.
  for (int p = 0; p < m; p++) {
    int16_t sql_type = ZSQL_VARCHAR, scale = 0;
    QK_CLIENT(qcl_desc_param)(result->stmt, (uint16_t)(p + 1), &sql_type, &params[p].precision,
                              &params[p].scale, NULL);
    scale = params[p].scale;
    // Binary SQL types are bound as raw bytes and every other type as character data. Either way
    // the buffer is the string form made above.
    int16_t c_type = qk_legacy_type_is_binary(sql_type) ? ZSQL_C_BINARY : ZSQL_C_CHAR;
    // The client is given pointers into params[p], both the string and the indicator. The array
    // must therefore stay alive until qcl_exec has run, which is why it is freed only after
    // execution.
    QK_CLIENT(qcl_bind_param)(result->stmt, (uint16_t)(p + 1), ZSQL_PARAM_INPUT, c_type, sql_type,
                              params[p].precision, scale, Z_STRVAL_P(params[p].value),
                              (qcl_length)Z_STRLEN_P(params[p].value), &params[p].indicator);
  }
  qcl_return_code rc = QK_CLIENT(qcl_exec)(result->stmt);
  if (!qk_legacy_exec_succeeded(rc)) {
    qk_legacy_error_fetch(link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    qk_legacy_result_discard(result);
    qk_legacy_params_free(params, n);
    RETURN_FALSE;
  }
  // The bound buffers were needed only by qcl_exec, so params are freed here on both the success
  // and the failure path of the description.
  int described = qk_legacy_after_execute(result TSRMLS_CC);
  qk_legacy_params_free(params, n);
  if (!described) {
    qk_legacy_result_discard(result);
    RETURN_FALSE;
  }
  qk_legacy_result_register(result, return_value TSRMLS_CC);
}

/* Releases a result's column records; the client is told to forget the
 * buffers bound to them, which the next result set must not reach. */
static void qk_legacy_drop_columns(qk_legacy_result *result) {
  qk_legacy_result_free_columns(result);
  // The count is zeroed with the records, so the result never reports columns whose records are
  // gone.
  result->column_count = 0;
  QK_CLIENT(qcl_unbind_columns)(result->stmt);
}

// Moves the statement to its next result set and returns true once that set has been described. It
// returns false when there are no more sets, when the move fails (the error is recorded), or when
// the new set cannot be described.
PHP_FUNCTION(qk_more_result) {
  QK_LEGACY_ARGS(1, 1, args);
  QK_LEGACY_RESULT(result);
  // The current set's columns and bindings are dropped before the client moves on, so its buffers
  // are not bound when the next set arrives.
  qk_legacy_drop_columns(result);
  qcl_return_code rc = QK_CLIENT(qcl_more_results)(result->stmt);
  // ZSQL_NO_DATA is the normal end of the sets, so no error is fetched for it.
  if (rc == ZSQL_NO_DATA) RETURN_FALSE;
  if (!QCL_SUCCEEDED(rc)) {
    qk_legacy_error_fetch(result->link, ZSQL_HANDLE_STMT, result->stmt TSRMLS_CC);
    RETURN_FALSE;
  }
  // If the new set cannot be described, its cursor is closed and any partial column records are
  // dropped, so the result holds no half-described set.
  if (!qk_legacy_after_execute(result TSRMLS_CC)) {
    QK_CLIENT(qcl_close_cursor)(result->stmt);
    qk_legacy_drop_columns(result);
    RETURN_FALSE;
  }
  RETURN_TRUE;
}
