#!/bin/sh
# A screenshot of kavex.exe's main window at start, under Wine on a virtual
# display, into docs/main-window.png (or $2), at the screen scale of $3 dots
# per inch (96, the default, is 100 %; 144 is 150 %). Needs the windows
# build.
set -e
cd "$(dirname "$0")/.."
exe=${1:-build/windows/src/win32/kavex.exe}
out=${2:-docs/main-window.png}
dpi=${3:-96}
w=$(( 600 * dpi / 96 ))
h=$(( 480 * dpi / 96 ))
. scripts/wine-desktop.sh
start_wine_desktop 90 "$(( w + 200 ))x$(( h + 120 ))"
if [ "$dpi" != 96 ]; then
  sh scripts/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null 2>&1
fi
cp "$exe" "$work/kavex.exe"
# A Wine desktop window draws the frame and caption without a window manager.
run="$PWD/scripts/wine-run.sh"
(cd "$work" && sh "$run" explorer /desktop=kavex,${w}x${h} "$work/kavex.exe" >/dev/null 2>&1 &)
sleep 8
grab_display 0 0 "$w" "$h" "$out"
