// "go" in its forms, "stop", "ponderhit", "quit" during a search, and the answers.
#include <gtest/gtest.h>

#include <random>

#include "referee.h"
#include "uci_session.h"

namespace {

class SearchCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = StartEngine({"-hash", "16"});
    ASSERT_TRUE(Ready(*engine_));
  }
  void TearDown() override {
    // The engine may already have exited, as in QuitDuringSearchExitsWithoutBestmove, so "quit"
    // goes only to a live process, and a clean exit must return code 0.
    if (engine_->Running()) {
      engine_->Send("quit");
      EXPECT_EQ(engine_->WaitExit(kReplyTimeout), 0);
    }
  }
  EngineProcess& e() { return *engine_; }

  // Searches `position` with `go` and checks the answer is one of its legal moves.
  SearchResult SearchLegal(const std::string& fen, const std::string& moves, const std::string& go,
                           double timeout = kReplyTimeout) {
    Referee ref(fen);
    std::istringstream ms(moves);
    // Each move is checked as the referee plays it, and a refused move is reported by its text.
    // The position command and the legality check both come from this one board.
    for (std::string m; ms >> m;) EXPECT_TRUE(ref.Play(m)) << m;
    e().Send(ref.PositionCommand());
    e().Send(go);
    SearchResult r = AwaitBestMove(e(), timeout);
    // A nonzero Parse result means the text is a legal move on the referee's board.
    EXPECT_NE(ref.Parse(r.move), 0) << go << ": bestmove '" << r.move << "' is not legal";
    return r;
  }

  std::unique_ptr<EngineProcess> engine_;
};

TEST_F(SearchCommands, DepthEndsWithFinalInfoAndBestmove) {
  auto r = SearchLegal("", "e2e4 e7e5", "go depth 5");
  ASSERT_GE(r.lines.size(), 2u);
  // The reply ends with the bestmove line, so the line before it is the last info line. It must
  // start with depth 5, and its pv must begin with the chosen move.
  const std::string& final_info = r.lines[r.lines.size() - 2];
  EXPECT_EQ(final_info.rfind("info depth 5 ", 0), 0u) << final_info;
  EXPECT_NE(final_info.find(" pv " + r.move), std::string::npos) << final_info;
  // The expected reply, when given, is legal after the move.
  if (!r.ponder.empty()) {
    Referee ref;
    ref.Play("e2e4");
    ref.Play("e7e5");
    ASSERT_TRUE(ref.Play(r.move));
    EXPECT_NE(ref.Parse(r.ponder), 0) << r.ponder;
  }
}

TEST_F(SearchCommands, MateInOneIsFound) {
  // After f2f3 e7e5 g2g4, Qh4 mates, so two plies are enough, and some info line must report
  // "score mate 1".
  auto r = SearchLegal("", "f2f3 e7e5 g2g4", "go depth 2");
  EXPECT_EQ(r.move, "d8h4");
  bool mate_line = false;
  for (const auto& l : r.lines) mate_line |= l.find("score mate 1 ") != std::string::npos;
  EXPECT_TRUE(mate_line);
}

TEST_F(SearchCommands, MovetimeAnswersInAboutThatTime) {
  auto r = SearchLegal("", "d2d4", "go movetime 1000", 10);
  // The answer must take at least 0.9 of the 1000 ms, and at most 3 s once process start and pipe
  // delays are added.
  EXPECT_GE(r.seconds, 0.9);
  EXPECT_LE(r.seconds, 3.0);
}

TEST_F(SearchCommands, ClocksAnswerWellWithinTheTime) {
  auto r = SearchLegal("", "e2e4 c7c5 g1f3", "go wtime 3000 btime 3000 winc 0 binc 0", 10);
  // With 3 s each and no increment, the answer must come in under half the clock. With 60 s for 40
  // moves, it must come in under 5 s.
  EXPECT_LT(r.seconds, 1.5);
  r = SearchLegal("", "e2e4 c7c5", "go wtime 60000 btime 60000 movestogo 40", 10);
  EXPECT_LT(r.seconds, 5.0);
}

TEST_F(SearchCommands, InfiniteWaitsForStopAndAnswersOnce) {
  e().Send("position startpos");
  e().Send("go infinite");
  // A full second of output holds no bestmove, yet "isready" is still answered mid-search. A
  // second "stop" after the answer must not produce another bestmove.
  auto early = e().ReadFor(1.0);
  EXPECT_EQ(CountPrefix(early, "bestmove"), 0);
  EXPECT_TRUE(Ready(e(), 2.0));  // answered while searching
  e().Send("stop");
  auto r = AwaitBestMove(e(), kReplyTimeout);
  EXPECT_NE(Referee().Parse(r.move), 0) << r.move;
  e().Send("stop");
  auto after = Exchange(e(), {});
  EXPECT_EQ(CountPrefix(after, "bestmove"), 0);
}

