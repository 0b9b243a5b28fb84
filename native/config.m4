dnl config.m4 of the native extension "qk" for phpize builds:
dnl
dnl   cd native && phpize && ./configure && make && make install
dnl
dnl The engine's headers choose between the PHP 8 and PHP 7 builds.
m4_include([../build/phpize.m4])

PHP_ARG_ENABLE([qk],
  [whether to enable the qk database extension],
  [AS_HELP_STRING([--enable-qk],
    [Enable the qk database extension])],
  [yes])

if test "$PHP_QK" != "no"; then
  QK_PHPIZE_TREE
  QK_PHPIZE_SOURCES([.])
  dnl The module keeps the engine's thread context in a static cache that its
  dnl start-up and request hooks refresh (thread-safe engines).
  QK_PHPIZE_EXTENSION(qk, [-DZEND_ENABLE_STATIC_TSRMLS_CACHE=1])
fi
