// Iterative deepening: the engine's thinking on its move, depth after depth
// within the limits the front end hands it (search/limits.h), reported as it
// goes through the reporter it hands it (search/report.h).
#pragma once

#include <span>

#include "board/types.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/search_thread.h"

// Half-width of the window around the previous iteration's score.
constexpr int ASPIRATION_MARGIN = 125;
// Searches the root position, whose moves stand in the list of ply 0, within
// `limits`, on the pool's first search thread (search/threads.h), setting
// `clock` as it goes and reporting through `reporter`; the three are the
// front end's, read or set only while think runs (but `clock`, which
// restart_deadline may reset meanwhile). The side to move's mate or stalemate
// at the root is reported. A search stopped within its first iteration still
// leaves a legal move to play. Returns once the calling thread's search has
// ended, with its helpers told to stop but perhaps still ending theirs
// (wait_for_helpers, search/threads.h).
const SearchResult& think(const SearchLimits& limits, SearchClock& clock,
                          const SearchReporter& reporter);

// The one reset of the search's state, once any helper has ended its
// search: the table's entries, the killers and
// history, the last result, the PV table and the per-ply move lists. Both
// programs call it at start-up, and the bench, the tests and the harnesses
// before each fresh start; karvosel-uci calls it again on `ucinewgame`.
// karvosel's `new` does not call it: a new game there keeps the killers,
// and empties the table by allocating it afresh.
void search_clear();
