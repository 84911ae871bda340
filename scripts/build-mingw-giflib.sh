#!/usr/bin/env bash
# Builds a static giflib for 64-bit Windows (MinGW-w64 GCC, POSIX threads,
# as the Qt of scripts/build-mingw-qt.sh) from Debian bookworm's own source
# package giflib (5.2.1), with Debian's patches: the library that writes the
# plot's animated GIF (window/gif_animation.cpp).
#
#   scripts/build-mingw-giflib.sh [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]
#
# The result goes to CACHE/mingw-giflib-HASH (CACHE is /var/cache/rootfinder):
# lib/libgif.a and include/gif_lib.h, found by CMake's FindGIF through
# cmake/mingw-w64-x86_64.cmake, and the source package's copyright file,
# share/doc/giflib/copyright, with giflib's COPYING (the MIT licence, for
# whoever ships a program linked with it, as .ci/windows-package does). HASH
# is a hash of the source package (its .dsc file), of the files in
# scripts/giflib/, of this script and scripts/mingw-cache.sh and of the
# versions of the compiler. CACHE/mingw-giflib is a symbolic link to the
# current one. A prefix whose every file still matches its manifest is
# reused; a missing or damaged one is built again from nothing. The prefix
# is printed on stdout; the progress goes to stderr, each step's output to
# CACHE/mingw-giflib-build.log.
#
# The sources come through apt with a private source list (nothing under
# /etc/apt changes): apt checks the signed Release files and the Sources
# indexes, and dpkg-source -x checks the .dsc's checksums and applies
# Debian's patches. The library's eight sources are compiled as its own
# Makefile compiles them for the static library (its utilities, its
# documentation and its shared library are not built).
#
# The check: scripts/giflib/check/gif_check.c, linked statically against the
# library, encodes in memory under Wine an animation as the plot does (a
# colour table reduced by GifQuantizeBuffer, the looping extension, a
# transparent second frame with its delay) and reads it back with
# DGifSlurp; every entry must come back as written. The program may import
# nothing but KERNEL32.dll and msvcrt.dll, and export nothing.
#
# The work is done by the functions below and those of
# scripts/mingw-cache.sh (shared with the Qt, Arb and libxlsxwriter
# scripts); main calls them in turn: the arguments, the prerequisites and
# the lock; the sources; the cache key; the reuse of a complete prefix, or
# else the build into a stage that is checked and renamed into place once
# complete; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/giflib"
readonly wine_run="${script_path%/*}/../cmake/wine-run.sh"

readonly cache_name=mingw-giflib
readonly usage_summary="Builds (or reuses) a static giflib for MinGW-w64."

# The Debian packages this script builds and checks with (also in
# dependencies.sh, in the sets that .ci/run installs), and those whose
# versions go into the key.
readonly needed_packages=(
  apt dpkg-dev xz-utils patch debian-archive-keyring
  gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine64 wine
)
readonly key_packages=(gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
# shellcheck source=scripts/mingw-cache.sh
source "${script_path%/*}/mingw-cache.sh"

readonly host=x86_64-w64-mingw32
readonly cc="$host-gcc-posix"
readonly upstream=5.2.1
# The library's own sources, as its Makefile lists them (SOURCES).
readonly library_sources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
  openbsd-reallocarray.c quantize.c)
readonly cflags=(-O2 -std=gnu99 -Wall)
# What the check program may import, one DLL a line, sorted.
readonly allowed_imports=$'KERNEL32.dll\nmsvcrt.dll'

# --- the sources -------------------------------------------------------------

fetch_sources() {
  start_fetching
  fetch_or_die bookworm giflib
  finish_fetching
}

declare giflib_dsc giflib_version
read_versions() {
  giflib_dsc="$(dsc_for giflib)"
  giflib_version="$(version_of_dsc "$giflib_dsc")"
  [ "$(upstream_version "$giflib_version")" = "$upstream" ] ||
    die "giflib is $giflib_version; this script builds $upstream (its list of sources is for it)"
  readonly giflib_dsc giflib_version
}

# --- build -----------------------------------------------------------------------

build_giflib() {
  step "Building giflib $giflib_version"
  local src="$scratch/src/giflib" objects=() source
  unpack "$giflib_dsc" "$src"
  for source in "${library_sources[@]}"; do
    [ -f "$src/$source" ] || die "giflib $giflib_version has no $source"
    run_logged "$cc" "${cflags[@]}" "$prefix_map" -c "$src/$source" -o "$scratch/build/${source%.c}.o"
    objects+=("$scratch/build/${source%.c}.o")
  done
  mkdir -p "$staged/lib" "$staged/include"
  run_logged "$host-ar" rcs "$staged/lib/libgif.a" "${objects[@]}"
  install -m 644 "$src/gif_lib.h" "$staged/include/gif_lib.h"
  install -D -m 644 "$src/debian/copyright" "$staged/share/doc/giflib/copyright"
  install -m 644 "$src/COPYING" "$staged/share/doc/giflib/COPYING"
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

# Links the check program against the staged library and runs it under Wine
# (cmake/wine-run.sh, as CTest runs the Windows tests) in a new Wine prefix.
check_library() {
  step "Checking: an animation encoded and read back under Wine"
  local check="$scratch/check" result
  mkdir -p "$check"
  cp "$files_dir/check/gif_check.c" "$check/"
  (cd "$check" && run_logged "$cc" -std=c99 -O2 -Wall -Wextra -Werror -ffile-prefix-map="$check/=" \
    -I"$staged/include" gif_check.c -static -Wl,--no-insert-timestamp \
    -L"$staged/lib" -lgif -o gif_check.exe)
  check_imports "$check/gif_check.exe"
  result="$(cd "$check" && WINEPREFIX="$scratch/$wine_prefix_dir" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine_run" ./gif_check.exe 2>>"$build_log")" ||
    die "the check program failed under Wine: $result (see $build_log)"
  case "$result" in ok:*) ;; *) die "the check program said: $result" ;; esac
  log "  $(tr -d '\r' <<<"$result")"
  step_done
}

# Everything, into the stage: the library, the check, the manifest.
build_into_stage() {
  mkdir -p "$scratch/src" "$scratch/build"
  build_giflib
  check_library
  record_manifest "A static giflib for MinGW-w64 (x86_64), made by scripts/build-mingw-giflib.sh"
}

# --- the whole run ---------------------------------------------------------------

main() {
  prepare_build "$@"
  if ! prefix_intact; then
    build_prefix
  fi
  publish
}

main "$@"
