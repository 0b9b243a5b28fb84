// Module "PDO_QK": registers the driver "qk" with the PDO layer, declares its
// driver-option constants on the PDO class and binds the outside libraries.
#include "php_pdo_qk_int.h"

pdo_qk_lex_rewrite_fn qk_lex_rewrite = nullptr;

static pdo_driver_t pdo_qk_driver = {PDO_DRIVER_HEADER(qk), PDO_QK_TIMED(qk_handle_factory)};

/* The thread's record of the driver's calls while the engine's timer jumps
 * (php_pdo_qk_int.h). */
static thread_local qk_timer_guard pdo_qk_guard;

qk_timer_guard *pdo_qk_timer(TSRMLS_D) { return &pdo_qk_guard; }

/* A time-out still held when a request starts or ends is dropped: the
 * engine has unset its timer by the time the modules shut down. The module
 * has these hooks only where the timer jumps. */
static PHP_RINIT_FUNCTION(pdo_qk) {
  qk_timer_guard_request(&pdo_qk_guard, 1);
  return SUCCESS;
}
static PHP_RSHUTDOWN_FUNCTION(pdo_qk) {
  qk_timer_guard_request(&pdo_qk_guard, 0);
  return SUCCESS;
}

static PHP_MINIT_FUNCTION(pdo_qk) {
  if (php_pdo_register_driver(&pdo_qk_driver) == FAILURE) return FAILURE;

  zend_class_entry *pdo = php_pdo_get_dbh_ce();
  zend_declare_class_constant_long(pdo, "SSL_PATH", sizeof("SSL_PATH") - 1, PDO_QK_ATTR_SSL_PATH TSRMLS_CC);
  zend_declare_class_constant_long(pdo, "SSL_PWD", sizeof("SSL_PWD") - 1, PDO_QK_ATTR_SSL_PWD TSRMLS_CC);
  zend_declare_class_constant_long(pdo, "CHARSET", sizeof("CHARSET") - 1, PDO_QK_ATTR_CHARSET TSRMLS_CC);
  zend_declare_class_constant_long(pdo, "INIT_COMMAND", sizeof("INIT_COMMAND") - 1,
                                   PDO_QK_ATTR_INIT_COMMAND TSRMLS_CC);

  if ((int16_t)qk_load_client_library() != -1) {
    qk_lex_rewrite = (pdo_qk_lex_rewrite_fn)qk_load_entry_point("libqkclientlex.so",
                                                                "clex_get_word_lst_with_bquote");
    if (qk_lex_rewrite != nullptr) return SUCCESS;
  }
  // The engine refuses the module: the PDO layer must not keep a driver
  // whose code is about to be unloaded. This says which library and why.
  qk_refuse_start("PDO_QK", qk_load_error());
  php_pdo_unregister_driver(&pdo_qk_driver);
  return FAILURE;
}

static PHP_MINFO_FUNCTION(pdo_qk) {
  php_info_print_table_start();
  php_info_print_table_header(2, pdo_qk_info_header, "enabled");
  if (pdo_qk_info_pooling != nullptr) php_info_print_table_row(2, "QK Connection Pooling", pdo_qk_info_pooling);
  php_info_print_table_end();
}

static PHP_MSHUTDOWN_FUNCTION(pdo_qk) {
  php_pdo_unregister_driver(&pdo_qk_driver);
  return SUCCESS;
}

static const zend_module_dep pdo_qk_deps[] = {
  ZEND_MOD_REQUIRED("pdo")
  {nullptr, nullptr, nullptr, 0}
};

zend_module_entry pdo_qk_module_entry = {
  STANDARD_MODULE_HEADER_EX, nullptr, pdo_qk_deps,
  "PDO_QK",
  nullptr,
  PHP_MINIT(pdo_qk),
  PHP_MSHUTDOWN(pdo_qk),
  QK_TIMER_JUMPS ? PHP_RINIT(pdo_qk) : nullptr,
  QK_TIMER_JUMPS ? PHP_RSHUTDOWN(pdo_qk) : nullptr,
  PHP_MINFO(pdo_qk),
  pdo_qk_module_version,
  STANDARD_MODULE_PROPERTIES
};

BEGIN_EXTERN_C()
ZEND_GET_MODULE(pdo_qk)
END_EXTERN_C()
