// The console's game files: "load" picks a game of a PGN file by number or
// text and replays it (tabs counting as blanks), "save" appends the game to "tmp.pgn" with its start
// position when that is not the standard one.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/makemove.h"
#include "console_fixture.h"

namespace {

constexpr char kThreeGames[] =
    "[Event \"First\"]\n"
    "[White \"Alpha\"]\n"
    "[Black \"Beta\"]\n"
    "\n"
    "1. e4 e5 2. Nf3 {a comment {nested} here} Nc6 3. Bb5 1-0\n"
    "\n"
    "[Event\t\"Second\"]\n"  // a tab after the tag's name, as a blank
    "[White \"Gamma Special\"]\n"
    "[Black \"Delta\"]\n"
    "\n"
    "1.d4 d5 2.c4 {a comment\n"
    "over two lines} e6 $1 3.Nc3 1/2-1/2\n"
    "\n"
    "[Event \"Third\"]\n"
    "[White \"Eps\"]\n"
    "\n"
    "1. e4 d5 2. exd5 Qxd5 3. Nc3";  // the last line has no line feed

constexpr char kAfterGame1[] = "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq -";
constexpr char kAfterGame2[] = "rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR b KQkq -";
constexpr char kAfterGame3[] = "rnb1kbnr/ppp1pppp/8/3q4/8/2N5/PPPP1PPP/R1BQKBNR b KQkq -";

class GameFilesTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    WriteFileText("games.pgn", kThreeGames);
  }

  ScratchWorkDir dir_;
};

TEST_F(GameFilesTest, LoadChoosesAGameByNumberOrText) {
  const std::pair<const char*, const char*> cases[] = {
      {"load games.pgn", kAfterGame1},
      {"load games.pgn 1", kAfterGame1},
      {"load games.pgn 2", kAfterGame2},
      {"load games.pgn 3", kAfterGame3},
      {"load games.pgn 0", kAfterGame1},
      {"load games.pgn 1001", kAfterGame1},
      {"load games.pgn Special", kAfterGame2},  // occurs only in a tag of game 2
      {"load games.pgn Qxd5", kAfterGame3},
      {"load games.pgn 4", fen_opn},            // no such game: the start position
      {"load games.pgn Nobody", fen_opn},
  };
  for (const auto& [command, epd] : cases) {
    Run("e4");
    auto lines = Run(command);
    ASSERT_GE(lines.size(), 2u) << command;
    EXPECT_EQ(lines[1], "") << command;
    EXPECT_EQ(Epd(), epd) << command;
  }
  EXPECT_EQ(Run("load games.pgn 2")[0], "loading games.pgn, tag 2");
}

