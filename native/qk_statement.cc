// Statements: qk_prepare, qk_execute with parameter arrays and file
// parameters streamed at execution time, qk_exec (qk_do), qk_next_result,
// qk_cursor, qk_num_rows and qk_affected_rows.
#include "php_qk.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Pieces in which a file parameter is sent. */
#define QK_FILE_PIECE 4096

/* Largest value the client takes: its database's limit on one text or
 * binary value. A file parameter is never sent beyond it. */
#define QK_MAX_PARAM_VALUE ((off_t)1000000000)

int qk_stmt_alloc(qk_link *link, qcl_stmt_handle *stmt) {
  *stmt = NULL;
  qcl_return_code rc = QCL(qcl_alloc_stmt)(link->con, stmt);
  if (rc == ZSQL_ERROR) {
    *stmt = NULL;
    qk_error_fetch(link, NULL, "qcl_alloc_stmt");
    return 0;
  }
  /* Other codes go on, but only with a handle to go on with. */
  if (rc == ZSQL_INVALID_HANDLE || *stmt == NULL) {
    *stmt = NULL;
    php_error_docref(NULL, E_WARNING, "qcl_alloc_stmt error 'Invalid Handle'");
    return 0;
  }
  return 1;
}

static void qk_set_cursor_type(qcl_stmt_handle stmt) {
  zend_long cursor_type =
      qk_build.statement.cursor_type_setting ? QK_G(default_cursortype) : ZSQL_CURSOR_DYNAMIC;
  QCL(qcl_set_stmt_attr)(stmt, ZSQL_ATTR_CURSOR_TYPE,
                         reinterpret_cast<void *>(static_cast<intptr_t>(cursor_type)),
                         QK_INTEGER_VALUE_LENGTH);
}

static int16_t qk_count_columns(qcl_stmt_handle stmt) {
  int16_t count = 0;
  QCL(qcl_number_columns)(stmt, &count);
  return count > 0 ? count : 0;
}

static int16_t qk_count_params(qcl_stmt_handle stmt) {
  int16_t count = 0;
  QCL(qcl_number_params)(stmt, &count);
  return count > 0 ? count : 0;
}

/* The statement's row count, -1 when the client does not give one. */
static int64_t qk_row_count(qcl_stmt_handle stmt) {
  qcl_length count = -1;
  QCL(qcl_row_count)(stmt, &count);
  return count;
}

/* A new result record with a statement of the link, its cursor type set.
 * NULL after the allocation failure was reported. */
static qk_result_set *qk_statement_new(qk_link *link) {
  qk_result_set *result = qk_result_alloc();
  if (!qk_stmt_alloc(link, &result->stmt)) {
    efree(result);
    return NULL;
  }
  qk_set_cursor_type(result->stmt);
  return result;
}

/* Registers a new result and keeps one reference to the link's resource. */
static void qk_return_result(zval *return_value, qk_result_set *result, zval *zlink) {
  qk_result_register(return_value, result);
  GC_ADDREF(Z_RES_P(zlink));
}

/* Statement texts go to the client ended by a zero byte: a text holding
 * one would run cut short, so it is refused (the call is then answered). */
static bool qk_query_refused(zval *return_value, const char *query, size_t length) {
  if (memchr(query, '\0', length) == NULL) return false;
  qk_refuse_argument(return_value, 2, qk_build.refusal.null_byte_query);
  return true;
}

/* ---- qk_prepare -------------------------------------------------------------- */

