// Passed pawns: scored by rank, by whether the pawn can advance safely and
// whether its whole path is covered, by the distance of both kings from the
// square ahead, and by pawn support.  Each passed pawn also raises the
// opponent's threat value, the margin the search adds before it trusts a
// static score, because a runner can overturn a quiet-looking position.

#include "board/see.h"
#include "eval/terms.h"

namespace {

constexpr float kdf[8] = {0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
constexpr float cppf[8] = {0.0f, 0.0f, 0.0f, 0.15f, 0.3f, 0.6f, 1.0f, 0.0f};
constexpr i16 ppdngr[8] = {0, 0, 0, 150, 300, 600, 1200, 0};
constexpr int pawn_dir[2] = {8, -8};

// Squares in front of `sq` on its file, up to colour c's last rank.
inline u64 PathAhead(int c, int sq) { return c == kWhite ? BB_RayN[sq] : BB_RayS[sq]; }

}  // namespace

void EvalPassedPawns(EvalWork& w) {
  const Position* pos = w.pos;
  w.free_passers = 0;
  for (u64 b = w.passed; b;) {
    const int q = PopLsb(b);
    const int c = PieceColour(pos->board[q]), e = c ^ 1;
    const int r = RelativeRank(c, q);
    const u64 path = PathAhead(c, q);
    // Of doubled passers only the foremost counts.
    if (path & pos->bb[c][kPawn]) continue;

    int t = q + pawn_dir[c];
    if (r == 1 && !pos->board[t]) t += pawn_dir[c];

    int i, danger;
    if (!pos->board[t] && swapoff(pos, c, q, t) == 0) {
      const bool free = r > 2 && !(path & w.attacks_pnb[e]) &&
                        !(path & (w.attacks[e][0] | pos->bb[e][0]) & ~w.attacks[c][0]);
      if (free) {
        AddParam(w, c, ppawn_free[r]);
        w.free_passers |= SquareBit(q);
        danger = ppdngr[r];
      } else {
        AddParam(w, c, ppawn_mobile[r]);
        danger = ppdngr[r] / 2;
      }
      i = r + 1;
    } else {
      AddParam(w, c, ppawn[r]);
      danger = ppdngr[r] / 4;
      i = r;
    }

    const int g = r < 6 ? t + pawn_dir[c] : t;
    int d_own = Distance(pos->ksq[c], g);
    if (d_own < 1) d_own = 1;
    const int d_enemy = Distance(pos->ksq[e], g);
    AddScaled(w, c, kdf[i] * static_cast<float>(d_enemy), ppawn_eking_dist);
    AddScaled(w, c, kdf[i] * static_cast<float>(d_own), ppawn_fking_dist);
    if (w.attacks[c][kPawn] & SquareBit(t)) AddScaled(w, c, cppf[r], ppawn_connected);
    w.threat[e] = static_cast<u16>(w.threat[e] + danger);
  }
  for (int c = 0; c < 2; ++c) w.sum_passers[c] = w.sum[c];
}
