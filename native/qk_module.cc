// The frame of the qk extension: module entry, function table, globals,
// settings with their display callbacks, constants, resource types,
// lifecycle hooks and the information page.
#include "php_qk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "php_globals.h"

#if QK_PHP8
#include "qk_arginfo.h"
#else
#include "qk_arginfo7.h"
#endif

extern "C" {

/* The globals record: qk_globals (NTS) or qk_globals_id (TS), exported. */
QK_EXPORT ZEND_DECLARE_MODULE_GLOBALS(qk)

int le_qk_result;
int le_qk_link;
int le_qk_plink;

#if !QK_PHP8
qk_text_to_double_fn qk_text_to_double;
qk_text_to_int64_fn qk_text_to_int64;
#endif

}  // extern "C"

/* The hooks' result type: int up to 8.0, zend_result afterwards. */
typedef decltype(qk_module_entry.module_startup_func(0, 0)) qk_hook_result;

/* ---- display callbacks ------------------------------------------------ */

/* The value to show: the configured one when it is asked for and the
 * setting was changed at run time, else the current one. */
static const char *qk_ini_shown_value(zend_ini_entry *entry, int type) {
  zend_string *value = (type == ZEND_INI_DISPLAY_ORIG && entry->modified) ? entry->orig_value
                                                                         : entry->value;
  return value ? ZSTR_VAL(value) : NULL;
}

static ZEND_INI_DISP(qk_display_unlimited) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value == NULL) return;
  if (atoi(value) == -1)
    PUTS("Unlimited");
  else
    PUTS(value);
}

static ZEND_INI_DISP(qk_display_secret) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value != NULL)
    PUTS("********");
  else if (PG(html_errors))
    PUTS("<i>no value</i>");
  else
    PUTS("no value");
}

static ZEND_INI_DISP(qk_display_binmode) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value == NULL) return;
  switch (atoi(value)) {
    case 0: PUTS("passthru"); break;
    case 1: PUTS("return as is"); break;
    case 2: PUTS("return as char"); break;
    default: break;
  }
}

static ZEND_INI_DISP(qk_display_lrl) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value == NULL) return;
  if (atoi(value) > 0)
    php_printf("return up to %s bytes", value);
  else
    PUTS("Passthru");
}

#if QK_PHP8
static ZEND_INI_DISP(qk_display_cursortype) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value == NULL) return;
  switch (atoi(value)) {
    case ZSQL_CURSOR_FORWARD_ONLY: PUTS("Forward Only cursor"); break;
    case ZSQL_CURSOR_KEYSET_DRIVEN: PUTS("Keyset driven cursor"); break;
    case ZSQL_CURSOR_DYNAMIC: PUTS("Dynamic cursor"); break;
    case ZSQL_CURSOR_STATIC: PUTS("Static cursor"); break;
    default: php_printf("Unknown cursor model %s", value); break;
  }
}
#endif

/* ---- settings ----------------------------------------------------------- */

PHP_INI_BEGIN()
  STD_PHP_INI_ENTRY_EX("qk.allow_persistent", "1", PHP_INI_SYSTEM, OnUpdateLong,
                       allow_persistent, zend_qk_globals, qk_globals,
                       zend_ini_boolean_displayer_cb)
  STD_PHP_INI_ENTRY_EX("qk.max_persistent", "-1", PHP_INI_SYSTEM, OnUpdateLong,
                       max_persistent, zend_qk_globals, qk_globals, qk_display_unlimited)
  STD_PHP_INI_ENTRY_EX("qk.max_links", "-1", PHP_INI_SYSTEM, OnUpdateLong, max_links,
                       zend_qk_globals, qk_globals, qk_display_unlimited)
  STD_PHP_INI_ENTRY("qk.default_host", NULL, PHP_INI_ALL, OnUpdateString, default_host,
                    zend_qk_globals, qk_globals)
  STD_PHP_INI_ENTRY("qk.default_db", NULL, PHP_INI_ALL, OnUpdateString, default_db,
                    zend_qk_globals, qk_globals)
  STD_PHP_INI_ENTRY("qk.default_user", NULL, PHP_INI_ALL, OnUpdateString, default_user,
                    zend_qk_globals, qk_globals)
  STD_PHP_INI_ENTRY_EX("qk.default_pw", NULL, PHP_INI_ALL, OnUpdateString, default_pw,
                       zend_qk_globals, qk_globals, qk_display_secret)
  STD_PHP_INI_ENTRY_EX("qk.defaultlrl", "4096", PHP_INI_ALL, OnUpdateLong, defaultlrl,
                       zend_qk_globals, qk_globals, qk_display_lrl)
  STD_PHP_INI_ENTRY_EX("qk.defaultbinmode", "1", PHP_INI_ALL, OnUpdateLong, defaultbinmode,
                       zend_qk_globals, qk_globals, qk_display_binmode)
  STD_PHP_INI_ENTRY_EX("qk.port", "5236", PHP_INI_ALL, OnUpdateLong, port, zend_qk_globals,
                       qk_globals, qk_display_secret)
  STD_PHP_INI_ENTRY_EX("qk.connect_timeout", "0", PHP_INI_ALL, OnUpdateLong, connect_timeout,
                       zend_qk_globals, qk_globals, qk_display_secret)
  STD_PHP_INI_ENTRY_EX("qk.check_persistent", "1", PHP_INI_SYSTEM, OnUpdateLong,
                       check_persistent, zend_qk_globals, qk_globals,
                       zend_ini_boolean_displayer_cb)
