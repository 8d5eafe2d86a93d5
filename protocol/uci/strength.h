// A weaker level for people: UCI_LimitStrength and UCI_Elo turned into a
// node limit per move and a controlled choice among near-equal root moves;
// the weakest levels also overlook what people overlook: a reply to a move
// (the piece it leaves hanging) and a capture on offer. The table of levels
// (strength.cpp) is fitted to games against a rated opponent
// (docs/strength.md).
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr int ELO_MIN = 200;
constexpr int ELO_MAX = 2140;

// What a level plays with.
struct StrengthLevel {
    int depth;        // the deepest iteration
    long long nodes;  // per move (the search counts them in steps of 1024)
    int lines;        // root moves scored, among which the move is drawn
    int margin_cp;    // how far below the best a drawn move may score
    // Out of 100 moves, how many are chosen carelessly: every root move
    // judged at a glance (by the score of the position it leaves, the
    // opponent's replies unseen) ...
    int glance_pct = 0;
    // ... and out of 100 captures on offer, how many are not seen at all.
    int overlook_pct = 0;
};

// A root move as a weak level looks at it.
struct LevelCandidate {
    int searched;  // the search's score of the move
    int glance;    // the score of the position it leaves, for the side that moves
    bool capture;
};

// The level for `elo`, which lies in ELO_MIN .. ELO_MAX.
StrengthLevel strength_level(int elo);
// The rating of Skill Level `skill` (0 .. `top`, `top` excluded): the levels'
// range in equal steps, 0 at ELO_MIN.
int elo_of_skill_level(int skill, int top);

// The draws of one game: the same seed replays the same choices.
void reset_strength_draws(std::uint64_t seed);
// Picks one of `count` moves whose scores (best first) are in `scores`: a
// move within the margin of the best, each with equal chance.
int draw_move(const int* scores, int count, int margin_cp);
// Picks one of `count` candidates (the search's best first) as `level` sees
// them: all judged at a glance or all by the search as the level's draw says,
// each capture overlooked or not likewise, then drawn among those within the
// margin of the best as seen. Returns its index.
int weak_choice(const LevelCandidate* candidates, int count, const StrengthLevel& level);
