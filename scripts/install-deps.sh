#!/bin/sh
# Installs what building and testing KAVEX needs on a fresh Debian machine:
# the native toolchain with GoogleTest and Google Benchmark, clang with
# libFuzzer for the fuzz target, the mingw-w64 cross compiler, Wine with a
# virtual X display, and the Japanese locale and fonts the Windows program is
# tested under.
set -e
SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  g++ cmake ninja-build make pkg-config \
  googletest libgtest-dev libbenchmark-dev libstb-dev \
  clang libclang-rt-dev \
  g++-mingw-w64-x86-64-posix mingw-w64-tools \
  wine wine64 xvfb xauth x11-apps imagemagick \
  locales fonts-ipafont-gothic ca-certificates

# Wine maps Windows file names to the Unix locale's encoding: without a
# real UTF-8 locale, Japanese file names cannot be created.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  $SUDO sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
