// The fast paths against their plain versions over random playouts and whole
// perft trees: the set-based generator against the square scan (same moves,
// same order, same scores), make_move's legality shortcut against the full
// attack scan after every move, the key worked out before a move against the
// key make_move leaves, the evaluation with its pawn cache against the
// board scan that works the pawns out afresh, and the move picker's
// shortcuts against a plain selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/eval.h"
#include "search/movepick.h"
#include "tests/perft_table.h"
#include "tests/support/reference.h"

namespace {

struct Start {
    std::string fen;
    CastlingField castling;
};

// The positions of the perft table, a rook pinned along a file, an
// en-passant capture of a pawn that gives check, and the positions of the
// Chess960 table.
std::vector<Start> starts() {
    std::vector<Start> fens;
    for (const PerftPosition& position : read_perft_table())
        fens.push_back({position.fen, CastlingField::STANDARD});
    for (const char* fen :
         {"4k3/8/8/3q4/8/8/3R4/3K4 w - - 0 1", "8/8/8/2k5/3Pp3/8/8/4K2R b K d3 0 1"})
        fens.push_back({fen, CastlingField::STANDARD});
    for (const PerftPosition& position : read_chess960_perft_table())
        fens.push_back({position.fen, CastlingField::CHESS960});
    return fens;
}

// What a search thread scores and evaluates with.
MoveOrdering ordering{};
PvTable pv{};
PawnCache pawn_cache;

std::vector<ScoredMove> list_of(void (*generate)()) {
    generate();
    score_quiet_moves(ordering);
    return {move_stack + ply_move_start[ply], move_stack + ply_move_end[ply]};
}

// Both generators, with killers and history in play, the legality of every
// move by both tests, and both full evaluations; returns the legal moves.
std::vector<Move> compare_here(std::mt19937& random) {
    EXPECT_EQ(evaluate_in_full(pawn_cache), evaluate_in_full_by_scan());
    std::vector<Move> legal;
    using Generator = void (*)();
    const std::pair<Generator, Generator> generators[] = {
        {generate_moves, generate_moves_by_scan}, {generate_captures, generate_captures_by_scan}};
    for (auto [fast, plain] : generators) {
        const std::vector<ScoredMove> expected = list_of(plain);
        ordering.killer_move[ply] =
            expected.empty() ? 0 : expected[random() % expected.size()].move;
        for (const ScoredMove& entry : expected)
            ordering.history_score[move_from(entry.move)][move_to(entry.move)] =
                static_cast<int>(random() % 50);
        const std::vector<ScoredMove> want = list_of(plain);
        const std::vector<ScoredMove> got = list_of(fast);
        EXPECT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
            EXPECT_EQ(got[i].move, want[i].move) << "entry " << i;
            EXPECT_EQ(got[i].score, want[i].score) << "entry " << i;
        }
        for (const ScoredMove& entry : got) {
            const bool castling = move_flags(entry.move) & MOVE_CASTLE;
            const bool by_scan = castling || legal_by_scan(entry.move);
            const std::uint32_t predicted_key = key_after(entry.move);
            const bool by_shortcut = make_move(entry.move);
            if (by_shortcut) {
                // the search fetches the child's table entry by this key before the move is made
                EXPECT_EQ(predicted_key, position.position_key) << "move " << entry.move;
                take_back();
            }
            // castling's squares are tested apart from the shortcut
            if (!castling) {
                EXPECT_EQ(by_shortcut, by_scan) << "move " << entry.move;
            }
            if (by_shortcut && fast == generate_moves) legal.push_back(entry.move);
        }
        if (::testing::Test::HasFailure()) return {};
    }
    list_of(generate_moves);
    return legal;
}

class FastPaths : public ::testing::Test {
   protected:
    void SetUp() override { ordering = MoveOrdering{}; }
    void TearDown() override { ordering = MoveOrdering{}; }
};

