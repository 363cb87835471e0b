#include "tools/epd_filter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/position.h"
#include "driver/input.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "search/info.h"
#include "search/records.h"
#include "search/root.h"
#include "search/timecontrol.h"
#include "tools/epd_record.h"
#include "tools/tool_files.h"

namespace {

constexpr int kLineRoom = 254;  // lines of at most 253 characters
constexpr char kOutputName[] = "tune_new.epd";

// true when the evaluation does not contradict the result.
bool Plausible(int ce, float gr) {
  if (!(gr >= 0 && gr <= 1)) return false;  // also a result that is not a number
  if (ce < -1200 || ce > 1200) return false;
  if (gr == 1.0f && ce < -100) return false;
  if (gr == 0.0f && ce > 100) return false;
  if (gr == 0.5f && std::abs(ce) > 250) return false;
  return true;
}

// A record whose "ce" or "gr" operation holds no number gives no value,
// not 0: it is passed over as a record without that operation is, and
// named on one line.
void SayNoNumber(int line_number, const char* path, const char* opcode) {
  ShowMessageF("passed over line %d of %s: its \"%s\" holds no number", line_number, path, opcode);
}

}  // namespace

int Process_EPD_File(const char* path) {
  SearchRecord& sd = SearchData;
  FileHandle in = OpenInputFile(path, "EPD");
  if (!in) return 1;
  if (InputIsOutput(path, {kOutputName})) return 1;
  OutputFile out(kOutputName, Writer::kJobOutput);
  if (!out) return 1;
  ShowMessage("Creating file tune_new.epd");
  sd.use_hash = 0;

  int searched = 0;
  int written = 0;
  int line_number = 0;
  int stopped_at = 0;  // the line that ended the job before its input did
  bool quit = false;
  char line[kLineRoom];
  char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce_text[kEpdCe], c0[kEpdC0];
  while (!quit && ReadBoundedLine(in.get(), line, sizeof line)) {
    if (++line_number == 1) DropByteOrderMark(line);
    if (IsSkippedEpdLine(line, "#;")) continue;
    Parse_EPD(line, fen, bm, am, id, ce_text, c0);
    long ce_value = 0;
    if (!EpdInteger(ce_text, &ce_value)) {
      if (ce_text[0] || HasEpdOperation(line, "ce")) SayNoNumber(line_number, path, "ce");
      continue;
    }
    int ce = static_cast<int>(ce_value);

    const char* gr_at = FindEpdOperand(line, "gr");
    // A record the board cannot take as written ends the job, also when it
    // would not have been used.
    if (SetPosition(&CTD->pos, fen) != 0) {
      EchoLine(line);
      stopped_at = line_number;
      break;
    }
    if (!gr_at) continue;
    // The game result of the first "gr", read from at most 15 characters.
    double gr_value = 0;
    if (!EpdNumber(gr_at, 15, &gr_value)) {
      SayNoNumber(line_number, path, "gr");
      continue;
    }
    float gr = static_cast<float>(gr_value);
    if (!Plausible(ce, gr)) continue;

    ++searched;
    PrepareNewSearch();
    SearchIterations();
    Collect();
    if (searched % 256 == 255) {
      SearchTimecheck();
      UserInput();
    }
    quit = PBlock.quit != 0;
    sd.mode = kModeIdle;

    const int score = sd.best_score;
    if (sd.root_eval < -9000 || score < -1200 || score > 1200) continue;
    int n = 0;
    while (n + 1 < kMaxPly && sd.pv[n + 1] != kNullMove) MakeMove(&CTD->pos, sd.pv[++n]);
    char epd[128];
    MakeEPD(&CTD->pos, epd);
    if (n % 2 == 1) {
      ce = -ce;
      gr = 1.0f - gr;
    }
    if (written % 4096 == 0) std::printf(" n= %d\n", written);
    if (!out.Print("%s ce %d; gr %0.1f;\n", epd, ce, gr)) break;
    ++written;
  }
  const bool read = !InputFailed(in.get(), path, "EPD");
  const bool kept = out.Close();
  // The lines written stay, but the file is short: a script must not take
  // it for the whole filter.
  if (stopped_at)
    ShowMessageF("stopped at line %d of %s; positions written to %s: %d", stopped_at, path, kOutputName, written);
  return kept && read && !stopped_at ? 0 : 1;
}
