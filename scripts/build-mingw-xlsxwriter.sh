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
# two source packages' copyright files, share/doc/PACKAGE/copyright (their
# holders and terms, for whoever ships a program linked with them). HASH is
# a hash of the source packages (their .dsc files), of the files in
# scripts/mingw-xlsxwriter/, of this script and scripts/mingw-cache.sh and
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
# libxlsxwriter takes the edits in scripts/mingw-xlsxwriter/libxlsxwriter-1.1.4/:
# file names in UTF-8, widened for Windows' own file functions, as its MSVC
# build does.
#
# Numbers are written with emyg_dtoa (libxlsxwriter's USE_DTOA_LIBRARY), the
# Grisu2 conversion it carries: digits that read back as the same double,
# whatever the C library's locale. (Debian's Linux build writes "%.16G"
# with the C library's printf: 16 digits, which lose up to two units in the
# last place, and a decimal comma under a comma locale.)
#
# The check: scripts/mingw-xlsxwriter/check/xlsx_check.c, linked
# statically against the libraries, writes under Wine a workbook with a
# Cyrillic name of a few doubles; the workbook must be there under that
# name, a valid zip file, and each number of its sheet must read back as
# exactly the double written. The program may import nothing but
# KERNEL32.dll and msvcrt.dll, and export nothing.
#
# The work is done by the functions below and those of scripts/mingw-cache.sh
# (shared with scripts/build-mingw-qt.sh and scripts/build-mingw-arb.sh),
# which main (at the end) calls in turn: the arguments, the prerequisites
# and the lock; the sources; the cache key; the reuse of a complete prefix,
# or else the build into a stage that is checked and renamed into place once
# complete; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/mingw-xlsxwriter"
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
# edits are for.
readonly packages=(zlib libxlsxwriter)
readonly -A upstream_for=([zlib]=1.2.13 [libxlsxwriter]=1.1.4)
# What the check program may import, one DLL a line, sorted.
readonly allowed_imports=$'KERNEL32.dll\nmsvcrt.dll'
readonly cflags="-O2"

# --- the sources -------------------------------------------------------------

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
    # zlib's is repacked as "1.2.13.dfsg".
    [ "$(upstream_version "${version_of[$package]}" | sed 's/\.dfsg$//')" = "${upstream_for[$package]}" ] ||
      die "$package is ${version_of[$package]}; this script builds ${upstream_for[$package]} (its options and edits are for it)"
  done
  readonly dsc_of version_of
}

# --- build -----------------------------------------------------------------------

