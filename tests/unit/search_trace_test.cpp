// The search trace: one row per path from the root, deeper moves continuing
// a row, moves at the same or a shallower ply starting a new row indented to
// their ply, and a header for each new iteration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "search_fixture.h"

namespace {

using SearchTrace = SearchTest;

TEST_F(SearchTrace, RowsFollowThePathsFromTheRoot) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vrel_trace_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  PBlock.trace_depth = 2;
  // Two kings and a white pawn: three king moves and a pawn push at the root.
  SearchToDepth("7k/8/8/8/8/8/P7/K7 w - -", 2);
  PBlock.trace_depth = 0;
  std::filesystem::current_path(home);

  std::ifstream in(dir / "trace.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string t = text.str();
  EXPECT_EQ(t.rfind("\n\nSEARCH DEPTH= 1\n( 1)", 0), 0u) << t;
  // The first move of a new iteration also starts a new row.
  EXPECT_NE(t.find("\n\nSEARCH DEPTH= 2\n\n( 2)"), std::string::npos) << t;
  // At iteration 2 a reply continues its row, and the next reply starts a
  // new row indented by one ply.
  EXPECT_NE(t.find(" ( 1)"), std::string::npos) << t;
  EXPECT_NE(t.find("\n         ( 1)"), std::string::npos) << t;
  EXPECT_EQ(t.find("( 0)"), std::string::npos) << t;  // ply 3 is not traced
  std::filesystem::remove_all(dir);
}

}  // namespace
