// King and pawn against king: a bitbase of won and drawn positions.
//
// The table is indexed in a normalised frame where the pawn moves up the
// board and stands on files a-d (a black pawn's position is turned half
// round, a pawn on files e-h is mirrored), so 2 sides to move x 32 pawn
// squares x 64 x 64 king squares = 256 KiB of bytes answer every KPK
// position with one look-up.  It is built once at start-up by retrograde
// passes over the whole table until nothing changes, then only read, so
// every thread reads it without synchronisation.
#pragma once

#include "board/types.h"

// Values after building (pawns on ranks 2 to 7): 2 the pawn's side wins, 1 draw.
extern u8 kpk_db[2][32][64][64];

// Builds kpk_db; needs the board tables (BB_KingRays).
void InitKPKBitbase();

// Index of a pawn square of the normalised frame (file a-d) in kpk_db.
constexpr int KpkPawnIndex(int sq) { return (sq & 7) + 4 * (sq >> 3); }
