/*
 * Makes and takes back normal and null moves in place, keeping the board array, piece boards, key,
 * pawn key, en-passant square, castling rights, fifty-move counter and king squares in step. Each
 * make writes an UndoEntry at the owner's game_ply and advances game_ply and cur_ply; each unmake
 * steps both back and restores from that entry. Makes and unmakes must therefore pair last-in,
 * first-out, with a null move undone by UnmakeNullMove. IsDraw scans the same entries for repeated
 * keys.
 */
#include "board/makemove.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "search/records.h"
#include "search/trace.h"

namespace {

// Moves the piece of `colour` and `kind` from `from` to the empty (or just
// emptied) square `to`.
inline void MovePiece(Position* p, int colour, int kind, int from, int to) {
  p->board[to] = p->board[from];
  p->board[from] = 0;
  TogglePiece(p, colour, kind, from);
  TogglePiece(p, colour, kind, to);
}

// Drops the oldest entries of the owner's game history, keeping every entry
// the draw test can read and at least the newer half; 1 when that leaves
// room for a search.
int DropOldestHistory(Position* pos) {
  ThreadRecord* r = pos->owner;
  const int g = r->game_ply;
  // The draw test reads back only as far as the fifty-move counter reaches;
  // the newer half is kept all the same (the console can still take moves
  // back), and an even number of entries goes, so the game ply keeps its
  // parity with the side to move.
  const int keep = std::max<int>(pos->cnt50, g / 2);
  // For g = 301 and cnt50 = 12: keep = 150, drop = 151 & ~1 = 150, which leaves game_ply at 151.
  const int drop = (g - keep) & ~1;
  if (drop > 0) {
    // Moves stored beyond the game ply (for "]" and "jump") move along.
    std::copy(r->undo + drop, r->undo + kHistorySize, r->undo);
    std::fill(r->undo + kHistorySize - drop, r->undo + kHistorySize, UndoEntry{});
    r->game_ply = static_cast<i16>(g - drop);
  }
  return HistoryRoom(pos) > kSearchReserve ? 1 : 0;
}

}  // namespace

int HistoryRoom(const Position* pos) { return kHistorySize - 1 - pos->owner->game_ply; }

int MakeGameMove(Position* pos, Move move) {
  if (HistoryRoom(pos) <= kSearchReserve && !DropOldestHistory(pos)) {
    ShowStatus("game history is full: move not made");
    return 0;
  }
  MakeMove(pos, move);
  return 1;
}

int MakeNewGameMove(Position* pos, Move move) {
  if (!MakeGameMove(pos, move)) return 0;
  ThreadRecord* r = pos->owner;
  r->undo[r->game_ply].move = kNullMove;
  return 1;
}

void MakeMove(Position* pos, Move move) {
  if (PBlock.trace_depth) TraceMove(pos, move);
  ThreadRecord* r = pos->owner;
  int from = MoveFrom(move), to = MoveTo(move);
  int c = pos->stm, other = c ^ 1;
  int mover = pos->board[from], victim = pos->board[to];
  int kind = PieceKind(mover);

  // The entry is filled before anything changes, because unmake restores the keys and state from
  // it alone.
  UndoEntry& u = r->undo[r->game_ply];
  u.key = pos->key;
  u.pawn_key = pos->pawn_key;
  u.move = move;
  u.captured = static_cast<u8>(PieceKind(victim));
  u.ep = pos->ep;
  u.cnt50 = pos->cnt50;
  u.castle = pos->castle;
  ++r->game_ply;
  ++r->cur_ply;
  r->last_move = move;

  u64 key = pos->key;
  int old_ep = pos->ep;
  pos->ep = kNoSquare;
  u8 old_castle = pos->castle;
  // Clears the csbits rights of both squares, so moving from such a square or capturing on it
  // drops those rights.
  pos->castle = old_castle & ~(csbits[from] | csbits[to]);
  ++pos->cnt50;
  pos->stm = static_cast<u8>(other);
  if (old_ep != kNoSquare) key ^= ZobristKey(0, old_ep);
  if (pos->castle != old_castle) key ^= ZobristKey(0, old_castle) ^ ZobristKey(0, pos->castle);

  if (victim) {
    TakePiece(pos, victim, to);
    key ^= ZobristKey(victim, to);
    if (PieceKind(victim) == kPawn) pos->pawn_key ^= ZobristKey(victim, to);
    pos->cnt50 = 0;
  }

  // The mover leaves the key at `from` here. Each branch below adds whatever ends up on `to`,
  // which is the promoted piece in a promotion.
  MovePiece(pos, c, kind, from, to);
  key ^= ZobristKey(mover, from);

  if (kind == kPawn) {
    int up = c == kWhite ? 8 : -8;
    pos->pawn_key ^= ZobristKey(mover, from) ^ ZobristKey(mover, to);
    key ^= ZobristKey(mover, to);
    pos->cnt50 = 0;
    // Every double step sets ep to the square passed over: e2 (12) to e4 (28) gives 20, which is
    // e3.
    if (to == from + 2 * up) {
      pos->ep = static_cast<u8>(from + up);
      key ^= ZobristKey(0, pos->ep);
    } else if (to == old_ep) {
      // The pawn taken en passant stands behind `to`: white capturing on e6 (44) removes the pawn
      // on e5 (36).
      int cap = to - up;
      int code = PieceCode(other, kPawn);
      TakePiece(pos, code, cap);
      key ^= ZobristKey(code, cap);
      pos->pawn_key ^= ZobristKey(code, cap);
    } else if (IsPromotion(move)) {
      int nk = PromotionKind(move);
      TakePiece(pos, mover, to);
      key ^= ZobristKey(mover, to);
      pos->pawn_key ^= ZobristKey(mover, to);
      int code = PieceCode(c, nk);
      PutPiece(pos, code, to);
      key ^= ZobristKey(code, to);
    }
  } else {
    key ^= ZobristKey(mover, to);
    if (kind == kKing) {
      if (to == from + 2 || to == from - 2) {
        int rook_from = CastlingRookFrom(from, to), rook_to = CastlingRookTo(from, to);
        MovePiece(pos, c, PieceKind(pos->board[rook_from]), rook_from, rook_to);
        key ^= ZobristKey(PieceCode(c, kRook), rook_from) ^ ZobristKey(PieceCode(c, kRook), rook_to);
        pos->cnt50 = 0;
      }
      pos->ksq[c] = static_cast<u8>(to);
    }
  }
  // Bit 0 of the key is overwritten with the side to move.
  pos->key = (key & ~1ULL) | static_cast<u64>(other);
}

