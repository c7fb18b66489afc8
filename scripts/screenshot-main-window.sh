#!/bin/sh
# A screenshot of kavex.exe's main window at start, under Wine on a virtual
# display, into docs/main-window.png (or $2). Needs the windows build.
set -e
cd "$(dirname "$0")/.."
exe=${1:-build/windows/src/win32/kavex.exe}
out=${2:-docs/main-window.png}
. scripts/wine-desktop.sh
start_wine_desktop 90 800x600
cp "$exe" "$work/kavex.exe"
# A Wine desktop window draws the frame and caption without a window manager.
run="$PWD/scripts/wine-run.sh"
(cd "$work" && sh "$run" explorer /desktop=kavex,600x480 "$work/kavex.exe" >/dev/null 2>&1 &)
sleep 8
grab_display 0 0 600 480 "$out"
