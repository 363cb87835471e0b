#include "search/root.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/info.h"
#include "search/locks.h"
#include "search/moveloop.h"
#include "search/node.h"
#include "search/picker.h"
#include "search/quiescence.h"
#include "search/records.h"
#include "search/scores.h"
#include "search/threads.h"
#include "search/transposition.h"
#include "tablebase/tablebase.h"

u32 brnd;

void ResetRootPly(ThreadRecord* rec) {
  PlyInfo& root = rec->ply[1];
  root.node_type = kPVNode;
  root.eval = 0;
  root.in_check = 0;
  root.checker = kNoSquare;
  root.reduction = 0;
  root.iid = 0;
  root.threat[0] = root.threat[1] = 0;
  root.moves_searched = 0;
  root.hash_move = 0;
  root.tb_wdl = -1;
  rec->ply[2].killer[0] = rec->ply[2].killer[1] = 0;
  rec->ply[2].evasion_killer = 0;
}

namespace {

constexpr int kLastIteration = 68;

inline bool IsLead(const ThreadRecord* rec) { return rec->thread_id == 0; }

void PublishPv(const u16* pv) {
  for (int i = 0; i < kMaxPly; ++i) SearchData.pv[i] = pv[i];
}

// Ordering tables and the root's stack entries start fresh for every search.
void ResetOrdering(ThreadRecord* rec) {
  for (PlyInfo& p : rec->ply) {
    p.hash_move = 0;
    p.killer[0] = p.killer[1] = 0;
    p.evasion_killer = 0;
  }
  for (auto& table : rec->countermove)
    for (u16& m : table) m = 0;
  for (u16& m : rec->followup) m = 0;
  for (auto& row : rec->history)
    for (auto& piece : row)
      for (u16& h : piece) h = 2048;
  ResetRootPly(rec);
}

// Keeps the legal entries of ply 1's list (in order) and ends the list.
void KeepLegalRootMoves(Position* pos, ThreadRecord* rec) {
  MoveEntry* out = rec->ply[1].list_start;
  for (MoveEntry* e = out; e->move != kEndOfList; ++e)
    if (e->move != kNullMove && MoveIsLegal(pos, pos->stm, e->move)) *out++ = *e;
  EndPlyList(&rec->ply[1], out);
}

// The move the first iteration searches first: the best-ordered one.
Move FirstRootMove(const ThreadRecord* rec) {
  const MoveEntry* first = rec->ply[1].list_start;
  for (const MoveEntry* e = first; e->move != kEndOfList; ++e)
    if (e->score > first->score) first = e;
  return first->move;
}

int RootListSize(const ThreadRecord* rec) {
  int n = 0;
  for (const MoveEntry* e = rec->ply[1].list_start; e->move != kEndOfList; ++e) ++n;
  return n;
}

// A search that must wait for "stop" (infinite) or "ponderhit" keeps its
// answer until then, however it ended: after its iterations, with a
// tablebase move played without a search, or at a root without a legal
// move.  Only then is the stop code set, so the main loop reports once.
void HoldResult() {
  SearchRecord& sd = SearchData;
  while (sd.stop == kStopRun &&
         (sd.mode == kModePondering || sd.mode == kModePonderRequest || (sd.infinite && sd.mode != kModeIdle)))
    SleepMs(1);
}

// Thread 0's search is over: the answer is published; it is held as long
// as the interface must wait for it, then the search stops with `code`.
void EndLeadSearch(u8 code) {
  HoldResult();
  RequestStop(code);
}

// No legal move at the root: mate or stalemate is the whole answer.
void AnswerNoMove(ThreadRecord* rec, bool in_check) {
  rec->iter_depth = 1;
  rec->completed_depth = 1;
  rec->seldepth = 1;
  rec->best_score = static_cast<i16>(in_check ? -9999 : 0);
  SearchRecord& sd = SearchData;
  if (rec->pv[1] != sd.pv[1]) sd.bestchange_depth = 1;
  sd.best_score = rec->best_score;
  sd.best_depth = 1;
  PublishPv(rec->pv);
  sd.score_by_depth[1] = rec->best_score;
  EndLeadSearch(kStopReportNoMove);
}

// Root tablebase probe of thread 0; true when the distance-to-zero move is
// played without a search.
bool ProbeRootTablebases(Position* pos, ThreadRecord* rec) {
  SearchRecord& sd = SearchData;
  sd.root_tb_move = 0;
  int wdl = -1, dtz = 0;
  Move move = 0;
  int r = TB_Probe_DTZ(pos, &wdl, &dtz, &move);
  if (r == -1) {
    r = TB_Probe_WDL(pos, 70);
    move = 0;
  }
  const int stm = pos->stm;
  const int own = (r == 4 || r == 0) ? TablebaseScore(r, 1) : 0;
  sd.root_tb_score[stm] = static_cast<i16>(own);
  sd.root_tb_score[stm ^ 1] = static_cast<i16>(-own);
  sd.root_wdl = r;
  sd.root_tb_move = move;
  rec->ply[1].tb_wdl = r;
  if (move == 0 || pos->cnt50 <= 9) return false;

  bool legal = false;
  for (const MoveEntry* e = rec->ply[1].list_start; e->move != kEndOfList; ++e) legal |= e->move == move;
  if (!legal) return false;

  ++rec->tbhits;
  rec->pv[1] = move;
  rec->pv[2] = 0;
  rec->completed_depth = 99;
  rec->seldepth = 99;
  rec->iter_depth = 1;
  rec->best_score = sd.root_tb_score[stm];
  NewBestMove(rec);
  EndLeadSearch(kStopReport);
  return true;
}

// The per-iteration rules of the helper threads: skip an iteration most
// threads already search, and disturb the root order a little.
int HelperIteration(ThreadRecord* rec, int d) {
  const SearchRecord& sd = SearchData;
  if (d > 5 && sd.depth_limit > d && sd.multipv == 1) {
    int ahead = 0;
    for (int i = 0; i < sd.n_threads; ++i)
      if (ThreadData[i] && ThreadData[i]->iter_depth >= d) ++ahead;
    if (ahead > sd.n_threads / 2) ++d;
  }
  rec->iter_depth = static_cast<u8>(d);
  MoveEntry* e = rec->ply[1].list_start;
  if (e->move != kEndOfList) {
    for (++e; e->move != kEndOfList; ++e) {
      rec->seed = rec->seed * 19375u + 987654321u;
      e->score = static_cast<i16>(e->score - static_cast<int>(rec->seed % 24));
    }
  }
  return d;
}

// One iteration's principal-variation lines with aspiration windows.
void SearchLines(Position* pos, ThreadRecord* rec, int d) {
  const SearchRecord& sd = SearchData;
  if (sd.multipv < 1 || rec->ply[1].list_start->move == kEndOfList) return;
  const int entries_in_list = RootListSize(rec);
  for (int k = 0;;) {
    const int prev = rec->best_score;
    rec->root_fail = 0;
    int delta = (std::abs(prev) >> 4) + 25;
    if (d < 6) delta += (6 - d) * 10;
    int alpha = -kInfinity, beta = kInfinity;
    if (d > 1) {
      alpha = prev - delta;
      beta = prev + delta;
    }
    while (!sd.stop) {
      if (alpha < -5000) alpha = -kInfinity;
      if (beta > 5000) beta = kInfinity;
      const int s = SearchRoot(pos, pos->stm, d, alpha, beta, k);
      if (s > alpha && s < beta) break;
      if (s <= alpha) alpha -= delta;
      if (s >= beta) beta += delta;
      delta *= 2;
    }
    if (sd.stop) return;
    ++k;
    if (sd.multipv > 1 && IsLead(rec)) DisplaySearchInfo(0, k, d, rec->best_score, rec->pv);
    if (k >= sd.multipv || k >= entries_in_list) return;
  }
}

void RootProgressLine(ThreadRecord* rec) {
  const SearchRecord& sd = SearchData;
  const double elapsed = sd.elapsed;
  if (!PBlock.uci_mode || elapsed <= 3.5 || elapsed <= PBlock.noise) return;
  SpinGuard progress(spinlock2);
  Collect();
  const int n = rec->ply[1].moves_searched;
  if (n == 0) {
    GetHashFill();
    const double nodes = static_cast<double>(SearchData.totals[0]);
    ShowMessageF("info depth %d time %.0f nodes %.0f nps %.0f hashfull %.0f", static_cast<int>(sd.iter_depth),
                 elapsed * 1000, nodes, elapsed > 0.001 ? nodes / elapsed : 0.0, SearchData.hashfull * 1000);
  }
  if (Personality.MultiPV == 1) {
    const Move m = rec->ply[1].current->move;
    ShowMessageF("info currmove %s%s currmovenumber %d", tbl[MoveFrom(m)], tbl[MoveTo(m)], n + 1);
  }
}

}  // namespace

