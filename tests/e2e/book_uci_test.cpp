// The opening book seen from a GUI: book moves over UCI, the order and depth
// limits of the two books, and "-mkbook" through the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/notation.h"
#include "book/polyglot.h"
#include "book/polyglot_format.h"
#include "search/records.h"
#include "test_support.h"
#include "uci_session.h"

namespace {

namespace fs = std::filesystem;

// The Polyglot key after coordinate moves from the start position.
u64 KeyAfter(const std::vector<std::string>& moves) {
  InitEngineForTests();
  SetPosition(&CTD->pos, fen_opn);
  for (const std::string& text : moves) {
    Move m;
    EXPECT_EQ(IsValidMove(text.c_str(), &m), 1) << text;
    MakeMove(&CTD->pos, m);
  }
  return GetHashKey(&CTD->pos);
}

u16 PgMove(const std::string& move) {
  auto sq = [&](size_t at) { return (move[at] - 'a') + 8 * (move[at + 1] - '1'); };
  return static_cast<u16>(sq(2) | (sq(0) << 6));
}

// A book of (key, move) entries of weight 10, written in key order.
void WriteBook(const std::string& path, std::vector<std::pair<u64, std::string>> entries) {
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  for (auto& [key, move] : entries) EXPECT_TRUE(WriteEntry(f, BookEntry{key, PgMove(move), 10, 0}));
  std::fclose(f);
}

std::unique_ptr<EngineProcess> UciEngine() {
  auto e = StartEngine({"-hash", "4"});
  UciLines(*e);
  return e;
}

bool IsBookLine(const std::string& line) { return line.rfind("info string book move is ", 0) == 0; }

// "go infinite" would never end by itself: a "bestmove" proves that no
// search ran, and it comes without a ponder move.
TEST(BookUci, BookMoveIsPlayedAtOnceWithoutSearch) {
  auto e = UciEngine();
  std::string book = e->Dir() + "/book.bin";
  WriteBook(book, {{KeyAfter({}), "e2e4"}, {KeyAfter({"e2e4"}), "c7c5"}});
  Exchange(*e, {"setoption name OwnBook value true", "setoption name OwnBook_File value " + book});
  for (const char* position : {"position startpos", "position startpos moves e2e4"}) {
    e->Send(position);
    e->Send("go infinite");
    SearchResult r = AwaitBestMove(*e, kReplyTimeout);
    std::string move = std::string(position).find("moves") == std::string::npos ? "e2e4" : "c7c5";
    ASSERT_EQ(r.move, move) << position;
    EXPECT_EQ(r.ponder, "");
    EXPECT_TRUE(HasLine(r.lines, "info string ( book moves are: " + move + "  )"));
    EXPECT_TRUE(HasLine(r.lines, "info string book move is " + move));
    EXPECT_EQ(CountPrefix(r.lines, "info depth"), 0);
  }
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

// The second book is asked only when the first gives nothing, and only while
// the game ply is below its own depth; an illegal book move is not played.
TEST(BookUci, SecondBookOnlyAfterTheFirstAndBelowItsDepth) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::vector<std::string>, std::string>> first, second;
    int depth1, depth2;
    std::string position;
    std::string expected;  // the book move, "" for a search
  };
  const std::vector<std::string> start, two = {"e2e4", "e7e5"};
  const Case cases[] = {
      {"first book answers", {{start, "e2e4"}}, {{start, "d2d4"}}, 24, 24, "startpos", "e2e4"},
      {"first book has nothing", {{two, "g1f3"}}, {{start, "d2d4"}}, 24, 24, "startpos", "d2d4"},
      {"first book beyond its depth", {{start, "e2e4"}}, {{start, "d2d4"}}, 0, 24, "startpos", "d2d4"},
      {"second book beyond its depth", {{two, "g1f3"}}, {{start, "d2d4"}}, 24, 0, "startpos", ""},
      {"ply 2 is not below depth 2", {}, {{two, "g1f3"}}, 24, 2, "startpos moves e2e4 e7e5", ""},
      {"ply 2 is below depth 3", {}, {{two, "g1f3"}}, 24, 3, "startpos moves e2e4 e7e5", "g1f3"},
      {"an illegal book move is searched instead", {{start, "e2e5"}}, {}, 24, 24, "startpos", ""},
  };
  for (const Case& c : cases) {
    auto e = UciEngine();
    std::vector<std::pair<u64, std::string>> first, second;
    for (auto& [moves, move] : c.first) first.push_back({KeyAfter(moves), move});
    for (auto& [moves, move] : c.second) second.push_back({KeyAfter(moves), move});
    WriteBook(e->Dir() + "/one.bin", first);
    WriteBook(e->Dir() + "/two.bin", second);
    Exchange(*e, {"setoption name OwnBook value true", "setoption name OwnBook_File value " + e->Dir() + "/one.bin",
                  "setoption name OwnBook2_File value " + e->Dir() + "/two.bin",
                  "setoption name OwnBook_Depth value " + std::to_string(c.depth1),
                  "setoption name OwnBook2_Depth value " + std::to_string(c.depth2), "position " + c.position});
    e->Send("go depth 2");
    SearchResult r = AwaitBestMove(*e, kReplyTimeout);
    ASSERT_FALSE(r.move.empty()) << c.name;
    if (c.expected.empty()) {
      EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(), IsBookLine), 0) << c.name;
      EXPECT_GT(CountPrefix(r.lines, "info depth"), 0) << c.name;
    } else {
      EXPECT_EQ(r.move, c.expected) << c.name;
      EXPECT_TRUE(HasLine(r.lines, "info string book move is " + c.expected)) << c.name;
    }
    e->Send("quit");
    EXPECT_EQ(e->WaitExit(kReplyTimeout), 0) << c.name;
  }
}

