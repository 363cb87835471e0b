// Console commands that run the offline tools on the game position: the
// evaluation trainer ("tune") and the move-path counter ("perft").
#include "driver/console_commands.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "tools/perft.h"
#include "tools/trainer.h"

namespace {

constexpr char kTuneFile[] = "tune.epd";
constexpr int kTrainMode = 5;  // counts positions, changes no parameter
constexpr int kTrainMaximum = 500000000;
constexpr double kTrainRate = 0.001;

}  // namespace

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
  long depth = ReadInteger(line.word[1]);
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
