#!/usr/bin/env bash
# Release check, not run in CI: self-play games over UCI at a fast time
# control, the clocks kept as cutechess-cli and fastchess keep them (each
# clock starts at base + increment and is sent as it stands, so it holds this
# move's increment; the time from "go" to "bestmove" is taken off the mover's
# clock, a move longer than the clock loses on time, then the increment is
# added), "MoveOverhead" left at its default.  Counts the losses on time and
# reports the move that used the largest share of its budget (the clock sent
# with its "go"); fails on any loss on time, illegal move, missing answer or
# unclean exit.
#
#   bash scripts/soak.sh [-g games] [-c base+inc] [-t threads] [-j parallel] [-p]
#
#   -g  number of games (default 100)
#   -c  time control in seconds, base+increment (default 1+0.01; the release
#       checks also play 10+0.1)
#   -t  search threads of each engine (default 1)
#   -j  games played at the same time (default 1); each game runs two
#       engines, only one of which searches at a time
#   -p  play every other game with pondering
#
# The release counts: 500 games at 1+0.01 with 1 thread, 200 with 4 threads,
# and 200 at 10+0.1, all without a loss on time, on a machine with no other work.
set -euo pipefail
cd "$(dirname "$0")/.."

games=100 control=1+0.01 threads=1 parallel=1 ponder=0
while getopts "g:c:t:j:p" opt; do
  case "$opt" in
    g) games="$OPTARG" ;;
    c) control="$OPTARG" ;;
    t) threads="$OPTARG" ;;
    j) parallel="$OPTARG" ;;
    p) ponder=1 ;;
    *) sed -n '12,23p' "$0" >&2; exit 2 ;;
  esac
done
base="${control%%+*}"
inc="${control#*+}"
[[ "$control" == *+* && -n "$base" && -n "$inc" ]] || { echo "soak: -c takes base+increment, e.g. 1+0.01" >&2; exit 2; }
(( games > 0 && parallel > 0 )) || { echo "soak: -g and -j take positive counts" >&2; exit 2; }
(( parallel > games )) && parallel="$games"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target vrel vrel_e2e_tests >/dev/null

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
echo "soak: $games games at $base s + $inc s, $threads thread(s), $parallel at a time, pondering $ponder"
echo "soak: load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Game i of the whole run is game i of one part, so every part plays its
# own openings.
pids=()
first=0
for ((part = 0; part < parallel; part++)); do
  count=$(( games / parallel + (part < games % parallel ? 1 : 0) ))
  VREL_SOAK_GAMES="$count" VREL_SOAK_FIRST="$first" VREL_SOAK_THREADS="$threads" VREL_SOAK_BASE="$base" \
    VREL_SOAK_INC="$inc" VREL_SOAK_PONDER="$ponder" \
    build/tests/vrel_e2e_tests --gtest_filter=SelfPlay.Soak --gtest_brief=1 >"$logs/$part.txt" 2>&1 &
  pids+=($!)
  first=$(( first + count ))
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
echo "soak: load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# What went wrong, game by game, without the move lists.
grep -h "^game [0-9]*: " "$logs"/*.txt || true
awk '/^soak: games/ {
       for (i = 2; i < NF; i += 2) v[$i] = $(i + 1)
       for (k in v) if (k !~ /^longest/) sum[k] += v[k]
       if (v["longest_share"] > share) {
         share = v["longest_share"]; used = v["longest_used"]; budget = v["longest_budget"]
         engine = v["longest_engine"]; ply = v["longest_ply"]
       }
       parts++
     }
     END {
       printf "soak: %d games, %d mates, %d adjudicated, %d other draws, %d losses on time, %d failed\n",
              sum["games"], sum["mates"], sum["adjudicated"], sum["draws"], sum["time_losses"], sum["failed"]
       printf "soak: longest move %.1f%% of its budget (%.1f ms of %.1f ms at ply %d; the engine counted %s)\n",
              100 * share, 1000 * used, 1000 * budget, ply, engine < 0 ? "nothing" : sprintf("%.0f ms", 1000 * engine)
       if (parts == 0) print "soak: no results"
     }' "$logs"/*.txt
if (( status != 0 )); then
  echo "soak: FAILED"
  exit 1
fi
echo "soak: passed"
