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

# qk_module_path ENGINE FAMILY -> absolute path of the built module, or nothing
qk_module_path() {
  local list="$QK_BUILD_DIR/modules/$1/modules.txt"
  [ -f "$list" ] || return 0
  local f; f=$(awk -v fam="$2" '$1==fam {print $2}' "$list")
  [ -n "$f" ] && [ -f "$QK_BUILD_DIR/modules/$1/$f" ] && echo "$QK_BUILD_DIR/modules/$1/$f"
  return 0
}

# qk_php_args ENGINE [FAMILY...] -> php options that load the engine's PDO (where shared)
# and the project's modules of those families (default: all built).
qk_php_args() {
  local engine=$1; shift
  local families=("$@"); [ ${#families[@]} -gt 0 ] || families=(native pdo)
  local args=() php_config extdir m
  php_config=$("$QK_ENGINES_SH" --php-config "$engine")
  extdir=$("$php_config" --extension-dir)
  for f in "${families[@]}"; do
    m=$(qk_module_path "$engine" "$f")
    [ -n "$m" ] || continue
    if [ "$f" = pdo ] && [ -f "$extdir/pdo.so" ]; then args+=(-d "extension=$extdir/pdo.so"); fi
    args+=(-d "extension=$m")
  done
  printf '%s\n' "${args[@]}"
}
