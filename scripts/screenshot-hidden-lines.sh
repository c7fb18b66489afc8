#!/bin/sh
# A screenshot of kavex.exe after the three views of the sample house were
# captured from cadstub.exe and "隠線を消す" was chosen in the preview's
# menu: docs/after-capture-hidden-lines.png (or $2). Needs the windows build.
cd "$(dirname "$0")/.."
exec sh scripts/screenshot-e2e-scene.sh HiddenLinesScene \
  "${2:-docs/after-capture-hidden-lines.png}" "${1:-build/windows}"
