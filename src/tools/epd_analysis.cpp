#include "tools/epd_analysis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/notation.h"
#include "board/position.h"
#include "driver/input.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "platform/platform.h"
#include "search/info.h"
#include "search/records.h"
#include "search/root.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/transposition.h"
#include "tools/epd_record.h"
#include "tools/tool_files.h"

namespace {

constexpr int kLineRoom = 512;  // lines of at most 511 characters
constexpr char kOutputName[] = "analysis.epd";

struct Totals {
  int positions = 0;
  int correct = 0;
  i64 c0_points = 0;  // wide: a file may hold many large point lists
  i64 c0_max = 0;
  u64 nodes = 0;
  double time = 0;
  double depth_sum = 0;
  double bf_sum = 0;
  bool quit = false;
};

// true when `text` reads as a legal move of the game position equal to `best`.
bool NamesMove(const char* text, Move best) {
  Move move;
  return IsValidMove(text, &move) && move == best;
}

// Calls f(word) for every word of `text` between characters of `separators`.
template <typename F>
void ForEachWord(const char* text, const char* separators, F f) {
  char word[kEpdC0];
  while (*text) {
    const std::size_t n = std::strcspn(text, separators);
    if (n > 0) {
      CopySpan(word, sizeof word, text, n);
      f(word);
    }
    text += n;
    if (*text) ++text;
  }
}

// What separates the moves of a "bm" or an "am" list.
constexpr char kMoveListSeparators[] = " \t,;\"\r\n";

// One point for a move named in bm (however often it is named); else, when
// am names at least one legal move, for a move that am does not name; plus
// the c0 points of the move.
void ScoreAnswer(Totals& t, Move best, const char* bm, const char* am, const char* c0) {
  if (bm[0]) {
    bool named = false;
    ForEachWord(bm, kMoveListSeparators, [&](const char* w) { named = named || NamesMove(w, best); });
    if (named) ++t.correct;
  } else if (am[0]) {
    bool legal = false, named = false;
    ForEachWord(am, kMoveListSeparators, [&](const char* w) {
      Move avoid;
      if (!IsValidMove(w, &avoid)) return;
      legal = true;
      named = named || avoid == best;
    });
    if (legal && !named) ++t.correct;
  }

  if (std::strchr(c0, '=')) {
    int most = 0;
    ForEachWord(c0, ", \t\"\r\n", [&](char* w) {
      char* eq = std::strchr(w, '=');
      if (!eq) return;
      const int points = static_cast<int>(std::clamp(std::strtol(eq + 1, nullptr, 10), -1000000L, 1000000L));
      most = std::max(most, points);
      *eq = '\0';
      if (NamesMove(w, best)) t.c0_points += points;
    });
    t.c0_max += most;
  }
}

// The engine's move as written to "analysis.epd": from- and to-square and
// a lower-case promotion letter.
void CoordinateText(Move move, char* buf) {
  static constexpr char kLetters[] = "  nbrq";
  std::snprintf(buf, 8, "%s%s", tbl[MoveFrom(move)], tbl[MoveTo(move)]);
  if (IsPromotion(move)) {
    buf[4] = kLetters[PromotionKind(move)];
    buf[5] = '\0';
  }
}

// Searches the game position as the settings ask; sets t.quit when "quit" was read.
void SearchPosition(Totals& t) {
  SearchRecord& sd = SearchData;
  if (sd.depth_limit > 5 && (sd.node_limit == 0 || sd.node_limit >= 100000)) {
    StartSearch();
    while (ThreadsAreBusy()) {
      SearchTimecheck();
      UserInput();
      if (PBlock.quit) t.quit = true;
      if (!sd.stop) SleepMs(5);
    }
    return;
  }
  SearchIterations();
  if (const ThreadRecord* lead = sd.n_threads ? ThreadData[0] : nullptr) sd.best_score = lead->best_score;
  GetElapsedTime();
  if (t.positions % 256 == 255) {
    SearchTimecheck();
    UserInput();
  }
  t.quit = PBlock.quit != 0;
}

void PrintSummary(const Totals& t) {
  const double n = t.positions;
  const double nodes = static_cast<double>(t.nodes);
  ShowMessageF("%d / %d correct best moves", t.correct, t.positions);
  ShowMessageF("total nodes= %0.0f", nodes);
  ShowMessageF("total time= %0.2f seconds", t.time);
  ShowMessageF("avg depth= %0.1f", n ? t.depth_sum / n : 0.0);
  ShowMessageF("avg nodes= %0.1f", n ? static_cast<double>(t.nodes / static_cast<u64>(t.positions)) : 0.0);
  ShowMessageF("node_rate= %0.0f", nodes / (t.time + 0.01));
  ShowMessageF("avg bf= %0.2f", n ? t.bf_sum / n : 0.0);
  ShowMessageF("score= %lld / %lld", static_cast<long long>(t.c0_points), static_cast<long long>(t.c0_max));
  ShowMessage("");
}

}  // namespace

