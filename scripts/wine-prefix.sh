#!/bin/sh
# Makes a fresh Wine prefix at $1 for the tests (removing an old one).
set -e
prefix="$1"
[ -n "$prefix" ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
WINESERVER=$(command -v wineserver || true)
[ -n "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
"$(dirname "$0")/wine-run.sh" wineboot -i >/dev/null 2>&1
"$WINESERVER" -w
echo "wine prefix ready: $prefix"
