// The quiescence search: captures and promotions only, with a stand-pat score.
#pragma once

#include "eval/eval.h"
#include "eval/material.h"

// The static score the quiescence search stands pat on, for the side to
// move: 0 on a board dead by material, else the evaluation, whose lazy exit
// the window (alpha, beta) may take.
inline int static_score(int alpha, int beta) {
    return no_mating_material() ? 0 : evaluate(alpha, beta);
}

// Fail-hard score of the current position from the side to move, settling
// the captures on the board.
int quiesce(int alpha, int beta);