#if QK_PHP8
  STD_PHP_INI_ENTRY_EX("qk.default_cursortype", "3", PHP_INI_ALL, OnUpdateLong,
                       default_cursortype, zend_qk_globals, qk_globals, qk_display_cursortype)
#else
  STD_PHP_INI_ENTRY_EX("qk.fetch_number", "-1", PHP_INI_SYSTEM, OnUpdateLong, fetch_number,
                       zend_qk_globals, qk_globals, qk_display_unlimited)
#endif
PHP_INI_END()

/* ---- function table ------------------------------------------------------ */

#if QK_PHP8
/* The PHP 8 builds use the table generated with their declarations
 * (ext_functions in qk_arginfo.h), in declaration order. */
#define qk_functions ext_functions
#else
static const zend_function_entry qk_functions[] = {
  PHP_FE(qk_affected_rows, arginfo7_qk_affected_rows)
  PHP_FE(qk_autocommit, arginfo7_qk_autocommit)
  PHP_FE(qk_binmode, arginfo7_qk_binmode)
  PHP_FE(qk_close, arginfo7_qk_close)
  PHP_FE(qk_close_all, arginfo7_qk_close_all)
  PHP_FE(qk_columns, arginfo7_qk_columns)
  PHP_FE(qk_commit, arginfo7_qk_commit)
  PHP_FE(qk_connect, arginfo7_qk_connect)
  PHP_FE(qk_cursor, arginfo7_qk_cursor)
  PHP_FE(qk_execute, arginfo7_qk_execute)
  PHP_FE(qk_error, arginfo7_qk_error)
  PHP_FE(qk_errormsg, arginfo7_qk_errormsg)
  PHP_FE(qk_exec, arginfo7_qk_exec)
  PHP_FE(qk_fetch_array, arginfo7_qk_fetch_array)
  PHP_FE(qk_fetch_object, arginfo7_qk_fetch_object)
  PHP_FE(qk_fetch_row, arginfo7_qk_fetch_row)
  PHP_FE(qk_fetch_into, arginfo7_qk_fetch_into)
  PHP_FE(qk_fetch_field, arginfo7_qk_fetch_field)
  PHP_FE(qk_field_len, arginfo7_qk_field_len)
  PHP_FE(qk_field_scale, arginfo7_qk_field_scale)
  PHP_FE(qk_field_name, arginfo7_qk_field_name)
  PHP_FE(qk_field_type, arginfo7_qk_field_type)
  PHP_FE(qk_field_num, arginfo7_qk_field_num)
  PHP_FE(qk_free_result, arginfo7_qk_free_result)
  PHP_FE(qk_insert_id, arginfo7_qk_insert_id)
  PHP_FE(qk_longreadlen, arginfo7_qk_longreadlen)
  PHP_FE(qk_next_result, arginfo7_qk_next_result)
  PHP_FE(qk_num_fields, arginfo7_qk_num_fields)
  PHP_FE(qk_num_rows, arginfo7_qk_num_rows)
  PHP_FE(qk_pconnect, arginfo7_qk_pconnect)
  PHP_FE(qk_prepare, arginfo7_qk_prepare)
  PHP_FE(qk_result, arginfo7_qk_result)
  PHP_FE(qk_result_all, arginfo7_qk_result_all)
  PHP_FE(qk_rollback, arginfo7_qk_rollback)
  PHP_FE(qk_setoption, arginfo7_qk_setoption)
  PHP_FE(qk_specialcolumns, arginfo7_qk_specialcolumns)
  PHP_FE(qk_statistics, arginfo7_qk_statistics)
  PHP_FE(qk_tables, arginfo7_qk_tables)
  PHP_FE(qk_primarykeys, arginfo7_qk_primarykeys)
  PHP_FE(qk_columnprivileges, arginfo7_qk_columnprivileges)
  PHP_FE(qk_tableprivileges, arginfo7_qk_tableprivileges)
  PHP_FE(qk_foreignkeys, arginfo7_qk_foreignkeys)
  PHP_FE(qk_procedures, arginfo7_qk_procedures)
  PHP_FE(qk_procedurecolumns, arginfo7_qk_procedurecolumns)
  PHP_FALIAS(qk_do, qk_exec, arginfo7_qk_do)
  PHP_FALIAS(qk_field_precision, qk_field_len, arginfo7_qk_field_precision)
  PHP_FE(qk_list_fields, arginfo7_qk_list_fields)
  PHP_FE(qk_tablename, arginfo7_qk_tablename)
  PHP_FE(qk_field_table, arginfo7_qk_field_table)
  PHP_FE(qk_field_flags, arginfo7_qk_field_flags)
  PHP_FE(qk_get_server_info, arginfo7_qk_get_server_info)
  PHP_FE(qk_escape_string, arginfo7_qk_escape_string)
  PHP_FE(qk_ping, arginfo7_qk_ping)
  PHP_FE(qk_set_object_name_case, arginfo7_qk_set_object_name_case)
  PHP_FALIAS(qk_fetch_assoc, qk_fetch_array, arginfo7_qk_fetch_assoc)
  PHP_FE(qk_select_db, arginfo7_qk_select_db)
  PHP_FE_END
};
#endif

