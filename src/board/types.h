// Basic chess types shared by every part of the engine.
//
// Squares are numbered a1 = 0 ... h8 = 63 (file + 8 * rank); 64 means "no square".
// A piece code is kind + 8 * colour (kinds 1..6 = pawn..king, colour 0 white,
// 1 black, 0 = empty), so white pawn = 1 and black king = 14.  A Move is a
// 16-bit word: to-square in bits 0-5, from-square in bits 8-13 and one
// promotion flag (0x40 queen, 0x80 knight, 0x4000 bishop, 0x8000 rook).
// Castling (a king moving two files) and en passant (a pawn moving to the
// en-passant square) carry no flag; the position tells them apart.  Keeping
// moves this small lets a move list entry fit in six bytes and lets the
// transposition table store a move in 16 bits.
#pragma once

#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

using Move = u16;

inline constexpr int kWhite = 0;
inline constexpr int kBlack = 1;

inline constexpr int kPawn = 1;
inline constexpr int kKnight = 2;
inline constexpr int kBishop = 3;
inline constexpr int kRook = 4;
inline constexpr int kQueen = 5;
inline constexpr int kKing = 6;

inline constexpr int kNoSquare = 64;

inline constexpr Move kNullMove = 0;
inline constexpr Move kEndOfList = 0xffff;

inline constexpr u16 kPromoQueen = 0x40;
inline constexpr u16 kPromoKnight = 0x80;
inline constexpr u16 kPromoBishop = 0x4000;
inline constexpr u16 kPromoRook = 0x8000;
inline constexpr u16 kPromoMask = 0xc0c0;

// Castling-right bits.
inline constexpr u8 kCastleWK = 1;
inline constexpr u8 kCastleWQ = 2;
inline constexpr u8 kCastleBK = 4;
inline constexpr u8 kCastleBQ = 8;

// Search score conventions: window -10001..10001, mate = 10000 - ply.
inline constexpr int kInfinity = 10001;
inline constexpr int kMateScore = 10000;
inline constexpr int kDecided = 9599;
inline constexpr int kMaxPly = 70;      // search stack entries per thread
inline constexpr int kMaxDepth = 66;    // deepest iteration / ply cut
inline constexpr int kHistorySize = 900;  // game-history entries per thread
// Move-list entries per thread.  Every ply's list must fit even when each of
// the 70 plies holds a long list (a legal position can have 218 moves), and a
// generation is refused unless kMaxPseudoMoves entries are free, so the area
// can never be written past its end.
inline constexpr int kMaxPseudoMoves = 1200;  // bound for any placement of <= 64 pieces
inline constexpr int kMoveArea = kMaxPly * 256 + kMaxPseudoMoves;

constexpr int MoveFrom(Move m) { return (m >> 8) & 63; }
constexpr int MoveTo(Move m) { return m & 63; }
constexpr bool IsPromotion(Move m) { return (m & kPromoMask) != 0; }
constexpr Move MakeMoveCode(int from, int to, u16 flags = 0) {
  return static_cast<Move>((from << 8) | to | flags);
}

constexpr int PieceKind(int code) { return code & 7; }
constexpr int PieceColour(int code) { return code >> 3; }
constexpr int PieceCode(int colour, int kind) { return kind + 8 * colour; }
constexpr int FileOf(int sq) { return sq & 7; }
constexpr int RankOf(int sq) { return sq >> 3; }
// XOR that turns a square of colour c's view into the board's (ranks flipped
// for black), and the rank counted from colour c's own first rank, 0..7.
inline constexpr int kFlipSq[2] = {0, 56};
constexpr int RelativeRank(int c, int sq) { return (sq ^ kFlipSq[c]) >> 3; }

// Kind a promotion flag turns the pawn into (knight, bishop, rook, else queen).
constexpr int PromotionKind(Move m) {
  return (m & kPromoKnight) ? kKnight : (m & kPromoBishop) ? kBishop : (m & kPromoRook) ? kRook : kQueen;
}

// One move-list entry.  The generators fill move, piece and captured; the
// move picker writes the ordering score.
struct MoveEntry {
  u16 move;
  i16 score;
  u8 piece;     // piece code on the from-square
  u8 captured;  // piece code on the to-square (0 for quiet moves and en passant)
};

// Game-history entry saved by every make (and null move).
struct UndoEntry {
  u64 key;
  u64 pawn_key;
  u16 move;
  u8 captured;  // kind of the captured piece, 0 for none and for en passant
  u8 ep;
  u8 cnt50;
  u8 castle;
};
