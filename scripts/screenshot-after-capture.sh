#!/bin/sh
# A screenshot of kavex.exe after the three views of the sample house were
# captured from cadstub.exe, showing the perspective preview and the camera
# diagrams: docs/after-capture.png (or $2), at the screen scale of $3 dots
# per inch (96 by default). Needs the windows build.
cd "$(dirname "$0")/.."
exec sh scripts/screenshot-e2e-scene.sh AfterCaptureScene "${2:-docs/after-capture.png}" \
  "${1:-build/windows}" "${3:-96}"
