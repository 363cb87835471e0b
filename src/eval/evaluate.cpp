// The evaluation frame: cache, phase, the order of the term groups, tapering
// between middlegame and endgame, contempt, the scale factor for drawish
// material and the threat values handed to the search.
//
// Every group adds to one packed sum per colour; the only floating point is
// in the curve-scaled terms, the phase, the taper, contempt and the scale
// factor.  The cache sits after the recognised endings (which are cheaper to
// recompute than to look up) and answers only below the root, so the root
// and the printed report always see freshly computed terms.

#include "eval/evaluate.h"

#include "driver/options.h"
#include "eval/endgames.h"
#include "eval/report.h"
#include "eval/terms.h"
#include "search/records.h"

namespace {

constexpr int kInCheckScore = -10001;
constexpr int kEvalLimit = 9000;  // keeps every static score below the decided range
constexpr double kContemptTimeOff = 90000.0;
constexpr u64 kContemptSalt = 0x9E3779B97F4A7C15ULL;

// Piece-square frames by the file of the own king (see kFlipSq for ranks).
constexpr auto MakeMap(int x) {
  struct Map {
    u8 sq[64];
  } m{};
  for (int s = 0; s < 64; ++s) m.sq[s] = static_cast<u8>(s ^ x);
  return m;
}
constexpr auto WKKS = MakeMap(0);   // white king on files e-h
constexpr auto WKQS = MakeMap(7);   // white king on files a-d: files mirrored
constexpr auto BKKS = MakeMap(56);  // black king on files e-h: ranks mirrored
constexpr auto BKQS = MakeMap(63);  // black king on files a-d: both mirrored

constexpr int adj[8] = {1, 1, 2, 3, 4, 5, 6, 6};

int ClampEval(int v) { return v > kEvalLimit ? kEvalLimit : v < -kEvalLimit ? -kEvalLimit : v; }

// Contempt in force: 0 when off or when the search has no real time limit.
int EffectiveContempt() {
  const int ct = Personality.Contempt;
  if (ct == 0 || SearchData.target_time > kContemptTimeOff) return 0;
  return ct;
}

// Mixed into the cache key so that a score computed under one contempt
// setting (value and engine colour) is never returned under another.
u64 ContemptSalt(int ct) {
  return ct ? kContemptSalt * static_cast<u64>((ct + 256) * 2 + (SearchData.side & 1)) : 0;
}

// White-view score S shifted by contempt toward the engine's side.
int ApplyContempt(const Position* pos, int s, int ct) {
  const int engine = SearchData.side & 1;
  const int side = ct > 0 ? engine : engine ^ 1;
  const int m = pos->npm[side] > 3 ? pos->npm[side] - 3 : 0;
  int p = static_cast<int>(pos->mtl_sig[side] & 15);
  if (p > 6) p = 6;
  const int d = (m + 2 * p) * ct / 41;
  return engine == kWhite ? s + d : s - d;
}

float Scaled(float sf, double factor) { return static_cast<float>(sf * factor); }

// Scale factor for drawish material, given the white-view score s.
float ScaleFactor(const EvalWork& w, int s) {
  const Position* pos = w.pos;
  const int npm_w = pos->npm[kWhite], npm_b = pos->npm[kBlack];
  const int diff = npm_w - npm_b;
  if (npm_w > 10 || npm_b > 10 || diff > 3 || diff < -3) return 1.0f;

  const int win = s > 0 ? kWhite : kBlack, lose = win ^ 1;
  const u32 sig_win = pos->mtl_sig[win], sig_lose = pos->mtl_sig[lose];
  const int pawns_win = static_cast<int>(sig_win & 15), pawns_lose = static_cast<int>(sig_lose & 15);

  if (s != 0 && pawns_win == 0) return (sig_win == 0x200 && sig_lose == 0x10) ? 0.75f : 0.15f;

  if (s != 0 && !(sig_win & 0xFF0F0)) {
    // A rook pawn whose queening corner the defending king holds, with no
    // bishop of that corner's colour.
    const u64 pawns = pos->bb[win][kPawn];
    const u64 bishops = pos->bb[win][kBishop];
    const int lone_king = pos->ksq[lose];
    const int a_corner = win == kWhite ? 56 : 0, h_corner = win == kWhite ? 63 : 7;
    auto holds = [&](u64 file, int corner) {
      const u64 corner_colour = (kLightSquares & SquareBit(corner)) ? kLightSquares : kDarkSquares;
      return !(pawns & ~file) && Distance(lone_king, corner) <= 1 && !(bishops & corner_colour);
    };
    if (holds(kFileA, a_corner) || holds(kFileH, h_corner)) return 0.05f;
  }

  float sf = 1.0f;
  const int pw = static_cast<int>(pos->mtl_sig[kWhite] & 15), pb = static_cast<int>(pos->mtl_sig[kBlack] & 15);
  const int pawn_gap = pw > pb ? pw - pb : pb - pw;
  if ((pos->mtl_sig[kWhite] & 0xF00) == 0x100 && (pos->mtl_sig[kBlack] & 0xF00) == 0x100 && npm_w == npm_b &&
      pawn_gap <= 2) {
    const u64 bishops = pos->bb[kWhite][kBishop] | pos->bb[kBlack][kBishop];
    if (PopCount(bishops & kLightSquares) == 1) {
      sf = pawn_gap <= 1 ? 0.65f : 0.8f;
      if (npm_w == 3) sf = Scaled(sf, 0.65);
    }
  }

  if (s != 0 && pawns_win <= 2 && (pos->npm[win] + pawns_win) - (pos->npm[lose] + pawns_lose) <= 1 && pos->npm[lose] >= 1) {
    if (pawns_win == 1) sf = Scaled(sf, (sig_lose & 0xFF0) ? 0.5 : 0.75);
    if (!(pos->bb[win][kPawn] & w.free_passers)) sf = Scaled(sf, 0.85);
  }
  return sf;
}

void SetPhase(EvalWork& w) {
  const Position* pos = w.pos;
  const float t = static_cast<float>((pos->npm[kWhite] + pos->npm[kBlack]) * 0.016);
  w.phase = t > 1.0f ? 0.0f : 1.0f - t;
}

void ResetMaps(EvalWork& w) {
  const Position* pos = w.pos;
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < 7; ++k) w.attacks[c][k] = 0;
    w.double_attacks[c] = 0;
    w.sum[c] = 0;
    w.threat[c] = 0;
    w.attacks[c][0] = w.attacks[c][6] = BB_KingRays[pos->ksq[c]];
  }
}