TEST_F(FastPaths, RandomPlayoutsAgreeWithThePlainVersions) {
    std::mt19937 random(20261210);
    for (const Start& start : starts()) {
        SCOPED_TRACE(start.fen);
        for (int game = 0; game < 30; ++game) {
            ASSERT_TRUE(load_fen(start.fen.c_str(), start.castling));
            for (int move_number = 0; move_number < MAX_PLY - 2; ++move_number) {
                const std::vector<Move> legal = compare_here(random);
                if (::testing::Test::HasFailure()) return;
                if (legal.empty()) break;
                ASSERT_TRUE(make_move(legal[random() % legal.size()]));
            }
        }
    }
}

void walk(int depth, std::mt19937& random) {
    const std::vector<Move> legal = compare_here(random);
    if (depth == 0 || ::testing::Test::HasFailure()) return;
    for (Move move : legal) {
        ASSERT_TRUE(make_move(move));
        walk(depth - 1, random);
        take_back();
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(FastPaths, WholeTreesAgreeWithThePlainVersions) {
    std::mt19937 random(7);
    for (const Start& start : starts()) {
        SCOPED_TRACE(start.fen);
        ASSERT_TRUE(load_fen(start.fen.c_str(), start.castling));
        walk(2, random);
    }
}

// The plain selection the picker must match: the best-scored move of the
// rest of the list to entry i, ties to the earlier entry, by a swap.
void pick_by_scan(std::vector<ScoredMove>& list, std::size_t i) {
    std::size_t chosen = i;
    for (std::size_t j = i; j < list.size(); ++j)
        if (list[j].score > list[chosen].score) chosen = j;
    std::swap(list[i], list[chosen]);
}

// Lists of every length up to 60 with many equal scores, zeros among them,
// quiet moves left at QUIET_SCORE for score_moves, a killer and history:
// score_moves and every pick after it leave each entry where the plain
// selection puts it, behind a parent's list as in a search.
TEST_F(FastPaths, PicksAgreeWithThePlainSelection) {
    std::mt19937 random(20261213);
    ply = 1;
    ply_move_start[1] = 5;
    for (int trial = 0; trial < 3000; ++trial) {
        const int size = static_cast<int>(random() % 61);
        const int spread = trial % 3 == 0 ? 2 : trial % 3 == 1 ? 6 : 1000;
        std::vector<ScoredMove> generated;
        for (int i = 0; i < size; ++i) {
            const Move move = encode_move(i % 64, (i * 7 + trial) % 64, 0, 0);
            const int kind = static_cast<int>(random() % 3);
            const int score = kind == 0   ? QUIET_SCORE
                              : kind == 1 ? CAPTURE_SCORE_BASE + static_cast<int>(random() % spread)
                                          : static_cast<int>(random() % spread);
            generated.push_back({move, score});
            ordering.history_score[move_from(move)][move_to(move)] =
                static_cast<int>(random() % spread);
        }
        ordering.killer_move[1] = size > 0 ? generated[random() % size].move : 0;
        std::copy(generated.begin(), generated.end(), move_stack + ply_move_start[1]);
        ply_move_end[1] = ply_move_start[1] + size;
        score_quiet_moves(ordering);
        std::vector<ScoredMove> want(move_stack + ply_move_start[1], move_stack + ply_move_end[1]);
        std::copy(generated.begin(), generated.end(), move_stack + ply_move_start[1]);

        ordering.follow_pv = false;
        score_moves(ordering, pv);
        for (int i = 0; i < size; ++i) {
            if (i > 0) pick_next_move(ply_move_start[1] + i);
            pick_by_scan(want, i);
            for (int j = 0; j < size; ++j) {
                ASSERT_EQ(move_stack[ply_move_start[1] + j].move, want[j].move)
                    << "trial " << trial << ", pick " << i << ", entry " << j;
                ASSERT_EQ(move_stack[ply_move_start[1] + j].score, want[j].score)
                    << "trial " << trial << ", pick " << i << ", entry " << j;
            }
        }
    }
    ply = 0;
}

}  // namespace
