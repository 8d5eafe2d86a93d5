// The static evaluation: material, piece-square tables, pawn structure, rook
// files and the seventh rank, and king safety or king centralisation.
#pragma once

#include "board/position.h"
#include "board/types.h"
#include "eval/pawn_cache.h"

// Material alone answers when the balance lies this far outside the window.
constexpr int LAZY_MARGIN = 200;
// A king is scored for safety while the enemy has more piece material than
// this, and by its endgame table once the enemy has this much or less.
constexpr int KING_SAFETY_PIECE_MATERIAL = 1200;
// A rook on a file free of own pawns, and further when free of enemy pawns too.
constexpr int ROOK_HALF_OPEN_FILE_BONUS = 10;
constexpr int ROOK_OPEN_FILE_BONUS = 5;
// A rook on the enemy's second rank.
constexpr int ROOK_SEVENTH_RANK_BONUS = 20;

// Piece-square values from white's point of view; black reads the mirrored square.
extern const int knight_pst[64];
extern const int bishop_pst[64];
extern const int king_endgame_pst[64];

// The score without the lazy exit: the terms below summed for each side, the
// side to move's sum less the other's; `pawn_cache` is the caller's.
int evaluate_in_full(PawnCache& pawn_cache);

// Static score of the current position, in centipawns for the side to move.
// alpha and beta are the caller's window and serve only the lazy exit, whose
// result is the material balance, unclipped; past it, evaluate_in_full().
// Inline, so that the searches test the window before they make a call.
inline int evaluate(PawnCache& pawn_cache, int alpha, int beta) {
    const int d = position.total_material[position.side_to_move] -
                  position.total_material[position.opponent_side];
    // d + margin < alpha rather than d < alpha - margin: a window at the limits of int stays safe
    if (d + LAZY_MARGIN < alpha || d - LAZY_MARGIN > beta) return d;
    return evaluate_in_full(pawn_cache);
}

// The terms of the full score, each for one side, in centipawns; `pawns` is
// PawnCache::load() of the same position.
int material_term(Side side);
// knights and bishops on their squares
int piece_square_term(Side side);
// each pawn's square value, doubled, isolated, backward and passed
int pawn_structure_term(Side side, const PawnScores& pawns);
// rooks on files without pawns and on the seventh rank
int rook_term(Side side);
// king safety, or the endgame square table once little enemy material is left
int king_term(Side side, const PawnScores& pawns);
