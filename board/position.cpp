/*
 * Defines the per-thread position, undo stacks and move lists, the shared constant board tables,
 * and the rebuild of a position's derived bookkeeping from its two board tables. Each thread gets
 * its own copy of the thread_local storage; the const tables are read-only. After anything writes
 * board_color and board_piece directly, rebuild_piece_bookkeeping brings the side and piece sets,
 * pawn lists, king squares and material sums back in line.
 */
#include "board/position.h"

#include <bit>

thread_local constinit Position position{};

thread_local constinit int ply = 0;
thread_local constinit UndoRecord undo_stack[MAX_PLY + 1]{};
thread_local constinit int game_ply = 0;
thread_local constinit UndoRecord game_history[GAME_HISTORY_SIZE]{};
thread_local constinit ScoredMove move_stack[MOVE_STACK_SIZE]{};
thread_local constinit int ply_move_start[MAX_PLY + 1]{};
thread_local constinit int ply_move_end[MAX_PLY + 1]{};

// The king's entry is 0, so rebuild_piece_bookkeeping adds nothing to material for it.
const int piece_value[6] = {100, 300, 325, 500, 900, 0};

// clang-format off
// The board inside a 10 x 12 frame: a step that leaves the board lands on -1.
const int frame_to_square[120] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1,  0,  1,  2,  3,  4,  5,  6,  7, -1,
    -1,  8,  9, 10, 11, 12, 13, 14, 15, -1,
    -1, 16, 17, 18, 19, 20, 21, 22, 23, -1,
    -1, 24, 25, 26, 27, 28, 29, 30, 31, -1,
    -1, 32, 33, 34, 35, 36, 37, 38, 39, -1,
    -1, 40, 41, 42, 43, 44, 45, 46, 47, -1,
    -1, 48, 49, 50, 51, 52, 53, 54, 55, -1,
    -1, 56, 57, 58, 59, 60, 61, 62, 63, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

// The inverse of frame_to_square: square s sits at frame 21 + 10 * (s / 8) + s % 8, so square 9
// maps to 21 + 10 + 1 = 32.
const int square_to_frame[64] = {
    21, 22, 23, 24, 25, 26, 27, 28,
    31, 32, 33, 34, 35, 36, 37, 38,
    41, 42, 43, 44, 45, 46, 47, 48,
    51, 52, 53, 54, 55, 56, 57, 58,
    61, 62, 63, 64, 65, 66, 67, 68,
    71, 72, 73, 74, 75, 76, 77, 78,
    81, 82, 83, 84, 85, 86, 87, 88,
    91, 92, 93, 94, 95, 96, 97, 98,
};

// direction_count gives how many leading entries of each piece_directions row are used, and
// piece_slides marks types whose step repeats. Example: a knight on square 0 is frame 21; the step
// +12 reaches frame 33, which is square 10, while -21 reaches frame 0, which holds -1 (off the
// board).
const int piece_slides[6] = {0, 0, 1, 1, 1, 0};
const int direction_count[6] = {0, 8, 4, 4, 8, 8};
const int piece_directions[6][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21},
    {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},
    {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},
};

// A move from or to a king's or rook's home square ends the matching rights.
const int castle_keep_mask[64] = {
     7, 15, 15, 15,  3, 15, 15, 11,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    13, 15, 15, 15, 12, 15, 15, 14,
};

const int start_color[64] = {
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
    6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 6, 6, 6, 6,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

const int start_piece[64] = {
    3, 1, 2, 4, 5, 2, 1, 3,
    0, 0, 0, 0, 0, 0, 0, 0,
    6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 6, 6, 6, 6, 6, 6,
    0, 0, 0, 0, 0, 0, 0, 0,
    3, 1, 2, 4, 5, 2, 1, 3,
};
// clang-format on

const char piece_letters[7] = "PNBRQK";

// Only the exact characters of piece_letters match, so a lower-case letter gives EMPTY. The loop
// stops at KING, before the terminating zero.
PieceType piece_of_letter(char letter) {
    for (PieceType piece = PAWN; piece <= KING; ++piece)
        if (piece_letters[piece] == letter) return piece;
    return EMPTY;
}

// Every derived field is cleared before the scan, so nothing from an earlier position lingers. The
// fields are filled even when the result is false.
bool rebuild_piece_bookkeeping() {
    int pawn_count[2] = {0, 0};
    int king_count[2] = {0, 0};
    bool representable = true;
    for (Side side = WHITE; side <= BLACK; ++side) {
        for (int i = 0; i < 8; ++i) position.pawn_squares[side][i] = NO_SQUARE;
        position.piece_material[side] = 0;
        position.side_squares[side] = 0;
        position.pawn_sets[side] = 0;
    }
    // piece_sets holds both sides together, so it is cleared once, outside the side loop.
    for (Bitboard& set : position.piece_sets) set = 0;
    for (Square s = 0; s < 64; ++s) {
        const Side side = position.board_color[s];
        if (side == EMPTY) continue;
        position.side_squares[side] |= square_bit(s);
        const PieceType piece = position.board_piece[s];
        position.piece_sets[piece] |= square_bit(s);
        if (piece == PAWN) {
            // The pawn is still recorded; only the result turns false.
            if (row_of(s) == 0 || row_of(s) == 7) representable = false;
            // A ninth pawn stays out of pawn_squares and pawn_sets but is still counted. With nine
            // pawns, pawn_material becomes 900 and the list keeps the first eight in square order.
            if (pawn_count[side] < 8) {
                position.pawn_squares[side][pawn_count[side]] = s;
                position.pawn_sets[side] |= square_bit(s);
            } else
                representable = false;
            ++pawn_count[side];
        } else {
            // The king passes through here too, adding its piece_value of 0.
            position.piece_material[side] += piece_value[piece];
            if (piece == KING) {
                position.king_square[side] = s;
                ++king_count[side];
            }
        }
    }
    for (Side side = WHITE; side <= BLACK; ++side) {
        position.pawn_material[side] = piece_value[PAWN] * pawn_count[side];
        position.total_material[side] =
            position.pawn_material[side] + position.piece_material[side];
        // Zero kings or two kings both make the board unrepresentable.
        if (king_count[side] != 1) representable = false;
    }
    // The board is new, so any earlier check answer no longer holds.
    position.check_state = CHECK_UNKNOWN;
    return representable;
}
