// Layout is never content: every reader of a file that a user writes or
// another program makes reads a layout variant of an ordinary file exactly
// as it reads the file itself.  One table: its rows are the readers (the
// book builder, the four scanner modes, "-anepd", "-mktune", the trainer's
// "tune.epd", "get", "load", the configuration file and "params.txt").
// Each row runs the real engine on variants of one plain fixture of its
// format and must get what the plain file gives: four fixed variants (tabs
// in place of blanks, runs of blanks and tabs, CRLF line ends, and wrapped
// movetext and indented lines where the format allows them), and variants
// that the generator of layout_variants.h draws with fixed seeds, with
// layout at every place the format allows it; those must between them fill
// every named place of the format (LayoutPlacesOf), so that a place the
// generator stops writing fails by name.  A reader added later gets a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console_session.h"
#include "layout_fixtures.h"
#include "layout_variants.h"
#include "tools_job.h"
#include "uci_session.h"

namespace {

using Format = FileFormat;
enum class Layout { kTabs, kRuns, kCrlf, kWrappedIndented };

constexpr Layout kLayouts[] = {Layout::kTabs, Layout::kRuns, Layout::kCrlf, Layout::kWrappedIndented};

const char* LayoutName(Layout layout) {
  switch (layout) {
    case Layout::kTabs: return "tabs in place of blanks";
    case Layout::kRuns: return "runs of blanks and tabs";
    case Layout::kCrlf: return "CRLF line ends";
    case Layout::kWrappedIndented: return "wrapped and indented lines";
  }
  return "";
}

// ---- The variants. ----

// Every blank outside double quotes (a tag's value, an EPD operand in
// quotes, a parameter's name) replaced by `with`.
std::string ReplaceBlanks(const std::string& text, const std::string& with) {
  std::string out;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == '\n') quoted = false;
    out += c == ' ' && !quoted ? with : std::string(1, c);
  }
  return out;
}

std::string WithCrlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Every line but the empty ones behind `indent`.
std::string Indented(const std::string& text, const std::string& tag_indent, const std::string& indent) {
  std::string out;
  for (const std::string& line : SplitLines(text)) {
    if (!line.empty()) out += line[0] == '[' ? tag_indent : indent;
    out += line + "\n";
  }
  return out;
}

// The movetext of each game rewrapped at 24 columns (breaking at any blank,
// inside comments too, as PGN allows), then tag lines indented by a blank
// and movetext lines by a tab.
std::string WrappedPgn(const std::string& text) {
  std::string out, paragraph;
  auto flush = [&] {
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      std::size_t next = paragraph.find(' ', at);
      if (next == std::string::npos) next = paragraph.size();
      const std::string word = paragraph.substr(at, next - at);
      if (!line.empty() && line.size() + 1 + word.size() > 24) {
        out += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      at = next + 1;
    }
    if (!line.empty()) out += line + "\n";
    paragraph.clear();
  };
  for (const std::string& line : SplitLines(text)) {
    if (line.empty() || line[0] == '[') {
      flush();
      out += line + "\n";
    } else {
      paragraph += (paragraph.empty() ? "" : " ") + line;
    }
  }
  flush();
  return Indented(out, " ", "\t");
}

// The variant of `text` (a file of `format`), or "" where the format has
// no such layout (a configuration line that is indented names no option).
std::string Variant(Format format, Layout layout, const std::string& text) {
  switch (layout) {
    case Layout::kTabs: return ReplaceBlanks(text, "\t");
    case Layout::kRuns: return ReplaceBlanks(text, " \t  ");
    case Layout::kCrlf: return WithCrlf(text);
    case Layout::kWrappedIndented:
      switch (format) {
        case Format::kPgn: return WrappedPgn(text);
        // A blank in first place marks an EPD line to pass over: a tab
        // indents, the comment line too.
        case Format::kEpd: return Indented(text, "\t", "\t");
        case Format::kParams: return Indented(text, " \t", " \t");
        case Format::kConfig: return "";
      }
  }
  return "";
}