void SetKingFrames(EvalWork& w) {
  const Position* pos = w.pos;
  for (int c = 0; c < 2; ++c) {
    const int k = pos->ksq[c];
    const int z = adj[FileOf(k)] + 8 * adj[RankOf(k)];
    w.king_zone[c] = BB_KingRays[z] | SquareBit(z);
  }
  const bool w_king_side = FileOf(pos->ksq[kWhite]) >= 4, b_king_side = FileOf(pos->ksq[kBlack]) >= 4;
  w.sq_map[kWhite] = w_king_side ? WKKS.sq : WKQS.sq;
  w.sq_map[kBlack] = b_king_side ? BKKS.sq : BKQS.sq;
}

}  // namespace

int Evaluate(ThreadRecord* rec, int side, int ply, int in_check, int mode) {
  EvalWork& w = rec->eval_work;
  Position* pos = &rec->pos;
  w.pos = pos;
  w.rec = rec;
  w.occupied = Occupancy(pos);
  w.eval_ply = static_cast<u8>(ply);
  w.eval_mode = static_cast<u8>(mode);
  ++rec->eval_probes;

  if (in_check) return kInCheckScore;

  int ending;
  if (RecognisedEnding(pos, side, &ending)) return ClampEval(ending);

  const int ct = EffectiveContempt();
  const u64 key = pos->key ^ ContemptSalt(ct);
  EvalCacheEntry& entry = rec->eval_cache[pos->key & 32767];
  if (entry.key == key && ply >= 2) {
    ++rec->eval_hits;
    rec->ply[ply].threat[0] = static_cast<i16>(entry.threat[0]);
    rec->ply[ply].threat[1] = static_cast<i16>(entry.threat[1]);
    return entry.score;
  }

  SetPhase(w);
  ResetMaps(w);
  SetKingFrames(w);
  EvalPawnSets(w);
  EvalPawnStructure(w);
  EvalPieces(w);
  EvaluateKingSafety(&w, kWhite, pos->ksq[kWhite]);
  EvaluateKingSafety(&w, kBlack, pos->ksq[kBlack]);
  EvalCandidatePassers(w);
  EvalPassedPawns(w);
  EvalThreats(w);
  EvalClosingTerms(w);

  const int s = TaperScore(SubScore(w.sum[kWhite], w.sum[kBlack]), w.phase);
  const int s_ct = ct ? ApplyContempt(pos, s, ct) : s;
  const float sf = ScaleFactor(w, s_ct);
  int r = static_cast<int>(static_cast<float>(s_ct) * sf);
  if (side == kBlack) r = -r;
  r = ClampEval(r);

  entry.score = static_cast<i16>(r);
  entry.threat[0] = w.threat[0];
  entry.threat[1] = w.threat[1];
  entry.key = key;
  rec->ply[ply].threat[0] = static_cast<i16>(w.threat[0]);
  rec->ply[ply].threat[1] = static_cast<i16>(w.threat[1]);

  // With several threads searching, the report comes from thread 0 only.
  if (static_cast<i8>(mode) != 0 && (rec->thread_id == 0 || rec->thread_id == 0xff)) ShowEvalReport(w, s, sf, mode);
  return r;
}
