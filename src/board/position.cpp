#include "board/position.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "driver/output.h"
#include "driver/text.h"
#include "platform/bitops.h"
#include "search/records.h"

const u8 csbits[64] = {
    2, 0, 0, 0, 3, 0, 0, 1,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    8, 0, 0, 0, 12, 0, 0, 4,
};

namespace {

int PieceFromLetter(char c) {
  for (int code = 1; code < 15; ++code)
    if (kPieceLetters[code] == c && c != ' ') return code;
  return 0;
}

// A placement the engine can play from: one king per colour, no pawn on the
// first or last rank, no kind counted past its four signature bits, and the
// side not to move not in check (its king could be taken; kings standing
// next to each other are the plainest case).
bool Playable(const Position& p) {
  for (int c = 0; c < 2; ++c) {
    if (PopCount(p.bb[c][kKing]) != 1) return false;
    if (p.bb[c][kPawn] & kBackRanks) return false;
    for (int k = kPawn; k <= kQueen; ++k)
      if (PopCount(p.bb[c][k]) > 15) return false;
  }
  return !InCheck(&p, p.stm ^ 1);
}

// The halfmove clock of a FEN: the field after the en-passant field, when it
// is a number, held within the fifty-move counter; 0 when there is none (EPD
// records carry operations there).
u8 ReadHalfmoveClock(const char* s) {
  while (IsBlank(*s)) ++s;
  int clock = 0;
  for (; *s >= '0' && *s <= '9'; ++s) clock = std::min(clock * 10 + (*s - '0'), 255);
  return static_cast<u8>(clock);
}

void ResetHistory(ThreadRecord* r) {
  if (!r) return;
  r->game_ply = 0;
  r->cur_ply = 1;
  r->last_move = 0;
  r->undo[0] = UndoEntry{};
  r->undo[1] = UndoEntry{};
}

}  // namespace

void DropUnbackedCastlingRights(Position* pos) {
  auto has = [pos](int sq, int code) { return pos->board[sq] == code; };
  if (!(has(4, PieceCode(kWhite, kKing)) && has(7, PieceCode(kWhite, kRook)))) pos->castle &= ~kCastleWK;
  if (!(has(4, PieceCode(kWhite, kKing)) && has(0, PieceCode(kWhite, kRook)))) pos->castle &= ~kCastleWQ;
  if (!(has(60, PieceCode(kBlack, kKing)) && has(63, PieceCode(kBlack, kRook)))) pos->castle &= ~kCastleBK;
  if (!(has(60, PieceCode(kBlack, kKing)) && has(56, PieceCode(kBlack, kRook)))) pos->castle &= ~kCastleBQ;
}

int IsPlayable(const Position* pos) { return Playable(*pos) ? 1 : 0; }

int EnPassantPossible(const Position* pos, int sq) {
  if (sq < 0 || sq >= 64) return 0;
  // White to move: a black pawn has just gone from sq + 8 to sq - 8.
  int up = pos->stm == kWhite ? 8 : -8;
  if (RankOf(sq) != (pos->stm == kWhite ? 5 : 2)) return 0;
  return pos->board[sq] == 0 && pos->board[sq + up] == 0 &&
         pos->board[sq - up] == PieceCode(pos->stm ^ 1, kPawn);
}

void ComputeKeys(const Position* pos, u64* key, u64* pawn_key) {
  u64 k = 0, pk = 0;
  for (int sq = 0; sq < 64; ++sq) {
    int code = pos->board[sq];
    if (!code) continue;
    k ^= ZobristKey(code, sq);
    if (PieceKind(code) == kPawn) pk ^= ZobristKey(code, sq);
  }
  if (pos->ep != kNoSquare) k ^= ZobristKey(0, pos->ep);
  k ^= ZobristKey(0, pos->castle);
  *key = (k & ~1ULL) | pos->stm;
  *pawn_key = pk;
}

