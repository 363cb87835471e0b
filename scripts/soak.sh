#!/usr/bin/env bash
# Release check, not run in CI: plays hundreds of fast self-play games over
# UCI (half of them with pondering), first with one search thread, then with
# four, and fails on any illegal move, time loss, missing answer or unclean exit.
#
#   bash scripts/soak.sh [games per thread count, default 200]
set -euo pipefail
cd "$(dirname "$0")/.."
games="${1:-200}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target vrel vrel_e2e_tests >/dev/null
for threads in 1 4; do
  echo "soak: $games games with $threads thread(s)"
  VREL_SOAK_GAMES="$games" VREL_SOAK_THREADS="$threads" \
    build/tests/vrel_e2e_tests --gtest_filter=SelfPlay.Soak --gtest_brief=1
done
