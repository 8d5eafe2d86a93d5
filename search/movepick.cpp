#include "search/movepick.h"

#include <climits>
#include <cstring>
#include <utility>

#include "board/movegen.h"
#include "board/position.h"

// A capture or a promotion never scores what a quiet move is generated with.
static_assert(CAPTURE_SCORE_BASE + 8 * PAWN - KING > QUIET_SCORE);

// Where a history counter stops, so that a long analysis cannot overflow it,
// nor the PV move's bonus added to it.
constexpr int HISTORY_MAX = INT_MAX - PV_MOVE_BONUS;

namespace {

inline void score_quiet(const MoveOrdering& ordering, ScoredMove& entry, Move killer) {
    if (entry.score != QUIET_SCORE) return;
    const Move move = entry.move;
    entry.score =
        move == killer ? KILLER_SCORE : ordering.history_score[move_from(move)][move_to(move)];
}

}  // namespace

void score_quiet_moves(const MoveOrdering& ordering) {
    const Move killer = ordering.killer_move[ply];
    for (int j = ply_move_start[ply]; j < ply_move_end[ply]; ++j)
        score_quiet(ordering, move_stack[j], killer);
}

void score_moves(MoveOrdering& ordering, const PvTable& pv) {
    const int start = ply_move_start[ply];
    const int end = ply_move_end[ply];
    // an empty list holds no PV move either: following the PV ends here
    if (ordering.follow_pv) {
        score_quiet_moves(ordering);
        boost_pv_move(ordering, pv);
        if (start < end) pick_next_move(start);
        return;
    }
    if (start == end) return;
    // the scores and the first pick in one pass, as pick_next_move chooses
    const Move killer = ordering.killer_move[ply];
    int best_score = -1;
    int chosen = start;
    for (int j = start; j < end; ++j) {
        score_quiet(ordering, move_stack[j], killer);
        if (move_stack[j].score > best_score) {
            best_score = move_stack[j].score;
            chosen = j;
        }
    }
    std::swap(move_stack[start], move_stack[chosen]);
}

void pick_next_move(int i) {
    const int end = ply_move_end[ply];
    // The move picked before this one scored the most of all that remained
    // then, and no score is below 0: after a pick of 0 every remaining move
    // scores 0 and the pick is the first of them, in place. (Stopping the
    // scan at a move that ties the last pick saves a few instructions but
    // costs more in mispredicted branches than it saves.)
    if (i > ply_move_start[ply] && move_stack[i - 1].score == 0) return;
    int best_score = -1;
    int chosen = i;
    for (int j = i; j < end; ++j) {
        const int score = move_stack[j].score;
        if (score > best_score) {
            best_score = score;
            chosen = j;
        }
    }
    std::swap(move_stack[i], move_stack[chosen]);
}

void boost_pv_move(MoveOrdering& ordering, const PvTable& pv) {
    ordering.follow_pv = false;
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        if (move_stack[i].move == pv.table[0][ply]) {
            move_stack[i].score += PV_MOVE_BONUS;
            ordering.follow_pv = true;
            return;
        }
    }
}

void note_cutoff(MoveOrdering& ordering, Move move) {
    if (move_flags(move) & MOVE_CAPTURE) return;
    ordering.killer_move[ply] = move;
    int& counter = ordering.history_score[move_from(move)][move_to(move)];
    counter += counter < HISTORY_MAX;
}

void clear_history(MoveOrdering& ordering) {
    std::memset(ordering.history_score, 0, sizeof ordering.history_score);
}

void clear_ordering(MoveOrdering& ordering) { ordering = MoveOrdering{}; }
