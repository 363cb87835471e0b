// Malformed and hostile input: the engine answers "readyok", keeps a sane
// position, and never crashes.
#include <gtest/gtest.h>

#include "referee.h"
#include "uci_session.h"

namespace {

struct BadLine {
  const char* name;
  std::string text;  // sent with a line feed after it
};

std::string Garbage() {
  std::string g;
  unsigned x = 12345;
  for (int i = 0; i < 3000; ++i) {
    x = x * 1103515245u + 12345u;
    char c = static_cast<char>(x >> 16);
    if (c == '\n') c = 'x';
    g += c;
  }
  return g;
}

// Every position the engine is asked to search afterwards must still be
// sane: the answer is a legal move of the position the test sets.
void ExpectSaneSearch(EngineProcess& e) {
  Referee ref;
  ref.Play("e2e4");
  e.Send(ref.PositionCommand());
  e.Send("go depth 3");
  auto r = AwaitBestMove(e, kReplyTimeout);
  EXPECT_NE(ref.Parse(r.move), 0) << "bestmove '" << r.move << "'";
}

TEST(Robustness, MalformedLinesAreSurvived) {
  const BadLine lines[] = {
      {"position fen at end", "position fen"},
      {"position fen with blank", "position fen "},
      {"position without kind", "position"},
      {"moves at end", "position startpos moves"},
      {"moves keyword alone", "position moves"},
      {"fen without kings", "position fen 8/8/8/8/8/8/8/8 w - -"},
      {"fen of garbage", "position fen xyzzy/QQQQQQQQQQQQQQQQQQQQQQ/9/9 w KQkq z9"},
      {"too many pieces", "position fen qqqqkqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ w - -"},
      {"setoption alone", "setoption"},
      {"setoption name at end", "setoption name"},
      {"setoption name value", "setoption name value"},
      {"setoption value at end", "setoption name Hash value"},
      {"go depth at end", "go depth"},
      {"go wtime at end", "go infinite wtime"},
      {"stop when idle", "stop"},
      {"ponderhit when idle", "ponderhit"},
      {"long line", std::string(12000, 'a')},
      {"long position line", "position startpos moves " + std::string(6000, 'e')},
      {"binary garbage", Garbage()},
      {"separators only", "@@@@"},
      {"control characters", std::string("\x01\x02\x7f uci\t\x1b[2J")},
  };
  auto e = StartEngine({"-hash", "4"});
  ASSERT_TRUE(Ready(*e));
  for (const auto& l : lines) {
    ASSERT_TRUE(e->SendRaw(l.text + "\n")) << l.name;
    ASSERT_TRUE(Ready(*e, kReplyTimeout)) << "no readyok after: " << l.name;
  }
  ExpectSaneSearch(*e);

  // A bare "go" still answers (with the clocks it has).
  e->Send("position startpos");
  e->Send("go");
  auto r = AwaitBestMove(*e, kReplyTimeout);
  EXPECT_NE(Referee().Parse(r.move), 0) << r.move;

  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

TEST(Robustness, IllegalMovesEndTheMoveList) {
  auto e = StartEngine({"-hash", "4"});
  ASSERT_TRUE(Ready(*e));
  struct Case {
    std::string command;
    std::string rejected;   // the word the engine names, "" for none
    std::string expect_to;  // moves that must be legal for the side the list leaves to move
  };
  const Case cases[] = {
      // The list ends at the first bad word; e2e4 after it is not played: white moves.
      {"position startpos moves z9z9 e2e4", "z9z9", ""},
      // e2e5 is no legal move; only e2e4 counts: black to move.
      {"position startpos moves e2e4 e2e5 d7d5", "e2e5", "e2e4"},
      // Moving the opponent's piece.
      {"position startpos moves e7e5", "e7e5", ""},
      // A promotion needs its letter; a capital one is no promotion.
      {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8Q", "e7e8Q", ""},
      {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8", "e7e8", ""},
      // Castling through check is refused.
      {"position fen 4k3/8/8/8/8/8/5r2/4K2R w K - moves e1g1", "e1g1", ""},
  };
  for (const auto& c : cases) {
    auto out = Exchange(*e, {c.command});
    if (c.rejected.empty()) {
      EXPECT_TRUE(out.empty()) << c.command;
    } else {
      ASSERT_EQ(out.size(), 1u) << c.command;
      EXPECT_NE(out[0].find(c.rejected), std::string::npos) << out[0];
    }
  }
  // The promotion with its lower-case letter is played; black answers.
  e->Send("position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8q");
  e->Send("go depth 2");
  Referee ref("8/4P3/8/8/8/8/k7/4K3 w - -");
  ASSERT_TRUE(ref.Play("e7e8q"));
  auto r = AwaitBestMove(*e, kReplyTimeout);
  EXPECT_NE(ref.Parse(r.move), 0) << r.move;

  // After "z9z9 e2e4" white is still to move in the start position.
  e->Send("position startpos moves z9z9 e2e4");
  e->Send("go depth 2");
  r = AwaitBestMove(*e, kReplyTimeout);
  EXPECT_NE(Referee().Parse(r.move), 0) << r.move;

  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

// A last line without a line feed is a line all the same once the input
// ends, in either protocol: a "quit" there ends the engine.
TEST(Robustness, LastLineWithoutLineFeedRunsAtEndOfInput) {
  for (const bool console : {false, true}) {
    std::vector<std::string> args = {"-hash", "4"};
    if (console) args.push_back("-c");
    auto e = StartEngine(args);
    e->SendRaw("isready\nquit");
    e->CloseInput();
    EXPECT_EQ(e->WaitExit(kReplyTimeout), 0) << (console ? "console" : "UCI");
  }
}

TEST(Robustness, EndOfInputIsNoCommand) {
  auto e = StartEngine({"-hash", "4"});
  ASSERT_TRUE(Ready(*e));
  e->CloseInput();
  // The engine keeps running: it ends only on "quit".
  EXPECT_EQ(e->WaitExit(1.0), -1);
}

}  // namespace
