# Sourced by run.sh and test.sh: the Debian packages the project builds,
# tests and runs with, and the one function that installs what is missing.

RootfinderPackages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libqcustomplot-dev qt6-svg-dev poppler-utils imagemagick librsvg2-bin
  locales fonts-dejavu-core
  xvfb xdotool xclip x11-utils libx11-dev
  clang-14 libclang-rt-14-dev clang-format
  hyperfine python3 python3-matplotlib
  g++-mingw-w64-x86-64-posix wine64 wine
  gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev xz-utils patch perl debian-archive-keyring nsis unzip fonts-wine
  python3 dpkg-dev file lintian desktop-file-utils appstream xauth
  qt6-wayland weston
  dbus-daemon at-spi2-core python3-pyatspi
)

# Installs the packages that are not installed yet. apt-get update runs only
# when something is missing; without root it says what to install and fails.
ensure_packages() {
  local missing=() package
  for package in "${RootfinderPackages[@]}"; do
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
  echo "Installing: ${missing[*]}"
  apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset.
build_preset() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1"
}
