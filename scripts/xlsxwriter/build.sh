# shellcheck shell=bash
# The variables that the sourcing script sets (see below) are not assigned
# here, nor those of scripts/mingw-cache.sh:
# shellcheck disable=SC2154
#
# The shared part of the scripts that build a static libxlsxwriter from
# Debian bookworm's source package (scripts/build-mingw-xlsxwriter.sh for
# MinGW-w64, with a static zlib of its own; scripts/build-linux-xlsxwriter.sh
# for this machine's own build, against the system's zlib); sourced after
# scripts/mingw-cache.sh, not run. This folder is both scripts' files_dir,
# so this file is part of both cache keys.
#
# A script that sources it sets, first:
#   packages         the source packages it builds, libxlsxwriter last
#   upstream_for     their upstream versions, which the options and edits
#                    are for
#   strip            the host's strip
#   host_edits_dir   a folder of edits of its own, DIR/PACKAGE-VERSION/*.patch,
#                    applied after those of this folder ("" for none)
#   libraries        the names of the libraries the prefix must hold
#                    (lib/libNAME.a)
# and defines check_libraries (the check of the staged libraries) and
# build_into_stage (unpack_sources, its builds with build_xlsxwriter,
# tidy_stage, check_libraries, record_manifest), then calls main (that of
# this file, or its own).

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

# Unpacks the source packages into $scratch/src/PACKAGE (with Debian's
# patches, checked by unpack), each with the edits of this folder's
# PACKAGE-VERSION/ and then of the host's.
unpack_sources() {
  step "Unpacking (dpkg-source -x)"
  mkdir -p "$scratch/src" "$scratch/build"
  local package edits patch_file
  for package in "${packages[@]}"; do
    unpack "${dsc_of[$package]}" "$scratch/src/$package"
    [ -f "$scratch/src/$package/debian/patches/series" ] ||
      log "  ${dsc_of[$package]}: Debian carries no patches"
    edits="$package-${upstream_for[$package]}"
    for patch_file in "$files_dir/$edits"/*.patch ${host_edits_dir:+"$host_edits_dir/$edits"/*.patch}; do
      apply_edit "$scratch/src/$package" "$patch_file"
    done
  done
  step_done
}

# build_xlsxwriter CMAKE_OPTION...: libxlsxwriter's CMake build, static,
# with its own minizip, tmpfileplus and MD5, and emyg_dtoa for numbers
# (USE_DTOA_LIBRARY), with the host's options (compilers, flags, zlib).
build_xlsxwriter() {
  step "Building libxlsxwriter ${version_of[libxlsxwriter]}"
  local build="$scratch/build/libxlsxwriter"
  run_logged cmake -G Ninja -S "$scratch/src/libxlsxwriter" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF -DUSE_OPENSSL_MD5=OFF \
    -DUSE_DTOA_LIBRARY=ON "$@"
  run_logged cmake --build "$build" --parallel "$jobs"
  grep -q 'USE_DTOA_LIBRARY' "$build/build.ninja" || die "libxlsxwriter was not compiled with USE_DTOA_LIBRARY"
  run_logged env DESTDIR="$stage" cmake --install "$build"
  step_done
}

# Leaves in the stage what a program links with: the libraries without
# debugging information, no manual page, no empty folders, and each source
# package's copyright file in share/doc/PACKAGE/ (with libxlsxwriter's
# License.txt beside its own); stops if a file names the scratch folder or
# the stage.
tidy_stage() {
  local library named package
  for library in "${libraries[@]}"; do
    [ -f "$staged/lib/lib$library.a" ] || die "no lib$library.a was installed"
    run_logged "$strip" --strip-debug "$staged/lib/lib$library.a"
  done
  rm -rf "$staged/share/man"
  for package in "${packages[@]}"; do
    install -D -m 644 "$scratch/src/$package/debian/copyright" "$staged/share/doc/$package/copyright"
  done
  # libxlsxwriter's own notices: its licence and those of the code it
  # carries, in full (Debian's copyright file refers to the system's texts).
  install -m 644 "$scratch/src/libxlsxwriter/License.txt" "$staged/share/doc/libxlsxwriter/License.txt"
  find "$staged" -type d -empty -delete
  named="$(grep -rlF -e "$scratch" -e "$stage" "$staged" || true)"
  if [ -n "$named" ]; then
    grep -raoE "[[:print:]]*($scratch|$stage)[[:print:]]*" "$staged" >>"$build_log"
    die "files in the prefix name the build's folders (see $build_log): $named"
  fi
}

# --- the check ---------------------------------------------------------------------

# The check program, check/xlsx_check.c, copied into $scratch/check; it
# writes the workbook "числа.xlsx" there and prints the bits of its numbers.
readonly check_book="числа.xlsx"
copy_check() {
  mkdir -p "$scratch/check"
  cp "$files_dir/check/xlsx_check.c" "$scratch/check/"
}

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
def reads_back(text, number):
    try:
        return struct.pack("<d", float(text)) == struct.pack("<d", number)
    except ValueError:  # no number at all, e.g. "0,3"
        return False
wrong = [(text, repr(number)) for (_, text), number in zip(cells, wanted)
         if not reads_back(text, number)]
if wrong:
    sys.exit(f"numbers that do not read back as the double written: {wrong[:20]} ({len(wrong)} in all)")
print(f"{len(wanted)} numbers read back exactly, e.g. " +
      ", ".join(f"{repr(number)} as {text}" for (_, text), number in list(zip(cells, wanted))[:3]))
EOF
}

# check_book_in FOLDER: the workbook the check program wrote in FOLDER is
# there and its numbers read back as those of FOLDER/bits.txt.
check_book_in() {
  local result
  [ -s "$1/$check_book" ] ||
    die "the check program wrote no $check_book (files there: $(find "$1" -mindepth 1 -maxdepth 1 -printf '%f '))"
  result="$(compare_numbers "$1/$check_book" "$1/bits.txt" 2>&1)" || die "$check_book: $result"
  log "  $check_book: $result"
}

# --- the whole run ---------------------------------------------------------------

# The arguments, the prerequisites and the lock, the sources and the key;
# then the prefix reused, or built and checked into the stage and put in
# place; then the link to it.
main() {
  prepare_build "$@"
  if ! prefix_intact; then
    build_prefix
  fi
  publish
}