// A line inside a comment is comment text, also when it begins with a tag:
// it starts no game.
TEST_F(GameFilesTest, ATagInACommentLineIsNoGame) {
  WriteFileText("c.pgn",
                "[Event \"A\"]\n\n1. e4 {see\n[Event \"fake\"] here} e5 1-0\n\n[Event \"B\"]\n\n1. d4 d5 *\n");
  Run("load c.pgn 1");
  EXPECT_EQ(Epd(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6");
  Run("load c.pgn 2");
  EXPECT_EQ(Epd(), "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6");
}

TEST_F(GameFilesTest, LoadStopsAtAMoveItCannotRead) {
  WriteFileText("bad.pgn", "[Event \"x\"]\n1. e4 e5 2. Nf9 Nc6 3. Bb5\n");
  auto lines = Run("load bad.pgn");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "can't parse move 'Nf9'");
  EXPECT_EQ(Epd(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6");
}

TEST_F(GameFilesTest, MissingFileOnlyResetsTheClocks) {
  Run("e4");
  SearchData.tc_time = 42;
  SearchData.time_left[0] = SearchData.time_left[1] = 1;
  EXPECT_EQ(Run("load missing.pgn 2"),
            (std::vector<std::string>{"loading missing.pgn, tag 2", "",
                                      "cannot open PGN file missing.pgn: No such file or directory"}));
  EXPECT_EQ(Epd(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
  EXPECT_EQ(SearchData.time_left[0], 42);
  EXPECT_EQ(SearchData.time_left[1], 42);
}

TEST_F(GameFilesTest, NothingToReplayAfterLoadButTheLastMoveAfterUndo) {
  Run("e4");
  Run("d5");
  Run("undo");  // leaves d7d5 to replay
  Run("load games.pgn 3");
  EXPECT_TRUE(Run("]").empty());
  Run("undo");
  auto replay = Run("]");
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(replay[0], "3. move b1c3");
  EXPECT_EQ(Epd(), kAfterGame3);
}

TEST_F(GameFilesTest, AGameLongerThanTheHistoryLoadsWhole) {
  // 1002 plies of knights going back and forth.
  std::string pgn = "[Event \"long\"]\n";
  for (int i = 0; i < 250; ++i) pgn += (i % 2 ? "Nf3 Nf6 Ng1 Ng8\n" : "Nc3 Nc6 Nb1 Nb8\n");
  pgn += "Nf3 Nf6\n";
  WriteFileText("long.pgn", pgn);
  auto lines = Run("load long.pgn");
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "game history is full: move not made"), lines.end());
  EXPECT_EQ(Epd(), "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -");
  EXPECT_LT(CTD->game_ply, kHistorySize - kSearchReserve);

  // Moves entered at the console go on as well.
  for (int i = 0; i < 452; ++i) Run(i % 2 ? (i % 4 == 1 ? "Ng8" : "Nf6") : (i % 4 == 0 ? "Ng1" : "Nf3"));
  EXPECT_EQ(Epd(), "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -");
  EXPECT_LT(CTD->game_ply, kHistorySize - kSearchReserve);
}

TEST_F(GameFilesTest, MoveTextLongerThanTheReadBufferLoadsWhole) {
  std::string cycles;
  for (int i = 0; i < 63; ++i) cycles += "Nf3 Nf6 Ng1 Ng8 ";  // 1008 characters, 252 plies
  struct Case {
    std::string move_text;
    int plies;
    const char* epd;
  };
  const Case cases[] = {
      // The read buffer of 1022 characters ends inside "Ng8"; the next read
      // completes the word.
      {cycles + cycles + "1/2-1/2\n", 504, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"},
      // The file ends, without a line feed, exactly where the buffer does.
      {cycles + "Nf3 Nf6 Ng1 a6", 256, "rnbqkb1r/1ppppppp/p4n2/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"},
  };
  for (const Case& c : cases) {
    WriteFileText("oneline.pgn", "[Event \"one line\"]\n\n" + c.move_text);
    auto lines = Run("load oneline.pgn");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("can't parse move", 0) == 0; }),
              0)
        << c.plies;
    EXPECT_EQ(CTD->game_ply, c.plies);
    EXPECT_EQ(Epd(), c.epd);
  }
}

TEST_F(GameFilesTest, SaveAppendsOneRecordPerCall) {
  const char* moves[] = {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3"};
  for (const char* m : moves) Run(m);
  const std::string before = Epd();
  EXPECT_TRUE(Run("save").empty());
  EXPECT_EQ(Epd(), before);
  EXPECT_EQ(CTD->game_ply, 13);
  Run("new");
  Run("d4");
  Run("save");
  EXPECT_EQ(ReadFileText("tmp.pgn"),
            "[Event \"Unknown\"]\n"
            "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 o-o Be7 Re1 \n"
            "b5 Bb3 \n\n"
            "[Event \"Unknown\"]\n"
            "d4 \n\n");

  // The saved record loads back to the same position.
  Run("load tmp.pgn 1");
  EXPECT_EQ(Epd(), before);
}

TEST_F(GameFilesTest, SaveWritesTheStartPositionOfASetUpGame) {
  Run("fen 4k3/8/8/8/8/8/4P3/4K3 w - -");
  Run("e4");
  Run("Kd7");
  const std::string end = Epd();
  Run("save");
  EXPECT_EQ(ReadFileText("tmp.pgn"),
            "[Event \"Unknown\"]\n"
            "[SetUp \"1\"]\n"
            "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n"
            "e4 Kd7 \n\n");
  Run("new");
  Run("load tmp.pgn");
  EXPECT_EQ(Epd(), end);
  EXPECT_EQ(CTD->game_ply, 2);

  // The same record with tabs for its blanks: the FEN tag is read as well.
  std::string tabbed = ReadFileText("tmp.pgn");
  std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
  WriteFileText("tabs.pgn", tabbed);
  Run("new");
  Run("load tabs.pgn");
  EXPECT_EQ(Epd(), end);
  EXPECT_EQ(CTD->game_ply, 2);
}

TEST_F(GameFilesTest, RealFilesWithMateSignsAnnotationsAndAByteOrderMark) {
  REQUIRE_DATA("pgn/molinari-bordais-1979.pgn");
  struct Case {
    const char* file;
    const char* epd;
  } const cases[] = {
      // Ends in "Nd3#": the mate is made.
      {"pgn/molinari-bordais-1979.pgn", "r1bqkb1r/pp1ppppp/5n2/2p5/2P1P3/2Nn2P1/PP1PNP1P/R1BQKB1R w KQkq -"},
      // Starts with a byte-order mark: its first game has no moves, and no tag is read as a move.
      {"pgn/utf8-bom.pgn", fen_opn},
  };
  for (const Case& c : cases) {
    REQUIRE_DATA(c.file);
    auto lines = Run("load " + DataPath(c.file));
    for (const auto& l : lines) EXPECT_EQ(l.find("can't parse"), std::string::npos) << c.file << ": " << l;
    EXPECT_EQ(Epd(), c.epd) << c.file;
  }
  WriteFileText("marks.pgn", "[Event \"m\"]\n1. e4!? e5?! 2. Qh5!! Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0\n");
  Run("load marks.pgn");
  EXPECT_EQ(Epd(), "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq -");
}

TEST_F(GameFilesTest, GetWithoutTestFileKeepsThePosition) {
  Run("e4");
  const std::string before = Epd();
  auto lines = Run("get BK.01");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "cannot open EPD file test.epd: No such file or directory");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], before);
  EXPECT_EQ(Epd(), before);
}

TEST_F(GameFilesTest, GetReadsRecordsOfAtMostOneBuffer) {
  // The first record is longer than a read: its id lies in the part that is
  // dropped, so "get tail" finds nothing and the position stays.
  WriteFileText("test.epd", "4k3/8/8/8/8/8/8/4K2R w K - c0 \"" + std::string(260, 'x') + "\"; id \"tail\";\n" +
                                "4k3/8/8/8/8/8/8/R3K3 w Q - id \"short\";\n");
  const std::string before = Epd();
  auto lines = Run("get tail");
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(Epd(), before);
  Run("get short");
  EXPECT_EQ(Epd(), "4k3/8/8/8/8/8/8/R3K3 w Q -");
}

}  // namespace
