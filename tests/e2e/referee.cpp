/*
 * Wraps the engine's own board code so end-to-end tests can follow a game. A thread record holds
 * the position and its undo history. Moves are matched by comparing coordinate text against the
 * generated legal moves. Played moves are kept as text so PositionCommand can replay them, and
 * Result judges the end of the game from the same record.
 */
#include "referee.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/records.h"
#include "test_support.h"

namespace {

// Builds coordinate text from the file letter and rank digit of origin and target, then one letter
// for each promotion flag set in the move, giving for example "e7e8q".
std::string MoveText(Move m) {
  static const char kPromo[] = {'q', 'n', 'b', 'r'};
  std::string s;
  s += static_cast<char>('a' + FileOf(MoveFrom(m)));
  s += static_cast<char>('1' + RankOf(MoveFrom(m)));
  s += static_cast<char>('a' + FileOf(MoveTo(m)));
  s += static_cast<char>('1' + RankOf(MoveTo(m)));
  if (m & kPromoQueen) s += kPromo[0];
  if (m & kPromoKnight) s += kPromo[1];
  if (m & kPromoBishop) s += kPromo[2];
  if (m & kPromoRook) s += kPromo[3];
  return s;
}

}  // namespace

Referee::Referee(const std::string& fen) : rec_(nullptr), fen_(fen) {
  InitEngineForTests();
  rec_ = NewThreadRecord(0xfe);
  SetPosition(&rec_->pos, fen.empty() ? fen_opn : fen.c_str());
}

Referee::~Referee() { FreeThreadRecord(rec_); }

std::vector<std::string> Referee::LegalMoves() {
  MoveEntry list[kMaxPseudoMoves];
  const MoveEntry* end = GenerateLegalMoves(&rec_->pos, list);
  std::vector<std::string> out;
  for (const MoveEntry* e = list; e < end; ++e) out.push_back(MoveText(e->move));
  return out;
}

// Matches by text against every legal move, so any text that is not exactly one of them, such as a
// capital promotion letter, gives 0.
Move Referee::Parse(const std::string& text) {
  MoveEntry list[kMaxPseudoMoves];
  const MoveEntry* end = GenerateLegalMoves(&rec_->pos, list);
  for (const MoveEntry* e = list; e < end; ++e)
    if (MoveText(e->move) == text) return e->move;
  return 0;
}

bool Referee::Play(const std::string& text) {
  const Move m = Parse(text);
  // Refuses once fewer than four history slots remain, leaving the position and the move list
  // unchanged.
  if (!m || HistoryRoom(&rec_->pos) < 4) return false;
  MakeMove(&rec_->pos, m);
  moves_.push_back(text);
  return true;
}

void Referee::Undo() {
  // With no move played this does nothing, so nothing before the start position is ever unmade.
  if (moves_.empty()) return;
  UnmakeMove(&rec_->pos);
  moves_.pop_back();
}

int Referee::SideToMove() const { return rec_->pos.stm; }
int Referee::FiftyCounter() const { return rec_->pos.cnt50; }

std::string Referee::Result() {
  Position* pos = &rec_->pos;
  if (LegalMoves().empty()) return InCheck(pos, pos->stm) ? "mate" : "stalemate";
  if (pos->cnt50 >= 100) return "fifty";
  // Threefold repetition: the position occurred twice before.
  int seen = 0;
  const int g = rec_->game_ply;
  // Looks back only at positions with the same side to move (steps of two) and no further than
  // cnt50 allows; for example, game_ply 8 with cnt50 4 checks plies 6 and 4.
  for (int i = g - 2; i >= 0 && i >= g - pos->cnt50; i -= 2)
    if (rec_->undo[i].key == pos->key) ++seen;
  if (seen >= 2) return "repetition";
  // Bare kings, or a king and one minor piece against a bare king.
  const u64 heavy = pos->bb[0][kPawn] | pos->bb[1][kPawn] | pos->bb[0][kRook] | pos->bb[1][kRook] |
                    pos->bb[0][kQueen] | pos->bb[1][kQueen];
  const u64 minors = pos->bb[0][kKnight] | pos->bb[1][kKnight] | pos->bb[0][kBishop] | pos->bb[1][kBishop];
  // Reached only when no pawn, rook or queen stands and at most one knight or bishop is left on
  // the board.
  if (!heavy && __builtin_popcountll(minors) <= 1) return "material";
  return "";
}

std::string Referee::PositionCommand() const {
  std::string s = fen_.empty() ? "position startpos" : "position fen " + fen_;
  if (!moves_.empty()) {
    s += " moves";
    for (const auto& m : moves_) s += " " + m;
  }
  return s;
}
