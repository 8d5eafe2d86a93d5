/*
 * Every clock reading goes through one replaceable reader. The rules here decide whether iterative
 * deepening may start another iteration.
 */
#include "search/limits.h"

#include "platform/platform.h"

static ClockReader clock_reader = platform_clock_ms;

long long clock_ms() { return clock_reader(); }

void set_clock_reader(ClockReader reader) { clock_reader = reader; }

void measure_elapsed(SearchClock& clock) { clock.elapsed_ms = clock_ms() - clock.search_start_ms; }

bool another_iteration_allowed(const SearchLimits& search_limits, const SearchClock& clock) {
    const PerSearchLimits& limits = search_limits.per_search;
    switch (limits.next_iteration) {
        case IterationRule::EVERY_DEPTH:
            return true;
        case IterationRule::THIRD_OF_BUDGET: {
            const long long budget_cs = limits.iteration_budget_ms / 10;
            const long long elapsed_cs = clock.elapsed_ms / 10;
            // Example: a budget of 3000 ms is 300 cs. At 1000 ms, 300−100=200 ≥ 200, so it is
            // allowed. At 1010 ms, 300−101=199 < 202, so it is refused.
            return budget_cs - elapsed_cs >= 2 * elapsed_cs;
        }
        case IterationRule::SOFT_BUDGET:
            // Unlike the rule above, this reads the clock afresh.
            return clock_ms() - clock.search_start_ms <= limits.iteration_budget_ms;
    }
    return true;
}
