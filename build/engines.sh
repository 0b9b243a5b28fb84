#!/usr/bin/env bash
# Provisions the PHP engines the project builds and tests against.
#
#   8.2-nts  Debian's php8.2-cli / php8.2-dev packages
#   8.2-zts  built from Debian's php8.2 source package (debug, ZTS)
#   7.4-nts  built from Debian's php7.4 source package (previous release, debug)
#   7.4-zts  the same with thread safety
#
# Source-built engines live under $QK_ENGINES_DIR (default /var/cache/qk-php-engines),
# outside any clone, so a second run only checks that they are there.
# The system's apt configuration is never changed: source look-ups use a
# private sources list and lists directory below the cache, on the Debian
# mirror that the system's own apt sources name.
#
# The other engines the deliverables need are never built here (no package
# serves their lines): PHP 7.0 to 7.3, 8.0, 8.1 and 8.3 (7.0-nts 7.0-zts
# 7.1-nts 7.1-zts 7.2-nts 7.2-zts 7.3-nts 8.0-nts 8.0-zts 8.1-nts 8.3-nts
# 8.3-zts) and PHP 5 (5.2-zts 5.3-zts 5.4-nts 5.4-zts 5.5-zts 5.6-zts 5.6-nts).
# An existing installation is used when its php-config is
# $QK_ENGINES_DIR/<line>-<nts|zts>/bin/php-config (see README.md).
#
# Usage: build/engines.sh [ENGINE...]      (default: all four)
#        build/engines.sh --php-config ENGINE   prints the engine's php-config
#        build/engines.sh --php ENGINE          prints the engine's php binary
#        build/engines.sh --pdo-tests ENGINE    prints where the engine's own shared PDO
#                                               tests are kept
#        build/engines.sh --keep-pdo-tests ENGINE SOURCE
#                                               keeps the shared PDO tests of an engine
#                                               used where present, from the source
#                                               tree SOURCE of its line
#        build/engines.sh --list                the four, and each engine present of
#                                               those used where present
#        build/engines.sh --found               every engine used where present, present
#                                               or not
set -euo pipefail

ROOT=${QK_ENGINES_DIR:-/var/cache/qk-php-engines}
JOBS=${QK_JOBS:-$(nproc)}
ALL_ENGINES="8.2-nts 8.2-zts 7.4-nts 7.4-zts"
# Used where present, never built here: the PHP 7 and 8 lines no package
# serves, then PHP 5.
FOUND_ENGINES="8.3-nts 8.3-zts 8.1-nts 8.0-nts 8.0-zts 7.3-nts 7.2-nts 7.2-zts 7.1-nts 7.1-zts 7.0-nts 7.0-zts"
FOUND_ENGINES+=" 5.6-nts 5.6-zts 5.5-zts 5.4-nts 5.4-zts 5.3-zts 5.2-zts"

# pinned_version PACKAGE -> the version seen to download from the mirror;
# tried first, then whatever the index lists.
pinned_version() {
  case $1 in
    php8.2) echo "8.2.32-1~deb12u1" ;;
    php7.4) echo "7.4.33-1+deb11u5" ;;
  esac
}

log() { printf 'engines: %s\n' "$*" >&2; }
die() { printf 'engines: error: %s\n' "$*" >&2; exit 1; }

engine_prefix() { echo "$ROOT/$1"; }

php_config_of() {
  case "$1" in
    8.2-nts) echo /usr/bin/php-config8.2 ;;
    *) echo "$(engine_prefix "$1")/bin/php-config" ;;
  esac
}
php_of() {
  case "$1" in
    8.2-nts) echo /usr/bin/php8.2 ;;
    *) echo "$(engine_prefix "$1")/bin/php" ;;
  esac
}

# first_file PATH... -> the first of the paths (a glob's matches) that is a file
first_file() {
  local f
  for f in "$@"; do [ -f "$f" ] && { echo "$f"; return; }; done
  return 0
}

# orig_tarball DIR -> the upstream tarball of a downloaded source package
orig_tarball() {
  local f
  for f in "$1"/*.orig.tar.*; do
    case $f in *.asc) ;; *) [ -f "$f" ] && { echo "$f"; return; } ;; esac
  done
  return 0
}

# True when apt has read a package index on this machine.
apt_lists_present() {
  local f
  for f in /var/lib/apt/lists/*; do
    case ${f##*/} in lock|partial|'*') ;; *) return 0 ;; esac
  done
  return 1
}

# is_found ENGINE: true for an engine used where present, never built here.
is_found() {
  case " $FOUND_ENGINES " in *" $1 "*) return 0 ;; esac
  return 1
}

# The shared PDO tests (ext/pdo/tests) of an engine line's source, kept for
# the driver's runs of them; the 8.2 source serves Debian's 8.2 binary too.
# Those of a line used where present come from the source tree its engine
# was installed from (--keep-pdo-tests). PHP 5.2 has no PDO driver here.
pdo_tests_of() {
  case "$1" in
    5.2-*) ;;
    *) if [ "${1%-*}" = 8.2 ] || [ "${1%-*}" = 7.4 ] || is_found "$1"; then echo "$ROOT/pdo-tests/${1%-*}"; fi ;;
  esac
}

