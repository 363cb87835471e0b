#include "eval/endgames.h"

#include "eval/kpk.h"
#include "eval/terms.h"

namespace {

constexpr u32 kPawnBits = 0x0000F;
constexpr u32 kKnightBits = 0x000F0;
constexpr u32 kMajorBits = 0xFF000;
constexpr u32 kOnePawn = 0x00001;
constexpr u32 kBishopKnight = 0x00110;

constexpr int kKpkWinBonus = 800;

// Centre closeness: 0 on the outer ring, 1 on the next, 2 on c3-f6.
constexpr i16 T1[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 1, 1, 1, 1, 1, 1, 0,  //
    0, 1, 2, 2, 2, 2, 1, 0,  //
    0, 1, 2, 2, 2, 2, 1, 0,  //
    0, 1, 2, 2, 2, 2, 1, 0,  //
    0, 1, 2, 2, 2, 2, 1, 0,  //
    0, 1, 1, 1, 1, 1, 1, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,
};

// Closeness to the a1 and h8 corners: |file + rank - 7|.
constexpr i16 T2[64] = {
    7, 6, 5, 4, 3, 2, 1, 0,  //
    6, 5, 4, 3, 2, 1, 0, 1,  //
    5, 4, 3, 2, 1, 0, 1, 2,  //
    4, 3, 2, 1, 0, 1, 2, 3,  //
    3, 2, 1, 0, 1, 2, 3, 4,  //
    2, 1, 0, 1, 2, 3, 4, 5,  //
    1, 0, 1, 2, 3, 4, 5, 6,  //
    0, 1, 2, 3, 4, 5, 6, 7,
};

// Distance from the centre: 10 per file from d/e and per rank from 4/5.
constexpr i16 ktbl[64] = {
    60, 50, 40, 30, 30, 40, 50, 60,  //
    50, 40, 30, 20, 20, 30, 40, 50,  //
    40, 30, 20, 10, 10, 20, 30, 40,  //
    30, 20, 10, 0,  0,  10, 20, 30,  //
    30, 20, 10, 0,  0,  10, 20, 30,  //
    40, 30, 20, 10, 10, 20, 30, 40,  //
    50, 40, 30, 20, 20, 30, 40, 50,  //
    60, 50, 40, 30, 30, 40, 50, 60,
};

// Score of king and pawn against king from the pawn side's view.
int KingPawnKing(const Position* pos, int strong, int side) {
  const int lone = strong ^ 1;
  int p = Lsb(pos->bb[strong][kPawn]);
  int s = pos->ksq[strong], w = pos->ksq[lone];
  const int queening = strong == kWhite ? FileOf(p) + 56 : FileOf(p);
  int score = Distance(w, queening) - Distance(s, queening) + 4 * RelativeRank(strong, p);

  // Normalised frame: pawn moving up the board on files a-d.
  if (strong == kBlack) {
    p = 63 - p;
    s = 63 - s;
    w = 63 - w;
  }
  if (FileOf(p) >= 4) {
    p ^= 7;
    s ^= 7;
    w ^= 7;
  }
  const int m = side == strong ? 0 : 1;
  if (kpk_db[m][KpkPawnIndex(p)][s][w] == 2) score += kKpkWinBonus;
  return score;
}

// King, bishop and knight against king: drive the lone king to a corner of
// the bishop's colour, with the strong king central and close.
int BishopKnightKing(const Position* pos, int strong) {
  const int lone_king = pos->ksq[strong ^ 1], king = pos->ksq[strong];
  const bool light_bishop = (pos->bb[strong][kBishop] & kLightSquares) != 0;
  const int corner_sq = light_bishop ? lone_king ^ 7 : lone_king;
  return 740 + 10 * T1[king] + 8 * T2[corner_sq] - 6 * Distance(king, lone_king);
}

// Rook or queen (and anything else) against a bare king: material, the lone
// king toward the edge, the kings close.
int MajorAgainstBareKing(const Position* pos, int strong) {
  const int lone_king = pos->ksq[strong ^ 1];
  return 100 * pos->npm[strong] + 2 * ktbl[lone_king] - 16 * Distance(pos->ksq[strong], lone_king) + 200;
}

}  // namespace

bool RecognisedEnding(const Position* pos, int side, int* score) {
  const u32 sig_w = pos->mtl_sig[kWhite], sig_b = pos->mtl_sig[kBlack];

  // Dead draw: no pawns, each side nothing, one or two knights, or one bishop.
  if (!((sig_w | sig_b) & kPawnBits) && sig_w <= 0x10F && sig_b <= 0x10F &&
      ((sig_w & kKnightBits) >> 4) <= 2 && ((sig_b & kKnightBits) >> 4) <= 2) {
    *score = 0;
    return true;
  }

  if ((sig_w == 0) == (sig_b == 0)) return false;  // neither side bare (both bare is the dead draw)
  const int strong = sig_w ? kWhite : kBlack;
  const u32 sig = strong == kWhite ? sig_w : sig_b;
  int s;
  if (sig == kOnePawn)
    s = KingPawnKing(pos, strong, side);
  else if (sig == kBishopKnight)
    s = BishopKnightKing(pos, strong);
  else if (sig & kMajorBits)
    s = MajorAgainstBareKing(pos, strong);
  else
    return false;
  *score = side == strong ? s : -s;
  return true;
}
