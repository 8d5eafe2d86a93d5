/*
 * Compares every piece of kept position state against the board tables and returns the first
 * disagreement as a sentence, or nullptr. The checks run in a fixed order: per-square agreement,
 * then per-side tallies against the pawn lists, pawn sets and material sums, then castling, en
 * passant, the sides, the key and the kept check answer. position_is_consistent reduces that to a
 * yes or no, and check_failed, built only with KARVOSEL_CHECKS, prints a message and aborts.
 */
#include "board/checks.h"

#include <bit>

#include "board/attack.h"
#include "board/keys.h"
#include "board/position.h"

// One pass over the squares counts each side's pawns, kings and non-pawn value; the loop after it
// compares these counts with the kept lists and sums.
const char* position_inconsistency() {
    int pawns[2] = {0, 0};
    int pieces[2] = {0, 0};
    int kings[2] = {0, 0};
    for (Square s = 0; s < 64; ++s) {
        // Both tables must say empty, or neither.
        if ((position.board_color[s] == EMPTY) != (position.board_piece[s] == EMPTY))
            return "a square's colour and piece disagree on whether it is empty";
        for (Side side = WHITE; side <= BLACK; ++side)
            if (((position.side_squares[side] & square_bit(s)) != 0) !=
                (position.board_color[s] == side))
                return "a side's set of squares disagrees with the board";
        for (PieceType piece = PAWN; piece <= KING; ++piece)
            if (((position.piece_sets[piece] & square_bit(s)) != 0) !=
                (position.board_piece[s] == piece))
                return "a kind of piece's set of squares disagrees with the board";
        // The set checks above already covered empty squares, so only occupied ones reach the
        // range checks below.
        if (position.board_color[s] == EMPTY) continue;
        if (position.board_color[s] != WHITE && position.board_color[s] != BLACK)
            return "a square holds a colour that is no side";
        if (position.board_piece[s] < PAWN || position.board_piece[s] > KING)
            return "a square holds no kind of piece";
        const Side side = position.board_color[s];
        if (position.board_piece[s] == PAWN) {
            ++pawns[side];
            int found = 0;
            // Counting matches in all eight slots catches a pawn listed twice as well as one not
            // listed.
            for (int i = 0; i < 8; ++i) found += position.pawn_squares[side][i] == s;
            if (found != 1 || (position.pawn_sets[side] & square_bit(s)) == 0)
                return "a pawn on the board is not listed once with its side's pawns";
        } else {
            // Kings land here too, so piece_material includes piece_value[KING].
            pieces[side] += piece_value[position.board_piece[s]];
        }
        if (position.board_piece[s] == KING) {
            ++kings[side];
            if (position.king_square[side] != s) return "a king stands off its side's king square";
        }
    }
    for (Side side = WHITE; side <= BLACK; ++side) {
        int listed = 0;
        // Each pawn was found exactly once above, so this count matching the number of pawns
        // leaves no slot holding a square without a pawn.
        for (int i = 0; i < 8; ++i) listed += position.pawn_squares[side][i] != NO_SQUARE;
        if (listed != pawns[side]) return "a side's pawn list holds a square without its pawn";
        if (kings[side] != 1) return "a side has not exactly one king";
        if (std::popcount(position.pawn_sets[side]) != pawns[side])
            return "a side's pawn set holds a square without its pawn";
        if (position.pawn_material[side] != piece_value[PAWN] * pawns[side] ||
            position.piece_material[side] != pieces[side] ||
            position.total_material[side] !=
                position.pawn_material[side] + position.piece_material[side])
            return "a side's material sums disagree with the board";
    }
    if (position.castle_rights < 0 || position.castle_rights > 15)
        return "the castling rights are no set of the four rights";
    // A right stands only while its king and rook stand on their home squares.
    for (int right = 0; right < 4; ++right) {
        if (!(position.castle_rights & (1 << right))) continue;
        const Side side = right >= BLACK_KINGSIDE_RIGHT ? BLACK : WHITE;
        const Square rook = position.castling.rook_home[right];
        // The right's bit must be cleared in the keep mask of the king's square. In standard chess
        // keep_mask[60] is 15 & ~3 = 12, so a white king on 60 passes for rights 0 and 1. On 61
        // the mask is 15 and the check fails.
        if (rook == NO_SQUARE || position.board_color[rook] != side ||
            position.board_piece[rook] != ROOK ||
            (position.castling.keep_mask[position.king_square[side]] & (1 << right)) != 0)
            return "a castling right stands without its king or rook at home";
    }
    // Rows count from the eighth rank, so row 2 is the sixth rank, the one a black double step
    // passes with white to move.
    if (position.ep_square != NO_SQUARE &&
        (position.ep_square < 0 || position.ep_square >= 64 ||
         row_of(position.ep_square) != (position.side_to_move == WHITE ? 2 : 5)))
        return "the en-passant square is not on the rank a double step passes";
    if ((position.side_to_move != WHITE && position.side_to_move != BLACK) ||
        position.opponent_side != (position.side_to_move ^ 1))
        return "the side to move and its opponent are not the two sides";
    // This recomputes the key over all 64 squares, which makes it the costliest check.
    if (position.position_key != position_key_from_scratch())
        return "the key is not the key computed from the position";
    // CHECK_UNKNOWN means no answer is kept, so it is not compared.
    if (position.check_state != CHECK_UNKNOWN &&
        position.check_state != in_check(position.side_to_move))
        return "the kept answer to whether the side to move is in check is wrong";
    return nullptr;
}

bool position_is_consistent() { return position_inconsistency() == nullptr; }

#ifdef KARVOSEL_CHECKS

#include <cstdio>
#include <cstdlib>

void check_failed(const char* what, const char* where, const char* file, int line) {
    // stdout is flushed first so its buffered output comes out before the failure message.
    std::fflush(stdout);
    std::fprintf(stderr, "karvosel: check failed in %s: %s (%s:%d)\n", where, what, file, line);
    std::abort();
}

#endif