PHP_FUNCTION(qk_prepare) {
  zval *zlink;
  char *query;
  size_t query_length;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "rs", &zlink, &query, &query_length) == FAILURE)
    QK_PARSE_FAILED();
  qk_link *link = qk_link_from_zval(zlink);
  if (link == NULL) RETURN_FALSE;
  if (qk_query_refused(return_value, query, query_length)) return;

  qk_result_set *result = qk_statement_new(link);
  if (result == NULL) RETURN_FALSE;

  qcl_return_code rc = QCL(qcl_prepare)(result->stmt, query);
  if (rc != ZSQL_SUCCESS) {
    qk_error_fetch(link, result->stmt, "qcl_prepare");
    if (rc != ZSQL_SUCCESS_WITH_INFO) {
      qk_result_discard(result);
      RETURN_FALSE;
    }
  }

  result->param_count = qk_count_params(result->stmt);
  result->column_count = qk_count_columns(result->stmt);
  result->link = link;
  if (result->column_count > 0 && !qk_bindcols(result)) {
    qk_result_discard(result);
    RETURN_FALSE;
  }

  result->fetched_rows = 0;
  if (result->param_count > 0) {
    result->param_info = static_cast<qk_param_info *>(
        ecalloc(result->param_count, sizeof(qk_param_info)));
    result->param_described = result->param_count;
  }
  for (int p = 0; p < result->param_count; p++) {
    qk_param_info *info = &result->param_info[p];
    qcl_length precision = 0;
    int16_t nullable = 0; /* not used */
    rc = QCL(qcl_desc_param)(result->stmt, static_cast<uint16_t>(p + 1), &info->sql_type,
                             &precision, &info->scale, &nullable);
    info->precision = static_cast<uint64_t>(precision);
    if (rc == ZSQL_ERROR) {
      qk_error_fetch(link, result->stmt, "qcl_desc_param");
      QCL(qcl_unbind_params)(result->stmt);
      qk_result_discard(result);
      RETURN_FALSE;
    }
  }

  qk_return_result(return_value, result, zlink);
}

/* ---- qk_execute ---------------------------------------------------------------- */

static void qk_release_params(qk_result_set *result, qk_param_bind *binds, int count) {
  QCL(qcl_unbind_params)(result->stmt);
  for (int p = 0; p < count; p++) {
    if (binds[p].fd != -1) close(binds[p].fd);
    if (binds[p].value != NULL) zend_string_release(binds[p].value);
  }
  efree(binds);
}

/* A file parameter larger than the client takes: recorded and warned
 * about like a client's error, under the operation that found it. */
static void qk_report_file_too_large(qk_link *link, const zend_string *value,
                                     const char *operation) {
  char message[QK_ERROR_MESSAGE_SIZE];
  snprintf(message, sizeof(message),
           "File %.*s is larger than %lld bytes, the largest value the client takes",
           (int)(ZSTR_LEN(value) - 2), ZSTR_VAL(value) + 1, (long long)QK_MAX_PARAM_VALUE);
  qk_error_record(link, -1, message, operation);
}

/* Opens the file of a file parameter for reading. Only a regular file is
 * read: a device or a FIFO would never end (or, a FIFO, keep the open
 * itself waiting), so anything else is refused like a file that cannot be
 * opened; it is looked at before it is opened, and the open file again.
 * Returns the descriptor and its size, or -1. */
static int qk_open_param_file(const char *name, off_t *size) {
  struct stat st;
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  /* Not blocking: reads of a regular file do not change by it. */
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  *size = st.st_size;
  return fd;
}

/* Streams the files of the parameters that the client asks for, piece by
 * piece. Returns 1 when the statement completed, 0 after reporting. */
