#include "search/movepick.h"

#include <cstring>
#include <utility>

#include "board/movegen.h"
#include "board/position.h"
#include "search/pv.h"

// A capture or a promotion never scores what a quiet move is generated with.
static_assert(CAPTURE_SCORE_BASE + 8 * PAWN - KING > QUIET_SCORE);

OrderingTables ordering;
bool follow_pv = false;

void score_moves() {
    const Move killer = ordering.killer_move[ply];
    ScoredMove* const end = move_stack + ply_move_end[ply];
    for (ScoredMove* entry = move_stack + ply_move_start[ply]; entry != end; ++entry) {
        if (entry->score != QUIET_SCORE) continue;
        const Move move = entry->move;
        entry->score =
            move == killer ? KILLER_SCORE : ordering.history_score[move_from(move)][move_to(move)];
    }
}

void pick_next_move(int i) {
    int best_score = -1;
    int chosen = i;
    for (int j = i; j < ply_move_end[ply]; ++j) {
        if (move_stack[j].score > best_score) {
            best_score = move_stack[j].score;
            chosen = j;
        }
    }
    std::swap(move_stack[i], move_stack[chosen]);
}

void boost_pv_move() {
    follow_pv = false;
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        if (move_stack[i].move == pv_table[0][ply]) {
            move_stack[i].score += PV_MOVE_BONUS;
            follow_pv = true;
            return;
        }
    }
}

void note_cutoff(Move move) {
    if (move_flags(move) & MOVE_CAPTURE) return;
    ordering.killer_move[ply] = move;
    ordering.history_score[move_from(move)][move_to(move)] += 1;
}

void clear_history() { std::memset(ordering.history_score, 0, sizeof ordering.history_score); }

void clear_ordering() {
    ordering = OrderingTables{};
    follow_pv = false;
}
