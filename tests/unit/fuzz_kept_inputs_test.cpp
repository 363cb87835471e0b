// Every kept input of a fuzz target whose bytes are the draws of a test
// generator draws what its file name says.  The layout targets
// (tests/fuzz/file_layout.cpp) take an input's bytes as the layout draws of
// layout_variants.h on their reader's fixture; when the generator or a
// fixture changes, the same bytes draw other layout, and an input named
// "...-crlf-line-ends-..." may no longer hold a single CR.  The table below
// gives each kept input the places its name promises; the check renders the
// input's variant and requires them among the places it fills.  Every kept
// input of these targets needs a row (a new one without a row fails, named)
// and every row a kept input.
//
// The damage target (tests/fuzz/pgn_damage.cpp) takes its input's bytes as
// the draws of pgn_damage.h, through DrawDamage(), which the check calls
// too: its rows promise the kind of damage and the place the input draws.
// Another generator's target joins the same way, with an entry in kTargets
// that maps its draws to bits of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "layout_fixtures.h"
#include "layout_variants.h"
#include "pgn_damage.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using P = LayoutPlace;

// What an input draws, as bits that the target defines.
using Drawn = std::uint64_t;

struct DrawingTarget {
  std::string name;   // the fuzz target, and the folder of its kept inputs
  bool uses_corpus;   // its fixture holds a game of the shared corpus
  // What `bytes` draws on the target's fixture (`corpus`: the shared
  // corpus's text, or "").
  std::function<Drawn(const std::string& bytes, const std::string& corpus)> draws;
  // The names of `drawn`, for a message.
  std::function<std::string(Drawn drawn)> names;
};

