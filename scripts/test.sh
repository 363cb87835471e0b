#!/usr/bin/env bash
# Builds the release engine with its tests and runs them all, then runs them
# all once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# and one multi-thread search test in a build with ThreadSanitizer; then
# runs the fuzz targets briefly (scripts/fuzz.sh); then builds the other
# deliverables and runs their short checks (scripts/cross.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Every package of every step, the cross builds' included, in one install
# round: the check that scripts/cross.sh makes at the end then finds none missing.
bash scripts/deps.sh cross
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# -O1 with line tables: half the compile time of -O2 -g, readable reports.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DVREL_SANITIZE=ON -DVREL_TESTS=ON
cmake --build build-sanitize -j"$jobs"
# Unit tests and the end-to-end tests (whose engine is the sanitized binary too).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# One multi-thread search under ThreadSanitizer: the threads share the
# transposition table and the search-control record without locks, so every
# shared access must be an atomic; a race report fails the run.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DVREL_TSAN=ON -DVREL_TESTS=ON
cmake --build build-tsan -j"$jobs" --target vrel_unit_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ./build-tsan/tests/vrel_unit_tests --gtest_filter='SearchThreads.FourThreadSearch'

# The fuzz targets: the kept inputs replayed, then every target fuzzed for a
# few seconds over a corpus made from the shared test data.
bash scripts/fuzz.sh

# The other deliverables: the x86-64 levels, 32-bit ARM (run under qemu-arm),
# and Windows (the 32-bit program built, a 64-bit build run under wine64).
bash scripts/cross.sh
