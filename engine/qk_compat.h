/*
 * qk_compat.h - the one place where differences between engine lines are
 * bridged for every module of this project (PHP 5.2 to 8.3).
 * Include after php.h. Each shim is guarded by the engine version that
 * introduced the real thing.
 */
#ifndef QK_COMPAT_H
#define QK_COMPAT_H

#include "php.h"

/* zend_string_efree arrived in 7.3. */
#if PHP_VERSION_ID < 70300
#define zend_string_efree(s) zend_string_free(s)
#endif

/* ext/standard/php_string.h declares its functions (php_strtolower, ...)
 * without C linkage; read it once here inside extern "C" so that any later
 * include of it from C++ is a no-op and the names stay unmangled. */
#ifdef __cplusplus
extern "C" {
#endif
#include "ext/standard/php_string.h"
#ifdef __cplusplus
}
#endif

/* native */
#if PHP_VERSION_ID >= 70000

/* Leaves a PHP function after the engine refused its arguments (a failed
 * parse, or the engine's wrong-parameter-count error). From 8.0 on the
 * engine has thrown (RETURN_THROWS checks that it has); before, it has
 * warned. The function returns no value. */
#if PHP_VERSION_ID >= 80000
#define QK_PARSE_FAILED() RETURN_THROWS()
#else
#define QK_PARSE_FAILED() return
#endif

/* Refuses the value of argument arg (counted from 1) with the text made from
 * format: from 8.0 on the engine's ValueError "Argument #arg ($name) text";
 * older engines have no ValueError, so the text is raised as a warning. The
 * PHP function answers FALSE (which the exception hides from 8.0 on). */
static inline void qk_refuse_argument(zval *return_value, uint32_t arg, const char *format, ...) {
  va_list args;
  va_start(args, format);
  char *text = NULL;
  vspprintf(&text, 0, format, args);
  va_end(args);
#if PHP_VERSION_ID >= 80000
  zend_argument_value_error(arg, "%s", text);
#else
  (void)arg;
  php_error_docref(NULL, E_WARNING, "%s", text);
#endif
  efree(text);
  RETVAL_FALSE;
}

/* The text of a value as the engine converts it, or NULL after the engine
 * refused the conversion. zval_try_get_string arrived in 7.4 (an object that
 * cannot be a string throws); before it, the conversion raised a
 * recoverable error, which counts here when a handler made it an exception. */
static inline zend_string *qk_try_get_string(zval *value) {
#if PHP_VERSION_ID >= 70400
  return zval_try_get_string(value);
#else
  zend_string *text = zval_get_string(value);
  if (EG(exception)) {
    zend_string_release(text);
    return NULL;
  }
  return text;
#endif
}

/* A module's settings: zend_register_ini_entries_ex and its unregistering
 * counterpart, which take the module type, arrived in 8.2. */
static inline void qk_register_settings(const zend_ini_entry_def *entries, int module_number,
                                        int type) {
#if PHP_VERSION_ID >= 80200
  zend_register_ini_entries_ex(entries, module_number, type);
#else
  (void)type;
  zend_register_ini_entries(entries, module_number);
#endif
}

static inline void qk_unregister_settings(int module_number, int type) {
#if PHP_VERSION_ID >= 80200
  zend_unregister_ini_entries_ex(module_number, type);
#else
  (void)type;
  zend_unregister_ini_entries(module_number);
#endif
}

/* Adds an entry to the engine's persistent list under a key. The engine's own
 * zend_register_persistent_resource is used from 7.3 on; older lines insert
 * the persistent resource themselves. NULL when the entry was not stored. */
static inline zend_resource *qk_register_persistent_resource(const char *key, size_t key_len,
                                                             void *ptr, int type) {
#if PHP_VERSION_ID >= 70300
  return zend_register_persistent_resource(key, key_len, ptr, type);
#else
  zval entry;
  ZVAL_NEW_PERSISTENT_RES(&entry, -1, ptr, type);
  if (zend_hash_str_update(&EG(persistent_list), key, key_len, &entry) == NULL) {
    free(Z_RES(entry));
    return NULL;
  }
  return Z_RES(entry);
#endif
}
/* GC_ADDREF arrived in 7.3; before it the count was written directly. */
#ifndef GC_ADDREF
#define GC_ADDREF(p) (++GC_REFCOUNT(p))
#endif
#endif /* PHP_VERSION_ID >= 70000 */
/* end native */

/* legacy (PHP 5) */
#if PHP_VERSION_ID < 70000
/* Script output of the information page's displayers: the body writer up to
 * 5.3, the output layer's writer from 5.4 on. */
#if PHP_VERSION_ID < 50400
#define QK_LEGACY_WRITE(text, len) php_body_write((text), (len) TSRMLS_CC)
#else
#define QK_LEGACY_WRITE(text, len) php_output_write((text), (len) TSRMLS_CC)
#endif
/* Up to 5.2 the engine's API takes names as char *; literal texts are cast
 * once here. */
#define QK_LEGACY_NAME(text) const_cast<char *>(text)
#endif /* PHP_VERSION_ID < 70000 */
/* end legacy */

#endif /* QK_COMPAT_H */