// A layout target: the places the variant of its reader's fixture fills.
DrawingTarget LayoutTarget(const char* reader, FileFormat format) {
  return {std::string("layout_") + reader, format == FileFormat::kPgn,
          [format](const std::string& bytes, const std::string& corpus) {
            const LayoutDocument document(format, LayoutFixture(format, corpus));
            LayoutPlaces places = 0;
            document.Variant(ByteChoices(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                             &places);
            return Drawn{places};
          },
          LayoutPlaceNames};
}

// The damage target: the kind of damage (bits 0 to 15) and its place (bits
// 16 on), as tests/fuzz/pgn_damage.cpp draws them.
constexpr Drawn KindBit(DamageKind kind) { return Drawn{1} << static_cast<int>(kind); }
constexpr Drawn PlaceBits(std::uint32_t places) { return Drawn{places} << 16; }

DrawingTarget DamageTarget() {
  return {"pgn_damage", true,
          [](const std::string& bytes, const std::string& corpus) {
            const PgnGames games(DamageFixture(corpus));
            const Damage damage =
                DrawDamage(games, ByteChoices(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            return KindBit(damage.kind) | PlaceBits(damage.place);
          },
          [](Drawn drawn) {
            std::string names;
            for (int k = 0; k < kDamageKinds; ++k)
              if (drawn & KindBit(static_cast<DamageKind>(k)))
                names += std::string(DamageKindName(static_cast<DamageKind>(k))) + "; ";
            return names + DamagePlaceNames(static_cast<std::uint32_t>(drawn >> 16));
          }};
}

// The readers and their formats, as tests/fuzz/file_layout.cpp has them,
// and the damage target.
const std::vector<DrawingTarget> kTargets = {
    LayoutTarget("book", FileFormat::kPgn),      LayoutTarget("scan1", FileFormat::kPgn),
    LayoutTarget("scan2", FileFormat::kPgn),     LayoutTarget("scan3", FileFormat::kPgn),
    LayoutTarget("scan4", FileFormat::kPgn),     LayoutTarget("analysis", FileFormat::kEpd),
    LayoutTarget("filter", FileFormat::kEpd),    LayoutTarget("trainer", FileFormat::kEpd),
    LayoutTarget("get", FileFormat::kEpd),       LayoutTarget("load", FileFormat::kPgn),
    LayoutTarget("config", FileFormat::kConfig), LayoutTarget("params", FileFormat::kParams),
    DamageTarget(),
};

constexpr Drawn Places(std::initializer_list<LayoutPlace> places) {
  Drawn bits = 0;
  for (const LayoutPlace place : places) bits |= PlaceBit(place);
  return bits;
}

struct KeptInput {
  const char* target;
  const char* file;
  Drawn promised;  // what its name says it draws
};

const Drawn kTagPairsWithInnerLayoutOverLines =
    Places({P::kAfterTagOpen, P::kNameValueLayout, P::kBeforeTagClose, P::kTagOverLines});
// CRLF and mixed line ends exclude each other: no variant fills every place.
const Drawn kEveryEpdPlaceButMixedLineEnds = LayoutPlacesOf(FileFormat::kEpd) & ~PlaceBit(P::kMixedLineEnds);

const KeptInput kKeptInputs[] = {
    {"layout_book", "tag-pairs-with-inner-layout-and-over-lines", kTagPairsWithInnerLayoutOverLines},
    {"layout_scan1", "tag-pairs-with-inner-layout-and-over-lines", kTagPairsWithInnerLayoutOverLines},
    {"layout_scan2", "tag-pairs-over-lines-and-sharing-lines", Places({P::kTagOverLines, P::kTagsShareLine})},
    {"layout_scan3", "a-comment-line-that-begins-with-a-bracket", Places({P::kBracketCommentLine})},
    {"layout_scan4", "moves-at-crlf-line-ends-and-tag-pairs-over-lines",
     Places({P::kCrlf, P::kCrlfAfterMove, P::kTagOverLines})},
    {"layout_load", "tag-pairs-over-lines-and-a-comment-line-with-a-bracket",
     Places({P::kTagOverLines, P::kBracketCommentLine})},
    {"layout_analysis", "byte-order-mark-before-the-first-record-and-mixed-line-ends",
     Places({P::kByteOrderMark, P::kMixedLineEnds})},
    {"layout_filter", "byte-order-mark-and-tabs-before-the-first-record",
     Places({P::kByteOrderMark, P::kIndentation})},
    {"layout_filter", "every-epd-place-but-mixed-line-ends", kEveryEpdPlaceButMixedLineEnds},
    {"layout_trainer", "blank-lines-between-records", Places({P::kLayoutBlankLines})},
    {"layout_get", "byte-order-mark-and-tabs-before-the-first-record", Places({P::kByteOrderMark, P::kIndentation})},
    {"layout_get", "every-epd-place-but-mixed-line-ends", kEveryEpdPlaceButMixedLineEnds},
    {"layout_config", "byte-order-mark-before-the-first-option", Places({P::kByteOrderMark})},
    {"layout_params", "a-name-without-its-quotes", Places({P::kUnquotedName})},
    {"pgn_damage", "brace_in_a_semicolon_line", KindBit(DamageKind::kSemicolonLine)},
    {"pgn_damage", "brace_inside_a_comment", KindBit(DamageKind::kBraceInComment) | PlaceBits(kInComment)},
    {"pgn_damage", "cut_inside_a_comment", KindBit(DamageKind::kCutGame) | PlaceBits(kInComment)},
    {"pgn_damage", "diagram_mark_in_a_movetext_line", KindBit(DamageKind::kBracketMark) | PlaceBits(kInMoves)},
    {"pgn_damage", "escape_line_with_a_tag", KindBit(DamageKind::kEscapeLine)},
    {"pgn_damage", "mark_line_in_the_movetext", KindBit(DamageKind::kMarkLine) | PlaceBits(kInMoves)},
    {"pgn_damage", "nag_line_after_the_result_tag", KindBit(DamageKind::kStrayText) | PlaceBits(kInTags)},
    {"pgn_damage", "open_brace_at_the_game_end", KindBit(DamageKind::kOpenBrace) | PlaceBits(kAtGameEnd)},
    {"pgn_damage", "plain_escape_line_inside_a_comment", KindBit(DamageKind::kPlainEscape) | PlaceBits(kInComment)},
    {"pgn_damage", "result_value_cut_by_a_line_end", KindBit(DamageKind::kCutValue)},
    {"pgn_damage", "stray_word_before_a_tag_line", KindBit(DamageKind::kStrayText)},
};

fs::path KeptFolder(const std::string& target) {
  return fs::path(VREL_SOURCE_DIR) / "tests" / "fuzz" / "regressions" / target;
}

// The kept inputs of `target`, as the replay finds them (every regular file
// of its folder).
std::set<std::string> KeptFiles(const std::string& target) {
  std::set<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(KeptFolder(target), ec))
    if (entry.is_regular_file()) files.insert(entry.path().filename().string());
  return files;
}

bool HasRow(const std::string& target, const std::string& file) {
  for (const KeptInput& row : kKeptInputs)
    if (target == row.target && file == row.file) return true;
  return false;
}

TEST(FuzzKeptInputs, EveryKeptInputHasARowAndEveryRowAKeptInput) {
  std::set<std::string> targets;
  for (const DrawingTarget& target : kTargets) {
    targets.insert(target.name);
    const std::set<std::string> files = KeptFiles(target.name);
    EXPECT_FALSE(files.empty()) << "no kept inputs in " << KeptFolder(target.name);
    for (const std::string& file : files)
      EXPECT_TRUE(HasRow(target.name, file)) << target.name << "/" << file
                                             << " has no row: add the places its name promises";
  }
  for (const KeptInput& row : kKeptInputs) {
    EXPECT_TRUE(targets.count(row.target)) << row.target << " is no target of the table";
    EXPECT_TRUE(KeptFiles(row.target).count(row.file)) << "no kept input " << KeptFolder(row.target) / row.file;
    EXPECT_NE(row.promised, 0u) << row.target << "/" << row.file << " promises nothing";
  }
  // A layout target added later needs an entry too.
  for (const auto& entry : fs::directory_iterator(KeptFolder(""))) {
    const std::string folder = entry.path().filename().string();
    if (folder.rfind("layout_", 0) == 0) {
      EXPECT_TRUE(targets.count(folder)) << folder << " is no target of the table";
    }
  }
}

// A target as a failure names it.
void PrintTo(const DrawingTarget& target, std::ostream* os) { *os << target.name; }

class KeptInputDraws : public ::testing::TestWithParam<DrawingTarget> {};

TEST_P(KeptInputDraws, WhatItsNameSays) {
  const DrawingTarget& target = GetParam();
  std::string corpus;
  if (target.uses_corpus) {
    if (!DataAvailable("pgn/corpus.pgn"))
      GTEST_SKIP() << target.name << "'s fixture holds a game of the shared corpus, so what its inputs draw "
                   << "depends on it: test data not found: " << DataPath("pgn/corpus.pgn")
                   << " (set VREL_DATA to the shared data directory)";
    corpus = ReadFileText(DataPath("pgn/corpus.pgn"));
  }
  for (const KeptInput& row : kKeptInputs) {
    if (target.name != row.target) continue;
    const fs::path path = KeptFolder(row.target) / row.file;
    if (!fs::exists(path)) continue;  // a missing file fails the row check
    const Drawn drawn = target.draws(ReadFileText(path.string()), corpus);
    if (const Drawn missing = row.promised & ~drawn; missing != 0)
      ADD_FAILURE() << row.target << "/" << row.file << " does not draw what its name promises: "
                    << target.names(missing) << "\nit draws: " << target.names(drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptInputDraws, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<DrawingTarget>& info) { return info.param.name; });

}  // namespace
