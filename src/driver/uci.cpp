#include "driver/uci.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "driver/input.h"
#include "driver/option_listing.h"
#include "driver/option_setter.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/pool_wait.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "search/params.h"
#include "search/records.h"
#include "search/transposition.h"

u8 uci_debug = 1;

namespace {

// A fixed time per move long enough to never end a depth, node or infinite search.
constexpr double kNoTimeLimit = 10000000.0;
// Largest node limit taken from "go nodes" (the threads' own "no limit" value).
constexpr long long kMaxNodeLimit = 1LL << 62;
// Largest "movestogo" the time control keeps (its 16-bit count).
constexpr long kMaxMovesToGo = INT16_MAX;
// A command copied to the log as "CMD: ..." keeps at most 4999 characters.
constexpr int kLogCommandSize = 5000;

// Set when the last "position" named a placement that was refused: there is
// no position of the interface's to search until the next one is accepted.
bool position_refused = false;

// Text right after a keyword and the one character that follows it; the
// keyword's end when it closes the text.
const char* AfterKeyword(const char* keyword_at, std::size_t keyword_len) {
  const char* p = keyword_at + keyword_len;
  return *p ? p + 1 : p;
}

// The word that follows `keyword` in `text`, or nullptr when the keyword is absent.
const char* KeywordValue(const char* text, const char* keyword) {
  const char* at = std::strstr(text, keyword);
  return at ? GetToken(AfterKeyword(at, std::strlen(keyword))) : nullptr;
}

// Milliseconds as seconds; what is no finite number reads as 0.
double ReadSeconds(const char* token) { return ReadDouble(token) / 1000.0; }

void Identify() {
  PBlock.uci_mode = 1;
  ShowMessageF("id name %s", kEngineName);
  ShowMessageF("id author %s", kEngineAuthor);
  ShowOptionList();
  ShowMessage("uciok");
}

void SetOption(const char* rest) {
  char name[101] = "";
  char value[201] = "";
  const char* name_at = std::strstr(rest, "name");
  const char* value_at = std::strstr(rest, "value");
  if (name_at && (!value_at || name_at < value_at)) {
    // The name runs up to "value", or to the end of the line when there is
    // none (a button is pressed by its name alone); blanks around it go.
    const char* n = AfterKeyword(name_at, 4);
    while (*n == ' ') ++n;
    const char* end = value_at ? value_at : n + std::strlen(n);
    while (end > n && end[-1] == ' ') --end;
    if (end > n) CopySpan(name, sizeof name, n, static_cast<std::size_t>(end - n));
    if (value_at) {
      const char* v = AfterKeyword(value_at, 5);
      while (*v == ' ') ++v;
      CopyTruncated(value, v);
    }
  }
  UCI_SetOption(name, value);
  DefaultPersonality = Personality;
  Personality.params_changed = 1;
}

void NewGame() {
  AbandonSearch();
  SearchRecord& sd = SearchData;
  sd.tc_moves = 0;
  sd.increment = 0;
  sd.tc_time = 60.0;
  sd.time_left[0] = sd.time_left[1] = 60.0;
  CTD->game_ply = 0;
  CTD->undo[0].move = 0;
  HashClear();
  sd.hash_age = 0;
}

// The move a coordinate word names ("e2e4", "e7e8q"), or 0 when the word
// does not name two squares of the board.
Move ParseCoordinateMove(const char* word, std::size_t len) {
  if (len != 4 && len != 5) return kNullMove;
  for (int i = 0; i < 4; i += 2)
    if (word[i] < 'a' || word[i] > 'h' || word[i + 1] < '1' || word[i + 1] > '8') return kNullMove;
  const int from = (word[0] - 'a') + 8 * (word[1] - '1');
  const int to = (word[2] - 'a') + 8 * (word[3] - '1');
  u16 promo = 0;
  if (len == 5) {
    switch (word[4]) {
      case 'q': promo = kPromoQueen; break;
      case 'n': promo = kPromoKnight; break;
      case 'b': promo = kPromoBishop; break;
      case 'r': promo = kPromoRook; break;
      default: break;
    }
  }
  return MakeMoveCode(from, to, promo);
}

// Plays the words of a "moves" list on the game position; the first word
// that is no legal move ends the list with one line.
void PlayMoveList(const char* text) {
  Position* pos = &CTD->pos;
  while (*text) {
    while (*text == ' ') ++text;
    std::size_t len = 0;
    while (text[len] && text[len] != ' ') ++len;
    if (len == 0) break;
    const Move move = ParseCoordinateMove(text, len);
    if (move == kNullMove || !IsLegalMove(pos, move)) {
      char word[33];
      CopySpan(word, sizeof word, text, len);
      ShowStatus("illegal move in position command: %s (the moves from here on are ignored)", word);
      break;
    }
    if (!MakeGameMove(pos, move)) break;
    text += len;
  }
}

void SetGamePosition(const char* rest) {
  static char text[kCommandSize];
  CopyTruncated(text, rest);
  const char* moves = nullptr;
  if (char* at = std::strstr(text, "moves")) {
    moves = AfterKeyword(at, 5);
    *(at > text ? at - 1 : at) = '\0';
  }
  int result;
  if (std::strstr(text, "startpos")) {
    result = SetPosition(&CTD->pos, fen_opn);
  } else if (const char* fen = std::strstr(text, "fen")) {
    // The board reader passes over the white space before the board.
    result = SetPosition(&CTD->pos, AfterKeyword(fen, 3));
  } else {
    return;
  }
  // A refused placement keeps the previous position; its moves do not belong there.
  position_refused = result == -2;
  if (moves && !position_refused) PlayMoveList(moves);
  CTD->undo[CTD->game_ply].move = 0;
}

// A "go" after a refused position: the position kept from before is not the
// interface's, so nothing is searched and the answer is the null move.  The
// search this "go" abandoned gets no answer, as after any "go": a later
// "stop" has nothing to report.
void AnswerRefusedPosition() {
  SearchData.mode = kModeIdle;
  ShowMessage("info string the last position was refused: no search until a position is accepted");
  ShowMessage("bestmove 0000");
}

void Go(const char* rest) {
  AbandonSearch();
  SearchRecord& sd = SearchData;
  sd.tc_moves = 0;
  const int stm = CTD->pos.stm;
  if (const char* v = KeywordValue(rest, "wtime")) sd.time_left[kWhite] = std::fmax(0.0, ReadSeconds(v));
  if (const char* v = KeywordValue(rest, "btime")) sd.time_left[kBlack] = std::fmax(0.0, ReadSeconds(v));
  if (const char* v = KeywordValue(rest, "winc"); v && stm == kWhite) sd.increment = ReadSeconds(v);
  if (const char* v = KeywordValue(rest, "binc"); v && stm == kBlack) sd.increment = ReadSeconds(v);
  if (const char* v = KeywordValue(rest, "movestogo")) {
    sd.tc_moves = 40;
    sd.movestogo = static_cast<i16>(std::clamp(ReadInteger(v), 0L, kMaxMovesToGo));
    sd.depth_limit = kMaxDepth;
    sd.node_limit = 0;
  }
  if (const char* v = KeywordValue(rest, "depth")) {
    const long d = std::strtol(v, nullptr, 10);
    sd.depth_limit = static_cast<i8>(d > kMaxDepth ? kMaxDepth : d < 1 ? 1 : d);
    sd.tc_moves = 1;
    sd.tc_time = kNoTimeLimit;
  }
  if (const char* v = KeywordValue(rest, "nodes")) {
    long long n = std::strtoll(v, nullptr, 10);
    n = n < 0 ? 0 : n > kMaxNodeLimit ? kMaxNodeLimit : n;
    // A jitter of -3.9 % to +4 %, so repeated games at a node limit differ;
    // n * j / 1000 computed without overflow.
    const long long j = 40 - (std::rand() % 80);
    sd.node_limit = static_cast<u64>(n + (n / 1000) * j + (n % 1000) * j / 1000);
    sd.tc_moves = 1;
    sd.tc_time = kNoTimeLimit;
  }
  if (const char* v = KeywordValue(rest, "movetime")) {
    sd.tc_time = ReadSeconds(v);
    sd.tc_moves = 1;
    sd.increment = 0;
  }
  sd.infinite = 0;
  if (std::strstr(rest, "infinite")) {
    sd.increment = 0;
    sd.node_limit = 0;
    sd.depth_limit = kMaxDepth;
    sd.tc_moves = 1;
    sd.tc_time = kNoTimeLimit;
    sd.infinite = 1;  // the result waits for "stop"
  }
  if (position_refused) {
    AnswerRefusedPosition();
    return;
  }
  sd.mode = std::strstr(rest, "ponder") ? kModePonderRequest : kModeGo;
}

void Stop() {
  if (SearchData.mode != kModeIdle) SearchData.mode = kModeSearching;
  SearchData.stop = kStopReport;
  WaitForIdlePool();
}

void Quit() {
  AbandonSearch();
  PBlock.quit = 1;
}

}  // namespace

