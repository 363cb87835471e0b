// Pruning and reduction parameters of the search.
//
// The node search never reads the option record while it runs: before a
// search, SetSearchParams turns the personality's selectivity settings and
// the strength-limit speed into these plain globals and tables, which every
// thread then only reads.  Depth-indexed margins and counts cover depths 0
// to 11; the depth limits that index them are capped at 11 here, so no
// setting can make the search read past a table.  The late-move reduction
// tables grow with ln(depth) * ln(moves searched), scaled by "Selectivity".
#pragma once

#include "board/types.h"

inline constexpr int kMarginDepths = 12;  // entries of the depth-indexed tables
inline constexpr int kLmrSize = 32;

extern i16 FP_depth;
extern i16 FP_margin[kMarginDepths];
extern i16 SEP_depth;
extern i16 SEP_margin[kMarginDepths];
extern i16 BP_margin;
extern i16 NMP_depth;
extern i16 ProbCut_depth;
extern i16 ProbCut_R;
extern i16 ProbCut_margin;
extern i16 LMP_depth;
extern i16 LMP_count[kMarginDepths];
extern i16 LMR_depth;
extern u8 lmr_pv[kLmrSize][kLmrSize];
extern u8 lmr_nonpv[kLmrSize][kLmrSize];
extern u32 blindness;  // strength limit: rate of random depth cuts, 0..150

// Derives every parameter above (and SearchData.nps_limit_on).
void SetSearchParams();
// Prints the parameters for a person (plain stdout, not logged).
void ShowSearchParams();
