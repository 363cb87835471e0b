# Shared by the PGN reader benchmarks (long_line_memory.sh, long_line_time.sh),
# which source it with the benchmark's name and the engine to measure:
#   . "$(dirname "$0")/pgn_readers.sh" NAME [ENGINE]
# It sets `engine` (default build/vrel; a relative path is taken from the
# project's folder), checks that it runs and that GNU time is there, and
# makes a scratch folder, the working folder from then on, removed at the
# exit.
# run_reader MEASURE READER FILE runs READER ("-mkbook", "-scan_pgn2", ...,
# or "load": the console's "load FILE 1") on FILE under MEASURE, a command
# that takes the command to run.
cd "$(dirname "${BASH_SOURCE[0]}")/.."
engine="$(realpath -m "${2:-build/vrel}")"
# A reader that cannot start would time and measure as nothing at all.
[ -x "$engine" ] || { echo "$1: no engine at $engine (a relative path is taken from the project's folder)"; exit 2; }
[ -x /usr/bin/time ] || { echo "$1: /usr/bin/time not found (apt-get install time)"; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

run_reader() {
  local measure="$1" reader="$2" file="$3"
  case "$reader" in
    load) printf 'load %s 1\nquit\n' "$file" > commands.txt; "$measure" bash -c "\"$engine\" -c -hash 1 < commands.txt" ;;
    *) "$measure" "$engine" -hash 1 "$reader" "$file" ;;
  esac
}
