// Lines as the front end reports them: continued from the table, legal,
// never touching what the search does next; several lines of a depth
// reported together; a single root move deepening when asked to.
#include "search/whole_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "protocol/common/search_request.h"
#include "search/bench.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"
#include "tests/position_state.h"

namespace {

void load_cleared(const std::string& fen) {
    ASSERT_TRUE(load_fen(fen.c_str())) << fen;
    search_table().set_size(TT_DEFAULT_EXPONENT);
    search_table().allocate();
    search_clear();
}

// What a reporter saw of one reported line.
struct Seen {
    int depth;
    int multipv;
    bool completed;
    long long nodes;
    std::vector<Move> pv;
    std::vector<Move> whole;  // empty unless the reporter continued the line
};
std::vector<Seen> seen;
bool continue_lines = false;
// Faults found inside the reporter, where a test cannot assert.
std::vector<const char*> faults;

// Whether `line` can be played from the current position, each move legal
// where it stands; the position and the root's move list, which the search
// is working through, come back as they were.
bool legal_line(const std::vector<Move>& line) {
    const int first = ply_move_start[0];
    const std::vector<ScoredMove> root_list(move_stack + first,
                                            move_stack + first + MAX_MOVES_PER_POSITION);
    const int root_end = ply_move_end[0];
    const int next_start = ply_move_start[1];
    std::size_t made = 0;
    bool legal = true;
    for (const Move move : line) {
        generate_moves();
        bool listed = false;
        for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i)
            listed |= move_stack[i].move == move;
        if (!listed || !make_move(move)) {
            legal = false;
            break;
        }
        ++made;
    }
    for (std::size_t i = 0; i < made; ++i) take_back();
    std::copy(root_list.begin(), root_list.end(), move_stack + first);
    ply_move_end[0] = root_end;
    ply_move_start[1] = next_start;
    return legal;
}

// No position of the line stands twice on it, but for its last move's.
bool repeats_only_at_the_end(const std::vector<Move>& line) {
    std::vector<std::uint32_t> keys{position.position_key};
    for (const Move move : line) {
        make_move(move);
        keys.push_back(position.position_key);
    }
    for (std::size_t i = 0; i < line.size(); ++i) take_back();
    for (std::size_t i = 1; i + 1 < keys.size(); ++i)
        if (std::find(keys.begin(), keys.begin() + i, keys[i]) != keys.begin() + i) return false;
    return true;
}

void record_line(const RootLine& line) {
    Seen s{line.depth, line.multipv, line.completed, line.nodes, {line.pv.begin(), line.pv.end()},
           {}};
    if (continue_lines) {
        const Position exactly = position;
        const PositionState before = capture_state();
        const WholeLine whole = whole_line(line.pv, line.depth);
        s.whole.assign(whole.span().begin(), whole.span().end());
        if (!(capture_state() == before)) faults.push_back("the position changed");
        if (!std::equal(
                s.pv.begin(), s.pv.end(), s.whole.begin(),
                s.whole.begin() + static_cast<long>(std::min(s.pv.size(), s.whole.size()))) ||
            s.whole.size() < s.pv.size())
            faults.push_back("the search's own line was not kept");
        if (s.whole.size() > std::max<std::size_t>(s.pv.size(), line.depth))
            faults.push_back("continued past the depth searched");
        if (!legal_line(s.whole)) faults.push_back("an illegal move");
        if (!repeats_only_at_the_end(s.whole)) faults.push_back("went on past a repetition");
        // The checks above may leave the pawn lists in another order.
        position = exactly;
    }
    seen.push_back(std::move(s));
}

struct SearchRun {
    std::vector<Seen> lines;
    long long nodes;
    Move best_move;
};

SearchRun search(const std::string& fen, int depth, int multipv, bool continued,
                 long long node_limit = NO_NODE_LIMIT) {
    load_cleared(fen);
    seen.clear();
    continue_lines = continued;
    search_reporter = {.root_line = record_line,
                       .mate_found = nullptr,
                       .no_legal_move = nullptr,
                       .root_move = nullptr};
    ply = 0;
    generate_moves();
    search_limits.per_search = {.max_depth = depth, .node_limit = node_limit, .multipv = multipv};
    const SearchResult& result = think_now();
    search_reporter = {};
    return {seen, result.nodes, result.best_move};
}

