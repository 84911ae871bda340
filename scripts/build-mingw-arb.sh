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
# files), of the files in scripts/mingw-arb/, of this script and
# scripts/mingw-cache.sh and of the versions of the compiler. CACHE/mingw-arb
# is a symbolic link to the current one. A prefix whose every file still
# matches its manifest is reused; a missing or damaged one is built again
# from nothing. The prefix is printed on stdout; the progress goes to
# stderr, each step's output to CACHE/mingw-arb-build.log.
#
# The sources come through apt with a private source list (nothing under
# /etc/apt changes): apt checks the signed Release files and the Sources
# indexes, and dpkg-source -x checks each .dsc's checksums and applies
# Debian's patches. GMP and FLINT take the edits in
# scripts/mingw-arb/PACKAGE-VERSION/ for a cross-build.
#
# The check: scripts/mingw-arb/check/arb_check.cpp, which prints balls of a
# few functions at 64 and 128 bits, is linked statically against the
# libraries and run under Wine, and its output must be the same as that of
# the same program linked against Debian's libflint-arb; the program may
# import nothing but KERNEL32.dll and msvcrt.dll, and export nothing. The
# prefix keeps the program's checksum and its output under Wine; on reuse
# the program is linked again, and when it is the same file, its recorded
# output is compared with Linux's again, without Wine.
#
# The work is done by the functions below and those of scripts/mingw-cache.sh
# (shared with scripts/build-mingw-qt.sh), which main (at the end) calls in
# turn: the arguments, the prerequisites and the lock; the sources; the cache
# key; the reuse of a complete prefix, or else the build into a stage that
# is renamed into place once complete and checked before; the link to the
# prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/mingw-arb"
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

# The source packages, in the order they build in, and the upstream
# versions that the options and edits here are for.
readonly packages=(gmp mpfr4 flint flint-arb)
readonly -A upstream_for=([gmp]=6.2.1 [mpfr4]=4.2.0 [flint]=2.9.0 [flint-arb]=2.23.0)

readonly host=x86_64-w64-mingw32
readonly cc="$host-gcc-posix" cxx="$host-g++-posix"
# What the program may import, one DLL a line, sorted.
readonly allowed_imports=$'KERNEL32.dll\nmsvcrt.dll'

# --- the sources -------------------------------------------------------------

# Fetches the four source packages into CACHE/mingw-arb-sources.
fetch_sources() {
  start_fetching
  fetch_or_die bookworm "${packages[@]}"
  finish_fetching
}

# Sets dsc_of and version_of for each package; stops unless each has its
# upstream version of upstream_for.
declare -A dsc_of version_of
read_versions() {
  local package
  for package in "${packages[@]}"; do
    dsc_of[$package]="$(dsc_for "$package")"
    version_of[$package]="$(version_of_dsc "${dsc_of[$package]}")"
    [ "$(upstream_version "${version_of[$package]}")" = "${upstream_for[$package]}" ] ||
      die "$package is ${version_of[$package]}; this script builds ${upstream_for[$package]} (its options and edits are for it)"
  done
  readonly dsc_of version_of
}

# --- build -----------------------------------------------------------------------