TEST_F(SearchCommands, InfiniteHoldsAFinishedSearch) {
  // Mate in one ends the iterations at once; the answer still waits for "stop".
  e().Send("position startpos moves f2f3 e7e5 g2g4");
  e().Send("go infinite");
  EXPECT_EQ(CountPrefix(e().ReadFor(0.5), "bestmove"), 0);
  e().Send("stop");
  EXPECT_EQ(AwaitBestMove(e(), kReplyTimeout).move, "d8h4");
}

TEST_F(SearchCommands, PonderAnswersOnlyAfterPonderhitOrStop) {
  e().Send("position startpos moves e2e4");
  e().Send("go ponder wtime 2000 btime 2000");
  // While pondering, one second passes without an answer. After "ponderhit" the search runs on the
  // clocks and must answer within 5 s.
  EXPECT_EQ(CountPrefix(e().ReadFor(1.0), "bestmove"), 0);
  e().Send("ponderhit");
  auto r = AwaitBestMove(e(), 5.0);
  Referee ref;
  ref.Play("e2e4");
  EXPECT_NE(ref.Parse(r.move), 0) << r.move;

  e().Send("position startpos moves d2d4");
  // Even a 100 ms movetime is held past 0.8 s while pondering, until "stop" arrives.
  e().Send("go ponder movetime 100");
  EXPECT_EQ(CountPrefix(e().ReadFor(0.8), "bestmove"), 0);
  e().Send("stop");
  r = AwaitBestMove(e(), kReplyTimeout);
  Referee ref2;
  ref2.Play("d2d4");
  EXPECT_NE(ref2.Parse(r.move), 0) << r.move;
}

TEST_F(SearchCommands, QuitDuringSearchExitsWithoutBestmove) {
  e().Send("position startpos");
  e().Send("go infinite");
  // The short read lets the search get going before "quit" arrives.
  e().ReadFor(0.3);
  e().Send("quit");
  EXPECT_EQ(e().WaitExit(kReplyTimeout), 0);
  EXPECT_EQ(CountPrefix(e().ReadFor(0.2), "bestmove"), 0);
}

TEST_F(SearchCommands, NoLegalMoveAnswersNullMove) {
  // Checkmate (fool's mate) and stalemate.
  e().Send("position startpos moves f2f3 e7e5 g2g4 d8h4");
  e().Send("go depth 3");
  EXPECT_EQ(AwaitBestMove(e(), kReplyTimeout).move, "0000");
  // Black's king on h8 has no move against Qf7 and Kg6 and is not in check, so this is stalemate.
  // Like the mate above, it gets the null move.
  e().Send("position fen 7k/5Q2/6K1/8/8/8/8/8 b - -");
  e().Send("go movetime 200");
  EXPECT_EQ(AwaitBestMove(e(), kReplyTimeout).move, "0000");
}

TEST_F(SearchCommands, DepthLimitStaysUntilReset) {
  // A depth limit stays for the next "go" unless that line sets a new one.
  auto r = SearchLegal("", "e2e4", "go depth 2");
  // Clocks alone keep the earlier depth 2, so the final info line shows depth 2 even with 100 s
  // each.
  r = SearchLegal("", "e2e4 e7e5", "go wtime 100000 btime 100000");
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[r.lines.size() - 2].rfind("info depth 2 ", 0), 0u) << r.lines[r.lines.size() - 2];
  // "go depth 0" is read as depth 1 and still answers with a move.
  r = SearchLegal("", "e2e4 e7e5 g1f3", "go depth 0");
  EXPECT_FALSE(r.move.empty());
}

TEST_F(SearchCommands, PastTheFiftyMoveRuleStillAnswersWithAMove) {
  // Rooks and kings wander without captures or pawn moves (and without a
  // threefold repetition) until the fifty-move counter passes 100.
  Referee ref("r3k3/8/8/8/8/8/8/4K2R w - -");
  // The fixed seed makes the random walk repeat from run to run.
  std::mt19937 rng(7);
  while (ref.FiftyCounter() <= 101) {
    auto moves = ref.LegalMoves();
    std::shuffle(moves.begin(), moves.end(), rng);
    bool played = false;
    for (const auto& m : moves) {
      ASSERT_TRUE(ref.Play(m));
      const std::string result = ref.Result();
      // A move is kept only if the counter stays nonzero (no capture or pawn move) and no result
      // other than "fifty" appears. Any other move is undone and the next shuffled one is tried.
      // The loop ends at a counter of 102.
      if (ref.FiftyCounter() != 0 && (result.empty() || result == "fifty")) {
        played = true;
        break;
      }
      ref.Undo();
    }
    ASSERT_TRUE(played) << "no quiet move at ply " << ref.Plies();
  }
  e().Send(ref.PositionCommand());
  e().Send("go movetime 300");
  auto r = AwaitBestMove(e(), kReplyTimeout);
  EXPECT_NE(ref.Parse(r.move), 0) << "bestmove '" << r.move << "'";
}

}  // namespace
