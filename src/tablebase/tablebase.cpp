// Entry points into the Syzygy probing library.  tbprobe.h is included only
// here: its macros would clash with engine names elsewhere.
#include "tablebase/tablebase.h"

#include <tbprobe.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "driver/options.h"
#include "platform/bitops.h"
#include "platform/platform.h"

namespace {

// The library's position record as this layer fills it.
struct TbPosition {
  u64 white, black, kings, queens, rooks, bishops, knights, pawns;
  u8 rule50;  // half-moves since the last capture or pawn move
  u8 ep;      // en-passant square, 0 for none
  u8 turn;    // 1 white to move, 0 black
};

// Most pieces of any loaded table that the probes may use; read by every
// search thread, written only by init_tablebases.
std::atomic<int> tb_largest{0};

// Serialises whatever may make the library map a table: loading, the first
// probes of a material (see ProbeWdl) and the root probe, which the library
// does not make safe for concurrent callers either.
std::mutex library_lock;

static_assert(TB_LOSS == 0 && TB_BLESSED_LOSS == 1 && TB_DRAW == 2 && TB_CURSED_WIN == 3 && TB_WIN == 4,
              "the library's results are the engine's classes");
static_assert(TB_PROMOTES_QUEEN == 1 && TB_PROMOTES_ROOK == 2 && TB_PROMOTES_BISHOP == 3 &&
              TB_PROMOTES_KNIGHT == 4);

// Engine promotion flag by the library's promotion code.
constexpr u16 kPromotionFlag[8] = {0, kPromoQueen, kPromoRook, kPromoBishop, kPromoKnight, 0, 0, 0};

TbPosition ToTbPosition(const Position* pos, int rule50) {
  auto both = [pos](int kind) { return pos->bb[kWhite][kind] | pos->bb[kBlack][kind]; };
  return TbPosition{pos->bb[kWhite][0],
                    pos->bb[kBlack][0],
                    both(kKing),
                    both(kQueen),
                    both(kRook),
                    both(kBishop),
                    both(kKnight),
                    both(kPawn),
                    static_cast<u8>(rule50),
                    static_cast<u8>(pos->ep == kNoSquare ? 0 : pos->ep),
                    static_cast<u8>(pos->stm == kWhite ? 1 : 0)};
}

// 1 when a piece of the side `white` (1) or black (0) attacks `sq`: the
// board's attack test on the library's piece sets.
bool AttackedBy(const TbPosition& p, int sq, int white) {
  const u64 us = white ? p.white : p.black;
  return Attacked(sq, p.white | p.black, p.pawns & us, p.knights & us, (p.bishops | p.queens) & us,
                  (p.rooks | p.queens) & us, p.kings & us, white ? kWhite : kBlack);
}

// A position the tables can hold: one king per colour, piece sets that agree
// with the colour sets, no pawn on a back rank, and the side not to move not
// in check (which also keeps the kings apart).  The library asserts or
// crashes on anything else.
bool IsTablePosition(const TbPosition& p) {
  if (p.white & p.black) return false;
  if (PopCount(p.kings) != 2 || PopCount(p.kings & p.white) != 1 || PopCount(p.kings & p.black) != 1)
    return false;

  u64 all = 0;
  for (u64 set : {p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns}) {
    if (all & set) return false;
    all |= set;
  }
  if (all != (p.white | p.black)) return false;
  if (p.pawns & kBackRanks) return false;

  const u64 them = p.turn ? p.black : p.white;
  return !AttackedBy(p, Lsb(p.kings & them), p.turn);
}

unsigned LibraryWdl(const TbPosition& p) {
  return tb_probe_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns, p.rule50, 0,
                      p.ep, p.turn != 0);
}

