// The engine's checks of its own state: position_inconsistency names each
// kind of corruption of the position, and where the checks are compiled in
// (KARVOSEL_CHECKS), a corrupted position stops make_move and take_back with
// that name, and an entry that is not the position's stops the table store.
#include "board/checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "board/bitboard.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// Pawns, all four castling rights and an en-passant square: every part of
// the position has something to corrupt.
constexpr const char* FEN = "r3k2r/pppq1ppp/8/8/1pP5/8/PP1Q1PPP/R3K2R b KQkq c3 0 1";
// E4 is empty in FEN and is neither a king square nor on the en-passant rank, so placing it
// anywhere in the position makes its parts disagree.
constexpr Square E4 = 36;

// ASSERT_TRUE in a helper only returns from load, so the caller carries on after a failed load,
// though the failure is still recorded against the test.
void load(const char* fen) { ASSERT_TRUE(load_fen(fen)) << fen; }

// Scans slots 0 to 7 of the side's pawn list and returns the first one not holding NO_SQUARE, or
// -1 if all are empty; FEN has white pawns, so the "pawn dropped" row always finds one.
int listed_pawn(Side side) {
    for (int i = 0; i < 8; ++i)
        if (position.pawn_squares[side][i] != NO_SQUARE) return i;
    return -1;
}

// Each case loads fen, runs corrupt on the global position, and expects position_inconsistency's
// text to begin with named.
struct Corruption {
    const char* name;
    const char* fen;
    std::function<void()> corrupt;
    const char* named;  // the start of position_inconsistency's words for it
};

// Every row but one uses FEN; the castling row needs a position with no rook on a1, so granting
// the white queenside right leaves a right without its rook.
const Corruption corruptions[] = {
    {"piece on a square without colour", FEN, [] { position.board_piece[E4] = KNIGHT; },
     "a square's colour and piece disagree"},
    {"square added to a side's set", FEN, [] { position.side_squares[WHITE] |= square_bit(E4); },
     "a side's set of squares disagrees"},
    {"square added to a kind's set", FEN, [] { position.piece_sets[KNIGHT] |= square_bit(E4); },
     "a kind of piece's set of squares disagrees"},
    {"pawn dropped from its list", FEN,
     [] { position.pawn_squares[WHITE][listed_pawn(WHITE)] = NO_SQUARE; },
     "a pawn on the board is not listed once"},
    {"king square moved", FEN, [] { position.king_square[BLACK] = E4; },
     "a king stands off its side's king square"},
    {"material sum off", FEN, [] { position.piece_material[WHITE] += 1; },
     "a side's material sums disagree"},
    {"rights beyond the four", FEN, [] { position.castle_rights = 16; },
     "the castling rights are no set of the four rights"},
    {"right without its rook", "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
     [] { position.castle_rights |= CASTLE_WHITE_QUEENSIDE; },
     "a castling right stands without its king or rook at home"},
    {"en-passant square off its rank", FEN, [] { position.ep_square = E4; },
     "the en-passant square is not on the rank"},
    {"opponent is the side to move", FEN, [] { position.opponent_side = position.side_to_move; },
     "the side to move and its opponent are not the two sides"},
    {"key off by a bit", FEN, [] { position.position_key ^= 1; },
     "the key is not the key computed from the position"},
    {"wrong answer kept for check", FEN, [] { position.check_state = 1; },
     "the kept answer to whether the side to move is in check is wrong"},
};

// Each case first checks that the freshly loaded position is clean, so the fault found afterwards
// comes only from corrupt, and position_is_consistent must agree with position_inconsistency both
// before and after.
TEST(PositionInconsistency, NamesEachCorruption) {
    for (const Corruption& c : corruptions) {
        SCOPED_TRACE(c.name);
        load(c.fen);
        EXPECT_EQ(position_inconsistency(), nullptr);
        EXPECT_TRUE(position_is_consistent());
        c.corrupt();
        const char* const fault = position_inconsistency();
        ASSERT_NE(fault, nullptr);
        // rfind from position 0 can only match at the start, so this returns 0 exactly when fault
        // begins with named, a prefix check.
        EXPECT_EQ(std::string(fault).rfind(c.named, 0), 0u) << fault;
        EXPECT_FALSE(position_is_consistent());
    }
    // Reloading leaves the shared global position uncorrupted for the tests that follow.
    load(FEN);
}

