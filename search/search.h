// The full-width alpha-beta search.
#pragma once

#include <span>

#include "board/types.h"
#include "search/search_thread.h"

// Negamax alpha-beta of the root to `depth` plies, fail-hard, from the side
// to move, on thread `t`; the root's list keeps only the allowed moves, in
// their generated order.
int search_root(SearchThread& t, const RootMoves& allowed, int alpha, int beta, int depth);
// How many earlier game positions, back to the last capture or pawn move,
// share the current position's key.
int repetition_count();
