// The engine plays only from the position the interface sent, and no input
// makes it hang or run a command nobody typed.  One table of conversations
// with the real engine, over UCI and at the console: a refused position, a
// placement whose side not to move is in check, the halfmove clock, a game
// longer than the game history, counts that would wrap, a long line whose
// tail reads like a command, and a configuration file that loads itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console_session.h"
#include "referee.h"

namespace {

// How the engine is driven: UCI, the console ("-c"), or an offline job that
// ends by itself.
enum class Protocol { kUci, kConsole, kJob };

// What came back: the lines up to and including the awaited one, and the
// seconds from the first command (sent once start-up is over) to it.
struct Reply {
  std::vector<std::string> lines;
  bool found = false;
  double seconds = 0;

  const std::string& Last() const {
    static const std::string none;
    return lines.empty() ? none : lines.back();
  }
  bool Has(const std::string& prefix) const { return CountPrefix(lines, prefix) > 0; }
  // The last "info depth" line before the answer.
  std::string FinalInfo() const {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (StartsWith(*it, "info depth")) return *it;
    return "";
  }
  // The move of "bestmove <move>" or of the console's "move= <move>, ...".
  std::string Move() const {
    const std::string& l = Last();
    const std::size_t at = l.find(' ');
    if (StartsWith(l, "bestmove ")) return l.substr(at + 1, l.find(' ', at + 1) - at - 1);
    for (const auto& line : lines)
      if (StartsWith(line, "move= ")) return line.substr(6, line.find(',') - 6);
    return "";
  }
};

struct Case {
  const char* name;
  Protocol protocol;
  std::vector<std::string> args;  // beyond "-hash 4" (and "-c")
  std::vector<std::pair<std::string, std::string>> files;  // written into the working directory first
  std::vector<std::string> commands;
  std::string until;  // the line that ends the reply; the console's marker when empty
  double timeout;
  std::function<void(const Reply&)> check;
};

std::string KnightShufflePgn(int plies) {
  const char* cycle[] = {"Nf3 ", "Nf6 ", "Ng1 ", "Ng8\n"};
  std::string pgn = "[Event \"long\"]\n";
  for (int i = 0; i < plies; ++i) pgn += cycle[i % 4];
  return pgn + "\n";
}

// A line of 4998 characters and then `tail` (where a reader of 4998
// characters at a time would cut it).
std::string LongLineEndingIn(const std::string& head, const std::string& tail) {
  return head + std::string(4998 - head.size(), 'x') + tail;
}

constexpr char kCheckedKing[] = "4k3/pppp4/8/8/8/8/4rPPP/2BQK1NR b K - 0 1";  // black could take the king
constexpr char kFiftyMoveDraw[] = "8/8/8/4k3/8/8/R7/4K3 w - - 99 80";
constexpr char kStartEpd[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

void ExpectNoSearch(const Reply& r) {
  EXPECT_EQ(r.Last(), "bestmove 0000");
  EXPECT_FALSE(r.Has("info depth"));
}

// A legal move of the start position (white to move).
void ExpectWhiteMoveFromStart(const Reply& r) {
  EXPECT_NE(Referee().Parse(r.Move()), 0) << "move '" << r.Move() << "'";
}

// Ten lines that each load the file itself.
std::string SelfLoadingConfig() {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "ConfigFilePath = self.cfg\n";
  return text;
}

const Case kCases[] = {
    // 1. After a refused FEN there is no position of the interface's: no search, the null move.
    {"RefusedFenAnswersTheNullMove", Protocol::kUci, {}, {},
     {"position startpos moves e2e4", "position fen 4k3/8/8/8/8/8/8/8 w - -", "go depth 3"}, "bestmove", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has("Illegal EPD - 4k3/8/8/8/8/8/8/8 w - -"));
       EXPECT_TRUE(r.Has("info string the last position was refused"));
       ExpectNoSearch(r);
     }},

