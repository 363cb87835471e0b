#include "driver/option_setter.h"

#include <cstdlib>
#include <cstring>

#include "book/polyglot.h"
#include "driver/config_file.h"
#include "driver/fatal.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/pool_wait.h"
#include "driver/text.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "tablebase/tablebase.h"

const char* const kWeightPairNames[13] = {
    "Mtl_Pawn",        "Mtl_Knight",      "Mtl_Bishop",    "Mtl_Rook",       "Mtl_Queen",
    "Activity_Knight", "Activity_Bishop", "Activity_Rook", "Activity_Queen", "Pawn_Structure",
    "Passed_Pawns",    "King_Safety",     "Threats"};

namespace {

// Numeric options that only change Personality.
struct IntOption {
  const char* name;
  i16 PersonalityRecord::*field;
  int min;
  int max;
};
constexpr IntOption kIntOptions[] = {
    {"MoveOverhead", &PersonalityRecord::MoveOverhead, 0, 5000},
    {"Contempt", &PersonalityRecord::Contempt, -150, 150},
    {"Selectivity", &PersonalityRecord::Selectivity, 0, 200},
    {"MultiPV", &PersonalityRecord::MultiPV, 1, 255},
    {"OwnBook_Variety", &PersonalityRecord::OwnBook_Variety, 0, 100},
    {"OwnBook_Depth", &PersonalityRecord::OwnBook_Depth, 0, 60},
    {"OwnBook2_Depth", &PersonalityRecord::OwnBook2_Depth, 0, 60},
    {"SyzygyProbeDepth5", &PersonalityRecord::SyzygyProbeDepth5, -5, 100},
    {"SyzygyProbeDepth6", &PersonalityRecord::SyzygyProbeDepth6, -5, 100},
    {"UCI_Elo", &PersonalityRecord::UCI_Elo, 1500, 3300},
};

// Flag options that only change Personality.
struct FlagOption {
  const char* name;
  i16 PersonalityRecord::*field;
};
constexpr FlagOption kFlagOptions[] = {
    {"Ponder", &PersonalityRecord::Ponder},
    {"OwnBook", &PersonalityRecord::OwnBook},
    {"UCI_LimitStrength", &PersonalityRecord::UCI_LimitStrength},
};

// A flag is true when its value contains "true" (case-sensitive).
i16 FlagValue(const char* value) { return std::strstr(value, "true") ? 1 : 0; }

long Clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

// The integer in `value` clamped to [min, max], as every integer option reads it.
int OptionInt(const char* value, int min, int max) { return static_cast<int>(Clamp(ReadInteger(value), min, max)); }

void SetPathOption(char (&field)[kPathLen], const char* name, const char* value) {
  CopyTruncated(field, value);
  ShowMessageF("info string %s set to '%s'", name, field);
}

// A book that cannot be used is said once, here; the probes stay silent.
void SetBookOption(char (&field)[kPathLen], const char* name, const char* value) {
  SetPathOption(field, name, value);
  PG_CheckBookFile(field);
}

// Tries `wanted`, then the size in use before, then halves of it down to
// `least`; build(size) makes one attempt.  The size that worked, or -1.
template <typename Build>
int FirstSizeThatWorks(int wanted, int before, int least, Build build) {
  if (build(wanted)) return wanted;
  for (int size = before; size >= least; size /= 2) {
    if (build(size)) return size;
    if (size == 0) break;
  }
  return -1;
}

// A size the machine cannot give keeps the engine alive on the old table
// (or a smaller one, down to none: hashing off), and says so.  The reply
// comes after the attempt and names the size in use.
void SetHash(const char* value) {
  const int mb = OptionInt(value, kHashMbMin, kHashMbMax);
  int in_use = mb;
  if (mb != SearchData.hash_mb) {
    AbandonSearch();
    in_use = FirstSizeThatWorks(mb, SearchData.hash_mb, 0, [](int size) {
      SearchData.hash_mb = static_cast<i16>(size);
      return HashInit() != 0;
    });
    if (in_use < 0) FailAndExit(kExitRebuildFailure, "cannot allocate %d MB for the hash table", mb);
    if (in_use != mb) ShowStatus("cannot allocate %d MB for the hash table, using %d MB", mb, in_use);
  }
  Personality.Hash = static_cast<i16>(in_use);
  ShowMessageF("info string Hash set to %d", in_use);
}

// A pool the machine cannot start gives way to the old one (or a smaller
// one, down to a single thread), and says so.  The reply comes after the
// attempt and names the count in use.
void SetThreads(const char* value) {
  const int n = OptionInt(value, kThreadsMin, kThreadsMax);
  int in_use = n;
  if (n != SearchData.n_threads) {
    const int before = SearchData.n_threads;
    KillThreadPool(before);
    bool failed = false;
    in_use = FirstSizeThatWorks(n, before, kThreadsMin, [&failed](int size) {
      SearchData.n_threads = static_cast<u8>(size);
      if (CreateThreadPool(size) == 0) return true;
      if (!failed) ShowMessage("error!");
      failed = true;
      return false;
    });
    if (in_use < 0) FailAndExit(kExitRebuildFailure, "cannot create the search threads");
    if (in_use != n) ShowStatus("cannot start %d search threads, using %d", n, in_use);
  }
  Personality.Threads = static_cast<i16>(in_use);
  ShowMessageF("info string Threads set to %d", in_use);
}

void SetLog(const char* value) {
  if (FlagValue(value)) {
    // Printed before logging starts: it reaches the log only when it was on.
    ShowMessage("info string Log set to 1");
    Personality.Log = 1;
    if (!LogFileOpen()) OpenLogFile();
  } else {
    ShowMessage("info string Log set to 0");
    Personality.Log = 0;  // the file stays open for a later "true"
  }
}

void ClearHash() {
  // The table is cleared only with hashing on, a table present and every
  // search thread idle; say so when that is not the case.
  if (HashClear())
    ShowMessage("info string Hash table cleared");
  else
    ShowStatus("hash table not cleared: %s",
               SearchData.use_hash && hashtable ? "a search is running" : "hashing is off");
}

}  // namespace

