/*
 * Compares two position records field by field, and checks one record against its own piece codes.
 * PositionFault rebuilds the bitboards and material on an empty record, recomputes the keys, and
 * tests the castling and en-passant state, naming the first disagreement.
 */
#include "position_checks.h"

#include <cstring>

bool SamePosition(const Position& a, const Position& b) {
  return a.owner == b.owner && std::memcmp(a.board, b.board, sizeof a.board) == 0 &&
         std::memcmp(a.bb, b.bb, sizeof a.bb) == 0 && a.key == b.key && a.pawn_key == b.pawn_key &&
         a.mtl_sig[0] == b.mtl_sig[0] && a.mtl_sig[1] == b.mtl_sig[1] && a.npm[0] == b.npm[0] &&
         a.npm[1] == b.npm[1] && a.stm == b.stm && a.cnt50 == b.cnt50 && a.castle == b.castle && a.ep == b.ep &&
         a.ksq[0] == b.ksq[0] && a.ksq[1] == b.ksq[1];
}

const char* PositionFault(const Position* pos) {
  if (pos->board[64] != 0) return "board[64] is not empty";
  if (pos->stm > 1) return "side to move is neither white nor black";
  if (pos->castle > 15) return "castling rights out of range";

  // An empty record, with PutPiece called for each occupied square, gives the bitboards and
  // material that the board alone implies.
  Position rebuilt{};
  for (int sq = 0; sq < 64; ++sq) {
    const int code = pos->board[sq];
    if (code == 0) continue;
    const int kind = PieceKind(code);
    if (kind < kPawn || kind > kKing || code > 15) return "a square holds no valid piece code";
    PutPiece(&rebuilt, code, sq);
  }
  if (std::memcmp(rebuilt.bb, pos->bb, sizeof pos->bb) != 0) return "bitboards differ from the board";
  for (int c = 0; c < 2; ++c) {
    if (rebuilt.mtl_sig[c] != pos->mtl_sig[c]) return "material signature differs from the board";
    if (rebuilt.npm[c] != pos->npm[c]) return "non-pawn material differs from the board";
    const u64 kings = pos->bb[c][kKing];
    // Checked only when there is exactly one king: kings & (kings - 1) clears the lowest bit, so
    // it is zero for a single bit.
    if (kings && (kings & (kings - 1)) == 0 && pos->ksq[c] != Lsb(kings)) return "king square is not the king's";
  }

  u64 key, pawn_key;
  ComputeKeys(pos, &key, &pawn_key);
  if (key != pos->key) return "key differs from the recomputed key";
  if (pawn_key != pos->pawn_key) return "pawn key differs from the recomputed pawn key";

  const u8 castle = pos->castle;
  // Rights are dropped on a copy, so the record being checked stays as it was.
  Position backed = *pos;
  DropUnbackedCastlingRights(&backed);
  if (backed.castle != castle) return "a castling right lacks its king or rook";
  if (pos->ep != kNoSquare && !EnPassantPossible(pos, pos->ep)) return "en-passant square no pawn has passed";
  return nullptr;
}
