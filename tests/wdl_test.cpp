// The win, draw and loss model: whole figures over every score and material,
// monotone in the score, the same from either side, certain where the score
// is a mate or a result of the tables; and the material it reads.
#include "search/wdl.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/types.h"
#include "search/tablebase.h"

namespace {

constexpr WinDrawLoss CERTAIN_WIN = {1000, 0, 0};
constexpr WinDrawLoss CERTAIN_LOSS = {0, 0, 1000};
// Beyond the material of any position (18 queens and 2 bishops, say) and
// below any.
constexpr int MATERIAL_SWEEP_END = 180;
constexpr int SCORE_SWEEP_END = 8200;

std::string text(const WinDrawLoss& wdl) {
    return std::to_string(wdl.win) + " " + std::to_string(wdl.draw) + " " +
           std::to_string(wdl.loss);
}

WinDrawLoss reversed(const WinDrawLoss& wdl) { return {wdl.loss, wdl.draw, wdl.win}; }

TEST(WinDrawLoss, WholeMonotoneAndSymmetricOverEveryScoreAndMaterial) {
    for (int material = 0; material <= MATERIAL_SWEEP_END; ++material) {
        WinDrawLoss before = win_draw_loss(-SCORE_SWEEP_END - 1, material);
        for (int score = -SCORE_SWEEP_END; score <= SCORE_SWEEP_END; ++score) {
            const WinDrawLoss wdl = win_draw_loss(score, material);
            const std::string where =
                "score " + std::to_string(score) + " material " + std::to_string(material);
            ASSERT_EQ(wdl.win + wdl.draw + wdl.loss, 1000) << where;
            ASSERT_TRUE(wdl.win >= 0 && wdl.draw >= 0 && wdl.loss >= 0)
                << where << ": " << text(wdl);
            ASSERT_GE(wdl.win, before.win) << where;
            ASSERT_LE(wdl.loss, before.loss) << where;
            ASSERT_EQ(win_draw_loss(-score, material), reversed(wdl)) << where;
            before = wdl;
        }
    }
}

TEST(WinDrawLoss, LevelIsEvenFewerPiecesDrawMoreAndAPawnMoreFavoursTheSideToMove) {
    int draws_before = 0;
    for (const int material : {78, 40, 20, 10, 0}) {
        const WinDrawLoss level = win_draw_loss(0, material);
        EXPECT_EQ(level.win, level.loss) << material;
        EXPECT_GT(level.draw, draws_before) << material;
        draws_before = level.draw;
        const WinDrawLoss pawn = win_draw_loss(100, material);
        EXPECT_GT(pawn.win, pawn.loss) << material;
    }
    // Far ahead, the game is as good as won.
    EXPECT_GE(win_draw_loss(1500, 78).win, 950);
}

TEST(WinDrawLoss, MatesAndResultsOfTheTablesAreCertain) {
    for (const int material : {0, 3, 40, 78, 100}) {
        for (int ply = 0; ply <= MAX_PLY; ++ply) {
            EXPECT_EQ(win_draw_loss(MATE_SCORE - ply, material), CERTAIN_WIN) << ply;
            EXPECT_EQ(win_draw_loss(-MATE_SCORE + ply, material), CERTAIN_LOSS) << ply;
            EXPECT_EQ(win_draw_loss(TB_WIN_SCORE - ply, material), CERTAIN_WIN) << ply;
            EXPECT_EQ(win_draw_loss(-TB_WIN_SCORE + ply, material), CERTAIN_LOSS) << ply;
        }
    }
    // A win the fifty-move rule spoils scores next to a draw, and so is
    // rated with the few pieces of the tables: mostly a draw.
    for (const int material : {0, 3, 5, 10, 18}) {
        const WinDrawLoss cursed = win_draw_loss(TB_CURSED_WIN_SCORE, material);
        EXPECT_GT(cursed.draw, 500) << material << ": " << text(cursed);
    }
}

TEST(WinDrawLoss, MaterialCountsEveryPieceButTheKings) {
    const struct {
        const char* fen;
        int material;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 78},
        {"8/8/8/4k3/8/8/8/KQ6 w - - 0 1", 9},
        {"8/8/8/4k3/8/8/8/K7 w - - 0 1", 0},
        {"r3k3/1p6/8/8/8/8/2N1B3/4K3 b q - 0 1", 12},
        {"4k3/8/8/8/8/8/8/QQQQKQQQ w - - 0 1", 63},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(load_fen(c.fen)) << c.fen;
        EXPECT_EQ(wdl_material(), c.material) << c.fen;
    }
}

}  // namespace
