#include "driver/main_loop.h"

#include <cstdio>

#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "book/polyglot.h"
#include "driver/input.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "platform/platform.h"
#include "search/info.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/transposition.h"

u8 selfplay = 0;

namespace {

// A book move for the game position, or 0: the first book up to its depth,
// else the second; a move that would let the opponent claim a draw is refused.
Move BookMove() {
  Position* pos = &CTD->pos;
  const PersonalityRecord& p = Personality;
  Move move = 0;
  if (CTD->game_ply < p.OwnBook_Depth) move = PG_GetBookMove(pos, p.OwnBook_File);
  if (!move && CTD->game_ply < p.OwnBook2_Depth) move = PG_GetBookMove(pos, p.OwnBook2_File);
  if (!move) return 0;
  MakeMove(pos, move);
  const bool drawn = IsDraw(pos, 0) != 0;
  UnmakeMove(pos);
  return drawn ? 0 : move;
}

// Prepares the requested search and either plays a book move or starts the pool.
void StartRequestedSearch() {
  SearchRecord& sd = SearchData;
  PrepareNewSearch();
  if (sd.mode == kModeGo && Personality.OwnBook) {
    sd.pv[1] = 0;
    sd.pv[2] = 0;
    if (const Move move = BookMove()) {
      char line[63];
      std::snprintf(line, sizeof line, "%s book move is %s%s", PBlock.uci_mode ? "info string" : "",
                    tbl[MoveFrom(move)], tbl[MoveTo(move)]);
      ShowMessage(line);
      sd.pv[1] = move;
      sd.best_score = 0;
      sd.stop = kStopReport;
    }
  }
  sd.mode = sd.mode == kModeGo ? kModeSearching : kModePondering;
  if (sd.pv[1] == 0) {
    // Past the fifty-move rule the draw is the interface's to claim: a UCI
    // engine still answers with a move.  The console reports the draw at once.
    if (CTD->pos.cnt50 <= 100 || PBlock.uci_mode) {
      StartSearch();
      return;
    }
    sd.stop = kStopReport;
  }
  // No thread searches for this answer (a book move, or the console's draw): the threads' records start afresh,
  // so the report counts 0 nodes, not those of an earlier search.
  InitSearchThreads();
}

void ReportUci() {
  const SearchRecord& sd = SearchData;
  char best[32];
  char ponder[48] = "";
  // A position without a legal move answers with the protocol's null move.
  if (sd.pv[1] == 0)
    std::snprintf(best, sizeof best, "0000");
  else
    MoveToStr(sd.pv[1], best);
  if (sd.pv[1] != 0 && sd.pv[2] != 0) {
    char text[32];
    MoveToStr(sd.pv[2], text);
    std::snprintf(ponder, sizeof ponder, " ponder %.31s", text);
  }
  ShowMessageF("bestmove %s%s", best, ponder);
}

void ReportConsole() {
  SearchRecord& sd = SearchData;
  GetHashFill();
  const double elapsed = sd.elapsed;
  const double nodes = static_cast<double>(sd.totals[0]);
  char move[32];
  MoveToStr(sd.pv[1], move);
  ShowMessageF("move= %s, time= %0.3f, score= %d, nodes= %0.0f, nps= %0.0fK ebf= %0.2f", move, elapsed,
               static_cast<int>(sd.best_score), nodes, nodes / (elapsed + 0.001) * 0.001,
               EffectiveBranchingFactor());
  const u64* t = sd.totals;
  ShowMessageF("Hash fill= %.1f%%, Hash hits: main= %0.1f%%, pawn= %0.1f%%, eval= %0.1f%%, TB=%0.0fK",
               100.0 * sd.hashfull, 100.0 * t[4] / (t[3] + 1.0), 100.0 * t[6] / (t[5] + 1.0),
               100.0 * t[2] / (t[1] + 1.0), t[7] * 0.001);
  ShowMessage("");
}

// Console self-play: the engine's move is made (a new move of the game, so
// the moves taken back before are forgotten) and the other side searches next.
void ContinueSelfPlay() {
  SearchRecord& sd = SearchData;
  const int side = CTD->pos.stm;
  sd.time_left[side] = sd.time_left[side] - sd.elapsed + sd.increment;
  const Move move = sd.pv[1];
  if (move == 0 || !MakeNewGameMove(&CTD->pos, move)) {
    selfplay = 0;
    return;
  }
  ShowBoard(&CTD->pos);
  sd.mode = kModeGo;
}

void Report() {
  SearchRecord& sd = SearchData;
  // Stopped before the first iteration had a move: the first root move is
  // the answer (the null move stays for a position without legal moves).
  if (sd.pv[1] == 0 && sd.first_root_move != 0) {
    sd.pv[1] = sd.first_root_move;
    sd.pv[2] = 0;
  }
  Collect();
  DisplaySearchInfo(0, 1, sd.best_depth, sd.best_score, sd.pv);
  if (PBlock.uci_mode)
    ReportUci();
  else
    ReportConsole();
  sd.mode = kModeIdle;
  if (selfplay) ContinueSelfPlay();
}

}  // namespace

void Loop() {
  SearchRecord& sd = SearchData;
  SetPosition(&CTD->pos, fen_opn);
  if (!PBlock.uci_mode) ShowBoard(&CTD->pos);
  sd.mode = kModeIdle;
  PBlock.quit = 0;

  while (!PBlock.quit) {
    SleepMs(1);
    SearchTimecheck();
    const bool requested = sd.mode == kModeGo || sd.mode == kModePonderRequest;
    if (!requested) UserInput();
    if (PBlock.quit) break;
    if (requested) StartRequestedSearch();
    if (!ThreadsAreBusy() && sd.mode == kModeSearching && (sd.stop == kStopReport || sd.stop == kStopReportNoMove))
      Report();
  }
}
