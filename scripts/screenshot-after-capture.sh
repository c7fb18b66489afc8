#!/bin/sh
# A screenshot of kavex.exe after the three views of the sample house were
# captured from cadstub.exe, showing the perspective preview and the camera
# diagrams: docs/after-capture.png (or $2). Needs the windows build.
set -e
cd "$(dirname "$0")/.."
build=${1:-build/windows}
out=${2:-docs/after-capture.png}
. scripts/wine-desktop.sh
start_wine_desktop 80 1024x768
export KAVEX_SCREENSHOT_MARKER="$work/ready"
# A Wine desktop window draws frames and captions without a window manager.
sh scripts/wine-run.sh explorer /desktop=kavex,1000x700 "$build/tests/e2e/e2e_tests.exe" \
  --gtest_also_run_disabled_tests --gtest_filter='*AfterCaptureScene' >/dev/null 2>&1 &
for i in $(seq 1 120); do [ -s "$KAVEX_SCREENSHOT_MARKER" ] && break; sleep 1; done
[ -s "$KAVEX_SCREENSHOT_MARKER" ] || { echo "the scene did not come up" >&2; exit 1; }
sleep 1
read -r x y w h < "$KAVEX_SCREENSHOT_MARKER"
# The desktop window sits at the top-left of the display.
grab_display "$x" "$y" "$w" "$h" "$out"
