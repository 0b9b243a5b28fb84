dnl What the phpize builds of the modules share (native/config.m4 and
dnl pdo/config.m4 include this file). A module is built from its folder of
dnl the source tree, as PHP's own extensions are:
dnl
dnl   cd native && phpize && ./configure && make && make install
dnl
dnl Each module carries the client binding of client/ (its headers and the
dnl loader); the client library itself is loaded when the module starts, so
dnl nothing of it is needed to build.

dnl QK_PHPIZE_TREE: checks that the module folder stands in the source tree
dnl and finds the engine's major version.
dnl Sets qk_top (the source tree) and qk_major.
AC_DEFUN([QK_PHPIZE_TREE], [
  qk_top=`cd "$abs_srcdir/.." && pwd`
  if test ! -f "$qk_top/client/qk_client.h" || test ! -f "$qk_top/engine/qk_compat.h"; then
    AC_MSG_ERROR([client/ and engine/ are not beside this folder: build it from the project's source tree])
  fi
  dnl PHP_VERSION_ID inside PHP's own tree, php-config's version otherwise.
  AC_MSG_CHECKING([for the engine's major version])
  qk_vernum=$PHP_VERSION_ID
  test -n "$qk_vernum" || qk_vernum=`$PHP_CONFIG --vernum 2>/dev/null`
  qk_major=`expr "0$qk_vernum" / 10000`
  AC_MSG_RESULT([$qk_major ($qk_vernum)])
])

dnl QK_PHPIZE_SOURCES(dir...): sets qk_sources to every .cc file of those
dnl folders of the module (relative to it; "." for the module folder itself),
dnl so that files added to a folder are built without listing them here.
AC_DEFUN([QK_PHPIZE_SOURCES], [
  qk_sources=
  for qk_dir in $1; do
    for qk_file in "$abs_srcdir/$qk_dir"/*.cc; do
      test -f "$qk_file" || continue
      if test "$qk_dir" = "."; then
        qk_sources="$qk_sources `basename "$qk_file"`"
      else
        qk_sources="$qk_sources $qk_dir/`basename "$qk_file"`"
      fi
    done
  done
])

dnl QK_PHPIZE_EXTENSION(name, extra-flags): the shared module NAME from
dnl $qk_sources and the client binding. Its symbols stay inside it, so that
dnl every module keeps its own table of the client library's entry points.
AC_DEFUN([QK_PHPIZE_EXTENSION], [
  PHP_REQUIRE_CXX()
  dnl The client binding is compiled from links in the build folder, so that
  dnl its objects stay out of client/.
  qk_client_sources=
  mkdir -p qk-client
  for qk_file in "$qk_top/client"/*.cc; do
    test -f "$qk_file" || continue
    qk_name=`basename "$qk_file"`
    ln -sf "$qk_file" "qk-client/$qk_name"
    qk_client_sources="$qk_client_sources $qk_name"
  done

  PHP_CHECK_LIBRARY([dl], [dlopen], [PHP_ADD_LIBRARY([dl], 1, translit($1,a-z,A-Z)[_SHARED_LIBADD])])
  PHP_SUBST(translit($1,a-z,A-Z)[_SHARED_LIBADD])
  PHP_ADD_INCLUDE([$qk_top/client])
  PHP_ADD_INCLUDE([$qk_top/engine])

  qk_flags="-std=c++17 -fvisibility=hidden -fvisibility-inlines-hidden $2"
  PHP_NEW_EXTENSION($1, $qk_sources, $ext_shared, , $qk_flags, cxx)
  PHP_ADD_SOURCES_X([/qk-client], $qk_client_sources, $qk_flags, [shared_objects_]$1, yes)
  for qk_file in $qk_sources; do
    qk_dir=`dirname "$qk_file"`
    test "$qk_dir" = "." || PHP_ADD_BUILD_DIR([$ext_builddir/$qk_dir])
  done
])