// ---------------------------------------------------------------------------
// Thread-safe lazy loading.
//
// The library maps each table on the first probe that needs it, and this
// build of it does so without a lock: two threads reaching an unmapped table
// at once both map it and may crash.  Probing mapped tables only reads them.
// A WDL probe of a material reaches the table of that material and, through
// the library's search of captures, the tables of every material that
// captures (with or without a promotion) lead to.  So the first probe of a
// material maps that whole closure under library_lock, by probing one
// capture-free position of each member; afterwards probes of the material run
// without the lock.  Mapping stays lazy, so a large table set costs nothing
// until the search reaches it.

// Piece counts of one material: [colour][pawns, knights, bishops, rooks, queens].
struct Material {
  u8 n[2][5];
};

// Index of one side's pieces (four at most) by their base-5 count key.
constexpr int kSideSets = 126;
constexpr std::array<i16, 3125> kSideSetIndex = [] {
  std::array<i16, 3125> index{};
  i16 next = 0;
  for (int key = 0; key < 3125; ++key) {
    int pieces = 0;
    for (int k = key; k; k /= 5) pieces += k % 5;
    index[key] = pieces <= kTbMaxPieces - 2 ? next++ : -1;
  }
  return index;
}();
static_assert(kSideSetIndex[4 * 625] == kSideSets - 1, "four queens is the last set");

// Index of a material of up to six pieces; the gates keep larger ones away.
int MaterialIndex(const Material& m) {
  int key[2];
  for (int c = 0; c < 2; ++c) key[c] = m.n[c][0] + 5 * m.n[c][1] + 25 * m.n[c][2] + 125 * m.n[c][3] + 625 * m.n[c][4];
  return kSideSetIndex[key[0]] * kSideSets + kSideSetIndex[key[1]];
}

int NonKingPieces(const Material& m) {
  int total = 0;
  for (const auto& side : m.n)
    for (u8 count : side) total += count;
  return total;
}

Material MaterialOf(const TbPosition& p) {
  const u64 kinds[5] = {p.pawns, p.knights, p.bishops, p.rooks, p.queens};
  Material m{};
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 5; ++k) m.n[c][k] = static_cast<u8>(PopCount(kinds[k] & (c ? p.black : p.white)));
  return m;
}

enum MaterialState : u8 { kCold, kWarm, kLocked };
std::array<std::atomic<u8>, kSideSets * kSideSets> material_state{};

// A position of material m that the tables can hold and where the side to
// move has no capture, so that probing it reaches m's table and no other.
bool CaptureFreePosition(const Material& m, u64 seed, TbPosition* out) {
  u64 x = seed | 1;
  auto random_square = [&x] {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return static_cast<int>(x % 64);
  };
  for (int attempt = 0; attempt < 4096; ++attempt) {
    TbPosition p{};
    bool placed = true;
    auto put = [&](int colour, u64* kind_set, bool pawn) {
      const u64 taken = p.white | p.black | (pawn ? kBackRanks : 0);
      int sq = random_square();
      for (int tries = 0; tries < 64 && (taken >> sq & 1); ++tries) sq = random_square();
      if (taken >> sq & 1) {
        placed = false;
        return;
      }
      *kind_set |= SquareBit(sq);
      (colour == kWhite ? p.white : p.black) |= SquareBit(sq);
    };
    u64* sets[5] = {&p.pawns, &p.knights, &p.bishops, &p.rooks, &p.queens};
    put(kWhite, &p.kings, false);
    put(kBlack, &p.kings, false);
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 5; ++k)
        for (int i = 0; i < m.n[c][k]; ++i) put(c, sets[k], k == 0);
    if (!placed) continue;
    for (u8 turn : {1, 0}) {
      p.turn = turn;
      if (!IsTablePosition(p)) continue;
      bool capture = false;
      for (u64 them = turn ? p.black : p.white; them && !capture;) capture = AttackedBy(p, PopLsb(them), turn);
      if (capture) continue;
      *out = p;
      return true;
    }
  }
  return false;
}

