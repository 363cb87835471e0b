#include "board/movegen.h"

#include "board/attacks.h"
#include "board/bitboard.h"
#include "search/records.h"

namespace {

constexpr u64 kRanks2to7 = 0x00ffffffffffff00ULL;

inline MoveEntry* Add(MoveEntry* end, const Position* pos, int from, int to, u16 flags = 0) {
  end->move = MakeMoveCode(from, to, flags);
  end->piece = pos->board[from];
  end->captured = pos->board[to];
  return end + 1;
}

// Pawn moves of a whole pawn set: `to_set` holds the destinations, `delta` the
// from -> to step.
inline MoveEntry* AddPawnSet(MoveEntry* end, const Position* pos, u64 to_set, int delta) {
  while (to_set) {
    int to = PopLsb(to_set);
    end = Add(end, pos, to - delta, to);
  }
  return end;
}

// Knights, bishops, rooks and queens of `side` to the squares of `dest`.
inline MoveEntry* AddPieceMoves(MoveEntry* end, const Position* pos, int side, u64 dest) {
  u64 occ = Occupancy(pos);
  for (int kind = kKnight; kind <= kQueen; ++kind) {
    u64 pieces = pos->bb[side][kind];
    while (pieces) {
      int from = PopLsb(pieces);
      u64 targets = PieceAttacks(kind, from, occ) & dest;
      while (targets) end = Add(end, pos, from, PopLsb(targets));
    }
  }
  return end;
}

inline MoveEntry* AddKingMoves(MoveEntry* end, const Position* pos, int side, u64 dest) {
  int k = pos->ksq[side];
  if (!(pos->bb[side][kKing] & SquareBit(k))) return end;
  u64 targets = BB_KingRays[k] & dest;
  while (targets) end = Add(end, pos, k, PopLsb(targets));
  return end;
}

constexpr u16 kPromoFlags[4] = {kPromoQueen, kPromoKnight, kPromoBishop, kPromoRook};

inline MoveEntry* AddPromotions(MoveEntry* end, const Position* pos, int from, int to, int all) {
  int n = all ? 4 : 1;
  for (int i = 0; i < n; ++i) end = Add(end, pos, from, to, kPromoFlags[i]);
  return end;
}

MoveEntry* GeneratePseudoLegal(const Position* pos, MoveEntry* end) {
  int side = pos->stm;
  end = GenerateCaptures(pos, side, end, kNoSquare);
  end = GeneratePromotions(pos, side, 1, end);
  return GenerateQuiets(pos, side, end, kNoSquare);
}

// What a move may capture: every piece of `side` but its king.  Only a
// position that cannot arise leaves a king en prise, and taking it would
// leave a board without one.
inline u64 Capturable(const Position* pos, int side) { return pos->bb[side][0] & ~pos->bb[side][kKing]; }

}  // namespace

MoveEntry* GenerateCaptures(const Position* pos, int side, MoveEntry* end, int target) {
  int other = side ^ 1;
  const u64 victims = Capturable(pos, other);
  u64 targets = victims;
  if (target != kNoSquare) targets &= SquareBit(target & 63);
  u64 pawn_targets = targets;
  if (pos->ep != kNoSquare) pawn_targets |= SquareBit(pos->ep);
  pawn_targets &= kRanks2to7;

  u64 pawns = pos->bb[side][kPawn];
  if (side == kWhite) {
    end = AddPawnSet(end, pos, ((pawns & ~kFileA) << 7) & pawn_targets, 7);
    end = AddPawnSet(end, pos, ((pawns & ~kFileH) << 9) & pawn_targets, 9);
  } else {
    end = AddPawnSet(end, pos, ((pawns & ~kFileA) >> 9) & pawn_targets, -9);
    end = AddPawnSet(end, pos, ((pawns & ~kFileH) >> 7) & pawn_targets, -7);
  }
  end = AddPieceMoves(end, pos, side, targets);
  // The king may take any adjacent piece, whatever the target.
  return AddKingMoves(end, pos, side, victims);
}