// Tries every move generated at the current ply; only moves that make_move accepts are taken back,
// and the position must be clean both after the move and after undoing it.
TEST(PositionInconsistency, NoneAfterMovesAndTakeBacks) {
    load(FEN);
    generate_moves();
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        if (!make_move(move_stack[i].move)) continue;
        EXPECT_EQ(position_inconsistency(), nullptr);
        take_back();
        EXPECT_EQ(position_inconsistency(), nullptr);
    }
}

#ifdef KARVOSEL_CHECKS

// The first legal move of the loaded position.
Move first_legal_move() {
    generate_moves();
    Move move = 0;
    count_legal_moves(&move);
    return move;
}

// The same move made and taken back until the sampled checks of the whole
// position have run at every place.
void make_and_take_back(Move move) {
    for (unsigned i = 0; i < 2 * POSITION_CHECK_INTERVAL; ++i) {
        make_move(move);
        take_back();
    }
}

// king_square and opponent_side are checked on every make_move, so one call dies; the key, piece
// sets and material are only checked whole on a sample, so those need the repeated
// make_and_take_back. EXPECT_DEATH runs its statement in a child process, so each corruption stays
// in this process and FEN is reloaded before the next.
TEST(ChecksDeathTest, MovesStopOnACorruptedPosition) {
    load(FEN);
    const Move move = first_legal_move();
    // checked at every move
    position.king_square[BLACK] = E4;
    EXPECT_DEATH(make_move(move), "check failed in make_move, before the move: .*king_square");
    load(FEN);
    position.opponent_side = position.side_to_move;
    EXPECT_DEATH(make_move(move), "check failed in make_move, before the move: .*opponent_side");
    // checked whole at a sample of the moves
    load(FEN);
    position.position_key ^= 1;
    EXPECT_DEATH(make_and_take_back(move),
                 "check failed in (make_move|take_back)[^:]*: the key is not the key computed");
    load(FEN);
    position.piece_sets[KNIGHT] |= square_bit(E4);
    EXPECT_DEATH(make_and_take_back(move),
                 "check failed in (make_move|take_back)[^:]*: a kind of piece's set");
    load(FEN);
    // Lowering black's pawn material without touching the board must be caught by the material-sum
    // check.
    position.pawn_material[BLACK] -= 100;
    EXPECT_DEATH(make_and_take_back(move),
                 "check failed in (make_move|take_back)[^:]*: a side's material sums");
}

// The key is flipped only after make_move has run, so take_back finds a key unlike the one kept on
// undo_stack; flipping it back lets the real take_back in this process restore the loaded
// position.
TEST(ChecksDeathTest, TakeBackStopsOnAKeyTheMoveDidNotLeave) {
    load(FEN);
    ASSERT_TRUE(make_move(first_legal_move()));
    position.position_key ^= 1;
    EXPECT_DEATH(take_back(),
                 "check failed in take_back, before the move is taken back: "
                 "position.position_key == undo_stack");
    position.position_key ^= 1;
    take_back();
}

// set_size(4) gives the table slots, and index_of gives the slot for this position's key; each
// death call then breaks one condition: index ^ 1 is another slot, 7 a bad type, depth 0, and a
// score one past MATE_SCORE. As the messages show, the third argument is the score and the fourth
// the depth.
TEST(ChecksDeathTest, TableStoreStopsOnAnEntryNotThePositions) {
    load(FEN);
    search_table().set_size(4);
    const std::uint32_t index = search_table().index_of(position.position_key);
    EXPECT_DEATH(search_table().store(index ^ 1, TT_EXACT, 0, 1),
                 "check failed in tt_store: index == index_of");
    EXPECT_DEATH(search_table().store(index, 7, 0, 1),
                 "check failed in tt_store: type == TT_EXACT");
    EXPECT_DEATH(search_table().store(index, TT_EXACT, 0, 0),
                 "check failed in tt_store: depth >= 1");
    EXPECT_DEATH(search_table().store(index, TT_LOWER, MATE_SCORE + 1, 1),
                 "check failed in tt_store: score");
    // Setting the size back to 0 undoes the set_size(4) above for the tests that follow.
    search_table().set_size(0);
}

#endif

}  // namespace
