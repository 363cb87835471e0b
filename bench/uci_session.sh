#!/usr/bin/env bash
# One short UCI session of an engine, to be timed from outside as a whole
# process: several runs, engines taken in turn, medians compared (the
# machine's speed drifts).  Any UCI engine will do, this one or another.
#
#   bash bench/uci_session.sh start ENGINE [ARG...]
#       "uci", then "quit": start-up to "uciok" (with this engine's default
#       table of 64 MB, zeroed at start-up, and its 0.3 s speed calibration)
#   bash bench/uci_session.sh hash MB ENGINE [ARG...]
#       "uci", "setoption name Hash value MB", "isready", then "quit": the
#       start-up and a table of MB megabytes allocated and zeroed
#
# The lines are sent at once; an engine answers them in order, so the run
# ends only after "uciok" (and "readyok").  For example:
#   for i in 1 2 3 4 5; do
#     /usr/bin/time -f "%e s" bash bench/uci_session.sh hash 1024 build/vrel >/dev/null
#     /usr/bin/time -f "%e s" bash bench/uci_session.sh hash 1024 /usr/games/stockfish >/dev/null
#   done
set -euo pipefail
case "${1:-}" in
  start)
    shift
    lines='uci\nquit\n'
    ;;
  hash)
    [ $# -ge 3 ] || { echo "usage: $0 hash MB ENGINE [ARG...]" >&2; exit 2; }
    lines="uci\nsetoption name Hash value $2\nisready\nquit\n"
    shift 2
    ;;
  *)
    echo "usage: $0 start ENGINE [ARG...] | hash MB ENGINE [ARG...]" >&2
    exit 2
    ;;
esac
[ $# -ge 1 ] || { echo "no engine given" >&2; exit 2; }
printf "$lines" | exec "$@"
