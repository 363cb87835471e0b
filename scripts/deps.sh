#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   bash scripts/deps.sh         native build and tests
#   bash scripts/deps.sh cross   also the cross compilers and emulators of the
#                                other deliverables (Windows, 32-bit ARM)
set -euo pipefail
# clang-14 and its runtime libraries (libFuzzer, the sanitizers) build the fuzz targets;
# polyglot and gnuchess-book are test oracles for the opening book (tests skip without them).
packages=(cmake make g++ libgtest-dev libfathom-dev clang-14 libclang-rt-14-dev polyglot gnuchess-book)
if [ "${1:-}" = "cross" ]; then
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
