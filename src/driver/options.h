// The option record.
//
// Personality holds every user-adjustable setting: the UCI options, the book,
// tablebase and configuration paths, the search selectivity parameters and the
// thirteen evaluation weight pairs.  DefaultPersonality has the same layout and
// supplies the defaults that "uci" prints, so values set on the command line,
// in a configuration file or by an earlier "setoption" become the defaults a
// user interface sees.  Both are plain records copied as wholes.
#pragma once

#include <cstring>

#include "board/types.h"

inline constexpr int kPathLen = 144;  // 143 characters and a terminator

// A path option that names nothing: empty, or "<empty>" (how some GUIs send
// an empty string).
inline bool IsEmptyPath(const char* path) { return !path || !*path || std::strcmp(path, "<empty>") == 0; }

// Ranges of "Hash" (megabytes) and "Threads", for the command-line switches,
// "setoption" and the "uci" listing alike.  128 threads fill the thread table.
inline constexpr int kHashMbMin = 0;
inline constexpr int kHashMbMax = 16384;
inline constexpr int kThreadsMin = 1;
inline constexpr int kThreadsMax = 128;

// Order of the weight pairs in option_weights.
enum WeightPair : int {
  kWMtlPawn, kWMtlKnight, kWMtlBishop, kWMtlRook, kWMtlQueen,
  kWActivityKnight, kWActivityBishop, kWActivityRook, kWActivityQueen,
  kWPawnStructure, kWPassedPawns, kWKingSafety, kWThreats, kWeightPairs
};

struct PersonalityRecord {
  i16 params_changed;
  i16 Hash;
  i16 Threads;
  i16 MoveOverhead;
  i16 Ponder;
  i16 MultiPV;
  i16 UCI_LimitStrength;
  i16 UCI_Elo;
  i16 Log;
  i16 OwnBook;
  i16 OwnBook_Variety;
  i16 OwnBook_Depth;
  i16 OwnBook2_Depth;
  char ConfigFilePath[kPathLen];
  char OwnBook_File[kPathLen];
  char OwnBook2_File[kPathLen];
  char SyzygyPath[kPathLen];
  i16 SyzygyProbeDepth5;
  i16 SyzygyProbeDepth6;
  i16 Contempt;
  i16 Selectivity;
  i16 SEP_depth;
  i16 SEP_step;
  i16 NMP_depth;
  i16 FP_depth;
  i16 FP_step;
  i16 ProbCut_depth;
  i16 ProbCut_R;
  i16 ProbCut_margin;
  i16 LMP_depth;
  i16 LMP_step;
  i16 LMR_depth;
  i16 option_weights[kWeightPairs][2];  // percent, middlegame then endgame
};

extern PersonalityRecord Personality;
extern PersonalityRecord DefaultPersonality;

// The defaults every run starts from.
PersonalityRecord PersonalityDefaults();
