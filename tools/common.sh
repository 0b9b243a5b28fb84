# shellcheck shell=bash
# Shared settings of the project's tools (sourced).
QK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QK_BUILD_DIR=${QK_BUILD_DIR:-$QK_ROOT/_build}
QK_ENGINES_SH=$QK_ROOT/build/engines.sh

# Engines that are provisioned on this machine.
qk_available_engines() {
  local e
  for e in $("$QK_ENGINES_SH" --list); do
    [ -x "$("$QK_ENGINES_SH" --php "$e")" ] && [ -x "$("$QK_ENGINES_SH" --php-config "$e")" ] && echo "$e"
  done
}

# qk_php_build_dir ENGINE -> the engine's phpize build folder (run-tests.php,
# gen_stub.php), as its php-config places it: Debian's packaged engines keep it
# under their API number (php-config --phpapi), engines built from source
# under lib/php.
qk_php_build_dir() {
  local cfg prefix api
  cfg=$("$QK_ENGINES_SH" --php-config "$1")
  prefix=$("$cfg" --prefix)
  if api=$("$cfg" --phpapi 2>/dev/null) && [ -d "$prefix/lib/php/$api/build" ]; then
    echo "$prefix/lib/php/$api/build"
  else
    echo "$prefix/lib/php/build"
  fi
}

# qk_system_libraries -> where the system's loader finds the project's
# libraries (those of the build's lib folder) without LD_LIBRARY_PATH, as after
# tools/install: through its cache or in its own search path.
qk_system_libraries() {
  local cache dirs lib name d
  cache=$(/sbin/ldconfig -p 2>/dev/null || true)
  dirs=$(/lib64/ld-linux-x86-64.so.2 --help 2>/dev/null | sed -n 's/^ *\(\/[^ ]*\) (system search path)$/\1/p')
  for lib in "$QK_BUILD_DIR"/lib/libqk*.so; do
    name=${lib##*/}
    if awk -v n="$name" '$1 == n { print $NF; found = 1; exit } END { exit !found }' <<<"$cache"; then continue; fi
    for d in $dirs; do
      if [ -f "$d/$name" ]; then echo "$d/$name"; break; fi
    done
  done
}

# qk_module_path ENGINE FAMILY -> absolute path of the built module, or nothing
qk_module_path() {
  local list="$QK_BUILD_DIR/modules/$1/modules.txt"
  [ -f "$list" ] || return 0
  local f; f=$(awk -v fam="$2" '$1==fam {print $2}' "$list")
  [ -n "$f" ] && [ -f "$QK_BUILD_DIR/modules/$1/$f" ] && echo "$QK_BUILD_DIR/modules/$1/$f"
  return 0
}

# qk_module_length ENGINE FAMILY -> the qcl_length width (32 or 64) the module was built with
qk_module_length() {
  local list="$QK_BUILD_DIR/modules/$1/modules.txt"
  [ -f "$list" ] && awk -v fam="$2" '$1==fam {print ($3 == "" ? 64 : $3)}' "$list"
  return 0
}

# qk_client_dirs ENGINE TESTHOOKS FAMILY... -> the library path (a:b) of the client
# library flavour that matches the modules' qcl_length width: lib or lib32, with the
# test build (testlib, testlib32) first when TESTHOOKS is 1; the 32-bit flavour is
# followed by lib, for the other outside libraries (qkclientlex ...), which have no
# length width. Fails when the modules of those families differ in width.
qk_client_dirs() {
  local engine=$1 hooks=$2 width="" w f suffix=""; shift 2
  for f in "$@"; do
    w=$(qk_module_length "$engine" "$f")
    [ -n "$w" ] || continue
    if [ -n "$width" ] && [ "$w" != "$width" ]; then
      echo "the $* modules of $engine differ in their length width" >&2; return 1
    fi
    width=$w
  done
  local rest=""
  [ "$width" = 32 ] && suffix=32 rest=":$QK_BUILD_DIR/lib"
  if [ "$hooks" = 1 ]; then echo "$QK_BUILD_DIR/testlib$suffix:$QK_BUILD_DIR/lib$suffix$rest"
  else echo "$QK_BUILD_DIR/lib$suffix$rest"; fi
}

# qk_php_args ENGINE [FAMILY...] -> php options that load the engine's PDO (where shared)
# and the project's modules of those families (default: native, pdo and legacy).
# PHP 5.2 puts extension_dir in front of every extension= value, so PHP 5 engines
# load the project's modules by name from their folder.
qk_php_args() {
  local engine=$1; shift
  local families=("$@"); [ ${#families[@]} -gt 0 ] || families=(native pdo legacy)
  local args=() php_config extdir m
  php_config=$("$QK_ENGINES_SH" --php-config "$engine")
  extdir=$("$php_config" --extension-dir)
  case "$engine" in 5.*) args+=(-d "extension_dir=$QK_BUILD_DIR/modules/$engine") ;; esac
  for f in "${families[@]}"; do
    m=$(qk_module_path "$engine" "$f")
    [ -n "$m" ] || continue
    if [ "$f" = pdo ] && [ -f "$extdir/pdo.so" ]; then args+=(-d "extension=$extdir/pdo.so"); fi
    case "$engine" in
      5.*) args+=(-d "extension=$(basename "$m")") ;;
      *) args+=(-d "extension=$m") ;;
    esac
  done
  printf '%s\n' "${args[@]}"
}
