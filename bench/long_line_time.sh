#!/usr/bin/env bash
# Processor time of the PGN readers ("-mkbook", "-scan_pgn2" and the
# console's "load") on one long movetext line, against a plain line of the
# same length: every reader reads a line in time proportional to its length,
# whatever the line holds.  The files (a game's tags and first moves, then
# the long line):
#   plain   moves, with score comments, N bytes;
#   marks   N/4 "[#]" marks, an "x", then N/4 "[": each '[' is asked
#           whether it is the first thing on its line, over the blanked marks;
#   blanks  3N/4 blanks, an "x", then N/4 "[": the same over layout.
# Prints one line a reader and file with its user and system seconds, and
# exits 1 when a file takes more than 10 times the plain line's time (plus
# 0.5 s); a reader that looked back over the line for each '[' takes minutes.
#   bash bench/long_line_time.sh [ENGINE [MB]]
# ENGINE defaults to build/vrel, MB (N, the long line's length) to 1.2.
# Needs GNU time (/usr/bin/time, Debian package "time").
set -euo pipefail
mb="${2:-1.2}"
. "$(dirname "$0")/pgn_readers.sh" long_line_time "${1:-}"
python3 - "$mb" <<'EOF'
import sys
n = int(float(sys.argv[1]) * 1e6)
head = '[Event "long"]\n[Result "1-0"]\n\n1. e4 e5\n'
moves = '2. Nf3 {+0.25/9 0.1s} Nc6 {-0.20/9 0.1s} 3. Bb5 {+0.30/9 0.1s} a6 {-0.25/9 0.1s} '
lines = {
    'plain': (moves * (n // len(moves) + 1))[:n],
    'marks': '[#]' * (n // 4) + 'x' + '[' * (n // 4),
    'blanks': ' ' * (3 * n // 4) + 'x' + '[' * (n // 4),
}
for name, line in lines.items():
    with open(name + '.pgn', 'w') as f:
        f.write(head + line + '\n')
EOF

seconds() {  # the command; prints its user and system time in seconds
  /usr/bin/time -f '%U %S' -o time.txt "$@" > /dev/null 2>&1 || true
  tail -n 1 time.txt | awk '{ printf "%.2f", $1 + $2 }'
}
run() {  # reader, file: the reader's time on the file
  run_reader seconds "$1" "$2"
}
status=0
for reader in -mkbook -scan_pgn2 load; do
  plain="$(run "$reader" plain.pgn)"
  printf '%-10s %-7s %6s s\n' "$reader" plain "$plain"
  for file in marks blanks; do
    took="$(run "$reader" "$file.pgn")"
    printf '%-10s %-7s %6s s\n' "$reader" "$file" "$took"
    awk -v t="$took" -v p="$plain" 'BEGIN { exit !(t <= 10 * p + 0.5) }' || status=1
  done
done
exit $status
