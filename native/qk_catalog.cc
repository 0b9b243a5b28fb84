/*
 * qk_catalog.cc - the catalog functions (tables, columns, keys, procedures,
 * privileges, special columns, statistics) and qk_tablename.
 *
 * The ten functions are one family: each parses its arguments, and one body
 * turns them into the client's (text, length) pairs and 16-bit numbers, calls
 * the member's entry point and makes the "qk result" from the catalog rows.
 */
#include "php_qk.h"

#define QK_CATALOG_MAX_NAMES 6
#define QK_CATALOG_MAX_NUMBERS 3

/* Arguments as parsed: a null text is a name not given. */
typedef struct qk_catalog_args {
  zval *zlink;
  char *text[QK_CATALOG_MAX_NAMES];
  size_t length[QK_CATALOG_MAX_NAMES];
  zend_long number[QK_CATALOG_MAX_NUMBERS];
} qk_catalog_args;

/* One name as the client takes it. */
typedef struct qk_catalog_name {
  const char *text;
  int16_t length;
} qk_catalog_name;

typedef qcl_return_code (*qk_catalog_call)(qcl_stmt_handle stmt, const qk_catalog_name *name,
                                           const uint16_t *number);

/* What sets a member apart, besides the flags a build family may apply
 * (QK_CATALOG_IGNORE_CATALOG, ... in qk_build.h). */
#define QK_CATALOG_SCHEMA_RULE 0x02    /* empty schema with a table pattern: no schema */
#define QK_CATALOG_BYTE_LENGTHS 0x04   /* names go with their byte lengths, not ZSQL_NTS */
#define QK_CATALOG_ROW_COUNT 0x08      /* keeps the statement's row count in the link */

typedef struct qk_catalog_member {
  const char *operation; /* the entry point's name, also given to the error capture */
  const char *parse;     /* argument specifier; NULL: the family's pattern arguments */
  int names;
  unsigned flags;        /* in every build */
  unsigned build_flags;  /* where qk_build.catalog.member_flags has them */
  qk_catalog_call call;
} qk_catalog_member;

static unsigned qk_catalog_flags(const qk_catalog_member *member) {
  return member->flags | (member->build_flags & qk_build.catalog.member_flags);
}

#define QK_CATALOG_NAME(n, i) (n)[i].text, (n)[i].length
#define QK_CATALOG_NAMES_3(n) QK_CATALOG_NAME(n, 0), QK_CATALOG_NAME(n, 1), QK_CATALOG_NAME(n, 2)
#define QK_CATALOG_NAMES_4(n) QK_CATALOG_NAMES_3(n), QK_CATALOG_NAME(n, 3)

