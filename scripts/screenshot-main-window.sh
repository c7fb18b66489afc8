#!/bin/sh
# A screenshot of kavex.exe's main window at start, under Wine on a virtual
# display, into docs/main-window.png (or $2). Needs the windows build.
set -e
cd "$(dirname "$0")/.."
exe=${1:-build/windows/src/win32/kavex.exe}
out=${2:-docs/main-window.png}
work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$exe" "$work/kavex.exe"
display=:$(( 90 + $$ % 9 ))
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY="$display"
sh scripts/wine-prefix.sh "$work/prefix" >/dev/null
export WINEPREFIX="$work/prefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# A Wine desktop window draws the frame and caption without a window manager.
(cd "$work" && /usr/lib/wine/wine64 explorer /desktop=kavex,600x480 "$work/kavex.exe" >/dev/null 2>&1 &)
sleep 8
mkdir -p "$(dirname "$out")"
xwd -root -display "$display" -silent | convert xwd:- -crop 600x480+0+0 +repage "$out"
echo "written: $out"
