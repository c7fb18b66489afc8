#!/bin/sh
# Runs a Windows program under Wine the way the project's tests expect:
# 64-bit Wine, Japanese locale (ANSI code page 932), no debug chatter.
# WINEPREFIX comes from the caller (the tests use a fresh one in the build
# folder); without it, a prefix under the user's cache folder is used.
# KAVEX_WINE_LOCALE runs it under another Unix locale instead, which Wine
# makes the Windows user's locale (de_DE.UTF-8: a decimal comma); the
# programs it starts inherit it.
set -e
WINE=$(command -v wine64 || true)
[ -n "$WINE" ] || WINE=/usr/lib/wine/wine64
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kavex-wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export LANG="${KAVEX_WINE_LOCALE:-ja_JP.UTF-8}"
export LC_ALL="$LANG"
# Windows programs need a display; without one, a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$WINE" "$@"
fi
exec "$WINE" "$@"
