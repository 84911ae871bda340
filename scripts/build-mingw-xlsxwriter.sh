#!/usr/bin/env bash
# Builds static zlib and libxlsxwriter for 64-bit Windows (MinGW-w64 GCC,
# POSIX threads, as the Qt of scripts/build-mingw-qt.sh) from Debian
# bookworm's own source packages zlib (1.2.13) and libxlsxwriter (1.1.4),
# with Debian's patches; libxlsxwriter with the minizip, tmpfileplus, MD5
# and number-formatting (emyg_dtoa) code it carries.
#
#   scripts/build-mingw-xlsxwriter.sh [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]
#
# The result goes to CACHE/mingw-xlsxwriter-HASH (CACHE is
# /var/cache/rootfinder): lib/libz.a, lib/libxlsxwriter.a and their headers
# under include/ (zlib.h, zconf.h, xlsxwriter.h, xlsxwriter/), found by
# cmake/FindXlsxWriter.cmake through cmake/mingw-w64-x86_64.cmake, and the
# two source packages' copyright files, share/doc/PACKAGE/copyright, with
# libxlsxwriter's License.txt (their holders and terms, for whoever ships a
# program linked with them, as .ci/windows-package does). HASH is
# a hash of the source packages (their .dsc files), of the files in
# scripts/xlsxwriter/, of this script and scripts/mingw-cache.sh and
# of the versions of the compiler and CMake. CACHE/mingw-xlsxwriter is a
# symbolic link to the current one. A prefix whose every file still
# matches its manifest is reused; a missing or damaged one is built again
# from nothing. The prefix is printed on stdout; the progress goes to
# stderr, each step's output to CACHE/mingw-xlsxwriter-build.log.
#
# The sources come through apt with a private source list (nothing under
# /etc/apt changes): apt checks the signed Release files and the Sources
# indexes, and dpkg-source -x checks each .dsc's checksums and applies
# Debian's patches (zlib has four; libxlsxwriter 1.1.4-2 has none).
# libxlsxwriter takes the edits in scripts/xlsxwriter/mingw/libxlsxwriter-1.1.4/:
# file names in UTF-8, widened for Windows' own file functions, as its MSVC
# build does.
#
# Numbers are written with emyg_dtoa (libxlsxwriter's USE_DTOA_LIBRARY), the
# Grisu2 conversion it carries: digits that read back as the same double,
# whatever the C library's locale. (Debian's Linux build writes "%.16G"
# with the C library's printf: 16 digits, which lose up to two units in the
# last place, and a decimal comma under a comma locale.)
#
# The check: scripts/xlsxwriter/check/xlsx_check.c, linked
# statically against the libraries, writes under Wine a workbook with a
# Cyrillic name of a few doubles; the workbook must be there under that
# name, a valid zip file, and each number of its sheet must read back as
# exactly the double written. The program may import nothing but
# KERNEL32.dll and msvcrt.dll, and export nothing.
#
# The work is done by the functions below, those of
# scripts/xlsxwriter/build.sh (shared with scripts/build-linux-xlsxwriter.sh)
# and those of scripts/mingw-cache.sh (shared with both and the Qt and Arb
# scripts). main, in scripts/xlsxwriter/build.sh, calls them in turn: the
# arguments, the prerequisites and the lock; the sources; the cache key; the
# reuse of a complete prefix, or else the build into a stage that is checked
# and renamed into place once complete; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/xlsxwriter"
readonly wine_run="${script_path%/*}/../cmake/wine-run.sh"

readonly cache_name=mingw-xlsxwriter
readonly usage_summary="Builds (or reuses) static zlib and libxlsxwriter for MinGW-w64."

# The Debian packages this script builds and checks with (also in
# dependencies.sh, in the sets that .ci/run installs), and those whose
# versions go into the key.
readonly needed_packages=(
  apt dpkg-dev xz-utils bzip2 patch debian-archive-keyring
  make cmake ninja-build
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine64 wine python3
)
readonly key_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 cmake
)
# shellcheck source=scripts/mingw-cache.sh
source "${script_path%/*}/mingw-cache.sh"

