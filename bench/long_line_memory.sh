#!/usr/bin/env bash
# Peak memory of the PGN readers on a game whose tag line is 50 MB long:
# "-mkbook", "-scan_pgn2" and the console's "load" each hold the line about
# once, so each stays under 150 MB.  Prints one line a reader with its peak
# resident size, and exits 1 when one goes over.
#   bash bench/long_line_memory.sh [ENGINE [MB]]
# ENGINE defaults to build/vrel, MB (the line's length) to 50.  Needs GNU
# time (/usr/bin/time, Debian package "time").
set -euo pipefail
cd "$(dirname "$0")/.."
engine="$(realpath "${1:-build/vrel}")"
mb="${2:-50}"
limit_kb=$((150 * 1024))
[ -x /usr/bin/time ] || { echo "long_line_memory: /usr/bin/time not found (apt-get install time)"; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
{
  printf '[Event "long"]\n[Annotator "'
  head -c $((mb << 20)) /dev/zero | tr '\0' 'a'
  printf '"]\n[Result "1-0"]\n\n1. e4 {+0.20/9 0.1s} e5 {-0.10/8 0.1s} 2. Nf3 {+0.25/9 0.1s} 1-0\n'
} > long.pgn
status=0
peak() {  # name, then the command; prints the peak and checks the limit
  local name="$1"
  shift
  /usr/bin/time -f %M -o peak.txt "$@" > /dev/null 2>&1 || true
  local kb
  kb="$(tail -n 1 peak.txt)"
  printf '%-12s %6d MB peak for a %d MB line\n' "$name" $((kb / 1024)) "$mb"
  [ "$kb" -le "$limit_kb" ] || status=1
}
peak -mkbook "$engine" -hash 1 -mkbook long.pgn
peak -scan_pgn2 "$engine" -hash 1 -scan_pgn2 long.pgn
printf 'load long.pgn 1\nquit\n' > commands.txt
peak load bash -c "\"$engine\" -c -hash 1 < commands.txt"
exit $status
