// The FEN reader for positions from outside: what it takes, what it refuses,
// and that a refusal leaves the position and the game record untouched.
#include "board/fen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "board/checks.h"
#include "board/keys.h"
#include "board/position.h"
#include "tests/case_name.h"
#include "tests/position_state.h"

namespace {

struct FenCase {
    const char* name;
    const char* fen;
    SetupResult result;
};

constexpr FenCase fen_cases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", SetupResult::PLAYABLE},
    {"no counters", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", SetupResult::PLAYABLE},
    {"extra blanks", "  4k3/8/8/8/8/8/8/4K3   b   -   -   7   40  ", SetupResult::PLAYABLE},
    {"en passant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", SetupResult::PLAYABLE},
    {"side w or b only", "4k3/8/8/8/8/8/8/4K3 W - - 0 1", SetupResult::MALFORMED},
    {"seven ranks", "4k3/8/8/8/8/8/4K3 w - - 0 1", SetupResult::MALFORMED},
    {"nine ranks", "4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", SetupResult::MALFORMED},
    {"rank of nine", "4k4/8/8/8/8/8/8/4K3 w - - 0 1", SetupResult::MALFORMED},
    {"rank of seven", "4k2/8/8/8/8/8/8/4K3 w - - 0 1", SetupResult::MALFORMED},
    {"two digits", "4k3/8/8/8/8/8/8/4K21 w - - 0 1", SetupResult::MALFORMED},
    {"unknown piece", "4k3/8/8/8/8/8/8/4K2X w - - 0 1", SetupResult::MALFORMED},
    {"empty rank", "4k3//8/8/8/8/8/8/4K3 w - - 0 1", SetupResult::MALFORMED},
    {"trailing slash", "4k3/8/8/8/8/8/8/4K3/ w - - 0 1", SetupResult::MALFORMED},
    {"castling twice", "r3k2r/8/8/8/8/8/8/R3K2R w KKkq - 0 1", SetupResult::MALFORMED},
    {"castling letter", "r3k2r/8/8/8/8/8/8/R3K2R w KQx - 0 1", SetupResult::MALFORMED},
    {"no castling field", "4k3/8/8/8/8/8/8/4K3 w", SetupResult::MALFORMED},
    {"en passant off board", "4k3/8/8/8/8/8/8/4K3 w - i6 0 1", SetupResult::MALFORMED},
    {"counter not a number", "4k3/8/8/8/8/8/8/4K3 w - - x 1", SetupResult::MALFORMED},
    {"counter too long", "4k3/8/8/8/8/8/8/4K3 w - - 0 1234567", SetupResult::MALFORMED},
    {"seventh field", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves", SetupResult::MALFORMED},
    {"empty", "", SetupResult::MALFORMED},
    {"no white king", "4k3/8/8/8/8/8/8/8 w - - 0 1", SetupResult::UNREPRESENTABLE},
    {"two black kings", "3kk3/8/8/8/8/8/8/4K3 w - - 0 1", SetupResult::UNREPRESENTABLE},
    {"nine pawns", "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", SetupResult::UNREPRESENTABLE},
    {"pawn on the last rank", "P3k3/8/8/8/8/8/8/4K3 w - - 0 1", SetupResult::UNREPRESENTABLE},
    {"pawn on the first rank", "4k3/8/8/8/8/8/8/p3K3 b - - 0 1", SetupResult::UNREPRESENTABLE},
    {"side not to move in check", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",
     SetupResult::SIDE_NOT_TO_MOVE_IN_CHECK},
    {"side to move in check", "4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", SetupResult::PLAYABLE},
};

class FenReading : public testing::TestWithParam<FenCase> {};

// A refused FEN leaves everything as it was: the board, its bookkeeping, the
// key and the game record.
TEST_P(FenReading, TakesOrRefusesWhole) {
    const FenCase& c = GetParam();
    ASSERT_TRUE(load_fen("r3k2r/pppq1ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 3 12"));
    game_ply = 5;
    const PositionState before = capture_state();
    EXPECT_EQ(read_fen(c.fen), c.result);
    if (c.result == SetupResult::PLAYABLE) {
        EXPECT_TRUE(position_is_consistent());
        EXPECT_EQ(game_ply, 0);
        const std::uint32_t key = position.position_key;
        compute_position_key();
        EXPECT_EQ(position.position_key, key);
    } else {
        EXPECT_EQ(state_difference(before, capture_state()), "");
        EXPECT_TRUE(position_is_consistent()) << "square sets or check state of the refused text";
        EXPECT_EQ(game_ply, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FenReading, testing::ValuesIn(fen_cases), case_name<FenCase>);

// Rights and en-passant squares that the board contradicts are dropped.
TEST(FenReading, DropsWhatTheBoardContradicts) {
    const struct {
        const char* fen;
        int rights;
        Square ep;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, NO_SQUARE},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", CASTLE_WHITE_KINGSIDE | CASTLE_BLACK_QUEENSIDE,
         NO_SQUARE},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 19},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", 0, NO_SQUARE},    // no pawn passed e6
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", 0, NO_SQUARE},    // the mover's own rank
        {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, NO_SQUARE},  // its start square is held
    };
    for (const auto& c : cases) {
        ASSERT_EQ(read_fen(c.fen), SetupResult::PLAYABLE) << c.fen;
        EXPECT_EQ(position.castle_rights, c.rights) << c.fen;
        EXPECT_EQ(position.ep_square, c.ep) << c.fen;
    }
}

// Chess960 castling fields: Shredder-FEN's rook files, X-FEN's KQkq for the
// outermost rook on that side of the king and a file letter for an inner
// one. A right whose king or rook the board contradicts is dropped.
TEST(FenReading, Chess960CastlingFields) {
    constexpr Square NONE = NO_SQUARE;
    const struct {
        const char* fen;
        SetupResult result;
        int rights;
        Square rook_home[4];
        // clang-format off
    } cases[] = {
        {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", SetupResult::PLAYABLE, 15,
         {63, 61, 7, 5}},
        {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", SetupResult::PLAYABLE, 15,
         {63, 61, 7, 5}},
        {"1r1r1k1r/8/8/8/8/8/8/1R1R1K1R w KDkd - 0 1", SetupResult::PLAYABLE, 15, {63, 59, 7, 3}},
        {"1r1r1k1r/8/8/8/8/8/8/1R1R1K1R w KQkq - 0 1", SetupResult::PLAYABLE, 15, {63, 57, 7, 1}},
        {"1r1r1k1r/8/8/8/8/8/8/1R1R1K1R w dB - 0 1", SetupResult::PLAYABLE, 10,
         {NONE, 57, NONE, 3}},
        {"4k3/8/8/8/8/8/8/4K3 w HAha - 0 1", SetupResult::PLAYABLE, 0, {NONE, NONE, NONE, NONE}},
        {"4k3/8/8/8/8/8/4K3/R6R w HA - 0 1", SetupResult::PLAYABLE, 0, {NONE, NONE, NONE, NONE}},
        {"4k3/8/8/8/8/8/8/R3K2R w E - 0 1", SetupResult::PLAYABLE, 0, {NONE, NONE, NONE, NONE}},
        {"4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1", SetupResult::PLAYABLE, 2, {NONE, 56, NONE, NONE}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w HK - 0 1", SetupResult::MALFORMED, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkqx - 0 1", SetupResult::MALFORMED, 0, {}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w I - 0 1", SetupResult::MALFORMED, 0, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_EQ(read_fen(c.fen, true, CastlingField::CHESS960), c.result);
        if (c.result != SetupResult::PLAYABLE) continue;
        EXPECT_EQ(position.castle_rights, c.rights);
        for (int right = 0; right < 4; ++right)
            EXPECT_EQ(position.castling.rook_home[right], c.rook_home[right]) << "right " << right;
        EXPECT_TRUE(position_is_consistent());
    }
    // Standard chess knows no rook files.
    EXPECT_EQ(read_fen("r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1"), SetupResult::MALFORMED);
}

// The tools and tests may set up a position whose side not to move is in
// check; the front ends may not.
TEST(FenReading, LoadFenTakesTheSideNotToMoveInCheck) {
    EXPECT_TRUE(load_fen("4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"));
    EXPECT_EQ(position.side_to_move, WHITE);
}

// Writing: the text read gives itself back (Chess960 in Shredder-FEN), and
// reading what was written gives the same position and key.
TEST(FenWriting, ReadsBackAsWritten) {
    const struct {
        const char* fen;
        CastlingField castling;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", CastlingField::STANDARD},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", CastlingField::STANDARD},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 17 60", CastlingField::STANDARD},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", CastlingField::STANDARD},
        {"8/8/8/4k3/8/8/8/3NK3 w - - 99 140", CastlingField::STANDARD},
        {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", CastlingField::CHESS960},
        {"1r1r1k1r/8/8/8/8/8/8/1R1R1K1R b Bd - 3 9", CastlingField::CHESS960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_EQ(read_fen(c.fen, true, c.castling), SetupResult::PLAYABLE);
        const PositionState read = capture_state();
        const int move_number = std::atoi(std::strrchr(c.fen, ' ') + 1);
        const std::string written = write_fen(move_number, c.castling);
        EXPECT_EQ(written, c.fen);
        ASSERT_EQ(read_fen(written.c_str(), true, c.castling), SetupResult::PLAYABLE);
        EXPECT_TRUE(capture_state() == read);
    }
}

}  // namespace