    // 2. The side not to move in check, or kings side by side: refused everywhere a position is read.
    {"SideNotToMoveInCheckIsRefused", Protocol::kUci, {}, {},
     {std::string("position fen ") + kCheckedKing, "go depth 3"}, "bestmove", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has(std::string("Illegal EPD - ") + kCheckedKing));
       ExpectNoSearch(r);
     }},
    {"KingsSideBySideAreRefused", Protocol::kUci, {}, {},
     {"position fen 8/8/8/3kK3/8/8/8/8 w - -", "go depth 3"}, "bestmove", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has("Illegal EPD - "));
       ExpectNoSearch(r);
     }},
    {"ConsoleFenOfACheckedKingIsRefused", Protocol::kConsole, {}, {},
     {std::string("fen ") + kCheckedKing}, "", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has(std::string("Illegal EPD - ") + kCheckedKing));
       EXPECT_EQ(LastBoardEpd(r.lines), kStartEpd);
     }},
    {"ConsoleEditOfKingsSideBySideIsRefused", Protocol::kConsole, {}, {},
     {"edit", "#", "w Ke1", "b Kd2", "."}, "", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has("Illegal position - edit ignored"));
       EXPECT_EQ(LastBoardEpd(r.lines), kStartEpd);
     }},
    {"PgnFenTagOfACheckedKingIsRefused", Protocol::kConsole, {},
     {{"g.pgn", std::string("[Event \"x\"]\n[FEN \"") + kCheckedKing + "\"]\n\nRxe1+ *\n"}}, {"load g.pgn"}, "", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has(std::string("Illegal EPD - ") + kCheckedKing));
       EXPECT_EQ(LastBoardEpd(r.lines), kStartEpd);
     }},
    {"EpdRecordOfACheckedKingIsSkipped", Protocol::kJob,
     {"-d", "3", "-anepd", "t.epd"},
     {{"t.epd", std::string("4k3/pppp4/8/8/8/8/4rPPP/2BQK1NR b K - bm Rxe1;\n") +
                    "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8;\n"}},
     {}, "score=", 30,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has("Illegal EPD - 4k3/pppp4"));
       EXPECT_TRUE(r.Has("1 / 1 correct best moves"));
     }},

    // 3. The halfmove clock: with 99 plies gone every line ends in a fifty-move draw.
    {"HalfmoveClockCountsTowardsTheFiftyMoveRule", Protocol::kUci, {}, {},
     {std::string("position fen ") + kFiftyMoveDraw, "go depth 6"}, "bestmove", 20,
     [](const Reply& r) { EXPECT_NE(r.FinalInfo().find(" score cp 0 "), std::string::npos) << r.FinalInfo(); }},
    {"ConsoleHalfmoveClockCountsTowardsTheFiftyMoveRule", Protocol::kConsole, {}, {},
     {std::string("fen ") + kFiftyMoveDraw, "go 6"}, "move=", 20,
     [](const Reply& r) { EXPECT_NE(r.Last().find(", score= 0,"), std::string::npos) << r.Last(); }},

    // 4. A game longer than the history is followed to its last move (900 plies: white to move).
    {"NineHundredPlyGameIsAnsweredForTheSideToMove", Protocol::kUci, {}, {},
     {"position startpos moves" + KnightShuffle(900), "go depth 3"}, "bestmove", 20,
     [](const Reply& r) {
       EXPECT_FALSE(r.Has("game history is full"));
       ExpectWhiteMoveFromStart(r);
     }},
    {"ConsoleLoadsAThousandPlyGame", Protocol::kConsole, {}, {{"long.pgn", KnightShufflePgn(1000)}},
     {"load long.pgn"}, "", 20,
     [](const Reply& r) {
       EXPECT_FALSE(r.Has("game history is full"));
       EXPECT_EQ(LastBoardEpd(r.lines), kStartEpd);
     }},

    // 5. Counts that would wrap are held within what the time control uses.
    {"MovesToGoBeyondSixteenBitsSpendsAFractionOfTheClock", Protocol::kUci, {}, {},
     {"position startpos", "go wtime 10000 btime 10000 movestogo 32768"}, "bestmove", 15,
     [](const Reply& r) {
       ExpectWhiteMoveFromStart(r);
       EXPECT_LT(r.seconds, 2.5);  // 65 % of the clock (6.5 s) before
     }},
    {"ConsoleLevelBeyondItsRangeIsHeld", Protocol::kConsole, {}, {},
     {"set level 256 1:00 0", "set level 40 nan inf"}, "", 10,
     [](const Reply& r) {
       EXPECT_TRUE(r.Has("set level to 255 moves in 60.00 seconds, inc 0.00"));
       EXPECT_TRUE(r.Has("set level to 40 moves in 0.00 seconds, inc 0.00"));
     }},

    // 6. The tail of a long line never runs as a command of its own.
    {"TailOfAnOverlongLineIsNoCommand", Protocol::kUci, {}, {},
     {LongLineEndingIn("setoption name OwnBook_File value ", "quit"), "isready"}, "readyok", 10,
     [](const Reply& r) { EXPECT_EQ(r.Last(), "readyok"); }},
    {"ConsoleTailOfAnOverlongLineIsNoCommand", Protocol::kConsole, {}, {},
     {LongLineEndingIn("", "quit")}, "", 10, [](const Reply&) {}},

    // 7. A configuration file that loads itself is read once: "readyok" within a second.
    {"SelfLoadingConfigurationAnswersAtOnce", Protocol::kUci, {}, {{"self.cfg", SelfLoadingConfig()}},
     {"setoption name ConfigFilePath value self.cfg", "isready"}, "readyok", 10,
     [](const Reply& r) {
       EXPECT_EQ(r.Last(), "readyok");
       EXPECT_LT(r.seconds, 1.0);
       EXPECT_EQ(CountPrefix(r.lines, "info string loading parameters from self.cfg"), 1);
       EXPECT_EQ(CountPrefix(r.lines, "info string configuration file self.cfg is being loaded already"), 10);
     }},
    {"SelfLoadingConfigurationAtStartUp", Protocol::kUci, {"-cfg", "self.cfg"}, {{"self.cfg", SelfLoadingConfig()}},
     {"isready"}, "readyok", 10, [](const Reply& r) { EXPECT_EQ(r.Last(), "readyok"); }},
};

