// The text console of the real engine: boards and move lines, the board
// editor's dialogue, game files, settings, searches and their summaries,
// and commands that arrive while a search runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "console_session.h"

namespace {

const std::vector<std::string> kAfterE4 = {
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
    "  r n b q k b n r",
    "  o o o o o o o o",
    "  - + - + - + - +",
    "  + - + - + - + -",
    "  - + - + P + - +",
    "  + - + - + - + -",
    "  P P P P - P P P",
    "  R N B Q K B N R",
    "black",
    "",
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ConsoleSession, MovesTakeBacksReplayAndBoards) {
  auto e = StartConsole();
  EXPECT_EQ(Console(*e, {"bd"}), kStartBoard);
  EXPECT_EQ(Console(*e, {"e4"}), Join({"1. move e4"}, kAfterE4));
  EXPECT_EQ(LastBoardEpd(Console(*e, {"e7e5"})), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6");
  EXPECT_EQ(Console(*e, {"undo"}), kAfterE4);
  auto replay = Console(*e, {"]"});
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(replay[0], "1... move e7e5");
  EXPECT_EQ(Console(*e, {"Nf3"})[0], "2. move Nf3");

  // Words that are no legal move print nothing; two matches say so.
  EXPECT_TRUE(Console(*e, {"Qh8", "e2e5", "nonsense"}).empty());
  EXPECT_EQ(Console(*e, {"fen 4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nd2"}).back(), "ambiguous move");
  EXPECT_EQ(LastBoardEpd(Console(*e, {"Nbd2"})), "4k3/8/8/8/8/5N2/3N4/4K3 b - -");

  EXPECT_EQ(Console(*e, {"new"}), kStartBoard);
  EXPECT_TRUE(Console(*e, {"undo"}).empty());  // nothing to take back at the start

  // A FEN without kings is refused before any search; the board stays.
  auto refused = Console(*e, {"fen 8/8/8/8/8/8/8/8 w - -"});
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0], "Illegal EPD - 8/8/8/8/8/8/8/8 w - -");
  EXPECT_EQ(LastBoardEpd(refused), kStartBoard[0]);
  // Castling rights that do not fit the board are dropped, and the line
  // names the position it was given.
  auto dropped = Console(*e, {"fen r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1"});
  ASSERT_FALSE(dropped.empty());
  EXPECT_EQ(dropped[0], "Illegal EPD - r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1");
  EXPECT_EQ(LastBoardEpd(dropped), "r3k2r/8/8/8/8/8/8/R3K3 w Qkq -");
  QuitConsole(*e);
}

TEST(ConsoleSession, BoardEditorDialogue) {
  auto e = StartConsole();
  const std::vector<std::string> help = {
      "", "", "",
      ".                    end edit",
      "#                    clear board",
      "w  Pa2 Pb2 Kc2       white, pieces",
      "b  Pa7 Pb7 Kc7       black, pieces",
  };
  auto lines = Console(*e, {"edit", "#", "w Ke1 Rh1 Pz9 Qd1", "b ke8", "."});
  ASSERT_GE(lines.size(), help.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), help);
  EXPECT_EQ(LastBoardEpd(lines), "4k3/8/8/8/8/8/8/4K2R b K -");

  // Not playable: refused with a message, the edited board is not taken.
  auto refused = Console(*e, {"edit", "b xe8 Pa8", "."});
  EXPECT_EQ(CountPrefix(refused, "Illegal position - edit ignored"), 1);
  EXPECT_EQ(LastBoardEpd(refused), "4k3/8/8/8/8/8/8/4K2R b K -");

  // A search of the edited position works.
  e->Send("go 3");
  bool found = false;
  e->ReadUntil("Hash fill=", kReplyTimeout, &found);
  EXPECT_TRUE(found);

  // End of input inside the editor ends it like a '.' line.
  e->Send("edit");
  e->Send("#");
  e->Send("b Ka8");
  e->Send("w Kb1 Qc2");
  e->CloseInput();
  bool board = false;
  auto rest = e->ReadUntil("white", kReplyTimeout, &board);
  ASSERT_TRUE(board);
  ASSERT_GE(rest.size(), 10u);
  EXPECT_EQ(rest[rest.size() - 10], "k7/8/8/8/8/8/2Q5/1K6 w - -");
}