/* qk_call_<member>: hands the member's names and numbers to its entry point. */
#define QK_CATALOG_CALL(member, ...)                                                        \
  static qcl_return_code qk_call_##member(qcl_stmt_handle stmt, const qk_catalog_name *n,     \
                                          const uint16_t *number) {                           \
    (void)number;                                                                            \
    return QCL(qcl_##member)(stmt, __VA_ARGS__);                                             \
  }

// clang-format off
QK_CATALOG_CALL(tables, QK_CATALOG_NAMES_4(n))
QK_CATALOG_CALL(columns, QK_CATALOG_NAMES_4(n))
QK_CATALOG_CALL(columnprivileges, QK_CATALOG_NAMES_4(n))
QK_CATALOG_CALL(foreignkeys, QK_CATALOG_NAMES_4(n), QK_CATALOG_NAME(n, 4), QK_CATALOG_NAME(n, 5))
QK_CATALOG_CALL(primarykeys, QK_CATALOG_NAMES_3(n))
QK_CATALOG_CALL(procedurecolumns, QK_CATALOG_NAMES_4(n))
QK_CATALOG_CALL(procedures, QK_CATALOG_NAMES_3(n))
QK_CATALOG_CALL(specialcolumns, number[0], QK_CATALOG_NAMES_3(n), number[1], number[2])
QK_CATALOG_CALL(statistics, QK_CATALOG_NAMES_3(n), number[0], number[1])
QK_CATALOG_CALL(tableprivileges, QK_CATALOG_NAMES_3(n))
// clang-format on

/* qk_catalog_<member>: its entry point, argument specifier (NULL: the
 * family's pattern arguments), number of names, flags of every build and
 * flags that apply where the family has them. */
#define QK_CATALOG_MEMBER(member, parse, names, flags, build_flags) \
  static const qk_catalog_member qk_catalog_##member = {"qcl_" #member, parse, names, flags, \
                                                        build_flags, qk_call_##member};

#define QK_IGNORE QK_CATALOG_IGNORE_CATALOG

// clang-format off
QK_CATALOG_MEMBER(tables, NULL, 4, QK_IGNORE | QK_CATALOG_SCHEMA_RULE | QK_CATALOG_ROW_COUNT, 0)
QK_CATALOG_MEMBER(columns, NULL, 4, QK_CATALOG_SCHEMA_RULE | QK_CATALOG_BYTE_LENGTHS, QK_IGNORE)
QK_CATALOG_MEMBER(columnprivileges, "rs!sss", 4, 0, QK_IGNORE)
QK_CATALOG_MEMBER(foreignkeys, "rs!sssss", 6, 0, QK_CATALOG_EMPTY_IS_NULL)
QK_CATALOG_MEMBER(primarykeys, "rs!ss", 3, 0, QK_IGNORE)
QK_CATALOG_MEMBER(procedurecolumns, NULL, 4, 0, QK_IGNORE | QK_CATALOG_ONE_OR_ALL)
QK_CATALOG_MEMBER(procedures, NULL, 3, 0, QK_IGNORE | QK_CATALOG_ONE_OR_ALL)
QK_CATALOG_MEMBER(specialcolumns, "rls!ssll", 3, 0, QK_CATALOG_COUNT_ERROR)
QK_CATALOG_MEMBER(statistics, "rs!ssll", 3, 0, QK_IGNORE)
QK_CATALOG_MEMBER(tableprivileges, "rs!ss", 3, 0, QK_IGNORE)
// clang-format on

#undef QK_IGNORE

/* Turns the parsed names into the client's pairs. false (the call answered
 * after the refusal) when a name is too long for a 16-bit length. */
static bool qk_catalog_names(zval *return_value, const qk_catalog_member *member,
                             const qk_catalog_args *args, qk_catalog_name *name) {
  const unsigned flags = qk_catalog_flags(member);
  for (int i = 0; i < member->names; i++) {
    name[i].text = args->text[i];
    name[i].length = ZSQL_NTS;
    if (!args->text[i] || (i == 0 && (flags & QK_CATALOG_IGNORE_CATALOG)) ||
        ((flags & QK_CATALOG_EMPTY_IS_NULL) && args->length[i] == 0)) {
      name[i].text = NULL;
      name[i].length = 0;
    } else if (flags & QK_CATALOG_BYTE_LENGTHS) {
      if (args->length[i] > INT16_MAX) {
        qk_refuse_argument(return_value, i + 2, qk_build.refusal.catalog_name, i + 2);
        return false;
      }
      name[i].length = (int16_t)args->length[i];
    }
  }
  /* An empty schema beside a table pattern means: any schema. */
  if ((flags & QK_CATALOG_SCHEMA_RULE) && args->text[1] && args->length[1] == 0 &&
      args->text[2] && args->length[2] > 0) {
    name[1].text = NULL;
    name[1].length = 0;
  }
  return true;
}

/* The common body: from the parsed arguments to the "qk result". */
static void qk_catalog_run(INTERNAL_FUNCTION_PARAMETERS, const qk_catalog_member *member,
                           const qk_catalog_args *args) {
  qk_catalog_name name[QK_CATALOG_MAX_NAMES];
  uint16_t number[QK_CATALOG_MAX_NUMBERS];

  if (!qk_catalog_names(return_value, member, args, name)) {
    return;
  }
  for (int i = 0; i < QK_CATALOG_MAX_NUMBERS; i++) {
    number[i] = (uint16_t)args->number[i];
  }
  qk_link *link = qk_link_from_zval(args->zlink);
  if (!link) {
    RETURN_FALSE;
  }

  qk_result_set *result = qk_result_alloc();
  if (!qk_stmt_alloc(link, &result->stmt)) {
    qk_result_discard(result);
    RETURN_FALSE;
  }
  qcl_return_code rc = member->call(result->stmt, name, number);
  if (rc != ZSQL_SUCCESS && rc != ZSQL_SUCCESS_WITH_INFO && rc != ZSQL_NO_DATA) {
    qk_error_fetch(link, qk_build.catalog.error_on_connection ? NULL : result->stmt,
                   member->operation);
    qk_result_discard(result);
    RETURN_FALSE;
  }

  int16_t column_count = 0;
  QCL(qcl_number_columns)(result->stmt, &column_count);
  result->param_count = 0;
  result->column_count = column_count;
  result->link = link;
  if (qk_catalog_flags(member) & QK_CATALOG_ROW_COUNT) {
    qcl_length affected = -1;
    if (column_count <= 0) {
      QCL(qcl_row_count)(result->stmt, &affected);
    }
    link->affected = affected;
  }
  if (column_count > 0 && !qk_bindcols(result)) {
    qk_result_discard(result);
    RETURN_FALSE;
  }
  result->fetched_rows = 0;
  qk_result_register(return_value, result);
}

/* The family's specifier for the link and optional name patterns. */
static const char *qk_catalog_pattern_args(int names) {
  return names == 3 ? qk_build.catalog.pattern_args_3 : qk_build.catalog.pattern_args_4;
}

/* Members whose arguments are the link and names only. */
static void qk_catalog_names_only(INTERNAL_FUNCTION_PARAMETERS, const qk_catalog_member *member) {
  qk_catalog_args args = {};
  const int argc = ZEND_NUM_ARGS();

  if ((qk_catalog_flags(member) & QK_CATALOG_ONE_OR_ALL) && argc != 1 &&
      argc != member->names + 1) {
    zend_wrong_param_count();
    QK_PARSE_FAILED();
  }
  /* The specifier decides how many of these places are filled. */
  const char *spec = member->parse ? member->parse : qk_catalog_pattern_args(member->names);
  if (zend_parse_parameters(argc, spec, &args.zlink, &args.text[0], &args.length[0],
                            &args.text[1], &args.length[1], &args.text[2], &args.length[2],
                            &args.text[3], &args.length[3], &args.text[4], &args.length[4],
                            &args.text[5], &args.length[5]) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_catalog_run(INTERNAL_FUNCTION_PARAM_PASSTHRU, member, &args);
}

#define QK_CATALOG_FUNCTION(name)                                                \
  PHP_FUNCTION(qk_##name) {                                                      \
    qk_catalog_names_only(INTERNAL_FUNCTION_PARAM_PASSTHRU, &qk_catalog_##name); \
  }

QK_CATALOG_FUNCTION(tables)
QK_CATALOG_FUNCTION(columns)
QK_CATALOG_FUNCTION(columnprivileges)
QK_CATALOG_FUNCTION(foreignkeys)
QK_CATALOG_FUNCTION(primarykeys)
QK_CATALOG_FUNCTION(procedurecolumns)
QK_CATALOG_FUNCTION(procedures)
QK_CATALOG_FUNCTION(tableprivileges)

PHP_FUNCTION(qk_specialcolumns) {
  const qk_catalog_member *member = &qk_catalog_specialcolumns;
  qk_catalog_args args = {};

  if (zend_parse_parameters(ZEND_NUM_ARGS(), member->parse, &args.zlink, &args.number[0],
                            &args.text[0], &args.length[0], &args.text[1], &args.length[1],
                            &args.text[2], &args.length[2], &args.number[1],
                            &args.number[2]) == FAILURE) {
    if (qk_catalog_flags(member) & QK_CATALOG_COUNT_ERROR) {
      zend_wrong_param_count();
    }
    QK_PARSE_FAILED();
  }
  qk_catalog_run(INTERNAL_FUNCTION_PARAM_PASSTHRU, member, &args);
}

PHP_FUNCTION(qk_statistics) {
  const qk_catalog_member *member = &qk_catalog_statistics;
  qk_catalog_args args = {};

  if (zend_parse_parameters(ZEND_NUM_ARGS(), member->parse, &args.zlink, &args.text[0],
                            &args.length[0], &args.text[1], &args.length[1], &args.text[2],
                            &args.length[2], &args.number[0], &args.number[1]) == FAILURE) {
    QK_PARSE_FAILED();
  }
  qk_catalog_run(INTERNAL_FUNCTION_PARAM_PASSTHRU, member, &args);
}

PHP_FUNCTION(qk_tablename) {
  zend_long index;
  qk_result_set *result = qk_result_index_args(INTERNAL_FUNCTION_PARAM_PASSTHRU, &index);
  if (!result) {
    return; /* answered: no value after a count error, FALSE after a failed look-up */
  }
  if (result->column_count != 5 || !result->columns ||
      zend_binary_strcasecmp(result->columns[2].name, strlen(result->columns[2].name), "TABLE_NAME",
                             sizeof("TABLE_NAME") - 1) != 0) {
    php_error_docref(NULL, E_WARNING, "Table name missing from resultset!");
    RETURN_FALSE;
  }
  /* The cursor moves one row per call; the index is not a position. */
  qcl_return_code rc = QCL(qcl_fetch_scroll)(result->stmt, ZSQL_FETCH_NEXT,
                                             (qcl_length)((zend_ulong)index + 1), NULL);
  if (!QCL_SUCCEEDED(rc)) {
    qk_error_fetch(result->link, result->stmt, "qk_fetch_scroll");
    RETURN_FALSE;
  }
  const qk_result_column *col = &result->columns[2];
  if (col->sql_type == ZSQL_VARCHAR && col->length != ZSQL_NULL_DATA && col->buffer) {
    RETURN_STRINGL(col->buffer, strnlen(col->buffer, (size_t)col->buffer_size));
  }
  RETURN_NULL();
}
