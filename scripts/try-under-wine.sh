#!/bin/sh
# Try the whole workflow without a CAD application, on a desktop: starts the
# CAD application stand-in (cadstub.exe, with buttons to select the views of
# the sample house and to pick points) and kavex.exe under Wine. Builds the
# Windows programs first (installing what they need).
#   1. In KAVEX press "右立面"; in the stand-in press "右立面を選択", then
#      "点を指定" (the view's base point is filled in); answer the distance.
#   2. The same with "左立面" and "平面／３Ｄ".
#   3. Drag the camera in the two diagrams; press "CAD へ挿入", then
#      "点を指定" in the stand-in for the insertion point.
# Usage: try-under-wine.sh [--no-deps] [CADSTUB OPTION...]; the options go
# to the stand-in, --english for the English edition of the CAD application.
set -e
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--no-deps" ]; then shift; else sh scripts/install-deps.sh; fi
cmake --preset windows >/dev/null
cmake --build --preset windows --target kavex cadstub
work="${XDG_CACHE_HOME:-$HOME/.cache}/kavex-try"
mkdir -p "$work"
cp build/windows/src/win32/kavex.exe "$work/"
cp build/windows/tools/cadstub/cadstub.exe "$work/"
export WINEPREFIX="$work/prefix"
[ -d "$WINEPREFIX" ] || sh scripts/wine-prefix.sh "$WINEPREFIX"
winpath() { sh scripts/wine-run.sh winepath -w "$1" 2>/dev/null | tr -d '\r'; }
sh scripts/wine-run.sh "$work/cadstub.exe" --samples "$(winpath "$PWD/samples")" \
  --log "$(winpath "$work/cadstub.log")" "$@" &
sleep 2
sh scripts/wine-run.sh "$work/kavex.exe"
kill $! 2>/dev/null || true
