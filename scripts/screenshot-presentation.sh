#!/bin/sh
# A screenshot of the save dialog of "画像として保存…" in kavex.exe after the
# three captures of the sample house from cadstub.exe:
# docs/save-dialog.png (or $2). Needs the windows build.
cd "$(dirname "$0")/.."
exec sh scripts/screenshot-e2e-scene.sh SaveDialogScene "${2:-docs/save-dialog.png}" \
  "${1:-build/windows}"
