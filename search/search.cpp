#include "search/search.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/repetition.h"
#include "eval/eval.h"
#include "eval/material.h"
#include "search/limits.h"
#include "search/movepick.h"
#include "search/pv.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/search_thread.h"
#include "search/tablebase.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

void keep_allowed_root_moves(const RootMoves& root_allowed) {
    if (!root_allowed.restricted) return;
    const auto allowed = root_allowed.moves;
    int kept = ply_move_start[0];
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i)
        if (std::find(allowed.begin(), allowed.end(), move_stack[i].move) != allowed.end())
            move_stack[kept++] = move_stack[i];
    ply_move_end[0] = kept;
}

// The tables' score of the node, exact and good for any depth: stored so,
// and given back within the window as the search gives scores. Kept out of
// line, away from the nodes that never probe.
[[gnu::noinline, gnu::cold]] bool probe_tables(SearchThread& t, std::uint32_t index, int alpha,
                                               int beta, int depth, int* score) {
    const std::optional<int> found = tablebase_probe(depth);
    if (!found) return false;
    ++t.tablebase_hits;
    t.table.store(index, TT_EXACT, *found, std::min(depth + TB_STORE_EXTRA_DEPTH, MAX_PLY - 1));
    *score = std::clamp(*found, alpha, beta);
    return true;
}

int search(SearchThread& t, int alpha, int beta, int depth) {
    // Step 1. Count the node; its line is empty so far
    ++t.nodes;
    if (ply > t.seldepth) t.seldepth = ply;
    t.pv.length[ply] = ply;

    // Step 2. The full-width depth is used up
    if (depth == 0) return quiesce(t, alpha, beta);

    // Step 3. Every so many nodes: end the search if its time or nodes are
    // used up, or a stop was asked for
    if (t.nodes % CLOCK_CHECK_INTERVAL == 0) abandon_search_at_deadline(t);

    // Step 4. Ply limit
    if (ply >= MAX_PLY - 1) return evaluate(t.pawn_cache, alpha, beta);

    // Step 5. The table entry of this node. make_move and take_back keep the
    // key exact, so it needs no recomputation here.
    const std::uint32_t index = t.table.index_of(position.position_key);

    // Step 6. Table probe, never at the root
    if (ply > 0) {
        if (const auto score = t.table.probe(index, alpha, beta, depth)) return *score;
    }

    // Step 7. Tablebase probe, after a capture or pawn move
    if (t.tablebase_root.probing && ply > 0 && position.halfmove_clock == 0) [[unlikely]] {
        int score;
        if (probe_tables(t, index, alpha, beta, depth, &score)) return score;
    }

    // Step 8. Check extension (the root's reports still name the iteration)
    const int iteration = depth;
    if (side_to_move_in_check()) ++depth;

    // Step 9. Generate the moves (at the root, only those this line may
    // play) and order them, the previous PV's move first
    generate_moves();
    const bool root = ply == 0;
    if (root) keep_allowed_root_moves(t.root_allowed);
    score_moves(t.ordering, t.pv);

    // Step 10. Before the first legal move
    int limit = beta;
    bool alpha_raised = false;
    bool legal_move_seen = false;
    int root_moves_searched = 0;

    // Step 11. Move loop. Where the children probe the table, each move is
    // picked one move ahead, so that its child's entry is fetched while the
    // move before it is searched: the picks are the same, since the children
    // never touch this list. The root's list outlives the search and keeps
    // the plain order of picks. The first pick was made with the scores.
    const int start = ply_move_start[ply];
    const int end = ply_move_end[ply];
    const bool pick_ahead = depth > 1 && ply > 0;
    if (pick_ahead && start < end) t.table.prefetch(key_after(move_stack[start].move));
    for (int i = start; i < end; ++i) {
        if (!pick_ahead) {
            if (i > start) pick_next_move(i);
        } else if (i + 1 < end) {
            pick_next_move(i + 1);
            t.table.prefetch(key_after(move_stack[i + 1].move));
        }
        const Move move = move_stack[i].move;
        if (!make_move(move)) continue;
        legal_move_seen = true;
        if (root && t.reporter->root_move && !t.helper())
            t.reporter->root_move(iteration, move, ++root_moves_searched);
        // at the root, where nothing was fetched ahead, the child's entry is
        // fetched now: it probes the table first thing unless its depth is used up
        if (depth > 1 && !pick_ahead) t.table.prefetch(position.position_key);

        // Step 11.1. Repetitions and dead positions score 0 unsearched, with
        // an empty line behind the move
        int score;
        if (repetition_count() < 2 && !no_mating_material()) {
            score = -search(t, -limit, -alpha, depth - 1);
        } else {
            score = 0;
            t.pv.length[ply] = ply;
        }
        // Step 11.2. A null-window fail high is searched again with the full window
        if (score >= limit && limit < beta) score = -search(t, -beta, -alpha, depth - 1);
        take_back();

        if (score <= alpha) continue;
        alpha_raised = true;
        limit = score + 1;

        // Step 11.3. Beta cutoff
        if (score >= beta) {
            t.table.store(index, TT_LOWER, score, depth);
            note_cutoff(t.ordering, move);
            return beta;
        }

        // Step 11.4. A new best line
        update_pv(t.pv, move);
        alpha = score;
        if (root) report_root_line(t, depth, iteration, score, false);
    }

    // Step 12. Mate, stalemate, the fifty-move rule, and the table store
    if (!legal_move_seen) return side_to_move_in_check() ? ply - MATE_SCORE : 0;
    if (position.halfmove_clock >= 100) return 0;
    t.table.store(index, alpha_raised ? TT_EXACT : TT_UPPER, alpha, depth);
    return alpha;
}

}  // namespace

int search_root(SearchThread& t, const RootMoves& allowed, int alpha, int beta, int depth) {
    t.root_allowed = allowed;
    return search(t, alpha, beta, depth);
}

int repetition_count() {
    return count_repetitions(position.position_key, game_ply - 1,
                             game_ply - position.halfmove_clock - 1,
                             [](int i) { return game_history[i].key; });
}
