#!/bin/sh
# A screenshot of kavex.exe installed by the installer under Wine, after the
# three captures of the sample house from cadstub.exe:
# docs/installed-window.png (or $2). The caption shows the program's icon.
# Needs the windows build.
cd "$(dirname "$0")/.."
build=${1:-build/windows}
exec sh scripts/screenshot-e2e-scene.sh InstalledWindowScene "${2:-docs/installed-window.png}" \
  "$build" 96 "$build/tests/install/install_tests.exe"
