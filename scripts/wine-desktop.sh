# Sourced by the screenshot scripts: Wine on a virtual display of its own,
# in a fresh prefix, everything gone again when the script ends.
#   . scripts/wine-desktop.sh
#   start_wine_desktop DISPLAY_BASE WIDTHxHEIGHT
# sets $work (a temporary folder, the prefix in $work/prefix), DISPLAY and
# the Wine environment of scripts/wine-run.sh, through which the programs
# then run. Run from the repository's top folder.

WINESERVER=$(command -v wineserver || true)
[ -n "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

start_wine_desktop() {
  work=$(mktemp -d)
  display=:$(( $1 + $$ % 9 ))
  Xvfb "$display" -screen 0 "$2x24" >/dev/null 2>&1 &
  xvfb=$!
  trap 'WINEPREFIX=$work/prefix "$WINESERVER" -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
  sleep 1
  export DISPLAY="$display"
  sh scripts/wine-prefix.sh "$work/prefix" >/dev/null
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
}

# Writes the part w x h at (x, y) of the display to the PNG $5.
grab_display() {
  mkdir -p "$(dirname "$5")"
  xwd -root -display "$DISPLAY" -silent | convert xwd:- -crop "${3}x${4}+${1}+${2}" +repage "$5"
  echo "written: $5"
}