void RefuseUciPosition() {
  AbandonSearch();
  position_refused = true;
}

void ProcessUCI(const char* command) {
  if (command[0] == '\0' || command[0] == '\n') return;
  if (uci_debug) {
    // The log keeps the head of a long command.
    char note[kLogCommandSize];
    std::snprintf(note, sizeof note, "CMD: %s", command);
    LogLine(note);
  }

  const char* start = command;
  while (*start == ' ') ++start;
  char word[kTokenSize];
  CopyTruncated(word, GetToken(start));
  const char* rest = AfterKeyword(start, std::strlen(word));

  if (std::strcmp(word, "uci") == 0) Identify();
  if (std::strcmp(word, "isready") == 0) ShowMessage("readyok");
  if (std::strcmp(word, "setoption") == 0) SetOption(rest);
  if (std::strcmp(word, "debug") == 0) uci_debug = 1;
  if (std::strcmp(word, "_show") == 0) ShowSearchParams();
  if (std::strcmp(word, "ucinewgame") == 0) NewGame();
  if (std::strcmp(word, "position") == 0) {
    // The game record is what the next search copies: never change it under one.
    AbandonSearch();
    SetGamePosition(rest);
  }
  if (std::strcmp(word, "go") == 0) Go(rest);
  if (std::strcmp(word, "ponderhit") == 0 && SearchData.mode == kModePondering) SearchData.mode = kModeSearching;
  if (std::strcmp(word, "stop") == 0) Stop();
  if (std::strcmp(word, "quit") == 0) Quit();
}
