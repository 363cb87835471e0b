#include "driver/console.h"

#include <algorithm>
#include <cstring>

#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/board_editor.h"
#include "driver/console_commands.h"
#include "driver/game_files.h"
#include "driver/main_loop.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/pool_wait.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "eval/report.h"
#include "search/records.h"
#include "search/transposition.h"

namespace {

// "go" and "an" search this long per move: in practice only the depth ends them.
constexpr double kConsoleSearchSeconds = 99999.0;

void SetBothClocks(double seconds) { SearchData.time_left[0] = SearchData.time_left[1] = seconds; }

void NewGame(const ConsoleLine&) {
  StopSearchForChange();
  SetPosition(&CTD->pos, fen_opn);
  ShowBoard(&CTD->pos);
  SetBothClocks(SearchData.tc_time);
}

// The FEN text is the rest of the line after the word "fen" and the white
// space that follows it, wherever the word stands on the line.
void SetFen(const ConsoleLine& line) {
  StopSearchForChange();
  const char* text = line.text;
  while (IsBlank(*text)) ++text;
  text += std::strlen(line.word[0]);
  while (IsBlank(*text)) ++text;
  SetPosition(&CTD->pos, text);
  ShowBoard(&CTD->pos);
}

void Quit(const ConsoleLine&) {
  // The shutdown waits for the threads.
  SearchData.stop = kStopAbandon;
  PBlock.quit = 1;
}

void RequestSearch() { SearchData.mode = kModeGo; }

// "mv": a search with the time control of "set level".
void SearchWithLevel(const ConsoleLine&) {
  AbandonConsoleSearch();
  RequestSearch();
}

// "go" and "an": a search to the given depth (1 to 65; anything else means
// as deep as the engine goes).
void SearchToDepth(const ConsoleLine& line) {
  AbandonConsoleSearch();
  SearchRecord& sd = SearchData;
  const long depth = ReadInteger(line.word[1]);
  sd.depth_limit = static_cast<i8>(depth >= 1 && depth < kMaxDepth ? depth : kMaxDepth);
  sd.tc_moves = 1;
  sd.tc_time = kConsoleSearchSeconds;
  if (sd.use_hash <= 1) HashClear();
  RequestSearch();
}

// "." ends the running search now; it is reported before the next command
// is read (self-play goes on with the move found so far).
void StopAndReport(const ConsoleLine&) {
  RequestStop(kStopReportNoMove);
  WaitForIdlePool();
}

void ShowBoardCommand(const ConsoleLine&) { BoardDisplay(); }

void SelfPlay(const ConsoleLine&) {
  AbandonConsoleSearch();
  Personality.Ponder = 0;
  selfplay = 1;
  RequestSearch();
}

void Trace(const ConsoleLine& line) { PBlock.trace_depth = static_cast<u8>(ReadInteger(line.word[1])); }

void TakeBack(const ConsoleLine&) {
  StopSearchForChange();
  if (CTD->game_ply <= 0) return;
  UnmakeMove(&CTD->pos);
  BoardDisplay();
}

// The move stored at the current game ply: one taken back or passed over.
Move StoredMove() { return CTD->undo[CTD->game_ply].move; }

void Replay(const ConsoleLine&) {
  StopSearchForChange();
  const Move move = StoredMove();
  if (move == kNullMove) return;
  char text[16];
  ShowMessageF("%d%s move %s", CTD->game_ply / 2 + 1, CTD->pos.stm == kWhite ? "." : "...", MoveToStr(move, text));
  if (!MakeGameMove(&CTD->pos, move)) return;
  BoardDisplay();
}

// "jump n": back to the start of the game, then forward to move n (white to
// move) or to the last stored move, whichever comes first.
void Jump(const ConsoleLine& line) {
  StopSearchForChange();
  Position* pos = &CTD->pos;
  while (CTD->game_ply > 0) UnmakeMove(pos);
  // No game is longer than its history, so larger numbers mean the last move.
  const long number = std::clamp(ReadInteger(line.word[1]), 0L, static_cast<long>(kHistorySize));
  const long target = 2 * number - 2;
  while (CTD->game_ply < target && StoredMove() != kNullMove)
    if (!MakeGameMove(pos, StoredMove())) break;
  ShowBoard(pos);
}

void Edit(const ConsoleLine&) { EditBoard(); }
void Load(const ConsoleLine& line) { LoadGame(line.word[1], line.word[2]); }
void Save(const ConsoleLine&) { SaveGame(); }
void GetTestPosition(const ConsoleLine& line) { LoadTestPosition(line.word[1]); }

// A legal move of the game position: the running search is abandoned, the
// move made, and the moves that "]" could replay from here are forgotten.
void EnterMove(const char* text) {
  Move move = kNullMove;
  if (!IsValidMove(text, &move)) return;
  AbandonConsoleSearch();
  ShowMessageF("%d. move %s", CTD->game_ply / 2 + 1, text);
  if (!MakeNewGameMove(&CTD->pos, move)) return;
  BoardDisplay();
}

void MoveCommand(const ConsoleLine& line) { EnterMove(line.word[1]); }

struct ConsoleCommand {
  const char* word;
  void (*run)(const ConsoleLine&);
};

constexpr ConsoleCommand kCommands[] = {
    {"new", NewGame},
    {"fen", SetFen},
    {"quit", Quit},
    {"mv", SearchWithLevel},
    {"go", SearchToDepth},
    {"an", SearchToDepth},
    {".", StopAndReport},
    {"bd", ShowBoardCommand},
    {"self", SelfPlay},
    {"get", GetTestPosition},
    {"pv", ConsolePv},
    {"trace", Trace},
    {"ev", ConsoleEval},
    {"sp", ConsoleStaticEval},
    {"lmr", ConsoleSearchParams},
    {"undo", TakeBack},
    {"[", TakeBack},
    {"]", Replay},
    {"load", Load},
    {"save", Save},
    {"jump", Jump},
    {"edit", Edit},
    {"book", ConsoleBook},
    {"tune", ConsoleTune},
    {"perft", ConsolePerft},
    {"swap", ConsoleSwap},
    {"set", ConsoleSet},
    {"move", MoveCommand},
};

}  // namespace

void SplitConsoleLine(const char* text, ConsoleLine* line) {
  line->text = text;
  for (auto& w : line->word) w[0] = '\0';
  const char* p = text;
  const char* const end = text + std::strlen(text);
  const char* const limit = end - text > kConsoleLineUsed ? text + kConsoleLineUsed : end;
  for (int n = 0; n < kConsoleWords; ++n) {
    while (p < limit && *p == ' ') ++p;
    if (p == limit) break;
    int len = 0;
    for (; p < limit && *p != ' '; ++p)
      if (len < kConsoleWordSize - 1) line->word[n][len++] = *p;
    line->word[n][len] = '\0';
  }
  line->side = CTD->pos.stm;
}

void BoardDisplay() {
  if (PBlock.show_eval) ShowEvalInfo();
  ShowBoard(&CTD->pos);
}

void StopSearchForChange() {
  selfplay = 0;
  RequestStop(kStopReportNoMove);
  WaitForIdlePool();
}

void AbandonConsoleSearch() {
  selfplay = 0;
  AbandonSearch();
  SearchData.mode = kModeIdle;
}

void ProcessConsole(const char* command) {
  ConsoleLine line;
  SplitConsoleLine(command, &line);
  for (const ConsoleCommand& c : kCommands) {
    if (std::strcmp(line.word[0], c.word) == 0) {
      c.run(line);
      return;
    }
  }
  EnterMove(line.word[0]);
}
