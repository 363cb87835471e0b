#!/usr/bin/env bash
# Builds the release engine in build/ and starts it (UCI on standard input and output).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vrel >/dev/null
exec build/vrel "$@"