MoveEntry* GeneratePromotions(const Position* pos, int side, int all, MoveEntry* end) {
  u64 pawns = pos->bb[side][kPawn] & BB_r7[side];
  u64 enemy = Capturable(pos, side ^ 1);
  int up = side == kWhite ? 8 : -8;
  while (pawns) {
    int from = PopLsb(pawns);
    int to = from + up;
    if (!pos->board[to]) end = AddPromotions(end, pos, from, to, all);
    if (FileOf(from) != 0 && (enemy & SquareBit(to - 1))) end = AddPromotions(end, pos, from, to - 1, all);
    if (FileOf(from) != 7 && (enemy & SquareBit(to + 1))) end = AddPromotions(end, pos, from, to + 1, all);
  }
  return end;
}

MoveEntry* GenerateQuiets(const Position* pos, int side, MoveEntry* end, int target) {
  u64 empty = ~Occupancy(pos);
  u64 dest = empty;
  if (target != kNoSquare) dest &= BB_Between[target & 63][pos->ksq[side]];

  u64 pawns = pos->bb[side][kPawn];
  if (side == kWhite) {
    end = AddPawnSet(end, pos, (pawns << 8) & dest & kRanks2to7, 8);
    end = AddPawnSet(end, pos, ((((pawns & kRank2) << 8) & empty) << 8) & dest & kRank4, 16);
  } else {
    end = AddPawnSet(end, pos, (pawns >> 8) & dest & kRanks2to7, -8);
    end = AddPawnSet(end, pos, ((((pawns & kRank7) >> 8) & empty) >> 8) & dest & kRank5, -16);
  }
  end = AddPieceMoves(end, pos, side, dest);
  end = AddKingMoves(end, pos, side, empty);

  int k = pos->ksq[side];
  if (k == init_king_sq[side] && pos->board[k] == PieceCode(side, kKing)) {
    u8 ks = side == kWhite ? kCastleWK : kCastleBK;
    u8 qs = side == kWhite ? kCastleWQ : kCastleBQ;
    if ((pos->castle & ks) && !pos->board[k + 1] && !pos->board[k + 2]) end = Add(end, pos, k, k + 2);
    if ((pos->castle & qs) && !pos->board[k - 1] && !pos->board[k - 2] && !pos->board[k - 3])
      end = Add(end, pos, k, k - 2);
  }
  return end;
}

MoveEntry* GenerateLegalMoves(Position* pos, MoveEntry* buf) {
  MoveEntry* end = GeneratePseudoLegal(pos, buf);
  MoveEntry* out = buf;
  for (MoveEntry* e = buf; e < end; ++e)
    if (MoveIsLegal(pos, pos->stm, e->move)) *out++ = *e;
  return out;
}

bool IsLegalMove(Position* pos, Move move) {
  MoveEntry list[kMaxPseudoMoves];
  const MoveEntry* end = GenerateLegalMoves(pos, list);
  for (const MoveEntry* e = list; e < end; ++e)
    if (e->move == move) return true;
  return false;
}

// Ply whose list entries a generation may use: the current search ply, kept
// inside the stack (the game record's counter can run past it while the
// driver replays a long game; such generations use ply 1).
static int GenerationPly(const ThreadRecord* r) {
  int p = r->cur_ply;
  return (p < 0 || p > kMaxPly - 3) ? 1 : p;
}

void GenerateAll(Position* pos) {
  ThreadRecord* r = pos->owner;
  PlyInfo* info = &r->ply[GenerationPly(r)];
  MoveEntry* start = info->list_start;
  info->current = start;
  MoveEntry* end = start;
  // Refuse to generate when the list could run past the move area.
  if (ListHasRoom(r, start)) end = GeneratePseudoLegal(pos, start);
  EndPlyList(info, end);
}

void GenerateNullMove(Position* pos) {
  ThreadRecord* r = pos->owner;
  PlyInfo* info = &r->ply[GenerationPly(r)];
  MoveEntry* start = info->list_start;
  info->current = start;
  start[0].move = kNullMove;
  EndPlyList(info, start + 1);
}
