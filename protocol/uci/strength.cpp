#include "protocol/uci/strength.h"

#include <algorithm>

#include "search/think.h"

namespace {

// The levels at the table's rows; a level between two rows plays as the
// row below it with its nodes, and its chances of a glance and of an
// overlooked capture, in tenths of the way to the row above. Each row's
// rating is the one its settings earned in games against Stockfish's
// calibrated UCI_Elo levels and each other (docs/strength.md).
struct Row {
    int elo;
    int depth;
    long long nodes;
    int lines;
    int margin_cp;
    int glance_pct;
    int overlook_pct;
};
constexpr long long ALL_NODES = 1 << 20;
constexpr Row rows[] = {
    {200, 1, ALL_NODES, MAX_MULTIPV, 50, 50, 30},
    {460, 1, ALL_NODES, MAX_MULTIPV, 30, 35, 20},
    {820, 2, ALL_NODES, MAX_MULTIPV, 25, 22, 12},
    {970, 2, ALL_NODES, MAX_MULTIPV, 20, 12, 6},
    {1360, 3, ALL_NODES, MAX_MULTIPV, 15, 6, 3},
    {1500, 31, 8192, 2, 25, 0, 0},
    {1550, 31, 16384, 2, 15, 0, 0},
    {1770, 31, 32768, 2, 8, 0, 0},
    {1930, 31, 65536, 1, 0, 0, 0},
    {1990, 31, 262144, 1, 0, 0, 0},
    {2140, 31, 1048576, 1, 0, 0, 0},
};

std::uint64_t draw_state = 1;

// A 64-bit xorshift step: small, fast and the same on every machine.
std::uint64_t next_draw() {
    draw_state ^= draw_state << 13;
    draw_state ^= draw_state >> 7;
    draw_state ^= draw_state << 17;
    return draw_state;
}

}  // namespace

StrengthLevel strength_level(int elo) {
    elo = std::clamp(elo, ELO_MIN, ELO_MAX);
    const Row* upper = rows;
    while (upper->elo < elo) ++upper;
    if (upper->elo == elo || upper == rows)
        return {upper->depth,     upper->nodes,      upper->lines,
                upper->margin_cp, upper->glance_pct, upper->overlook_pct};
    const Row* lower = upper - 1;
    const int tenths = (elo - lower->elo) * 10 / (upper->elo - lower->elo);
    const auto toward = [tenths](long long low, long long high) {
        return low + (high - low) * tenths / 10;
    };
    // From a row that searches to its depth to one that counts its nodes,
    // the nodes stay the lower row's.
    const long long nodes =
        upper->nodes >= lower->nodes ? toward(lower->nodes, upper->nodes) : lower->nodes;
    return {lower->depth,
            nodes,
            lower->lines,
            lower->margin_cp,
            static_cast<int>(toward(lower->glance_pct, upper->glance_pct)),
            static_cast<int>(toward(lower->overlook_pct, upper->overlook_pct))};
}

int elo_of_skill_level(int skill, int top) {
    return ELO_MIN + (ELO_MAX - ELO_MIN) * std::clamp(skill, 0, top) / top;
}

void reset_strength_draws(std::uint64_t seed) { draw_state = seed == 0 ? 1 : seed; }

int draw_move(const int* scores, int count, int margin_cp) {
    int candidates = 0;
    while (candidates < count && scores[candidates] >= scores[0] - margin_cp) ++candidates;
    if (candidates <= 1) return 0;
    return static_cast<int>(next_draw() % static_cast<std::uint64_t>(candidates));
}

int weak_choice(const LevelCandidate* candidates, int count, const StrengthLevel& level) {
    const auto happens = [](int pct) {
        return pct > 0 && static_cast<int>(next_draw() % 100) < pct;
    };
    // A careless move: every candidate judged at a glance.
    const bool glance = happens(level.glance_pct);
    // What the level sees: each move's score, or none for a capture it missed.
    constexpr int UNSEEN = -MATE_SCORE - 1;
    int seen[MAX_MULTIPV];
    count = std::min(count, MAX_MULTIPV);
    bool any_seen = false;
    for (int i = 0; i < count; ++i) {
        const LevelCandidate& candidate = candidates[i];
        const bool overlooked = candidate.capture && happens(level.overlook_pct);
        seen[i] = overlooked ? UNSEEN : glance ? candidate.glance : candidate.searched;
        any_seen |= !overlooked;
    }
    // Every move a capture, every one overlooked: the level looks again.
    if (!any_seen)
        for (int i = 0; i < count; ++i) seen[i] = candidates[i].searched;
    int best = UNSEEN;
    for (int i = 0; i < count; ++i) best = std::max(best, seen[i]);
    int within[MAX_MULTIPV];
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (seen[i] != UNSEEN && seen[i] >= best - level.margin_cp) within[n++] = i;
    return within[next_draw() % static_cast<std::uint64_t>(n)];
}
