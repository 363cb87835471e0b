#!/usr/bin/env bash
# Installs what the release build needs (scripts/deps.sh play: no test tools),
# builds the engine in build/ and starts it (UCI on standard input and output).
#
#   bash scripts/play.sh [engine switches]
#   VREL_JOBS=2 bash scripts/play.sh      build with 2 jobs (default: one per core)
#
# Whatever the build prints (package installation, compile progress such as
# "[ 42%] Building CXX object ...", errors) goes to standard error, so standard
# output carries the engine's lines alone; an up-to-date build prints nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${VREL_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "play.sh: VREL_JOBS must be a number of build jobs (1 or more), not '$jobs'" >&2
  exit 2
fi
bash scripts/deps.sh play >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=OFF >/dev/null
# Only the lines of real work pass; "Built target" lines of an up-to-date build do not.
cmake --build build -j"$jobs" --target vrel |
  { grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking)' || true; } >&2
exec build/vrel "$@"