class WholeLineTest : public ::testing::Test {
   protected:
    void TearDown() override { search_reporter = {}; }
};

// Over the bench positions, with one and three lines: every line reported
// continues legally within its depth, and continuing them changes nothing
// the search does, node for node.
TEST_F(WholeLineTest, ContinuedLinesAreLegalAndLeaveTheSearchAlone) {
    int continued = 0;
    for (const BenchPosition& p : bench_built_in_positions()) {
        for (const int lines : {1, 3}) {
            faults.clear();
            const SearchRun plain = search(p.fen, 5, lines, false);
            const SearchRun whole = search(p.fen, 5, lines, true);
            ASSERT_TRUE(faults.empty()) << p.label << ": " << faults.front();
            ASSERT_EQ(plain.nodes, whole.nodes) << p.label;
            ASSERT_EQ(plain.best_move, whole.best_move) << p.label;
            ASSERT_EQ(plain.lines.size(), whole.lines.size()) << p.label;
            for (std::size_t i = 0; i < plain.lines.size(); ++i) {
                ASSERT_EQ(plain.lines[i].nodes, whole.lines[i].nodes) << p.label;
                ASSERT_EQ(plain.lines[i].pv, whole.lines[i].pv) << p.label;
                continued += whole.lines[i].whole.size() > whole.lines[i].pv.size();
            }
        }
    }
    EXPECT_GT(continued, 0) << "no line was ever continued from the table";
}

// A line that the table cut to one move at depth 3 (this session's MultiPV
// line 2 at the start) gets its reply back.
TEST_F(WholeLineTest, AOneMoveLineGetsItsReply) {
    const SearchRun run =
        search("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 3, true);
    bool found = false;
    for (const Seen& s : run.lines) {
        if (s.depth < 3 || s.pv.size() != 1) continue;
        found = true;
        EXPECT_GE(s.whole.size(), 2u);
    }
    EXPECT_TRUE(found) << "the position no longer shows a line cut by the table";
}

// Several lines: lines other than the first never report within a depth,
// and each depth's lines come together, numbered 1 to N, once it completes;
// a search cut short by its node limit reports no part of the depth it left.
TEST_F(WholeLineTest, SeveralLinesOfADepthComeTogether) {
    for (const BenchPosition& p : bench_built_in_positions()) {
        for (const long long limit : {NO_NODE_LIMIT, 20000LL}) {
            const SearchRun run = search(p.fen, 5, 3, false, limit);
            int expected_number = 1;
            int group_depth = 0;
            for (const Seen& s : run.lines) {
                if (!s.completed) {
                    ASSERT_EQ(s.multipv, 1) << p.label;
                    ASSERT_EQ(expected_number, 1) << p.label << ": inside a group";
                    continue;
                }
                ASSERT_EQ(s.multipv, expected_number) << p.label;
                if (s.multipv == 1) {
                    ASSERT_GT(s.depth, group_depth) << p.label;
                    group_depth = s.depth;
                }
                ASSERT_EQ(s.depth, group_depth) << p.label;
                const int legal = [] {
                    generate_moves();
                    return count_legal_moves();
                }();
                expected_number = s.multipv == std::min(3, legal) ? 1 : s.multipv + 1;
            }
            EXPECT_EQ(expected_number, 1) << p.label << ": a group left incomplete";
        }
    }
}

// One legal move: the search ends after depth 1 unless asked to go on.
TEST_F(WholeLineTest, ASingleMoveDeepensWhenAsked) {
    const char* fen = "k7/8/8/8/8/8/1r5p/K7 w - - 0 1";
    for (const bool ends : {true, false}) {
        load_cleared(fen);
        ply = 0;
        generate_moves();
        search_limits.per_search = {.max_depth = 6, .single_move_ends_search = ends};
        EXPECT_EQ(think_now().completed_depth, ends ? 1 : 6);
    }
}

}  // namespace