TEST(ConsoleSession, LoadAndSaveGames) {
  auto e = StartConsole();
  const std::string dir = e->Dir();
  WriteFileText(dir + "/three.pgn",
                "[Event \"a\"]\n1. e4 e5 2. Nf3 1-0\n\n"
                "[Event \"b\"]\n[White \"Somebody\"]\n1. d4 d5 *\n\n"
                "[Event \"c\"]\n1. c4 {English} c5 2. Nc3 Nc6 3. Zz9 *\n");
  EXPECT_EQ(LastBoardEpd(Console(*e, {"load three.pgn 2"})),
            "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6");
  EXPECT_EQ(LastBoardEpd(Console(*e, {"load three.pgn Somebody"})),
            "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6");
  auto bad = Console(*e, {"load three.pgn 3"});
  EXPECT_EQ(CountPrefix(bad, "can't parse move 'Zz9'"), 1);
  EXPECT_EQ(LastBoardEpd(bad), "r1bqkbnr/pp1ppppp/2n5/2p5/2P5/2N5/PP1PPPPP/R1BQKBNR w KQkq -");
  EXPECT_EQ(Console(*e, {"load nothing.pgn 1"}),
            (std::vector<std::string>{"loading nothing.pgn, tag 1", "",
                                      "cannot open PGN file nothing.pgn: No such file or directory"}));

  Console(*e, {"save", "load three.pgn 1", "save"});
  EXPECT_EQ(ReadFileText(dir + "/tmp.pgn"),
            "[Event \"Unknown\"]\nc4 c5 Nc3 Nc6 \n\n"
            "[Event \"Unknown\"]\ne4 e5 Nf3 \n\n");
  QuitConsole(*e);
}

TEST(ConsoleSession, SettingsReply) {
  auto e = StartConsole();
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"set level 40 5:00 2", {"set level to 40 moves in 300.00 seconds, inc 2.00"}},
      {"set level 0 90 0.5", {"set level to 0 moves in 90.00 seconds, inc 0.50"}},
      {"set target_nps 50000", {"target_nps set to 50000"}},
      {"set ss 0", {"selectivity set to OFF"}},
      {"set ss 1", {"set default personality"}},
      {"set NMP_depth 5", {"NMP_depth set to 5"}},
      {"set SEP_depth 3", {"SEP_depth set to 3"}},
      {"set FP_depth 2", {"FP_depth set to 2"}},
      {"set ProbCut_depth 7", {"ProbCut_depth set to 7"}},
      {"set LMP_depth 4", {"LMP_depth set to 4"}},
      {"set LMR_depth 3", {"LMR_depth set to 3"}},
      {"set Selectivity 120", {"Selectivity set to 120"}},
      {"set ponder 1", {"ponder set to 1"}},
      {"set multipv 3", {}},
      {"set depth 200", {}},
      {"set hash 2", {}},
      {"set debug 0", {}},
      {"set noise 0", {}},
      {"set nothing 1", {}},
  };
  for (const auto& [command, reply] : cases) EXPECT_EQ(Console(*e, {command}), reply) << command;
  QuitConsole(*e);
}

// The summary the main loop prints in console mode when a search ends.
void ExpectSummary(EngineProcess& e, const std::string& what) {
  bool found = false;
  auto lines = e.ReadUntil("Hash fill=", kReplyTimeout, &found);
  ASSERT_TRUE(found) << what;
  ASSERT_GE(lines.size(), 2u) << what;
  const std::string& move = lines[lines.size() - 2];
  EXPECT_TRUE(StartsWith(move, "move= ")) << what << ": " << move;
  for (const char* part : {", time= ", ", score= ", ", nodes= ", ", nps= ", "K ebf= "})
    EXPECT_NE(move.find(part), std::string::npos) << what << ": " << move;
  for (const char* part : {"Hash fill= ", "%, Hash hits: main= ", "%, pawn= ", "%, eval= ", "%, TB="})
    EXPECT_NE(lines.back().find(part), std::string::npos) << what << ": " << lines.back();
  auto empty = e.ReadLine(kReplyTimeout);
  EXPECT_EQ(empty.value_or("?"), "") << what;
}

TEST(ConsoleSession, SearchesEndWithTheSummary) {
  auto e = StartConsole();
  e->Send("go 4");
  ExpectSummary(*e, "go 4");
  e->Send("an 3");
  ExpectSummary(*e, "an 3");
  Console(*e, {"set level 1 0.2 0"});
  e->Send("mv");
  ExpectSummary(*e, "mv");
  // The board is not changed by a search.
  EXPECT_EQ(Console(*e, {"bd"}), kStartBoard);
  QuitConsole(*e);
}

