#include "board/notation.h"

#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/movegen.h"
#include "driver/program_state.h"
#include "search/records.h"

const char* const tbl[64] = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
};

namespace {

const char* PromotionSuffix(Move m, bool algebraic) {
  if (m & kPromoQueen) return algebraic ? "=Q" : "q";
  if (m & kPromoKnight) return algebraic ? "=N" : "n";
  if (m & kPromoBishop) return algebraic ? "=B" : "b";
  if (m & kPromoRook) return algebraic ? "=R" : "r";
  return "";
}

void Append(char* s, const char* t) { std::strcat(s, t); }
void AppendChar(char* s, char c) {
  size_t n = std::strlen(s);
  s[n] = c;
  s[n + 1] = '\0';
}

// Other pieces of the mover's kind that can legally reach `to` too (a pawn
// or a king has none).
u64 Twins(Position* pos, int kind, int from, int to) {
  if (kind < kKnight || kind > kQueen) return 0;
  int side = pos->stm;
  u64 occ = Occupancy(pos) | SquareBit(to);
  u64 twins = PieceAttacks(kind, to, occ) & pos->bb[side][kind] & ~SquareBit(from);
  u64 legal = 0;
  while (twins) {
    int t = PopLsb(twins);
    if (MoveIsLegal(pos, side, MakeMoveCode(t, to))) legal |= SquareBit(t);
  }
  return legal;
}

}  // namespace

char* MoveToStr(Move move, char* buf) {
  if (move == kNullMove) {
    std::strcpy(buf, "null");
    return buf;
  }
  std::strcpy(buf, tbl[MoveFrom(move)]);
  std::strcat(buf, tbl[MoveTo(move)]);
  std::strcat(buf, PromotionSuffix(move, PBlock.uci_mode != 1));
  return buf;
}

void GenMoveStrings(Position* pos, Move move, char* s1, char* s2, char* s3, char* s4) {
  MoveToStr(move, s1);
  s2[0] = s3[0] = s4[0] = '\0';
  if (move == kNullMove) return;
  int side = pos->stm;
  int from = MoveFrom(move), to = MoveTo(move);
  int kind = PieceKind(pos->board[from]);
  bool capture = pos->board[to] != 0;

  if (kind != kPawn) {
    char letter[2] = {kPieceLetters[kind & 7], '\0'};
    Append(s2, letter);
    Append(s3, letter);
    Append(s4, letter);
    AppendChar(s3, static_cast<char>('a' + FileOf(from)));
    AppendChar(s4, static_cast<char>('1' + RankOf(from)));
    u64 twins = Twins(pos, kind, from, to);
    bool same_file = false, same_rank = false;
    for (u64 t = twins; t;) {
      int sq = PopLsb(t);
      same_file |= FileOf(sq) == FileOf(from);
      same_rank |= RankOf(sq) == RankOf(from);
    }
    if (same_file)
      AppendChar(s2, static_cast<char>('1' + RankOf(from)));
    else if (same_rank)
      AppendChar(s2, static_cast<char>('a' + FileOf(from)));
    for (char* s : {s2, s3, s4}) {
      if (capture) Append(s, "x");
      Append(s, tbl[to]);
    }
    if (kind == kKing && (to == from + 2 || to == from - 2)) {
      bool king_side = to == from + 2;
      std::strcpy(s2, king_side ? "o-o" : "o-o-o");
      std::strcpy(s3, king_side ? "O-O" : "O-O-O");
      std::strcpy(s4, king_side ? "0-0" : "0-0-0");
    }
  } else {
    const char* p = PromotionSuffix(move, true);
    if (IsPromotion(move)) s1[4] = '\0';
    if (capture || to == pos->ep) {
      AppendChar(s2, static_cast<char>('a' + FileOf(from)));
      Append(s2, "x");
      Append(s2, tbl[to]);
      AppendChar(s3, static_cast<char>('a' + FileOf(from)));
      AppendChar(s3, static_cast<char>('a' + FileOf(to)));
    } else {
      Append(s2, tbl[to]);
    }
    Append(s1, p);
    Append(s2, p);
    Append(s3, p);
  }

  // Check sign: the moved (or promoted) piece on `to`, `from` left empty.
  // The test works on a copy: the game position is only read, since a
  // search thread may be copying it at the same time.
  int new_kind = IsPromotion(move) ? PromotionKind(move) : kind;
  u64 occ = (Occupancy(pos) & ~SquareBit(from)) | SquareBit(to);
  Position moved = *pos;
  moved.bb[side][new_kind] |= SquareBit(to);
  bool check = WeakestAttacker(&moved, pos->ksq[side ^ 1], side, occ) != kNoSquare;
  if (check)
    for (char* s : {s1, s2, s3, s4}) Append(s, "+");
}

