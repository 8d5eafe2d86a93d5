// karvosel-uci's `eval` and `d` over many positions, both sides to move: the
// terms add up, the total is the score the search stands pat on and the
// plain evaluation by scanning the board, and the board's FEN and key read
// back to the same position.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/eval.h"
#include "eval/material.h"
#include "protocol/uci/console.h"
#include "search/bench.h"
#include "search/quiesce.h"
#include "tests/support/reference.h"

namespace {

// The pawn cache of the search thread the tests evaluate as.
PawnCache pawn_cache;

// Each bench position is played out this many times with random legal moves, up to PLAYOUT_PLIES
// plies each, so one position yields at most 4 × 60 = 240 checks.
constexpr int PLAYOUTS_PER_POSITION = 4;
constexpr int PLAYOUT_PLIES = 60;

// Checks `eval` and `d` on the current position.
void check_display(const std::string& where) {
    SCOPED_TRACE(where);
    const std::vector<std::string> lines = evaluation_lines();
    ASSERT_GE(lines.size(), 3u);
    int sum[3] = {0, 0, 0};
    int printed_sum[3] = {0, 0, 0};
    int total = 0;
    bool total_seen = false;
    // Index 0 is skipped; only the lines after the first are read as terms or the total.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int value[3];
        // A term line has exactly 40 characters and three numbers from column 16 on; in each one
        // the third must equal the first minus the second.
        if (std::sscanf(line.c_str() + 16, "%d %d %d", &value[0], &value[1], &value[2]) == 3 &&
            line.size() == 40) {
            EXPECT_EQ(value[2], value[0] - value[1]) << line;
            // Rows starting with "Sum" add to printed_sum and all other term rows to sum, so the
            // terms must add up to the printed sums.
            int* const target = line.compare(0, 3, "Sum") == 0 ? printed_sum : sum;
            for (int k = 0; k < 3; ++k) target[k] += value[k];
        } else if (std::sscanf(line.c_str(), "Total (side to move): %d", &total) == 1) {
            total_seen = true;
        }
    }
    ASSERT_TRUE(total_seen);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sum[k], printed_sum[k]);
    EXPECT_EQ(total, static_score(pawn_cache, -MATE_SCORE, MATE_SCORE));
    // sum[2] counts for white, so it is negated when black is to move; for example, 35 becomes
    // -35.
    const int side_sum = position.side_to_move == WHITE ? sum[2] : -sum[2];
    // Without mating material the total must be 0, whatever the terms add to.
    EXPECT_EQ(total, no_mating_material() ? 0 : side_sum);
    EXPECT_EQ(side_sum, evaluate_in_full_by_scan());

    const std::vector<std::string> board = board_lines(1, false);
    ASSERT_GE(board.size(), 2u);
    // The next-to-last board line holds the FEN from character 5 on, and the last line holds the
    // key in hex.
    const std::string fen = board[board.size() - 2].substr(5);
    unsigned key = 0;
    ASSERT_EQ(std::sscanf(board.back().c_str(), "Key: %X", &key), 1);
    EXPECT_EQ(key, position.position_key);
    // Reloading the FEN replaces the position, so the shown one is saved and restored at the end,
    // letting the playout go on from it.
    const Position shown = position;
    ASSERT_TRUE(load_fen(fen.c_str())) << fen;
    EXPECT_EQ(position.position_key, shown.position_key) << fen;
    EXPECT_EQ(write_fen(1), fen);
    position = shown;
}

TEST(UciDisplay, EvalAndBoardOverPlayouts) {
    // The fixed seed makes every run play the same random moves.
    std::mt19937 random(20261213);
    int positions = 0;
    int black_to_move = 0;
    for (const BenchPosition& p : bench_built_in_positions()) {
        for (int playout = 0; playout < PLAYOUTS_PER_POSITION; ++playout) {
            ASSERT_TRUE(load_fen(p.fen.c_str())) << p.fen;
            for (int i = 0; i < PLAYOUT_PLIES; ++i) {
                check_display(p.label + ", ply " + std::to_string(i) + ": " + write_fen(1));
                ++positions;
                black_to_move += position.side_to_move == BLACK;
                // Moves are generated at ply 0, which is why the loop reads ply_move_start[0] and
                // ply_move_end[0].
                ply = 0;
                generate_moves();
                std::vector<Move> legal;
                for (int m = ply_move_start[0]; m < ply_move_end[0]; ++m) {
                    // Each move is made and taken back only to learn whether it is legal.
                    if (!make_move(move_stack[m].move)) continue;
                    take_back();
                    legal.push_back(move_stack[m].move);
                }
                // The playout ends early on mate or stalemate, or before game_history would
                // overflow.
                if (legal.empty() || game_ply + 1 >= GAME_HISTORY_SIZE) break;
                make_move(legal[random() % legal.size()]);
                // Storing ply 0's undo record in game_history makes the random move part of the
                // game.
                game_history[game_ply++] = undo_stack[0];
                ply = 0;
            }
        }
    }
    // More than a third of the checked positions must have black to move, so both sides get
    // tested.
    EXPECT_GT(black_to_move, positions / 3);
}

}  // namespace
