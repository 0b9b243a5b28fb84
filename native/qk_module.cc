// The frame of the qk extension: globals, the settings every build has
// with their display callbacks, constants, resource types, lifecycle hooks
// and the information page. Each build family's qk_build.cc holds the
// module entry (name and function table) and the family's own setting.
#include "php_qk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "php_globals.h"

extern "C" {

/* The globals record: qk_globals (NTS) or qk_globals_id (TS), exported. */
QK_EXPORT ZEND_DECLARE_MODULE_GLOBALS(qk)

int le_qk_result;
// Set by the module start hook below. A plain link's destructor runs when that resource is freed.
// A persistent link's destructor sits in the second slot, so it runs only when the persistent list
// is torn down.
int le_qk_link;
int le_qk_plink;

// Bound by qk_load_conversions during module start, which runs only when
// qk_build.fetch.typed_numbers is set. Static storage leaves both null until then.
qk_text_to_double_fn qk_text_to_double;
qk_text_to_int64_fn qk_text_to_int64;

}  // extern "C"

/* ---- display callbacks ------------------------------------------------ */

/* The value to show: the configured one when it is asked for and the
 * setting was changed at run time, else the current one. */
const char *qk_ini_shown_value(zend_ini_entry *entry, int type) {
  zend_string *value = (type == ZEND_INI_DISPLAY_ORIG && entry->modified) ? entry->orig_value
                                                                         : entry->value;
  // A setting with no value yields NULL. The callbacks below then print nothing, except the secret
  // display, which prints a "no value" text.
  return value ? ZSTR_VAL(value) : NULL;
}

ZEND_INI_DISP(qk_display_unlimited) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value == NULL) return;
  // Only a value that atoi reads as -1 becomes "Unlimited". Any other text, such as "25" or a
  // non-number that atoi reads as 0, is printed exactly as configured.
  if (atoi(value) == -1)
    PUTS("Unlimited");
  else
    PUTS(value);
}

static ZEND_INI_DISP(qk_display_secret) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  // Any set value, even "0", shows as eight asterisks. qk.port and qk.connect_timeout use this
  // display too, so the default port "5236" appears as ******** on the information page.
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
  // Only 0, 1 and 2 have a label, and the default "1" shows as "return as is". Any other number
  // prints nothing.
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
  // The default "4096" shows as "return up to 4096 bytes". Zero or any negative value shows as
  // "Passthru".
  if (atoi(value) > 0)
    php_printf("return up to %s bytes", value);
  else
    PUTS("Passthru");
}

/* ---- settings ----------------------------------------------------------- */

/* The settings of every build; the family's own follows (qk_build_settings).
 * qk.default_db is shown, never read: it has no field. */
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
  PHP_INI_ENTRY("qk.default_db", NULL, PHP_INI_ALL, NULL)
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
PHP_INI_END()

/* ---- lifecycle ------------------------------------------------------------ */

void qk_globals_ctor(zend_qk_globals *globals) {
#if defined(ZTS) && defined(COMPILE_DL_QK)
  // In a thread-safe shared build, the module's cached thread resource pointer is refreshed before
  // this thread touches its globals.
  ZEND_TSRMLS_CACHE_UPDATE();
#endif
  // Every field starts at zero, including the link counters and the error code and message
  // buffers.
  memset(globals, 0, sizeof(*globals));
  globals->num_persistent = 0;
}

