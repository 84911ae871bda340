#!/usr/bin/env bash
# Builds static libraries of ball arithmetic for 64-bit Windows (MinGW-w64
# GCC, POSIX threads, as the Qt of scripts/build-mingw-qt.sh) from Debian
# bookworm's own source packages: GMP 6.2.1 (gmp), MPFR 4.2.0 (mpfr4),
# FLINT 2.9.0 (flint) and Arb 2.23.0 (flint-arb), with Debian's patches.
#
#   scripts/build-mingw-arb.sh [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]
#
# The result goes to CACHE/mingw-arb-HASH (CACHE is /var/cache/rootfinder):
# lib/libgmp.a, libmpfr.a, libflint.a, libarb.a and their headers under
# include/ (Arb's beside gmp.h, FLINT's in include/flint/, the layout of
# Debian's packages). HASH is a hash of the source packages (their .dsc
# files), of the files in scripts/arb/, of this script and
# scripts/mingw-cache.sh and of the versions of the compiler. CACHE/mingw-arb
# is a symbolic link to the current one. A prefix whose every file still
# matches its manifest is reused; a missing or damaged one is built again
# from nothing. The prefix is printed on stdout; the progress goes to
# stderr, each step's output to CACHE/mingw-arb-build.log.
#
# The sources come through apt with a private source list (nothing under
# /etc/apt changes): apt checks the signed Release files and the Sources
# indexes, and dpkg-source -x checks each .dsc's checksums and applies
# Debian's patches. GMP takes the edit in scripts/arb/gmp-VERSION/, FLINT
# those in scripts/arb/mingw/flint-VERSION/ for a cross-build.
#
# The check: scripts/arb/check/arb_check.cpp, which prints balls of a
# few functions at 64 and 128 bits, is linked statically against the
# libraries and run under Wine, and its output must be the same as that of
# the same program linked against Debian's libflint-arb; the program may
# import nothing but KERNEL32.dll and msvcrt.dll, and export nothing. The
# prefix keeps the program's checksum and its output under Wine; on reuse
# the program is linked again, and when it is the same file, its recorded
# output is compared with Linux's again, without Wine.
#
# The work is done by the functions below, those of scripts/arb/build.sh
# (shared with scripts/build-linux-arb.sh) and those of scripts/mingw-cache.sh
# (shared with both and scripts/build-mingw-qt.sh). main, in
# scripts/arb/build.sh, calls them in turn: the arguments, the prerequisites
# and the lock; the sources; the cache key; the reuse of a complete prefix,
# checked again, or else the build into a stage that is renamed into place
# once complete and checked before; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/arb"
readonly wine_run="${script_path%/*}/../cmake/wine-run.sh"

readonly cache_name=mingw-arb
readonly usage_summary="Builds (or reuses) static GMP, MPFR, FLINT and Arb for MinGW-w64."

# The Debian packages this script builds and checks with (also in
# dependencies.sh, in the sets that .ci/run installs), and those whose
# versions go into the key.
readonly needed_packages=(
  apt dpkg-dev xz-utils patch debian-archive-keyring
  make m4 gcc g++
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine64 wine libflint-arb-dev
)
readonly key_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64
)
# shellcheck source=scripts/mingw-cache.sh
source "${script_path%/*}/mingw-cache.sh"

readonly host=x86_64-w64-mingw32
readonly cc="$host-gcc-posix" cxx="$host-g++-posix" strip="$host-strip"
readonly host_edits_dir="$files_dir/mingw"
readonly autotools_options=()
readonly flint_env=(CROSS_COMPILING=1)
readonly flint_options=(--build=x86_64-MINGW64 AR="$host-ar")
# shellcheck source=scripts/arb/build.sh
source "$files_dir/build.sh"
# What the program may import, one DLL a line, sorted.
readonly allowed_imports=$'KERNEL32.dll\nmsvcrt.dll'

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

# The check program's output under Wine (cmake/wine-run.sh, as CTest runs
# the Windows tests), in a new Wine prefix.
run_under_wine() {
  WINEPREFIX="$scratch/$wine_prefix_dir" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    "$wine_run" "$1" 2>>"$build_log" || die "the check program failed under Wine (see $build_log)"
}

# check_libraries DIR [record]: links the check program against the
# libraries in DIR and against Debian's libflint-arb, and compares the first
# one's output under Wine (or, when DIR records it for the same program, the
# recorded output) with the second's. With "record", writes the program's
# checksum and its output under Wine into DIR.
check_libraries() {
  local libraries="$1" mode="${2:-}" check="$scratch/check" record="$1/$info_dir/check.txt"
  step "Checking: a program's balls under Wine against the same program's on Linux"
  local linux
  linux="$(check_against_debian)"
  (cd "$check" && run_logged "$cxx" "${check_flags[@]}" -ffile-prefix-map="$check/=" \
    -I"$libraries/include" arb_check.cpp -static -Wl,--no-insert-timestamp \
    -L"$libraries/lib" -larb -lflint -lmpfr -lgmp -lpthread -o arb_check.exe)
  check_imports "$check/arb_check.exe"

  local program windows
  program="$(sha256sum <"$check/arb_check.exe" | cut -d' ' -f1)"
  if [ "$mode" != record ] && [ -f "$record" ] && [ "$(head -n 1 "$record")" = "program $program" ]; then
    windows="$(tail -n +2 "$record")"
    log "  the program is the one run under Wine when the libraries were built: its output then"
  else
    windows="$(run_under_wine "$check/arb_check.exe")"
    if [ "$mode" = record ]; then
      printf 'program %s\n%s\n' "$program" "$windows" >"$record"
    fi
  fi
  compare_balls "$windows" "$linux" "under Wine"
  step_done
}

# Everything, into the stage: the four libraries, the check, the manifest.
build_into_stage() {
  build_libraries "-std=c99 -O2 -funroll-loops"
  check_libraries "$staged" record
  record_manifest "Static GMP, MPFR, FLINT and Arb for MinGW-w64 (x86_64, POSIX threads), made by scripts/build-mingw-arb.sh"
}

main "$@"
