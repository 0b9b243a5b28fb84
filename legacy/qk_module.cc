// Module entry, function table, settings and their displayers, constants,
// resource types, globals, the lifecycle hooks and the information page.
#include "php_qk_legacy.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ext/standard/info.h"

#ifdef ZTS
ts_rsrc_id qk_globals_id;
#else
QK_EXPORT zend_qk_globals qk_globals;
#endif

int le_qk_legacy_result;
int le_qk_legacy_link;
int le_qk_legacy_plink;

void qk_legacy_result_dtor(zend_rsrc_list_entry *rsrc TSRMLS_DC);
void qk_legacy_link_dtor(zend_rsrc_list_entry *rsrc TSRMLS_DC);
void qk_legacy_plink_dtor(zend_rsrc_list_entry *rsrc TSRMLS_DC);

/* ---- function table ------------------------------------------------------ */

namespace {

struct qk_legacy_handler {
  const char *name;  /* without the prefix */
  void (*handler)(INTERNAL_FUNCTION_PARAMETERS);
};

/* Every handler runs as one of the module's calls: a time-out held back
 * from its first client call on ends the request once it has returned
 * (qk_timer.cc). A handler that bails out (a fatal error) holds nothing back
 * any more. */
template <void (*handler)(INTERNAL_FUNCTION_PARAMETERS)>
using qk_legacy_timed = qk_timer_guarded<void (*)(INTERNAL_FUNCTION_PARAMETERS), handler, qk_legacy_timer, false>;

#define QK_LEGACY_HANDLER(name) {#name, qk_legacy_timed<ZEND_FN(qk_##name)>::call},
const qk_legacy_handler qk_legacy_handlers[] = {QK_LEGACY_FUNCTIONS(QK_LEGACY_HANDLER)};
#undef QK_LEGACY_HANDLER

const size_t qk_legacy_handler_count = sizeof(qk_legacy_handlers) / sizeof(qk_legacy_handlers[0]);
const size_t qk_legacy_name_size = 32;

/* The build's table, made once from the handlers and the build's names:
 * the prefix, and no autocommit function where the build has none. */
zend_function_entry qk_legacy_functions[qk_legacy_handler_count + 1];
char qk_legacy_function_names[qk_legacy_handler_count][qk_legacy_name_size];

void qk_legacy_make_function_table(void) {
  size_t n = 0;
  for (size_t i = 0; i < qk_legacy_handler_count; i++) {
    const qk_legacy_handler &h = qk_legacy_handlers[i];
    if (!qk_legacy_this_build.has_autocommit && strcmp(h.name, "autocommit") == 0) continue;
    snprintf(qk_legacy_function_names[n], qk_legacy_name_size, "%s_%s",
             qk_legacy_this_build.function_prefix, h.name);
    zend_function_entry *entry = &qk_legacy_functions[n++];
    memset(entry, 0, sizeof(*entry));
    entry->fname = qk_legacy_function_names[n - 1];
    entry->handler = h.handler;
  }
  memset(&qk_legacy_functions[n], 0, sizeof(qk_legacy_functions[n]));
}

/* ---- displayers ------------------------------------------------------------ */

/* The text a displayer shows: the configuration file's value when the
 * engine asks for it and the entry was changed at run time. */
const char *qk_legacy_display_text(zend_ini_entry *ini_entry, int type) {
  if (type == ZEND_INI_DISPLAY_ORIG && ini_entry->modified) return ini_entry->orig_value;
  return ini_entry->value;
}

void qk_legacy_write(const char *text) {
  TSRMLS_FETCH();
  QK_LEGACY_WRITE(const_cast<char *>(text), strlen(text));
}

PHP_INI_DISP(qk_legacy_display_unlimited) {
  const char *value = qk_legacy_display_text(ini_entry, type);
  if (value == NULL) return;
  qk_legacy_write(atoi(value) == -1 ? "Unlimited" : value);
}

PHP_INI_DISP(qk_legacy_display_secret) {
  const char *value = qk_legacy_display_text(ini_entry, type);
  qk_legacy_write(value != NULL ? "********" : "<i>no value</i>");
}

PHP_INI_DISP(qk_legacy_display_binmode) {
  const char *value = qk_legacy_display_text(ini_entry, type);
  if (value == NULL) return;
  switch (atoi(value)) {
    case 0: qk_legacy_write("passthru"); break;
    case 1: qk_legacy_write("return as is"); break;
    case 2: qk_legacy_write("return as QK_CHAR"); break;
    default: break;
  }
}

PHP_INI_DISP(qk_legacy_display_lrl) {
  const char *value = qk_legacy_display_text(ini_entry, type);
  if (value == NULL) return;
  if (atoi(value) > 0) {
    qk_legacy_write("return up to ");
    qk_legacy_write(value);
    qk_legacy_write(" bytes");
  } else {
    qk_legacy_write("Passthru");
  }
}

}  // namespace