# keep_found_pdo_tests ENGINE SOURCE: copies SOURCE/ext/pdo/tests (nothing else
# of the source) to where the engine's line keeps them.
keep_found_pdo_tests() {
  local eng=$1 src=$2 dir
  dir=$(pdo_tests_of "$eng")
  if ! is_found "$eng" || [ -z "$dir" ]; then
    die "--keep-pdo-tests is for the engines used where present (PDO from 5.3 on), not $eng"
  fi
  [ -f "$src/ext/pdo/tests/pdo_test.inc" ] || die "$src holds no ext/pdo/tests of a PHP source tree"
  local version
  version=$(sed -n 's/^#define PHP_VERSION "\([0-9]*\.[0-9]*\).*/\1/p' "$src/main/php_version.h" 2>/dev/null)
  [ "$version" = "${eng%-*}" ] || die "$src is the source of PHP ${version:-?}, not of ${eng%-*}"
  rm -rf "$dir"; mkdir -p "$dir"
  cp -r "$src/ext/pdo/tests/." "$dir/"
  touch "$dir/.complete"
  log "shared PDO tests of ${eng%-*} kept at $dir"
}

ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    apt_lists_present || apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >&2 \
      || { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >&2; }
  fi
}

# system_apt_sources -> one "URI SUITE" line for each suite of every enabled
# entry of the system's apt sources: one-line entries of sources.list and
# sources.list.d/*.list, deb822 stanzas of sources.list.d/*.sources.
system_apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # deb [options] URI SUITE COMPONENT...
    awk '{ sub(/#.*/, "") }
         $1 == "deb" || $1 == "deb-src" {
           i = 2
           if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
           if (i + 1 <= NF) print $i, $(i + 1)
         }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush(   u, s, nu, ns, a, b) {
           if (types ~ /(^| )deb(-src)?( |$)/ && tolower(enabled) != "no") {
             nu = split(uris, a, " "); ns = split(suites, b, " ")
             for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) print a[u], b[s]
           }
           types = uris = suites = ""; enabled = "yes"
         }
         BEGIN { enabled = "yes" }
         /^[ \t]*#/ { next }
         /^[ \t]*$/ { flush(); next }
         /^[^ \t]/ { key = tolower($1); sub(/:$/, "", key); $1 = "" }
         { v = $0; sub(/^[ \t]+/, "", v)
           if (key == "types") types = types " " v
           else if (key == "uris") uris = uris " " v
           else if (key == "suites") suites = suites " " v
           else if (key == "enabled") enabled = v }
         END { flush() }' "$f"
  done
}

# debian_mirrors -> "ARCHIVE SECURITY": the URIs of the system's apt sources
# that serve Debian's release suites and its security suites (the second may
# be empty when the sources name none).
debian_mirrors() {
  local uri suite archive="" security=""
  while read -r uri suite; do
    case "$uri" in cdrom:*) continue ;; esac
    # Debian's suites, by code name or by role.
    case "${suite%-*}" in
      buster|bullseye|bookworm|trixie|forky|sid|oldoldstable|oldstable|stable|testing|unstable) ;;
      *) continue ;;
    esac
    case "$suite" in
      *-security) [ -n "$security" ] || security=${uri%/} ;;
      *-backports) ;;
      *) [ -n "$archive" ] || archive=${uri%/} ;;
    esac
  done < <(system_apt_sources)
  [ -n "$archive" ] || die "the system's apt sources name no Debian mirror (/etc/apt/sources.list, /etc/apt/sources.list.d)"
  echo "$archive $security"
}

APT_DIR="$ROOT/.apt"
apt_private() {
  mkdir -p "$APT_DIR/lists/partial"
  local archive security
  read -r archive security < <(debian_mirrors)
  local release
  for release in bookworm bullseye; do
    echo "deb-src $archive $release main"
    [ -z "$security" ] || echo "deb-src $security $release-security main"
  done > "$APT_DIR/sources.list.new"
  # A mirror changed in the system's sources is read afresh.
  if ! cmp -s "$APT_DIR/sources.list.new" "$APT_DIR/sources.list"; then
    mv "$APT_DIR/sources.list.new" "$APT_DIR/sources.list"; rm -f "$APT_DIR/updated"
  else
    rm -f "$APT_DIR/sources.list.new"
  fi
  APTO=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
        -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache")
  if [ ! -f "$APT_DIR/updated" ]; then
    apt-get "${APTO[@]}" update -q >&2 || die "cannot read the Debian source index"
    touch "$APT_DIR/updated"
  fi
}