// Maps every table a probe of `root` can reach; called under library_lock.
// Materials whose closure is already warm are neither expanded nor probed.
void WarmClosure(const Material& root) {
  std::vector<Material> members{root};
  std::vector<bool> seen(kSideSets * kSideSets);
  seen[MaterialIndex(root)] = true;
  auto add = [&](const Material& m) {
    const int i = MaterialIndex(m);
    if (seen[i] || material_state[i].load(std::memory_order_relaxed) == kWarm) return;
    seen[i] = true;
    members.push_back(m);
  };
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (int c = 0; c < 2; ++c) {
      for (int k = 0; k < 5; ++k) {
        if (!members[i].n[c][k]) continue;
        Material fewer = members[i];  // a capture
        --fewer.n[c][k];
        add(fewer);
        for (int promo = 1; k == 0 && promo < 5; ++promo) {  // a promotion
          Material promoted = members[i];
          --promoted.n[c][0];
          ++promoted.n[c][promo];
          add(promoted);
        }
      }
    }
  }

  bool all_mapped = true;
  for (const Material& m : members) {
    TbPosition p;
    if (NonKingPieces(m) == 0) continue;  // two kings: no table
    if (CaptureFreePosition(m, 0x9e3779b97f4a7c15ULL * (MaterialIndex(m) + 1), &p))
      LibraryWdl(p);
    else
      all_mapped = false;
  }
  if (!all_mapped) {
    // Never seen in practice; this material is then always probed under the lock.
    material_state[MaterialIndex(root)].store(kLocked, std::memory_order_relaxed);
    return;
  }
  for (const Material& m : members) material_state[MaterialIndex(m)].store(kWarm, std::memory_order_release);
}

// The library's WDL probe, made safe for concurrent callers.
unsigned ProbeWdl(const TbPosition& p) {
  const Material m = MaterialOf(p);
  std::atomic<u8>& state = material_state[MaterialIndex(m)];
  if (state.load(std::memory_order_acquire) != kWarm) {
    std::lock_guard<std::mutex> hold(library_lock);
    if (state.load(std::memory_order_relaxed) == kCold) WarmClosure(m);
    if (state.load(std::memory_order_relaxed) != kWarm) return LibraryWdl(p);
  }
  return LibraryWdl(p);
}

// Piece sets of one side of a table name: every multiset of up to `most`
// non-king pieces, each written strongest first as digits (0 queen, 1 rook,
// 2 bishop, 3 knight, 4 pawn), so that comparing two sets of equal size as
// strings compares their strength.
std::vector<std::string> PieceSets(int most) {
  std::vector<std::string> sets{""};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string set = sets[i];
    if (static_cast<int>(set.size()) == most) continue;
    for (char k = set.empty() ? '0' : set.back(); k <= '4'; ++k) sets.push_back(set + k);
  }
  return sets;
}

std::string SideName(const std::string& set) {
  std::string name = "K";
  for (char k : set) name += "QRBNP"[k - '0'];
  return name;
}

// The directories of a path list.  Empty entries (leading, trailing or
// doubled separators) are dropped: the library skips them, but reads past the
// end of a list that ends in a separator.
std::vector<std::string> SplitPathList(const char* list) {
  std::vector<std::string> dirs;
  const char sep = PathListSeparator();
  for (const char* s = list; *s;) {
    const char* end = std::strchr(s, sep);
    if (!end) end = s + std::strlen(s);
    if (end > s) dirs.emplace_back(s, end);
    s = *end ? end + 1 : end;
  }
  return dirs;
}

std::string JoinPathList(const std::vector<std::string>& dirs) {
  std::string list;
  for (const std::string& dir : dirs) list += (list.empty() ? "" : std::string(1, PathListSeparator())) + dir;
  return list;
}

