#!/usr/bin/env bash
# Builds a static Qt 6 for 64-bit Windows (MinGW-w64 GCC, POSIX threads) from
# Debian's own source packages, for the window program's Windows build:
# qtbase 6.4.2 (Core, Gui, Widgets, PrintSupport, Test; the platform plugins
# windows and offscreen), the Svg library of Qt SVG and QCustomPlot 2.1 as a
# static library with the CMake package QCustomPlotQt6.
#
#   scripts/build-mingw-qt.sh [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]
#
# The result goes to CACHE/mingw-qt-HASH (CACHE is /var/cache/rootfinder),
# HASH being a hash of the source packages (their .dsc files), of the files
# in scripts/mingw-qt/, of this script and of the versions of the compiler
# and of the host Qt tools. CACHE/mingw-qt is a symbolic link to the current
# one. A prefix whose every file still matches its manifest is reused; a
# missing or damaged one is built again from nothing. The prefix is printed
# on stdout; the progress goes to stderr, each step's output to
# CACHE/mingw-qt-build.log.
#
# The sources come through apt with a private source list (nothing under
# /etc/apt changes): apt checks the signed Release files and the Sources
# indexes, and dpkg-source -x checks each .dsc's checksums and applies
# Debian's patches. qtbase and QCustomPlot come from bookworm (with its
# updates and security suites); Qt SVG from bookworm if its files can be had,
# else from trixie, with the edits in scripts/mingw-qt/qt6-svg-MAJOR.MINOR/.
#
# The work is done by the functions below, which main (at the end) calls in
# turn: the arguments, the prerequisites and the lock; the sources; the cache
# key; the reuse of a complete prefix, or else the build into a stage that
# is renamed into place once complete; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/mingw-qt"

cache_root=/var/cache/rootfinder
scratch_root=/var/tmp
jobs="$(nproc)"

# The Debian packages this script builds with (also in dependencies.sh, in
# the set that .ci/run installs).
readonly needed_packages=(
  apt dpkg-dev xz-utils patch debian-archive-keyring perl
  cmake ninja-build
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  qt6-base-dev qt6-base-dev-tools
)
readonly keyring=/usr/share/keyrings/debian-archive-keyring.gpg
readonly mirror=http://deb.debian.org/debian
readonly security_mirror=http://deb.debian.org/debian-security
readonly apt_options=(
  -q -o Dir::Etc::SourceParts=/dev/null
  -o APT::Get::Only-Source=true
)
readonly info_dir="share/rootfinder-mingw-qt"
readonly manifest="$info_dir/manifest.sha256"

# --- progress and the build log ----------------------------------------------

usage() {
  cat <<EOF
Usage: $0 [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]

Builds (or reuses) a static Qt 6 for MinGW-w64 with Qt SVG and QCustomPlot
and prints its prefix. DIR/mingw-qt links to it.

  -j, --jobs JOBS      parallel compile jobs (default: $(nproc), all cores)
  --cache-dir DIR      where the prefixes are kept (default: /var/cache/rootfinder)
  --scratch-dir DIR    where the build trees go, removed after (default: /var/tmp)
  -h, --help           this text
EOF
}

log() { echo "build-mingw-qt: $*" >&2; }
die() { log "$*"; exit 1; }

step_start=0
step() {
  step_start=$SECONDS
  log "$*"
}
step_done() { log "  done in $((SECONDS - step_start)) s"; }

# Runs a command with its output in the build log; on failure shows the end.
run_logged() {
  echo "+ $*" >>"$build_log"
  if ! "$@" >>"$build_log" 2>&1; then
    tail -n 40 "$build_log" >&2
    die "failed: $* (the whole output is in $build_log)"
  fi
}

# --- the arguments, the prerequisites and the lock ---------------------------

# Sets jobs, cache_root and scratch_root from the command line.
parse_arguments() {
  while [ $# -gt 0 ]; do
    case "$1" in
      -j | --jobs) [ $# -ge 2 ] || { usage >&2; exit 2; }; jobs="$2"; shift 2 ;;
      -j*) jobs="${1#-j}"; shift ;;
      --cache-dir) [ $# -ge 2 ] || { usage >&2; exit 2; }; cache_root="$2"; shift 2 ;;
      --scratch-dir) [ $# -ge 2 ] || { usage >&2; exit 2; }; scratch_root="$2"; shift 2 ;;
      -h | --help) usage; exit 0 ;;
      *) usage >&2; exit 2 ;;
    esac
  done
  case "$jobs" in
    '' | *[!0-9]* | 0) echo "$0: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;;
  esac
}