static int qk_send_file_params(qk_result_set *result, qk_param_bind *binds, int count) {
  qk_link *link = result->link;
  char piece[QK_FILE_PIECE];
  void *token = NULL;
  qcl_return_code rc = QCL(qcl_param_data)(result->stmt, &token);

  while (rc == ZSQL_NEED_DATA) {
    int fd = static_cast<int>(reinterpret_cast<intptr_t>(token));
    int p = 0;
    while (p < count && !(binds[p].fd != -1 && binds[p].fd == fd)) p++;
    if (p == count) {
      /* Not one of the files bound here: the execution cannot go on. */
      qk_error_record(link, -1, "Data requested for a parameter that has none", "qcl_param_data");
      QCL(qcl_close_cursor)(result->stmt);
      return 0;
    }
    off_t sent = 0;
    for (;;) {
      ssize_t got = read(fd, piece, sizeof(piece));
      if (got > 0) {
        sent += got;
        if (sent > QK_MAX_PARAM_VALUE) {
          /* A file that grew while it was sent. */
          qk_report_file_too_large(link, binds[p].value, "qcl_put_data");
          QCL(qcl_close_cursor)(result->stmt);
          return 0;
        }
        if (!QCL_SUCCEEDED(QCL(qcl_put_data)(result->stmt, piece, got))) {
          /* A piece the client did not take: the value would be sent in
           * part, so the execution is abandoned. */
          qk_error_fetch(link, result->stmt, "qcl_put_data");
          QCL(qcl_close_cursor)(result->stmt);
          return 0;
        }
        continue;
      }
      if (got == 0) break;
      if (errno == EINTR) continue;
      /* A file that cannot be read to its end is not sent in part: the
       * execution is abandoned. */
      char message[QK_ERROR_MESSAGE_SIZE];
      snprintf(message, sizeof(message), "Can't read file %.*s: %s",
               (int)(ZSTR_LEN(binds[p].value) - 2), ZSTR_VAL(binds[p].value) + 1, strerror(errno));
      qk_error_record(link, -1, message, "qcl_put_data");
      QCL(qcl_close_cursor)(result->stmt);
      return 0;
    }
    rc = QCL(qcl_param_data)(result->stmt, &token);
  }

  if (rc == ZSQL_SUCCESS || rc == ZSQL_SUCCESS_WITH_INFO || rc == ZSQL_NO_DATA) return 1;
  qk_error_fetch(link, result->stmt, "qcl_param_data");
  return 0;
}

/* Binds parameter p (0-based) from its value. 1 on success; 0 after a
 * report (or silently for a file name holding a zero byte). */
static int qk_bind_one(qk_result_set *result, qk_param_bind *bind, int p, zval *value,
                       zend_string *text) {
  const qk_param_info *info = &result->param_info[p];
  int16_t c_type = (info->sql_type == ZSQL_BLOB || info->sql_type == ZSQL_BINARY ||
                    info->sql_type == ZSQL_VARBINARY)
                       ? ZSQL_C_BINARY
                       : ZSQL_C_CHAR;
  void *data = ZSTR_VAL(text);
  bind->length = static_cast<qcl_length>(ZSTR_LEN(text));

  size_t length = ZSTR_LEN(text);
  if (length > 2 && ZSTR_VAL(text)[0] == '\'' && ZSTR_VAL(text)[length - 1] == '\'') {
    /* 'name': the content of the file name is sent at execution time. */
    if (memchr(ZSTR_VAL(text), '\0', length) != NULL) return 0;
    char *filename = estrndup(ZSTR_VAL(text) + 1, length - 2);
    if (php_check_open_basedir(filename)) {
      efree(filename);
      return 0;
    }
    off_t size = 0;
    int fd = qk_open_param_file(filename, &size);
    if (fd < 0) {
      php_error_docref(NULL, E_WARNING, "Can't open file %s", filename);
      efree(filename);
      return 0;
    }
    efree(filename);
    if (size > QK_MAX_PARAM_VALUE) {
      close(fd);
      qk_report_file_too_large(result->link, text, "qcl_bind_param");
      return 0;
    }
    bind->fd = fd;
    bind->length = ZSQL_DATA_AT_EXEC;
    data = reinterpret_cast<void *>(static_cast<intptr_t>(fd));
  } else if (Z_TYPE_P(value) == IS_NULL ||
             (Z_ISREF_P(value) && Z_TYPE_P(Z_REFVAL_P(value)) == IS_NULL)) {
    bind->length = ZSQL_NULL_DATA;
  }

  qcl_return_code rc = QCL(qcl_bind_param)(result->stmt, static_cast<uint16_t>(p + 1),
                                           ZSQL_PARAM_INPUT, c_type, info->sql_type,
                                           static_cast<qcl_length>(info->precision), info->scale,
                                           data, 0, &bind->length);
  if (rc == ZSQL_ERROR) {
    qk_error_fetch(result->link, result->stmt, "qcl_bind_param");
    return 0;
  }
  return 1;
}