# Unpacks the source packages into $scratch/src/PACKAGE, each with the
# edits of scripts/mingw-arb/PACKAGE-VERSION/.
unpack_sources() {
  step "Unpacking (dpkg-source -x)"
  mkdir -p "$scratch/src" "$scratch/build"
  local package patch_file
  for package in "${packages[@]}"; do
    unpack "${dsc_of[$package]}" "$scratch/src/$package"
    for patch_file in "$files_dir/$package-${upstream_for[$package]}"/*.patch; do
      apply_edit "$scratch/src/$package" "$patch_file"
    done
  done
  step_done
}

# build_autotools PACKAGE NAME OPTION...: configures GMP or MPFR (Autoconf,
# a build folder of its own) for the host, builds and installs it.
build_autotools() {
  local package="$1" name="$2" build="$scratch/build/$1"
  shift 2
  step "Building $name ${version_of[$package]}"
  mkdir -p "$build"
  (cd "$build" && run_logged "$scratch/src/$package/configure" \
    --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" --host="$host" --prefix="$prefix" \
    --enable-static --disable-shared CC="$cc" CPPFLAGS="$prefix_map" "$@")
  run_logged make -C "$build" -j "$jobs"
  run_logged make -C "$build" install DESTDIR="$stage"
  step_done
}

# build_flint_style PACKAGE NAME OPTION...: configures FLINT or Arb (their
# own configure scripts, in the source folder) for MinGW64, builds the
# library and installs it. The flags are configure's own for MinGW64
# without -g.
build_flint_style() {
  local package="$1" name="$2" source="$scratch/src/$1"
  shift 2
  step "Building $name ${version_of[$package]}"
  (cd "$source" && run_logged env CROSS_COMPILING=1 ./configure \
    --build=x86_64-MINGW64 --prefix="$prefix" --disable-shared \
    --with-gmp="$staged" --with-mpfr="$staged" "$@" \
    CC="$cc" CXX="$cxx" AR="$host-ar" CFLAGS="-std=c99 -O2 -funroll-loops $prefix_map")
  run_logged make -C "$source" -j "$jobs" library
  run_logged make -C "$source" install DESTDIR="$stage"
  step_done
}

# Leaves in the stage what a program links with: the libraries without
# debugging information (MPFR's configure compiles with -g), no libtool
# archives (they name the stage), no empty folders; stops if a file names
# the scratch folder or the stage.
tidy_stage() {
  local library
  for library in gmp mpfr flint arb; do
    [ -f "$staged/lib/lib$library.a" ] || die "no lib$library.a was installed"
    run_logged "$host-strip" --strip-debug "$staged/lib/lib$library.a"
  done
  find "$staged" -name '*.la' -delete
  find "$staged" -type d -empty -delete
  local named
  named="$(grep -rlF -e "$scratch" -e "$stage" "$staged" || true)"
  if [ -n "$named" ]; then
    grep -raoE "[[:print:]]*($scratch|$stage)[[:print:]]*" "$staged" >>"$build_log"
    die "files in the prefix name the build's folders (see $build_log): $named"
  fi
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
  mkdir -p "$check"
  cp "$files_dir/check/arb_check.cpp" "$check/"
  local flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -ffile-prefix-map="$check/=")
  (cd "$check" && run_logged "$cxx" "${flags[@]}" -I"$libraries/include" arb_check.cpp \
    -static -Wl,--no-insert-timestamp -L"$libraries/lib" -larb -lflint -lmpfr -lgmp -lpthread \
    -o arb_check.exe)
  (cd "$check" && run_logged g++ "${flags[@]}" arb_check.cpp -lflint-arb -lflint -lmpfr -lgmp \
    -o arb_check)
  check_imports "$check/arb_check.exe"

  local program linux windows
  program="$(sha256sum <"$check/arb_check.exe" | cut -d' ' -f1)"
  linux="$("$check/arb_check")" || die "the check program failed on Linux"
  if [ "$mode" != record ] && [ -f "$record" ] && [ "$(head -n 1 "$record")" = "program $program" ]; then
    windows="$(tail -n +2 "$record")"
    log "  the program is the one run under Wine when the libraries were built: its output then"
  else
    windows="$(run_under_wine "$check/arb_check.exe")"
    if [ "$mode" = record ]; then
      printf 'program %s\n%s\n' "$program" "$windows" >"$record"
    fi
  fi
  if [ "$windows" != "$linux" ]; then
    diff -u <(echo "$linux") <(echo "$windows") >>"$build_log" || true
    die "the balls under Wine are not those on Linux (the difference is in $build_log)"
  fi
  log "  the same $(wc -l <<<"$linux") lines, e.g. $(grep -m 1 '^sin(1/3) at 128 bits' <<<"$linux")"
  step_done
}

# Everything, into the stage: the four libraries, the check, the manifest.
build_into_stage() {
  unpack_sources
  build_autotools gmp GMP
  build_autotools mpfr4 MPFR --with-gmp-include="$staged/include" --with-gmp-lib="$staged/lib"
  build_flint_style flint FLINT
  build_flint_style flint-arb Arb --with-flint="$staged"
  tidy_stage
  mkdir -p "$staged/$info_dir"
  check_libraries "$staged" record
  record_manifest "Static GMP, MPFR, FLINT and Arb for MinGW-w64 (x86_64, POSIX threads), made by scripts/build-mingw-arb.sh"
}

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
