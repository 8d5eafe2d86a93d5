// The per-move budget computed from the clock settings, and the clock itself.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ostream>
#include <string>

#include "board/position.h"
#include "protocol/cecp/move_time.h"
#include "tests/case_name.h"

namespace {

// The settings before compute_time_budget, and what it leaves.
struct BudgetCase {
    // name is printed by PrintTo, passed to case_name for the test's name, and appended to every
    // failure message below.
    const char* name;
    int max_depth;
    bool clock_mode;
    int level_base;
    int level_increment;
    long long engine_time_ms;
    int game_ply;
    // time_budget is written into clock_settings just before the call, so a row can start from a
    // budget other than NO_TIME_LIMIT, as the "st 5 stands" row does with 5.
    int time_budget;  // before
    // Several rows expect the clock lowered by five times level_base, e.g. 300000 - 5 * 5 =
    // 299975, or 20000 - 5 * INT_MAX in the last row, while other rows with base 5 expect it
    // unchanged.
    int expected_budget;
    int expected_depth;
    long long expected_engine_time_ms;
};

// gtest finds this overload by argument lookup in the same namespace, so a failing case prints its
// name instead of the struct's raw bytes.
void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

// Each row gives values in BudgetCase's field order; row names count moves while game_ply counts
// plies, two per move, so "10 moves played" is ply 20 and "150 moves played" is ply 300.
const BudgetCase budget_cases[] = {
    {"st 5 stands", 31, false, 0, 0, 300000, 0, 5, 5, 31, 300000},
    {"sd 7 stands", 7, false, 0, 0, 300000, 0, NO_TIME_LIMIT, NO_TIME_LIMIT, 7, 300000},
    {"level after the switch to depth 5", 5, true, 5, 0, 300000, 0, NO_TIME_LIMIT, NO_TIME_LIMIT, 5,
     300000},
    {"level 40 5 0, 300 s, first move", 31, true, 5, 0, 300000, 0, NO_TIME_LIMIT, 14, 31, 299975},
    {"level 40 5 0, 300 s, black's first move", 31, true, 5, 0, 300000, 1, NO_TIME_LIMIT, 14, 31,
     299975},
    {"9 moves played: target 20", 31, true, 0, 0, 300000, 19, NO_TIME_LIMIT, 27, 31, 300000},
    {"10 moves played: target 40", 31, true, 0, 0, 300000, 20, NO_TIME_LIMIT, 10, 31, 300000},
    {"20 moves played: target 60", 31, true, 0, 0, 300000, 40, NO_TIME_LIMIT, 7, 31, 300000},
    {"40 moves played: target 80", 31, true, 0, 0, 300000, 80, NO_TIME_LIMIT, 7, 31, 300000},
    {"60 moves played: target 120", 31, true, 0, 0, 300000, 120, NO_TIME_LIMIT, 5, 31, 300000},
    {"100 moves played: target 150", 31, true, 0, 0, 300000, 200, NO_TIME_LIMIT, 6, 31, 300000},
    {"149 moves played: one move left", 31, true, 5, 0, 300000, 298, NO_TIME_LIMIT, 299, 31,
     299975},
    {"150 moves played: none left", 31, true, 5, 0, 300000, 300, NO_TIME_LIMIT, 1, 31, 300000},
    {"under a second per move rounds up to 1", 31, true, 0, 0, 10001, 0, NO_TIME_LIMIT, 1, 31,
     10001},
    {"10 s left: depth 5, no limit", 31, true, 5, 0, 10000, 0, 1, NO_TIME_LIMIT, 5, 10000},
    {"the reserve takes it to 10 s", 31, true, 5, 0, 10020, 0, 1, NO_TIME_LIMIT, 5, 9995},
    {"no moves left and low time", 31, true, 0, 0, 9000, 300, 1, NO_TIME_LIMIT, 5, 9000},
    {"level 0 2 12, over 19 s", 31, true, 2, 12, 19001, 0, NO_TIME_LIMIT, 14, 31, 19001},
    {"level 0 2 12, 19 s", 31, true, 2, 12, 19000, 0, NO_TIME_LIMIT, 12, 31, 19000},
    {"level 0 2 12, no switch to depth 5", 31, true, 2, 12, 3000, 0, NO_TIME_LIMIT, 12, 31, 3000},
    {"huge clock from the interface", 31, true, 0, 0, LLONG_MAX / 2, 0, NO_TIME_LIMIT, INT_MAX, 31,
     LLONG_MAX / 2},
    {"huge incremental control", 31, true, INT_MAX, INT_MAX, LLONG_MAX / 2, 0, NO_TIME_LIMIT,
     INT_MAX, 31, LLONG_MAX / 2},
    {"huge base outweighs the clock", 31, true, INT_MAX, 0, 20000, 0, NO_TIME_LIMIT, NO_TIME_LIMIT,
     5, 20000 - 5LL * INT_MAX},
};

// clock_settings and game_ply are globals shared by the whole test program, so TearDown restores
// their defaults after each case; otherwise one row's clock mode or ply would carry into the next
// test.
class TimeControl : public testing::TestWithParam<BudgetCase> {
   protected:
    void TearDown() override {
        clock_settings = ClockSettings{};
        game_ply = 0;
    }
};

TEST_P(TimeControl, Budget) {
    const BudgetCase& c = GetParam();
    // Resetting first makes fields the row does not set, such as opponent_time_ms and level_moves,
    // hold their defaults rather than whatever an earlier test left.
    clock_settings = ClockSettings{};
    clock_settings.max_depth = c.max_depth;
    clock_settings.clock_mode = c.clock_mode;
    clock_settings.level_base = c.level_base;
    clock_settings.level_increment = c.level_increment;
    clock_settings.engine_time_ms = c.engine_time_ms;
    game_ply = c.game_ply;
    clock_settings.time_budget = c.time_budget;
    // compute_time_budget takes no arguments and works on the globals set above, so its three
    // results are read back from clock_settings.
    compute_time_budget();
    EXPECT_EQ(clock_settings.time_budget, c.expected_budget) << c.name;
    EXPECT_EQ(clock_settings.max_depth, c.expected_depth) << c.name;
    EXPECT_EQ(clock_settings.engine_time_ms, c.expected_engine_time_ms) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeControl, testing::ValuesIn(budget_cases),
                         case_name<BudgetCase>);

// Every field is first given a non-default value, so the checks after the assignment show that
// ClockSettings{} itself restores each default rather than the fields merely being untouched.
TEST(TimeControlState, StartValues) {
    clock_settings.max_depth = 9;
    clock_settings.time_budget = 4;
    clock_settings.clock_mode = true;
    clock_settings.engine_time_ms = clock_settings.opponent_time_ms = 7;
    clock_settings.level_moves = clock_settings.level_base = clock_settings.level_increment = 7;
    clock_settings = ClockSettings{};
    EXPECT_EQ(clock_settings.max_depth, 3);
    EXPECT_EQ(clock_settings.time_budget, NO_TIME_LIMIT);
    EXPECT_FALSE(clock_settings.clock_mode);
    EXPECT_EQ(clock_settings.engine_time_ms, 0);
    EXPECT_EQ(clock_settings.opponent_time_ms, 0);
    EXPECT_EQ(
        clock_settings.level_moves + clock_settings.level_base + clock_settings.level_increment, 0);
}

// The first call, with 8000 ms and base 5, drops max_depth from TIMED_MAX_DEPTH to LOW_TIME_DEPTH
// with no time limit; the second shows a later call with ample time keeps depth 5 and leaves the
// clock alone, as the "level after the switch to depth 5" row also expects.
TEST(TimeControlState, DepthFiveStaysForLaterMoves) {
    clock_settings = ClockSettings{};
    clock_settings.max_depth = TIMED_MAX_DEPTH;
    clock_settings.clock_mode = true;
    clock_settings.level_base = 5;
    clock_settings.engine_time_ms = 8000;
    compute_time_budget();
    ASSERT_EQ(clock_settings.max_depth, LOW_TIME_DEPTH);
    ASSERT_EQ(clock_settings.time_budget, NO_TIME_LIMIT);

    clock_settings.engine_time_ms = 600000;  // plenty of time again, but no level or st came
    game_ply = 10;
    compute_time_budget();
    EXPECT_EQ(clock_settings.max_depth, LOW_TIME_DEPTH);
    EXPECT_EQ(clock_settings.time_budget, NO_TIME_LIMIT);
    EXPECT_EQ(clock_settings.engine_time_ms, 600000);
    // This test has no fixture TearDown, so it restores the globals itself; an ASSERT failure
    // above returns early and skips this reset.
    clock_settings = ClockSettings{};
    game_ply = 0;
}

// The loop spins until the reading is at least 20 past the first, checking that no reading is
// lower than the one before it.
TEST(TimeControlState, ClockIsMonotonicMilliseconds) {
    const long long first = clock_ms();
    long long last = first;
    while (last - first < 20) {
        const long long now = clock_ms();
        ASSERT_GE(now, last);
        last = now;
    }
    // Having stopped at the first reading 20 or more past the start, this bound fails only if the
    // clock advanced by a jump of hundreds of units at once, which a millisecond clock does not do
    // over this short spin.
    EXPECT_LT(last - first, 1000);
}

}  // namespace
