#!/bin/sh
# A screenshot of kavex.exe while a capture waits for the user's selection
# in cadstub.exe, the note over the preview telling what to do there:
# docs/during-capture.png (or $2). Needs the windows build.
cd "$(dirname "$0")/.."
exec sh scripts/screenshot-e2e-scene.sh DuringCaptureScene "${2:-docs/during-capture.png}" \
  "${1:-build/windows}"
