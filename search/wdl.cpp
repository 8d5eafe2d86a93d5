#include "search/wdl.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "board/position.h"
#include "search/tablebase.h"

namespace {

// The model: P(win) = 1 / (1 + exp((a - score) / b)), P(loss) the same for
// the negated score, P(draw) the rest. a, the score at which a win is as
// likely as not, and b, how slowly the win's chance grows with the score,
// are cubics in t, the material mapped from MATERIAL_MIN..MATERIAL_MAX onto
// -1..1 (more, after promotions, counts as MATERIAL_MAX). The coefficients,
// t^0 first, are those that `python3 tools/wdl-fit.py tools/wdl-data.csv`
// prints: the fit to 322268 positions of 3200 games of this engine against
// itself at 20000 nodes a move (docs/wdl.md).
constexpr int MATERIAL_MIN = 0;
constexpr int MATERIAL_MAX = 78;
constexpr double A[] = {226.393, -148.750, 122.899, -6.483};
constexpr double B[] = {247.702, 3.007, 7.739, 34.431};

// Every mate and every win by the tables scores at least this.
constexpr int CERTAIN_WIN = TB_WIN_SCORE - MAX_PLY;

constexpr int MATERIAL_VALUE[] = {1, 3, 3, 5, 9};

double cubic(const double (&c)[4], double t) { return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]; }

int per_mille(double a, double b, int score) {
    return static_cast<int>(std::lround(1000.0 / (1.0 + std::exp((a - score) / b))));
}

}  // namespace

int wdl_material() {
    int material = 0;
    for (PieceType type = PAWN; type < KING; ++type)
        material += MATERIAL_VALUE[type] * std::popcount(position.piece_sets[type]);
    return material;
}

WinDrawLoss win_draw_loss(int score, int material) {
    if (score >= CERTAIN_WIN) return {1000, 0, 0};
    if (score <= -CERTAIN_WIN) return {0, 0, 1000};
    const int m = std::clamp(material, MATERIAL_MIN, MATERIAL_MAX);
    const double t = (2.0 * m - MATERIAL_MIN - MATERIAL_MAX) / (MATERIAL_MAX - MATERIAL_MIN);
    const double a = cubic(A, t);
    const double b = cubic(B, t);
    // a > 0 over the whole range keeps win + loss below 1000 before rounding,
    // so at most 1000 after it.
    const int win = per_mille(a, b, score);
    const int loss = per_mille(a, b, -score);
    return {win, 1000 - win - loss, loss};
}
