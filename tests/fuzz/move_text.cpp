// Move text: the move reader IsValidMove, the written forms of GenMoveStrings,
// and the moves of a UCI "position" line.
//
// The input's first line is a FEN (the start position when it is refused),
// the rest a list of move words.  Each word goes to IsValidMove on the game
// position: a word it accepts must name a legal move, which is then made.
// At the end every legal move's coordinate form must read back as exactly
// that move, and taking every move back must restore the first position.
// Then the same FEN and every word of the input go to the UCI interpreter as
// one "position" line of up to the longest line the input reader hands over
// whole (1 MiB: the move list of a game of some 200,000 plies), and the game
// record it leaves must hold only legal moves (CheckGameRecord).
#include <cstdint>
#include <cstring>
#include <string>

#include "../support/position_checks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "driver/uci.h"
#include "platform/input_lines.h"
#include "fuzz_support.h"

namespace {

// Keeps the move reader's work bounded, and the game within its history, so
// that every accepted move can be taken back; later words go to the
// "position" line alone.
constexpr int kMaxWords = 400;

void CheckCoordinateForms(Position* pos) {
  MoveEntry list[kMaxPseudoMoves];
  const MoveEntry* end = GenerateLegalMoves(pos, list);
  for (const MoveEntry* e = list; e < end; ++e) {
    char s[4][16];
    GenMoveStrings(pos, e->move, s[0], s[1], s[2], s[3]);
    Move read = kNullMove;
    FuzzCheck(IsValidMove(s[0], &read) == 1 && read == e->move, "the written move %s reads back as %04x, not %04x",
              s[0], read, e->move);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  const std::string text = InputText(data, size);
  const std::string fen(FirstLine(text));
  const bool fen_used = SetGameFen(fen.c_str());
  Position* pos = &CTD->pos;
  const Position start = *pos;

  std::string words;
  std::string_view rest = AfterFirstLine(text);
  for (int n = 0; !rest.empty(); ++n) {
    const std::size_t begin = rest.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    const std::size_t len = std::min(rest.find_first_of(" \t\r\n"), rest.size());
    const std::string word(rest.substr(0, len));
    rest.remove_prefix(len);
    words += word + " ";
    if (n >= kMaxWords) continue;

    // Room for the reader's normalisation, which may add one character.
    std::string buffer = word + '\0';
    Move move = kNullMove;
    if (!IsValidMove(buffer.data(), &move)) continue;
    FuzzCheck(IsLegalMove(pos, move), "IsValidMove accepts '%s' as %04x, which is not legal", word.c_str(), move);
    if (!MakeGameMove(pos, move)) break;
    CheckPosition(pos, "after an accepted move");
  }
  CheckCoordinateForms(pos);
  while (CTD->game_ply > 0) UnmakeMove(pos);
  FuzzCheck(SamePosition(start, *pos), "taking back the accepted moves does not restore the first position");

  const std::string line = "position " + (fen_used ? "fen " + fen : std::string("startpos")) + " moves " + words;
  ProcessUCI(line.substr(0, kInputLineMax).c_str());
  CheckGameRecord(CTD, "after the position line");
  return 0;
}
