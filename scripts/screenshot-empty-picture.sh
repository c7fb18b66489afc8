#!/bin/sh
# A screenshot of kavex.exe whose preview shows no line although a view is
# captured (the plan, its "表示" unchecked): the line across the preview
# that says why. docs/empty-picture.png (or $2). Needs the windows build.
cd "$(dirname "$0")/.."
exec sh scripts/screenshot-e2e-scene.sh EmptyPictureScene "${2:-docs/empty-picture.png}" \
  "${1:-build/windows}"