# fetch_source PACKAGE -> prints path of a checked upstream tarball
fetch_source() {
  local pkg=$1 dir="$ROOT/src/$1"
  mkdir -p "$dir"
  local tarball
  tarball=$(orig_tarball "$dir")
  if [ -n "$tarball" ] && [ -f "$dir/ok" ]; then echo "$tarball"; return; fi
  apt_private
  local versions
  versions="$(pinned_version "$pkg") $(apt-cache "${APTO[@]}" showsrc "$pkg" 2>/dev/null | awk '/^Version:/{print $2}' | sort -rV)"
  local v
  for v in $versions; do
    rm -f "$dir"/*
    log "downloading $pkg $v"
    if (cd "$dir" && apt-get "${APTO[@]}" source --download-only -q "$pkg=$v" >&2 2>&1); then
      local dsc; dsc=$(first_file "$dir"/*.dsc)
      tarball=$(orig_tarball "$dir")
      if [ -z "$dsc" ] || [ -z "$tarball" ]; then continue; fi
      local want have
      want=$(awk '/^Checksums-Sha256:/{f=1;next} /^[^ ]/{f=0} f && $3==n {print $1}' n="$(basename "$tarball")" "$dsc")
      have=$(sha256sum "$tarball" | cut -d' ' -f1)
      if [ -n "$want" ] && [ "$want" = "$have" ]; then
        touch "$dir/ok"; echo "$tarball"; return
      fi
      log "checksum mismatch for $(basename "$tarball") (dsc $want, file $have)"
    fi
  done
  die "no source of $pkg could be downloaded and verified (tried: $versions)"
}

build_engine() {
  local eng=$1 prefix; prefix=$(engine_prefix "$eng")
  if [ -x "$prefix/bin/php" ] && [ -f "$prefix/.complete" ]; then return; fi
  local pkg zts
  case "$eng" in
    8.2-zts) pkg=php8.2; zts=--enable-zts ;;
    7.4-nts) pkg=php7.4; zts= ;;
    7.4-zts) pkg=php7.4; zts=--enable-maintainer-zts ;;
    *) die "unknown engine $eng" ;;
  esac
  ensure_packages build-essential pkg-config xz-utils
  local tarball work
  tarball=$(fetch_source "$pkg")
  work="$ROOT/work/$eng"
  rm -rf "$work" "$prefix"; mkdir -p "$work"
  tar -xf "$tarball" -C "$work" --strip-components=1
  [ -x "$work/configure" ] || die "$(basename "$tarball") holds no configure script"
  log "building $eng in $work (log: $work/build.log)"
  (
    cd "$work"
    ./configure --prefix="$prefix" --disable-all --enable-cli --disable-cgi --disable-phpdbg \
        --enable-pdo --without-pear --enable-debug $zts
    make -j"$JOBS"
    make install-cli install-headers install-build install-programs
  ) > "$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; die "build of $eng failed"; }
  cp "$work/run-tests.php" "$prefix/lib/run-tests.php"
  mkdir -p "$(cd "$prefix" && "$prefix/bin/php-config" --extension-dir)"
  touch "$prefix/.complete"
  rm -rf "$work"
  log "$eng ready at $prefix"
}

keep_pdo_tests() {
  local dir tarball
  dir=$(pdo_tests_of "$1")
  if [ -z "$dir" ] || [ -f "$dir/.complete" ]; then return; fi
  ensure_packages xz-utils
  tarball=$(fetch_source "php${1%-*}")
  rm -rf "$dir"; mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir" --strip-components=4 --wildcards '*/ext/pdo/tests/*' \
    || die "$(basename "$tarball") holds no ext/pdo/tests"
  touch "$dir/.complete"
}

provision() {
  local eng=$1
  case "$eng" in
    8.2-nts)
      ensure_packages php8.2-cli php8.2-dev php8.2-sqlite3
      # run-tests.php ships with php8.2-dev
      ;;
    8.2-zts|7.4-nts|7.4-zts) build_engine "$eng" ;;
    *) is_found "$eng" && die "engine $eng is not built here: install one at $(engine_prefix "$eng")"
       die "unknown engine $eng (known: $ALL_ENGINES $FOUND_ENGINES)" ;;
  esac
  keep_pdo_tests "$eng"
}

case "${1:-}" in
  --php-config) php_config_of "$2"; exit 0 ;;
  --php) php_of "$2"; exit 0 ;;
  --pdo-tests) pdo_tests_of "$2"; exit 0 ;;
  --keep-pdo-tests) [ $# -eq 3 ] || die "usage: build/engines.sh --keep-pdo-tests ENGINE SOURCE"
    keep_found_pdo_tests "$2" "$3"; exit 0 ;;
  --list)
    list=$ALL_ENGINES
    for e in $FOUND_ENGINES; do
      [ -x "$(php_config_of "$e")" ] && list+=" $e"
    done
    echo "$list"; exit 0 ;;
  --found) echo "$FOUND_ENGINES"; exit 0 ;;
esac

engines=("$@"); [ ${#engines[@]} -gt 0 ] || read -r -a engines <<<"$ALL_ENGINES"
for e in "${engines[@]}"; do provision "$e"; done