// Self-play makes new moves of the game: moves taken back before it began
// belong to another line, and "]" must not replay them afterwards (here the
// stored rook move of Black would move White's mating rook).
TEST(ConsoleSession, SelfPlayForgetsTakenBackMoves) {
  auto e = StartConsole();
  Console(*e, {"fen 3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", "Kf1", "Rd7", "undo", "undo", "set depth 3"});
  e->Send("self");
  ExpectSummary(*e, "White mates");
  ExpectSummary(*e, "Black has no move");
  const auto replay = Console(*e, {"]", "bd"});
  EXPECT_EQ(CountPrefix(replay, "1... move "), 0);
  EXPECT_EQ(LastBoardEpd(replay), "3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - -");
  QuitConsole(*e);
}

TEST(ConsoleSession, CommandsDuringASearch) {
  auto e = StartConsole();
  // A new search request abandons the running one: one summary only.
  e->Send("go 60");
  e->Send("go 3");
  ExpectSummary(*e, "second go");
  auto after = Console(*e, {});
  EXPECT_EQ(CountPrefix(after, "move= "), 0);

  // "." stops a running search and reports it, also when the next request
  // follows at once.
  e->Send("go 60");
  e->Send(".");
  e->Send("go 2");
  ExpectSummary(*e, "stopped go");
  ExpectSummary(*e, "go after a stop");

  // A position change stops the search, which is reported once the new
  // board stands; a move entered abandons the search (no report).
  e->Send("go 60");
  e->Send("new");
  bool found = false;
  auto lines = e->ReadUntil("Hash fill=", kReplyTimeout, &found);
  ASSERT_TRUE(found);
  EXPECT_TRUE(HasLine(lines, "white"));
  EXPECT_EQ(CountPrefix(lines, "move= "), 1);
  e->Send("go 60");
  auto moved = Console(*e, {"d4"});
  EXPECT_EQ(CountPrefix(moved, "move= "), 0);
  EXPECT_EQ(LastBoardEpd(moved), "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3");

  // "perft" during a search abandons it and counts.
  Console(*e, {"new"});
  e->Send("go 60");
  auto counted = Console(*e, {"perft 2"});
  EXPECT_EQ(CountPrefix(counted, "visited 400 nodes in "), 1);
  QuitConsole(*e);
}

TEST(ConsoleSession, PrincipalVariationAndExchangeValues) {
  auto e = StartConsole();
  // Nothing in the table yet: an empty line.
  auto none = Console(*e, {"pv"});
  ASSERT_FALSE(none.empty());
  EXPECT_EQ(none[0], "PV: ");

  e->Send("go 8");
  bool found = false;
  auto lines = e->ReadUntil("move= ", kReplyTimeout, &found);
  ASSERT_TRUE(found);
  const std::string best = lines.back().substr(6, 4);
  Console(*e, {best});
  // After the expected move the table holds the rest of the line.
  auto pv = Console(*e, {"pv"});
  ASSERT_FALSE(pv.empty());
  EXPECT_TRUE(StartsWith(pv[0], "PV: ")) << pv[0];
  EXPECT_GT(pv[0].size(), 8u) << pv[0];
  auto board = Console(*e, {"bd"});
  EXPECT_NE(LastBoardEpd(pv), LastBoardEpd(board));  // "pv" shows the end of the line
  EXPECT_EQ(LastBoardEpd(Console(*e, {"bd"})), LastBoardEpd(board));  // and leaves the game alone

  // A knight attacked by a pawn, a pawn defended by the knight's colour.
  auto swap = Console(*e, {"fen 4k3/8/8/3p4/4N3/8/8/4K3 w - -", "swap"});
  EXPECT_EQ(swap.back(), "sq= e4, swap1=  335");
  QuitConsole(*e);
}

TEST(ConsoleSession, MalformedCommandsAreSurvived) {
  auto e = StartConsole();
  const std::vector<std::string> bad = {
      "fen", "fen ", "fen xyzzy/QQQQQQQQQQQQQQQQQQQQ/9 w KQkq z9", "perft", "perft -5", "perft abc",
      "load", "load  ", "jump", "jump -5", "jump 99999999999999999999999", "set", "set level",
      "set level 5 : x", "set depth -99999999999", "set multipv -1", "trace 99999", "trace 0", "get", "move",
      "]", "[", "undo", "undo", "swap", "pv", std::string(6000, 'a'), "set " + std::string(300, 'b') + " 1",
      "load " + std::string(400, 'c'),
  };
  Console(*e, bad);
  EXPECT_EQ(LastBoardEpd(Console(*e, {"new"})), kStartBoard[0]);
  e->Send("go 3");
  ExpectSummary(*e, "after garbage");
  QuitConsole(*e);
}

}  // namespace
