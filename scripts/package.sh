#!/bin/sh
# Makes what a Windows user downloads, in dist/: the installer
# kavex-VERSION-setup.exe and the portable zip kavex-VERSION-portable.zip
# (a folder KAVEX with kavex.exe and kavex.lsp). Builds kavex.exe for
# Windows first (the windows preset, Release). Installs what it needs unless
# given --no-deps.
set -e
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-deps" ]; then
  sh scripts/install-deps.sh
fi
cmake --preset windows >/dev/null
cmake --build --preset windows --target kavex_packages
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
mkdir -p dist
for f in "kavex-$version-setup.exe" "kavex-$version-portable.zip"; do
  cp "build/windows/installer/$f" "dist/$f"
  echo "dist/$f"
done
