#include "tools/pgn_scanner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/options.h"
#include "driver/text.h"
#include "platform/bitops.h"
#include "search/records.h"
#include "tools/pgn_lines.h"
#include "tools/pgn_result.h"
#include "tools/tool_files.h"

namespace {

constexpr std::size_t kCommentRoom = 3999;     // comment text kept per move
constexpr std::size_t kCommentExamined = 511;  // of which the score reader looks at

i16 ClampScore(long long v) { return static_cast<i16>(std::clamp<long long>(v, -32768, 32767)); }

// Pawns written as a decimal ("+0.35", "-12", "1.239") in centipawns,
// truncated toward zero.  The digits are read exactly, so 0.29 gives 29
// (a binary floating-point product would give 28.999... and truncate to 28).
// A word without a digit ("n/a", "/12") is no score, not 0, and so is one
// whose number goes on with other text ("1e3", "0.35s"): that text changes
// what the digits say.
std::optional<long long> Centipawns(const char* s) {
  while (IsBlank(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  const char* digits = s;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = std::min(v * 10 + (*s - '0'), 1000000LL);
  bool any_digit = s > digits;
  v *= 100;
  if (*s == '.') {
    ++s;
    any_digit = any_digit || (*s >= '0' && *s <= '9');
    for (int scale = 10; scale > 0 && *s >= '0' && *s <= '9'; scale /= 10, ++s) v += (*s - '0') * scale;
    while (*s >= '0' && *s <= '9') ++s;
  }
  if (!any_digit || *s != '\0') return std::nullopt;
  return negative ? -v : v;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Four FEN fields of the game position.
void GameEpd(char* buf) { MakeEPD(&CTD->pos, buf); }

// The whole record "<fen> <opcode> <move>;": a test position that reads
// back with its move.
std::string EpdText(const char* fen, const char* opcode, const char* move) {
  return std::string(fen) + " " + opcode + " " + move + ";";
}

// Mode 1: the annotated listing; moves whose opponent's score jumps after
// them are marked " ? " (with an "am" record) and the move that follows
// them " ! " (with a "bm" record, also written to second_out).
void WriteListing(OutputFile& out, OutputFile& second_out, const PgnMove* moves, int count) {
  Position* pos = &CTD->pos;
  bool marked = false;
  for (int i = 0; i < count; ++i) {
    Move move;
    if (!IsValidMove(moves[i].text, &move)) break;
    char fen[128];
    GameEpd(fen);
    char prefix[16];
    if (i % 2 == 0)
      std::snprintf(prefix, sizeof prefix, "%3d. ", i / 2 + 1);
    else
      std::snprintf(prefix, sizeof prefix, "     ");
    const int score = moves[i].score;
    const int shown = i % 2 ? -score : score;

    std::string comment;
    if (score >= -9999) {
      char shown_text[32];
      std::snprintf(shown_text, sizeof shown_text, "%6.2f", shown * 0.01);
      comment = shown_text;
      if (marked) {
        const std::string text = EpdText(fen, "bm", moves[i].text);
        comment += " ! " + text;
        second_out.Print("%s\n", text.c_str());
      }
    }
    bool bad = false;
    if (i > 12 && i < count - 10) {
      const int p = moves[i - 1].score;
      const int q = moves[i + 7].score;
      if (p >= -999 && p <= 249 && q >= -999) {
        const int d = std::abs(p) / 10;
        bad = moves[i + 1].score - p > d + 30 && moves[i + 3].score - p > d + 30 && q - p > d + 50;
      }
    }
    if (bad) comment += " ? " + EpdText(fen, "am", moves[i].text);
    marked = bad;
    out.Print("%s %-6s  {%s}\n", prefix, moves[i].text, comment.c_str());
    MakeMove(pos, move);
  }
  out.Print("\n");
}

// Mode 2: quiet positions from ply 16 on, labelled with the game result.
int WriteTraining(OutputFile& out, const PgnMove* moves, int count, int result) {
  Position* pos = &CTD->pos;
  const double white_result = result == 0 ? 1.0 : result == 1 ? 0.0 : 0.5;
  int written = 0;
  for (int i = 0; i < count - 6 && i <= 220; ++i) {
    Move move;
    if (!IsValidMove(moves[i].text, &move)) break;
    const int s = moves[i].score;
    if (i >= 16 && pos->cnt50 <= 20 && s >= -4999 && s <= 4999 && !InCheck(pos, pos->stm)) {
      char fen[128];
      GameEpd(fen);
      out.Print("%s bm %s; ce %d; gr %0.1f;\n", fen, moves[i].text, s, pos->stm ? 1.0 - white_result : white_result);
      ++written;
    }
    MakeMove(pos, move);
  }
  return written;
}

// Mode 3: positions from the start until a score leaves +-500.
int WriteScored(OutputFile& out, const PgnMove* moves, int count) {
  Position* pos = &CTD->pos;
  int written = 0;
  for (int i = 0; i < count; ++i) {
    Move move;
    if (!IsValidMove(moves[i].text, &move)) break;
    const int s = moves[i].score;
    if (i <= 200 && !InCheck(pos, pos->stm)) {
      char fen[128];
      GameEpd(fen);
      out.Print("%s bm %s; ce %d;\n", fen, moves[i].text, s);
      ++written;
    }
    MakeMove(pos, move);
    if (std::abs(s) > 500) break;
  }
  return written;
}

// Mode 4: rook and pawn against rook, labelled with the result for the side to move.
int WriteRookEndings(OutputFile& out, const PgnMove* moves, int count, int result) {
  Position* pos = &CTD->pos;
  int written = 0;
  for (int i = 0; i < count; ++i) {
    Move move;
    if (!IsValidMove(moves[i].text, &move)) break;
    if (pos->npm[0] == 5 && pos->npm[1] == 5 && PopCount(pos->bb[0][kPawn] | pos->bb[1][kPawn]) == 1) {
      const double won = result == 2 ? 0.5 : (result == 0) == (pos->stm == kWhite) ? 1.0 : 0.0;
      char fen[128];
      GameEpd(fen);
      out.Print("%s bm %s; ce %d; tune %0.5f;\n", fen, moves[i].text, moves[i].score, won);
      ++written;
    }
    MakeMove(pos, move);
  }
  return written;
}

// The stream state of a scan: the current game's moves, the comment being
// gathered, and the counters.
struct Scan {
  OutputFile* main_out = nullptr;
  OutputFile* second_out = nullptr;
  int mode = 0;
  PgnMove moves[kMaxGameMoves];
  int count = 0;
  bool token_dropped = false;  // the last move token did not fit the game's list
  int result = 2;
  int depth = 0;
  char comment[kCommentRoom + 1];
  std::size_t comment_len = 0;
  bool skip = false;
  int games = 0;
  int positions = 0;

  void ClearComment() {
    comment_len = 0;
    comment[0] = '\0';
  }

  void FlushGame() {
    if (count == 0) return;
    int written = 0;
    ProcessGame(*main_out, second_out, moves, count, mode, result, &written);
    positions += written;
  }

  // A tag line ends the game before it, and with it any comment that game
  // left open (a tag line never stands inside a sound comment), also when
  // the game recorded no move: a comment opened before its first move must
  // not swallow the next game.
  void TagLine(std::string_view line) {
    FlushGame();
    ClearComment();
    depth = 0;
    if (mode == 1) {
      main_out->Print("%s\n", line.data());
      if (FindWordThenBlank(line.data(), "Round")) main_out->Print("[Tag \"game_%d\"]\n", games);
    }
    // A tag's name is followed by a blank or a tab.
    auto has_tag = [&line](const char* name) { return FindWordThenBlank(line.data(), name) != nullptr; };
    auto has = [&line](const char* text) { return line.find(text) != std::string_view::npos; };
    if (has_tag("Event")) {
      ++games;
      if (games % 100 == 0) std::printf("game %d\n", games);
      skip = false;
    } else if (has_tag("White") || has_tag("Black")) {
    } else if (has_tag("Result")) {
      const std::size_t open = line.find('"');
      const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
      const std::string_view value = open == std::string_view::npos ? line : line.substr(open + 1, close - open - 1);
      const PgnResult found = FindPgnResult(value);
      result = found == PgnResult::kWhiteWins ? 0 : found == PgnResult::kBlackWins ? 1 : 2;
    } else if (has("unterminated") || has("time forfeit") || has("abandoned")) {
      skip = true;
    }
    count = 0;
    token_dropped = false;
  }

  // A closing brace: the comment's score goes to the move before it.
  void EndComment() {
    if (count > 0 && !token_dropped) {
      char text[kCommentExamined + 1];
      CopySpan(text, sizeof text, comment, comment_len);
      moves[count - 1].score = CommentScore(text, count % 2 == 0);
    }
  }

  // One movetext line; its end separates tokens and is a blank in a comment.
  // A move token runs to the next blank, tab or brace: a brace is a token
  // of its own, so "e4{+0.20/9}e5" reads as "e4 {+0.20/9} e5".
  void MoveText(std::string_view line) {
    const char* s = line.data();
    const char* end = s + line.size();
    while (s <= end) {
      const char c = s < end ? *s : '\n';
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        // A stray closing brace outside any comment is ignored.
        if (depth > 0 && --depth == 0) EndComment();
      } else if (depth > 0) {
        if (comment_len < kCommentRoom) {
          comment[comment_len++] = c == '\n' ? ' ' : c;
          comment[comment_len] = '\0';
        }
      } else if (IsLetter(c)) {
        const char* t = s;
        while (s < end && !IsBlank(*s) && *s != '{' && *s != '}' && *s != '\0') ++s;
        token_dropped = count >= kMaxGameMoves;
        if (!token_dropped) {
          PgnMove& m = moves[count++];
          CopySpan(m.text, sizeof m.text, t, static_cast<std::size_t>(s - t));
          m.score = kNoComment;
        }
        ClearComment();
        continue;
      }
      ++s;
    }
  }
};

}  // namespace

i16 CommentScore(const char* comment, bool black_moved) {
  if (std::strstr(comment, "book")) return 0;
  if (const char* eval = FindWordThenBlank(comment, "eval")) {
    // The number after the blanks and tabs behind the word, however many.
    const char* v = SkipBlanks(eval + 4);
    const std::size_t n = std::strcspn(v, ",");
    if (n == 0) return kNoScore;
    char number[32];
    CopySpan(number, sizeof number, v, n);
    // A text without digits ("eval draw,") is no score, not 0, nor is one
    // whose digits go on with more than layout ("eval 0.35,", "eval 1e3,").
    char* end = nullptr;
    const long long read = std::strtoll(number, &end, 10);
    if (end == number || *SkipBlanks(end) != '\0') return kNoScore;
    const long long x = std::clamp<long long>(read, -100000, 100000);
    return ClampScore(black_moved ? -x : x);
  }
  if (const char* slash = std::strchr(comment, '/')) {
    const char* w = slash;
    while (w > comment && !IsBlank(w[-1])) --w;
    const std::string word(w, slash);
    if (word.find("-M") != std::string::npos) return -9000;
    if (word.find("+M") != std::string::npos) return 9000;
    const std::optional<long long> pawns = Centipawns(word.c_str());
    return pawns ? ClampScore(*pawns) : kNoScore;
  }
  return kNoScore;
}

void ProcessGame(OutputFile& main_out, OutputFile* second_out, const PgnMove* moves, int count, int mode,
                 int result, int* positions) {
  SetPosition(&CTD->pos, fen_opn);
  *positions = 0;
  switch (mode) {
    case 1:
      if (second_out) WriteListing(main_out, *second_out, moves, count);
      break;
    case 2:
      *positions = WriteTraining(main_out, moves, count, result);
      break;
    case 3:
      *positions = WriteScored(main_out, moves, count);
      break;
    case 4:
      *positions = WriteRookEndings(main_out, moves, count, result);
      break;
    default:
      break;
  }
}

int Scan_PGN_File(const char* path, int mode) {
  if (mode < 1 || mode > 4) return 0;
  const char* main_name = mode == 1 ? "tmp.pgn" : "tmp.epd";
  FileHandle in = OpenInputFile(path, "PGN");
  if (!in) return 1;
  // Only the listing mode writes refutations; the other modes leave an
  // earlier "tmpX.epd" alone.
  if (mode == 1 ? InputIsOutput(path, {main_name, "tmpX.epd"}) : InputIsOutput(path, {main_name})) return 1;
  OutputFile main_out(main_name, Writer::kJobOutput);
  if (!main_out) return 1;
  std::optional<OutputFile> second_out;
  if (mode == 1) {
    second_out.emplace("tmpX.epd", Writer::kJobOutput);
    if (!*second_out) return 1;
  }
  Personality.Log = 0;

  auto scan = std::make_unique<Scan>();
  scan->main_out = &main_out;
  scan->second_out = second_out ? &*second_out : nullptr;
  scan->mode = mode;
  scan->ClearComment();

  // A write that failed ends the scan: what follows could not be kept.
  auto writing = [&] { return static_cast<bool>(main_out) && (!second_out || static_cast<bool>(*second_out)); };
  PgnLineReader lines(in.get());
  PgnLine line;
  while (writing() && lines.Next(line)) {
    if (line.tag) {
      scan->TagLine(line.text);
    } else if (!scan->skip && !(scan->depth == 0 && *SkipBlanks(line.text.data()) == '[')) {
      // A "[%...]" command line outside a comment is passed over, as the
      // book builder and "load" pass it over.
      scan->MoveText(line.text);
    }
  }
  if (writing()) {
    scan->FlushGame();
    main_out.Print("\n");
  }
  const bool read = !lines.Failed(path);
  bool written = main_out.Close();
  if (second_out && !second_out->Close()) written = false;
  std::printf("games= %d, positions= %d\n", scan->games, scan->positions);
  return read && written ? 0 : 1;
}
