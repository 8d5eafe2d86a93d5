// The search's threads: the caller's, which searches, reports and keeps the
// clock, and helpers that search the same root at the same time, silent,
// sharing only the transposition table ("lazy" parallel search). At one
// thread there are no helpers and the search is exactly the caller's.
#pragma once

#include <span>

#include "board/types.h"
#include "search/limits.h"
#include "search/tablebase.h"

struct SearchThread;
class TranspositionTable;

constexpr int MAX_SEARCH_THREADS = 1024;

// Sets how many threads a search may use, the caller's included, starting
// or ending helpers; between searches only. Counts outside 1 ..
// MAX_SEARCH_THREADS are clamped. False when the system would not start a
// thread: the helpers that did start stay.
bool set_search_threads(int count);
// The threads a search may use, the caller's included.
int search_threads();

// The search thread of the thread that calls think: the pool's first,
// made with the pool and never replaced. Its killers, history and pawn cache
// last from search to search; a front end may evaluate with its pawn cache
// between searches.
SearchThread& main_search_thread();
// The engine's transposition table, which the pool owns and hands every
// search thread: the front end sizes, allocates and clears it between
// searches (search/tt.h).
TranspositionTable& search_table();

// The root a helper searches, as the searching thread found it: its moves
// (`restricted`: only those are searched) and what the tablebases say of it.
struct HelperRoot {
    std::span<const Move> moves;
    bool restricted;
    TablebaseRoot tablebases;
};
// What a helper searches, on its own search thread `t`, once it has the
// searching thread's position and game: `root`, within t.limits, the pool's
// copy of the searching thread's.
using HelperSearch = void (*)(SearchThread& t, const HelperRoot& root);
// For think, on the searching thread. Waits until the last search's helpers
// have ended theirs, then wakes limits.threads - 1 helpers (at most the
// pool's) on a copy of the current position, game, root and limits, each to
// run `search`, and returns without waiting for them to run.
void start_helpers(const PerSearchLimits& limits, const HelperRoot& root, HelperSearch search);
// Tells the running helpers to stop, without waiting for them: a helper the
// system has not run for a while must not hold up the move.
void stop_helpers();
// Waits until every helper has ended its search. A front end calls it after
// it has sent the move, before it changes anything the helpers read: the
// table, the tablebases, the pool itself.
void wait_for_helpers();
// Every thread's counts of the running or last search, for the thread that
// called think: its own, and each helper's as of its last clock test (all of
// it once wait_for_helpers has returned).
long long search_nodes();
long long search_tablebase_hits();

// Asks the running search, or the next, to stop at its next clock test:
// from any thread. The request stays until clear_search_stop.
void request_search_stop();
void clear_search_stop();

// The running search's clock, for every thread. They live here rather than
// with the limits because they reach the helpers: the stop time is theirs
// too, the node limits count their nodes, and a helper's clock test is its
// own (it publishes its counts, ends every thread's search once the stop
// time has passed, and ends its own once stop_helpers asks).
//
// `clock` for a search starting now, from `limits`, the helpers' stop time
// with it; the calling thread's nodes and seldepth to 0.
void start_search_clock(const SearchLimits& limits, SearchClock& clock);
// Counts the running search's deadline from its start anew, after the front
// end has changed limits.per_search.deadline_ms (a ponder search whose move
// was played); `clock` is the one the search was handed.
void restart_deadline(const SearchLimits& limits, SearchClock& clock);
// The clock test of thread `t`, every CLOCK_CHECK_INTERVAL nodes: polls the
// front end, then throws SearchAbandoned when the clock has reached
// stop_time_ms, a node limit is reached or a stop was requested.
void abandon_search_at_deadline(SearchThread& t);
