#!/usr/bin/env bash
# Compares what two builds of the companion write, byte for byte: the plain
# report, --csv, and --plot as SVG, PDF and PNG, with their stderr and exit
# statuses, for a table of runs under a point and a comma locale. For a
# change that must not change behaviour:
#   scripts/compare_outputs.sh OLD/cli/rootfinder-cli NEW/cli/rootfinder-cli
# Qt's hash seed is fixed (the PDF writer orders its fonts by a hash) and the
# PDF's creation date is left out; nothing else is.
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=(
  "0 10 0.01 5" "0 10 0.01 3.9" "0 10 0.01 100" "0 10 -1 5" "0 10 0 5" "-1E200 1E200 0.01 5"
  "5 3 0.01 4" "0 10 0.01 0" "0 10 0.01 6" "0 10 1E-300 4.5" "a 10 0.01 5" "0 10 0,01 5"
  "1 2 0.01 1.5" "-1.7976931348623157E308 1.7976931348623157E308 0 1E300" "0 10 0.01 24"
  "3.99 4.01 1E-18 4.0000001"
)
undated() { LC_ALL=C sed 's/(D:[0-9]*Z)/(D:)/' "$1"; }
compared=0
differ=0
for run in "${runs[@]}"; do
  for locale in C.UTF-8 ru_RU.UTF-8; do
    for mode in plain csv svg pdf png; do
      for side in old new; do
        dir=$work/$side
        rm -rf "$dir" && mkdir -p "$dir"
        case $mode in
          plain) arguments=() ;;
          csv) arguments=(--csv) ;;
          *) arguments=(--plot "run.$mode") ;;
        esac
        # shellcheck disable=SC2086  # the run's fields are meant to split
        (cd "$dir" && env -i LANG="$locale" QT_HASH_SEED=0 PATH=/usr/bin:/bin \
          "${!side}" "${arguments[@]}" $run >out 2>err; echo $? >status) || true
      done
      compared=$((compared + 1))
      for file in out err status run.svg run.pdf run.png; do
        [ -e "$work/old/$file" ] || [ -e "$work/new/$file" ] || continue
        if [ ! -e "$work/old/$file" ] || [ ! -e "$work/new/$file" ]; then
          :
        elif [ "$file" = run.pdf ]; then
          cmp -s <(undated "$work/old/$file") <(undated "$work/new/$file") && continue
        else
          cmp -s "$work/old/$file" "$work/new/$file" && continue
        fi
        echo "differs: $mode, $locale, [$run]: $file"
        differ=$((differ + 1))
      done
    done
  done
done
echo "$compared runs compared, $differ files differ"
[ "$differ" -eq 0 ]
