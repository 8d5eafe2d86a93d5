// The plain, slow versions of the engine's fast paths, which the tests hold
// them to: every piece walked over the board square by square, nothing kept
// from one call to the next. Built into the tests only, never the engine.
#pragma once

#include "board/types.h"

// Whether a piece of `by_side` reaches `target`, its own occupant never
// blocking: every piece of the side walked over the board.
bool attacked_by_scan(Square target, Side by_side);

// The pseudo-legal moves (or the captures, steps to the last rank and
// en-passant captures) of the side to move as the list of the current ply,
// by a scan of every square through the board frame: the moves, order and
// scores that every generator keeps.
void generate_moves_by_scan();
void generate_captures_by_scan();

// Whether a generated move other than castling leaves the mover's king
// unattacked: played on the board tables alone, the king then looked at by
// attacked_by_scan, and the position put back as it was.
bool legal_by_scan(Move move);

// The full evaluation by scanning the board and working the pawn structure
// out afresh, without the pawn cache or the piece sets.
int evaluate_in_full_by_scan();
