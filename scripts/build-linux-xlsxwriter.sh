#!/usr/bin/env bash
# Builds a static, position-independent libxlsxwriter for this machine's own
# build (x86_64 Linux, the system's GCC) from Debian bookworm's own source
# package libxlsxwriter (1.1.4), with Debian's patches and the minizip,
# tmpfileplus, MD5 and number-formatting (emyg_dtoa) code it carries, against
# the system's zlib (zlib1g-dev). Numbers are then written with emyg_dtoa
# (libxlsxwriter's USE_DTOA_LIBRARY), as in the Windows build of
# scripts/build-mingw-xlsxwriter.sh: digits that read back as the same
# double, whatever the C library's locale. Debian's shared libxlsxwriter
# writes "%.16G" with the C library's printf: 16 digits, which lose up to
# four units in the last place (the greatest double becomes infinity), and
# a decimal comma under a comma LC_NUMERIC, which no reader takes.
#
#   scripts/build-linux-xlsxwriter.sh [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]
#
# The result goes to CACHE/linux-xlsxwriter-HASH (CACHE is
# /var/cache/rootfinder): lib/libxlsxwriter.a, its headers under include/
# (xlsxwriter.h, xlsxwriter/) and the source package's copyright file,
# share/doc/libxlsxwriter/copyright, with its License.txt (its holders and
# terms, and those of the code it carries, for whoever ships a program
# linked with it: packaging/copyright-xlsxwriter). HASH is a hash of the
# source package (its .dsc file), of the files in scripts/xlsxwriter/, of
# this script and scripts/mingw-cache.sh and of the versions of the
# compiler, binutils, CMake, dpkg-dev (whose dpkg-buildflags gives the
# flags) and zlib1g-dev.
# CACHE/linux-xlsxwriter is a symbolic link to the current one, where CMake
# looks for it (cmake/FindXlsxWriter.cmake). A prefix whose every file still
# matches its manifest is reused; a missing or damaged one is built again
# from nothing. The prefix is printed on stdout; the progress goes to
# stderr, each step's output to CACHE/linux-xlsxwriter-build.log.
#
# The sources come as those of scripts/build-mingw-xlsxwriter.sh, through
# apt with a private source list (nothing under /etc/apt changes), checked
# by apt and dpkg-source. The edit of the Windows build (file names in
# UTF-8 through Windows' wide functions) is not needed here: the C
# library's fopen takes UTF-8 names as they are. The library is compiled
# with Debian's own flags (dpkg-buildflags, as its package is built) and
# -fPIC, so that it can be linked into shared objects too.
#
# The check: scripts/xlsxwriter/check/xlsx_check.c, linked statically
# against the library (zlib shared, from the system), writes a workbook
# with a Cyrillic name of a few doubles and 20,000 of random bits under the
# comma locale ru_RU.UTF-8 (made with localedef, package locales, in the
# scratch folder); the workbook must be there under that name, a valid zip
# file, and each number of its sheet must read back as exactly the double
# written. The same program is linked as a shared object too, with no
# undefined symbols: the library is position-independent. Neither may need
# a library beyond libc, libz and the dynamic loader. The check runs again
# whenever the prefix is reused.
#
# The work is done by the functions below, those of
# scripts/xlsxwriter/build.sh (shared with scripts/build-mingw-xlsxwriter.sh)
# and those of scripts/mingw-cache.sh (shared with both and the Qt and Arb
# scripts), which main calls in turn: the arguments, the prerequisites and
# the lock; the sources; the cache key; the reuse of a complete prefix,
# checked again, or else the build into a stage that is checked and renamed
# into place once complete; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/xlsxwriter"

readonly cache_name=linux-xlsxwriter
readonly usage_summary="Builds (or reuses) a static, position-independent libxlsxwriter for this machine's build."

