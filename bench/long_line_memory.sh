#!/usr/bin/env bash
# Peak memory of the PGN readers ("-mkbook", "-scan_pgn2" and the console's
# "load") on files whose lines are long, over their peak on a small file: a
# job holds about its longest line once, and looking ahead for the rest of a
# tag pair holds no line of layout and no escape line.  The files:
#   tag line    a game whose tag line is MB long;
#   blank lines "[Site" followed by 60 lines of 2 MB of blanks, then its
#               value and "]": the pair reads whole, and the blank lines
#               are read past without being held;
#   escape      a "[" at the end of a movetext line followed by 60 escape
#               lines ("%...") of 2 MB, then a tag name and its value.
# Prints one line a reader and file with the peak resident size and what it
# is over the small file's, and exits 1 when one is more than 1.5 times the
# file's longest line plus 8 MB over it.
#   bash bench/long_line_memory.sh [ENGINE [MB]]
# ENGINE defaults to build/vrel, MB (the tag line's length) to 50.  Needs GNU
# time (/usr/bin/time, Debian package "time").
set -euo pipefail
mb="${2:-50}"
. "$(dirname "$0")/pgn_readers.sh" long_line_memory "${1:-}"
moves='1. e4 {+0.20/9 0.1s} e5 {-0.10/8 0.1s} 2. Nf3 {+0.25/9 0.1s} 1-0'
repeat() {  # count, byte: that many bytes of one kind on standard output
  head -c "$1" /dev/zero | tr '\0' "$2"
}
printf '[Event "small"]\n[Result "1-0"]\n\n%s\n' "$moves" > small.pgn
{
  printf '[Event "long"]\n[Annotator "'
  repeat $((mb << 20)) a
  printf '"]\n[Result "1-0"]\n\n%s\n' "$moves"
} > tag-line.pgn
{
  printf '[Event "blank lines"]\n[Site\n'
  for _ in $(seq 60); do repeat $((2 << 20)) ' '; printf '\n'; done
  printf '"y"]\n[Result "1-0"]\n\n%s\n' "$moves"
} > blank-lines.pgn
{
  printf '[Event "escape"]\n[Result "1-0"]\n\n%s [\n' "$moves"
  for _ in $(seq 60); do printf '%%'; repeat $((2 << 20)) x; printf '\n'; done
  printf 'Round "2"]\n'
} > escape.pgn

peak_kb() {  # the command; prints its peak resident size in kB
  /usr/bin/time -f %M -o peak.txt "$@" > /dev/null 2>&1 || true
  tail -n 1 peak.txt
}
run() {  # reader, file: the reader's peak on the file
  run_reader peak_kb "$1" "$2"
}
status=0
for reader in -mkbook -scan_pgn2 load; do
  small="$(run "$reader" small.pgn)"
  for file in tag-line blank-lines escape; do
    case "$file" in tag-line) longest=$mb ;; *) longest=2 ;; esac
    kb="$(run "$reader" "$file.pgn")"
    over=$(((kb - small) / 1024))
    printf '%-10s %-12s %5d MB peak, %4d MB over a small file (longest line %d MB)\n' \
      "$reader" "$file" $((kb / 1024)) "$over" "$longest"
    [ $((over * 2)) -le $((longest * 3 + 16)) ] || status=1
  done
done
exit $status
