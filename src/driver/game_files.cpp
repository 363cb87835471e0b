#include "driver/game_files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/console_commands.h"
#include "driver/game_record_copy.h"
#include "driver/output.h"
#include "driver/text.h"
#include "search/records.h"
#include "search/transposition.h"
#include "tools/epd_record.h"
#include "tools/pgn_lines.h"
#include "tools/pgn_result.h"
#include "tools/tool_files.h"

namespace {

constexpr int kWordSize = 1023;    // characters of a word collected (its first 1022)
constexpr int kFenSize = 1023;     // characters of a FEN tag's value kept (1022)
constexpr int kMoveWordSize = 33;  // at most 32 characters of a word are read
constexpr int kMaxGameNumber = 1000;
constexpr int kMovesPerSavedLine = 11;
constexpr char kFenTag[] = "[FEN";
constexpr char kTestFile[] = "test.epd";
constexpr int kKeySize = 80;      // 79 characters and a terminator
constexpr int kRecordSize = 255;  // a line of at most 254 characters

// Reads the move text of the selected game, word by word.
class MoveTextReader {
 public:
  // Feeds one logical line (pgn_lines.h): a tag line, or a movetext line
  // whose end ends its last word; false once the reading ends: at a move
  // that could not be read or made, or at a tag line once the game's
  // movetext has begun, with a move or its game-end token (the next game's
  // tag section, which a game whose Event tag is lost would otherwise run
  // into, also after a game of no moves).  Before that a tag line ends
  // nothing: a comment or a glyph between two tag lines costs no move.
  bool Line(const PgnLine& pgn_line) {
    if (pgn_line.tag) {
      if (moves_made_ > 0 || ended_) return false;
      Tag(pgn_line.text.data());
      return true;
    }
    const std::string_view line = pgn_line.text;
    // A "[%...]" command line outside a comment is passed over as a tag
    // line would be; blanks and tabs that indent it are layout.
    if (comment_depth_ == 0 && *SkipBlanks(line.data()) == '[') return true;
    for (const char c : line) {
      if (c == '\0') break;  // the rest of a line after a NUL is not read
      if (c == '{') {
        // A brace is a token of its own: it ends the word before it.
        if (comment_depth_++ == 0 && !EndWord()) return false;
      } else if (c == '}') {
        if (comment_depth_ > 0) --comment_depth_;
        else if (!EndWord()) return false;
      } else if (comment_depth_ > 0) {
        // inside a comment
      } else if (IsBlank(c) || c == '\r') {
        if (!EndWord()) return false;
      } else if (word_len_ < sizeof word_ - 1) {
        word_[word_len_++] = c;
      }
    }
    // A line that ends outside every comment ends its last word too.
    return comment_depth_ > 0 || EndWord();
  }

 private:
  // The FEN tag gives the start position, as long as no move has been made.
  void Tag(const char* line) {
    // "[FEN", blanks or tabs, and the quoted position.
    const std::size_t n = sizeof kFenTag - 1;
    if (moves_made_ > 0 || std::strncmp(line, kFenTag, n) != 0 || !IsBlank(line[n])) return;
    const char* quote = SkipBlanks(line + n);
    if (*quote != '"') return;
    char fen[kFenSize];
    CopyTruncated(fen, quote + 1);
    fen[std::strcspn(fen, "\"")] = '\0';
    SetPosition(&CTD->pos, fen);
  }

  bool EndWord() {
    word_[word_len_] = '\0';
    const char* text = word_;
    if (IsGameEndToken(std::string_view(word_, word_len_))) ended_ = true;
    word_len_ = 0;
    while (*text && !std::isalpha(static_cast<unsigned char>(*text))) ++text;
    if (!*text) return true;  // move numbers, results, glyphs
    char move_text[kMoveWordSize];
    CopyTruncated(move_text, text);
    // The mate sign and suffix annotations ("Qxf7#", "e4!?") are no part of
    // the move the reader matches.
    move_text[std::strcspn(move_text, "#!?")] = '\0';
    Move move = kNullMove;
    if (!IsValidMove(move_text, &move)) {
      ShowMessageF("can't parse move '%s'", move_text);
      return false;
    }
    if (!MakeGameMove(&CTD->pos, move)) return false;
    ++moves_made_;
    return true;
  }

