// The strength levels: the table read between its rows, and how a weak
// level errs (careless moves, overlooked captures), measured over many draws.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/uci/strength.h"

namespace {

// Across the whole range a stronger level never searches less, never
// chooses among more lines, and never errs more often.
TEST(StrengthLevels, StrongerNeverErrsMore) {
    StrengthLevel weaker = strength_level(ELO_MIN);
    for (int elo = ELO_MIN + 1; elo <= ELO_MAX; ++elo) {
        const StrengthLevel level = strength_level(elo);
        SCOPED_TRACE(elo);
        if (level.depth == weaker.depth) {
            EXPECT_GE(level.nodes, weaker.nodes);
        }
        EXPECT_GE(level.depth, weaker.depth);
        EXPECT_LE(level.lines, weaker.lines);
        EXPECT_LE(level.glance_pct, weaker.glance_pct);
        EXPECT_LE(level.overlook_pct, weaker.overlook_pct);
        weaker = level;
    }
    // The top of the range errs in nothing but its node limit.
    const StrengthLevel top = strength_level(ELO_MAX);
    EXPECT_EQ(top.lines, 1);
    EXPECT_EQ(top.glance_pct + top.overlook_pct, 0);
}

// How often each candidate is chosen over many draws.
std::vector<double> shares(const std::vector<LevelCandidate>& candidates,
                           const StrengthLevel& level, int draws = 20000) {
    reset_strength_draws(12345);
    std::vector<double> share(candidates.size());
    for (int i = 0; i < draws; ++i)
        share[weak_choice(candidates.data(), static_cast<int>(candidates.size()), level)] +=
            1.0 / draws;
    return share;
}

// A position's moves as a weak level sees them: a knight left hanging to take
// (best by search and at a glance), a pawn to take that loses the queen (the
// recapture unseen at a glance), and a quiet move.
const std::vector<LevelCandidate> hanging_knight = {
    {.searched = 300, .glance = 300, .capture = true},
    {.searched = -800, .glance = 100, .capture = true},
    {.searched = 0, .glance = 0, .capture = false},
};
// A pawn offered as bait: taking it loses the queen, which only the search sees.
const std::vector<LevelCandidate> pawn_bait = {
    {.searched = 0, .glance = 0, .capture = false},
    {.searched = -800, .glance = 100, .capture = true},
};
// The queen attacked: the retreat is best by search; at a glance nothing
// differs, so a careless move is any of them.
const std::vector<LevelCandidate> queen_attacked = {
    {.searched = 0, .glance = 10, .capture = false},
    {.searched = -850, .glance = 20, .capture = false},
    {.searched = -860, .glance = 15, .capture = false},
};

struct ChoiceCase {
    const char* name;
    const std::vector<LevelCandidate>* candidates;
    StrengthLevel level;
    std::vector<double> expected;  // each candidate's share
};

TEST(StrengthLevels, WeakLevelsErrAsTheirChancesSay) {
    const ChoiceCase cases[] = {
        // No errors: the search's best, always.
        {"careful", &hanging_knight, {1, 1 << 20, 64, 0, 0, 0}, {1, 0, 0}},
        // Every move careless: the knight all the same, and the bait always.
        {"careless", &hanging_knight, {1, 1 << 20, 64, 0, 100, 0}, {1, 0, 0}},
        {"careless, bait", &pawn_bait, {1, 1 << 20, 64, 0, 100, 0}, {0, 1}},
        // The bait overlooked half the time, as a capture: then no error.
        {"careless, bait overlooked", &pawn_bait, {1, 1 << 20, 64, 0, 100, 50}, {0.5, 0.5}},
        // A capture overlooked three times in ten: the knight is taken 70% of
        // the time, else the quiet move (the losing capture scores below it).
        {"overlooks", &hanging_knight, {1, 1 << 20, 64, 0, 0, 30}, {0.70, 0, 0.30}},
        // Half the moves careless: the retreat half the time, or when careless
        // the move that looks best at a glance.
        {"threat missed", &queen_attacked, {1, 1 << 20, 64, 0, 50, 0}, {0.5, 0.5, 0}},
        // Careless with a margin: among all three at a glance.
        {"careless, margin",
         &queen_attacked,
         {1, 1 << 20, 64, 10, 100, 0},
         {1.0 / 3, 1.0 / 3, 1.0 / 3}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> share = shares(*c.candidates, c.level);
        for (std::size_t i = 0; i < share.size(); ++i) EXPECT_NEAR(share[i], c.expected[i], 0.02);
    }
}

// Every move a capture and every capture overlooked: the level looks again
// rather than having no move.
TEST(StrengthLevels, AllCapturesOverlookedStillGivesAMove) {
    const std::vector<LevelCandidate> captures = {
        {.searched = 50, .glance = 50, .capture = true},
        {.searched = -50, .glance = -50, .capture = true},
    };
    const std::vector<double> share = shares(captures, {1, 1 << 20, 64, 0, 0, 100});
    EXPECT_NEAR(share[0], 1.0, 1e-9);
}

}  // namespace