readonly host=x86_64-w64-mingw32
readonly cc="$host-gcc-posix" cxx="$host-g++-posix" strip="$host-strip"
# The source packages, and the upstream versions that the options and
# edits are for; the libraries they install.
readonly packages=(zlib libxlsxwriter)
readonly -A upstream_for=([zlib]=1.2.13 [libxlsxwriter]=1.1.4)
readonly libraries=(z xlsxwriter)
readonly host_edits_dir="$files_dir/mingw"
# What the check program may import, one DLL a line, sorted.
readonly allowed_imports=$'KERNEL32.dll\nmsvcrt.dll'
readonly cflags="-O2"
# shellcheck source=scripts/xlsxwriter/build.sh
source "$files_dir/build.sh"

# zlib's own configure (it knows MinGW from the host type), the static
# library only.
build_zlib() {
  step "Building zlib ${version_of[zlib]}"
  local build="$scratch/build/zlib"
  mkdir -p "$build"
  (cd "$build" && run_logged env CHOST="$host" CC="$cc" AR="$host-ar" RANLIB="$host-ranlib" \
    CFLAGS="$cflags $prefix_map" "$scratch/src/zlib/configure" --static --prefix="$prefix")
  run_logged make -C "$build" -j "$jobs" libz.a
  run_logged make -C "$build" install DESTDIR="$stage"
  step_done
}

# --- the check ---------------------------------------------------------------------

# check_imports EXE: only allowed_imports, and no export table.
check_imports() {
  local headers imports
  headers="$("$host-objdump" -p "$1")"
  imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | sort -u)"
  if [ -z "$imports" ] || [ -n "$(comm -23 <(echo "$imports") <(echo "$allowed_imports"))" ]; then
    die "the check program imports $(echo "$imports" | tr '\n' ' ')(only $(echo "$allowed_imports" | tr '\n' ' ')may be)"
  fi
  if grep -q '^The Export Tables' <<<"$headers"; then
    die "the check program exports functions: a library was built for a DLL"
  fi
  log "  imports: $(echo "$imports" | tr '\n' ' ')(no exports)"
}

# The Wine prefix of the check, in the scratch folder; its server is
# stopped when the script ends.
readonly wine_prefix_dir=wineprefix
stop_wine() {
  if [ -d "$scratch/$wine_prefix_dir" ]; then
    WINEPREFIX="$scratch/$wine_prefix_dir" wineserver -k 2>/dev/null
  fi
}
at_exit+=(stop_wine)

# Links the check program against the staged libraries, runs it under Wine
# (cmake/wine-run.sh, as CTest runs the Windows tests) in a new Wine prefix
# and checks the workbook it writes.
check_libraries() {
  step "Checking: a workbook written under Wine, read back"
  local check="$scratch/check"
  copy_check
  (cd "$check" && run_logged "$cc" -std=c99 -O2 -Wall -Wextra -Werror -ffile-prefix-map="$check/=" \
    -I"$staged/include" xlsx_check.c -static -Wl,--no-insert-timestamp \
    -L"$staged/lib" -lxlsxwriter -lz -o xlsx_check.exe)
  check_imports "$check/xlsx_check.exe"
  (cd "$check" && WINEPREFIX="$scratch/$wine_prefix_dir" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine_run" ./xlsx_check.exe >bits.txt 2>>"$build_log") ||
    die "the check program failed under Wine (see $build_log)"
  check_book_in "$check"
  step_done
}

# Everything, into the stage: the two libraries, the check, the manifest.
build_into_stage() {
  unpack_sources
  build_zlib
  build_xlsxwriter \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER="$host-windres" \
    -DCMAKE_FIND_ROOT_PATH="$staged;/usr/$host" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DCMAKE_C_FLAGS_RELEASE="$cflags -DNDEBUG" -DCMAKE_C_FLAGS="$prefix_map" \
    -DZLIB_INCLUDE_DIR="$staged/include" -DZLIB_LIBRARY="$staged/lib/libz.a"
  tidy_stage
  check_libraries
  record_manifest "Static zlib and libxlsxwriter for MinGW-w64 (x86_64, POSIX threads), made by scripts/build-mingw-xlsxwriter.sh"
}

main "$@"
