#!/bin/sh
# A screenshot of kavex.exe in a scene that the end-to-end test program
# sets up against cadstub.exe (one of its DISABLED_...Scene cases, which
# write the window's rectangle to $KAVEX_SCREENSHOT_MARKER once the scene
# stands). Needs the windows build.
#   sh scripts/screenshot-e2e-scene.sh SCENE OUT.png [BUILD] [DPI] [PROGRAM]
# DPI is the screen scale in dots per inch (96, the default, is 100 %);
# PROGRAM the test program of the scene (tests/e2e/e2e_tests.exe of BUILD).
set -e
cd "$(dirname "$0")/.."
scene=$1
out=$2
build=${3:-build/windows}
dpi=${4:-96}
program=${5:-$build/tests/e2e/e2e_tests.exe}
w=$(( 1000 * dpi / 96 ))
h=$(( 700 * dpi / 96 ))
. scripts/wine-desktop.sh
start_wine_desktop 80 "$(( w + 24 ))x$(( h + 68 ))"
if [ "$dpi" != 96 ]; then
  sh scripts/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null 2>&1
fi
export KAVEX_SCREENSHOT_MARKER="$work/ready"
# A Wine desktop window draws frames and captions without a window manager.
sh scripts/wine-run.sh explorer /desktop=kavex,${w}x${h} "$program" \
  --gtest_also_run_disabled_tests --gtest_filter="*$scene" >/dev/null 2>&1 &
for i in $(seq 1 120); do [ -s "$KAVEX_SCREENSHOT_MARKER" ] && break; sleep 1; done
[ -s "$KAVEX_SCREENSHOT_MARKER" ] || { echo "the scene did not come up" >&2; exit 1; }
sleep 1
read -r x y w h < "$KAVEX_SCREENSHOT_MARKER"
# The desktop window sits at the top-left of the display.
grab_display "$x" "$y" "$w" "$h" "$out"
