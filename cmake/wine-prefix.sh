#!/usr/bin/env bash
# Makes the Wine prefix in WINEPREFIX look like a Windows machine's for the
# program, once: the fonts a Windows machine keeps in C:\Windows\Fonts, where
# programs that draw text themselves (the picture helper on the offscreen
# platform) read them - DejaVu Sans (fonts-dejavu-core) and Wine's own
# Tahoma, MS Sans Serif and Marlett (fonts-wine). A prefix that does not
# exist yet is made first.
#
# With ROOTFINDER_WINE_FONTS=no-tahoma the prefix gets the same fonts but
# Tahoma: the programs must work without it too.
set -euo pipefail
prefix=${WINEPREFIX:-$HOME/.wine}
stamp="$prefix/.rootfinder-prefix"
[ -e "$stamp" ] && exit 0
wine=(setarch "$(uname -m)" --addr-no-randomize "${ROOTFINDER_WINE:-wine}")
exec 9>"${prefix%/}.lock"
flock 9
[ -e "$stamp" ] && exit 0
WINEDEBUG=-all "${wine[@]}" wineboot --init >/dev/null 2>&1 9>&- || true
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
ln -sf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf /usr/share/wine/fonts/ms_sans_serif.ttf \
  /usr/share/wine/fonts/marlett.ttf "$fonts/"
[ "${ROOTFINDER_WINE_FONTS:-windows}" = no-tahoma ] || ln -sf /usr/share/wine/fonts/tahoma*.ttf "$fonts/"
WINEDEBUG=-all wineserver -w
touch "$stamp"
