#!/bin/sh
# A screenshot of the installer's first page, under Wine on a virtual
# display, into docs/installer-ja.png (or $1), in the language of the
# locale $2 (ja_JP.UTF-8 by default; en_US.UTF-8 or C.UTF-8 for English).
# Needs the windows build (build/windows/installer).
set -e
cd "$(dirname "$0")/.."
out=${1:-docs/installer-ja.png}
locale=${2:-ja_JP.UTF-8}
setup=$(ls build/windows/installer/kavex-*-setup.exe | head -n 1)
. scripts/wine-desktop.sh
start_wine_desktop 60 800x600
WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
# The installer takes the language of the user's locale.
LANG=$locale LC_ALL=$locale "$WINE" explorer /desktop=setup,800x600 "$setup" >/dev/null 2>&1 &
sleep 8
# The page alone: the desktop around it trimmed away.
grab_display 0 0 800 600 "$work/desktop.png" >/dev/null
mkdir -p "$(dirname "$out")"
convert "$work/desktop.png" -trim +repage "$out"
echo "written: $out"