# Root, and every package of needed_packages, or the script stops.
check_prerequisites() {
  if [ "$(id -u)" -ne 0 ]; then
    die "needs root: it writes $cache_root and runs apt-get as root (its own source list, no change to /etc/apt).
  Run it as root, e.g.: sudo $0"
  fi
  local missing=() package
  for package in "${needed_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    die "missing Debian packages: ${missing[*]}
  Install them:  apt-get install ${missing[*]}   (or run .ci/run, which installs the project's CI set)"
  fi
}

# Makes the cache folder, sets build_log and takes the cache's lock: one
# run at a time, a second waits for the first, then finds its result.
lock_cache() {
  mkdir -p "$cache_root"
  cache_root="$(readlink -f "$cache_root")"
  readonly cache_root
  readonly build_log="$cache_root/mingw-qt-build.log"
  exec 9>"$cache_root/.mingw-qt.lock"
  if ! flock -n 9; then
    log "waiting for another build in $cache_root"
    flock 9
  fi
}

# --- the sources: apt, with a private source list and state ------------------

apt_dir() { echo "$cache_root/mingw-qt-apt/$1"; }

# Writes the source list of a suite set and updates its indexes. Without
# the network, indexes from an earlier run are used, if there are any.
apt_prepare() {
  local name="$1" dir
  shift
  dir="$(apt_dir "$name")"
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  printf '%s\n' "$@" >"$dir/sources.list"
  if ! apt-get "${apt_options[@]}" -o Dir::Etc::SourceList="$dir/sources.list" \
      -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" \
      update >>"$build_log" 2>&1; then
    if compgen -G "$dir/lists/*Sources*" >/dev/null; then
      log "apt-get update failed for $name; using the indexes of an earlier run"
    else
      tail -n 20 "$build_log" >&2
      die "apt-get update failed for $name (see $build_log)"
    fi
  fi
}

apt_in() {
  local dir
  dir="$(apt_dir "$1")"
  shift
  apt-get "${apt_options[@]}" -o Dir::Etc::SourceList="$dir/sources.list" \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

# The files of a source package's candidate version, one "NAME SHA256" a
# line, the .dsc first.
source_files() {
  local suites="$1" package="$2" empty
  empty="$(mktemp -d)"
  (cd "$empty" && apt_in "$suites" source --print-uris "$package" 2>>"$build_log") |
    awk '/^'"'"'/ { sub(/^SHA256:/, "", $4); print $2, $4 }' | sort -k1,1 |
    awk '$1 ~ /\.dsc$/ { print; next } { rest = rest $0 "\n" } END { printf "%s", rest }'
  rmdir "$empty"
}

# Downloads a source package into the sources folder (files already there
# with the right checksum are kept) and records it in the chosen list.
chosen=()    # "PACKAGE SUITES DSC" per package
fetch_source() {
  local suites="$1" package="$2" files dsc
  files="$(source_files "$suites" "$package")"
  [ -n "$files" ] || return 1
  dsc="$(head -n 1 <<<"$files" | cut -d' ' -f1)"
  case "$dsc" in *.dsc) ;; *) return 1 ;; esac
  (cd "$sources_dir" && apt_in "$suites" source --download-only "$package") >>"$build_log" 2>&1 ||
    return 1
  # apt checked each file against the index; check the copies kept from
  # earlier runs too, before they go into the hash.
  (cd "$sources_dir" && awk '{ print $2 "  " $1 }' <<<"$files" | sha256sum --check --quiet --strict) \
    >>"$build_log" 2>&1 || return 1
  chosen+=("$package $suites $dsc")
  printf '%s\n' "$files" | cut -d' ' -f1 >>"$sources_dir/.wanted"
}