PHP_FUNCTION(qk_execute) {
  zval *zresult;
  zval *zparams = NULL;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "r|a", &zresult, &zparams) == FAILURE)
    QK_PARSE_FAILED();
  HashTable *params = zparams != NULL ? Z_ARRVAL_P(zparams) : NULL;
  qk_result_set *result = qk_result_from_zval(zresult);
  if (result == NULL) RETURN_FALSE;

  int count = result->param_count;
  qk_param_bind *binds = NULL;
  if (count > 0) {
    if (params == NULL && qk_build.statement.no_params_given != NULL) {
      php_error_docref(NULL, E_WARNING, "%s", qk_build.statement.no_params_given);
      RETURN_FALSE;
    }
    uint32_t given = params != NULL ? zend_hash_num_elements(params) : 0;
    if (given < static_cast<uint32_t>(count)) {
      php_error_docref(NULL, E_WARNING, "Not enough parameters (%d should be %d) given", (int)given,
                       count);
      RETURN_FALSE;
    }
    /* Only described parameters can be bound. */
    if (count > result->param_described) {
      php_error_docref(NULL, E_WARNING,
                       "The statement has %d parameters, of which %d are described", count,
                       (int)result->param_described);
      RETURN_FALSE;
    }

    binds = static_cast<qk_param_bind *>(safe_emalloc(count, sizeof(qk_param_bind), 0));
    for (int p = 0; p < count; p++) {
      binds[p].length = 0;
      binds[p].fd = -1;
      binds[p].value = NULL;
    }

    int p = 0;
    zval *value;
    ZEND_HASH_FOREACH_VAL_IND(params, value) {
      if (p >= count) break;
      /* A value that cannot be a string is refused by the engine: nothing
       * is executed. */
      zend_string *text = qk_try_get_string(value);
      if (text == NULL) {
        qk_release_params(result, binds, count);
        RETURN_FALSE;
      }
      binds[p].value = text;
      if (!qk_bind_one(result, &binds[p], p, value, text)) {
        qk_release_params(result, binds, count);
        RETURN_FALSE;
      }
      p++;
    }
    ZEND_HASH_FOREACH_END();
  }

  QCL(qcl_close_cursor)(result->stmt);
  result->fetched_rows = 0;
  bool done;
  qcl_return_code rc = QCL(qcl_exec)(result->stmt);
  switch (rc) {
    case ZSQL_SUCCESS:
      done = true;
      break;
    case ZSQL_SUCCESS_WITH_INFO:
    case ZSQL_NO_DATA:
      qk_error_fetch(result->link, result->stmt, "qcl_exec");
      done = true;
      break;
    case ZSQL_NEED_DATA:
      done = qk_send_file_params(result, binds, count) != 0;
      break;
    default:
      qk_error_fetch(result->link, result->stmt, "qcl_exec");
      done = false;
      break;
  }

  if (count > 0) qk_release_params(result, binds, count);

  if (result->column_count == 0) {
    result->column_count = qk_count_columns(result->stmt);
    if (result->column_count > 0) {
      if (!qk_bindcols(result)) {
        /* The buffers bound before the description failed are freed. */
        QCL(qcl_unbind_columns)(result->stmt);
        RETURN_FALSE;
      }
    } else {
      result->link->affected = qk_row_count(result->stmt);
    }
  }
  RETURN_BOOL(done);
}

/* ---- qk_exec, qk_do ------------------------------------------------------------ */

PHP_FUNCTION(qk_exec) {
  zval *zlink;
  char *query;
  size_t query_length;
  zend_long flags = 0; /* given in the PHP 7 builds, not used */
  if (zend_parse_parameters(ZEND_NUM_ARGS(), qk_build.statement.exec_args, &zlink, &query,
                            &query_length, &flags) == FAILURE)
    QK_PARSE_FAILED();
  qk_link *link = qk_link_from_zval(zlink);
  if (link == NULL) RETURN_FALSE;
  if (query[0] == '\0' && qk_build.statement.empty_query != NULL) {
    php_error_docref(NULL, E_WARNING, "%s", qk_build.statement.empty_query);
    RETURN_FALSE;
  }
  if (qk_query_refused(return_value, query, query_length)) return;

  qk_result_set *result = qk_statement_new(link);
  if (result == NULL) RETURN_FALSE;

  qcl_return_code rc = QCL(qcl_exec_direct)(result->stmt, query);
  if (rc != ZSQL_SUCCESS && rc != ZSQL_SUCCESS_WITH_INFO && rc != ZSQL_NO_DATA) {
    qk_error_fetch(link, result->stmt, "qcl_exec_direct");
    qk_result_discard(result);
    RETURN_FALSE;
  }

  result->column_count = qk_count_columns(result->stmt);
  link->affected = -1;
  result->link = link;
  if (result->column_count > 0) {
    if (!qk_bindcols(result)) {
      qk_result_discard(result);
      RETURN_FALSE;
    }
  } else {
    link->affected = qk_row_count(result->stmt);
  }
  qk_return_result(return_value, result, zlink);
}

