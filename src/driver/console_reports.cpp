// Console commands that show something about the game position without
// changing it: the table's principal variation ("pv"), the exchange values
// of attacked pieces ("swap"), the evaluation ("ev", "sp"), the search
// parameters ("lmr") and the book candidates ("book").  Lines meant only for
// the person at the console go straight to standard output.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/see.h"
#include "book/polyglot.h"
#include "driver/console_commands.h"
#include "driver/game_record_copy.h"
#include "driver/options.h"
#include "driver/output.h"
#include "eval/evaluate.h"
#include "eval/report.h"
#include "search/params.h"
#include "search/records.h"
#include "search/transposition.h"

namespace {

constexpr int kPvTextSize = 1024;  // 1023 characters and a terminator

}  // namespace

void ConsolePv(const ConsoleLine&) {
  ThreadRecordPtr copy = CopyGameRecord();
  if (!copy) return;
  Position* pos = &copy->pos;
  const int first = CTD->cur_ply;
  // The line the table holds from the game position on, 0-terminated.
  u16 pv[kMaxPly + 1] = {};
  if (first >= 1 && first <= kMaxDepth) RetrievePV(pos, first, pv);

  char text[kPvTextSize] = "";
  std::size_t used = 0;
  for (int ply = first; ply >= 1 && ply < kMaxPly && pv[ply] && HistoryRoom(pos) > 0; ++ply) {
    char s[4][16];
    GenMoveStrings(pos, pv[ply], s[0], s[1], s[2], s[3]);
    const int n = std::snprintf(text + used, sizeof text - used, "%s ", s[1]);
    if (n > 0) used = std::min(sizeof text - 1, used + static_cast<std::size_t>(n));
    MakeMove(pos, pv[ply]);
  }
  std::printf("PV: %s\n\n", text);
  std::fflush(stdout);
  // The board at the end of the line; the copy goes with its moves.
  ShowBoard(pos);
}

void ConsoleSwap(const ConsoleLine&) {
  const Position* pos = &CTD->pos;
  for (int sq = 0; sq < 64; ++sq) {
    const int piece = pos->board[sq];
    if (!piece) continue;
    const int opponent = PieceColour(piece) ^ 1;
    if (!SqAtakd(pos, sq, opponent)) continue;
    std::printf("sq= %s, swap1= %4d\n", tbl[sq], swapoff(pos, opponent, kNoSquare, sq));
  }
  std::fflush(stdout);
}

void ConsoleEval(const ConsoleLine&) { ShowEvalInfo(); }

// The evaluation with the parameter list and piece-square tables.
void ConsoleStaticEval(const ConsoleLine& line) { Evaluate(CTD, line.side, 1, 0, 2); }

void ConsoleSearchParams(const ConsoleLine&) {
  SetSearchParams();
  ShowSearchParams();
}

void ConsoleBook(const ConsoleLine&) {
  PG_GetBookMove(&CTD->pos, Personality.OwnBook_File);
  ShowMessage("");
  PG_GetBookMove(&CTD->pos, Personality.OwnBook2_File);
  ShowMessage("");
}
