/*
 * Turns the search's live state into progress lines for output. DisplaySearchInfo drops reports
 * that come too early or are switched off, then takes spinlock2, sums the per-thread counters
 * through Collect and samples the hash fill only beyond depth 6. It applies the root tablebase
 * override to the score and builds either a UCI "info" line or a console line, which it passes to
 * ShowMessage. The Relaxed overload first reads each published move once into a plain array and
 * then formats that array.
 */
#include "search/info.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "board/notation.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "search/locks.h"
#include "search/records.h"
#include "search/transposition.h"

namespace {

// Limit on moves in a UCI pv text; the console form uses 8 or 32 instead.
constexpr int kMaxPvMoves = 66;

// Appends up to `limit` moves of pv (from index 1) as coordinate text,
// separated by blanks; the console form breaks the line every 8 moves.
void PvText(const u16* pv, int limit, bool console_breaks, char* out, int size) {
  int n = 0;
  out[0] = '\0';
  // Index 1 holds the first move, and a zero entry ends the line early.
  for (int i = 1; i <= limit && i < kMaxPly && pv[i]; ++i) {
    char move[16];
    MoveToStr(pv[i], move);
    // The newline and indent come before the 9th, 17th and 25th moves, so each console row holds 8
    // moves.
    const char* sep = (i == 1) ? "" : (console_breaks && (i == 9 || i == 17 || i == 25)) ? "\n                              " : " ";
    int w = std::snprintf(out + n, static_cast<size_t>(size - n), "%s%s", sep, move);
    // snprintf reports the length it wanted, so a move that does not fit entirely stops the text
    // without advancing n.
    if (w < 0 || n + w >= size) break;
    n += w;
  }
}

}  // namespace

void ScoreText(int score, char* buf, int size) {
  // 10000 minus the score counts plies to mate, halved into moves: 9995 gives "mate 2" and -9996
  // gives "mate -2". A score of exactly -9900 fails the strict test and prints as "cp -9900".
  if (score >= 9900)
    std::snprintf(buf, static_cast<size_t>(size), "mate %d", (10000 - score) / 2);
  else if (score < -9900)
    std::snprintf(buf, static_cast<size_t>(size), "mate -%d", (10000 + score) / 2);
  else
    std::snprintf(buf, static_cast<size_t>(size), "cp %d", score);
}

// With root_wdl 4, scores up to 9898 are shown as 9800 and higher ones are kept. With 2 the score
// is always 0. With 0, scores from -9899 upward become -9800. Any other value passes the score
// through.
int TablebaseShownScore(int score, int root_wdl) {
  switch (root_wdl) {
    case 4:
      return score <= 9898 ? 9800 : score;
    case 2:
      return 0;
    case 0:
      return score >= -9899 ? -9800 : score;
    default:
      return score;
  }
}

// totals is cleared first, so each call gives fresh sums. Slots 0 to 7 hold nodes, eval probes and
// hits, hash probes and hits, pawn probes and hits, and tablebase hits. Empty thread slots are
// skipped.
void Collect() {
  SearchRecord& sd = SearchData;
  for (auto& t : sd.totals) t = 0;
  for (int i = 0; i < sd.n_threads; ++i) {
    const ThreadRecord* r = ThreadData[i];
    if (!r) continue;
    sd.totals[0] += r->nodes;
    sd.totals[1] += r->eval_probes;
    sd.totals[2] += r->eval_hits;
    sd.totals[3] += r->hash_probes;
    sd.totals[4] += r->hash_hits;
    sd.totals[5] += r->pawn_probes;
    sd.totals[6] += r->pawn_hits;
    sd.totals[7] += r->tbhits;
  }
}

// Example: at last_depth 10 with 16,000,000 nodes and 1,000,000 four iterations earlier, the ratio
// 16 gives 2.0. Below depth 6, and when either count is zero, the fixed 2.0 avoids dividing by
// zero.
double EffectiveBranchingFactor() {
  const SearchRecord& sd = SearchData;
  const int d = sd.last_depth;
  if (d < 6 || d >= kMaxPly || sd.nodes_by_depth[d] == 0 || sd.nodes_by_depth[d - 4] == 0) return 2.0;
  return std::pow(static_cast<double>(sd.nodes_by_depth[d]) / static_cast<double>(sd.nodes_by_depth[d - 4]), 0.25);
}

void DisplaySearchInfo(int thread_id, int pv_index, int depth, int score, const u16* pv) {
  SearchRecord& sd = SearchData;
  const double elapsed = sd.elapsed;
  // The noise delay only holds back lines while the search runs, so lines that come after a stop
  // still print.
  if ((sd.stop == kStopRun && elapsed < PBlock.noise) || PBlock.noise == 9999 || depth == 0 || pv[1] == 0) return;

  SpinGuard progress(spinlock2);
  Collect();
  // Cleared so that lines at depth 6 or less report a hash fill of 0.
  sd.hashfull = 0;
  if (depth > 6) GetHashFill();

  const int s = TablebaseShownScore(score, sd.root_wdl);
  const double nodes = static_cast<double>(sd.totals[0]);
  // Below a millisecond, nps is 0 so that a near-zero elapsed time does not blow up the rate.
  const double nps = elapsed > 0.001 ? nodes / elapsed : 0;
  const bool uci = PBlock.uci_mode != 0;

  char moves[kMaxLine];
  char line[kMaxLine + 256];
  if (uci) {
    PvText(pv, kMaxPvMoves, false, moves, sizeof moves);
    char score_text[32];
    ScoreText(s, score_text, sizeof score_text);
    char multipv[32] = "";
    if (Personality.MultiPV > 1) std::snprintf(multipv, sizeof multipv, "multipv %d ", pv_index);
    const ThreadRecord* lead = sd.n_threads ? ThreadData[0] : nullptr;
    const int seldepth = lead ? lead->seldepth - 1 : 0;
    // Time is converted to milliseconds and hashfull to per mille. The seldepth is that of thread
    // 0 less one, or 0 when there are no threads.
    std::snprintf(line, sizeof line,
                  "info %sdepth %d seldepth %d score %s time %.0f nodes %.0f nps %.0f tbhits %.0f hashfull %.0f pv %s",
                  multipv, depth, seldepth, score_text, elapsed * 1000, nodes, nps,
                  static_cast<double>(sd.totals[7]), sd.hashfull * 1000, moves);
  } else {
    // The console shows 8 moves while the search runs and 32 once it is stopping.
    PvText(pv, sd.stop == kStopRun ? 8 : 32, true, moves, sizeof moves);
    // A '.' marks a multipv line other than index 0. Thread 0's line at index MultiPV adds a blank
    // line after it.
    std::snprintf(line, sizeof line, "%02d] %02d%c %5.1f %7.0fK %5d  %s%s", thread_id, depth,
                  pv_index == 0 ? ' ' : '.', elapsed, nodes * 0.001, s, moves,
                  (thread_id == 0 && pv_index == Personality.MultiPV) ? "\n" : "");
  }
  ShowMessage(line);
}

void DisplaySearchInfo(int thread_id, int pv_index, int depth, int score, const Relaxed<u16>* pv) {
  // All kMaxPly entries are copied, and PvText stops at the first zero.
  u16 copy[kMaxPly];
  for (int i = 0; i < kMaxPly; ++i) copy[i] = pv[i];
  DisplaySearchInfo(thread_id, pv_index, depth, score, copy);
}
