#!/bin/sh
# The sample house as a solid ("立体", kavex-cli render --solid) from its
# four sides and from above, into docs/house-solid-*.png. Needs a native
# build of kavex-cli (cmake --preset native && cmake --build --preset native).
set -e
cd "$(dirname "$0")/.."
cli=./build/native/src/cli/kavex-cli

. scripts/sample-views.sh

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# name, camera, pan (toward the middle of the house, 4000,3000), swing
while read -r name camera pan swing; do
  "$cli" render "$@" --solid --camera "$camera" --pan "$pan" --swing "$swing" \
    --png-size 972x915 --out "$out/$name.dxf" --png "docs/house-solid-$name.png" >/dev/null
  echo "docs/house-solid-$name.png"
done <<'SIDES'
front-left -25000,-25000,1600 45 0
front-right 33000,-25000,1600 136 0
back-right 33000,31000,1600 224 0
back-left -25000,31000,1600 316 0
above -12000,-12000,18000 45 -30
SIDES
