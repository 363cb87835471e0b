#!/usr/bin/env bash
# Builds every deliverable besides the native test build and runs the short
# checks that can run on this machine:
#   - Linux x86-64 at its three instruction-set levels (base, popcnt, bmi2);
#   - 32-bit Linux ARM, ARMv6 and ARMv8 hard-float, run under qemu-arm;
#   - the 32-bit Windows console program, compiled and linked only (this
#     machine cannot execute 32-bit x86 code);
#   - a 64-bit Windows build of the same sources, run under wine64.
# Every build that runs must count the same benchmark nodes
# ("-threads 1 -d 8 -bench") and the same "perft 5" paths.  The Windows build
# must also answer UCI over a Linux pipe, over a Windows pipe (as a GUI starts
# it) and from a redirected file as the Linux build does, exit with code 0,
# search with more than 32 threads (the NUMA binding path), read tablebases
# from a ';'-separated path list, and build a Polyglot book byte for byte as
# the Linux build does (the last two need the shared test data).
#
#   bash scripts/cross.sh
#
# Build folders: build (reused as the popcnt level when scripts/test.sh has
# made it), build-base, build-bmi2, build-armv6, build-armv8, build-win32,
# build-win64; the fathom source package is unpacked in build-fathom.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh cross
jobs="$(nproc)"
fathom_src="$(bash scripts/fathom-source.sh "$PWD/build-fathom")"
data="${VREL_DATA:-$PWD/../shared/data}"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

# configure_and_build DIR TARGETS -- CMAKE_ARGS...
configure_and_build() {
  local dir=$1 targets=$2
  shift 3
  cmake -S . -B "$dir" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$dir" -j"$jobs" --target $targets >/dev/null
}

echo "== building"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVREL_TESTS=OFF >/dev/null
fi
cmake --build build -j"$jobs" --target vrel >/dev/null
configure_and_build build-base vrel -- -DVREL_ARCH=base -DVREL_TESTS=OFF
configure_and_build build-bmi2 vrel -- -DVREL_ARCH=bmi2 -DVREL_TESTS=OFF
for arch in armv6 armv8; do
  configure_and_build "build-$arch" vrel -- -DCMAKE_TOOLCHAIN_FILE=cmake/$arch.cmake \
    -DVREL_FATHOM_SOURCE="$fathom_src" -DVREL_TESTS=OFF
done
configure_and_build build-win32 vrel -- -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x86.cmake \
  -DVREL_FATHOM_SOURCE="$fathom_src" -DVREL_TESTS=OFF
configure_and_build build-win64 "vrel vrel_pipe_launcher" -- -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x64.cmake \
  -DVREL_FATHOM_SOURCE="$fathom_src" -DVREL_TESTS=ON
echo "built: build/vrel build-base/vrel build-bmi2/vrel build-armv6/vrel build-armv8/vrel" \
  "build-win32/vrel.exe build-win64/vrel.exe"

echo "== deliverables"
# The Windows programs must start on a bare system: no DLL beyond the system's own.
for bits in 32 64; do
  exe="build-win$bits/vrel.exe"
  triplet=$([ "$bits" = 32 ] && echo i686-w64-mingw32 || echo x86_64-w64-mingw32)
  format=$([ "$bits" = 32 ] && echo pei-i386 || echo pei-x86-64)
  dlls="$("$triplet-objdump" -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')"
  if ! "$triplet-objdump" -f "$exe" | grep -q "file format $format"; then
    fail "$exe is not a $format program"
  elif echo "$dlls" | grep -Eq 'lib(stdc|gcc|winpthread)'; then
    fail "$exe needs runtime DLLs: $dlls"
  else
    pass "$exe: $format, imports $dlls"
  fi
done
# Every object of the ARMv6 build is ARMv6 code (qemu runs it on a newer CPU).
v6="$(arm-linux-gnueabihf-readelf -A build-armv6/libvrel_core.a | sed -n 's/.*Tag_CPU_arch: //p' | sort -u | tr '\n' ' ')"
[ "$v6" = "v6 " ] && pass "build-armv6: every object is ARMv6 code" || fail "build-armv6 objects are for: $v6"

# Wine keeps its own prefix in the build folder; its server is ended at exit.
export WINEPREFIX="$PWD/build-win64/wineprefix" WINEDEBUG=-all
if [ ! -d "$WINEPREFIX" ]; then
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
fi
tmp="$(mktemp -d)"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT

qemu=(qemu-arm -L /usr/arm-linux-gnueabihf)
declare -A runner=(
  [x86-64-base]="build-base/vrel"
  [x86-64-popcnt]="build/vrel"
  [x86-64-bmi2]="build-bmi2/vrel"
  [armv6]="${qemu[*]} build-armv6/vrel"
  [armv8]="${qemu[*]} build-armv8/vrel"
  [windows-64]="wine build-win64/vrel.exe"
)
order=(x86-64-base x86-64-popcnt x86-64-bmi2 armv6 armv8 windows-64)

