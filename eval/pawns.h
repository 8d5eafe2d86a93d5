// Pawn structure: where each side's pawns stand, file by file, and the score of
// each pawn (table value, doubled, isolated, backward, passed).
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr int DOUBLED_PAWN_PENALTY = 10;
constexpr int ISOLATED_PAWN_PENALTY = 20;
constexpr int BACKWARD_PAWN_PENALTY = 8;
// A passed pawn earns this much for each rank it has advanced from its start.
constexpr int PASSED_PAWN_BONUS_PER_RANK = 20;

// The square s seen from the side's own end: itself for white, its rank mirror
// for black. Every square table of the evaluation is written from white's view.
constexpr Square relative_square(Side side, Square s) { return side == WHITE ? s : s ^ 56; }
// The rank of s counted from the side's own first rank: a pawn on its start
// square stands on relative rank 2.
constexpr int relative_rank(Side side, Square s) {
    return side == WHITE ? 8 - row_of(s) : row_of(s) + 1;
}

// The relative rank of the rearmost pawn on a file without pawns: one beyond
// the far end of the board, as if its pawn were further up than any real one.
constexpr int NO_PAWN_RANK = 9;

// Piece-square values of a pawn, from white's point of view.
extern const int pawn_pst[64];

// Where each side's pawns stand, file by file: the pawn facts of one position,
// read by the pawn scores, king safety and the pawn cache. Small counts and
// ranks in bytes; indexed [side][file + 1], where indices 0 and 9 are empty
// files beyond the edges, so an a- or h-file pawn needs no bounds test for its
// neighbours.
struct PawnFiles {
    std::int8_t count[2][10];
    // relative rank of the side's rearmost pawn on the file, NO_PAWN_RANK if none
    std::int8_t rear_rank[2][10];
};

// The file facts of the current position's pawns.
PawnFiles pawn_files();
// Score of the pawn of `side` on s in the structure `files`.
int pawn_score(Side side, Square s, const PawnFiles& files);
