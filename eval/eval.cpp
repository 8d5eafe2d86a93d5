/*
 * Computes the full static score as each side's sum of material, knight and bishop square tables,
 * cached pawn scores, rook bonuses and king score, then takes the side to move's sum less the
 * opponent's. Every term reads the global position. One PawnCache::load per evaluation supplies
 * both sides' pawn scores and king shelter penalties. Black reads every table through
 * relative_square, so one white-view table serves both sides.
 */
#include "eval/eval.h"

#include "board/position.h"
#include "eval/king_safety.h"
#include "eval/pawn_cache.h"
#include "eval/pawns.h"

// clang-format off
const int knight_pst[64] = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10, -30, -10, -10, -10, -10, -30, -10,
};

const int bishop_pst[64] = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  -5,  -5,   5,   0, -10,
    -10,  10,   0,   0,   0,   0,  10, -10,
    -10, -10, -20, -10, -10, -20, -10, -10,
};

const int king_endgame_pst[64] = {
     0, 10, 20, 30, 30, 20, 10,  0,
    10, 20, 30, 40, 40, 30, 20, 10,
    20, 30, 40, 50, 50, 40, 30, 20,
    30, 40, 50, 60, 60, 50, 40, 30,
    30, 40, 50, 60, 60, 50, 40, 30,
    20, 30, 40, 50, 50, 40, 30, 20,
    10, 20, 30, 40, 40, 30, 20, 10,
     0, 10, 20, 30, 30, 20, 10,  0,
};
// clang-format on

namespace {

// The rook of `side` on s.
int rook_bonus(Side side, Square s) {
    const Side enemy = side ^ 1;
    // Shifting the a-file set by the file index gives the rook's own file: a rook on file 3 gets
    // the d-file.
    const Bitboard file = FILE_A_SQUARES << file_of(s);
    int bonus = 0;
    // without pawns of its own a side gains nothing from open files
    if (position.pawn_material[side] != 0 && (position.pawn_sets[side] & file) == 0) {
        bonus += ROOK_HALF_OPEN_FILE_BONUS;
        // The open-file bonus only adds to the half-open one, for 15 in all. If the enemy has no
        // pawns anywhere, the rook gets only 10.
        if (position.pawn_material[enemy] != 0 && (position.pawn_sets[enemy] & file) == 0)
            bonus += ROOK_OPEN_FILE_BONUS;
    }
    // For white, a rook with row_of 1 has relative rank 8 - 1 = 7.
    if (relative_rank(side, s) == 7) bonus += ROOK_SEVENTH_RANK_BONUS;
    return bonus;
}

// The king of `side` on s. Each king is judged by its own opponent's piece material.
int king_score(Side side, Square s, int shelter_penalty) {
    // Only the enemy's non-pawn material counts here. A queen and rook (1400) keep the safety
    // score; a rook and two minor pieces (500 + 300 + 325 = 1125) switch to the endgame table.
    if (position.piece_material[side ^ 1] > KING_SAFETY_PIECE_MATERIAL)
        return king_safety(side, s, shelter_penalty);
    return king_endgame_pst[relative_square(side, s)];
}

}  // namespace

int material_term(Side side) { return position.total_material[side]; }

int piece_square_term(Side side) {
    const Bitboard own = position.side_squares[side];
    int score = 0;
    // b &= b - 1 clears the lowest set bit, so each knight is visited once.
    for (Bitboard b = own & position.piece_sets[KNIGHT]; b; b &= b - 1)
        score += knight_pst[relative_square(side, lowest_square(b))];
    for (Bitboard b = own & position.piece_sets[BISHOP]; b; b &= b - 1)
        score += bishop_pst[relative_square(side, lowest_square(b))];
    return score;
}

int pawn_structure_term(Side side, const PawnScores& pawns) { return pawns.score[side]; }

int rook_term(Side side) {
    int score = 0;
    for (Bitboard b = position.side_squares[side] & position.piece_sets[ROOK]; b; b &= b - 1)
        score += rook_bonus(side, lowest_square(b));
    return score;
}

int king_term(Side side, const PawnScores& pawns) {
    return king_score(side, position.king_square[side], pawns.king_shelter_penalty[side]);
}

namespace {

// A queen counts its material only.
int side_score(Side side, const PawnScores& pawns) {
    // Pawns count twice over: their value is already in total_material, and their structure score
    // comes on top.
    return material_term(side) + piece_square_term(side) + pawn_structure_term(side, pawns) +
           rook_term(side) + king_term(side, pawns);
}

}  // namespace

int evaluate_in_full(PawnCache& pawn_cache) {
    // One load serves both sides, so the cache is probed once per full evaluation.
    const PawnScores pawns = pawn_cache.load();
    return side_score(position.side_to_move, pawns) - side_score(position.opponent_side, pawns);
}