// ---- The readers: each writes its input into a scratch folder, runs the
// engine there and returns what it gave (output files, and the lines that
// report its work). ----

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The lines of `out` without those that hold one of `varying` (times and
// speeds, which differ from run to run).
std::string Steady(const std::vector<std::string>& out, std::initializer_list<const char*> varying) {
  std::vector<std::string> kept;
  for (const std::string& line : out) {
    bool steady = true;
    for (const char* text : varying) steady = steady && line.find(text) == std::string::npos;
    if (steady) kept.push_back(line);
  }
  return JoinLines(kept);
}

std::string BookBuilder(const std::string& text) {
  ScratchDir dir;
  dir.Write("games.pgn", text);
  const JobOutcome out = RunJob(dir, {"-mkbook", "games.pgn"});
  return "exit " + std::to_string(out.exit_code) + "\n" + Steady(out.lines, {}) + "book " +
         Hex(dir.Read("tmp_book.bin")) + "\n";
}

std::string Scanner(int mode, const std::string& text) {
  ScratchDir dir;
  dir.Write("games.pgn", text);
  const JobOutcome out = RunJob(dir, {"-scan_pgn" + std::to_string(mode), "games.pgn"});
  std::string result = "exit " + std::to_string(out.exit_code) + "\n" + Steady(out.lines, {});
  if (mode == 1) return result + dir.Read("tmp.pgn") + "--- tmpX.epd\n" + dir.Read("tmpX.epd");
  return result + dir.Read("tmp.epd");
}

// Without the lines of each position (they show the record as read).
std::string Analysis(const std::string& text) {
  ScratchDir dir;
  dir.Write("suite.epd", text);
  const JobOutcome out = RunJob(dir, {"-quiet", "-d", "3", "-anepd", "suite.epd"});
  return "exit " + std::to_string(out.exit_code) + "\n" + Steady(out.lines, {"total time", "node_rate"}) +
         dir.Read("analysis.epd");
}

std::string Filter(const std::string& text) {
  ScratchDir dir;
  dir.Write("suite.epd", text);
  const JobOutcome out = RunJob(dir, {"-mktune", "suite.epd"});
  return "exit " + std::to_string(out.exit_code) + "\n" + Steady(out.lines, {}) + dir.Read("tune_new.epd");
}

// The passes "tune" makes by its first look at the input, where the "quit"
// sent along waits, tell how many positions of "tune.epd" a pass counts;
// of the lines it prints for the records it refuses, those of one pass.
std::string Trainer(const std::string& text) {
  ScratchDir dir;
  dir.Write("tune.epd", text);
  const TuneRun run = RunTuneUntilQuit(dir.Path(), kJobTimeout);
  return std::string(run.done ? "done" : "not done") + ", exit " + std::to_string(run.exit_code) + ", " +
         std::to_string(PositionsAPass(run)) + " positions a pass, " + TunePasses(run, "0.00000") + "\n" +
         JoinLines(FirstPassLines(run, "Illegal"));
}

// "get" of every id: the board each one sets.
std::string Get(const std::string& text) {
  ScratchDir dir;
  dir.Write("test.epd", text);
  auto e = StartConsole({}, dir.Path());
  std::string boards;
  for (const char* id : {"mate", "ruy", "ep", "pawn"}) boards += std::string(id) + ": " + LastBoardEpd(Console(*e, {std::string("get ") + id})) + "\n";
  QuitConsole(*e);
  return boards;
}

// "load" of every game: the board it ends on, and any move it could not read.
std::string Load(const std::string& text) {
  ScratchDir dir;
  dir.Write("games.pgn", text);
  auto e = StartConsole({}, dir.Path());
  std::string boards;
  for (int game = 1; game <= 5; ++game) {
    const auto lines = Console(*e, {"load games.pgn " + std::to_string(game)});
    boards += std::to_string(game) + ": " + LastBoardEpd(lines) + "\n" + JoinLines(WithPrefix(lines, "can't parse"));
  }
  QuitConsole(*e);
  return boards;
}

// The lines the engine prints while it loads the file and for "uci" (the
// option defaults that the file set), without the speed measurement and
// the Elo figure it gives.
std::string ConfigFile(const std::string& text) {
  ScratchDir dir;
  dir.Write("my.cfg", text);
  auto e = StartEngine({"-hash", "1", "-cfg", "my.cfg"}, dir.Path());
  std::vector<std::string> lines;
  for (const std::string& line : UciLines(*e))
    if (line.find("calibration") == std::string::npos && line.find("UCI_Elo") == std::string::npos)
      lines.push_back(line);
  e->Send("quit");
  e->WaitExit(kReplyTimeout);
  return JoinLines(lines);
}

// What the console prints from its start (where "params.txt" is read) to
// the parameter table of "sp", without the speed measurement.
std::string ParamsFile(const std::string& text) {
  ScratchDir dir;
  dir.Write("params.txt", text);
  auto e = StartEngine({"-c", "-hash", "1"}, dir.Path());
  std::vector<std::string> lines;
  for (const std::string& line : Console(*e, {"sp"}, kStartTimeout))
    if (line.find("calibration") == std::string::npos) lines.push_back(line);
  QuitConsole(*e);
  return JoinLines(lines);
}

struct Reader {
  const char* name;
  Format format;
  std::function<std::string(const std::string&)> run;
  // What the plain file gives holds this: the fixture exercises the reader.
  const char* plain_shows;
  bool needs_corpus = false;  // the plain file shows it only with the corpus game
};

const Reader kReaders[] = {
    {"BookBuilder", Format::kPgn, BookBuilder, "book 0844931a6ef4b9a0"},
    {"ScannerMode1", Format::kPgn, [](const std::string& t) { return Scanner(1, t); }, "      Nbd7    {  0.31}"},
    {"ScannerMode2", Format::kPgn, [](const std::string& t) { return Scanner(2, t); }, "; gr 1.0;\n"},
    {"ScannerMode3", Format::kPgn, [](const std::string& t) { return Scanner(3, t); }, "bm O-O; ce 20;\n"},
    {"ScannerMode4", Format::kPgn, [](const std::string& t) { return Scanner(4, t); }, "; tune 0.", true},
    {"Analysis", Format::kEpd, Analysis, "score= 10 / 10"},
    {"Filter", Format::kEpd, Filter, " ce 30; gr 0.5;\n"},
    {"Trainer", Format::kEpd, Trainer, "done, exit 0, 4 positions a pass, passes in order, avg err= 0.00000 every pass"},
    {"Get", Format::kEpd, Get, "ep: 8/8/8/3pP3/8/8/8/4K2k w - d6\n"},
    {"Load", Format::kPgn, Load, "4: r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -\n"},
    {"ConfigFile", Format::kConfig, ConfigFile, "option name Mtl_Knight type string default 110,90"},
    {"ParamsFile", Format::kParams, ParamsFile, "mtl_bishop               370 ,  430"},
};

// The fixture of a format; the PGN one with the corpus game when the
// shared data is there.
std::string Fixture(Format format) {
  const bool corpus = format == Format::kPgn && DataAvailable("pgn/corpus.pgn");
  return LayoutFixture(format, corpus ? ReadFileText(DataPath("pgn/corpus.pgn")) : "");
}

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

class LayoutIsNotContent : public ::testing::TestWithParam<Reader> {};

TEST_P(LayoutIsNotContent, EveryVariantReadsAsThePlainFile) {
  const Reader& reader = GetParam();
  if (reader.needs_corpus) REQUIRE_DATA("pgn/corpus.pgn");
  const std::string plain = Fixture(reader.format);
  const std::string want = reader.run(plain);
  ASSERT_NE(want.find(reader.plain_shows), std::string::npos) << "the plain file gives:\n" << want;
  for (const Layout layout : kLayouts) {
    const std::string variant = Variant(reader.format, layout, plain);
    if (variant.empty()) continue;
    ASSERT_NE(variant, plain) << LayoutName(layout);
    EXPECT_EQ(reader.run(variant), want) << LayoutName(layout);
  }
}

// The seeds of the generated variants: fixed, so that a failure repeats.
constexpr std::uint32_t kSeeds = 12;

TEST_P(LayoutIsNotContent, EveryGeneratedVariantReadsAsThePlainFile) {
  const Reader& reader = GetParam();
  if (reader.needs_corpus) REQUIRE_DATA("pgn/corpus.pgn");
  const std::string plain = Fixture(reader.format);
  const LayoutDocument document(reader.format, plain);
  ASSERT_EQ(document.Plain(), plain) << "the fixture does not split into tokens and gaps";
  const std::string want = reader.run(plain);
  ASSERT_NE(want.find(reader.plain_shows), std::string::npos) << "the plain file gives:\n" << want;
  LayoutPlaces filled = 0;
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    LayoutPlaces places = 0;
    const std::string variant = document.Variant(SeededChoices(seed), &places);
    filled |= places;
    EXPECT_EQ(reader.run(variant), want) << "seed " << seed << ", with " << LayoutPlaceNames(places) << ":\n"
                                         << VisibleLayout(variant);
  }
  const LayoutPlaces missing = LayoutPlacesOf(reader.format) & ~filled;
  EXPECT_EQ(missing, 0u) << "no variant fills " << LayoutPlaceNames(missing);
}

INSTANTIATE_TEST_SUITE_P(Readers, LayoutIsNotContent, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace
