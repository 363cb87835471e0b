// The position record and FEN/EPD text.
//
// A Position keeps the same placement three ways: a piece code per square
// (fast "what is on this square"), bitboards per colour and kind (fast set
// operations for generation and evaluation) and incremental counters (material
// signature, non-pawn material, king squares, Zobrist keys).  Make and unmake
// keep them consistent incrementally; SetPosition builds them from text.  One
// Position lives in each ThreadRecord and points back to it, so move
// generation and make/unmake reach the owner's move lists and game history
// without globals.
#pragma once

#include "board/bitboard.h"
#include "board/types.h"

struct ThreadRecord;

struct Position {
  ThreadRecord* owner;
  u8 board[65];       // piece code per square; board[64] is always 0
  u64 bb[2][8];       // [colour][kind]; kind 0 = all pieces of the colour, 7 unused
  u64 key;            // Zobrist key, bit 0 = side to move
  u64 pawn_key;       // Zobrist key of the pawns only
  u32 mtl_sig[2];     // material signature per colour (sum of msig)
  u16 npm[2];         // non-pawn material units per colour (sum of npv)
  u8 stm;             // side to move
  u8 cnt50;           // half-moves since capture, pawn move, castling or null move
  u8 castle;          // castling rights
  u8 ep;              // en-passant target square, 64 = none
  u8 ksq[2];          // king square per colour
};

// Material signature per kind: pawns bits 0-3, knights 4-7, bishops 8-11,
// rooks 12-15, queens 16-19; kings are not counted.
inline constexpr u32 msig[8] = {0, 1, 16, 256, 4096, 65536, 0, 0};
// Non-pawn material units per kind.
inline constexpr u16 npv[8] = {0, 0, 3, 3, 5, 10, 0, 0};
// Castling rights lost by a move that starts or ends on each square.
extern const u8 csbits[64];
// King home squares (e1, e8).
inline constexpr u8 init_king_sq[2] = {4, 60};

// FEN letter by piece code: white upper case, black lower case (blank for
// codes that are no piece); a kind indexes its white letter.
inline constexpr char kPieceLetters[] = " PNBRQK  pnbrqk";

inline constexpr char fen_opn[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

inline u64 Occupancy(const Position* pos) { return pos->bb[0][0] | pos->bb[1][0]; }

// The placement primitives that setting up, making, unmaking and the board
// editor share; none of them touches the keys.  TogglePiece flips the square in the colour's and
// the kind's board; the material pair keeps the signature and the non-pawn
// units in step.
inline void TogglePiece(Position* p, int colour, int kind, int sq) {
  const u64 b = SquareBit(sq);
  p->bb[colour][0] ^= b;
  p->bb[colour][kind] ^= b;
}
inline void AddMaterial(Position* p, int colour, int kind) {
  p->mtl_sig[colour] += msig[kind];
  p->npm[colour] = static_cast<u16>(p->npm[colour] + npv[kind]);
}
inline void SubMaterial(Position* p, int colour, int kind) {
  p->mtl_sig[colour] -= msig[kind];
  p->npm[colour] = static_cast<u16>(p->npm[colour] - npv[kind]);
}
// Puts the piece `code` on the empty square `sq`: board, bitboards, material
// and, for a king, the king square.
inline void PutPiece(Position* p, int code, int sq) {
  const int c = PieceColour(code), k = PieceKind(code);
  p->board[sq] = static_cast<u8>(code);
  TogglePiece(p, c, k, sq);
  AddMaterial(p, c, k);
  if (k == kKing) p->ksq[c] = static_cast<u8>(sq);
}
// Takes the piece `code` off `sq`: board, bitboards and material.  The king
// square is left alone: play never takes a king, and the editor recomputes it.
inline void TakePiece(Position* p, int code, int sq) {
  const int c = PieceColour(code), k = PieceKind(code);
  p->board[sq] = 0;
  TogglePiece(p, c, k, sq);
  SubMaterial(p, c, k);
}

// Sets the position from FEN/EPD text and resets the owner's game history.
// Any run of blanks and tabs separates two fields, and white space before
// the board is passed over.  A FEN's halfmove clock, when present, becomes
// the fifty-move counter.
// Returns 0, -1 when castling rights had to be dropped, or -2 when the
// placement is unplayable (see IsPlayable): then nothing is set and the
// position stays as it was; the position is always left safe to use.
int SetPosition(Position* pos, const char* text);

// Drops each castling right whose king and rook are not both on their home
// squares.
void DropUnbackedCastlingRights(Position* pos);

// 1 when the engine can play from the placement: one king per colour, no
// pawn on the first or last rank, no kind counted past its signature bits,
// and the side not to move not in check (so kings never stand side by side).
int IsPlayable(const Position* pos);

// 1 when `sq` can be the en-passant square of the position: on the sixth rank
// of the side to move, empty, with an enemy pawn in front of it that came
// from the (empty) square behind it.
int EnPassantPossible(const Position* pos, int sq);

// Writes the four FEN fields (placement, side, castling, en passant) into buf
// (at least 90 bytes).
void MakeEPD(const Position* pos, char* buf);

// Recomputes key and pawn_key from the placement and state bytes.
void ComputeKeys(const Position* pos, u64* key, u64* pawn_key);
