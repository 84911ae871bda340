# shellcheck shell=bash
# The variables that the sourcing script sets (see below) are not assigned
# here, and prefix_map is for the script's build commands:
# shellcheck disable=SC2154,SC2034
#
# The shared part of the scripts that build libraries for MinGW-w64 from
# Debian's source packages into a verified cache (scripts/build-mingw-qt.sh,
# scripts/build-mingw-arb.sh); sourced, not run.
#
# A script that sources it sets, first:
#   cache_name       NAME: its prefixes are CACHE/NAME-HASH, CACHE/NAME links
#                    to the current one, its build log is CACHE/NAME-build.log
#   files_dir        the folder of its own files (edits, test programs), part
#                    of the cache key
#   usage_summary    what it builds, for its usage text
#   needed_packages  the Debian packages it needs installed
#   key_packages     the packages (compilers, tools) whose versions go into
#                    the cache key
# and defines fetch_sources (with start_fetching, fetch_or_die and
# finish_fetching), read_versions, and build_into_stage, which installs
# everything with DESTDIR=$stage for $prefix and ends with record_manifest.
# Its main calls, in turn: prepare_build (the arguments, the prerequisites
# and the lock; the sources; the cache key); prefix_intact, the reuse of a
# complete prefix, or else build_prefix, the build into a stage that is
# renamed into place once complete; publish, the link to the prefix.

library_path="$(readlink -f "${BASH_SOURCE[0]}")"
readonly library_path
log_name="${script_path##*/}"
readonly log_name="${log_name%.sh}"

cache_root=/var/cache/rootfinder
scratch_root=/var/tmp
jobs="$(nproc)"

readonly keyring=/usr/share/keyrings/debian-archive-keyring.gpg
readonly mirror=http://deb.debian.org/debian
readonly security_mirror=http://deb.debian.org/debian-security
readonly apt_options=(
  -q -o Dir::Etc::SourceParts=/dev/null
  -o APT::Get::Only-Source=true
)
readonly info_dir="share/rootfinder-$cache_name"
readonly manifest="$info_dir/manifest.sha256"

# --- progress and the build log ----------------------------------------------

usage() {
  cat <<EOF
Usage: $0 [-j JOBS] [--cache-dir DIR] [--scratch-dir DIR]

$usage_summary
It prints the prefix; DIR/$cache_name links to it.

  -j, --jobs JOBS      parallel compile jobs (default: $(nproc), all cores)
  --cache-dir DIR      where the prefixes are kept (default: /var/cache/rootfinder)
  --scratch-dir DIR    where the build trees go, removed after (default: /var/tmp)
  -h, --help           this text
EOF
}

log() { echo "$log_name: $*" >&2; }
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
  readonly build_log="$cache_root/$cache_name-build.log"
  exec 9>"$cache_root/.$cache_name.lock"
  if ! flock -n 9; then
    log "waiting for another build in $cache_root"
    flock 9
  fi
}

# --- the sources: apt, with a private source list and state ------------------

apt_dir() { echo "$cache_root/$cache_name-apt/$1"; }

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

# fetch_or_die SUITES PACKAGE...: fetch_source for each, or the script stops.
fetch_or_die() {
  local suites="$1" package
  shift
  for package in "$@"; do
    fetch_source "$suites" "$package" || die "could not fetch $package from $suites (see $build_log)"
  done
}

# Sets sources_dir, CACHE/NAME-sources, starts the build log afresh and
# prepares the suite set "bookworm" (with its updates and security suites).
start_fetching() {
  readonly sources_dir="$cache_root/$cache_name-sources"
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
}

