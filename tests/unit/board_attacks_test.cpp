// Attack tests, exchange evaluation, legality and the draw test.
#include <gtest/gtest.h>

#include <vector>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/see.h"
#include "board_helpers.h"
#include "test_support.h"

namespace {

Move M(const char* from, const char* to, u16 flags = 0) { return MakeMoveCode(Sq(from), Sq(to), flags); }

TEST(Attacks, CheckerSearchOrderAndNone) {
  // A pawn (d2) and a knight (f3) both give check: the pawn is found first.
  RecordPtr r = RecordFromFen("4k3/8/8/8/8/5n2/3p4/4K3 w - -");
  u64 occ = Occupancy(&r->pos);
  EXPECT_EQ(GetAtakr(&r->pos, Sq("e1"), kBlack, occ), Sq("d2"));
  EXPECT_EQ(GetAtakr(&r->pos, Sq("a4"), kBlack, occ), kNoSquare);
  EXPECT_EQ(SqAtakd(&r->pos, Sq("e1"), kBlack), 1);
  EXPECT_EQ(SqAtakd(&r->pos, Sq("a4"), kBlack), 0);
}

TEST(Exchange, ValuesOfTheClassicCases) {
  struct Case {
    const char* fen;
    const char* from;  // nullptr: least valuable attacker
    const char* to;
    int value;
  };
  const Case cases[] = {
      {"4k3/8/8/3p4/8/8/8/3RK3 w - -", nullptr, "d5", 100},           // undefended pawn
      {"4k3/8/8/3p4/8/8/8/4K3 w - -", nullptr, "d5", 0},              // no attacker
      {"4k3/8/2p5/3p4/8/4N3/8/4K3 w - -", "e3", "d5", -235},          // knight takes defended pawn
      {"4k3/8/2p5/3p4/8/4N3/8/4K3 w - -", nullptr, "d5", 0},
      {"3qk3/8/8/3r4/8/8/3R4/3RK3 w - -", "d2", "d5", 535},           // x-ray rook behind the first
      {"4k3/8/8/8/8/8/3p4/4K3 w - -", nullptr, "d2", 100},             // king takes undefended pawn
      {"4k3/8/8/8/8/2b5/3p4/4K3 w - -", "e1", "d2", 100 - 9999},      // king takes defended pawn
      {"4k3/8/8/8/8/2b5/3p4/4K3 w - -", nullptr, "d2", 0},
  };
  for (const Case& c : cases) {
    RecordPtr r = RecordFromFen(c.fen);
    int from = c.from ? Sq(c.from) : kNoSquare;
    EXPECT_EQ(swapoff(&r->pos, r->pos.stm, from, Sq(c.to)), c.value) << c.fen;
  }
}

TEST(Legality, PinsChecksEnPassantAndCastling) {
  struct Case {
    const char* fen;
    Move move;
    int legal;
  };
  const Case cases[] = {
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - -", M("e2", "c3"), 0},         // pinned knight leaves the line
      {"4k3/8/8/8/8/8/4r3/4K3 w - -", M("e1", "e2"), 1},           // king takes the checker
      {"4k3/8/8/8/8/8/8/r3K3 w - -", M("e1", "f1"), 0},            // slider behind the king
      {"4k3/8/8/K1pP3r/8/8/8/8 w - c6", M("d5", "c6"), 0},         // en passant exposes the rank
      {"4k3/8/8/2pP4/8/8/8/4K3 w - c6", M("d5", "c6"), 1},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", M("e1", "g1"), 1},
      {"4k3/4r3/8/8/8/8/8/R3K2R w KQ -", M("e1", "g1"), 0},        // in check
      {"4k3/5r2/8/8/8/8/8/R3K2R w KQ -", M("e1", "g1"), 0},        // crosses f1
      {"4k3/6r1/8/8/8/8/8/R3K2R w KQ -", M("e1", "g1"), 0},        // lands on g1
      {"4k3/1r6/8/8/8/8/8/R3K2R w KQ -", M("e1", "c1"), 1},        // b1 attacked does not matter
      {"4k3/r7/8/8/8/8/8/R3K2R w KQ -", M("e1", "c1"), 1},         // attacked rook does not matter
      {"4k3/8/8/8/8/8/8/4K3 w - -", kNullMove, 0},
  };
  for (const Case& c : cases) {
    RecordPtr r = RecordFromFen(c.fen);
    Position before = r->pos;
    EXPECT_EQ(MoveIsLegal(&r->pos, r->pos.stm, c.move), c.legal) << c.fen;
    EXPECT_TRUE(SamePosition(before, r->pos));
  }
}

TEST(Attacks, SliderMoveOntoTheKingZone) {
  // Rook a1-a7 newly bears on b7 and c7 next to the king on b8; that counts
  // only when another white piece already attacks one of them.
  RecordPtr r = RecordFromFen("1k6/8/8/8/8/8/8/R3K1B1 w - -");
  u64 zone = BB_KingRays[Sq("b8")];
  EXPECT_EQ(MoveAttacksKingArea(&r->pos, kRook, Sq("a1"), Sq("a7"), zone), 0);
  RecordPtr r2 = RecordFromFen("1k1B4/8/8/8/8/8/8/R3K3 w - -");  // the bishop on d8 hits c7
  EXPECT_EQ(MoveAttacksKingArea(&r2->pos, kRook, Sq("a1"), Sq("a7"), zone), 1);
}

TEST(Draw, FiftyMovesAndRepetitions) {
  RecordPtr r = RecordFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
  Position* p = &r->pos;
  const Move shuffle[4] = {M("a1", "a2"), M("e8", "d8"), M("a2", "a1"), M("d8", "e8")};
  // Two cycles repeat the start position twice; cnt50 stays below 4 for the first 3 plies.
  for (int i = 0; i < 3; ++i) {
    MakeMove(p, shuffle[i]);
    EXPECT_EQ(IsDraw(p, 0), 0);
  }
  MakeMove(p, shuffle[3]);  // start position again, once before
  EXPECT_EQ(IsDraw(p, 0), 0);
  EXPECT_EQ(IsDraw(p, 5), 1);  // inside the search: a repeat within the line is a draw
  for (int i = 0; i < 4; ++i) MakeMove(p, shuffle[i]);
  EXPECT_EQ(IsDraw(p, 0), 1);  // third occurrence

  RecordPtr f = RecordFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
  f->pos.cnt50 = 101;
  EXPECT_EQ(IsDraw(&f->pos, 0), 1);
  EXPECT_EQ(IsDraw(&f->pos, 3), 1);
  // Mated with the counter above 100: no draw claim.
  RecordPtr mate = RecordFromFen("R3k3/8/4K3/8/8/8/8/8 b - -");
  mate->pos.cnt50 = 101;
  EXPECT_EQ(IsDraw(&mate->pos, 0), 0);
}

TEST(MakeUnmake, LastMoveAndCounters) {
  RecordPtr r = RecordFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
  Position* p = &r->pos;
  MakeMove(p, M("e1", "g1"));
  EXPECT_EQ(p->cnt50, 0);
  EXPECT_EQ(p->castle, kCastleBK | kCastleBQ);
  MakeMove(p, M("a8", "b8"));
  EXPECT_EQ(p->cnt50, 1);
  EXPECT_EQ(p->castle, kCastleBK);
  UnmakeMove(p);
  UnmakeMove(p);
  EXPECT_EQ(r->last_move, 0);
  MakeNullMove(p);
  UnmakeNullMove(p);
  EXPECT_EQ(r->last_move, 0);
  EXPECT_EQ(r->game_ply, 0);
}

// Positions that cannot arise (the king of the side not to move en prise,
// built by hand since no FEN gives them): no generated move takes the king.
TEST(Generation, NoMoveTakesAKing) {
  struct Case {
    const char* fen;  // legal with white to move; then black is made to move
    const char* king;
    const char* black_king_to;  // moves the black king here first ("" for none)
  };
  const Case cases[] = {
      {"4k3/8/8/4r3/8/8/3p4/4K3 w - -", "e1", ""},     // rook and promoting pawn
      {"4k3/8/8/8/8/5n2/8/4K3 w - -", "e1", ""},       // knight
      {"4k3/8/8/8/1b6/8/8/4K3 w - -", "e1", ""},       // bishop
      {"8/8/8/8/8/8/8/K1k5 w - -", "a1", "b1"},         // kings side by side
      {"4k3/8/8/8/8/8/5p2/4K3 w - -", "e1", ""},       // pawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    RecordPtr r = RecordFromFen(c.fen);
    Position* p = &r->pos;
    if (*c.black_king_to) {
      const int bk = PieceCode(kBlack, kKing);
      TakePiece(p, bk, p->ksq[kBlack]);
      PutPiece(p, bk, Sq(c.black_king_to));
    }
    p->stm = kBlack;
    ComputeKeys(p, &p->key, &p->pawn_key);
    MoveEntry list[kMaxPseudoMoves];
    MoveEntry* end = GenerateCaptures(p, kBlack, list, kNoSquare);
    end = GeneratePromotions(p, kBlack, 1, end);
    end = GenerateQuiets(p, kBlack, end, kNoSquare);
    for (MoveEntry* e = list; e < end; ++e) EXPECT_NE(MoveTo(e->move), Sq(c.king)) << MoveFrom(e->move);
    EXPECT_GT(end - list, 0);
  }
}

// A game longer than the history goes on: its oldest entries make way, and
// the draw test still sees every position within the fifty-move counter's
// reach, exactly as it would with the whole game kept.
TEST(MakeUnmake, LongGamesDropTheOldestHistory) {
  RecordPtr r = RecordFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
  Position* p = &r->pos;
  const Move shuffle[4] = {M("a1", "a2"), M("e8", "d8"), M("a2", "a1"), M("d8", "e8")};
  std::vector<u64> keys;  // the key before every move of the game
  // The draw test on the whole game: two earlier occurrences, or one within
  // the search line, among the positions the counter reaches back to.
  auto repeated = [&keys, p](int ply) {
    const int g = static_cast<int>(keys.size()), n = p->cnt50;
    if (n < 4) return 0;
    if (n > 100) return 1;  // a fifty-move draw (the side to move has a move)
    int count = 0;
    for (int i = g - 4; i >= 0 && i >= g - n; i -= 2)
      if (keys[i] == p->key && (i >= g - ply || ++count >= 2)) return 1;
    return 0;
  };
  int dropped = 0;
  for (int i = 0; i < 2 * kHistorySize; ++i) {
    keys.push_back(p->key);
    const int before = r->game_ply;
    ASSERT_EQ(MakeGameMove(p, shuffle[i % 4]), 1) << "ply " << i;
    dropped += r->game_ply != before + 1;
    ASSERT_LT(r->game_ply, kHistorySize - kSearchReserve);
    ASSERT_EQ(r->game_ply % 2, static_cast<int>(keys.size()) % 2);
    ASSERT_EQ(IsDraw(p, 0), repeated(0)) << "ply " << i << ", counter " << int(p->cnt50);
    ASSERT_EQ(IsDraw(p, 5), repeated(5)) << "ply " << i << ", counter " << int(p->cnt50);
  }
  EXPECT_GE(dropped, 2);
}

}  // namespace