// Number of WDL tables of up to six pieces that the library registers from
// the directories.  Each material has one file name: the side with more
// pieces, or with equal counts the stronger one, comes first.  The library
// takes the first directory holding the file and refuses a file whose size is
// not 16 bytes over a multiple of 64 (an incomplete copy).
int CountTables(const std::vector<std::string>& dirs) {
  const std::vector<std::string> sets = PieceSets(kTbMaxPieces - 2);
  int found = 0;
  for (const std::string& strong : sets) {
    for (const std::string& weak : sets) {
      const std::size_t pieces = strong.size() + weak.size();
      if (pieces == 0 || pieces > kTbMaxPieces - 2) continue;
      if (strong.size() < weak.size() || (strong.size() == weak.size() && strong > weak)) continue;
      const std::string file = SideName(strong) + "v" + SideName(weak) + ".rtbw";
      for (const std::string& dir : dirs) {
        const long long size = RegularFileSize((dir + "/" + file).c_str());
        if (size < 0) continue;
        if (size % 64 == 16) ++found;
        break;
      }
    }
  }
  return found;
}

}  // namespace

int TB_Probe_WDL(Position* pos, int depth) {
  const int pieces = PopCount(Occupancy(pos));
  if (!WdlProbeGateOpen(pieces, depth, tb_largest.load(std::memory_order_relaxed), Personality.SyzygyProbeDepth5,
                        Personality.SyzygyProbeDepth6))
    return -1;
  if (pos->castle) return -1;

  const TbPosition p = ToTbPosition(pos, 0);
  if (!IsTablePosition(p)) return -1;
  const unsigned r = ProbeWdl(p);
  return r <= TB_WIN ? static_cast<int>(r) : -1;
}

int TB_Probe_DTZ(Position* pos, int* wdl, int* dtz, Move* move) {
  if (PopCount(Occupancy(pos)) > tb_largest.load(std::memory_order_relaxed) || pos->castle) return -1;

  const TbPosition p = ToTbPosition(pos, pos->cnt50);
  if (!IsTablePosition(p)) return -1;
  unsigned r;
  {
    std::lock_guard<std::mutex> hold(library_lock);
    r = tb_probe_root(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights, p.pawns, p.rule50, 0,
                      p.ep, p.turn != 0, nullptr);
  }
  // A root without a move that keeps the result (checkmate, stalemate) is
  // left to the search, like a failed probe.
  if (r == TB_RESULT_FAILED || r == TB_RESULT_CHECKMATE || r == TB_RESULT_STALEMATE) return -1;

  const int cls = static_cast<int>(TB_GET_WDL(r));
  if (cls > TB_WIN) return -1;
  *wdl = cls;
  *dtz = static_cast<int>(TB_GET_DTZ(r));
  *move = MakeMoveCode(static_cast<int>(TB_GET_FROM(r)), static_cast<int>(TB_GET_TO(r)),
                       kPromotionFlag[TB_GET_PROMOTES(r)]);
  return cls;
}

void init_tablebases(const char* path) {
  std::lock_guard<std::mutex> hold(library_lock);
  tb_largest.store(0, std::memory_order_relaxed);
  for (std::atomic<u8>& state : material_state) state.store(kCold, std::memory_order_relaxed);
  const bool quiet = IsEmptyPath(path);
  const std::vector<std::string> dirs = quiet ? std::vector<std::string>{} : SplitPathList(path);
  const std::string list = JoinPathList(dirs);
  // Every load forgets the tables of the one before, also an empty one.
  // tb_free is never called: it leaves the library's largest-table count
  // behind, and the next load or probe then touches freed tables.  After an
  // empty load that count is stale too, so it is read only after a real one.
  const bool loaded = tb_init(list.c_str()) && !IsEmptyPath(list.c_str());
  if (quiet) return;

  const int found = loaded ? CountTables(dirs) : 0;
  std::printf("info string found %d tablebases\n", found);
  std::fflush(stdout);
  if (loaded) tb_largest.store(std::min(static_cast<int>(TB_LARGEST), kTbMaxPieces), std::memory_order_relaxed);
}

int TB_Largest() { return tb_largest.load(std::memory_order_relaxed); }