echo "== benchmark and perft on every build that runs"
expected_nodes=""
for name in "${order[@]}"; do
  # shellcheck disable=SC2086
  out="$(timeout 600 ${runner[$name]} -threads 1 -d 8 -bench </dev/null 2>&1 | tr -d '\r' || true)"
  nodes="$(echo "$out" | sed -n 's/.*total time=.*nodes= *\([0-9]*\).*/\1/p' | tail -1)"
  # shellcheck disable=SC2086
  perft="$(printf 'perft 5\nquit\n' | timeout 600 ${runner[$name]} -c 2>&1 | tr -d '\r' || true)"
  if [ -z "$nodes" ]; then
    fail "$name: no benchmark total"; echo "$out" | tail -5
  elif [ -z "$expected_nodes" ]; then
    expected_nodes=$nodes
  fi
  if [ -n "$nodes" ] && [ "$nodes" != "$expected_nodes" ]; then
    fail "$name: benchmark nodes $nodes, other builds $expected_nodes"
  elif ! echo "$perft" | grep -q '\b4865609\b'; then
    fail "$name: perft 5 did not give 4865609"; echo "$perft" | tail -5
  elif [ -n "$nodes" ]; then
    pass "$name: benchmark nodes $nodes, perft 5 = 4865609"
  fi
done

echo "== UCI under wine, against the Linux build"
normalise() {
  sed -E 's/\r$//; s/et= [0-9.]+, calibration nps= [0-9]+/et= T/; s/ time [0-9]+//; s/ nps [0-9]+//; s/nps= [0-9]+/nps= N/;
          s/(UCI_Elo type spin default )[0-9]+( min [0-9]+ max )[0-9]+/\1E\2E/; /SyzygyPath set to/d' "$1"
}
# session OUT LINES COMMAND...: starts COMMAND, sends LINES, waits (at most a
# minute) for "bestmove", sends "quit" and returns the exit code.
session() {
  local out=$1 lines=$2 fifo rc=0 i
  shift 2
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  timeout 120 "$@" <"$fifo" >"$out" 2>&1 &
  local pid=$!
  exec {to_engine}>"$fifo"
  printf '%b' "$lines" >&"$to_engine"
  for ((i = 0; i < 600; i++)); do
    grep -q '^bestmove' "$out" && break
    sleep 0.1
  done
  printf 'quit\n' >&"$to_engine"
  exec {to_engine}>&-
  wait "$pid" || rc=$?
  rm -f "$fifo"
  return $rc
}
# compare NAME LINUX_OUT WINDOWS_OUT WINDOWS_EXIT_CODE
compare() {
  if [ "$4" != 0 ]; then
    fail "$1: exit code $4"; tail -5 "$3"
  elif ! diff <(normalise "$2") <(normalise "$3") >"$tmp/diff"; then
    fail "$1: answers differ from the Linux build"; head -20 "$tmp/diff"
  else
    pass "$1: answers as on Linux, exit code 0"
  fi
}
play='uci\nisready\nposition startpos moves e2e4\ngo depth 6\n'
win=(wine build-win64/vrel.exe)
launcher=(wine build-win64/tests/vrel_pipe_launcher.exe build-win64/vrel.exe)

session "$tmp/linux" "$play" build/vrel || fail "Linux reference session: exit code $?"
rc=0; session "$tmp/win-pipe" "$play" "${win[@]}" || rc=$?
compare "Linux pipe (read as a stream)" "$tmp/linux" "$tmp/win-pipe" "$rc"
rc=0; session "$tmp/win-winpipe" "$play" "${launcher[@]}" || rc=$?
compare "Windows pipe (peeked)" "$tmp/linux" "$tmp/win-winpipe" "$rc"

# Files: UCI lines with '@' and an empty line; a console session whose board
# editor reads its own lines; both end in a "quit" without a line feed.
printf 'uci\r\nisready@isready\n\nquit' >"$tmp/uci-commands"
printf 'edit\n#\nw Ke1 Ra1\nb Ke8\n.\nbd\nperft 3\nquit' >"$tmp/console-commands"
for kind in uci console; do
  args=(); [ "$kind" = console ] && args=(-c)
  timeout 60 build/vrel "${args[@]}" <"$tmp/$kind-commands" >"$tmp/linux-$kind-file" 2>&1 ||
    fail "Linux reference $kind file: exit code $?"
  rc=0; timeout 120 "${win[@]}" "${args[@]}" <"$tmp/$kind-commands" >"$tmp/win-$kind-file" 2>&1 || rc=$?
  compare "redirected file, $kind" "$tmp/linux-$kind-file" "$tmp/win-$kind-file" "$rc"
done

rc=0; session "$tmp/win-threads" 'setoption name Threads value 40\nisready\ngo depth 8\n' "${launcher[@]}" || rc=$?
if [ "$rc" = 0 ] && grep -q '^bestmove [a-h][1-8]' "$tmp/win-threads"; then
  pass "40 threads (bound to NUMA nodes where the system has them): bestmove, exit code 0"
