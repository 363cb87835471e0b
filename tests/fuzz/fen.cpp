// FEN/EPD set-up: SetPosition on any text, then the moves of what it set.
//
// Whatever the text, the position left behind is consistent (keys equal the
// recomputed keys) and playable; an accepted one never leaves the side not
// to move in check (its king could be taken).  An accepted text reads back: the FEN that
// MakeEPD writes sets the same position again.  In the accepted position
// every pseudo-legal move is made and unmade: MoveIsLegal must say exactly
// whether the mover's king is left attacked, every made position must be
// consistent, the legal moves must be those GenerateLegalMoves lists, and
// each unmake must restore the position field for field (the null move too).
#include <cstdint>
#include <cstring>

#include "../support/position_checks.h"
#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "fuzz_support.h"

namespace {

ThreadRecord* Scratch() {
  static ThreadRecord* r = NewThreadRecord(0xff);
  return r;
}

void CheckMoves(Position* pos) {
  ThreadRecord* r = pos->owner;
  const int side = pos->stm;
  const Position before = *pos;
  MoveEntry listed_moves[kMaxPseudoMoves];
  const MoveEntry* legal_end = GenerateLegalMoves(pos, listed_moves);
  int counted = 0;

  GenerateAll(pos);
  for (MoveEntry* e = r->ply[r->cur_ply].list_start; e->move != kEndOfList; ++e) {
    const Move move = e->move;
    const int says = MoveIsLegal(pos, side, move);
    // Castling also needs the king out of check and the square it passes unattacked.
    const int from = MoveFrom(move), to = MoveTo(move);
    const bool castles = PieceKind(pos->board[from]) == kKing && (to == from + 2 || to == from - 2);
    const bool castle_path_safe = !castles || (!InCheck(pos, side) && !SqAtakd(pos, (from + to) / 2, side ^ 1));
    MakeMove(pos, move);
    CheckPosition(pos, "after a move");
    const bool legal = castle_path_safe && !InCheck(pos, side);
    FuzzCheck(says == (legal ? 1 : 0), "MoveIsLegal says %d for move %04x, which is %s", says, move,
              legal ? "legal" : "illegal");
    UnmakeMove(pos);
    FuzzCheck(SamePosition(before, *pos), "unmaking move %04x does not restore the position", move);
    if (!says) continue;
    ++counted;
    bool listed = false;
    for (const MoveEntry* l = listed_moves; l < legal_end; ++l) listed |= l->move == move;
    FuzzCheck(listed, "legal move %04x is missing from GenerateLegalMoves", move);
  }
  FuzzCheck(counted == legal_end - listed_moves, "GenerateLegalMoves lists %d moves, %d are legal",
            static_cast<int>(legal_end - listed_moves), counted);

  MakeNullMove(pos);
  CheckPosition(pos, "after a null move");
  UnmakeNullMove(pos);
  FuzzCheck(SamePosition(before, *pos), "unmaking the null move does not restore the position");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  const std::string text = InputText(data, size);
  Position* pos = &CTD->pos;
  const int result = SetPosition(pos, text.c_str());
  CheckPosition(pos, "after SetPosition");
  FuzzCheck(IsPlayable(pos), "SetPosition left a position that is not playable (result %d)", result);
  if (result < -1) return 0;  // refused: the engine keeps a safe position
  // No accepted position lets the side to move take the other king.
  FuzzCheck(!InCheck(pos, pos->stm ^ 1), "SetPosition accepted a position whose side not to move is in check");

  char fen[128];
  MakeEPD(pos, fen);
  Position* again = &Scratch()->pos;
  FuzzCheck(SetPosition(again, fen) == 0, "the written FEN %s is not accepted", fen);
  // The written FEN carries no move counters; everything else reads back.
  again->cnt50 = pos->cnt50;
  again->owner = pos->owner;
  FuzzCheck(SamePosition(*pos, *again), "the written FEN %s sets another position", fen);

  CheckMoves(pos);
  return 0;
}
