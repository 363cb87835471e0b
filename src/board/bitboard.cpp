/*
 * Builds the shared tables once: the eight sliding rays and the rook and bishop unions for each
 * square, the king, knight and pawn attack sets, the squares strictly between any two aligned
 * squares, and each colour's pawn span. Squares are numbered rank * 8 + file, so one file is a
 * step of 1 and one rank a step of 8.
 */
#include "board/bitboard.h"

u64 BB_KingRays[64];
u64 BB_KnightRays[64];
u64 BB_PawnRays[2][64];
u64 BB_RayN[64], BB_RayS[64], BB_RayE[64], BB_RayW[64];
u64 BB_RayNE[64], BB_RayNW[64], BB_RaySE[64], BB_RaySW[64];
u64 BB_RookRays[64];
u64 BB_BishopRays[64];
u64 BB_Between[64][64];
// Same and adjacent files, on ranks strictly ahead of the pawn's colour: for a white pawn on e4
// that is files d to f on ranks 5 to 8.
u64 BB_PawnSpan[2][64];

namespace {

// Squares from `sq` to the edge, stepping (df, dr) in files and ranks.
u64 Ray(int sq, int df, int dr) {
  u64 r = 0;
  int f = FileOf(sq) + df, k = RankOf(sq) + dr;
  while (f >= 0 && f < 8 && k >= 0 && k < 8) {
    r |= SquareBit(k * 8 + f);
    f += df;
    k += dr;
  }
  return r;
}

// Target squares of the given (file, rank) offsets that stay on the board.
u64 Leaps(int sq, const int (*offsets)[2], int n) {
  u64 r = 0;
  for (int i = 0; i < n; ++i) {
    int f = FileOf(sq) + offsets[i][0], k = RankOf(sq) + offsets[i][1];
    if (f >= 0 && f < 8 && k >= 0 && k < 8) r |= SquareBit(k * 8 + f);
  }
  return r;
}

int Sign(int x) { return (x > 0) - (x < 0); }

}  // namespace

void InitBoardTables() {
  static constexpr int kKing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  static constexpr int kKnight[8][2] = {{-2, -1}, {-1, -2}, {1, -2}, {2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}};
  static constexpr int kWhitePawn[2][2] = {{-1, 1}, {1, 1}};
  static constexpr int kBlackPawn[2][2] = {{-1, -1}, {1, -1}};

  for (int sq = 0; sq < 64; ++sq) {
    BB_RayN[sq] = Ray(sq, 0, 1);
    BB_RayS[sq] = Ray(sq, 0, -1);
    BB_RayE[sq] = Ray(sq, 1, 0);
    BB_RayW[sq] = Ray(sq, -1, 0);
    BB_RayNE[sq] = Ray(sq, 1, 1);
    BB_RayNW[sq] = Ray(sq, -1, 1);
    BB_RaySE[sq] = Ray(sq, 1, -1);
    BB_RaySW[sq] = Ray(sq, -1, -1);
    BB_RookRays[sq] = BB_RayN[sq] | BB_RayS[sq] | BB_RayE[sq] | BB_RayW[sq];
    BB_BishopRays[sq] = BB_RayNE[sq] | BB_RayNW[sq] | BB_RaySE[sq] | BB_RaySW[sq];
    BB_KingRays[sq] = Leaps(sq, kKing, 8);
    BB_KnightRays[sq] = Leaps(sq, kKnight, 8);
    BB_PawnRays[kWhite][sq] = Leaps(sq, kWhitePawn, 2);
    BB_PawnRays[kBlack][sq] = Leaps(sq, kBlackPawn, 2);
  }

  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      BB_Between[a][b] = 0;
      if (a == b) continue;
      int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
      // Pairs that share no rank, file or diagonal are skipped and keep 0. For a1 to d4, df = dr =
      // 3, so the step is 9 and the squares between are b2 and c3.
      if (df != 0 && dr != 0 && df != dr && df != -dr) continue;
      int step = Sign(df) + 8 * Sign(dr);
      for (int s = a + step; s != b; s += step) BB_Between[a][b] |= SquareBit(s);
    }
  }

  u64 file_mask[8], above[8], below[8];
  for (int f = 0; f < 8; ++f) {
    file_mask[f] = 0;
    for (int g = f - 1; g <= f + 1; ++g)
      if (g >= 0 && g < 8) file_mask[f] |= kFileA << g;
  }
  for (int r = 0; r < 8; ++r) {
    // Ranks strictly above and below r. Ranks 7 and 0 are special cases because a shift by 64 is
    // undefined. For r = 3, below is ~0 >> 40, rank indices 0 to 2.
    above[r] = r == 7 ? 0 : ~0ULL << (8 * (r + 1));
    below[r] = r == 0 ? 0 : ~0ULL >> (8 * (8 - r));
  }
  for (int sq = 0; sq < 64; ++sq) {
    BB_PawnSpan[kWhite][sq] = file_mask[FileOf(sq)] & above[RankOf(sq)];
    BB_PawnSpan[kBlack][sq] = file_mask[FileOf(sq)] & below[RankOf(sq)];
  }
}
