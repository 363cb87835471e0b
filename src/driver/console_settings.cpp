// The console command "set": settings for a person at the console, written
// straight into the records without the option setter.  Unlike "setoption"
// it leaves the reported defaults alone and reaches search parameters that
// no UCI option names.  Values that size a search (principal-variation
// count, depth limit) are kept within what the search can use.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/console_commands.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "search/records.h"

namespace {

constexpr int kSettingNameSize = 32;  // 31 characters and a terminator
constexpr long kMaxMultiPv = 255;     // the range of the "MultiPV" option

constexpr long kMaxLevelMoves = 255;  // the time control's moves-per-period count

// Seconds written as minutes ':' seconds or as seconds alone; what is no
// finite number reads as 0.
double ReadClockTime(const char* word) {
  const char* colon = std::strchr(word, ':');
  const double seconds = colon ? std::strtod(word, nullptr) * 60.0 + std::strtod(colon + 1, nullptr)
                               : std::strtod(word, nullptr);
  return std::isfinite(seconds) ? seconds : 0.0;
}

void SetLevel(const ConsoleLine& line, long moves) {
  SearchRecord& sd = SearchData;
  const double seconds = ReadClockTime(line.word[3]);
  sd.increment = ReadDouble(line.word[4]);
  sd.tc_moves = static_cast<u8>(std::clamp(moves, 0L, kMaxLevelMoves));
  sd.tc_time = seconds;
  sd.time_left[0] = sd.time_left[1] = seconds;
  ShowMessageF("set level to %d moves in %0.2f seconds, inc %0.2f", static_cast<int>(sd.tc_moves), seconds,
               sd.increment);
}

void SetSelectivityOff() {
  PersonalityRecord& p = Personality;
  p.NMP_depth = 99;
  p.SEP_depth = 0;
  p.LMP_depth = 0;
  p.LMR_depth = 99;
  ShowMessage("selectivity set to OFF");
}

// The first named setting that matches, if any.
void SetNamed(const ConsoleLine& line, const char* name, long value) {
  SearchRecord& sd = SearchData;
  if (std::strcmp(name, "hash") == 0) {
    sd.use_hash = static_cast<u8>(value);
  } else if (std::strcmp(name, "noise") == 0) {
    PBlock.noise = std::strtod(line.word[2], nullptr);
  } else if (std::strstr(name, "multipv")) {
    Personality.MultiPV = static_cast<i16>(std::clamp(value, 1L, kMaxMultiPv));
  } else if (std::strcmp(name, "debug") == 0) {
    PBlock.show_eval = static_cast<u8>(value);
  } else if (std::strcmp(name, "level") == 0) {
    SetLevel(line, value);
  } else if (std::strcmp(name, "depth") == 0) {
    sd.depth_limit = static_cast<i8>(std::clamp(value, 1L, static_cast<long>(kMaxDepth)));
  } else if (std::strcmp(name, "target_nps") == 0) {
    sd.target_nps = static_cast<double>(value);
    Personality.UCI_LimitStrength = 1;
    ShowMessageF("target_nps set to %.0f", sd.target_nps);
  } else if (std::strcmp(name, "ss") == 0) {
    if (value == 1) {
      Personality = DefaultPersonality;
      ShowMessage("set default personality");
    } else {
      SetSelectivityOff();
    }
  }
}

// Selectivity fields set by their own names (the search caps the depths
// that index its tables).
struct PersonalityField {
  const char* name;
  i16 PersonalityRecord::*field;
};
constexpr PersonalityField kFields[] = {
    {"NMP_depth", &PersonalityRecord::NMP_depth},
    {"SEP_depth", &PersonalityRecord::SEP_depth},
    {"FP_depth", &PersonalityRecord::FP_depth},
    {"ProbCut_depth", &PersonalityRecord::ProbCut_depth},
    {"LMP_depth", &PersonalityRecord::LMP_depth},
    {"LMR_depth", &PersonalityRecord::LMR_depth},
    {"Selectivity", &PersonalityRecord::Selectivity},
    {"ponder", &PersonalityRecord::Ponder},
};

void SetField(const char* name, long value) {
  for (const PersonalityField& f : kFields) {
    if (std::strcmp(name, f.name) != 0) continue;
    i16& field = Personality.*f.field;
    field = static_cast<i16>(value);
    ShowMessageF("%s set to %d", name, static_cast<int>(field));
    return;
  }
}

}  // namespace

void ConsoleSet(const ConsoleLine& line) {
  char name[kSettingNameSize];
  CopyTruncated(name, line.word[1]);
  const long value = ReadInteger(line.word[2]);
  SetNamed(line, name, value);
  SetField(name, value);
  // The next search preparation derives the search and evaluation parameters anew.
  Personality.params_changed = 1;
}
