// Layout is never content, drawn at random: one target per reader of a
// file that users write ("layout_book", "layout_scan1" ... "layout_params").
// The input's bytes are the layout choices of layout_variants.h, applied to
// the reader's plain fixture (layout_fixtures.h, the one the end-to-end
// table uses); the reader must give on the variant exactly what it gives on
// the plain file: its output files, its exit code and the lines it prints
// (without those that show times or the record as read), or the boards and
// values it sets.
//
// Each reading runs in a child process forked from the set-up engine, in a
// folder of its own: the readers change global records, and the searches of
// "-anepd" and "-mktune" leave history in the thread records, so only a
// fresh copy of the engine reads a variant exactly as it read the plain
// file.  The child starts a one-thread pool for those searches.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/child_reading.h"
#include "../support/layout_fixtures.h"
#include "../support/layout_variants.h"
#include "book/book_builder.h"
#include "board/position.h"
#include "driver/config_file.h"
#include "driver/game_files.h"
#include "driver/option_listing.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "eval/evaluate.h"
#include "eval/packed_score.h"
#include "eval/params.h"
#include "fuzz_support.h"
#include "search/records.h"
#include "search/threads.h"
#include "tools/epd_analysis.h"
#include "tools/epd_filter.h"
#include "tools/pgn_scanner.h"
#include "tools/trainer.h"

namespace {

void ChildCheck(bool ok, const char* what);

// What one reading gave, as text.
using ReadFn = std::function<std::string()>;

struct LayoutReader {
  const char* name;
  FileFormat format;
  const char* file;  // the name the reader reads its input under
  ReadFn read;
};

// The lines printed during f() that hold none of `varying`, and what f
// returns after them.
std::string Printed(const std::function<std::string()>& f, std::initializer_list<const char*> varying = {}) {
  ChildCheck(StdoutTo("stdout.txt"), "cannot catch standard output");
  const std::string result = f();
  std::fflush(stdout);
  std::string kept;
  std::string text = ReadScratchFile("stdout.txt");
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    bool steady = true;
    for (const char* v : varying) steady = steady && line.find(v) == std::string::npos;
    if (steady) kept += line + "\n";
    at = end + 1;
  }
  return kept + "--- result\n" + result;
}

// A job's exit code and then the files it wrote, read once the job has
// returned `code`.  (Read beside the call in one expression, "Exit(Job())
// + Files(...)", they may be read before the job runs: C++ sets no order
// for the operands of '+'.)
std::string ExitAndFiles(int code, std::initializer_list<const char*> names) {
  std::string text = "exit " + std::to_string(code) + "\n";
  for (const char* name : names) text += std::string("--- ") + name + "\n" + ReadScratchFile(name);
  return text;
}

std::string Board() {
  char fen[128];
  MakeEPD(&CTD->pos, fen);
  return std::string(fen) + "\n";
}

std::string Scan(int mode) {
  return Printed([mode] { return ExitAndFiles(Scan_PGN_File("games.pgn", mode), {"tmp.pgn", "tmp.epd", "tmpX.epd"}); });
}

// Searches need the pool's first thread record.
void StartOneThread() {
  SearchData.n_threads = 1;
  ChildCheck(CreateThreadPool(1) == 0, "cannot start a search thread");
}

const LayoutReader kReaders[] = {
    {"book", FileFormat::kPgn, "games.pgn",
     [] {
       CopyTruncated(PBlock.pgn_file, "games.pgn");
       return Printed([] { return ExitAndFiles(PG_CreateBook(), {"tmp_book.bin"}); });
     }},
    {"scan1", FileFormat::kPgn, "games.pgn", [] { return Scan(1); }},
    {"scan2", FileFormat::kPgn, "games.pgn", [] { return Scan(2); }},
    {"scan3", FileFormat::kPgn, "games.pgn", [] { return Scan(3); }},
    {"scan4", FileFormat::kPgn, "games.pgn", [] { return Scan(4); }},
    {"analysis", FileFormat::kEpd, "suite.epd",
     [] {
       StartOneThread();
       SearchData.depth_limit = 3;
       PBlock.noise = 9999;
       Personality.Log = 0;
       CopyTruncated(PBlock.epd_file, "suite.epd");
       return Printed([] { return ExitAndFiles(Analyze_EPD_File(), {"analysis.epd"}); },
                      {"total time", "node_rate"});
     }},
    {"filter", FileFormat::kEpd, "suite.epd",
     [] {
       StartOneThread();
       SearchData.depth_limit = 0;  // a quiescence search only, as the job's default
       PBlock.noise = 9999;
       return Printed([] { return ExitAndFiles(Process_EPD_File("suite.epd"), {"tune_new.epd"}); });
     }},
    {"trainer", FileFormat::kEpd, "tune.epd",
     [] {
       // Two and a half passes over the four positions, measuring the error.
       return Printed(
           [] {
             Train("tune.epd", 1, 10, 0.001);
             char totals[64];
             std::snprintf(totals, sizeof totals, "%lld positions, error %.9g\n", static_cast<long long>(ntrainpos),
                           train_err);
             return std::string(totals);
           },
           {"Training using"});
     }},
    {"get", FileFormat::kEpd, "test.epd",
     [] {
       // The boards set (the record is shown as read, layout and all).
       std::string boards;
       for (const char* id : {"mate", "ruy", "ep", "pawn"}) {
         Printed([id] {
           LoadTestPosition(id);
           return std::string();
         });
         boards += std::string(id) + ": " + Board();
       }
       return boards;
     }},
    {"load", FileFormat::kPgn, "games.pgn",
     [] {
       std::string boards;
       for (const char* game : {"1", "2", "3", "4", "5"}) {
         const std::string printed = Printed([game] {
           LoadGame("games.pgn", game);
           return std::string();
         });
         boards += std::string(game) + ": " + Board();
         for (std::size_t at = printed.find("can't parse"); at != std::string::npos;
              at = printed.find("can't parse", at + 1))
           boards += printed.substr(at, printed.find('\n', at) - at) + "\n";
       }
       return boards;
     }},
    {"config", FileFormat::kConfig, "my.cfg",
     [] {
       CopyTruncated(Personality.ConfigFilePath, "my.cfg");
       return Printed([] {
         LoadConfigFile();
         ShowOptionList();
         return std::string();
       });
     }},
    {"params", FileFormat::kParams, "params.txt",
     [] {
       return Printed([] {
         EvalInit();
         std::string values;
         for (int i = 0; i < fcnt; ++i)
           values += std::string(flist[i].name) + " " + std::to_string(ScoreMg(flist[i].value)) + " " +
                     std::to_string(ScoreEg(flist[i].value)) + "\n";
         return values;
       });
     }},
};