/* ---- lifecycle ------------------------------------------------------------ */

static void qk_globals_ctor(zend_qk_globals *globals) {
#if defined(ZTS) && defined(COMPILE_DL_QK)
  ZEND_TSRMLS_CACHE_UPDATE();
#endif
  memset(globals, 0, sizeof(*globals));
  globals->num_persistent = 0;
}

static void qk_register_constants(int module_number) {
  REGISTER_STRING_CONSTANT("QK_TYPE", (char *)QK_PLATFORM_TYPE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("QK_BINMODE_PASSTHRU", QK_BINMODE_PASSTHRU, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("QK_BINMODE_RETURN", QK_BINMODE_RETURN, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("QK_BINMODE_CONVERT", QK_BINMODE_CONVERT, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_CHAR", ZSQL_CHAR, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_VARCHAR", ZSQL_VARCHAR, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_CLOB", ZSQL_CLOB, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_DECIMAL", ZSQL_DECIMAL, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_BIT", ZSQL_BIT, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_TINYINT", ZSQL_TINYINT, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_SMALLINT", ZSQL_SMALLINT, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_INTEGER", ZSQL_INTEGER, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_BIGINT", ZSQL_BIGINT, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_FLOAT", ZSQL_FLOAT, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_DOUBLE", ZSQL_DOUBLE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_BINARY", ZSQL_BINARY, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_VARBINARY", ZSQL_VARBINARY, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_BLOB", ZSQL_BLOB, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_DATE", ZSQL_DATE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_TIME", ZSQL_TIME, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_TIMESTAMP", ZSQL_TIMESTAMP, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_BEST_ROWID", ZSQL_BEST_ROWID, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_ROWVER", ZSQL_ROWVER, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_SCOPE_CURROW", ZSQL_SCOPE_CURROW, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_NO_NULLS", ZSQL_NO_NULLS, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_NULLABLE", ZSQL_NULLABLE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_INDEX_UNIQUE", ZSQL_INDEX_UNIQUE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_INDEX_ALL", ZSQL_INDEX_ALL, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_ENSURE", ZSQL_ENSURE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_QUICK", ZSQL_QUICK, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_INDEX_UNIQUE", ZSQL_INDEX_UNIQUE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_INDEX_ALL", ZSQL_INDEX_ALL, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_ENSURE", ZSQL_ENSURE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_QUICK", ZSQL_QUICK, CONST_CS | CONST_PERSISTENT);
}

#if !QK_PHP8
/* Binds the two numeric conversion routines of the PHP 7 builds: text to
 * double from libqkutl.so, or in its place from libqkcalc.so, and text to
 * 64-bit integer from libqkdta.so. 0 when both are bound, -1 otherwise. */
static int qk_load_conversions(void) {
  void *to_double = qk_load_entry_point("libqkutl.so", "utl_digit_from_char");
  if (to_double == NULL) {
    to_double = qk_load_entry_point("libqkcalc.so", "qk_double_from_char");
    if (to_double == NULL) return -1;
  }
  void *to_int64 = qk_load_entry_point("libqkdta.so", "str2int64_directly");
  if (to_int64 == NULL) return -1;
  qk_text_to_double = reinterpret_cast<qk_text_to_double_fn>(to_double);
  qk_text_to_int64 = reinterpret_cast<qk_text_to_int64_fn>(to_int64);
  return 0;
}
#endif

static qk_hook_result qk_module_startup(int type, int module_number) {
#if PHP_VERSION_ID >= 80200
  zend_register_ini_entries_ex(ini_entries, module_number, type);
#else
  zend_register_ini_entries(ini_entries, module_number);
#endif

  le_qk_result = zend_register_list_destructors_ex(qk_result_dtor, NULL, "qk result",
                                                   module_number);
  le_qk_link = zend_register_list_destructors_ex(qk_link_dtor, NULL, "qk link", module_number);
  le_qk_plink = zend_register_list_destructors_ex(NULL, qk_plink_dtor, "qk link persistent",
                                                  module_number);

  qk_register_constants(module_number);

  if (qk_load_client_library() != 0) return FAILURE;
#if !QK_PHP8
  if (qk_load_conversions() != 0) return FAILURE;
#endif
  return SUCCESS;
}

static qk_hook_result qk_module_shutdown(int type, int module_number) {
#if PHP_VERSION_ID >= 80200
  zend_unregister_ini_entries_ex(module_number, type);
#else
  zend_unregister_ini_entries(module_number);
#endif
  return SUCCESS;
}

static qk_hook_result qk_request_startup(int type, int module_number) {
#if defined(ZTS) && defined(COMPILE_DL_QK)
  ZEND_TSRMLS_CACHE_UPDATE();
#endif
  QK_G(num_links) = QK_G(num_persistent);
  QK_G(last_link_id) = -1;
  memset(QK_G(error_code), 0, sizeof(QK_G(error_code)));
  memset(QK_G(error_message), 0, sizeof(QK_G(error_message)));
  return SUCCESS;
}

static qk_hook_result qk_request_shutdown(int type, int module_number) {
  return SUCCESS;
}

static void qk_module_info(zend_module_entry *zend_module) {
  char buffer[32];

  php_info_print_table_start();
  php_info_print_table_header(2, "QK Support", "enabled");
  snprintf(buffer, sizeof(buffer), "%lld", (long long)QK_G(num_persistent));
  php_info_print_table_row(2, "Active Persistent Links", buffer);
  snprintf(buffer, sizeof(buffer), "%lld", (long long)QK_G(num_links));
  php_info_print_table_row(2, "Active Links", buffer);
  php_info_print_table_row(2, "QK library", QK_PLATFORM_TYPE);
  php_info_print_table_end();

  DISPLAY_INI_ENTRIES();
}

/* ---- module entry ------------------------------------------------------------ */

extern "C" {

zend_module_entry qk_module_entry = {
  STANDARD_MODULE_HEADER,
  QK_MODULE_NAME,
  qk_functions,
  qk_module_startup,
  qk_module_shutdown,
  qk_request_startup,
  qk_request_shutdown,
  qk_module_info,
  PHP_QK_VERSION,
  PHP_MODULE_GLOBALS(qk),
  (void (*)(void *))qk_globals_ctor,
  NULL,
  NULL,
  STANDARD_MODULE_PROPERTIES_EX
};

}  // extern "C"

#ifdef COMPILE_DL_QK
#ifdef ZTS
ZEND_TSRMLS_CACHE_DEFINE()
#endif
ZEND_GET_MODULE(qk)
#endif
