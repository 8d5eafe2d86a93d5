#include "search/quiesce.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/eval.h"
#include "eval/material.h"
#include "search/limits.h"
#include "search/movepick.h"
#include "search/pv.h"
#include "search/search_thread.h"
#include "search/threads.h"

int quiesce(SearchThread& t, int alpha, int beta) {
    ++t.nodes;
    if (ply > t.seldepth) t.seldepth = ply;
    if (t.nodes % CLOCK_CHECK_INTERVAL == 0) abandon_search_at_deadline(t);
    t.pv.length[ply] = ply;
    if (ply >= MAX_PLY - 1) return evaluate(t.pawn_cache, alpha, beta);

    // The side to move may stand pat on the static score instead of capturing.
    const int stand_pat = static_score(t.pawn_cache, alpha, beta);
    if (stand_pat >= beta) return beta;
    if (stand_pat > alpha) alpha = stand_pat;

    generate_captures();
    // captures only: their scores come with them, and no quiet move needs one
    if (t.ordering.follow_pv) boost_pv_move(t.ordering, t.pv);
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        pick_next_move(i);
        const Move move = move_stack[i].move;
        if (!make_move(move)) continue;
        const int score = -quiesce(t, -beta, -alpha);
        take_back();
        if (score > alpha) {
            if (score >= beta) return beta;
            update_pv(t.pv, move);
            alpha = score;
        }
    }
    return alpha;
}
