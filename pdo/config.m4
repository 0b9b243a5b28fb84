dnl config.m4 of the PDO driver "qk" (module pdo_qk) for phpize builds:
dnl
dnl   cd pdo && phpize && ./configure && make && make install
dnl
dnl The engine's version chooses the driver's tree, as the CMake build does:
dnl pdo8/ for PHP 8.1 and later, pdo7/ for PHP 7, each with the code the
dnl trees share in common/. The PHP 5 builds (pdo5/) are made by the CMake build only, which
dnl knows each one's length width (build/deliverables.txt).
m4_include([../build/phpize.m4])

PHP_ARG_WITH([pdo-qk],
  [for the PDO driver for the qk database],
  [AS_HELP_STRING([--with-pdo-qk],
    [Include the PDO driver for the qk database])],
  [yes])

if test "$PHP_PDO_QK" != "no"; then
  PHP_CHECK_PDO_INCLUDES
  QK_PHPIZE_TREE
  if test "$qk_major" -lt 7; then
    AC_MSG_ERROR([the PDO driver for PHP $qk_major is built by the project's CMake build (build/modules.cmake)])
  fi
  if test "$qk_major" -eq 8 && test "$qk_vernum" -lt 80100; then
    AC_MSG_ERROR([the pdo8 tree takes the PDO driver interface of PHP 8.1 and later; the driver is not built for PHP 8.0 (build/modules.cmake)])
  fi
  if test ! -d "$abs_srcdir/pdo$qk_major"; then
    AC_MSG_ERROR([the PDO driver has no tree for PHP $qk_major])
  fi
  QK_PHPIZE_SOURCES([common pdo$qk_major])
  PHP_ADD_INCLUDE([$abs_srcdir/common])
  QK_PHPIZE_EXTENSION(pdo_qk)
  PHP_ADD_EXTENSION_DEP(pdo_qk, pdo)
fi