/* ---- settings -------------------------------------------------------------------- */

PHP_INI_BEGIN()
STD_PHP_INI_BOOLEAN("qk.allow_persistent", "1", PHP_INI_SYSTEM, OnUpdateLong, allow_persistent,
                    zend_qk_globals, qk_globals)
STD_PHP_INI_ENTRY_EX("qk.max_persistent", "-1", PHP_INI_SYSTEM, OnUpdateLong, max_persistent,
                     zend_qk_globals, qk_globals, qk_legacy_display_unlimited)
STD_PHP_INI_ENTRY_EX("qk.max_links", "-1", PHP_INI_SYSTEM, OnUpdateLong, max_links,
                     zend_qk_globals, qk_globals, qk_legacy_display_unlimited)
STD_PHP_INI_ENTRY("qk.default_host", NULL, PHP_INI_ALL, OnUpdateString, default_host,
                  zend_qk_globals, qk_globals)
STD_PHP_INI_ENTRY("qk.default_db", "TAVRIK", PHP_INI_ALL, OnUpdateString, default_db,
                  zend_qk_globals, qk_globals)
STD_PHP_INI_ENTRY("qk.default_user", NULL, PHP_INI_ALL, OnUpdateString, default_user,
                  zend_qk_globals, qk_globals)
STD_PHP_INI_ENTRY_EX("qk.default_pw", NULL, PHP_INI_ALL, OnUpdateString, default_pw,
                     zend_qk_globals, qk_globals, qk_legacy_display_secret)
STD_PHP_INI_ENTRY_EX("qk.connect_timeout", "0", PHP_INI_ALL, OnUpdateLong, connect_timeout,
                     zend_qk_globals, qk_globals, qk_legacy_display_secret)
STD_PHP_INI_ENTRY_EX("qk.port", "5236", PHP_INI_ALL, OnUpdateLong, port, zend_qk_globals,
                     qk_globals, qk_legacy_display_secret)
STD_PHP_INI_ENTRY_EX("qk.defaultlrl", "4096", PHP_INI_ALL, OnUpdateLong, defaultlrl,
                     zend_qk_globals, qk_globals, qk_legacy_display_lrl)
STD_PHP_INI_ENTRY_EX("qk.defaultbinmode", "1", PHP_INI_ALL, OnUpdateLong, defaultbinmode,
                     zend_qk_globals, qk_globals, qk_legacy_display_binmode)
STD_PHP_INI_BOOLEAN("qk.check_persistent", "1", PHP_INI_SYSTEM, OnUpdateLong, check_persistent,
                    zend_qk_globals, qk_globals)
PHP_INI_END()

/* ---- lifecycle ----------------------------------------------------------------------- */

static void qk_legacy_globals_ctor(zend_qk_globals *g TSRMLS_DC) {
  memset(g, 0, sizeof(*g));
  g->port = QK_LEGACY_DEFAULT_PORT;
  g->default_link = -1;
}

static void qk_legacy_register_constants(int module_number TSRMLS_DC) {
  static const struct {
    const char *suffix;
    long value;
  } constants[] = {
      {"LOWERCASE", QK_LEGACY_CASE_LOWER}, {"UPPERCASE", QK_LEGACY_CASE_UPPER},
      {"DONOT", QK_LEGACY_CASE_DONOT},     {"ASSOC", QK_LEGACY_ASSOC},
      {"NUM", QK_LEGACY_NUM},              {"BOTH", QK_LEGACY_BOTH},
      {"CLIENT_COMPRESS", 4},              {"CLIENT_SSL", 5},
      {"CLIENT_INTERACTIVE", 6},           {"CLIENT_IGNORE_SPACE", 7},
  };
  for (const auto &c : constants) {
    char name[64];
    int len = snprintf(name, sizeof(name), "%s_%s", qk_legacy_this_build.constant_prefix, c.suffix);
    zend_register_long_constant(name, (uint)len + 1, c.value, CONST_CS | CONST_PERSISTENT,
                                module_number TSRMLS_CC);
  }
}