# Removes from the sources folder the files of any package not fetched.
finish_fetching() {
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
# The upstream version in a Debian version: no epoch, no Debian revision,
# no repack suffix ("2:6.2.1+dfsg1-1.1" is 6.2.1).
upstream_version() {
  local version="${1#*:}"
  echo "${version%%[+-]*}"
}

# --- the cache key -------------------------------------------------------------

# What the prefix is built from, one item a line: the script and these
# functions, the files of files_dir, the chosen source packages and the
# tools' versions.
cache_key_text() {
  local entry name suites dsc package
  echo "script $(sha256sum <"$script_path" | cut -d' ' -f1)"
  echo "functions $(sha256sum <"$library_path" | cut -d' ' -f1)"
  (cd "$files_dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  for entry in "${chosen[@]}"; do
    read -r name suites dsc <<<"$entry"
    echo "source $name $suites $dsc $(sha256sum <"$sources_dir/$dsc" | cut -d' ' -f1)"
  done
  for package in "${key_packages[@]}"; do
    echo "tool $package $(dpkg-query -W -f='${Version}' "$package")"
  done
}

# Sets key_text, hash and prefix, CACHE/NAME-HASH.
compute_key() {
  key_text="$(cache_key_text)"
  hash="$(sha256sum <<<"$key_text" | cut -c1-16)"
  readonly key_text hash
  readonly prefix="$cache_root/$cache_name-$hash"
}

# The arguments, the prerequisites and the lock; the sources and their
# versions; the cache key and the prefix.
prepare_build() {
  parse_arguments "$@"
  check_prerequisites
  lock_cache
  fetch_sources
  read_versions
  compute_key
}

# Points CACHE/NAME at the prefix (atomically) and removes the others.
publish() {
  ln -sfn "$cache_name-$hash" "$cache_root/.$cache_name.link"
  mv -T "$cache_root/.$cache_name.link" "$cache_root/$cache_name"
  local other
  for other in "$cache_root/$cache_name"-????????????????; do
    [ -d "$other" ] && [ "$other" != "$prefix" ] && rm -rf "$other"
  done
  log "ready: $cache_root/$cache_name -> $cache_name-$hash"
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

# The functions that run when the script ends, before the scratch folder
# and the stage are removed.
at_exit=()
clean_up() {
  local function
  for function in "${at_exit[@]}"; do "$function" || true; done
  rm -rf "$scratch" ${stage:+"$stage"}
}

# Makes the scratch folder, removed when the script ends (with the stage,
# if there is one).
make_scratch() {
  scratch="$(mktemp -d "$scratch_root/$cache_name-build.XXXXXX")"
  readonly scratch
  trap clean_up EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # The source and build paths are not kept in the binaries.
  readonly prefix_map="-ffile-prefix-map=$scratch/="
}

# Makes the scratch folder and the stage. Everything is installed with
# DESTDIR into the stage, then renamed into place in one step: a prefix
# exists only once it is complete.
prepare_stage() {
  # Leftovers of runs that were cut off.
  rm -rf "$cache_root/.$cache_name-stage-"*
  stage="$cache_root/.$cache_name-stage-$hash"
  readonly stage
  make_scratch
  mkdir -p "$stage"
  readonly staged="$stage$prefix"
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

# apply_edit FOLDER PATCH: one of our edits, applied to an unpacked source.
apply_edit() {
  log "  $(basename "$1"): applying $(basename "$2")"
  run_logged patch -d "$1" -p1 --batch --forward --no-backup-if-mismatch -i "$2"
}

# Writes the stage's sources.txt (the key, under the line DESCRIPTION) and
# its manifest, a checksum of every file and link in it.
record_manifest() {
  step "Recording the manifest"
  mkdir -p "$staged/$info_dir"
  {
    echo "$1"
    echo "key $hash"
    printf '%s\n' "$key_text"
  } >"$staged/$info_dir/sources.txt"
  (cd "$staged" && find . -path "./$manifest" -prune -o \( -type f -o -type l \) -print0 |
    LC_ALL=C sort -z | xargs -0 sha256sum >"$manifest")
  step_done
}

# Builds the whole prefix in the stage (build_into_stage, which ends with
# record_manifest) and renames it into place.
build_prefix() {
  prepare_stage
  local build_start=$SECONDS
  log "building into $prefix with $jobs jobs (scratch: $scratch)"
  build_into_stage
  [ -f "$staged/$manifest" ] || die "the build recorded no manifest"
  # Complete: into place in one rename.
  mv -T "$staged" "$prefix"
  log "built in $((SECONDS - build_start)) s, $(du -sh "$prefix" | cut -f1) installed"
}
