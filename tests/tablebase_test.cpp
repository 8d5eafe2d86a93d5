// The Syzygy tables as the engine reads them: what a path loads (bad paths
// included), the probe against the mirror position and known results, the
// scores' place among the table's and the search's, and the search with and
// without tables. The tables are the complete 3- and 4-piece set in
// tests/data/syzygy; the tests that read them are skipped without it. Whole
// games with the tables are tests/tablebase_games.py's.
#include "search/tablebase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/position.h"
#include "protocol/common/search_request.h"
#include "search/limits.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"
#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

const std::string TABLES = fs::path(KARVOSEL_TEST_DATA) / "data" / "syzygy";
constexpr int TABLES_IN_SET = 35;  // per kind: every 3- and 4-piece material
constexpr int PIECES_IN_SET = 4;

bool tables_present() { return fs::exists(fs::path(TABLES) / "KBNvK.rtbz"); }

#define REQUIRE_TABLES() \
    if (!tables_present()) GTEST_SKIP() << "no Syzygy tables in " << TABLES
// The tests that read what the tables say.
#define REQUIRE_READABLE_TABLES() \
    REQUIRE_TABLES();             \
    if (!TABLES_READABLE) GTEST_SKIP() << "the tables are not read on a big-endian machine"

class Tablebase : public ::testing::Test {
   protected:
    void SetUp() override { tablebase_settings = TablebaseSettings{}; }
    void TearDown() override { tablebase_load(""); }

    static void set_up(const std::string& fen) {
        ASSERT_TRUE(load_fen(fen.c_str())) << fen;
        ply = 0;
    }
};

// ---- loading ----

TEST_F(Tablebase, TheSharedSetLoadsWhole) {
    REQUIRE_TABLES();
    const TablebaseLoad load = tablebase_load(TABLES);
    EXPECT_EQ(load.wdl_tables, TABLES_IN_SET);
    EXPECT_EQ(load.dtz_tables, TABLES_IN_SET);
    // Counted everywhere, read only where Fathom reads them right.
    const int largest = TABLES_READABLE ? PIECES_IN_SET : 0;
    EXPECT_EQ(load.largest, largest);
    EXPECT_EQ(load.readable, TABLES_READABLE);
    EXPECT_TRUE(load.missing_folders.empty());
    EXPECT_TRUE(load.not_folders.empty());
    EXPECT_EQ(tablebase_pieces(), largest);
}

// A path that gives no table leaves the engine without tables; the folders
// that are not there are named, and the tables of the others still load.
struct PathCase {
    const char* name;
    std::string path;
    int tables;
    std::vector<std::string> missing;
    std::vector<std::string> not_folders;
};

const std::string MISSING = "/nonexistent/karvosel/syzygy";
const std::string A_FILE = std::string(KARVOSEL_TEST_DATA) + "/perft-table.txt";