int SetPosition(Position* pos, const char* text) {
  Position p{};
  p.owner = pos->owner;
  p.ep = kNoSquare;
  p.stm = pos->stm;
  const char* s = text;
  // The fields are separated by runs of blanks and tabs, as the protocol
  // allows between words, and white space before the board is passed over:
  // a GUI's or a file's spacing never shifts one field into the next.
  auto skip_blanks = [&s] {
    while (IsBlank(*s)) ++s;
  };
  skip_blanks();

  // Placement: rank 8 first; pieces beyond the board are ignored.
  int rank = 7, file = 0;
  for (; *s && !IsBlank(*s); ++s) {
    char c = *s;
    if (c == '/') {
      --rank;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
    } else if (int code = PieceFromLetter(c)) {
      if (rank >= 0 && file < 8) PutPiece(&p, code, rank * 8 + file);
      ++file;
    }
  }
  // Side: the first character of the next field; any other letter than 'w'
  // or 'b' keeps the side of the previous position.
  skip_blanks();
  if (*s == 'w') p.stm = 0;
  else if (*s == 'b') p.stm = 1;
  if (*s) ++s;
  // Castling rights.
  skip_blanks();
  for (; *s && !IsBlank(*s); ++s) {
    if (*s == 'K') p.castle |= kCastleWK;
    else if (*s == 'Q') p.castle |= kCastleWQ;
    else if (*s == 'k') p.castle |= kCastleBK;
    else if (*s == 'q') p.castle |= kCastleBQ;
  }
  // En passant: only a file letter with rank 3 or 6 names a square.
  skip_blanks();
  const char* ep_field = s;
  while (*s && !IsBlank(*s)) ++s;
  if (s - ep_field == 2 && ep_field[0] >= 'a' && ep_field[0] <= 'h' &&
      (ep_field[1] == '3' || ep_field[1] == '6'))
    p.ep = static_cast<u8>((ep_field[0] - 'a') + 8 * (ep_field[1] - '1'));
  // A square no pawn can have passed would let a capture there remove a
  // piece that is not a pawn: such a field means no en-passant square.
  if (p.ep != kNoSquare && !EnPassantPossible(&p, p.ep)) p.ep = kNoSquare;
  p.cnt50 = ReadHalfmoveClock(s);

  if (!Playable(p)) {
    char line[256];
    std::snprintf(line, sizeof line, "Illegal EPD - %s", text);
    ShowMessage(line);
    // Keep the previous position; if that is not playable either, fall back
    // to the start position so the caller always has something safe.
    if (!Playable(*pos)) SetPosition(pos, fen_opn);
    return -2;
  }

  u8 requested = p.castle;
  DropUnbackedCastlingRights(&p);

  ComputeKeys(&p, &p.key, &p.pawn_key);
  *pos = p;
  ResetHistory(pos->owner);

  // The line names the position whose rights were dropped, as it names a
  // position refused as unplayable: the whole text, not what follows its
  // en-passant field.
  if (p.castle != requested) {
    char line[256];
    std::snprintf(line, 255, "Illegal EPD - %s", text);
    ShowMessage(line);
    return -1;
  }
  return 0;
}

void MakeEPD(const Position* pos, char* buf) {
  char* o = buf;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int code = pos->board[rank * 8 + file];
      if (!code) {
        ++empty;
        continue;
      }
      if (empty) *o++ = static_cast<char>('0' + empty);
      empty = 0;
      *o++ = kPieceLetters[code];
    }
    if (empty) *o++ = static_cast<char>('0' + empty);
    if (rank) *o++ = '/';
  }
  *o++ = ' ';
  *o++ = pos->stm ? 'b' : 'w';
  *o++ = ' ';
  if (!pos->castle) *o++ = '-';
  if (pos->castle & kCastleWK) *o++ = 'K';
  if (pos->castle & kCastleWQ) *o++ = 'Q';
  if (pos->castle & kCastleBK) *o++ = 'k';
  if (pos->castle & kCastleBQ) *o++ = 'q';
  *o++ = ' ';
  if (pos->ep == kNoSquare) {
    *o++ = '-';
  } else {
    *o++ = static_cast<char>('a' + FileOf(pos->ep));
    *o++ = static_cast<char>('1' + RankOf(pos->ep));
  }
  *o = '\0';
}
