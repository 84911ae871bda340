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
# in scripts/mingw-qt/, of this script and scripts/mingw-cache.sh and of the
# versions of the compiler and of the host Qt tools. CACHE/mingw-qt is a symbolic link to the current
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
# The work is done by the functions below and those of scripts/mingw-cache.sh
# (shared with scripts/build-mingw-arb.sh), which main (at the end) calls in
# turn: the arguments, the prerequisites and the lock; the sources; the cache
# key; the reuse of a complete prefix, or else the build into a stage that
# is renamed into place once complete; the link to the prefix.
set -euo pipefail
shopt -s nullglob

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly script_path
readonly files_dir="${script_path%/*}/mingw-qt"

readonly cache_name=mingw-qt
readonly usage_summary="Builds (or reuses) a static Qt 6 for MinGW-w64 with Qt SVG and QCustomPlot."

# The Debian packages this script builds with (also in dependencies.sh, in
# the set that .ci/run installs), and those whose versions go into the key.
readonly needed_packages=(
  apt dpkg-dev xz-utils patch debian-archive-keyring perl
  cmake ninja-build
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  qt6-base-dev qt6-base-dev-tools
)
readonly key_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools
)
# shellcheck source=scripts/mingw-cache.sh
source "${script_path%/*}/mingw-cache.sh"

# --- the sources -------------------------------------------------------------

# Fetches qt6-base, qcustomplot and qt6-svg into CACHE/mingw-qt-sources;
# Qt SVG from bookworm if its files can be had, else from trixie.
fetch_sources() {
  start_fetching
  fetch_or_die bookworm qt6-base qcustomplot
  if ! fetch_source bookworm qt6-svg; then
    log "bookworm's qt6-svg cannot be fetched; taking trixie's"
    apt_prepare trixie "deb-src [signed-by=$keyring] $mirror trixie main"
    fetch_or_die trixie qt6-svg
  fi
  finish_fetching
}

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

# --- build -----------------------------------------------------------------------

# Unpacks the three source packages and applies the Qt SVG edits.
unpack_sources() {
  step "Unpacking (dpkg-source -x)"
  mkdir -p "$scratch/src" "$scratch/build"
  unpack "$qtbase_dsc" "$scratch/src/qtbase"
  unpack "$qtsvg_dsc" "$scratch/src/qtsvg"
  unpack "$qcustomplot_dsc" "$scratch/src/qcustomplot"
  local patch_file
  for patch_file in "${svg_patches[@]}"; do
    apply_edit "$scratch/src/qtsvg" "$patch_file"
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

# Everything, into the stage: Qt, Qt SVG, QCustomPlot, a test program's
# link, the manifest.
build_into_stage() {
  unpack_sources
  build_qtbase
  build_on_qtbase
  # qmake's records of the build folder, as Debian's packages drop them.
  find "$staged" -name '*.prl' -exec sed -i '/^QMAKE_PRL_BUILD_DIR/d' {} +
  record_manifest "Static Qt for MinGW-w64 (x86_64, POSIX threads), made by scripts/build-mingw-qt.sh"
}

main() {
  prepare_build "$@"
  if ! prefix_intact; then
    build_prefix
  fi
  publish
}

main "$@"