namespace {

// Room for a move text as the reader compares it: longer texts are no
// written form of any move.
constexpr std::size_t kMoveTextRoom = 32;

// The text as the reader compares it with the written forms: cut at its
// first '+', a trailing promotion letter written "=Q", castling with 'o'.
// false when the text is empty or longer than any written form.
bool NormaliseMoveText(const char* text, char (&t)[kMoveTextRoom]) {
  size_t n = 0;
  for (; text[n] && text[n] != '+' && n < sizeof t - 2; ++n) t[n] = text[n];
  if (text[n] && text[n] != '+') return false;  // longer than any written form
  t[n] = '\0';
  if (n == 0) return false;

  // A trailing piece letter is a promotion: "e7e8q" -> "e7e8=Q".  A lower-case
  // b right after a file letter is a file ("ab", "cb": pawn captures).
  char last = t[n - 1];
  char up = static_cast<char>(last >= 'a' && last <= 'z' ? last - 32 : last);
  bool file_b = last == 'b' && n >= 2 && t[n - 2] >= 'a' && t[n - 2] <= 'h';
  if ((up == 'B' || up == 'N' || up == 'Q' || up == 'R') && !file_b) {
    if (n < 2 || t[n - 2] != '=') {
      t[n - 1] = '=';
      t[n++] = up;
      t[n] = '\0';
    } else {
      t[n - 1] = up;
    }
  }
  for (size_t i = 0; i < n; ++i)
    if (t[i] == 'O' || t[i] == '0') t[i] = 'o';
  return true;
}

// How many legal moves of `pos` have a written form equal to the normalised
// text; *move is the last of them.
int CountMatches(Position* pos, const char* t, Move* move) {
  MoveEntry list[kMaxPseudoMoves];
  MoveEntry* end = GenerateLegalMoves(pos, list);
  int count = 0;
  for (MoveEntry* e = list; e < end; ++e) {
    char f[4][16];
    GenMoveStrings(pos, e->move, f[0], f[1], f[2], f[3]);
    for (auto& s : f) {
      if (char* plus = std::strchr(s, '+')) *plus = '\0';
      if (s[0] && std::strcmp(s, t) == 0) {
        ++count;
        *move = e->move;
        break;
      }
    }
  }
  return count;
}

// Whether the written text names `move` and no other legal move of `pos`.
bool NamesOnly(Position* pos, const char* text, Move move) {
  char t[kMoveTextRoom];
  Move found = kNullMove;
  return NormaliseMoveText(text, t) && CountMatches(pos, t, &found) == 1 && found == move;
}

}  // namespace

void UnambiguousMoveText(Position* pos, Move move, char* out) {
  char f[4][16];
  GenMoveStrings(pos, move, f[0], f[1], f[2], f[3]);
  // The short form; with the from-file; with the from-rank; the squares.
  for (const char* s : {f[1], f[2], f[3]}) {
    if (NamesOnly(pos, s, move)) {
      std::strcpy(out, s);
      return;
    }
  }
  std::strcpy(out, f[0]);
}

int IsValidMove(const char* text, Move* move) {
  *move = kNullMove;
  char t[kMoveTextRoom];
  if (!NormaliseMoveText(text, t)) return 0;
  const int count = CountMatches(&CTD->pos, t, move);
  if (count == 1) return 1;
  if (count == 2) std::puts("ambiguous move");
  return 0;
}
