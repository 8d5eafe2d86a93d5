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

// For think, on the searching thread. Wakes `count` - 1 helpers (at most
// the pool's) on the current position, game and root moves (`restricted`:
// only those moves), and returns once each has copied them.
void start_helpers(int count, std::span<const Move> root_moves, bool restricted);
// Stops the running helpers and waits until each has ended its search.
void stop_helpers();
// Every thread's counts of the running or last search, for the thread that
// called think: its own, and each helper's as of its last clock test (all of
// it once the helpers have stopped).
long long search_nodes();
long long search_tablebase_hits();
// A helper's clock test: publishes its counts, and ends its search once
// stop_helpers asks.
void helper_clock_test();