# The Debian packages this script builds and checks with (also in
# dependencies.sh, in the build and test sets), and those whose versions go
# into the key.
readonly needed_packages=(
  apt dpkg-dev xz-utils patch debian-archive-keyring
  cmake ninja-build gcc binutils zlib1g-dev
  locales python3
)
readonly key_packages=(gcc-12 binutils libc6-dev cmake dpkg-dev zlib1g-dev)
# shellcheck source=scripts/mingw-cache.sh
source "${script_path%/*}/mingw-cache.sh"

host="$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"
readonly host
readonly strip=strip
readonly packages=(libxlsxwriter)
readonly -A upstream_for=([libxlsxwriter]=1.1.4)
readonly libraries=(xlsxwriter)
readonly host_edits_dir=""
# What the check may need, one library a line, sorted.
readonly allowed_needed=$'ld-linux-x86-64.so.2\nlibc.so.6\nlibz.so.1'
# The comma locale the check writes under.
readonly comma_locale=ru_RU.UTF-8
# shellcheck source=scripts/xlsxwriter/build.sh
source "$files_dir/build.sh"

# --- the check ---------------------------------------------------------------------

# check_needed FILE: it needs only allowed_needed (the loader only when it
# is a program).
check_needed() {
  local needed
  needed="$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort -u)"
  if [ -z "$needed" ] || [ -n "$(comm -23 <(echo "$needed") <(echo "$allowed_needed"))" ]; then
    die "$(basename "$1") needs $(echo "$needed" | tr '\n' ' ')(only $(echo "$allowed_needed" | tr '\n' ' ')may be)"
  fi
  log "  $(basename "$1") needs $(echo "$needed" | tr '\n' ' ')"
}

# Makes the comma locale in $scratch/locales (for LOCPATH), from the
# sources of the package locales.
make_comma_locale() {
  mkdir -p "$scratch/locales"
  # What counts is that the locale is there and has its comma.
  localedef -i "${comma_locale%%.*}" -f UTF-8 "$scratch/locales/$comma_locale" >>"$build_log" 2>&1 || true
  [ "$(LOCPATH="$scratch/locales" LC_ALL="$comma_locale" locale decimal_point 2>>"$build_log")" = "," ] ||
    die "cannot make the comma locale $comma_locale with localedef (see $build_log)"
}

# check_libraries DIR: links the check program against the static library
# in DIR, as a program and as a shared object, and checks the workbook the
# program writes under the comma locale.
check_libraries() {
  local libraries_dir="$1" check="$scratch/check"
  step "Checking: a workbook written under $comma_locale, read back"
  copy_check
  make_comma_locale
  local compile=(gcc -std=c99 -O2 -Wall -Wextra -Werror -ffile-prefix-map="$check/="
    -I"$libraries_dir/include" xlsx_check.c "$libraries_dir/lib/libxlsxwriter.a" -lz)
  (cd "$check" && run_logged "${compile[@]}" -o xlsx_check)
  (cd "$check" && run_logged "${compile[@]}" -fPIC -shared -Wl,--no-undefined -o xlsx_check.so)
  check_needed "$check/xlsx_check"
  check_needed "$check/xlsx_check.so"
  (cd "$check" && LOCPATH="$scratch/locales" LC_ALL="$comma_locale" ./xlsx_check , >bits.txt 2>>"$build_log") ||
    die "the check program failed under $comma_locale (see $build_log)"
  check_book_in "$check"
  step_done
}

# Everything, into the stage: the library, the check, the manifest.
build_into_stage() {
  local flags
  flags="$(cd "$scratch" && echo "$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)")"
  unpack_sources
  build_xlsxwriter -DCMAKE_C_COMPILER=gcc -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_C_FLAGS="$flags -fPIC $prefix_map" -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG"
  tidy_stage
  check_libraries "$staged"
  record_manifest "A static, position-independent libxlsxwriter for $host, made by scripts/build-linux-xlsxwriter.sh"
}

# The arguments, the prerequisites and the lock, the sources and the key;
# then the prefix reused and checked again, or built and checked into the
# stage and put in place; then the link to it.
main() {
  prepare_build "$@"
  if prefix_intact; then
    make_scratch
    check_libraries "$prefix"
  else
    build_prefix
  fi
  publish
}

main "$@"
