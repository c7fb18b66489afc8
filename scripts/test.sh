#!/bin/sh
# Builds KAVEX natively and for Windows, then runs every test: natively, and
# the Windows builds under Wine. Installs what it needs first (skip that with
# --no-deps). Exits non-zero when anything fails.
set -e
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--no-deps" ]; then
  sh scripts/install-deps.sh
fi

cmake --preset native
cmake --build --preset native
cmake --preset windows
cmake --build --preset windows

status=0
ctest --preset native || status=1
# The Windows programs run under Wine on a virtual display.
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows || status=1
else
  ctest --preset windows || status=1
fi
# Both builds must draw the samples to the same bytes.
if ! cmp -s build/native/tests/cli/house.dxf build/windows/tests/cli/house.dxf ||
   ! cmp -s build/native/tests/cli/house.png build/windows/tests/cli/house.png; then
  echo "FAILED: kavex-cli render gives different files natively and under Wine" >&2
  status=1
fi
exit $status
