#include "tools/trainer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/position.h"
#include "driver/input.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "eval/evaluate.h"
#include "eval/param_file.h"
#include "eval/params.h"
#include "search/records.h"
#include "tools/epd_record.h"
#include "tools/pgn_result.h"
#include "tools/tool_files.h"

i64 ntrainpos = 0;
double train_err = 0;

namespace {

constexpr int kLineRoom = 254;       // lines of at most 253 characters
constexpr double kNoResult = -9.0;

// The game result for the side to move `stm`: the operand of "gr" (already
// the side to move's), or of "c9" as a PGN result from White's view;
// kNoResult when the line gives none.  false when the "gr" operand holds
// no number: the record gives no value and is passed over.
bool ReadResult(const char* line, int stm, double* result) {
  double r = kNoResult;
  if (const char* gr = FindEpdOperand(line, "gr"); gr && !EpdNumber(gr, 200, &r)) return false;
  if (const char* c9 = FindEpdOperand(line, "c9")) {
    const PgnResult result = FindPgnResult(c9);
    if (result != PgnResult::kNone) {
      const double white = result == PgnResult::kWhiteWins ? 1.0 : result == PgnResult::kBlackWins ? 0.0 : 0.5;
      r = stm == kBlack ? 1.0 - white : white;
    }
  }
  *result = r;
  return true;
}

// false (said on one line) when the file cannot be written.
bool WriteParamsFile() {
  OutputFile f("params.txt", Writer::kParameters);
  if (f) WriteEvalParams(f.get());
  return f.Close();
}

}  // namespace

int TrainEval(Position* pos, float target, float lr) {
  ThreadRecord* rec = pos->owner;
  const int s = Evaluate(rec, pos->stm, 1, 0, 0);
  float err = WinProbability(s) - target;
  if (pos->stm == kBlack) err = -err;
  const float phase = rec->eval_work.phase;
  // Entry 0 (mtl_pawn) is the scale of every other value and never moves.
  for (int i = 1; i < fcnt; ++i) {
    EvalParam& e = flist[i];
    if (e.grad == 0.0f || e.frozen) continue;
    const float mg_step = static_cast<float>((1.0f - phase) * err) * (e.grad * lr);
    const float eg_step = e.grad * lr * (phase * err);
    e.mg -= mg_step;
    e.eg -= eg_step;
    e.value = PackScore(ClampToHalf(std::llround(e.mg)), ClampToHalf(std::llround(e.eg)));
    e.grad = 0.0f;
  }
  return s;
}

void Train(const char* path, int mode, int maximum, double lr) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  SearchData.depth_limit = 1;
  Personality.Hash = 0;
  ntrainpos = 0;
  train_err = 0;
  PBlock.noise = 9999;

  FileHandle in = OpenInputFile(path, "EPD");
  if (!in) return;
  long size = -1;
  if (std::fseek(in.get(), 0, SEEK_END) == 0) size = std::ftell(in.get());
  if (size < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) {
    ReportFileFailure("cannot read EPD file", path);
    return;
  }
  std::printf("Training using %s, %0.0f bytes ...\n", path, static_cast<double>(size));

  int pass = 1;
  i64 in_pass = 0;
  double pass_start_err = 0;
  double progress_err = 0;
  double best_rate = 1.0;
  char line[kLineRoom];
  char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce_text[kEpdCe], c0[kEpdC0];
  bool first_line = true;
  while (!PBlock.quit) {
    const bool read = ReadBoundedLine(in.get(), line, sizeof line);
    if (read && first_line) DropByteOrderMark(line);
    first_line = false;
    if (!read) {
      // A pass that found no usable position would find none the next time
      // either, and one that could not be read to its end is no pass.
      if (InputFailed(in.get(), path, "EPD") || in_pass == 0) break;
      std::printf("avg err= %0.5f\n", (train_err - pass_start_err) / static_cast<double>(in_pass));
      pass_start_err = train_err;
      ++pass;
      std::clearerr(in.get());
      const bool rewound = std::fseek(in.get(), 0, SEEK_SET) == 0;
      std::printf("pass = %d, rewinding EPD file\n", pass);
      if (!rewound) ShowMessage("error setting file position");
      if (!ReadBoundedLine(in.get(), line, sizeof line)) break;
      DropByteOrderMark(line);
      in_pass = 0;
    }
    if (IsSkippedEpdLine(line, "#;")) continue;
    Parse_EPD(line, fen, bm, am, id, ce_text, c0);
    // A record the board refuses or had to change is not evaluated.
    if (SetPosition(&CTD->pos, fen) != 0) {
      EchoLine(line);
      continue;
    }
    SearchData.stop = kStopRun;

    // A record without "ce" counts as 0; one whose "ce" holds no number
    // gives no value and is passed over.
    long ce = 0;
    if ((ce_text[0] || HasEpdOperation(line, "ce")) && !EpdInteger(ce_text, &ce)) continue;
    if (ce < -5000 || ce > 5000) continue;
    const int stm = CTD->pos.stm;
    double r = kNoResult;
    if (!ReadResult(line, stm, &r)) continue;
    float p;
    if (const char* bracket = std::strchr(line, '[')) {
      double b = std::strstr(bracket + 1, "1.0") ? 1.0 : std::strstr(bracket + 1, "0.0") ? 0.0 : 0.5;
      if (stm == kBlack) b = 1.0 - b;
      r = b;
      p = static_cast<float>(b);
    } else {
      p = WinProbability(static_cast<int>(ce));
    }

    if (mode == 1) {
      const float target = r >= 0 ? static_cast<float>(0.1 * p + 0.9 * r) : p;
      const int s = TrainEval(&CTD->pos, target, static_cast<float>(lr));
      train_err += std::fabs(WinProbability(s) - target);
    }
    ++ntrainpos;

    if (ntrainpos % 8000 == 7999) {
      UserInput();
      if (SearchData.stop == kStopReportNoMove) break;
    }
    // A run whose parameters cannot be kept ends there.
    if (ntrainpos % 300000 == 299999 && !WriteParamsFile()) break;
    if (ntrainpos % 2000000 == 1999999) {
      const double rate = (train_err - progress_err) / 2000000.0;
      const char* marker = "  ";
      if (rate < best_rate) {
        best_rate = rate;
        marker = " *";
      }
      progress_err = train_err;
      std::printf("  %.0fM positions, lr= %0.1e, avg_err= %0.5f %s\n", static_cast<double>(ntrainpos) / 1000000.0, lr,
                  rate, marker);
    }
    ++in_pass;
    if (ntrainpos >= maximum) break;
  }
  in.reset();
  std::printf("\ndone.\n\n");
}
