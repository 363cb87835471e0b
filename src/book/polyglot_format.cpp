#include "book/polyglot_format.h"

#include "board/makemove.h"

int ReadInt(std::FILE* file, int bytes, u64* value) {
  *value = 0;
  for (int i = 0; i < bytes; ++i) {
    int c = std::fgetc(file);
    if (c == EOF) return 1;
    *value = (*value << 8) | static_cast<u64>(c);
  }
  return 0;
}

int ReadEntry(std::FILE* file, BookEntry* entry) {
  u64 key, move, weight, learn;
  if (ReadInt(file, 8, &key) || ReadInt(file, 2, &move) || ReadInt(file, 2, &weight) ||
      ReadInt(file, 4, &learn))
    return 1;
  entry->key = key;
  entry->move = static_cast<u16>(move);
  entry->weight = static_cast<u16>(weight);
  entry->learn = static_cast<u32>(learn);
  return 0;
}

namespace {
bool WriteInt(std::FILE* file, int bytes, u64 value) {
  for (int i = bytes - 1; i >= 0; --i)
    if (std::fputc(static_cast<int>((value >> (8 * i)) & 0xff), file) == EOF) return false;
  return true;
}

constexpr int kE1 = 4, kE8 = 60;

// The rook square of a king-takes-rook castling move and the king's target,
// for a king on `from`; -1 when (from, to) is not such a pair.
constexpr int CastleTarget(int from, int to) {
  if (from != kE1 && from != kE8) return -1;
  if (to == from + 3) return from + 2;
  if (to == from - 4) return from - 2;
  return -1;
}
}  // namespace

bool WriteEntry(std::FILE* file, const BookEntry& entry) {
  return WriteInt(file, 8, entry.key) && WriteInt(file, 2, entry.move) && WriteInt(file, 2, entry.weight) &&
         WriteInt(file, 4, entry.learn);
}

Move TranslateMove1(const Position* pos, u16 pg_move) {
  int to = pg_move & 63;
  int from = (pg_move >> 6) & 63;
  int king = PieceCode(from == kE1 ? kWhite : kBlack, kKing);
  if (int target = CastleTarget(from, to); target >= 0 && pos->board[from] == king) to = target;
  static constexpr u16 kFlags[8] = {0, kPromoKnight, kPromoBishop, kPromoRook, kPromoQueen, 0, 0, 0};
  return static_cast<Move>(MakeMoveCode(from, to) | kFlags[(pg_move >> 12) & 7]);
}

u16 PolyglotMove(Move move, int piece) {
  int from = MoveFrom(move), to = MoveTo(move);
  // Castling is written as the king taking its own rook.
  if (PieceKind(piece) == kKing && (from == kE1 || from == kE8) && (to == from + 2 || to == from - 2))
    to = CastlingRookFrom(from, to);
  // Polyglot numbers the promotion pieces knight 1 to queen 4, one below the board's kinds.
  const int promo = IsPromotion(move) ? PromotionKind(move) - 1 : 0;
  return static_cast<u16>(to | (from << 6) | (promo << 12));
}
