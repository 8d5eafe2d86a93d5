// Move ordering within the search and the quiescence search: the scores of
// a freshly generated list, the killer and history tables that the search's
// cutoffs fill, the previous iteration's line first, and picking the
// best-scored move.
#pragma once

#include "board/types.h"
#include "search/pv.h"

// A quiet move (one the generator left at QUIET_SCORE) that is the ply's
// killer; any other quiet move scores its history counter. Captures and
// promotions keep the scores they were generated with, all above these.
constexpr int KILLER_SCORE = 900000;
// Added to the ordering score of the previous iteration's PV move.
constexpr int PV_MOVE_BONUS = 10000000;

// What the search's cutoffs teach the ordering of quiet moves, and whether
// the previous iteration's line is being followed: one per search thread.
struct MoveOrdering {
    Move killer_move[MAX_PLY + 1];
    int history_score[64][64];
    // While set, each node first tries the previous iteration's PV move at its ply.
    bool follow_pv;
};

// Orders the current ply's list, as generated: scores its quiet moves by
// the killer and history tables, gives the PV move its bonus while the PV
// is followed, and makes the first pick (the best-scored move to the front).
void score_moves(MoveOrdering& ordering, const PvTable& pv);
// The scores alone: the quiet moves of the current ply's list scored in
// place, the list in its order.
void score_quiet_moves(const MoveOrdering& ordering);
// Brings the best-scored remaining move of the current ply to move_stack[i];
// ties go to the earlier entry. The entries before i are the picks made so
// far (the first by score_moves), in order.
void pick_next_move(int i);
// Gives the current ply's PV move its bonus, or clears follow_pv when the
// list does not hold it.
void boost_pv_move(MoveOrdering& ordering, const PvTable& pv);
// A beta cutoff by `move`: one that captures nothing becomes the ply's
// killer and adds 1 to its history counter, which stops some ten million
// short of the most an int holds.
void note_cutoff(MoveOrdering& ordering, Move move);
// Empties the history counters, as every search starts.
void clear_history(MoveOrdering& ordering);
// Empties the killers and the history and stops following the PV, as a new game starts.
void clear_ordering(MoveOrdering& ordering);
