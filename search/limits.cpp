#include "search/limits.h"

#include "platform/platform.h"
#include "search/threads.h"

SearchLimits search_limits;
thread_local constinit long long nodes = 0;
thread_local constinit int seldepth = 0;
SearchClock search_clock;

static ClockReader clock_reader = platform_clock_ms;

long long clock_ms() { return clock_reader(); }

void set_clock_reader(ClockReader reader) { clock_reader = reader; }

// When the search that started at `start_ms` is to be abandoned.
static long long stop_time(long long start_ms) {
    const long long deadline = search_limits.per_search.deadline_ms;
    return deadline == NO_DEADLINE ? NO_DEADLINE : start_ms + deadline;
}

void start_search_clock() {
    const long long now = clock_ms();
    search_clock.stop_time_ms = stop_time(now);
    search_clock.search_start_ms = now;
    search_clock.elapsed_ms = 0;
    set_helpers_stop_time(search_clock.stop_time_ms);
    nodes = 0;
    seldepth = 0;
}

void measure_elapsed() { search_clock.elapsed_ms = clock_ms() - search_clock.search_start_ms; }

void restart_deadline() {
    search_clock.stop_time_ms = stop_time(search_clock.search_start_ms);
    set_helpers_stop_time(search_clock.stop_time_ms);
}

bool another_iteration_allowed() {
    const PerSearchLimits& limits = search_limits.per_search;
    switch (limits.next_iteration) {
        case IterationRule::EVERY_DEPTH:
            return true;
        case IterationRule::THIRD_OF_BUDGET: {
            const long long budget_cs = limits.iteration_budget_ms / 10;
            const long long elapsed_cs = search_clock.elapsed_ms / 10;
            return budget_cs - elapsed_cs >= 2 * elapsed_cs;
        }
        case IterationRule::SOFT_BUDGET:
            return clock_ms() - search_clock.search_start_ms <= limits.iteration_budget_ms;
    }
    return true;
}

// The node limits count every thread's nodes.
static bool over_limit(long long limit) { return limit > NO_NODE_LIMIT && search_nodes() >= limit; }

void abandon_search_at_deadline() {
    // A helper leaves the clock, the limits and the input to the thread it helps.
    if (on_helper_thread()) {
        helper_clock_test();
        return;
    }
    if (search_limits.poll) search_limits.poll();
    if (over_limit(search_limits.per_search.node_limit) || over_limit(search_limits.node_ceiling) ||
        search_limits.stop_requested.load(std::memory_order_relaxed) ||
        clock_ms() >= search_clock.stop_time_ms)
        throw SearchAbandoned{};
}
