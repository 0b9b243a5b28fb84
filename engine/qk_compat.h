/*
 * qk_compat.h - the one place where differences between engine lines are
 * bridged for every module of this project (PHP 7.0 to 8.3).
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

/* ZEND_THIS arrived in 7.4. */
#ifndef ZEND_THIS
#define ZEND_THIS (&EX(This))
#endif

/* zend_string_efree arrived in 7.3; zend_string_release_ex in 7.3. */
#if PHP_VERSION_ID < 70300
#define zend_string_release_ex(s, persistent) zend_string_release(s)
#define zend_string_efree(s) zend_string_free(s)
#endif

/* ZEND_TSRMLS_CACHE_* are needed by every TS module build of 7.x and 8.x. */
#if defined(ZTS) && defined(COMPILE_DL_QK)
#ifndef ZEND_TSRMLS_CACHE_DEFINE
#define ZEND_TSRMLS_CACHE_DEFINE()
#define ZEND_TSRMLS_CACHE_UPDATE()
#endif
#endif

#endif /* QK_COMPAT_H */
