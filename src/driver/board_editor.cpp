#include "driver/board_editor.h"

#include <cstring>

#include "board/bitboard.h"
#include "driver/console_commands.h"
#include "driver/output.h"
#include "driver/text.h"
#include "platform/platform.h"
#include "search/records.h"

namespace {

constexpr const char* kHelpLines[] = {
    ".                    end edit",
    "#                    clear board",
    "w  Pa2 Pb2 Kc2       white, pieces",
    "b  Pa7 Pb7 Kc7       black, pieces",
};

// Piece kind of an editor letter in either case (0 for any other character).
int KindOfLetter(char c) {
  switch (c | 0x20) {
    case 'p': return kPawn;
    case 'n': return kKnight;
    case 'b': return kBishop;
    case 'r': return kRook;
    case 'q': return kQueen;
    case 'k': return kKing;
    default: return 0;
  }
}

void ClearBoard(Position* pos) {
  std::memset(pos->board, 0, sizeof pos->board);
  std::memset(pos->bb, 0, sizeof pos->bb);
  pos->mtl_sig[0] = pos->mtl_sig[1] = 0;
  pos->npm[0] = pos->npm[1] = 0;
  pos->castle = 15;
  pos->ep = kNoSquare;
  pos->cnt50 = 0;
}

// The square named by a word's second and third characters, or -1.
int WordSquare(const char* word) {
  if (word[0] == '\0' || word[1] < 'a' || word[1] > 'h' || word[2] < '1' || word[2] > '8') return -1;
  return (word[1] - 'a') + 8 * (word[2] - '1');
}

}  // namespace

int EditLine(BoardEdit* edit, const char* line) {
  char text[kEditLineSize];
  CopySpan(text, sizeof text, line, std::strcspn(line, "\n\r"));
  if (text[0] == '.') return 0;
  if (text[0] == '\0') return 1;
  Position* pos = &edit->pos;
  if (text[0] == '#') {
    ClearBoard(pos);
    edit->cleared = true;
  }

  // Words are separated by blanks and tabs; the first names the colour.
  const char* p = text;
  auto next_word = [&p](char* word) {
    while (IsBlank(*p)) ++p;
    std::size_t len = 0;
    for (; *p && !IsBlank(*p); ++p) word[len++] = *p;
    word[len] = '\0';
    return len > 0;
  };
  char word[kEditLineSize];
  if (!next_word(word) || (word[0] != 'w' && word[0] != 'b')) return 1;
  const int colour = word[0] == 'w' ? kWhite : kBlack;
  pos->stm = static_cast<u8>(colour);
  while (next_word(word)) {
    const int sq = WordSquare(word);
    if (sq < 0) break;  // the rest of the line is ignored
    if (const int code = pos->board[sq]) TakePiece(pos, code, sq);
    if (const int kind = KindOfLetter(word[0])) PutPiece(pos, PieceCode(colour, kind), sq);
  }
  return 1;
}

void FinishEdit(Position* pos) {
  DropUnbackedCastlingRights(pos);
  // A king placed and later replaced leaves its square behind: take the
  // squares from the placement itself.
  for (int c = 0; c < 2; ++c)
    if (pos->bb[c][kKing]) pos->ksq[c] = static_cast<u8>(Lsb(pos->bb[c][kKing]));
  // Edits can leave an en-passant square that no pawn could have passed.
  if (!EnPassantPossible(pos, pos->ep)) pos->ep = kNoSquare;
  ComputeKeys(pos, &pos->key, &pos->pawn_key);
}

void EditBoard() {
  StopSearchForChange();
  ShowMessage("\n\n");
  for (const char* help : kHelpLines) ShowMessage(help);

  BoardEdit edit{CTD->pos, false};
  char line[kEditLineSize];
  // The editor waits for each line; end of input ends it like a '.' line.
  while (ReadInputLine(line, sizeof line) && EditLine(&edit, line)) {
  }

  FinishEdit(&edit.pos);
  if (!IsPlayable(&edit.pos)) {
    ShowMessage(
        "Illegal position - edit ignored: each side needs one king, no pawn may stand on the first or last rank, "
        "and the side not to move may not be in check");
  } else {
    ThreadRecord* game = CTD;
    game->pos = edit.pos;
    game->pos.owner = game;
    game->undo[0] = UndoEntry{};
    game->undo[1] = UndoEntry{};
    game->game_ply = 0;
    if (edit.cleared) {
      game->cur_ply = 1;
      game->last_move = 0;
    }
  }
  ShowBoard(&CTD->pos);
}