# Fetches qt6-base, qcustomplot and qt6-svg into CACHE/mingw-qt-sources
# (sources_dir), starting the build log afresh, and removes the files of
# any other package from there.
fetch_sources() {
  readonly sources_dir="$cache_root/mingw-qt-sources"
  mkdir -p "$sources_dir"
  # apt downloads as its own user where it can.
  if id _apt >/dev/null 2>&1; then chown _apt "$sources_dir"; fi

  step "Fetching the source packages (apt, private source list)"
  : >"$build_log"
  rm -f "$sources_dir/.wanted"
  apt_prepare bookworm \
    "deb-src [signed-by=$keyring] $mirror bookworm main" \
    "deb-src [signed-by=$keyring] $mirror bookworm-updates main" \
    "deb-src [signed-by=$keyring] $security_mirror bookworm-security main"
  fetch_source bookworm qt6-base || die "could not fetch qt6-base from bookworm (see $build_log)"
  fetch_source bookworm qcustomplot || die "could not fetch qcustomplot from bookworm (see $build_log)"
  if ! fetch_source bookworm qt6-svg; then
    log "bookworm's qt6-svg cannot be fetched; taking trixie's"
    apt_prepare trixie "deb-src [signed-by=$keyring] $mirror trixie main"
    fetch_source trixie qt6-svg || die "could not fetch qt6-svg from trixie either (see $build_log)"
  fi
  # Only the files of the packages in use stay.
  local file
  for file in "$sources_dir"/*; do
    [ -f "$file" ] || continue
    grep -qxF "$(basename "$file")" "$sources_dir/.wanted" || rm -f "$file"
  done
  step_done
}

# The .dsc of a package in the chosen list.
dsc_for() {
  local entry name suites dsc
  for entry in "${chosen[@]}"; do
    read -r name suites dsc <<<"$entry"
    if [ "$name" = "$1" ]; then echo "$dsc"; return 0; fi
  done
  return 1
}
version_of_dsc() { sed -n 's/^Version: //p' "$sources_dir/$1" | head -n 1; }

# Sets the chosen packages' .dsc files and versions, and svg_patches, the
# edits that a Qt SVG of another minor version than qtbase needs for its
# series; stops unless qtbase is 6.4.
read_versions() {
  qtbase_dsc="$(dsc_for qt6-base)"
  qtsvg_dsc="$(dsc_for qt6-svg)"
  qcustomplot_dsc="$(dsc_for qcustomplot)"
  qtbase_version="$(version_of_dsc "$qtbase_dsc")"
  qtsvg_version="$(version_of_dsc "$qtsvg_dsc")"
  readonly qtbase_dsc qtsvg_dsc qcustomplot_dsc qtbase_version qtsvg_version
  local qtbase_upstream="${qtbase_version%%[+-]*}" qtsvg_upstream="${qtsvg_version%%[+-]*}"
  local qtsvg_series="${qtsvg_upstream%.*}" patch_file
  [ "${qtbase_upstream%.*}" = 6.4 ] ||
    die "qt6-base is $qtbase_version; this script builds qtbase 6.4 (its options and the Qt SVG edits are for it)"

  svg_patches=()
  if [ "$qtsvg_series" != "${qtbase_upstream%.*}" ]; then
    [ -d "$files_dir/qt6-svg-$qtsvg_series" ] ||
      die "qt6-svg is $qtsvg_version, and $files_dir/qt6-svg-$qtsvg_series/ has no edits to build it with qtbase $qtbase_upstream"
    for patch_file in "$files_dir/qt6-svg-$qtsvg_series"/*.patch; do
      svg_patches+=("$patch_file")
    done
  fi
}

# --- the cache key -------------------------------------------------------------

# What the prefix is built from, one item a line: this script, the files of
# scripts/mingw-qt/, the chosen source packages and the tools' versions.
cache_key_text() {
  local entry name suites dsc package
  echo "script $(sha256sum <"$script_path" | cut -d' ' -f1)"
  (cd "$files_dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  for entry in "${chosen[@]}"; do
    read -r name suites dsc <<<"$entry"
    echo "source $name $suites $dsc $(sha256sum <"$sources_dir/$dsc" | cut -d' ' -f1)"
  done
  for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
      binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools; do
    echo "tool $package $(dpkg-query -W -f='${Version}' "$package")"
  done
}

# Sets key_text, hash and prefix, CACHE/mingw-qt-HASH.
compute_key() {
  key_text="$(cache_key_text)"
  hash="$(sha256sum <<<"$key_text" | cut -c1-16)"
  readonly key_text hash
  readonly prefix="$cache_root/mingw-qt-$hash"
}

# Points CACHE/mingw-qt at the prefix (atomically) and removes the others.
publish() {
  ln -sfn "mingw-qt-$hash" "$cache_root/.mingw-qt.link"
  mv -T "$cache_root/.mingw-qt.link" "$cache_root/mingw-qt"
  local other
  for other in "$cache_root"/mingw-qt-????????????????; do
    [ -d "$other" ] && [ "$other" != "$prefix" ] && rm -rf "$other"
  done
  log "ready: $cache_root/mingw-qt -> mingw-qt-$hash"
  echo "$prefix"
}

# --- reuse -----------------------------------------------------------------------

# Succeeds when the prefix is there and every file still matches its
# manifest; removes one that is incomplete or damaged.
prefix_intact() {
  [ -d "$prefix" ] || return 1
  step "Checking $prefix against its manifest"
  if [ -f "$prefix/$manifest" ] &&
      (cd "$prefix" && sha256sum --check --quiet --strict "$manifest") >>"$build_log" 2>&1; then
    step_done
    return 0
  fi
  log "  $prefix is incomplete or damaged (see $build_log); building it again from nothing"
  rm -rf "$prefix"
  return 1
}

# --- build -----------------------------------------------------------------------

# Makes the scratch folder and the stage, both removed when the script
# ends. Everything is installed with DESTDIR into the stage, then renamed
# into place in one step: a prefix exists only once it is complete.
prepare_stage() {
  # Leftovers of runs that were cut off.
  rm -rf "$cache_root"/.mingw-qt-stage-*
  scratch="$(mktemp -d "$scratch_root/mingw-qt-build.XXXXXX")"
  stage="$cache_root/.mingw-qt-stage-$hash"
  readonly scratch stage
  trap 'rm -rf "$scratch" "$stage"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mkdir -p "$stage"
  readonly staged="$stage$prefix"
  # The source and build paths are not kept in the binaries.
  readonly prefix_map="-ffile-prefix-map=$scratch/="
}

# Unpacks a source package; checks that every patch of Debian's series is
# applied.
unpack() {
  local dsc="$1" into="$2" series applied
  run_logged dpkg-source --require-strong-checksums -x "$sources_dir/$dsc" "$into"
  series="$into/debian/patches/series"
  if [ -f "$series" ]; then
    applied="$into/.pc/applied-patches"
    [ -f "$applied" ] || die "$dsc: Debian's patches were not applied"
    if ! diff <(sed -e 's/#.*//' -e 's/[[:space:]].*//' -e '/^$/d' "$series") \
        <(sed -e '/^$/d' "$applied") >>"$build_log"; then
      die "$dsc: not every patch of debian/patches/series was applied (see $build_log)"
    fi
    log "  $dsc: $(grep -c . "$applied") Debian patches applied"
  fi
}