/* ---- qk_next_result, qk_cursor, qk_num_rows, qk_affected_rows ----------------------- */

PHP_FUNCTION(qk_next_result) {
  zval *zresult;
  qk_result_set *result = qk_result_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zresult);
  if (result == NULL) return;

  /* The client lets go of the column buffers before they are freed. */
  QCL(qcl_unbind_columns)(result->stmt);
  qk_result_free_columns(result);
  result->column_count = 0;
  result->fetched_rows = 0;
  result->link->affected = -1;

  qcl_return_code rc = QCL(qcl_more_results)(result->stmt);
  if (!QCL_SUCCEEDED(rc)) {
    if (rc != ZSQL_NO_DATA) qk_error_fetch(result->link, result->stmt, "qcl_more_results");
    RETURN_FALSE;
  }

  result->param_count = qk_count_params(result->stmt);
  result->column_count = qk_count_columns(result->stmt);
  if (result->column_count > 0) {
    /* A failed description leaves the result without columns (and the
     * client without the buffers it freed). */
    if (!qk_bindcols(result)) QCL(qcl_unbind_columns)(result->stmt);
  } else
    result->link->affected = qk_row_count(result->stmt);
  RETURN_TRUE;
}

PHP_FUNCTION(qk_cursor) {
  zval *zresult;
  qk_result_set *result = qk_result_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zresult);
  if (result == NULL) return;

  char name[QK_CURSOR_NAME_SIZE] = {0};
  int16_t name_length = 0;
  qcl_return_code rc =
      QCL(qcl_get_cursor_name)(result->stmt, name, static_cast<int16_t>(sizeof(name)), &name_length);
  if (QCL_SUCCEEDED(rc)) {
    name[sizeof(name) - 1] = '\0';
    RETURN_STRING(name);
  }

  /* Warned about, but not kept as the last error. The family decides how
   * much of the message is read. */
  char message[QK_ERROR_MESSAGE_SIZE];
  int32_t native_code = 0;
  qk_diag_read(ZSQL_HANDLE_STMT, result->stmt, &native_code, message,
               qk_build.statement.cursor_message_size < sizeof(message)
                   ? qk_build.statement.cursor_message_size
                   : sizeof(message));
  char code[QK_ERROR_CODE_SIZE];
  snprintf(code, sizeof(code), "%d", (int)native_code);
  qk_warn_sql_error(code, message, qk_build.statement.cursor_operation);
  RETURN_FALSE;
}

PHP_FUNCTION(qk_num_rows) {
  zval *zresult;
  qk_result_set *result = qk_result_arg(INTERNAL_FUNCTION_PARAM_PASSTHRU, &zresult);
  if (result == NULL) return;
  RETURN_LONG(static_cast<zend_long>(qk_row_count(result->stmt)));
}

PHP_FUNCTION(qk_affected_rows) {
  zval *zlink;
  if (zend_parse_parameters_ex(ZEND_PARSE_PARAMS_QUIET, ZEND_NUM_ARGS(), "r", &zlink) == FAILURE ||
      (Z_RES_P(zlink)->type != le_qk_link && Z_RES_P(zlink)->type != le_qk_plink)) {
    zend_wrong_param_count();
    QK_PARSE_FAILED();
  }
  qk_link *link = static_cast<qk_link *>(Z_RES_P(zlink)->ptr);
  RETURN_LONG(static_cast<zend_long>(link->affected));
}
