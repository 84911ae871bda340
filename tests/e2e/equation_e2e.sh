#!/usr/bin/env bash
# The window «Своё уравнение» of the real program in a real X window under
# Xvfb:
#   equation_e2e.sh ROOTFINDER CLOSE_WINDOW
# a right click on the report opens its context menu, whose second entry
# opens the window; cos(x) is typed over the formula and 1e-6 over the
# tolerance, «Считать» is pressed, and the report, read back through the
# clipboard, ends at the root 0.739085. The proofs of the analysis (their
# module and Arb) come into the process with that press only: neither the
# start nor the main window's own press loads them. Closing the main window
# then ends the program with status 0 although the equation window is still
# open.
set -euo pipefail
program=$1
close_window=$2
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 1800x900x24

start_main_window "$program"

proofs='librootfinder-analysis|libflint[^ /]*|libmpfr|libgmp'
mapped() { grep -oE "$proofs" "/proc/$app_pid/maps" | sort -u | tr '\n' ' ' || true; }
press_compute
sleep 0.5
loaded=$(mapped)
[ -z "$loaded" ] || fail "the proofs are loaded before the own equation is pressed: $loaded"
echo "after the start and the main window's press, no proofs loaded"

# The menu opens at the pointer; the keyboard picks its second entry.
click_report 3
xdotool key Down Down Return
equation=$(timeout 10 xdotool search --sync --onlyvisible --name '^Своё уравнение$' | head -n 1) ||
  fail "the context menu's second entry did not open the equation window: $(cat "$work/app.log")"
echo "equation window $equation mapped: $(xdotool getwindowgeometry "$equation" | tr '\n' ' ')"
xdotool windowmove --sync "$equation" 520 40 || true
sleep 0.5

# The formula field runs along the top of the window; the other controls
# are reached with Tab, in reading order: start, end, tolerance, x0, steps,
# method (λ is off for the simple iteration), «Считать», the report.
xdotool mousemove --window "$equation" 400 21 click 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 -- "cos(x)"
xdotool key Tab Tab Tab
xdotool type --delay 20 -- "1e-6"
xdotool key Tab Tab Tab Tab space
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program died on the press: $(cat "$work/app.log")"
xdotool key Tab ctrl+a ctrl+c
sleep 0.5
text=$(clipboard_text)
lines=$(printf '%s\n' "$text" | grep -c '^Итерация ' || true)
[ "$lines" -gt 10 ] || fail "expected the report of cos(x), got $lines lines: $text"
printf '%s\n' "$text" | head -n 1 | grep -qx 'Итерация 1 x0=5; x1=0.2836622; погрешность 4.716338' ||
  fail "first line: $(printf '%s\n' "$text" | head -n 1)"
last=$(printf '%s\n' "$text" | grep '^Итерация ' | tail -n 1)
grep -q 'x1=0\.739085' <<<"$last" || fail "the last line does not end at 0.739085: $last"
echo "the press computed $lines lines, the last: $last"
# The module is mapped, and with it exactly the proofs' libraries it needs:
# none where Arb and the rest are linked into it, Debian's shared ones else.
paths=$(grep -oE "/[^ ]*($proofs)[^ ]*" "/proc/$app_pid/maps" | sort -u) || true
module_path=$(grep -m 1 '/librootfinder-analysis\.so$' <<<"$paths") ||
  fail "the module is not loaded with the own equation's press: $(mapped)"
needed=$(ldd "$module_path" | sed -n 's|^.* => \(/[^ ]*\) .*$|\1|p' | xargs -r readlink -f |
  grep -E "$proofs" | sort -u) || true
with_it=$(grep -v '/librootfinder-analysis\.so$' <<<"$paths" | xargs -r readlink -f | sort -u) || true
[ "$with_it" = "$needed" ] ||
  fail "mapped beside the module: $(tr '\n' ' ' <<<"$with_it")the module needs: $(tr '\n' ' ' <<<"$needed")"
echo "loaded with the own equation's press: $(mapped)"

close_main_window "$close_window" "$window"
