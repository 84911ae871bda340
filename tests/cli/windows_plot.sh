#!/usr/bin/env bash
# The Windows companion's --plot under Wine, in whatever prefix WINEPREFIX
# names (the tests run it in one with a Windows machine's fonts and in one
# without Tahoma): each row's run drawn in each picture format must end with
# status 0 and leave a file of that format; so must each of the animated
# rows' --animate, a GIF. (Its frames before the end say which steps they
# show in one more line of the caption: the slide's animation takes a
# larger size than its still pictures.)
#   windows_plot.sh WINDOWS_CLI_EXE
set -uo pipefail
windows_cli=$1
wine=(setarch "$(uname -m)" --addr-no-randomize "${ROOTFINDER_WINE:-wine}")
"$(dirname "$0")/../../cmake/wine-prefix.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name | arguments, separated by ";"
rows=(
  "WorkedExample|0;10;0.01;5"
  "OwnEquation|--phi;cos(x);0;1;0.0001;0.5"
  "OwnEquationOnASlide|--phi;cos(x);--size;1280x720;--scale;2;0;1;0.0001;0.5"
  "NoRoot|0;10;0.01;3"
)
# extension | what file(1) says of such a file
formats=("png|PNG image data" "svg|SVG Scalable Vector Graphics image" "pdf|PDF document")
animated=(
  "WorkedExample|0;10;0.01;5"
  "OwnEquationOnASlide|--phi;cos(x);--size;1920x1080;--scale;2;0;1;0.0001;0.5"
  "NoRoot|0;10;0.01;3"
)

failed=0
# draw OPTION NAME EXTENSION KIND ARGUMENT...: the row drawn into NAME.EXTENSION
# by OPTION, which must leave a file that file(1) calls KIND.
draw() {
  local option=$1 name=$2 extension=$3 kind=$4 status
  shift 4
  local picture="$scratch/$name.$extension"
  "${wine[@]}" "$windows_cli" "$option" "$picture" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name $extension: status $status; stderr: $(tr -d '\r' <"$scratch/err")"
    failed=1
  elif ! file -b "$picture" 2>/dev/null | grep -q "^$kind"; then
    echo "FAIL $name $extension: no $kind: $(file -b "$picture" 2>&1)"
    failed=1
  else
    echo "ok   $name $extension: $(stat -c %s "$picture") bytes"
  fi
}
for row in "${rows[@]}"; do
  IFS='|' read -r name arguments <<<"$row"
  IFS=';' read -r -a args <<<"$arguments"
  for format in "${formats[@]}"; do
    IFS='|' read -r extension kind <<<"$format"
    draw --plot "$name" "$extension" "$kind" "${args[@]}"
  done
done
for row in "${animated[@]}"; do
  IFS='|' read -r name arguments <<<"$row"
  IFS=';' read -r -a args <<<"$arguments"
  draw --animate "$name" gif "GIF image data, version 89a" "${args[@]}"
done
exit "$failed"
