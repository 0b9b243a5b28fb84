/*
 * qk_compat.h - the one place where differences between engine lines are
 * bridged for every module of this project (PHP 5.2 to 8.3).
 * Include after php.h. Each shim is guarded by the engine version that
 * introduced the real thing.
 */
#ifndef QK_COMPAT_H
#define QK_COMPAT_H

#include "php.h"

/* RETURN_THROWS() arrived in 8.0. */
#ifndef RETURN_THROWS
#define RETURN_THROWS() do { ZEND_ASSERT(EG(exception)); (void)return_value; return; } while (0)
#endif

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
/* The engine's integer and its largest value. */
typedef long qk_engine_long;
/* Up to 5.2 the engine's API takes names as char *; literal texts are cast
 * once here. */
#define QK_LEGACY_NAME(text) const_cast<char *>(text)
/* Request resources: the 5.2 and 5.3 registries take no thread context. */
#if PHP_VERSION_ID < 50400
#define QK_LEGACY_LIST_INSERT(ptr, type) zend_list_insert((ptr), (type))
#else
#define QK_LEGACY_LIST_INSERT(ptr, type) zend_list_insert((ptr), (type) TSRMLS_CC)
#endif
#endif /* PHP_VERSION_ID < 70000 */
/* end legacy */

#endif /* QK_COMPAT_H */
