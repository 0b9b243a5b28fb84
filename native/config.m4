dnl config.m4 of the native extension "qk" for phpize builds:
dnl
dnl   cd native && phpize && ./configure && make && make install
dnl
dnl The engine's version chooses the build, as the CMake build does: the common
dnl code of this folder with the folder of its build family (php8/, php7/).
m4_include([../build/phpize.m4])

PHP_ARG_ENABLE([qk],
  [whether to enable the qk database extension],
  [AS_HELP_STRING([--enable-qk],
    [Enable the qk database extension])],
  [yes])

if test "$PHP_QK" != "no"; then
  QK_PHPIZE_TREE
  if test ! -d "$abs_srcdir/php$qk_major"; then
    AC_MSG_ERROR([the qk extension is built for PHP 7 and PHP 8])
  fi
  QK_PHPIZE_SOURCES([. php$qk_major])
  dnl The family's files include the common header of this folder.
  PHP_ADD_INCLUDE([$abs_srcdir])
  dnl The module keeps the engine's thread context in a static cache that its
  dnl start-up and request hooks refresh (thread-safe engines).
  QK_PHPIZE_EXTENSION(qk, [-DZEND_ENABLE_STATIC_TSRMLS_CACHE=1])
fi
