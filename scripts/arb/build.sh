# shellcheck shell=bash
# The variables that the sourcing script sets (see below) are not assigned
# here, nor those of scripts/mingw-cache.sh:
# shellcheck disable=SC2154
#
# The shared part of the scripts that build static GMP, MPFR, FLINT and Arb
# from Debian bookworm's source packages (scripts/build-mingw-arb.sh for
# MinGW-w64, scripts/build-linux-arb.sh for this machine's own build);
# sourced after scripts/mingw-cache.sh, not run. This folder is both
# scripts' files_dir, so this file is part of both cache keys.
#
# A script that sources it sets, first:
#   host             the GNU type of the machine the libraries are for
#   cc, cxx          its compilers
#   strip            its strip
#   host_edits_dir   a folder of edits of its own, DIR/PACKAGE-VERSION/*.patch,
#                    applied after those of this folder ("" for none)
#   autotools_options  the options of GMP's and MPFR's configure beside the
#                    common ones
#   flint_env        the environment of FLINT's and Arb's configure
#   flint_options    the options of FLINT's and Arb's configure beside the
#                    common ones (CC, CXX, CFLAGS, ...)
# and defines check_libraries DIR (the check of the libraries in DIR) and
# build_into_stage (build_libraries, check_libraries, record_manifest); it
# ends by calling main.

# The source packages, in the order they build in, and the upstream
# versions that the options and edits are for.
readonly packages=(gmp mpfr4 flint flint-arb)
readonly -A upstream_for=([gmp]=6.2.1 [mpfr4]=4.2.0 [flint]=2.9.0 [flint-arb]=2.23.0)

# --- the sources -------------------------------------------------------------

# Fetches the four source packages into CACHE/NAME-sources.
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
# edits of this folder's PACKAGE-VERSION/ and then of the host's.
unpack_sources() {
  step "Unpacking (dpkg-source -x)"
  mkdir -p "$scratch/src" "$scratch/build"
  local package edits patch_file
  for package in "${packages[@]}"; do
    unpack "${dsc_of[$package]}" "$scratch/src/$package"
    edits="$package-${upstream_for[$package]}"
    for patch_file in "$files_dir/$edits"/*.patch ${host_edits_dir:+"$host_edits_dir/$edits"/*.patch}; do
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
    --enable-static --disable-shared CC="$cc" CPPFLAGS="$prefix_map" \
    "${autotools_options[@]}" "$@")
  run_logged make -C "$build" -j "$jobs"
  run_logged make -C "$build" install DESTDIR="$stage"
  step_done
}

# build_flint_style PACKAGE NAME CFLAGS OPTION...: configures FLINT or Arb
# (their own configure scripts, in the source folder) for the host with
# these compiler flags, builds the library and installs it.
build_flint_style() {
  local package="$1" name="$2" cflags="$3" source="$scratch/src/$1"
  shift 3
  step "Building $name ${version_of[$package]}"
  (cd "$source" && run_logged env "${flint_env[@]}" ./configure \
    --prefix="$prefix" --disable-shared --with-gmp="$staged" --with-mpfr="$staged" \
    "${flint_options[@]}" "$@" CC="$cc" CXX="$cxx" CFLAGS="$cflags $prefix_map")
  run_logged make -C "$source" -j "$jobs" library
  run_logged make -C "$source" install DESTDIR="$stage"
  step_done
}

# build_libraries CFLAGS: the four libraries into the stage, FLINT and Arb
# compiled with CFLAGS.
build_libraries() {
  unpack_sources
  build_autotools gmp GMP
  build_autotools mpfr4 MPFR --with-gmp-include="$staged/include" --with-gmp-lib="$staged/lib"
  build_flint_style flint FLINT "$1"
  build_flint_style flint-arb Arb "$1" --with-flint="$staged"
  tidy_stage
  mkdir -p "$staged/$info_dir"
}

# Leaves in the stage what a program links with: the libraries without
# debugging information (MPFR's configure compiles with -g), no libtool
# archives (they name the stage), no empty folders; stops if a file names
# the scratch folder or the stage.
tidy_stage() {
  local library
  for library in gmp mpfr flint arb; do
    [ -f "$staged/lib/lib$library.a" ] || die "no lib$library.a was installed"
    run_logged "$strip" --strip-debug "$staged/lib/lib$library.a"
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

# The flags of the check program, which prints balls of a few functions at
# 64 and 128 bits; check_against_debian is what it prints when linked
# against Debian's shared libflint-arb.
readonly check_flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror)

# Copies the check program into $scratch/check and prints Debian's balls.
check_against_debian() {
  local check="$scratch/check"
  mkdir -p "$check"
  cp "$files_dir/check/arb_check.cpp" "$check/"
  (cd "$check" && run_logged g++ "${check_flags[@]}" -ffile-prefix-map="$check/=" arb_check.cpp \
    -lflint-arb -lflint -lmpfr -lgmp -o arb_check)
  "$check/arb_check" || die "the check program failed on Linux"
}

# compare_balls OURS DEBIANS WHERE: the same lines, or the script stops.
compare_balls() {
  if [ "$1" != "$2" ]; then
    diff -u <(echo "$2") <(echo "$1") >>"$build_log" || true
    die "the balls $3 are not those of Debian's libflint-arb (the difference is in $build_log)"
  fi
  log "  the same $(wc -l <<<"$2") lines, e.g. $(grep -m 1 '^sin(1/3) at 128 bits' <<<"$2")"
}

# --- the whole run ---------------------------------------------------------------

# The arguments, the prerequisites and the lock, the sources and the key;
# then the prefix reused, checked again, or built and checked into the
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
