// Console commands that run the offline tools on the game position: a test
// position from "test.epd" ("get"), the evaluation trainer ("tune") and the
// move-path counter ("perft").
#include <cstdio>
#include <cstring>
#include <memory>

#include "board/position.h"
#include "driver/console_commands.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/transposition.h"
#include "tools/epd_record.h"
#include "tools/perft.h"
#include "tools/trainer.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr char kTestFile[] = "test.epd";
constexpr char kTuneFile[] = "tune.epd";
constexpr int kKeySize = 80;          // 79 characters and a terminator
constexpr int kRecordSize = 255;      // a line of at most 254 characters
constexpr int kTrainMode = 5;         // counts positions, changes no parameter
constexpr int kTrainMaximum = 500000000;
constexpr double kTrainRate = 0.001;

// The first record of "test.epd" that carries the key, without its line
// end; empty when the file or the record is missing.
void FindTestRecord(const char* id, char* record) {
  record[0] = '\0';
  FilePtr file(std::fopen(kTestFile, "r"));
  if (!file) return;
  char key[kKeySize];
  // At most 79 characters in all: the id keeps what fits.
  std::snprintf(key, sizeof key, "id \"%.74s\"", id);
  char text[kRecordSize];
  while (std::fgets(text, sizeof text, file.get())) {
    if (text[0] == ' ' || text[0] == ';') continue;
    if (!std::strstr(text, key)) continue;
    text[std::strcspn(text, "\n")] = '\0';
    CopyTruncated(record, kRecordSize, text);
    return;
  }
}

}  // namespace

void ConsoleGetTestPosition(const ConsoleLine& line) {
  StopSearchForChange();
  char record[kRecordSize];
  FindTestRecord(line.word[1], record);
  ShowMessage(record);
  if (std::strlen(record) > 8) {
    char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
    Parse_EPD(record, fen, bm, am, id, ce, c0);
    SetPosition(&CTD->pos, fen);
  }
  ShowBoard(&CTD->pos);
  HashClear();
}

// The names given replace those of an earlier "tune"; the trainer's next
// evaluation set-up leaves only these parameters free.
void ConsoleTune(const ConsoleLine& line) {
  if (!line.word[1][0]) return;
  ProgramBlock& pb = PBlock;
  pb.tune_count = 0;
  for (int i = 1; i < kConsoleWords && line.word[i][0]; ++i) {
    CopyTruncated(pb.tune_names[pb.tune_count], line.word[i]);
    ++pb.tune_count;
  }
  CopyTruncated(pb.epd_file, kTuneFile);
  TrainEval(&CTD->pos, 0.0f, -1.0f);
  Train(kTuneFile, kTrainMode, kTrainMaximum, kTrainRate);
  ShowMessage("done!\n");
}

// Counts on search thread 0's record, so a running search is abandoned
// first; a depth below 1 has no paths to count and is refused.
void ConsolePerft(const ConsoleLine& line) {
  long depth = WordNumber(line.word[1]);
  if (depth < 1) {
    ShowMessage("perft needs a depth of 1 or more");
    return;
  }
  if (depth > kMaxPerftDepth) depth = kMaxPerftDepth;
  ThreadRecord* rec = SearchData.n_threads ? ThreadData[0] : nullptr;
  if (!rec) return;
  AbandonConsoleSearch();
  PrepareNewSearch();
  InitSearchThreads();
  Perft2(rec, line.side, 1, static_cast<int>(depth));
  GetElapsedTime();
  const double seconds = SearchData.elapsed;
  const double nodes = static_cast<double>(rec->nodes);
  ShowMessageF("visited %0.0f nodes in %0.3f seconds, nps= %0.0f", nodes, seconds, nodes / (seconds + 0.001));
}
