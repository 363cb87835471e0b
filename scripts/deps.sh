#!/usr/bin/env bash
# Installs the Debian packages that a task needs, when any is missing.
#   bash scripts/deps.sh play    the release build: compiler, CMake, make and the
#                                tablebase library (what scripts/play.sh needs)
#   bash scripts/deps.sh [test]  also the test tools (the default)
#   bash scripts/deps.sh cross   also the cross compilers and emulators of the
#                                other deliverables (Windows, 32-bit ARM)
set -euo pipefail
mode="${1:-test}"
case "$mode" in
  play|test|cross) ;;
  *) echo "deps.sh: unknown argument '$mode' (play, test or cross)" >&2; exit 2 ;;
esac
# libfathom-dev is the Syzygy tablebase kit that the engine links.
packages=(cmake make g++ libfathom-dev)
if [ "$mode" != "play" ]; then
  # GoogleTest for the unit and end-to-end tests; clang-14 and its runtime
  # libraries (libFuzzer, the sanitizers) build the fuzz targets; polyglot and
  # gnuchess-book are test oracles for the opening book (tests skip without them).
  packages+=(libgtest-dev clang-14 libclang-rt-14-dev polyglot gnuchess-book)
fi
if [ "$mode" = "cross" ]; then
  # dpkg-dev unpacks the fathom source package that the cross builds compile.
  packages+=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64
             g++-arm-linux-gnueabihf qemu-user dpkg-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