void UnmakeMove(Position* pos) {
  ThreadRecord* r = pos->owner;
  --r->cur_ply;
  --r->game_ply;
  const UndoEntry& e = r->undo[r->game_ply];
  int from = MoveFrom(e.move), to = MoveTo(e.move);
  // After a promotion the piece on `to` is the promoted piece; it is moved back first and then
  // swapped for a pawn below.
  int piece = pos->board[to];
  int kind = PieceKind(piece);
  r->last_move = r->game_ply > 0 ? r->undo[r->game_ply - 1].move : 0;

  pos->ep = e.ep;
  pos->castle = e.castle;
  pos->cnt50 = e.cnt50;
  int c = pos->stm ^ 1, other = c ^ 1;
  pos->stm = static_cast<u8>(c);

  MovePiece(pos, c, kind, to, from);

  // The captured piece goes back only after the mover has left `to`.
  if (e.captured) PutPiece(pos, PieceCode(other, e.captured), to);
  // Uses the saved ep square: a pawn that arrived there made an en-passant capture.
  if (kind == kPawn && to == e.ep) {
    PutPiece(pos, PieceCode(other, kPawn), c == kWhite ? to - 8 : to + 8);
  } else if (kind == kKing) {
    if (to == from + 2 || to == from - 2) {
      int rook_from = CastlingRookFrom(from, to), rook_to = CastlingRookTo(from, to);
      MovePiece(pos, c, PieceKind(pos->board[rook_to]), rook_to, rook_from);
    }
    pos->ksq[c] = static_cast<u8>(from);
  }
  if (IsPromotion(e.move)) {
    TakePiece(pos, piece, from);
    PutPiece(pos, PieceCode(c, kPawn), from);
  }
  pos->key = e.key;
  pos->pawn_key = e.pawn_key;
}

void MakeNullMove(Position* pos) {
  if (PBlock.trace_depth) TraceMove(pos, kNullMove);
  ThreadRecord* r = pos->owner;
  UndoEntry& u = r->undo[r->game_ply];
  u.move = kNullMove;
  u.captured = 0;
  u.ep = pos->ep;
  u.cnt50 = pos->cnt50;
  u.castle = pos->castle;
  u.key = pos->key;
  ++r->game_ply;
  ++r->cur_ply;
  pos->stm ^= 1;
  // Because cnt50 is reset here, IsDraw finds no repetition that reaches back across a null move.
  pos->cnt50 = 0;
  u64 key = pos->key;
  if (pos->ep != kNoSquare) key ^= ZobristKey(0, pos->ep);
  pos->ep = kNoSquare;
  r->last_move = 0;
  pos->key = (key & ~1ULL) | pos->stm;
}

void UnmakeNullMove(Position* pos) {
  ThreadRecord* r = pos->owner;
  --r->cur_ply;
  --r->game_ply;
  const UndoEntry& e = r->undo[r->game_ply];
  pos->ep = e.ep;
  pos->castle = e.castle;
  pos->cnt50 = e.cnt50;
  pos->key = e.key;
  pos->stm ^= 1;
  r->last_move = r->game_ply > 0 ? r->undo[r->game_ply - 1].move : 0;
}

int IsDraw(Position* pos, int ply) {
  int cnt50 = pos->cnt50;
  // Fewer than four plies since cnt50 was last reset cannot hold a repetition.
  if (cnt50 < 4) return 0;
  if (cnt50 > 100) {
    // Above 100 it is a draw at once at any ply above 0. At the root it is a draw only when a
    // legal move exists; otherwise the repetition test decides.
    if (ply > 0) return 1;
    MoveEntry list[kMaxPseudoMoves];
    if (GenerateLegalMoves(pos, list) != list) return 1;
    // Checkmate or stalemate: no claim; fall through to the repetition test.
  }
  const ThreadRecord* r = pos->owner;
  int g = r->game_ply;
  int lowest = g - cnt50;
  if (lowest < 0) lowest = 0;
  int count = 0;
  // Checks only entries with the same side to move, back as far as the last cnt50 reset; entry i
  // holds the key from before move i. A match inside the search (i >= g - ply) draws at once,
  // while earlier matches need two. For example, with g = 50 and ply = 6, a match at 46 or 44
  // draws on its own.
  for (int i = g - 4; i >= lowest; i -= 2) {
    if (r->undo[i].key != pos->key) continue;
    if (i >= g - ply) return 1;
    if (++count >= 2) return 1;
  }
  return 0;
}
