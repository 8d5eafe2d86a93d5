// The quiescence search: captures and promotions only, with a stand-pat score.
#pragma once

#include "eval/eval.h"
#include "eval/material.h"

struct SearchThread;

// The static score the quiescence search stands pat on, for the side to
// move: 0 on a board dead by material, else the evaluation, whose lazy exit
// the window (alpha, beta) may take.
inline int static_score(PawnCache& pawn_cache, int alpha, int beta) {
    return no_mating_material() ? 0 : evaluate(pawn_cache, alpha, beta);
}

// Fail-hard score of the current position from the side to move, settling
// the captures on the board, on thread `t`.
int quiesce(SearchThread& t, int alpha, int beta);
