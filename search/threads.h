// The search's threads: the caller's, which searches, reports and keeps the
// clock, and helpers that search the same root at the same time, silent,
// sharing only the transposition table ("lazy" parallel search). At one
// thread there are no helpers and the search is exactly the caller's.
#pragma once

#include <span>

#include "board/types.h"

constexpr int MAX_SEARCH_THREADS = 1024;

// Sets how many threads a search may use, the caller's included, starting
// or ending helpers; between searches only. Counts outside 1 ..
// MAX_SEARCH_THREADS are clamped. False when the system would not start a
// thread: the helpers that did start stay.
bool set_search_threads(int count);
// The threads a search may use, the caller's included.
int search_threads();

// 0 on the thread that called think, 1 .. on its helpers.
extern thread_local constinit int search_thread_index;
inline bool on_helper_thread() { return search_thread_index != 0; }

// For think, on the searching thread. Waits until the last search's helpers
// have ended theirs, then wakes `count` - 1 helpers (at most the pool's) on
// a copy of the current position, game and root moves (`restricted`: only
// those moves), and returns without waiting for them to run.
void start_helpers(int count, std::span<const Move> root_moves, bool restricted);
// Tells the running helpers to stop, without waiting for them: a helper the
// system has not run for a while must not hold up the move.
void stop_helpers();
// Waits until every helper has ended its search. A front end calls it after
// it has sent the move, before it changes anything the helpers read: the
// limits, the table, the tablebases, the pool itself.
void wait_for_helpers();
// The clock reading (clock_ms) at which the running search's time is up: a
// helper that finds it past ends the search for every thread, the caller's
// included, through search_limits.stop_requested.
void set_helpers_stop_time(long long ms);
// Every thread's counts of the running or last search, for the thread that
// called think: its own, and each helper's as of its last clock test (all of
// it once wait_for_helpers has returned).
long long search_nodes();
long long search_tablebase_hits();
// A helper's clock test: publishes its counts, ends every thread's search
// once the stop time has passed, and ends its own once stop_helpers asks.
void helper_clock_test();
