#!/bin/sh
# The main job on the bundled sample views: builds kavex-cli (installing the
# few Debian packages it needs) and renders the small house of samples/ into
# a perspective DXF, as the insert into the CAD drawing writes it, and a PNG
# of the preview. Output in out/.
set -e
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--no-deps" ]; then
  SUDO=
  [ "$(id -u)" = 0 ] || SUDO=sudo
  need=
  for p in g++ cmake ninja-build libstb-dev; do
    dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
  done
  if [ -n "$need" ]; then
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $need
  fi
fi

cmake -S . -B build/cli -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKAVEX_BUILD_TESTS=OFF -DKAVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build/cli --target kavex-cli

mkdir -p out
./build/cli/src/cli/kavex-cli render \
  --right samples/house-right.dxf --right-base 10000,20000 --right-distance 0 \
  --left samples/house-left.dxf --left-base 30000,20000 --left-distance 0 \
  --plan samples/house-plan.dxf --plan-base 10000,0 --plan-height 0 \
  --camera -25000,-25000,1600 --pan 45 --swing 0 \
  --out out/house-perspective.dxf --png out/house-perspective.png --png-size 972x915
echo "written: out/house-perspective.dxf, out/house-perspective.png"