int Analyze_EPD_File() {
  SearchRecord& sd = SearchData;
  FileHandle in = OpenInputFile(PBlock.epd_file, "EPD");
  if (!in) return 1;
  if (InputIsOutput(PBlock.epd_file, {kOutputName})) return 1;
  OutputFile out(kOutputName, Writer::kJobOutput);
  if (!out) return 1;

  ShowMessageF("Analyzing %s...", PBlock.epd_file);
  if (sd.depth_limit <= 2) sd.use_hash = 0;

  Totals t;
  char line[kLineRoom];
  char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
  for (bool first = true; ReadBoundedLine(in.get(), line, sizeof line); first = false) {
    if (first) DropByteOrderMark(line);
    if (IsSkippedEpdLine(line, "#;") || std::strlen(line) < 10) continue;
    Parse_EPD(line, fen, bm, am, id, ce, c0);
    // A record the board refuses or had to change (castling rights dropped)
    // is not the position the suite means: it is passed over, not searched.
    if (SetPosition(&CTD->pos, fen) != 0) continue;
    ++t.positions;

    // Progress lines go through the output routine, so "-log" keeps them;
    // the record goes out as read, and its own line end adds an empty line.
    if (PBlock.noise != 9999) {
      ShowMessageF("pos= %d", t.positions);
      ShowMessage(line);
      ShowBoard(&CTD->pos);
    }
    if (sd.use_hash) HashClear();
    PrepareNewSearch();
    SearchPosition(t);

    sd.mode = kModeIdle;
    Collect();
    t.nodes += sd.totals[0];
    t.time += sd.elapsed;
    t.depth_sum += sd.best_depth;
    t.bf_sum += EffectiveBranchingFactor();

    const Move best = sd.pv[1];
    ScoreAnswer(t, best, bm, am, c0);

    if (PBlock.noise != 9999) {
      DisplaySearchInfo(0, 1, sd.best_depth, sd.best_score, sd.pv);
      char move[16];
      const double elapsed = sd.elapsed;
      const double nodes = static_cast<double>(sd.totals[0]);
      ShowMessageF("move= %s, time= %0.3f, score= %d, nodes= %0.0f, %0.0fK nps\n", MoveToStr(best, move), elapsed,
                   static_cast<int>(sd.best_score), nodes, nodes / (elapsed + 0.001) * 0.001);
    }
    if (best != kNullMove) {
      char move[8];
      CoordinateText(best, move);
      // An analysis that cannot be kept ends here, as "quit" would end it.
      if (!out.Print("%s bm %s; ce %d;\n", fen, move, static_cast<int>(sd.best_score))) t.quit = true;
    }
    if (t.quit) break;
  }
  const bool read = !InputFailed(in.get(), PBlock.epd_file, "EPD");
  PrintSummary(t);
  const bool written = out.Close();
  return read && written ? 0 : 1;
}