  int comment_depth_ = 0;
  char word_[kWordSize] = {};
  std::size_t word_len_ = 0;
  int moves_made_ = 0;
  bool ended_ = false;  // the game's game-end token has been read
};

// Replays the selected game of an open PGN file on the game position.
void ReplayGame(std::FILE* file, const char* name, const char* selector) {
  const char* text = nullptr;
  long wanted = 1;
  if (std::isdigit(static_cast<unsigned char>(selector[0]))) {
    wanted = std::strtol(selector, nullptr, 10);
    if (wanted < 1 || wanted > kMaxGameNumber) wanted = 1;
  } else if (selector[0]) {
    text = selector;
    wanted = -1;  // known once the text is found
  }

  MoveTextReader reader;
  long games = 0;
  PgnLineReader lines(file);
  PgnLine line;
  while (lines.Next(line)) {
    if (line.tag && FindWordThenBlank(line.text.data(), "[Event")) ++games;
    if (wanted < 0) {
      if (line.text.find(text) == std::string_view::npos) continue;
      wanted = games;
    }
    if (games != wanted) continue;
    if (!reader.Line(line)) break;
  }
  lines.Failed(name);
}

// The first record of "test.epd" that carries the key, without its line
// end; empty when the file (said on a line of its own) or the record is
// missing.
void FindTestRecord(const char* id, char* record) {
  record[0] = '\0';
  FileHandle file = OpenInputFile(kTestFile, "EPD");
  if (!file) return;
  // The key: "id", blanks or tabs (as EPD records separate an opcode from
  // its operand), and the id in quotes; the id keeps what fits in a key of
  // 79 characters.
  char quoted[kKeySize];
  std::snprintf(quoted, sizeof quoted, "\"%.74s\"", id);
  char text[kRecordSize];
  // A longer record is cut and the rest of its line dropped, so a key in
  // that rest cannot select it.
  for (bool first = true; ReadBoundedLine(file.get(), text, sizeof text); first = false) {
    if (first) DropByteOrderMark(text);
    if (IsSkippedEpdLine(text, ";")) continue;
    if (!FindWordThenText(text, "id", quoted)) continue;
    text[std::strcspn(text, "\n")] = '\0';
    CopyTruncated(record, kRecordSize, text);
    return;
  }
  InputFailed(file.get(), kTestFile, "EPD");
}

}  // namespace

void LoadTestPosition(const char* id) {
  StopSearchForChange();
  char record[kRecordSize];
  FindTestRecord(id, record);
  ShowMessage(record);
  if (std::strlen(record) > 8) {
    char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], epd_id[kEpdId], ce[kEpdCe], c0[kEpdC0];
    Parse_EPD(record, fen, bm, am, epd_id, ce, c0);
    SetPosition(&CTD->pos, fen);
  }
  ShowBoard(&CTD->pos);
  HashClear();
}

void LoadGame(const char* file, const char* selector) {
  ShowMessageF("loading %s, tag %s\n", file, selector);
  FileHandle in = OpenInputFile(file, "PGN");
  if (in) {
    StopSearchForChange();
    SetPosition(&CTD->pos, fen_opn);
    ReplayGame(in.get(), file, selector);
    // Nothing lies beyond the loaded moves for "]" and "jump".
    CTD->undo[CTD->game_ply].move = kNullMove;
    ShowBoard(&CTD->pos);
  }
  SearchData.time_left[0] = SearchData.time_left[1] = SearchData.tc_time;
}

void SaveGame() {
  OutputFile out(kSavedGamesFile, Writer::kSavedGames);
  if (!out) return;
  ThreadRecordPtr copy = CopyGameRecord();
  if (!copy) return;
  Position* pos = &copy->pos;
  const int n = copy->game_ply;
  while (copy->game_ply > 0) UnmakeMove(pos);

  out.Print("[Event \"Unknown\"]\n");
  char start[128];
  MakeEPD(pos, start);
  if (std::strcmp(start, fen_opn) != 0) out.Print("[SetUp \"1\"]\n[FEN \"%s %d 1\"]\n", start, pos->cnt50);
  for (int i = 0; i < n; ++i) {
    const Move move = copy->undo[copy->game_ply].move;
    char text[16];
    UnambiguousMoveText(pos, move, text);
    out.Print("%s ", text);
    MakeMove(pos, move);
    if ((i + 1) % kMovesPerSavedLine == 0) out.Print("\n");
  }
  out.Print("\n\n");
  out.Close();
}
