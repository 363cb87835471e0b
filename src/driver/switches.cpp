/*
 * Reads the command-line switches into the option record, the program-state block and the search
 * limits, and picks the run mode. ApplySwitches walks the arguments in order and tries every entry
 * of kSwitches against each one. A matching entry's handler receives the context, the argument,
 * and the following argument when it takes one. Mode switches write ctx.run_mode, so the last one
 * given wins.
 */
#include "driver/switches.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "driver/options.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "search/records.h"
#include "search/timecontrol.h"

namespace {

// Passed to every handler. run_mode starts as kRunPlay and is what ApplySwitches returns; argc is
// the full argument count, and only Tune reads it.
struct SwitchContext {
  int run_mode;
  int argc;
};

using Apply = void (*)(SwitchContext& ctx, const char* arg, const char* value);

struct Switch {
  const char* name;
  bool takes_value;
  bool substring;  // matches any argument that contains the name
  Apply apply;
};

// Clamps the depth to 1..kMaxDepth, so "-d 0" gives depth 1, and sets a time control of one move
// in 10000.0 alongside it.
void SetDepth(SwitchContext&, const char*, const char* v) {
  const long d = ReadInteger(v);
  SearchData.depth_limit = static_cast<i8>(d > kMaxDepth ? kMaxDepth : d < 1 ? 1 : d);
  SearchData.tc_moves = 1;
  SearchData.tc_time = 10000.0;
}

void SetTime(SwitchContext&, const char*, const char* v) {
  SearchData.tc_moves = 1;
  SearchData.tc_time = ReadDouble(v);
}

// The count is cut to 32 bits first, and zero or a negative count stores a node limit of 0; the
// time control becomes one move in 1000.0.
void SetNodes(SwitchContext&, const char*, const char* v) {
  const i32 n = static_cast<i32>(ReadInteger(v));
  SearchData.tc_moves = 1;
  SearchData.tc_time = 1000.0;
  SearchData.node_limit = n > 0 ? static_cast<u64>(n) : 0;
}

// A speed of zero or below prints a note on stderr and changes nothing. A positive speed turns on
// strength limiting and derives the Elo from the speed.
void SetTargetSpeed(SwitchContext&, const char*, const char* v) {
  const double nps = ReadDouble(v);
  if (nps <= 0) {
    std::fprintf(stderr, "-nps needs a speed above 0 nodes per second; ignored\n");
    return;
  }
  Personality.UCI_LimitStrength = 1;
  SearchData.target_nps = nps;
  // The Elo is truncated toward zero and clamped to -32768..32767 so that it fits the 16-bit
  // UCI_Elo.
  double elo = std::trunc(EloOfSpeed(nps));
  constexpr double lo = std::numeric_limits<i16>::min(), hi = std::numeric_limits<i16>::max();
  elo = elo < lo ? lo : elo > hi ? hi : elo;
  Personality.UCI_Elo = static_cast<i16>(elo);
  std::printf("Elo= %d\n", Personality.UCI_Elo);
}

// Clamps the megabytes before the 16-bit store: "-hash 20000" stores 16384, and "-hash -5" stores
// 0.
void SetHash(SwitchContext&, const char*, const char* v) {
  const long mb = ReadInteger(v);
  Personality.Hash = static_cast<i16>(mb > kHashMbMax ? kHashMbMax : mb < kHashMbMin ? kHashMbMin : mb);
}

// "-threads 0" stores 1, and "-threads 500" stores 128.
void SetThreads(SwitchContext&, const char*, const char* v) {
  const long n = ReadInteger(v);
  Personality.Threads = static_cast<i16>(n > kThreadsMax ? kThreadsMax : n < kThreadsMin ? kThreadsMin : n);
}

void SetPgnFile(const char* v) { CopyTruncated(PBlock.pgn_file, v); }
void SetEpdFile(const char* v) { CopyTruncated(PBlock.epd_file, v); }

// Any argument containing "-scan_pgn" reaches this handler and sets the PGN file. The run mode
// changes only for the exact names "-scan_pgn1" to "-scan_pgn4", which map to kRunScanPgn1 plus 0
// to 3.
void ScanPgn(SwitchContext& ctx, const char* arg, const char* v) {
  SetPgnFile(v);
  static const char* const kExact[] = {"-scan_pgn1", "-scan_pgn2", "-scan_pgn3", "-scan_pgn4"};
  for (int m = 0; m < 4; ++m)
    if (std::strcmp(arg, kExact[m]) == 0) ctx.run_mode = kRunScanPgn1 + m;
}

// Always ends the run with exit code 1; the build note is printed only when at least three
// arguments follow the program name.
[[noreturn]] void Tune(SwitchContext& ctx, const char*, const char*) {
  if (ctx.argc - 1 >= 3) std::printf("Need to compile with 'make ttune'\n\n");
  std::fflush(stdout);
  std::exit(1);
}

constexpr Switch kSwitches[] = {
    {"-uci", false, false, [](SwitchContext&, const char*, const char*) { PBlock.uci_mode = 1; }},
    {"-c", false, false, [](SwitchContext&, const char*, const char*) { PBlock.uci_mode = 0; }},
    {"-log", false, false, [](SwitchContext&, const char*, const char*) { Personality.Log = 1; }},
    {"-numa", false, false, [](SwitchContext&, const char*, const char*) {}},
    {"-noise", true, false, [](SwitchContext&, const char*, const char* v) { PBlock.noise = ReadDouble(v); }},
    {"-quiet", false, false,
     [](SwitchContext&, const char*, const char*) {
       Personality.Log = 0;
       PBlock.noise = 9999;
     }},
    {"-cfg", true, false,
     [](SwitchContext&, const char*, const char* v) { CopyTruncated(Personality.ConfigFilePath, v); }},
    {"-d", true, false, SetDepth},
    {"-t", true, false, SetTime},
    {"-n", true, false, SetNodes},
    {"-nps", true, false, SetTargetSpeed},
    {"-hash", true, false, SetHash},
    {"-threads", true, false, SetThreads},
    {"-book", true, false,
     [](SwitchContext&, const char*, const char* v) { CopyTruncated(Personality.OwnBook_File, v); }},
    {"-tbpath", true, false,
     [](SwitchContext&, const char*, const char* v) { CopyTruncated(Personality.SyzygyPath, v); }},
    {"-tbx", false, false,
     [](SwitchContext&, const char*, const char*) {
       CopyTruncated(Personality.SyzygyPath, "C:\\Chess\\Syzygy;C:\\Chess\\Syzygy\\6-Piece");
     }},
    {"-anepd", true, false,
     [](SwitchContext& ctx, const char*, const char* v) {
       SetEpdFile(v);
       ctx.run_mode = kRunAnalyzeEpd;
     }},
    {"-scan_pgn", true, true, ScanPgn},
    {"-match", true, false,
     [](SwitchContext& ctx, const char*, const char* v) {
       SetPgnFile(v);
       ctx.run_mode = kRunMatch;
     }},
    {"-bench", false, false, [](SwitchContext& ctx, const char*, const char*) { ctx.run_mode = kRunBench; }},
    {"-bench2", false, false, [](SwitchContext& ctx, const char*, const char*) { ctx.run_mode = kRunBench2; }},
    {"-pbench", false, false,
     [](SwitchContext& ctx, const char*, const char*) { ctx.run_mode = kRunProfileBench; }},
    {"-mkconfig", false, false,
     [](SwitchContext& ctx, const char*, const char*) { ctx.run_mode = kRunMakeConfig; }},
    {"-mkbook", true, false,
     [](SwitchContext& ctx, const char*, const char* v) {
       SetPgnFile(v);
       ctx.run_mode = kRunMakeBook;
     }},
    {"-mktune", true, false,
     [](SwitchContext& ctx, const char*, const char* v) {
       SetEpdFile(v);
       ctx.run_mode = kRunMakeTune;
     }},
    {"-tune", false, false, Tune},
};

}  // namespace

// For example, "-bench -mkbook games.pgn" returns kRunMakeBook with pgn_file "games.pgn"; with no
// mode switch, the result is kRunPlay.
int ApplySwitches(int argc, char** argv) {
  SwitchContext ctx{kRunPlay, argc};
  for (int i = 1; i < argc; ++i) {
    for (const Switch& s : kSwitches) {
      const char* arg = argv[i];
      // A substring entry matches anywhere in the argument, as "x-scan_pgn2" does; every other
      // entry must equal its name exactly.
      const bool match = s.substring ? std::strstr(arg, s.name) != nullptr : std::strcmp(arg, s.name) == 0;
      if (!match) continue;
      const char* value = nullptr;
      if (s.takes_value) {
        if (i + 1 >= argc) continue;  // given last: no value, no change
        value = argv[++i];
      }
      // value is nullptr for switches that take none, and those handlers ignore it.
      s.apply(ctx, arg, value);
    }
  }
  return ctx.run_mode;
}
