// The time rules of a search: where its deadline falls and whether it starts
// another iteration, for the limits each front end sets, under a clock that
// the test sets and whose readings it counts.
#include "search/limits.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/platform.h"
#include "protocol/cecp/move_time.h"
#include "protocol/common/search_request.h"
#include "search/threads.h"
#include "tests/case_name.h"

namespace {

constexpr long long START_MS = 1'000'000;

long long test_now_ms = START_MS;
int test_readings = 0;

long long test_clock() {
    ++test_readings;
    return test_now_ms;
}

struct RuleCase {
    const char* name;
    PerSearchLimits limits;
    long long measured_ms;    // the thinking time measured for the last report
    long long now_ms;         // since the start, when the iteration has completed
    long long stop_after_ms;  // the deadline from the start; NO_DEADLINE for none
    bool another;             // whether another iteration starts
    int readings;             // the clock readings that decision takes
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

PerSearchLimits soft_budget(long long hard_ms, long long soft_ms) {
    return {.deadline_ms = hard_ms,
            .next_iteration = IterationRule::SOFT_BUDGET,
            .iteration_budget_ms = soft_ms};
}

// xboard's `st 5`: no iteration once 167 centiseconds have passed, and the
// search abandoned 50 ms before the 5 seconds end.
const RuleCase rule_cases[] = {
    {"st 5, 166 cs passed", clock_limits(31, 5), 1669, 1669, 4950, true, 0},
    {"st 5, 167 cs passed", clock_limits(31, 5), 1670, 1670, 4950, false, 0},
    {"hint, 33 cs passed", clock_limits(3, 1), 339, 339, 950, true, 0},
    {"hint, 34 cs passed", clock_limits(3, 1), 340, 340, 950, false, 0},
    {"st 5 goes by the time measured, not the clock", clock_limits(31, 5), 100, 4000, 4950, true,
     0},
    {"no time limit: 10000 s ahead", clock_limits(3, NO_TIME_LIMIT), 9'000'000, 9'000'000,
     9'999'950, true, 0},
    {"the defaults: no deadline", PerSearchLimits{}, 9'000'000, 9'000'000, NO_DEADLINE, true, 0},
    {"soft budget reached", soft_budget(1000, 600), 0, 600, 1000, true, 1},
    {"soft budget passed", soft_budget(1000, 600), 0, 601, 1000, false, 1},
    {"soft budget goes by the clock", soft_budget(1000, 600), 900, 100, 1000, true, 1},
};

class IterationRules : public testing::TestWithParam<RuleCase> {
   protected:
    void SetUp() override { set_clock_reader(test_clock); }
    void TearDown() override {
        set_clock_reader(platform_clock_ms);
        search_limits.per_search = {};
        search_clock = SearchClock{};
    }
};

TEST_P(IterationRules, DeadlineAndNextIteration) {
    const RuleCase& c = GetParam();
    search_limits.per_search = c.limits;
    test_now_ms = START_MS;
    start_search_clock(search_limits, search_clock);
    if (c.stop_after_ms == NO_DEADLINE)
        EXPECT_EQ(search_clock.stop_time_ms, NO_DEADLINE);
    else
        EXPECT_EQ(search_clock.stop_time_ms - START_MS, c.stop_after_ms);

    test_now_ms = START_MS + c.measured_ms;
    measure_elapsed(search_clock);
    test_now_ms = START_MS + c.now_ms;
    test_readings = 0;
    EXPECT_EQ(another_iteration_allowed(search_limits, search_clock), c.another);
    EXPECT_EQ(test_readings, c.readings);
}

INSTANTIATE_TEST_SUITE_P(Cases, IterationRules, testing::ValuesIn(rule_cases), case_name<RuleCase>);

// A ponder search given its move's budget: the deadline counts from the
// search's start, not from the moment the budget came, and reads no clock.
TEST_F(IterationRules, RestartedDeadlineCountsFromTheStart) {
    search_limits.per_search = {};
    test_now_ms = START_MS;
    start_search_clock(search_limits, search_clock);
    test_now_ms = START_MS + 5000;
    test_readings = 0;
    search_limits.per_search.deadline_ms = 700;
    restart_deadline(search_limits, search_clock);
    EXPECT_EQ(search_clock.stop_time_ms, START_MS + 700);
    EXPECT_EQ(test_readings, 0);
}

}  // namespace