static PHP_MINIT_FUNCTION(qk_legacy) {
#ifdef ZTS
  ts_allocate_id(&qk_globals_id, sizeof(zend_qk_globals), (ts_allocate_ctor)qk_legacy_globals_ctor,
                 NULL);
#else
  qk_legacy_globals_ctor(&qk_globals TSRMLS_CC);
#endif
  REGISTER_INI_ENTRIES();
  le_qk_legacy_result = zend_register_list_destructors_ex(
      qk_legacy_result_dtor, NULL, QK_LEGACY_NAME("qk result"), module_number);
  le_qk_legacy_link = zend_register_list_destructors_ex(
      qk_legacy_link_dtor, NULL, QK_LEGACY_NAME("qk link"), module_number);
  le_qk_legacy_plink = zend_register_list_destructors_ex(
      NULL, qk_legacy_plink_dtor, QK_LEGACY_NAME("qk link persistent"), module_number);
  qk_legacy_register_constants(module_number TSRMLS_CC);
  if (qk_load_client_library() == 0) return SUCCESS;
  // The engine then refuses the module; this says which library and why.
  qk_refuse_start(qk_legacy_module_entry.name, qk_load_error());
  return FAILURE;
}

static PHP_MSHUTDOWN_FUNCTION(qk_legacy) {
  UNREGISTER_INI_ENTRIES();
  return SUCCESS;
}

static PHP_RINIT_FUNCTION(qk_legacy) {
  QK_G(default_link) = -1;
  QK_G(num_links) = QK_G(num_persistent);
  QK_G(error_code) = 0;
  memset(QK_G(error_message), 0, sizeof(QK_G(error_message)));
  qk_legacy_timer_request(1 TSRMLS_CC);
  return SUCCESS;
}

/* After this the engine empties and destroys the request's resource list;
 * links ended from then on do not walk it. Persistent links are reset
 * before, while a link closed there can still close its results. */
static PHP_RSHUTDOWN_FUNCTION(qk_legacy) {
  // A time-out that falls due here is dropped, never delivered half-way.
  qk_legacy_timer_enter(TSRMLS_C);
  qk_legacy_plinks_end_request(TSRMLS_C);
  qk_legacy_timer_request(0 TSRMLS_CC);
  return SUCCESS;
}

static PHP_MINFO_FUNCTION(qk_legacy) {
  char count[32];
  php_info_print_table_start();
  php_info_print_table_header(2, "QK Support", "enabled");
  snprintf(count, sizeof(count), "%ld", QK_G(num_persistent));
  php_info_print_table_row(2, "Active Persistent Links", count);
  snprintf(count, sizeof(count), "%ld", QK_G(num_links));
  php_info_print_table_row(2, "Active Links", count);
  php_info_print_table_row(2, "QK library", QK_PLATFORM_TYPE);
  php_info_print_table_end();
  DISPLAY_INI_ENTRIES();
}

zend_module_entry qk_legacy_module_entry = {
    STANDARD_MODULE_HEADER,
    "qk",
    NULL, /* the function table is made by get_module */
    PHP_MINIT(qk_legacy),
    PHP_MSHUTDOWN(qk_legacy),
    PHP_RINIT(qk_legacy),
    PHP_RSHUTDOWN(qk_legacy),
    PHP_MINFO(qk_legacy),
    NULL, /* no version text */
    STANDARD_MODULE_PROPERTIES,
};

extern "C" QK_EXPORT zend_module_entry *get_module(void) {
  if (qk_legacy_module_entry.functions == NULL) {
    qk_legacy_make_function_table();
    qk_legacy_module_entry.functions = qk_legacy_functions;
  }
  return &qk_legacy_module_entry;
}
