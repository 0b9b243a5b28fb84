/*
 * qk_build.h - what sets one build family of the extension apart.
 *
 * The extension is built in two families: the PHP 8 builds (8.0 to 8.3) and
 * the PHP 7 builds (7.0 to 7.4), which behave differently in many small
 * ways. The code in native/ is common to both and never asks which family it
 * is built for. Each family has its folder, native/php8/ or native/php7/,
 * and build/modules.cmake compiles exactly one of the two with the common
 * code, chosen once by the engine's major version. The folder holds:
 *
 *   qk_build.cc   the module entry (its name and function table), what its
 *                 declarations register at start-up, the family's own
 *                 setting and qk_build, the table below: every behaviour
 *                 difference as a value;
 *   qk_shapes.cc  the few functions whose form follows the engine family's
 *                 interface (argument parsing with that family's rules, the
 *                 warning of a failed client call);
 *   its function declarations (php8: qk.stub.php and the qk_arginfo.h that
 *                 gen_stub makes from it; php7: qk_arginfo.h by hand).
 *
 * Differences between engine lines within a family (7.0 against 7.4, 8.0
 * against 8.2) are engine API differences: they are bridged in
 * engine/qk_compat.h, the only place with PHP_VERSION_ID besides the
 * generated php8/qk_arginfo.h.
 */
#ifndef QK_BUILD_H
#define QK_BUILD_H

/* Flags of catalog members (qk_catalog.cc) that a family may apply: a
 * member's build_flags take effect where qk_build.catalog.member_flags has
 * them. */
#define QK_CATALOG_IGNORE_CATALOG 0x01 /* the catalog name always goes as no text */
#define QK_CATALOG_EMPTY_IS_NULL  0x10 /* an empty name goes as no text */
#define QK_CATALOG_ONE_OR_ALL     0x20 /* only the link, or every argument */
#define QK_CATALOG_COUNT_ERROR    0x40 /* refused arguments end with the count error */

/* The behaviour differences of a build family, grouped by the unit that
 * reads them. Texts marked "format" are printf formats that receive the
 * arguments named in their comment (a family's format may leave some
 * unused). A NULL text means the family does not do that at all. */
