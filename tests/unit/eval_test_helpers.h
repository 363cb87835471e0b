// Shared pieces of the evaluation tests: a fixture that gives every test the
// default weights, no contempt and its own empty working directory (so no
// stray "params.txt" reaches the parameter table), parameter files written
// on the fly, and the colour flip of a FEN.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board_helpers.h"
#include "driver/options.h"
#include "eval/evaluate.h"
#include "eval/params.h"
#include "search/records.h"
#include "test_support.h"

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngineForTests();
    old_dir_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/vrel-eval-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    Personality = PersonalityDefaults();
    SearchData.side = 0;
    SearchData.target_time = 1.0;
    EvalInit();
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
    Personality = PersonalityDefaults();
    EvalInit();
  }

  // Writes "params.txt" in the test's directory.
  static void WriteParams(const std::string& text) {
    std::FILE* f = std::fopen("params.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  // A parameter file in the trainer's format with every entry 0 except the
  // entries named `name` (all of them, or only the `index`-th one).
  static std::string OnlyParam(const std::string& name, int mg, int eg, int index = -1) {
    std::string text;
    int seen = 0;
    for (int i = 0; i < fcnt; ++i) {
      bool hit = name == flist[i].name && (index < 0 || seen++ == index);
      char line[80];
      std::snprintf(line, sizeof line, "fset(\"%s\",%d,%d);\n", flist[i].name, hit ? mg : 0, hit ? eg : 0);
      text += line;
    }
    return text;
  }

  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
};

// Static score of `fen` for its side to move at `ply` (not in check).
inline int EvalFen(ThreadRecord* r, const std::string& fen, int ply = 1) {
  EXPECT_GE(SetPosition(&r->pos, fen.c_str()), -1) << fen;
  return Evaluate(r, r->pos.stm, ply, 0, 0);
}

// The same position with colours exchanged and the board turned upside down.
inline std::string FlipFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side = "w", castle = "-", ep = "-";
  in >> placement >> side >> castle >> ep;
  auto swap_case = [](char c) {
    return static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  };
  std::vector<std::string> ranks(1);
  for (char c : placement) {
    if (c == '/')
      ranks.emplace_back();
    else
      ranks.back().push_back(swap_case(c));
  }
  std::string out;
  for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
    if (!out.empty()) out.push_back('/');
    out.append(*it);
  }
  out.append(side == "b" ? " w " : " b ");
  if (castle != "-")
    for (char& c : castle) c = swap_case(c);
  out.append(castle);
  if (ep.size() == 2) ep[1] = ep[1] == '3' ? '6' : '3';
  out.push_back(' ');
  out.append(ep);
  return out;
}
