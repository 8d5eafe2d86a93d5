// The search on several threads: helpers that search the same root beside
// the calling thread, sharing the table, stopped with it, counted with it.
#include "search/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "protocol/common/search_request.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/search_thread.h"
#include "search/think.h"
#include "search/tt.h"
#include "tests/position_state.h"

namespace {

constexpr const char* MIDDLE_GAME =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
constexpr const char* MATE_IN_TWO = "k7/8/2K5/8/8/8/8/7R w - - 0 1";

class ThreadsTest : public ::testing::Test {
   protected:
    void SetUp() override { search_reporter = {}; }
    void TearDown() override {
        set_search_threads(1);
        clear_search_stop();
    }
};

// A fresh start on `fen`: the table emptied, the root's moves generated,
// once the last search's helpers, which write the table, have ended.
void load_cleared(const char* fen) {
    wait_for_helpers();
    ASSERT_TRUE(load_fen(fen)) << fen;
    search_table().set_size(TT_DEFAULT_EXPONENT);
    search_table().allocate();
    search_clear();
    ply = 0;
    generate_moves();
}

// Searches the current position with `threads` threads, silent.
const SearchResult& search_with(int threads, PerSearchLimits limits) {
    wait_for_helpers();
    EXPECT_TRUE(set_search_threads(threads));
    limits.report_iterations = false;
    limits.threads = threads;
    search_limits.per_search = limits;
    clear_search_stop();
    return think_now();
}

bool is_legal_root_move(Move move) {
    ply = 0;
    generate_moves();
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        if (move_stack[i].move != move || !make_move(move)) continue;
        take_back();
        return true;
    }
    return false;
}

TEST_F(ThreadsTest, FindsTheMateWithAnyNumberOfThreads) {
    for (const int threads : {1, 2, 3, 8}) {
        load_cleared(MATE_IN_TWO);
        const PositionState before = capture_state();
        const SearchResult& result = search_with(threads, {.max_depth = 4});
        EXPECT_EQ(result.last_score, MATE_SCORE - 3) << threads << " threads";
        EXPECT_TRUE(is_legal_root_move(result.best_move)) << threads << " threads";
        ply = 0;
        EXPECT_EQ(capture_state(), before) << threads << " threads";
    }
}

// Helpers leave the table, not the caller's thread, changed: back at one
// thread, a search from a cleared state counts today's nodes exactly.
TEST_F(ThreadsTest, OneThreadAfterSeveralSearchesAsBefore) {
    load_cleared(MIDDLE_GAME);
    const long long alone = search_with(1, {.max_depth = 5}).nodes;
    load_cleared(MIDDLE_GAME);
    search_with(4, {.max_depth = 5});
    load_cleared(MIDDLE_GAME);
    EXPECT_EQ(search_with(1, {.max_depth = 5}).nodes, alone);
}

// The caller's search thread is made once, with the pool: a change of
// Threads between two searches keeps the killers the first left, so the
// second counts the same nodes as without the change (and not those of a
// fresh start, which shows the killers count here).
TEST_F(ThreadsTest, TheCallersKillersOutliveAChangeOfThreads) {
    long long second[2];
    for (const bool resized : {false, true}) {
        load_cleared(MIDDLE_GAME);
        search_with(1, {.max_depth = 5});
        if (resized) {
            ASSERT_TRUE(set_search_threads(4));
            ASSERT_TRUE(set_search_threads(1));
        }
        search_table().clear();
        ply = 0;
        generate_moves();
        second[resized] = search_with(1, {.max_depth = 5}).nodes;
    }
    EXPECT_EQ(second[true], second[false]);
    load_cleared(MIDDLE_GAME);
    EXPECT_NE(search_with(1, {.max_depth = 5}).nodes, second[false]);
}

// The node limit counts every thread's nodes, each helper's as of its last
// clock test; so does the result's count, which the helpers' last nodes,
// counted once they have ended, can only raise.
TEST_F(ThreadsTest, NodeLimitCountsEveryThread) {
    constexpr long long LIMIT = 300000;
    for (const int threads : {2, 4}) {
        load_cleared(MIDDLE_GAME);
        const SearchResult& result =
            search_with(threads, {.max_depth = MAX_PLY - 1, .node_limit = LIMIT});
        EXPECT_GE(result.nodes, LIMIT) << threads << " threads";
        EXPECT_GT(search_nodes(), main_search_thread().nodes) << threads << " threads";
        wait_for_helpers();
        EXPECT_GE(search_nodes(), result.nodes) << threads << " threads";
        EXPECT_TRUE(is_legal_root_move(result.best_move));
    }
}

TEST_F(ThreadsTest, KeepsToTheSearchMovesAndLines) {
    load_cleared(MIDDLE_GAME);
    PerSearchLimits only{.max_depth = 4};
    const char* allowed[] = {"a3a4", "h2h3"};
    ply = 0;
    generate_moves();
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        const Move move = move_stack[i].move;
        const std::string text = square_name(move_from(move)) + square_name(move_to(move));
        if (text == allowed[0] || text == allowed[1])
            only.search_moves[only.search_move_count++] = move;
    }
    ASSERT_EQ(only.search_move_count, 2);
    const SearchResult& restricted = search_with(4, only);
    EXPECT_TRUE(restricted.best_move == only.search_moves[0] ||
                restricted.best_move == only.search_moves[1]);

    load_cleared(MIDDLE_GAME);
    const SearchResult& lines = search_with(3, {.max_depth = 4, .multipv = 3});
    ASSERT_EQ(lines.line_count, 3);
    std::set<Move> first_moves;
    for (int k = 0; k < 3; ++k) first_moves.insert(lines.lines[k].move);
    EXPECT_EQ(first_moves.size(), 3u);
}

// A stop from another thread, at any moment, ends every thread's search,
// with a legal move to play.
TEST_F(ThreadsTest, StopStorm) {
    for (int round = 0; round < 40; ++round) {
        const int threads = 2 + round % 7;
        load_cleared(MIDDLE_GAME);
        std::thread stopper([round] {
            std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 10)));
            request_search_stop();
        });
        EXPECT_TRUE(set_search_threads(threads));
        search_limits.per_search = {
            .max_depth = MAX_PLY - 1, .report_iterations = false, .threads = threads};
        const auto start = std::chrono::steady_clock::now();
        const SearchResult& result = think_now();
        stopper.join();
        clear_search_stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(is_legal_root_move(result.best_move)) << "round " << round;
    }
}

TEST_F(ThreadsTest, PoolResizes) {
    for (const int threads : {8, 2, 2, 5, 1, 3}) {
        EXPECT_TRUE(set_search_threads(threads));
        EXPECT_EQ(search_threads(), threads);
    }
    EXPECT_TRUE(set_search_threads(0));
    EXPECT_EQ(search_threads(), 1);
}

}  // namespace
