#!/bin/sh
# Runs a Windows program under Wine the way the project's tests expect:
# 64-bit Wine, Japanese locale (ANSI code page 932), no debug chatter.
# WINEPREFIX comes from the caller (the tests use a fresh one in the build
# folder); without it, a prefix under the user's cache folder is used.
set -e
WINE=$(command -v wine64 || true)
[ -n "$WINE" ] || WINE=/usr/lib/wine/wine64
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kavex-wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
# Windows programs need a display; without one, a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$WINE" "$@"
fi
exec "$WINE" "$@"