class TablebasePath : public Tablebase, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TablebasePath, LoadsWhatIsThereAndNamesTheRest) {
    const PathCase& c = GetParam();
    if (c.tables > 0) {
        REQUIRE_TABLES();
    }
    tablebase_load(TABLES);  // whatever was in use is dropped
    const TablebaseLoad load = tablebase_load(c.path);
    EXPECT_EQ(load.wdl_tables, c.tables);
    EXPECT_EQ(load.dtz_tables, c.tables);
    EXPECT_EQ(load.largest, c.tables > 0 && TABLES_READABLE ? PIECES_IN_SET : 0);
    EXPECT_EQ(tablebase_pieces(), load.largest);
    EXPECT_EQ(load.missing_folders, c.missing);
    EXPECT_EQ(load.not_folders, c.not_folders);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paths, TablebasePath,
    ::testing::Values(PathCase{"empty", "", 0, {}, {}},
                      PathCase{"empty_word", "<empty>", 0, {}, {}},
                      PathCase{"missing_folder", MISSING, 0, {MISSING}, {}},
                      PathCase{"a_file", A_FILE, 0, {}, {A_FILE}},
                      PathCase{"only_separators", ":::", 0, {}, {}},
                      PathCase{"one_of_two_missing", MISSING + ":" + TABLES, TABLES_IN_SET,
                               {MISSING}, {}},
                      PathCase{"empty_parts_and_a_file", ":" + TABLES + "::" + A_FILE,
                               TABLES_IN_SET, {}, {A_FILE}},
                      PathCase{"the_set_twice", TABLES + ":" + TABLES, TABLES_IN_SET, {}, {}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Tablebase, TheProbeLimitBoundsThePiecesProbed) {
    REQUIRE_READABLE_TABLES();
    tablebase_load(TABLES);
    for (int limit : {0, 3, 4, 7}) {
        tablebase_settings.probe_limit = limit;
        EXPECT_EQ(tablebase_pieces(), std::min(limit, PIECES_IN_SET)) << limit;
    }
}

// ---- the probe ----

// The colour mirror of a FEN: ranks reversed, colours and the side to move
// swapped, the en-passant square moved to the other side's third rank.
std::string mirrored(const std::string& fen) {
    std::string placement = fen.substr(0, fen.find(' '));
    std::vector<std::string> ranks;
    for (std::size_t start = 0;;) {
        const std::size_t end = placement.find('/', start);
        ranks.push_back(placement.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string flipped;
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank) {
        if (!flipped.empty()) flipped += '/';
        for (char c : *rank)
            flipped += std::isalpha(static_cast<unsigned char>(c))
                           ? static_cast<char>(std::isupper(static_cast<unsigned char>(c))
                                                   ? std::tolower(static_cast<unsigned char>(c))
                                                   : std::toupper(static_cast<unsigned char>(c)))
                           : c;
    }
    std::string rest = fen.substr(fen.find(' ') + 1);
    rest[0] = rest[0] == 'w' ? 'b' : 'w';
    const std::size_t ep = rest.find_first_of("abcdefgh", 2);
    if (ep != std::string::npos) rest[ep + 1] = rest[ep + 1] == '3' ? '6' : '3';
    return flipped + " " + rest;
}

// Positions with their result for the side to move: 1 won, 0 drawn, -1 lost.
struct ProbeCase {
    const char* name;
    const char* fen;
    int result;
};

class TablebaseProbe : public Tablebase, public ::testing::WithParamInterface<ProbeCase> {};

int result_of(int score) {
    if (score >= TB_WIN_SCORE - MAX_PLY) return 1;
    return score <= -(TB_WIN_SCORE - MAX_PLY) ? -1 : 0;
}

TEST_P(TablebaseProbe, GivesTheResultForEitherColour) {
    REQUIRE_READABLE_TABLES();
    tablebase_load(TABLES);
    const ProbeCase& c = GetParam();
    for (const std::string& fen : {std::string(c.fen), mirrored(c.fen)}) {
        set_up(fen);
        const std::optional<int> score = tablebase_probe(1);
        ASSERT_TRUE(score.has_value()) << fen;
        EXPECT_EQ(result_of(*score), c.result) << fen << " scores " << *score;
        if (c.result == 1) {
            EXPECT_EQ(*score, TB_WIN_SCORE) << fen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TablebaseProbe,
    ::testing::Values(
        ProbeCase{"queen_wins", "8/8/8/4k3/8/8/8/KQ6 w - - 0 1", 1},
        ProbeCase{"queen_loses_for_the_bare_king", "8/8/8/4k3/8/8/8/KQ6 b - - 0 1", -1},
        ProbeCase{"knight_draws", "8/8/8/4k3/8/8/8/KN6 w - - 0 1", 0},
        ProbeCase{"rook_against_bishop_draws", "8/8/8/4k3/2b5/8/8/4K2R b - - 0 1", 0},
        ProbeCase{"pawn_with_the_opposition_draws", "8/8/8/8/4k3/8/4P3/4K3 b - - 0 1", 0},
        ProbeCase{"pawn_without_the_opposition_draws", "8/8/8/4k3/8/4K3/4P3/8 w - - 0 1", 0},
        ProbeCase{"pawn_with_the_opposition_wins", "8/8/8/4k3/8/4K3/4P3/8 b - - 0 1", -1},
        ProbeCase{"bishop_and_knight_win", "K7/8/8/4k3/6B1/8/8/5N2 w - - 0 1", 1},
        // Only the capture en passant saves black here: the tables must see
        // the square.
        ProbeCase{"en_passant_capture_counts", "8/8/8/8/3Pp3/8/k7/4K3 b - d3 0 1", 0},
        ProbeCase{"without_the_capture_en_passant", "8/8/8/8/3Pp3/8/k7/4K3 b - - 0 1", -1}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(Tablebase, NoProbeWithCastlingRightsTooManyPiecesOrTooLittleDepth) {
    REQUIRE_READABLE_TABLES();
    tablebase_load(TABLES);
    set_up("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    EXPECT_FALSE(tablebase_probe(1).has_value()) << "castling right";
    set_up("4k3/8/8/8/8/8/8/1R2K2R w - - 0 1");
    EXPECT_TRUE(tablebase_probe(1).has_value());
    set_up("4k3/8/8/8/8/8/8/RR2K2R w - - 0 1");
    EXPECT_FALSE(tablebase_probe(1).has_value()) << "five pieces";
    set_up("4k3/8/8/8/8/8/8/1R2K2R w - - 0 1");
    tablebase_settings.probe_limit = 3;
    EXPECT_FALSE(tablebase_probe(1).has_value()) << "four pieces, SyzygyProbeLimit 3";
    tablebase_settings.probe_limit = 4;
    set_up("4k3/8/8/8/8/8/8/1R2K2R w - - 0 1");
    tablebase_settings.probe_depth = 3;
    EXPECT_FALSE(tablebase_probe(2).has_value()) << "depth below SyzygyProbeDepth";
    EXPECT_TRUE(tablebase_probe(3).has_value());
}

// A win or loss beyond the fifty-move rule counts as a draw, near the side
// that would win, only while the rule counts.
TEST_F(Tablebase, TheRootRankingHonoursTheFiftyMoveRuleOnRequest) {
    REQUIRE_READABLE_TABLES();
    tablebase_load(TABLES);
    // Mate in 62 plies, with 42 of the hundred used.
    const char* cursed = "K7/8/8/4k3/6B1/8/8/5N2 w - - 42 60";
    for (bool rule50 : {true, false}) {
        tablebase_settings.rule50 = rule50;
        set_up(cursed);
        generate_moves();
        Move moves[MAX_ROOT_MOVES];
        int count = 0;
        for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i)
            moves[count++] = move_stack[i].move;
        const TablebaseRoot root = tablebase_start_search(moves, &count);
        ASSERT_TRUE(root.ranked);
        EXPECT_GE(count, 1);
        EXPECT_EQ(tablebase_root_score(root, 100), rule50 ? TB_CURSED_WIN_SCORE : TB_WIN_SCORE);
        EXPECT_EQ(tablebase_root_score(root, MATE_SCORE - 5), MATE_SCORE - 5) << "a mate stands";
    }
}

// ---- the scores among the others ----

static_assert(TB_WIN_SCORE < MATE_THRESHOLD, "a table's win is no mate");
static_assert(TB_WIN_SCORE - MAX_PLY > TT_LOWER_BOUND_CAP, "above the table's cap on lower bounds");

TEST_F(Tablebase, TheTableKeepsTableScoresAsTheyAre) {
    search_table().set_size(TT_DEFAULT_EXPONENT);
    search_table().allocate();
    set_up("8/8/8/4k3/8/8/8/KQ6 w - - 0 1");
    const std::uint32_t index = search_table().index_of(position.position_key);
    ply = 5;
    search_table().store(index, TT_EXACT, TB_WIN_SCORE - 5, 7);
    ply = 2;
    EXPECT_EQ(search_table().probe(index, -MATE_SCORE, MATE_SCORE, 7), TB_WIN_SCORE - 5)
        << "no mate distance";
    ply = 5;
    search_table().store(index, TT_EXACT, -(TB_WIN_SCORE - 5), 7);
    ply = 2;
    EXPECT_EQ(search_table().probe(index, -MATE_SCORE, MATE_SCORE, 7), -(TB_WIN_SCORE - 5));
    search_table().store(index, TT_LOWER, TB_WIN_SCORE - 2, 7);
    EXPECT_EQ(search_table().probe(index, 0, TT_LOWER_BOUND_CAP, 7), TT_LOWER_BOUND_CAP);
    EXPECT_EQ(search_table().probe(index, 0, TT_LOWER_BOUND_CAP + 1, 7), std::nullopt);
    ply = 0;
    search_table().release();
}

// ---- the search ----

// Five pieces, beyond the tables: taking the knight leaves king and queen
// against king and pawn, which the tables call won.
const char* const CAPTURE_INTO_TABLES = "8/p7/8/3k4/8/8/1n6/KQ6 w - - 0 1";

const SearchResult& search_to(const char* fen, int depth) {
    load_fen(fen);
    search_table().set_size(TT_DEFAULT_EXPONENT);
    search_table().allocate();
    search_clear();
    ply = 0;
    generate_moves();
    search_limits.per_search = {.max_depth = depth};
    return think_now();
}

TEST_F(Tablebase, TheSearchScoresACaptureIntoTheTables) {
    REQUIRE_READABLE_TABLES();
    const int score_alone = search_to(CAPTURE_INTO_TABLES, 4).last_score;
    EXPECT_LT(score_alone, TB_WIN_SCORE - MAX_PLY);
    EXPECT_EQ(search_tablebase_hits(), 0);

    tablebase_load(TABLES);
    const SearchResult& result = search_to(CAPTURE_INTO_TABLES, 4);
    EXPECT_GE(result.last_score, TB_WIN_SCORE - MAX_PLY);
    EXPECT_LT(result.last_score, MATE_THRESHOLD);
    EXPECT_GT(search_tablebase_hits(), 0);

    tablebase_settings.probe_limit = 0;
    search_to(CAPTURE_INTO_TABLES, 4);
    EXPECT_EQ(search_tablebase_hits(), 0) << "SyzygyProbeLimit 0";
    tablebase_settings = TablebaseSettings{};
    tablebase_settings.probe_depth = 5;
    search_to(CAPTURE_INTO_TABLES, 4);
    EXPECT_EQ(search_tablebase_hits(), 0) << "no node has SyzygyProbeDepth 5 left";
    search_table().release();
}

// Tables loaded and dropped again leave the search as it was, node for node.
TEST_F(Tablebase, NoTablesNoChange) {
    const char* const fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    const long long before = search_to(fen, 5).nodes;
    const long long capture_before = search_to(CAPTURE_INTO_TABLES, 4).nodes;
    if (tables_present()) tablebase_load(TABLES);
    tablebase_load("<empty>");
    EXPECT_EQ(search_to(fen, 5).nodes, before);
    EXPECT_EQ(search_to(CAPTURE_INTO_TABLES, 4).nodes, capture_before);
    search_table().release();
}

}  // namespace