// "-mkbook" builds "tmp_book.bin" in the working directory and exits; the
// engine started in the same directory then plays from that book.
TEST(BookMkbook, BuildsTheCorpusBookAndPlaysFromIt) {
  REQUIRE_DATA("pgn/corpus.pgn");
  std::string pgn = DataPath("pgn/corpus.pgn");
  ScratchDir scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string dir = scratch.Path(), book = scratch.File("tmp_book.bin");
  {
    EngineProcess e({"-hash", "4", "-mkbook", pgn}, dir);
    std::vector<std::string> lines = e.ReadFor(60);
    ASSERT_EQ(e.WaitExit(kReplyTimeout), 0);
    EXPECT_TRUE(HasLine(lines, " Creating file tmp_book.bin from games in " + pgn));
    EXPECT_TRUE(HasLine(lines, "writing book file ..."));
    EXPECT_EQ(CountPrefix(lines, "ngames= 2100, nmoves= "), 1);
    EXPECT_TRUE(HasLine(lines, "done"));
    ASSERT_TRUE(fs::exists(book));
    EXPECT_GT(fs::file_size(book), 0u);
    EXPECT_EQ(fs::file_size(book) % 16, 0u);
  }
  EngineProcess e({"-hash", "4"}, dir);
  UciLines(e);
  Exchange(e, {"setoption name OwnBook value true", "setoption name OwnBook_File value tmp_book.bin",
               "position startpos"});
  e.Send("go infinite");
  SearchResult r = AwaitBestMove(e, kReplyTimeout);
  EXPECT_FALSE(r.move.empty());
  EXPECT_TRUE(HasLine(r.lines, "info string book move is " + r.move));
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
}

TEST(BookMkbook, MissingPgnFailsOnOneLine) {
  EngineProcess e({"-hash", "4", "-mkbook", "nosuch.pgn"});
  std::vector<std::string> lines = e.ReadFor(20);
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 1);
  EXPECT_TRUE(HasLine(lines, "cannot open PGN file nosuch.pgn: No such file or directory"));
  EXPECT_FALSE(HasLine(lines, "done"));
  EXPECT_FALSE(fs::exists(e.Dir() + "/tmp_book.bin"));
}

}  // namespace