// The shared corpus's text, for the PGN fixture's rook ending; "" without
// the shared data.
const std::string& Corpus() {
  static const std::string text = ReadDataFile("pgn/corpus.pgn");
  return text;
}

// In the child, a failure ends the child alone (the parent's checks report
// it): FuzzCheck would remove the parent's scratch folder on its way out.
void ChildCheck(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "layout reader child: %s\n", what);
  _exit(2);
}

void WriteChildFile(const char* name, const std::string& bytes) { ChildCheck(WriteWhole(name, bytes), name); }

// Reads `text` with `reader` in a fresh child of the engine, in a folder of
// its own, and returns what it gave.
std::string ReadInChild(const LayoutReader& reader, const std::string& text) {
  static int runs = 0;
  const std::string folder = "run" + std::to_string(++runs);
  std::filesystem::create_directory(folder);
  const std::string failed = RunInChild(folder, [&] {
    WriteChildFile(reader.file, text);
    WriteChildFile("result.txt", reader.read());
    return true;
  });
  FuzzCheck(failed.empty(), "the %s reader: %s", reader.name, failed.c_str());
  const std::string result = ReadScratchFile((folder + "/result.txt").c_str());
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return result;
}

int ReadVariant(const char* name, const std::uint8_t* data, std::size_t size) {
  const LayoutReader* found = nullptr;
  for (const LayoutReader& r : kReaders)
    if (std::strcmp(r.name, name) == 0) found = &r;
  FuzzCheck(found != nullptr, "no layout reader %s", name);
  const LayoutReader& reader = *found;
  FuzzRun run;
  static std::map<const LayoutReader*, std::pair<LayoutDocument, std::string>> plain;
  auto it = plain.find(&reader);
  if (it == plain.end()) {
    const std::string text = LayoutFixture(reader.format, reader.format == FileFormat::kPgn ? Corpus() : "");
    LayoutDocument document(reader.format, text);
    it = plain.emplace(&reader, std::make_pair(document, ReadInChild(reader, text))).first;
  }
  const auto& [document, want] = it->second;
  const std::string variant = document.Variant(ByteChoices(data, size));
  const std::string got = ReadInChild(reader, variant);
  FuzzCheck(got == want, "the %s reader reads the variant\n%s\nas\n%s\nand the plain file as\n%s", reader.name,
            VisibleLayout(variant).c_str(), got.c_str(), want.c_str());
  return 0;
}

}  // namespace

// The entry points, one a reader (fuzz_targets.h lists them as "layout_NAME").
extern "C" {
int VrelFuzzLayout_book(const std::uint8_t* d, std::size_t n) { return ReadVariant("book", d, n); }
int VrelFuzzLayout_scan1(const std::uint8_t* d, std::size_t n) { return ReadVariant("scan1", d, n); }
int VrelFuzzLayout_scan2(const std::uint8_t* d, std::size_t n) { return ReadVariant("scan2", d, n); }
int VrelFuzzLayout_scan3(const std::uint8_t* d, std::size_t n) { return ReadVariant("scan3", d, n); }
int VrelFuzzLayout_scan4(const std::uint8_t* d, std::size_t n) { return ReadVariant("scan4", d, n); }
int VrelFuzzLayout_analysis(const std::uint8_t* d, std::size_t n) { return ReadVariant("analysis", d, n); }
int VrelFuzzLayout_filter(const std::uint8_t* d, std::size_t n) { return ReadVariant("filter", d, n); }
int VrelFuzzLayout_trainer(const std::uint8_t* d, std::size_t n) { return ReadVariant("trainer", d, n); }
int VrelFuzzLayout_get(const std::uint8_t* d, std::size_t n) { return ReadVariant("get", d, n); }
int VrelFuzzLayout_load(const std::uint8_t* d, std::size_t n) { return ReadVariant("load", d, n); }
int VrelFuzzLayout_config(const std::uint8_t* d, std::size_t n) { return ReadVariant("config", d, n); }
int VrelFuzzLayout_params(const std::uint8_t* d, std::size_t n) { return ReadVariant("params", d, n); }
}
