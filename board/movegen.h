// Pseudo-legal move generation into the shared move stack.
#pragma once

#include "board/types.h"

// Each move comes with the score that the board alone gives it. A capture
// (a move onto an occupied square, castling too, though make_move refuses
// it there): CAPTURE_SCORE_BASE + 8 * victim - mover, the most valuable
// victim first, then the least valuable attacker. A promotion, by a step or
// a capture alike: CAPTURE_SCORE_BASE + 8 * promoted piece. Any other move,
// en passant among them: QUIET_SCORE, which the search's ordering replaces.
constexpr int CAPTURE_SCORE_BASE = 1000000;
constexpr int QUIET_SCORE = 0;

// All pseudo-legal moves of the side to move, as the list of the current ply.
void generate_moves();
// Captures, pawn steps to the last rank and en-passant captures only.
void generate_captures();
