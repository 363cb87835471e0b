#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (with
# AddressSanitizer and UndefinedBehaviorSanitizer), replays the inputs kept
# in tests/fuzz/regressions, then runs every target for a bounded time over
# a seed corpus made from the shared test data ($VREL_DATA, else
# ../shared/data).  Any finding (a failed check, a crash, a slow input, a
# leak) fails the run; its input is kept in build-fuzz/findings.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET [PARALLEL_RUNS]]
# VREL_FUZZ_FLAGS replaces the compiler flags (default -O1; "-O1 -g" for
# reports with file and line).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-4}"
parallel="${2:-$(nproc)}"
root="$(pwd)"
build="$root/build-fuzz"

# No debug information: it would add a sixth to the build; a finding's input
# is kept, and a build with -g reproduces it with file and line.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="${VREL_FUZZ_FLAGS:--O1}" -DVREL_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

fuzz="$build/tests/fuzz/vrel_fuzz"
targets=($(sed -n '/^set(VREL_FUZZ_TARGETS/,/)/{s/set(VREL_FUZZ_TARGETS//;s/)//;p}' tests/fuzz/targets.cmake)
         $(sed -n '/^set(VREL_FUZZ_LAYOUT_READERS/,/)/{s/set(VREL_FUZZ_LAYOUT_READERS//;s/)//;p}' tests/fuzz/targets.cmake |
           sed 's/[^ ][^ ]*/layout_&/g'))

# The kept inputs: each runs once and must pass; a target without any
# would check nothing here, so that fails too.
for name in "${targets[@]}"; do
  kept=("$root/tests/fuzz/regressions/$name"/*)
  [ -e "${kept[0]}" ] || { echo "fuzz: $name has no kept inputs in tests/fuzz/regressions/$name"; exit 1; }
  "$fuzz" --target="$name" "${kept[@]}" >"$build/replay-$name.log" 2>&1 ||
    { tail -n 40 "$build/replay-$name.log"; echo "fuzz: a kept input of $name fails"; exit 1; }
  echo "fuzz: $name passes its ${#kept[@]} kept inputs"
done

data="${VREL_DATA:-$root/../shared/data}"
if [ ! -d "$data/pgn" ] || [ ! -d "$data/epd" ] || [ ! -d "$data/books" ]; then
  echo "fuzz: test data not found at $data (set VREL_DATA to the shared data directory): fuzz runs skipped"
  exit 0
fi
rm -rf "$build/corpus" "$build/findings"
mkdir -p "$build/findings"
"$build/tests/fuzz/vrel_fuzz_seeds" "$data" "$build/corpus"

run_target() {
  local name="$1" log="$build/fuzz-$1.log" timeout=10
  # A "position" line of 1 MiB takes a second or two under the sanitizers
  # (every move is checked for legality), and several times that on a busy
  # machine: that target's inputs are slow only well beyond it.
  [ "$name" = move_text ] && timeout=60
  # A damage input forks a child that runs every PGN reader (the book, four
  # scans, "load" of each game): a tenth of a second here, a few tenths on
  # a machine busy with a loop per processor and the other targets.
  [ "$name" = pgn_damage ] && timeout=30
  if "$fuzz" --target="$name" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$name-" "$build/corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name ran $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs, no finding"
  else
    tail -n 40 "$log"
    echo "fuzz: $name found a fault; the input is in $build/findings"
    return 1
  fi
}
export -f run_target
export build fuzz seconds
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_target {}'