void NewBestMove(ThreadRecord* rec) {
  SearchRecord& sd = SearchData;
  if (rec->pv[1] != sd.pv[1]) sd.bestchange_depth = static_cast<i8>(rec->completed_depth);
  sd.best_score = rec->best_score;
  sd.best_depth = static_cast<i8>(rec->completed_depth);
  PublishPv(rec->pv);
  // A tablebase move carries depth 99: no per-depth entry for it.
  if (rec->completed_depth < kMaxPly) sd.score_by_depth[rec->completed_depth] = rec->best_score;
  if (rec->completed_depth >= 2 && sd.multipv == 1)
    DisplaySearchInfo(rec->thread_id, 0, rec->completed_depth, rec->best_score, rec->pv);
}

int SearchRoot(Position* pos, int side, int depth, int alpha0, int beta, int k) {
  ThreadRecord* rec = pos->owner;
  PlyInfo* pi = &rec->ply[1];
  SetCheckState(pi, pos, side);
  pi->depth = static_cast<i16>(depth);
  pi->moves_searched = 0;
  const int prev = rec->best_score;
  int best = -kInfinity;
  int alpha = alpha0;
  const bool leads = IsLead(rec) && k == 0;
  const bool has_material = pos->npm[side] > 0 && pos->bb[side][kPawn];
  u16 child[kMaxPly];

  MoveEntry* first = rec->ply[1].list_start + k;
  MoveEntry* e = first;
  MoveEntry* last_searched = first;
  for (; e->move != kEndOfList; ++e) {
    SelectBest(e);
    pi->current = e;
    const Move m = e->move;
    const int flags = SetMoveFlags(pos, side, e);
    pi->move_flags = static_cast<u16>(flags);
    e->score = static_cast<i16>(-11000 - pi->moves_searched);
    if (leads) RootProgressLine(rec);

    int R = 0;
    pi->reduction = 0;
    if (depth >= 6 && pi->moves_searched >= 5 && prev - 24 <= best && best >= -kDecided && !pi->in_check &&
        (flags & kFlagsNotQuiet) == 0 && has_material) {
      R = 1;
      pi->reduction = 1;
    }

    child[2] = 0;
    MakeMove(pos, m);
    int s;
    if (pi->moves_searched == 0 || depth <= 1) {
      s = -Search(pos, side ^ 1, 2, depth - 1, -beta, -alpha0, kPVNode, child);
      e->score = static_cast<i16>(s);
    } else {
      s = -Search(pos, side ^ 1, 2, depth - R - 1, -alpha - 1, -alpha, kCutNode, child);
      if (s > alpha && !SearchData.stop) {
        pi->reduction = 0;
        SearchData.bestchange_depth = static_cast<i8>(depth);
        s = -Search(pos, side ^ 1, 2, depth - 1, -beta, -alpha0, kPVNode, child);
        if (s > alpha0) e->score = static_cast<i16>(s);
      }
    }
    UnmakeMove(pos);
    if (SearchData.stop) return 0;
    ++pi->moves_searched;
    last_searched = e;

    if (s > best) {
      rec->best_score = static_cast<i16>(s);
      rec->pv[1] = m;
      rec->completed_depth = static_cast<u8>(depth);
      for (int i = 2; i < kMaxPly; ++i)
        if (!(rec->pv[i] = child[i])) break;
      alpha = std::max(alpha, s);
      best = s;
      if (leads) NewBestMove(rec);
    }
    if (best <= alpha0) {
      rec->root_fail = 1;
    } else if (best >= beta) {
      rec->root_fail = 2;
      break;
    } else {
      rec->root_fail = 0;
    }
  }

  // The best move leads the next search; moves that failed low keep the
  // order they were tried in; moves a fail high left unsearched follow.
  for (MoveEntry* p = first; p <= last_searched; ++p) SelectBest(p);
  int n = pi->moves_searched;
  for (MoveEntry* p = last_searched + 1; p->move != kEndOfList; ++p) p->score = static_cast<i16>(-11000 - n++);
  return best;
}

