/*
 * Derives the global pruning and reduction parameters from Personality and SearchData.
 * SetSearchParams fills the depth limits, per-depth margins, move counts, strength-limit blindness
 * and both reduction tables, and it must run before the search reads them. ShowSearchParams prints
 * the current values and tables.
 */
#include "search/params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/options.h"
#include "search/records.h"

i16 FP_depth;
i16 FP_margin[kMarginDepths];
i16 SEP_depth;
i16 SEP_margin[kMarginDepths];
i16 BP_margin;
i16 NMP_depth;
i16 ProbCut_depth;
i16 ProbCut_R;
i16 ProbCut_margin;
i16 LMP_depth;
i16 LMP_count[kMarginDepths];
i16 LMR_depth;
u8 lmr_pv[kLmrSize][kLmrSize];
u8 lmr_nonpv[kLmrSize][kLmrSize];
u32 blindness;

namespace {

// A depth limit that indexes a depth table never goes past its last entry.
i16 CapToTable(i16 depth) { return std::min<i16>(depth, kMarginDepths - 1); }

u8 RoundedReduction(double r, double cap) {
  return static_cast<u8>(std::lround(std::clamp(r, 0.0, cap)));
}

}  // namespace

void SetSearchParams() {
  const PersonalityRecord& p = Personality;
  SearchRecord& sd = SearchData;

  // blindness is 3000 / (1 + target_nps), truncated and capped at 150: target 99 gives 30, and any
  // target under 20 gives 150.
  blindness = 0;
  if (p.UCI_Elo >= 1 && p.UCI_Elo <= 2199)
    blindness = static_cast<u32>(std::min(150.0, std::trunc(3000.0 / (1.0 + sd.target_nps))));
  BP_margin = 15;
  // The throttle holds the search back only when a weaker game was asked for
  // and there is a real speed to aim at.
  sd.nps_limit_on = (p.UCI_LimitStrength && sd.target_nps > 0 && sd.calib_nps - 20 > sd.target_nps) ? 1 : 0;

  // The depth limits used as indices are capped at the table's last entry.
  FP_depth = CapToTable(p.FP_depth);
  SEP_depth = CapToTable(p.SEP_depth);
  ProbCut_depth = p.ProbCut_depth;
  ProbCut_R = p.ProbCut_R;
  ProbCut_margin = p.ProbCut_margin;
  NMP_depth = p.NMP_depth;
  LMP_depth = CapToTable(p.LMP_depth);
  LMR_depth = p.LMR_depth;

  for (int d = 0; d < kMarginDepths; ++d) {
    // The margins grow linearly with depth; FP_margin[d] starts at 50.
    FP_margin[d] = static_cast<i16>(50 + d * p.FP_step);
    SEP_margin[d] = static_cast<i16>(d * p.SEP_step);
    LMP_count[d] = static_cast<i16>(1 + d * p.LMP_step);
  }

  const int s = std::min<int>(p.Selectivity, 200);
  // Selectivity up to 99 widens BP_margin: 50 gives (50 >> 1) + 15 = 40. Values above 200 count as
  // 200.
  if (p.Selectivity <= 99) BP_margin = static_cast<i16>(((100 - s) >> 1) + 15);
  if (p.Selectivity == 0) {
    // A Selectivity of 0 switches every pruning and reduction off through out-of-reach depths and
    // a huge margin.
    ProbCut_depth = LMR_depth = NMP_depth = 100;
    LMP_depth = SEP_depth = FP_depth = 0;
    BP_margin = 5000;
  }

  const double f = s * 0.01;
  for (int d = 0; d < kLmrSize; ++d) {
    for (int m = 0; m < kLmrSize; ++m) {
      // There is no reduction for the first move or at depths up to 2.
      if (m == 0 || d <= 2) {
        lmr_pv[d][m] = lmr_nonpv[d][m] = 0;
        continue;
      }
      const double lnlm = std::log(d) * std::log(m);
      // Example at d 10, m 10 and f 1.0: ln10 * ln10 = 5.30, so the PV value is 1.73, rounded to
      // 2, and the other value is 3.04, rounded to 3.
      const double pr = std::min<double>(d - 2, f * (0.44 * lnlm - 0.6));
      const double qr = std::min<double>(d - 1, f * (0.6 + 0.46 * lnlm));
      lmr_pv[d][m] = RoundedReduction(pr, 4);
      lmr_nonpv[d][m] = RoundedReduction(qr, 5);
    }
  }
}

namespace {

void PrintDepthList(const char* name, const char* list, int depth, const i16* table) {
  std::printf("%s= %d, %s=", name, depth, list);
  // The depth entries are listed from depth 1.
  for (int d = 1; d <= std::min(depth, kMarginDepths - 1); ++d) std::printf(" %d", table[d]);
  std::printf("\n");
}

void PrintLmrTable(const u8 (&t)[kLmrSize][kLmrSize]) {
  // Row 0, which is all zero, is left out.
  for (int d = 1; d < kLmrSize; ++d) {
    std::printf("%2d  ", d);
    for (int m = 0; m < kLmrSize; ++m) std::printf("%d ", t[d][m]);
    std::printf("\n");
  }
}

}  // namespace

void ShowSearchParams() {
  std::printf("BP_margin= %d\n", BP_margin);
  PrintDepthList("FP_depth", "margins", FP_depth, FP_margin);
  PrintDepthList("SEP_depth", "margins", SEP_depth, SEP_margin);
  std::printf("PC: depth= %d, Red= %d, Margin= %d\n", ProbCut_depth, ProbCut_R, ProbCut_margin);
  std::printf("NMP_depth= %d\n", NMP_depth);
  PrintDepthList("LMP_depth", "count", LMP_depth, LMP_count);
  std::printf("LMR_depth= %d\n", LMR_depth);
  std::printf("LMR table:\n");
  PrintLmrTable(lmr_pv);
  std::printf("\n\n");
  PrintLmrTable(lmr_nonpv);
  std::fflush(stdout);
}