# Unpacks the three source packages and applies the Qt SVG edits.
unpack_sources() {
  step "Unpacking (dpkg-source -x)"
  mkdir -p "$scratch/src" "$scratch/build"
  unpack "$qtbase_dsc" "$scratch/src/qtbase"
  unpack "$qtsvg_dsc" "$scratch/src/qtsvg"
  unpack "$qcustomplot_dsc" "$scratch/src/qcustomplot"
  local patch_file
  for patch_file in "${svg_patches[@]}"; do
    log "  qt6-svg: applying $(basename "$patch_file")"
    run_logged patch -d "$scratch/src/qtsvg" -p1 --batch --forward --no-backup-if-mismatch -i "$patch_file"
  done
  step_done
}

# Configures, builds and installs qtbase into the stage; sets qt_toolchain,
# the staged Qt's own toolchain file, made to load ours from the prefix.
build_qtbase() {
  # The toolchain Qt records in qt.toolchain.cmake: the copy in the prefix.
  mkdir -p "$staged/$info_dir"
  install -m 644 "$files_dir/toolchain.cmake" "$staged/$info_dir/toolchain.cmake"
  local toolchain="$scratch/toolchain.cmake" host_multiarch
  install -m 644 "$files_dir/toolchain.cmake" "$toolchain"
  host_multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)"

  step "Configuring qtbase $qtbase_version"
  mkdir -p "$scratch/build/qtbase"
  (cd "$scratch/build/qtbase" && run_logged "$scratch/src/qtbase/configure" \
    -prefix "$prefix" \
    -static -release -optimize-size \
    -xplatform win32-g++ \
    -qt-host-path /usr \
    -no-opengl -no-dbus -no-vulkan -no-icu -no-zstd \
    -no-feature-network -no-feature-sql -no-feature-concurrent -no-feature-xml \
    -no-feature-tabletevent \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion \
    -nomake examples -nomake tests \
    -- \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$host_multiarch/cmake" \
    -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map")
  step_done

  step "Building qtbase"
  run_logged cmake --build "$scratch/build/qtbase" --parallel "$jobs"
  step_done

  step "Installing qtbase"
  run_logged env DESTDIR="$stage" cmake --install "$scratch/build/qtbase"
  # qt.toolchain.cmake loads the toolchain from the prefix, not from the
  # scratch folder that is gone after the build.
  qt_toolchain="$staged/lib/cmake/Qt6/qt.toolchain.cmake"
  readonly qt_toolchain
  grep -qF "\"$toolchain\"" "$qt_toolchain" || die "$qt_toolchain does not name $toolchain"
  sed -i "s|\"$toolchain\"|\"\${CMAKE_CURRENT_LIST_DIR}/../../../$info_dir/toolchain.cmake\"|" "$qt_toolchain"
  step_done
}

