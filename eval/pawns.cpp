#include "eval/pawns.h"

#include "board/position.h"

// clang-format off
// The centre pawns are pushed out of the way of the bishops early.
const int pawn_pst[64] = {
     0,  0,  0,   0,   0,  0,  0,  0,
     5, 10, 15,  20,  20, 15, 10,  5,
     4,  8, 12,  16,  16, 12,  8,  4,
     3,  6,  9,  12,  12,  9,  6,  3,
     2,  4,  6,   8,   8,  8,  4,  2,
     1,  2,  3, -10, -10,  3,  2,  1,
     0,  0,  0, -40, -60,  0,  0,  0,
     0,  0,  0,   0,   0,  0,  0,  0,
};
// clang-format on

PawnFiles pawn_files() {
    PawnFiles files;
    for (Side side = WHITE; side <= BLACK; ++side) {
        for (int i = 0; i < 10; ++i) {
            files.count[side][i] = 0;
            files.rear_rank[side][i] = NO_PAWN_RANK;
        }
    }
    if (position.pawn_material[WHITE] == 0 && position.pawn_material[BLACK] == 0) return files;
    for (Side side = WHITE; side <= BLACK; ++side) {
        for (const Square s : position.pawn_squares[side]) {
            if (s == NO_SQUARE) continue;
            const int i = file_of(s) + 1;
            const int rank = relative_rank(side, s);
            ++files.count[side][i];
            if (rank < files.rear_rank[side][i])
                files.rear_rank[side][i] = static_cast<std::int8_t>(rank);
        }
    }
    return files;
}

int pawn_score(Side side, Square s, const PawnFiles& files) {
    const int i = file_of(s) + 1;
    const int rank = relative_rank(side, s);
    const std::int8_t* own_count = files.count[side];
    const std::int8_t* own_rear = files.rear_rank[side];
    const std::int8_t* enemy_rear = files.rear_rank[side ^ 1];
    int score = pawn_pst[relative_square(side, s)];
    // another pawn of its own behind it on its file
    if (own_rear[i] < rank) score -= DOUBLED_PAWN_PENALTY;
    if (own_count[i - 1] == 0 && own_count[i + 1] == 0) {
        score -= ISOLATED_PAWN_PENALTY;
    } else if (own_rear[i - 1] > rank && own_rear[i + 1] > rank) {
        // no pawn of its own level with it or behind it on either neighbouring file
        score -= BACKWARD_PAWN_PENALTY;
    }
    // No enemy pawn in front of it on its own or a neighbouring file: counted
    // from the enemy's end, where this pawn stands on 9 - rank, the enemy's
    // rearmost pawn on each of them stands level with it or higher.
    const int rank_from_enemy = 9 - rank;
    if (enemy_rear[i - 1] >= rank_from_enemy && enemy_rear[i] >= rank_from_enemy &&
        enemy_rear[i + 1] >= rank_from_enemy)
        score += PASSED_PAWN_BONUS_PER_RANK * (rank - 1);
    return score;
}
