#!/bin/sh
# Screenshots of the pictures for a presentation in kavex.exe after the
# three captures of the sample house from cadstub.exe: the preview's menu
# open on its 視点 submenu (docs/preview-menu.png) and the save dialog of
# "画像として保存…" (docs/save-dialog.png). Needs the windows build.
#   sh scripts/screenshot-presentation.sh [BUILD]
set -e
cd "$(dirname "$0")/.."
sh scripts/screenshot-e2e-scene.sh PresentationMenuScene docs/preview-menu.png "${1:-build/windows}"
sh scripts/screenshot-e2e-scene.sh SaveDialogScene docs/save-dialog.png "${1:-build/windows}"