# The Svg library of Qt SVG, QCustomPlot and a test program, built against
# the staged Qt through its own toolchain file.
build_on_qtbase() {
  local qt_cmake=(
    cmake -G Ninja
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map"
  )

  step "Building Qt SVG $qtsvg_version (the Svg library)"
  run_logged "${qt_cmake[@]}" -S "$scratch/src/qtsvg" -B "$scratch/build/qtsvg" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  run_logged cmake --build "$scratch/build/qtsvg" --parallel "$jobs"
  run_logged env DESTDIR="$stage" cmake --install "$scratch/build/qtsvg"
  [ -f "$staged/lib/libQt6Svg.a" ] || die "Qt SVG installed no libQt6Svg.a"
  step_done

  step "Building QCustomPlot $(version_of_dsc "$qcustomplot_dsc") (static)"
  run_logged "${qt_cmake[@]}" -S "$files_dir/qcustomplot" -B "$scratch/build/qcustomplot" \
    -DQCUSTOMPLOT_SOURCE_DIR="$scratch/src/qcustomplot"
  run_logged cmake --build "$scratch/build/qcustomplot" --parallel "$jobs"
  run_logged env DESTDIR="$stage" cmake --install "$scratch/build/qcustomplot"
  step_done

  step "Linking a test program against it"
  run_logged "${qt_cmake[@]}" -S "$files_dir/smoke" -B "$scratch/build/smoke"
  run_logged cmake --build "$scratch/build/smoke" --parallel "$jobs"
  step_done
}

# Writes the prefix's sources.txt (its key) and its manifest, a checksum of
# every file and link in it.
record_manifest() {
  step "Recording the manifest"
  # qmake's records of the build folder, as Debian's packages drop them.
  find "$staged" -name '*.prl' -exec sed -i '/^QMAKE_PRL_BUILD_DIR/d' {} +
  {
    echo "Static Qt for MinGW-w64 (x86_64, POSIX threads), made by scripts/build-mingw-qt.sh"
    echo "key $hash"
    printf '%s\n' "$key_text"
  } >"$staged/$info_dir/sources.txt"
  (cd "$staged" && find . -path "./$manifest" -prune -o \( -type f -o -type l \) -print0 |
    LC_ALL=C sort -z | xargs -0 sha256sum >"$manifest")
  step_done
}

# Builds the whole prefix in the stage and renames it into place.
build_prefix() {
  prepare_stage
  local build_start=$SECONDS
  log "building into $prefix with $jobs jobs (scratch: $scratch)"
  unpack_sources
  build_qtbase
  build_on_qtbase
  record_manifest
  # Complete: into place in one rename.
  mv -T "$staged" "$prefix"
  log "built in $((SECONDS - build_start)) s, $(du -sh "$prefix" | cut -f1) installed"
}

main() {
  parse_arguments "$@"
  check_prerequisites
  lock_cache
  fetch_sources
  read_versions
  compute_key
  if ! prefix_intact; then
    build_prefix
  fi
  publish
}

main "$@"