void ThreadSearch(ThreadRecord* rec) {
  SearchRecord& sd = SearchData;
  Position* pos = &rec->pos;
  const bool lead = IsLead(rec);
  ResetOrdering(rec);

  const u32 seed = static_cast<u32>(static_cast<u64>(WallClockMs() / 1000) * 19375u + 987654321u);
  rec->seed = seed;
  if (lead) brnd = seed;

  const int stm = pos->stm;
  const int in_check = InCheck(pos, stm);
  rec->ply[1].in_check = static_cast<i16>(in_check);
  const int e = Evaluate(rec, stm, 1, in_check, static_cast<i8>(PBlock.show_eval));
  rec->root_eval = rec->best_score = rec->ply[1].eval = static_cast<i16>(e);
  rec->ply[0].eval = static_cast<i16>(-e);
  if (lead) sd.root_eval = static_cast<i16>(e);

  rec->cur_ply = 1;
  GenerateAll(pos);
  KeepLegalRootMoves(pos, rec);
  if (rec->ply[1].list_start->move == kEndOfList) {
    AnswerNoMove(rec, in_check);
    return;
  }
  if (sd.depth_limit < 1) {
    if (lead && sd.depth_limit == 0 && !in_check) {
      const int score = Q_Search(pos, stm, 1, 0, -kInfinity, kInfinity, kPVNode, rec->pv);
      rec->best_score = static_cast<i16>(score);
      sd.best_score = static_cast<i16>(score);
      PublishPv(rec->pv);
    }
    RequestStop(kStopReport);
    return;
  }

  PrescoreAll(pos, rec->ply[1].list_start);
  if (lead) {
    // A "stop" may come before the first iteration has a move: the position
    // has legal moves, so the answer is never the null move.
    sd.first_root_move = FirstRootMove(rec);
    if (RootListSize(rec) == 1) sd.single_reply = 1;
    if (ProbeRootTablebases(pos, rec)) return;
  } else {
    if (sd.root_wdl != -1) return;
    rec->ply[1].tb_wdl = -1;
  }

  for (int d = 1; d <= kLastIteration; ++d) {
    if (lead) {
      rec->iter_depth = static_cast<u8>(d);
      // Release: the helpers read their records (filled before this) once
      // they see the second iteration.
      sd.iter_depth.raw().store(static_cast<i8>(d), std::memory_order_release);
    } else {
      d = HelperIteration(rec, d);
    }
    SearchLines(pos, rec, d);
    {
      SpinGuard totals(spinlock3);
      sd.nodes_by_depth[d] += rec->nodes;
    }
    if (sd.stop) break;
    if (lead) sd.last_depth = static_cast<i8>(d);
    if (rec->best_score >= 9999 - d || rec->best_score < d - 9999 || sd.depth_limit <= d ||
        rec->game_ply + d > 883)
      break;
  }

  if (lead) EndLeadSearch(kStopReport);
}

void SearchIterations() {
  ThreadRecord* rec = SearchData.n_threads ? ThreadData[0] : nullptr;
  if (!rec) return;
  InitSearchThreads();
  ThreadSearch(rec);
}
