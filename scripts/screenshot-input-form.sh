#!/bin/sh
# A screenshot of the input form with the capture's longest question, under
# Wine on a virtual display, at the screen scale of $2 dots per inch (96 by
# default), into $1 (docs/input-form.png by default). Needs the windows
# build (its input form test program).
set -e
cd "$(dirname "$0")/.."
out=${1:-docs/input-form.png}
dpi=${2:-96}
build=${3:-build/windows}
. scripts/wine-desktop.sh
start_wine_desktop 70 800x600
if [ "$dpi" != 96 ]; then
  sh scripts/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null 2>&1
fi
export KAVEX_SCREENSHOT_MARKER="$work/ready"
# A Wine desktop window draws the frame and caption without a window manager.
sh scripts/wine-run.sh explorer /desktop=kavex,700x400 "$build/tests/win32/input_form_tests.exe" \
  --gtest_also_run_disabled_tests --gtest_filter="*QuestionScene" >/dev/null 2>&1 &
for i in $(seq 1 60); do [ -s "$KAVEX_SCREENSHOT_MARKER" ] && break; sleep 1; done
[ -s "$KAVEX_SCREENSHOT_MARKER" ] || { echo "the form did not come up" >&2; exit 1; }
read -r x y w h < "$KAVEX_SCREENSHOT_MARKER"
grab_display "$x" "$y" "$w" "$h" "$out"
