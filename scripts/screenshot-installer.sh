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
# The page alone: the desktop around it trimmed away, once it is there.
mkdir -p "$(dirname "$out")"
for i in $(seq 1 40); do
  sleep 1
  grab_display 0 0 800 600 "$work/desktop.png" >/dev/null
  convert "$work/desktop.png" -trim +repage "$work/page.png" 2>/dev/null || continue
  [ "$(identify -format %w "$work/page.png")" -gt 400 ] && break
done
# Drawn in full a moment later.
sleep 2
grab_display 0 0 800 600 "$work/desktop.png" >/dev/null
convert "$work/desktop.png" -trim +repage "$out"
echo "written: $out"
