/*
 * Turns the xboard clock settings into a budget in seconds for the next move, then into the
 * search's per-search limits. compute_time_budget reads and rewrites the shared clock_settings:
 * the budget, the depth and the engine's remaining time. set_clock_limits then copies those
 * settings into search_limits through clock_limits, so the budget has to be computed before the
 * limits are set. An incremental control budgets from base and increment, and any other divides
 * the remaining time over the moves left to a target move. With little time left, the engine
 * switches to an untimed search of fixed depth.
 */
#include "protocol/cecp/move_time.h"

#include <climits>
#include <cmath>

#include "board/position.h"
#include "protocol/common/search_request.h"

ClockSettings clock_settings;

// Clock values come from the interface unchecked; a budget beyond int is clamped.
static int clamp_to_int(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The move number by which the remaining time should be used up.
static int target_move(int moves_played) {
    // The target rises in steps; at move 15 it is 40, so 25 moves share the time. From move 150
    // on, left is not positive and the budget is 1 second.
    if (moves_played < 10) return 20;
    if (moves_played < 20) return 40;
    if (moves_played < 40) return 60;
    if (moves_played < 60) return 80;
    if (moves_played < 100) return 120;
    return 150;
}

void compute_time_budget() {
    ClockSettings& c = clock_settings;
    // Fixed-depth and fixed-time settings, and play without a game clock, leave the settings
    // untouched.
    if (c.max_depth != TIMED_MAX_DEPTH || !c.clock_mode) return;
    // game_ply counts half-moves, so ply 25 gives 12 moves played.
    const int moves = game_ply / 2;

    if (c.level_increment > 0) {
        const long long base = c.level_base;
        const long long increment = c.level_increment;
        // For example, base 2 and increment 12 give a threshold of 14 * 1000 + 5000 = 19000 ms;
        // with more time left the budget is 14, otherwise 12.
        if (c.engine_time_ms > (base + increment) * 1000 + INCREMENT_SAFETY_MS)
            c.time_budget = clamp_to_int(base + increment);
        else
            c.time_budget = c.level_increment;
        return;
    }

    const int left = target_move(moves) - moves;
    if (left > 0 && c.engine_time_ms > LOW_TIME_MS) {
        // The reserve comes off the stored engine_time_ms itself, so the low-time check below sees
        // the reduced value.
        c.engine_time_ms -= RESERVE_MS_PER_BASE_UNIT * c.level_base;
        // For example, 60000 ms left over 25 moves gives 2.4, which truncates to 2 seconds.
        const double seconds = std::trunc(static_cast<double>(c.engine_time_ms) / left * 0.001);
        c.time_budget =
            seconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(seconds);
        if (c.time_budget == 0) c.time_budget = 1;
    } else {
        c.time_budget = 1;
    }

    // This runs after the reserve is taken, so the subtraction alone can tip the engine into
    // fixed-depth mode, overriding the budget just set.
    if (c.engine_time_ms <= LOW_TIME_MS) {
        c.time_budget = NO_TIME_LIMIT;
        c.max_depth = LOW_TIME_DEPTH;
    }
}

PerSearchLimits clock_limits(int max_depth, int seconds) {
    // The product is formed in long long; NO_TIME_LIMIT gives 10,000,000 ms.
    const long long budget_ms = seconds * 1000LL;
    return {.max_depth = max_depth,
            .deadline_ms = budget_ms - DEADLINE_MARGIN_MS,
            .next_iteration = seconds == NO_TIME_LIMIT ? IterationRule::EVERY_DEPTH
                                                       : IterationRule::THIRD_OF_BUDGET,
            .iteration_budget_ms = budget_ms};
}

void set_clock_limits() {
    search_limits.per_search = clock_limits(clock_settings.max_depth, clock_settings.time_budget);
}
