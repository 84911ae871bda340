# Sourced by run.sh, test.sh and .ci/run: the Debian packages the project
# builds, runs, tests and checks with, in three sets, and the function that
# installs what is missing of them.

# Building the release preset and running the program (run.sh): the
# compiler and CMake; dpkg-buildflags (dpkg-dev), which gives the release
# preset its hardening flags; GoogleTest and Google Benchmark, which the
# preset builds against; Xlib for the end-to-end tests' and the start-up
# benchmark's X clients; Python for the icons; Qt with its Russian texts,
# Qt SVG and QCustomPlot; the Wayland platform, which a Wayland session
# opens the window with; the form's font; Arb, the ball arithmetic, with
# FLINT, MPFR and GMP (libflint-arb-dev brings in their -dev packages); and
# what scripts/build-linux-arb.sh builds their static libraries with from
# Debian's source packages (the source-package tools, make and m4); and
# libxlsxwriter, which writes the iteration table's spreadsheets, with
# zlib, against which scripts/build-linux-xlsxwriter.sh builds its static
# one from Debian's source package, and the locale sources from which its
# check (and tests) make a comma locale; and giflib, which writes the plot's
# animated GIF.
RootfinderBuildPackages=(
  cmake ninja-build g++ pkg-config dpkg-dev
  libgtest-dev libbenchmark-dev libflint-arb-dev libx11-dev python3
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-svg-dev libqcustomplot-dev
  qt6-wayland fonts-dejavu-core
  xz-utils patch debian-archive-keyring make m4
  libxlsxwriter-dev zlib1g-dev locales
  libgif-dev
)

# What the Linux test suite adds (test.sh): the X server, the mouse, the
# keys and the clipboard of the end-to-end tests; the headless compositor
# of the Wayland runs; the private D-Bus session, the accessibility bus
# and its Python client of the screen-reader test; the readers of the saved
# PDF, SVG and PNG pictures; and the reader of the written spreadsheets
# (openpyxl).
RootfinderTestPackages=(
  xvfb xdotool xclip
  weston
  dbus-daemon at-spi2-core python3-pyatspi
  poppler-utils librsvg2-bin imagemagick
  python3-openpyxl
)

# What CI adds (.ci/run): the format check (git, clang-format); the
# sanitizer and fuzz presets' clang; the benchmarks' tools (hyperfine, and
# matplotlib for bench/plot_bench.sh); the Debian package's checks
# (.ci/package); the Windows build: MinGW-w64, GoogleTest's sources for it,
# the source-package tools with which scripts/build-mingw-qt.sh builds its
# Qt, scripts/build-mingw-arb.sh its GMP, MPFR, FLINT and Arb (make and
# m4 for the last) and scripts/build-mingw-xlsxwriter.sh its zlib (whose
# sources are a .tar.bz2) and libxlsxwriter, and scripts/build-mingw-giflib.sh
# its giflib, Wine with its fonts, and NSIS
# and unzip for the installer and the archive (.ci/windows-package).
RootfinderCiPackages=(
  git clang-format
  clang-14 libclang-rt-14-dev
  hyperfine python3-matplotlib
  file lintian desktop-file-utils appstream
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest
  xz-utils bzip2 patch perl debian-archive-keyring make m4
  wine64 wine fonts-wine
  nsis unzip
)

# ensure_packages SET...: installs the packages of the sets named (build,
# test, ci) that are not installed yet. apt-get runs only when something is
# missing, and quietly: one line says what happens, apt's whole output goes
# to build/apt-install.log, whose end is shown when it fails. Without root
# it says what to install and fails.
ensure_packages() {
  local wanted=() missing=() set package
  for set in "$@"; do
    case "$set" in
      build) wanted+=("${RootfinderBuildPackages[@]}") ;;
      test) wanted+=("${RootfinderTestPackages[@]}") ;;
      ci) wanted+=("${RootfinderCiPackages[@]}") ;;
      *) echo "ensure_packages: no package set '$set' (build, test or ci)" >&2; return 2 ;;
    esac
  done
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root:  apt-get install ${missing[*]}" >&2
    return 1
  fi
  install_packages "${missing[@]}"
}

# install_packages PACKAGE...: apt-get update and install, as root, with one
# line of progress and the whole output in build/apt-install.log. apt waits
# up to ten minutes for a dpkg lock that another apt holds.
install_packages() {
  local log=build/apt-install.log start=$SECONDS noun=packages
  [ $# -eq 1 ] && noun=package
  mkdir -p build
  printf 'Installing %d Debian %s (the log: %s) … ' $# "$noun" "$log"
  if {
    echo "+ apt-get update"
    apt-get -o DPkg::Lock::Timeout=600 update &&
      echo "+ apt-get install $*" &&
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "$@"
  } </dev/null >"$log" 2>&1; then
    echo "done in $((SECONDS - start)) s"
  else
    echo "failed"
    tail -n 30 "$log" >&2
    echo "apt-get failed; its whole output is in $log" >&2
    return 1
  fi
}

# ensure_static_library NAME LIBRARY WHAT FALLBACK [required]: the static,
# position-independent libraries that scripts/build-linux-NAME.sh builds
# from Debian's source packages into /var/cache/rootfinder/linux-NAME (or
# reuses, checked, when there), LIBRARY the file in its lib/ that shows it
# is there. One line says what happens, naming them as WHAT; the script's
# own messages go to build/linux-NAME.log, whose end is shown when it fails.
# The script needs root: without it, a prefix already there is used as it
# is. When there is none, or the build fails, the build takes Debian's
# shared libraries instead (CMake says so too, and FALLBACK here), unless
# "required" is given: then it fails.
ensure_static_library() {
  local name=$1 library=$2 what=$3 fallback=$4 required=${5:-}
  local log=build/linux-$name.log start=$SECONDS prefix
  local script=scripts/build-linux-$name.sh cache=/var/cache/rootfinder/linux-$name
  if [ "$(id -u)" -ne 0 ]; then
    [ -e "$cache/lib/$library" ] && return 0
    echo "No static $what in $cache (sudo $script builds it); $fallback" >&2
    [ "$required" != required ]
    return
  fi
  mkdir -p build
  printf "Static %s (the log: %s) … " "$what" "$log"
  if prefix=$("$script" 2>"$log"); then
    echo "$prefix, in $((SECONDS - start)) s"
    return 0
  fi
  echo "failed"
  tail -n 20 "$log" >&2
  echo "$script failed; its messages are in $log" >&2
  [ "$required" != required ] || return 1
  echo "$fallback" >&2
}

# ensure_static_arb [required]: GMP, MPFR, FLINT and Arb, which the proofs'
# module links in.
ensure_static_arb() {
  ensure_static_library arb libarb.a "Arb for the proofs' module" \
    "the proofs' module is linked to Debian's shared Arb instead" "${1:-}"
}

# ensure_static_xlsxwriter [required]: the libxlsxwriter that writes every
# number exactly, in any locale.
ensure_static_xlsxwriter() {
  ensure_static_library xlsxwriter libxlsxwriter.a "libxlsxwriter for the spreadsheets" \
    "the spreadsheets are written with Debian's shared libxlsxwriter instead (16 digits)" "${1:-}"
}

# Configures and builds one preset.
build_preset() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1"
}
