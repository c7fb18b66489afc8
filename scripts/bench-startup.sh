#!/bin/sh
# Start-up time of kavex.exe under Wine: from the start of the process to a
# drawn main window, median of several runs, beside the same for a program
# that shows one empty window (the floor of any start under Wine). Needs the
# windows build (cmake --preset windows && cmake --build --preset windows).
set -e
cd "$(dirname "$0")/.."
build=${1:-build/windows}
runs=${2:-15}
export WINEPREFIX="${WINEPREFIX:-$PWD/$build/wineprefix}"
[ -d "$WINEPREFIX" ] || sh scripts/wine-prefix.sh "$WINEPREFIX"
probe="$build/tools/startup_probe/startup_probe.exe"
# One start each to warm the prefix and the file cache, then the measured runs.
sh scripts/wine-run.sh "$probe" "$build/tools/startup_probe/empty_window.exe" 1 >/dev/null
sh scripts/wine-run.sh "$probe" "$build/src/win32/kavex.exe" 1 >/dev/null
echo "empty window:"
sh scripts/wine-run.sh "$probe" "$build/tools/startup_probe/empty_window.exe" "$runs" | tail -1
echo "kavex.exe:"
sh scripts/wine-run.sh "$probe" "$build/src/win32/kavex.exe" "$runs" | tail -1
