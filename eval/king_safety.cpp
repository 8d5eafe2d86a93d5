/*
 * Scores a king's pawn shelter, the enemy pawns storming its wing and open central files, all from
 * the file facts of PawnFiles. The pawn cache stores king_shelter_penalty for each file group, and
 * king_safety later scales the chosen penalty, together with the square value, by the enemy's
 * piece material.
 */
#include "eval/king_safety.h"

#include "board/position.h"

// clang-format off
const int king_midgame_pst[64] = {
    -8, -8, -8, -8, -8, -8, -8, -8,
    -8, -8, -8, -8, -8, -8, -8, -8,
    -8, -8, -8, -8, -8, -8, -8, -8,
    -8, -8, -8, -8, -8, -8, -8, -8,
    -8, -8, -8, -8, -8, -8, -8, -8,
    -8, -8, -8, -8, -8, -8, -8, -8,
    -4, -4, -4, -4, -4, -4, -4, -4,
     2, 16, 10, -4, -4, -4, 20,  8,
};
// clang-format on

namespace {

constexpr int FILE_C = 2;
constexpr int FILE_D = 3;
constexpr int FILE_E = 4;
constexpr int FILE_F = 5;

}  // namespace

int king_shelter_penalty(Side side, int f, const PawnFiles& files) {
    const std::int8_t* own_count = files.count[side];
    const std::int8_t* enemy_count = files.count[side ^ 1];
    int penalty = 0;
    if (f == FILE_D || f == FILE_E) {
        // The padded indices f to f + 2 are the real files f - 1 to f + 1. A king on e checks d, e
        // and f, losing 2 for each file free of all pawns, up to 6.
        for (int i = f; i <= f + 2; ++i)
            if (own_count[i] == 0 && enemy_count[i] == 0) penalty += CENTRE_OPEN_FILE_PENALTY;
        return penalty;
    }
    // files a to c or f to h; c and f are the inner files
    const int first_file = f < FILE_D ? 0 : FILE_F;
    const int inner_file = f < FILE_D ? FILE_C : FILE_F;
    for (int file = first_file; file < first_file + 3; ++file) {
        const int i = file + 1;
        const int inner = file == inner_file;
        if (own_count[i] != 0) {
            const int rank = files.rear_rank[side][i];
            if (rank == 3)
                penalty += SHELTER_PENALTY_RANK_3[inner];
            else if (rank >= 4)
                penalty += SHELTER_PENALTY_ADVANCED[inner];
        } else if (enemy_count[i] == 0) {
            penalty += SHELTER_PENALTY_OPEN_FILE[inner];
        }
        // The storm is judged whether or not the king's own pawn stands on the file. Its ranks are
        // counted from the enemy's own end.
        if (enemy_count[i] != 0) {
            const int rank = files.rear_rank[side ^ 1][i];
            if (rank == 4)
                penalty += STORM_PENALTY_RANK_4;
            else if (rank >= 5)
                penalty += STORM_PENALTY_ADVANCED;
        }
    }
    return penalty;
}

// whole steps only: the factor is rounded down before it scales the score
int king_safety(Side side, Square s, int shelter_penalty) {
    // The division truncates: 1100 of enemy material gives 1, and 1900 gives 3. A table value of
    // -4 less a penalty of 8, with 1900 of enemy material, scores -12 * 3 = -36.
    return (king_midgame_pst[relative_square(side, s)] - shelter_penalty) *
           (position.piece_material[side ^ 1] / KING_SAFETY_MATERIAL_STEP);
}
