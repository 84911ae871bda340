#!/usr/bin/env bash
# The plain companion neither links nor loads any GUI or plotting library,
# for a plain run nor for --csv:  no_gui_libraries.sh ROOTFINDER_CLI
set -euo pipefail
cli=$1
gui='libQt6(Gui|Widgets|PrintSupport|Svg|OpenGL|DBus|XcbQpa)|libQCustomPlot|libX11|libxcb|libGL|libEGL|libfontconfig'
if ldd "$cli" | grep -E "$gui"; then
  echo "FAIL: rootfinder-cli links the libraries above" >&2
  exit 1
fi
for arguments in "0 10 0.01 5" "--csv 0 10 0.01 5"; do
  # shellcheck disable=SC2086  # the arguments are meant to split
  loaded=$(env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 LD_DEBUG=libs "$cli" $arguments 2>&1 >/dev/null |
    grep "calling init:" || true)
  [ -n "$loaded" ] || { echo "FAIL: LD_DEBUG showed no library for: $arguments" >&2; exit 1; }
  if grep -E "$gui" <<<"$loaded"; then
    echo "FAIL: rootfinder-cli $arguments loads the libraries above" >&2
    exit 1
  fi
  echo "rootfinder-cli $arguments: $(wc -l <<<"$loaded") libraries, none of them GUI or plotting"
done
