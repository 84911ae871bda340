#!/usr/bin/env bash
# Builds static, position-independent libraries of ball arithmetic for this
# machine's own build (x86_64 Linux, the system's GCC) from Debian bookworm's
# own source packages: GMP 6.2.1 (gmp), MPFR 4.2.0 (mpfr4), FLINT 2.9.0
# (flint) and Arb 2.23.0 (flint-arb), with Debian's patches. The module of
# the proofs (equation/module) links them in: loaded, it then needs no
# library beyond the C and C++ ones, and binds its few symbols instead of
# the thousands of Debian's shared libflint-arb, libflint (with NTL) and the
# rest, which made its first load the larger part of an analysis's time.
#
#   scripts/build-linux-arb.sh [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]
#
# The result goes to CACHE/linux-arb-HASH (CACHE is /var/cache/rootfinder):
# lib/libgmp.a, libmpfr.a, libflint.a, libarb.a and their headers under
# include/ (Arb's beside gmp.h, FLINT's in include/flint/, the layout of
# Debian's packages). HASH is a hash of the source packages (their .dsc
# files), of the files in scripts/arb/, of this script and
# scripts/mingw-cache.sh and of the versions of the compiler, binutils and
# dpkg-dev (whose dpkg-buildflags gives FLINT's and Arb's flags).
# CACHE/linux-arb is a symbolic link to the current one, where CMake looks
# for it (cmake/FindArb.cmake). A prefix whose every file still matches its
# manifest is reused; a missing or damaged one is built again from nothing.
# The prefix is printed on stdout; the progress goes to stderr, each step's
# output to CACHE/linux-arb-build.log.
#
# The sources come as those of scripts/build-mingw-arb.sh, through apt with
# a private source list (nothing under /etc/apt changes), checked by apt and
# dpkg-source, with Debian's patches and the edit of scripts/arb/gmp-VERSION/.
# GMP and MPFR are configured for the generic x86_64 (no tuning for this
# machine's processor) with --with-pic; FLINT and Arb with Debian's own
# flags (dpkg-buildflags, as their packages are built) and -fPIC, which
# leaves out the -mpopcnt that their configure would add.
#
# The check: scripts/arb/check/arb_check.cpp, which prints balls of a few
# functions at 64 and 128 bits, is linked statically against the libraries,
# once as a program (position-independent, as GCC links by default here) and
# once as a shared object as the module is (no undefined symbols, the static
# libraries' symbols hidden). Neither may need a library beyond libc, libm,
# libstdc++, libgcc_s and the dynamic loader, and the program must print the
# same lines as the same program linked against Debian's shared
# libflint-arb. The check runs again whenever the prefix is reused.
#
# The work is done by the functions below, those of scripts/arb/build.sh
# (shared with scripts/build-mingw-arb.sh) and those of scripts/mingw-cache.sh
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

readonly cache_name=linux-arb
readonly usage_summary="Builds (or reuses) static, position-independent GMP, MPFR, FLINT and Arb for this machine's build."

# The Debian packages this script builds and checks with (also in
# dependencies.sh, in the build set), and those whose versions go into the
# key.
readonly needed_packages=(
  apt dpkg-dev xz-utils patch debian-archive-keyring
  make m4 gcc g++ binutils libflint-arb-dev
)
readonly key_packages=(gcc-12 g++-12 binutils libc6-dev dpkg-dev)
# shellcheck source=scripts/mingw-cache.sh
source "${script_path%/*}/mingw-cache.sh"

host="$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"
readonly host
readonly cc=gcc cxx=g++ strip=strip
readonly host_edits_dir=""
readonly autotools_options=(--with-pic)
readonly flint_env=()
readonly flint_options=()
# shellcheck source=scripts/arb/build.sh
source "$files_dir/build.sh"
# What the check may need, one library a line, sorted: the C and C++
# libraries, and the dynamic loader, whose __tls_get_addr gives FLINT's
# thread-local variables in position-independent code.
readonly allowed_needed=$'ld-linux-x86-64.so.2\nlibc.so.6\nlibgcc_s.so.1\nlibm.so.6\nlibstdc++.so.6'

# --- the check ---------------------------------------------------------------------

# check_needed FILE: it needs only allowed_needed.
check_needed() {
  local needed
  needed="$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort -u)"
  if [ -z "$needed" ] || [ -n "$(comm -23 <(echo "$needed") <(echo "$allowed_needed"))" ]; then
    die "$(basename "$1") needs $(echo "$needed" | tr '\n' ' ')(only $(echo "$allowed_needed" | tr '\n' ' ')may be)"
  fi
  log "  $(basename "$1") needs $(echo "$needed" | tr '\n' ' ')"
}

# check_libraries DIR: links the check program against the static libraries
# in DIR, as a program and as a module, and compares the program's output
# with that of the same program linked against Debian's libflint-arb.
check_libraries() {
  local libraries="$1" check="$scratch/check"
  step "Checking: a program's balls with these libraries against Debian's"
  local debian ours
  debian="$(check_against_debian)"
  local link=("$libraries"/lib/{libarb,libflint,libmpfr,libgmp}.a -pthread)
  (cd "$check" && run_logged g++ "${check_flags[@]}" -ffile-prefix-map="$check/=" \
    -I"$libraries/include" arb_check.cpp "${link[@]}" -o arb_check_static)
  (cd "$check" && run_logged g++ "${check_flags[@]}" -ffile-prefix-map="$check/=" -fPIC -shared \
    -I"$libraries/include" arb_check.cpp "${link[@]}" -Wl,--exclude-libs,ALL -Wl,--no-undefined \
    -o arb_check.so)
  check_needed "$check/arb_check_static"
  check_needed "$check/arb_check.so"
  ours="$("$check/arb_check_static")" || die "the check program failed with these libraries"
  compare_balls "$ours" "$debian" "of the static libraries"
  step_done
}

# Everything, into the stage: the four libraries, the check, the manifest.
build_into_stage() {
  local flags
  flags="$(cd "$scratch" && echo "$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)")"
  build_libraries "$flags -fPIC"
  check_libraries "$staged"
  record_manifest "Static, position-independent GMP, MPFR, FLINT and Arb for $host, made by scripts/build-linux-arb.sh"
}

main "$@"
