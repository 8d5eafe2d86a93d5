// What the next search may do, and the clock test that holds it to that:
// each front end fills a SearchLimits record from its own protocol and hands
// it to think, and the search reads only that record. Times are in
// milliseconds.
#pragma once

#include <climits>

#include "board/types.h"

constexpr long long NO_NODE_LIMIT = 0;
// A deadline that no search reaches: it ends by its depth, its nodes or a
// stop request.
constexpr long long NO_DEADLINE = LLONG_MAX;
// No position has more legal moves than this.
constexpr int MAX_ROOT_MOVES = 256;

// Whether think starts another iteration when one has completed below the
// last depth.
enum class IterationRule {
    // Always: only the deadline cuts the search short.
    EVERY_DEPTH,
    // Not once more than a third of iteration_budget_ms has passed, counted
    // in whole centiseconds as last measured for a report (the clock is not
    // read): another iteration would hardly finish in the rest.
    THIRD_OF_BUDGET,
    // Not once iteration_budget_ms has passed, by a reading of the clock.
    SOFT_BUDGET,
};

// The limits of one search, all times in milliseconds from its start. A
// front end assigns the whole record before each search, so nothing of an
// earlier search stays in it; the defaults are depth 1 and no limit of time
// or nodes.
struct PerSearchLimits {
    int max_depth = 1;  // the last iteration
    // The search is abandoned at the first clock test this long after its
    // start or later.
    long long deadline_ms = NO_DEADLINE;
    IterationRule next_iteration = IterationRule::EVERY_DEPTH;
    long long iteration_budget_ms = 0;  // what the rule above measures against
    // Above 0, the search is abandoned as at the deadline at the first clock
    // test at or past that many nodes.
    long long node_limit = NO_NODE_LIMIT;
    // Whether each completed iteration is reported (a hint leaves that out).
    bool report_iterations = true;
    // Above 0: the search ends once it has found a mate in this many moves or
    // fewer, and goes no deeper than such a mate needs.
    int mate_moves = 0;
    // How many best root moves are searched, each as a line of its own.
    int multipv = 1;
    // The root moves the search may play, when search_move_count is above 0;
    // otherwise every legal move.
    Move search_moves[MAX_ROOT_MOVES] = {};
    int search_move_count = 0;
    // Whether a root with a single move to play ends the search after its
    // first iteration; a search that only a stop ends goes on deepening.
    bool single_move_ends_search = true;
    // How many threads search, the caller's included (search/threads.h): at
    // most the pool's.
    int threads = 1;
};

struct SearchLimits {
    PerSearchLimits per_search;
    // Called at every clock test of the searching thread before the limits
    // are tested, so that a front end that reads its input meanwhile can
    // answer what must not wait for the search, and request a stop
    // (search/threads.h); null for none.
    void (*poll)() = nullptr;
};

// The running search's clock: when it began, when it must be abandoned, and
// the thinking time as last measured. The front end owns it and hands it to
// think, which sets it; the front end may read it while the search runs.
struct SearchClock {
    long long search_start_ms = 0;
    long long stop_time_ms = 0;
    long long elapsed_ms = 0;
};

// A monotonic millisecond reading; only differences are meaningful. Every
// reading of the engine goes through it.
long long clock_ms();
// Where clock_ms reads: the platform's steady clock unless a harness that
// must not depend on wall time sets a clock of its own.
using ClockReader = long long (*)();
void set_clock_reader(ClockReader reader);
// Reads the clock into clock.elapsed_ms.
void measure_elapsed(SearchClock& clock);
// Whether think is to start another iteration, by per_search.next_iteration.
bool another_iteration_allowed(const SearchLimits& limits, const SearchClock& clock);

// Thrown by the clock test once the search is to end; think catches it and
// takes back the moves still made.
struct SearchAbandoned {};
// Nodes between two clock tests; a power of two.
constexpr long CLOCK_CHECK_INTERVAL = 1024;