# Unpacks both source packages into $scratch/src/PACKAGE (with Debian's
# patches, checked by unpack), each with the edits of files_dir's
# PACKAGE-VERSION/.
unpack_sources() {
  step "Unpacking (dpkg-source -x)"
  mkdir -p "$scratch/src" "$scratch/build"
  local package patch_file
  for package in "${packages[@]}"; do
    unpack "${dsc_of[$package]}" "$scratch/src/$package"
    [ -f "$scratch/src/$package/debian/patches/series" ] ||
      log "  ${dsc_of[$package]}: Debian carries no patches"
    for patch_file in "$files_dir/$package-${upstream_for[$package]}"/*.patch; do
      apply_edit "$scratch/src/$package" "$patch_file"
    done
  done
  step_done
}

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

# libxlsxwriter's CMake build, cross-compiling, static, against the staged
# zlib, with its own minizip, tmpfileplus and MD5, and emyg_dtoa for numbers.
build_xlsxwriter() {
  step "Building libxlsxwriter ${version_of[libxlsxwriter]}"
  local build="$scratch/build/libxlsxwriter"
  run_logged cmake -G Ninja -S "$scratch/src/libxlsxwriter" -B "$build" \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER="$host-windres" \
    -DCMAKE_FIND_ROOT_PATH="$staged;/usr/$host" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$cflags -DNDEBUG" \
    -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF -DUSE_OPENSSL_MD5=OFF \
    -DUSE_DTOA_LIBRARY=ON \
    -DZLIB_INCLUDE_DIR="$staged/include" -DZLIB_LIBRARY="$staged/lib/libz.a"
  run_logged cmake --build "$build" --parallel "$jobs"
  grep -q 'USE_DTOA_LIBRARY' "$build/build.ninja" || die "libxlsxwriter was not compiled with USE_DTOA_LIBRARY"
  run_logged env DESTDIR="$stage" cmake --install "$build"
  step_done
}

# Leaves in the stage what a program links with: the libraries without
# debugging information, no manual page, no empty folders; stops if a file
# names the scratch folder or the stage.
tidy_stage() {
  local library named package
  for library in z xlsxwriter; do
    [ -f "$staged/lib/lib$library.a" ] || die "no lib$library.a was installed"
    run_logged "$strip" --strip-debug "$staged/lib/lib$library.a"
  done
  rm -rf "$staged/share/man"
  for package in "${packages[@]}"; do
    install -D -m 644 "$scratch/src/$package/debian/copyright" "$staged/share/doc/$package/copyright"
  done
  find "$staged" -type d -empty -delete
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

# compare_numbers BOOK BITS: reads the workbook BOOK and compares the
# numbers of its first sheet's column A, row by row, with the doubles whose
# bits the program printed into the file BITS.
compare_numbers() {
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import re, struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as book:
    if book.testzip() is not None:
        sys.exit("a member of the workbook is damaged")
    sheet = book.read("xl/worksheets/sheet1.xml").decode("utf-8")
cells = re.findall(r'<c r="A(\d+)"[^>]*><v>([^<]*)</v></c>', sheet)
with open(sys.argv[2]) as bits:
    wanted = [struct.unpack("<d", bytes.fromhex(line.strip())[::-1])[0] for line in bits if line.strip()]
if [int(row) for row, _ in cells] != list(range(1, len(wanted) + 1)):
    sys.exit(f"the sheet's rows {[row for row, _ in cells]} are not those of the {len(wanted)} numbers written")
wrong = [(text, repr(number)) for (_, text), number in zip(cells, wanted)
         if struct.pack("<d", float(text)) != struct.pack("<d", number)]
if wrong:
    sys.exit(f"numbers that do not read back as the double written: {wrong}")
print(f"{len(wanted)} numbers read back exactly, e.g. " +
      ", ".join(f"{repr(number)} as {text}" for (_, text), number in list(zip(cells, wanted))[:3]))
EOF
}

# Links the check program against the staged libraries, runs it under Wine
# (cmake/wine-run.sh, as CTest runs the Windows tests) in a new Wine prefix
# and checks the workbook it writes.
check_libraries() {
  step "Checking: a workbook written under Wine, read back"
  local check="$scratch/check" name="числа.xlsx" result
  mkdir -p "$check"
  cp "$files_dir/check/xlsx_check.c" "$check/"
  (cd "$check" && run_logged "$cc" -std=c99 -O2 -Wall -Wextra -Werror -ffile-prefix-map="$check/=" \
    -I"$staged/include" xlsx_check.c -static -Wl,--no-insert-timestamp \
    -L"$staged/lib" -lxlsxwriter -lz -o xlsx_check.exe)
  check_imports "$check/xlsx_check.exe"
  (cd "$check" && WINEPREFIX="$scratch/$wine_prefix_dir" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine_run" ./xlsx_check.exe >bits.txt 2>>"$build_log") ||
    die "the check program failed under Wine (see $build_log)"
  [ -s "$check/$name" ] ||
    die "the check program wrote no $name (files there: $(find "$check" -mindepth 1 -maxdepth 1 -printf '%f '))"
  result="$(compare_numbers "$check/$name" "$check/bits.txt" 2>&1)" || die "$name: $result"
  log "  $name: $result"
  step_done
}

# Everything, into the stage: the two libraries, the check, the manifest.
build_into_stage() {
  unpack_sources
  build_zlib
  build_xlsxwriter
  tidy_stage
  check_libraries
  record_manifest "Static zlib and libxlsxwriter for MinGW-w64 (x86_64, POSIX threads), made by scripts/build-mingw-xlsxwriter.sh"
}

main() {
  prepare_build "$@"
  if ! prefix_intact; then
    build_prefix
  fi
  publish
}

main "$@"
