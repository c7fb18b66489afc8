#!/bin/sh
# The main job on the bundled sample views: builds kavex-cli (installing the
# few Debian packages it needs) and renders the small house of samples/ into
# a perspective DXF, as the insert into the CAD drawing writes it, and a PNG
# of the preview; then the same picture with its hidden lines removed (the
# preview menu's "隠線を消す"), and the house as a solid (its mass from the
# three views, the preview menu's "立体"). Output in out/.
set -e
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--no-deps" ]; then sh scripts/install-deps.sh --cli; fi

cmake -S . -B build/cli -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKAVEX_BUILD_TESTS=OFF -DKAVEX_BUILD_BENCH=OFF >/dev/null
cmake --build build/cli --target kavex-cli

# The views placed as samples/views.tsv says.
. scripts/sample-views.sh

mkdir -p out
set -- "$@" --camera -25000,-25000,1600 --pan 45 --swing 0 --png-size 972x915
./build/cli/src/cli/kavex-cli render "$@" \
  --out out/house-perspective.dxf --png out/house-perspective.png
./build/cli/src/cli/kavex-cli render "$@" --hide-lines \
  --out out/house-hidden-lines.dxf --png out/house-hidden-lines.png
./build/cli/src/cli/kavex-cli render "$@" --solid \
  --out out/house-solid.dxf --png out/house-solid.png
echo "written: out/house-perspective.dxf, out/house-perspective.png,"
echo "         out/house-hidden-lines.dxf, out/house-hidden-lines.png,"
echo "         out/house-solid.dxf, out/house-solid.png"
