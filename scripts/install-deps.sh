#!/bin/sh
# Installs what building and testing KAVEX needs on a fresh Debian machine:
# the native toolchain with GoogleTest and Google Benchmark, clang with
# libFuzzer for the fuzz target, the mingw-w64 cross compiler, Wine with a
# virtual X display, the Japanese locale and fonts the Windows program is
# tested under, NSIS (makensis) for the installer, the Python DXF library
# ezdxf (with numpy) that the check tools/check_flattening.py compares the
# drawn segments against, the Python geometry library shapely that the
# polygon Booleans and the mass are checked against
# (tests/geometry/check_booleans.py, tests/engine/check_mass.py), and the
# PDF and SVG readers (poppler's pdftoppm, librsvg's rsvg-convert) that the
# exported pictures are read back with.
#
# With --cli only what kavex-cli needs: the native toolchain and the PNG
# encoder's header. Packages already installed are not asked for again.
set -e
SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

cli_packages="g++ cmake ninja-build libstb-dev"
packages="$cli_packages make pkg-config
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-dev
  g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 xvfb xauth x11-apps imagemagick nsis
  locales fonts-ipafont-gothic ca-certificates
  python3-ezdxf python3-numpy python3-shapely
  poppler-utils librsvg2-bin"
[ "${1:-}" = --cli ] && packages=$cli_packages

need=
for p in $packages; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [ -n "$need" ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends $need
fi
[ "${1:-}" = --cli ] && exit 0

# Wine maps Windows file names to the Unix locale's encoding: without a
# real UTF-8 locale, Japanese file names cannot be created. A locale with a
# decimal comma lets the tests show that number parsing ignores the locale.
missing=
for l in ja_JP de_DE; do
  locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8\$" || missing="$missing $l"
done
if [ -n "$missing" ]; then
  for l in $missing; do
    $SUDO sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen
fi
