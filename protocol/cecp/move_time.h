// Time control: the clock settings that the xboard program's clock commands
// set, the per-move budget computed from them before each engine move, and
// the search limits they make.
#pragma once

#include "protocol/common/search_request.h"
#include "search/limits.h"

constexpr int START_MAX_DEPTH = 3;
// The depth limit of the timed modes: the clock alone ends the search.
constexpr int TIMED_MAX_DEPTH = 31;
// A budget of this many seconds means no time limit: no rule between
// iterations, and a deadline that far ahead.
constexpr int NO_TIME_LIMIT = 10000;
// The search is abandoned this long before its budget ends, so that the move
// still reaches the interface within the budget.
constexpr long long DEADLINE_MARGIN_MS = 50;
// With this little time left and no increment the engine falls back to
// untimed searches of a fixed depth.
constexpr long long LOW_TIME_MS = 10000;
constexpr int LOW_TIME_DEPTH = 5;
// Kept back from the remaining time before each budget: this many
// milliseconds per unit of the control's base, as `level` gives it.
constexpr long long RESERVE_MS_PER_BASE_UNIT = 5;
// An incremental clock spends its base too while more than this is left
// over base and increment.
constexpr long long INCREMENT_SAFETY_MS = 5000;

struct ClockSettings {
    int time_budget = NO_TIME_LIMIT;  // seconds for this move; NO_TIME_LIMIT for none
    int max_depth = START_MAX_DEPTH;  // the last iteration of the search
    bool clock_mode = false;          // the budget comes from the game clock (level)
    long long engine_time_ms = 0;
    long long opponent_time_ms = 0;
    int level_moves = 0;
    int level_base = 0;
    int level_increment = 0;  // seconds per move
};

// The start-up values: depth 3, no time limit, no game clock.
extern ClockSettings clock_settings;

// Turns the game clock into time_budget (and, when time runs low, into a
// fixed depth); fixed-time and fixed-depth settings stand as they are.
void compute_time_budget();

// The limits of a search to `max_depth` with a budget of `seconds`: it is
// abandoned DEADLINE_MARGIN_MS before the budget ends and starts no
// iteration once a third of it has passed; with NO_TIME_LIMIT, only that
// deadline, 10,000 seconds ahead, holds it.
PerSearchLimits clock_limits(int max_depth, int seconds);
// Sets search_limits for a search under the clock settings as they stand.
void set_clock_limits();