int SetOptionInt(const char* name, const char* value, int min, int max) {
  const int v = OptionInt(value, min, max);
  ShowMessageF("info string %s set to %d", name, v);
  return v;
}

void SetOptionIntPair(i16* pair, const char* name, const char* value) {
  char buf[256];
  CopyTruncated(buf, value);
  // The halves: up to the first ',', then the next word (a run of blanks,
  // tabs or a line end is layout, as in a configuration line).
  char* first = std::strtok(buf, ",");
  char* second = std::strtok(nullptr, " \t\r\n");
  const long mg = first ? ReadInteger(first) : pair[0];
  const long eg = second ? ReadInteger(second) : pair[1];
  pair[0] = static_cast<i16>(Clamp(mg, 20, 200));
  pair[1] = static_cast<i16>(Clamp(eg, 20, 200));
  ShowMessageF("info string %s set to %d,%d", name, pair[0], pair[1]);
}

void UCI_SetOption(const char* name, const char* value) {
  if (!name[0]) return;
  PersonalityRecord& p = Personality;

  if (std::strcmp(name, "ConfigFilePath") == 0) {
    SetPathOption(p.ConfigFilePath, name, value);
    AbandonSearch();
    LoadConfigFile();
    return;
  }
  if (std::strcmp(name, "Hash") == 0) return SetHash(value);
  if (std::strcmp(name, "Threads") == 0) return SetThreads(value);
  for (const IntOption& o : kIntOptions) {
    if (std::strcmp(name, o.name) == 0) {
      p.*o.field = static_cast<i16>(SetOptionInt(name, value, o.min, o.max));
      return;
    }
  }
  for (const FlagOption& o : kFlagOptions) {
    if (std::strcmp(name, o.name) == 0) {
      p.*o.field = FlagValue(value);
      ShowMessageF("info string %s set to %d", name, p.*o.field);
      return;
    }
  }
  if (std::strcmp(name, "OwnBook_File") == 0) return SetBookOption(p.OwnBook_File, name, value);
  if (std::strcmp(name, "OwnBook2_File") == 0) return SetBookOption(p.OwnBook2_File, name, value);
  if (std::strcmp(name, "Log") == 0) return SetLog(value);
  if (std::strcmp(name, "Clear_Hash") == 0) return ClearHash();
  if (std::strcmp(name, "SyzygyPath") == 0) {
    SetPathOption(p.SyzygyPath, name, value);
    AbandonSearch();
    init_tablebases(p.SyzygyPath);
    return;
  }
  for (int i = 0; i < kWeightPairs; ++i) {
    if (std::strcmp(name, kWeightPairNames[i]) == 0) {
      SetOptionIntPair(p.option_weights[i], name, value);
      return;
    }
  }
}
