// The chances of a win, a draw and a loss that a score gives the side to
// move, from a model of this engine's own games: tools/wdl-fit.py fits it
// to the games that tools/wdl-games.py plays, and docs/wdl.md describes the
// fit, its data and its figures.
#pragma once

// Per mille, summing to 1000.
struct WinDrawLoss {
    int win;
    int draw;
    int loss;

    bool operator==(const WinDrawLoss&) const = default;
};

// The material the model reads: pawns 1, knights and bishops 3, rooks 5,
// queens 9, both sides together (78 at the start).
int wdl_material();

// The figures of a score for the side to move, with `material` on the board.
// A mate or a win by the tables is certain (1000 0 0), and being mated or a
// loss by the tables certain the other way; every other score is the model's.
// Monotone in the score, and a score's negation gives the figures reversed.
WinDrawLoss win_draw_loss(int score, int material);