static void qk_register_constants(int module_number) {
  // CONST_CS makes each name case-sensitive, and CONST_PERSISTENT keeps the constant for the
  // process rather than for one request.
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
  // These four SQL_ names carry the same values as the ZSQL_ names registered just after, so
  // scripts may use either spelling.
  REGISTER_LONG_CONSTANT("SQL_INDEX_UNIQUE", ZSQL_INDEX_UNIQUE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_INDEX_ALL", ZSQL_INDEX_ALL, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_ENSURE", ZSQL_ENSURE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("SQL_QUICK", ZSQL_QUICK, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_INDEX_UNIQUE", ZSQL_INDEX_UNIQUE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_INDEX_ALL", ZSQL_INDEX_ALL, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_ENSURE", ZSQL_ENSURE, CONST_CS | CONST_PERSISTENT);
  REGISTER_LONG_CONSTANT("ZSQL_QUICK", ZSQL_QUICK, CONST_CS | CONST_PERSISTENT);
}

/* Binds the two numeric conversion routines of typed numbers: text to
 * double from libqkutl.so, or in its place from libqkcalc.so, and text to
 * 64-bit integer from libqkdta.so. 0 when both are bound, -1 otherwise. */
static int qk_load_conversions(void) {
  // The double conversion has a fallback library that is tried when the first lookup fails. The
  // 64-bit conversion has none, so a missing entry there fails the whole load.
  void *to_double = qk_load_entry_point("libqkutl.so", "utl_digit_from_char");
  if (to_double == NULL) {
    to_double = qk_load_entry_point("libqkcalc.so", "qk_double_from_char");
    if (to_double == NULL) return -1;
  }
  void *to_int64 = qk_load_entry_point("libqkdta.so", "str2int64_directly");
  if (to_int64 == NULL) return -1;
  // Both globals are written only after both lookups succeed, so a failed load leaves them as they
  // were.
  qk_text_to_double = reinterpret_cast<qk_text_to_double_fn>(to_double);
  qk_text_to_int64 = reinterpret_cast<qk_text_to_int64_fn>(to_int64);
  return 0;
}

/* The record of the module's calls is the thread's, as the signal mask is
 * (php_qk.h). */
static thread_local qk_timer_guard qk_timer;

// Each thread gets its own guard, because the variable is thread_local.
qk_timer_guard *qk_module_timer(void) { return &qk_timer; }

ZEND_MINIT_FUNCTION(qk) {
  // The common settings are registered first, then the build family's own table.
  qk_register_settings(ini_entries, module_number, type);
  qk_register_settings(qk_build_settings, module_number, type);

  le_qk_result = zend_register_list_destructors_ex(QK_TIMED(qk_result_dtor), NULL, "qk result",
                                                   module_number);
  le_qk_link = zend_register_list_destructors_ex(QK_TIMED(qk_link_dtor), NULL, "qk link", module_number);
  // The persistent destructor goes in the persistent slot and the plain one is NULL, the reverse
  // of the two types above.
  le_qk_plink = zend_register_list_destructors_ex(NULL, QK_TIMED(qk_plink_dtor), "qk link persistent",
                                                  module_number);

  qk_register_constants(module_number);
  qk_register_build_symbols(module_number);

  // The || short-circuits: when the client library fails, the conversions are not tried. When
  // typed numbers are off, the conversions are never loaded at all.
  if (qk_load_client_library() != 0 || (qk_build.fetch.typed_numbers && qk_load_conversions() != 0)) {
    // The engine then refuses the module; this says which library and why.
    qk_refuse_start(qk_module_entry.name, qk_load_error());
    return FAILURE;
  }
  return SUCCESS;
}

ZEND_MSHUTDOWN_FUNCTION(qk) {
  qk_unregister_settings(module_number, type);
  return SUCCESS;
}

ZEND_RINIT_FUNCTION(qk) {
#if defined(ZTS) && defined(COMPILE_DL_QK)
  ZEND_TSRMLS_CACHE_UPDATE();
#endif
  // Plain links do not outlive a request, so each request starts counting from the persistent
  // links that are still open.
  QK_G(num_links) = QK_G(num_persistent);
  // Clearing both buffers keeps one request from seeing the error code or message left by the
  // previous request in the same process or thread.
  memset(QK_G(error_code), 0, sizeof(QK_G(error_code)));
  memset(QK_G(error_message), 0, sizeof(QK_G(error_message)));
  // The flag 1 marks the start of a request, and the shutdown hook passes 0 at its end.
  if (QK_TIMER_JUMPS) qk_timer_guard_request(qk_module_timer(), 1);
  return SUCCESS;
}

ZEND_RSHUTDOWN_FUNCTION(qk) {
  // Where the engine's timer jumps, run as one of the module's calls: a
  // time-out that falls due here is dropped, never delivered half-way.
  if (QK_TIMER_JUMPS) qk_module_timer()->depth++;
  // Persistent links are handled while the raised depth is in effect, so a time-out falling due
  // during this work is dropped rather than cutting it short.
  qk_plinks_end_request();
  if (QK_TIMER_JUMPS) qk_timer_guard_request(qk_module_timer(), 0);
  return SUCCESS;
}

ZEND_MINFO_FUNCTION(qk) {
  // Thirty-two bytes hold any long long in decimal, which is at most twenty characters with the
  // sign.
  char buffer[32];

  php_info_print_table_start();
  php_info_print_table_header(2, "QK Support", "enabled");
  // Both counts are cast to long long so that they match %lld whatever their declared type.
  snprintf(buffer, sizeof(buffer), "%lld", (long long)QK_G(num_persistent));
  php_info_print_table_row(2, "Active Persistent Links", buffer);
  snprintf(buffer, sizeof(buffer), "%lld", (long long)QK_G(num_links));
  php_info_print_table_row(2, "Active Links", buffer);
  php_info_print_table_row(2, "QK library", QK_PLATFORM_TYPE);
  php_info_print_table_end();

  // The module's settings are printed through the display callbacks above, which is why the
  // password, port and time-out appear masked.
  DISPLAY_INI_ENTRIES();
}

#ifdef COMPILE_DL_QK
#ifdef ZTS
// This defines the thread-local cache slot that ZEND_TSRMLS_CACHE_UPDATE fills in the globals
// constructor and at each request start.
ZEND_TSRMLS_CACHE_DEFINE()
#endif
ZEND_GET_MODULE(qk)
#endif
