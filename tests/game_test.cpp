// The game a front end keeps (protocol/common/game.h): its set-ups empty the
// record and number the moves from the set-up's; a refused set-up or move
// changes nothing; giving the move away or editing the board decides from
// the board whether it can be played on. The FEN the board writes back is
// the oracle of the position and its move number.
#include "protocol/common/game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/keys.h"
#include "board/notation.h"
#include "board/position.h"

namespace {

Game game;

// The move of the list of ply 0 written as `text`, 0 when there is none.
Move listed_move(const char* text) {
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        char written[MOVE_TEXT_SIZE];
        format_move(move_stack[i].move, written);
        if (std::strcmp(written, text) == 0) return move_stack[i].move;
    }
    return 0;
}

void play_all(const std::vector<const char*>& moves) {
    for (const char* text : moves) ASSERT_TRUE(game.play(listed_move(text))) << text;
}

std::string fen_now() { return write_fen(game.move_number()); }

struct SetUpCase {
    const char* name;
    const char* fen;  // nullptr: the starting position
    std::vector<const char*> moves;
    const char* fen_after;
};

const SetUpCase set_up_cases[] = {
    {"start", nullptr, {}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"start_white_moved",
     nullptr,
     {"e2e4"},
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"start_both_moved",
     nullptr,
     {"e2e4", "e7e5", "g1f3"},
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
    {"black_to_move_at_12",
     "4k3/8/8/8/8/8/4P3/4K3 b - - 3 12",
     {"e8d8", "e1d1"},
     "3k4/8/8/8/8/8/4P3/3K4 b - - 5 13"},
    {"no_move_number_field",
     "4k3/8/8/8/8/8/4P3/4K3 w - -",
     {"e2e4"},
     "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1"},
};

class GameSetUps : public testing::TestWithParam<SetUpCase> {};

TEST_P(GameSetUps, NumberTheMovesFromTheSetUp) {
    const SetUpCase& c = GetParam();
    game.set_up_start();
    play_all({"d2d4"});  // a record that the set-up must empty
    if (c.fen == nullptr)
        game.set_up_start();
    else
        ASSERT_EQ(game.set_up_fen(c.fen, CastlingField::STANDARD), SetupResult::PLAYABLE);
    EXPECT_EQ(game.moves_played(), 0);
    play_all(c.moves);
    EXPECT_EQ(game.moves_played(), static_cast<int>(c.moves.size()));
    EXPECT_EQ(fen_now(), c.fen_after);
    EXPECT_TRUE(game.playable());
    // The record ends with the position, and the list of ply 0 is its own.
    if (!c.moves.empty()) {
        EXPECT_EQ(game_history[game_ply - 1].key, position.position_key);
    }
    EXPECT_EQ(ply, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSetUps, testing::ValuesIn(set_up_cases),
                         [](const testing::TestParamInfo<SetUpCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Game, RefusedSetUpsAndMovesChangeNothing) {
    ASSERT_EQ(game.set_up_fen("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 7", CastlingField::STANDARD),
              SetupResult::PLAYABLE);
    play_all({"e1d1", "e8d8", "d1e1"});
    const std::string before = fen_now();
    const struct {
        const char* fen;
        SetupResult fault;
    } refused[] = {
        {"not a position", SetupResult::MALFORMED},
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", SetupResult::UNREPRESENTABLE},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", SetupResult::SIDE_NOT_TO_MOVE_IN_CHECK},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(game.set_up_fen(r.fen, CastlingField::STANDARD), r.fault) << r.fen;
        EXPECT_EQ(fen_now(), before);
        EXPECT_EQ(game.moves_played(), 3);
    }
    // The bishop on e2 is pinned once the king is back on e1: its moves are
    // listed but not legal.
    play_all({"d8e8"});
    ASSERT_NE(listed_move("e2d3"), 0);
    const std::string pinned = fen_now();
    EXPECT_FALSE(game.play(listed_move("e2d3")));
    EXPECT_EQ(fen_now(), pinned);
    EXPECT_EQ(game.moves_played(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(game.take_back_move());
    EXPECT_FALSE(game.take_back_move());
    EXPECT_EQ(fen_now(), "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 7");
}

TEST(Game, GivingTheMoveAwayDropsTheEnPassantSquareAndDecidesIfItIsPlayable) {
    game.set_up_start();
    play_all({"e2e4", "d7d5", "e4e5", "f7f5"});  // white may take en passant on f6
    game.give_move_to(BLACK);
    EXPECT_EQ(game.moves_played(), 0);
    EXPECT_EQ(position.ep_square, NO_SQUARE);
    EXPECT_EQ(position.position_key, position_key_from_scratch());
    EXPECT_TRUE(game.playable());
    EXPECT_EQ(listed_move("e5f6"), 0);

    // The side not to move in check: not played on until the move goes back.
    game.set_up_fen("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", CastlingField::STANDARD);
    game.give_move_to(WHITE);
    EXPECT_FALSE(game.playable());
    EXPECT_TRUE(game.representable());
    game.give_move_to(BLACK);
    EXPECT_TRUE(game.playable());
}

TEST(Game, AnEditedBoardIsPlayableOnlyWhenItCanBeRepresentedAndIsSound) {
    // The board tables an editor writes after 1. e4, black to move.
    const struct {
        const char* placement;
        SetupResult fault;
    } edits[] = {
        {"4k3/8/8/8/8/8/8/4K3", SetupResult::PLAYABLE},
        {"4k3/8/8/8/8/8/8/3KK3", SetupResult::UNREPRESENTABLE},
        {"P3k3/8/8/8/8/8/8/4K3", SetupResult::UNREPRESENTABLE},
        {"4k3/8/8/8/8/8/8/4K2r", SetupResult::SIDE_NOT_TO_MOVE_IN_CHECK},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.placement);
        game.set_up_start();
        play_all({"e2e4"});
        for (Square s = 0; s < 64; ++s) position.board_color[s] = position.board_piece[s] = EMPTY;
        Square s = 0;
        for (const char* c = edit.placement; *c; ++c) {
            if (*c == '/') continue;
            if (*c >= '1' && *c <= '8') {
                s += *c - '0';
                continue;
            }
            const bool white = *c >= 'A' && *c <= 'Z';
            position.board_color[s] = white ? WHITE : BLACK;
            position.board_piece[s] = piece_of_letter(static_cast<char>(white ? *c : *c - 32));
            ++s;
        }
        EXPECT_EQ(game.set_up_board(), edit.fault);
        EXPECT_EQ(game.playable(), edit.fault == SetupResult::PLAYABLE);
        EXPECT_EQ(game.representable(), edit.fault != SetupResult::UNREPRESENTABLE);
        EXPECT_EQ(game.moves_played(), 0);
        EXPECT_EQ(position.castle_rights, 0);
        EXPECT_EQ(position.ep_square, NO_SQUARE);
        EXPECT_EQ(position.halfmove_clock, 0);
        EXPECT_EQ(position.position_key, position_key_from_scratch());
        // A board that cannot be represented stays so whoever is to move.
        if (edit.fault == SetupResult::UNREPRESENTABLE) {
            game.give_move_to(WHITE);
            EXPECT_FALSE(game.representable());
            EXPECT_FALSE(game.playable());
        }
    }
}

}  // namespace