else
  fail "40 threads: exit code $rc"; tail -5 "$tmp/win-threads"
fi

# windows_path PATH: PATH as the Windows build names it.  The prefix maps drive
# Z: to the root folder, so the resolved absolute path /a/b is Z:\a\b.  It is
# worked out here rather than asked of winepath: that is one more wine client,
# which can fail when it starts while the server of the previous one shuts
# down, and which then prints an empty line with exit status 0.
windows_path() {
  local root abs
  root="$(readlink "$WINEPREFIX/dosdevices/z:" || true)"
  if [ "$root" != / ]; then
    echo "drive Z: of $WINEPREFIX is '$root', not /" >&2
    return 1
  fi
  abs="$(realpath -m -- "$1")"
  printf 'Z:%s\n' "${abs//\//\\}"
}

if [ -d "$data/syzygy" ]; then
  tb='position fen 8/8/8/4k3/8/8/8/KR6 w - -\ngo depth 8\n'
  session "$tmp/linux-tb" "setoption name SyzygyPath value $data/syzygy:/nowhere\n$tb" build/vrel ||
    fail "Linux reference tablebase session: exit code $?"
  name="tablebases from a ';'-separated path list"
  if ! win_tb="$(windows_path "$data/syzygy" 2>&1)"; then
    fail "$name: no Windows path for $data/syzygy: $win_tb"
  else
    # The session's lines go through printf '%b': each backslash is doubled.
    win_list="$win_tb;C:\\nowhere"
    rc=0
    session "$tmp/win-tb" "setoption name SyzygyPath value ${win_list//\\/\\\\}\n$tb" "${launcher[@]}" || rc=$?
    checked=$failures
    compare "$name" "$tmp/linux-tb" "$tmp/win-tb" "$rc"
    if [ "$failures" != "$checked" ]; then
      # The comparison leaves out the path lines; say what each build was given and found.
      echo "  Windows build given: $win_list"
      for build in linux win; do
        { grep -a -e 'SyzygyPath set to' -e 'tablebases' "$tmp/$build-tb" || echo "(no such line)"; } |
          tr -d '\r' | sed "s/^/  $build: /"
      done
    fi
  fi
else
  echo "skip: tablebase check (no test data in $data)"
fi

if [ -f "$data/pgn/corpus.pgn" ]; then
  # A Polyglot book is binary: built under Windows it must be the same file,
  # and the engine must read it back.
  root="$PWD"
  mkdir -p "$tmp/book-linux" "$tmp/book-win"
  (cd "$tmp/book-linux" && timeout 120 "$root/build/vrel" -mkbook "$data/pgn/corpus.pgn" </dev/null >/dev/null 2>&1) || true
  win_pgn="" win_book=""
  win_pgn="$(windows_path "$data/pgn/corpus.pgn" 2>&1)" && win_book="$(windows_path "$tmp/book-win/tmp_book.bin" 2>&1)" ||
    fail "book check: no Windows path: $win_pgn $win_book"
  (cd "$tmp/book-win" && timeout 120 wine "$root/build-win64/vrel.exe" -mkbook "$win_pgn" </dev/null >/dev/null 2>&1) || true
  book_lines() { echo "setoption name OwnBook value true\\nsetoption name OwnBook_File value $1\\nposition startpos\\ngo depth 4\\n"; }
  session "$tmp/linux-book" "$(book_lines "$tmp/book-linux/tmp_book.bin")" build/vrel ||
    fail "Linux reference book session: exit code $?"
  rc=0
  # The session's lines go through printf '%b': each backslash is doubled.
  session "$tmp/win-book" "$(book_lines "${win_book//\\/\\\\}")" "${launcher[@]}" || rc=$?
  moves() { grep -a 'book moves are' "$1" | tr -d '\r'; }
  if [ ! -s "$tmp/book-linux/tmp_book.bin" ] || ! cmp -s "$tmp/book-linux/tmp_book.bin" "$tmp/book-win/tmp_book.bin"; then
    fail "book built from PGN: the Windows file differs from the Linux one"
  elif [ "$rc" != 0 ] || [ -z "$(moves "$tmp/win-book")" ] || [ "$(moves "$tmp/win-book")" != "$(moves "$tmp/linux-book")" ]; then
    fail "book read back: exit code $rc"; tail -5 "$tmp/win-book"
  else
    pass "book built from PGN byte for byte as on Linux and read back: $(moves "$tmp/win-book" | sed 's/.*are: //')"
  fi
else
  echo "skip: book check (no test data in $data)"
fi

echo "== not run here: build-win32/vrel.exe (no 32-bit x86 execution on this machine)"
if [ "$failures" -gt 0 ]; then
  echo "cross builds: $failures check(s) failed"
  exit 1
fi
echo "cross builds: all checks passed"
