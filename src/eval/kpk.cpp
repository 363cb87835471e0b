/*
 * Fills kpk_db by retrograde analysis. SetInitialValues marks impossible placements and
 * promotions, and Pass settles undecided entries from their successors. InitKPKBitbase repeats
 * Pass until nothing changes, then makes every non-win entry for pawns on ranks 2 to 7 a draw. The
 * value codes are separate bits, so a position's successors are combined with one OR.
 */
#include "eval/kpk.h"

#include "board/bitboard.h"
#include "eval/terms.h"

u8 kpk_db[2][32][64][64];

namespace {

// Values while building: 0 impossible, 4 undecided, 2 win, 1 draw.
constexpr u8 kImpossible = 0;
constexpr u8 kDraw = 1;
constexpr u8 kWin = 2;
constexpr u8 kUndecided = 4;
constexpr int kPawnSide = 0;  // first index: the pawn's side to move
constexpr int kLoneKing = 1;  // the lone king to move

void SetInitialValues() {
  for (int rank = 0; rank < 8; ++rank) {
    for (int file = 0; file < 4; ++file) {
      const int p = rank * 8 + file, pi = KpkPawnIndex(p);
      for (int s = 0; s < 64; ++s) {
        for (int w = 0; w < 64; ++w) {
          u8& own = kpk_db[kPawnSide][pi][s][w];
          u8& lone = kpk_db[kLoneKing][pi][s][w];
          own = lone = kUndecided;
          if (p == w || w == s || p == s || Distance(s, w) <= 1) {
            own = lone = kImpossible;
          } else if (BB_PawnRays[kWhite][p] & SquareBit(w)) {
            own = kImpossible;  // the lone king would stand in check
          } else if (rank == 7) {
            own = kWin;  // just promoted
            // With the lone king to move, the new queen is kept when that king cannot reach it or
            // the other king guards it.
            if (Distance(w, p) > 1 || Distance(s, p) == 1) lone = kWin;
          }
        }
      }
    }
  }
}

// One pass over pawns on ranks 2 to 7; returns whether any entry changed.
bool Pass() {
  bool changed = false;
  for (int p = 8; p < 56; ++p) {
    if (FileOf(p) >= 4) continue;
    const int pi = KpkPawnIndex(p);
    for (int s = 0; s < 64; ++s) {
      for (int w = 0; w < 64; ++w) {
        u8& own = kpk_db[kPawnSide][pi][s][w];
        if (own == kUndecided) {
          u8 push = kpk_db[kLoneKing][KpkPawnIndex(p + 8)][s][w];
          u8 v = push;
          // The double step needs the single step to be possible; a king on the square in front
          // makes that entry 0.
          if (RankOf(p) == 1 && push) v |= kpk_db[kLoneKing][KpkPawnIndex(p + 16)][s][w];
          for (u64 b = BB_KingRays[s]; b;) v |= kpk_db[kLoneKing][pi][PopLsb(b)][w];
          if (v & kWin) {
            own = kWin;
            changed = true;
          } else if (!(v & kUndecided)) {
            own = kDraw;
            changed = true;
          }
        }
        u8& lone = kpk_db[kLoneKing][pi][s][w];
        if (lone == kUndecided) {
          u8 v = 0;
          for (u64 b = BB_KingRays[w]; b;) {
            const int t = PopLsb(b);
            if (t == p) {
              if (Distance(s, p) > 1) v |= kDraw;  // takes the unprotected pawn
            } else {
              v |= kpk_db[kPawnSide][pi][s][t];
            }
          }
          // One drawing reply saves the defender; the entry is a win only when every legal reply
          // wins, and no legal reply is a draw.
          u8 next = (v & kDraw) ? kDraw : (v & kUndecided) ? kUndecided : (v & kWin) ? kWin : kDraw;
          if (next != kUndecided) {
            lone = next;
            changed = true;
          }
        }
      }
    }
  }
  return changed;
}

}  // namespace

void InitKPKBitbase() {
  SetInitialValues();
  while (Pass()) {
  }
  for (int p = 8; p < 56; ++p) {
    if (FileOf(p) >= 4) continue;
    for (auto& half : kpk_db)
      for (auto& row : half[KpkPawnIndex(p)])
        for (u8& v : row)
          if (v != kWin) v = kDraw;
  }
}