typedef struct qk_build_table {
  /* Error capture (qk_error.cc). */
  struct {
    const char *error_args;        /* parse specifier of qk_error and qk_errormsg */
  } error;

  /* Links (qk_link.cc). */
  struct {
    bool reuses_links;             /* qk_connect returns the request's open link of the same arguments */
    bool port_from_setting;        /* a data source without a port logs in on qk.port (else no port is set) */
    int32_t timeout_attribute;     /* the connection attribute that carries qk.connect_timeout */
    bool key_has_cursor_option;    /* a link's key also holds qk_connect's fourth argument */
    const char *invalid_schema;    /* warning for a data source whose schema cannot be used */
  } link;

  /* Statements (qk_statement.cc). */
  struct {
    bool cursor_type_setting;      /* statements take qk.default_cursortype (else a dynamic cursor) */
    const char *exec_args;         /* parse specifier of qk_exec: link, query[, flags] */
    const char *empty_query;       /* warning for an empty text given to qk_exec */
    const char *no_params_given;   /* warning for qk_execute without its array */
    size_t cursor_message_size;    /* buffer for the diagnostic of a failed qk_cursor */
    const char *cursor_operation;  /* operation named to qk_warn_sql_error by qk_cursor */
  } statement;

  /* Results (qk_result.cc). */
  struct {
    bool narrow_counters;          /* binmode and fetched_rows keep only 32 bits */
    bool display_size_with_info;   /* a display size reported with success-with-info counts */
    bool octet_length_first;       /* CHAR and VARCHAR are sized by their octet length first */
  } result;

  /* Row fetching (qk_fetch.cc). */
  struct {
    bool typed_numbers;            /* numeric columns come back as integers and floats */
    int16_t into_char_type;        /* transfer type of long character data in qk_fetch_into */
    const char *into_args;         /* parse specifier of qk_fetch_into: result, array[, row] */
    const char *row_args;          /* parse specifier of qk_fetch_row: result[, row[, row is null]] */
  } fetch;

  /* Field metadata (qk_field.cc). */
  struct {
    uint16_t precision_attribute;  /* column attribute read by qk_field_len and qk_field_precision */
    uint16_t scale_attribute;      /* column attribute read by qk_field_scale */
    size_t type_name_size;         /* buffer for the type name of qk_field_type */
    bool number_checked_first;     /* a field number below 1 is refused before the result is looked at */
    bool type_after_name;          /* qk_fetch_field gives "type" right after "name" (else after "table") */
    bool table_count_false;        /* qk_field_table answers a wrong argument count with FALSE alone */
  } field;

  /* Single fields and the HTML table (qk_output.cc). */
  struct {
    bool strict_read_codes;        /* a read answered by a code other than data or error warns and fails */
    bool fetch_scroll;             /* rows are moved with qcl_fetch_scroll (else qcl_fetch) */
  } output;

  /* Transactions and options (qk_transaction.cc). */
  struct {
    const char *autocommit_get;    /* operation named when autocommit cannot be read */
    const char *autocommit_set;    /* operation named when autocommit cannot be set */
  } transaction;

  /* Server utilities (qk_server.cc). */
  struct {
    bool escape_count_error;       /* qk_escape_string answers refused arguments with a count error */
  } server;

  /* Catalog functions (qk_catalog.cc). */
  struct {
    const char *pattern_args_3;    /* parse specifier: link[, three names] */
    const char *pattern_args_4;    /* parse specifier: link[, four names] */
    unsigned member_flags;         /* the catalog members' build-dependent flags this family applies */
    bool error_on_connection;      /* a failed catalog call reads the connection's diagnostic */
  } catalog;

  /* Argument values refused by qk_refuse_argument: a ValueError's text
   * after "Argument #n ($name) " in the PHP 8 builds, a whole warning in the
   * PHP 7 builds. */
  struct {
    const char *null_byte_query;   /* a statement text with a zero byte */
    const char *null_byte_login;   /* format: (const char *what: "data source", "user name", "password") */
    const char *null_byte_escape;  /* qk_escape_string */
    const char *long_read_length;  /* format: (int largest) */
    const char *field_number;      /* a field number below 1 */
    const char *option_type;       /* qk_setoption's kind other than 1 and 2 */
    const char *catalog_name;      /* format: (int argument number) */
  } refusal;
} qk_build_table;

/* The table of the family this module is built for. */
extern const qk_build_table qk_build;

/* The family's own setting (qk.default_cursortype or qk.fetch_number),
 * registered after the settings that every build has. */
extern const zend_ini_entry_def qk_build_settings[];

/* Registers what the family's declarations add to its functions once they
 * are registered (the PHP 8 builds: parameter attributes), at start-up. */
void qk_register_build_symbols(int module_number);

/* ---- qk_shapes.cc of each family ---------------------------------------- */

/* Raises the warning of a failed client call: the native code's text, the
 * message and the operation (NULL when there is none), in the family's
 * words. */
void qk_warn_sql_error(const char *code, const char *message, const char *operation);

/* qk_result's arguments: the result and the field, by name (*name set) or by
 * number. false when the engine refused them (QK_PARSE_FAILED). */
bool qk_result_field_args(INTERNAL_FUNCTION_PARAMETERS, zval **zresult, zend_string **name,
                          zend_long *number);

/* qk_autocommit's arguments: the link and, when given, the new setting.
 * false when the engine refused them. */
bool qk_autocommit_args(INTERNAL_FUNCTION_PARAMETERS, zval **zlink, bool *enable);

/* The array that qk_fetch_into fills, made in the variable its caller gave
 * by reference; NULL when the engine refused to assign it (an exception). */
zval *qk_fetch_into_target(zval *target);

#endif /* QK_BUILD_H */