// Test names and failure messages show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GuiPosition : public ::testing::TestWithParam<Case> {};

TEST_P(GuiPosition, AnswersAsTheInterfaceExpects) {
  const Case& c = GetParam();
  ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  for (const auto& [name, text] : c.files) dir.Write(name, text);

  const bool console = c.protocol == Protocol::kConsole;
  std::vector<std::string> args = {"-hash", "4"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::unique_ptr<EngineProcess> e;
  if (console) {
    e = StartConsole(c.args, dir.Path());
  } else {
    e = StartEngine(args, dir.Path());
  }
  ASSERT_TRUE(e->Running());
  // The clock starts with the commands, once start-up is over (the console
  // is started when its first board is read).
  if (c.protocol == Protocol::kUci) {
    ASSERT_TRUE(Ready(*e));
  }

  Reply r;
  const double t0 = NowSeconds();
  for (const auto& command : c.commands) ASSERT_TRUE(e->Send(command)) << command;
  std::string until = c.until;
  if (until.empty()) {
    e->Send(kConsoleMarker);
    until = kConsoleMarkerReply;
  }
  r.lines = e->ReadUntil(until, c.timeout, &r.found);
  r.seconds = NowSeconds() - t0;
  ASSERT_TRUE(r.found) << "no '" << until << "' within " << c.timeout << " s";
  c.check(r);

  if (c.protocol == Protocol::kJob) {
    EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
    return;
  }
  // The engine goes on sanely: it answers for the position it is sent next.
  if (!console) {
    Referee ref;
    ref.Play("e2e4");
    e->Send(ref.PositionCommand());
    e->Send("go depth 2");
    const SearchResult next = AwaitBestMove(*e, kReplyTimeout);
    EXPECT_NE(ref.Parse(next.move), 0) << "bestmove '" << next.move << "' after the case";
  }
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuiPosition, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
