/*
 * Decides draws by material. no_mating_material reads the material sums, while dead_by_material
 * scans the board for what remains of either side.
 */
#include "eval/material.h"

#include "board/position.h"

namespace {

int knight_count(Side side) {
    int count = 0;
    for (Square s = 0; s < 64; ++s)
        if (position.board_color[s] == side && position.board_piece[s] == KNIGHT) ++count;
    return count;
}

// Called only once both sides are out of pawns.
bool lacks_mating_material(Side side) {
    // Below a rook's 500: a bare king (0), a knight (300) or a bishop (325). A bishop and knight
    // together (625) pass this test.
    if (position.total_material[side] < piece_value[ROOK]) return true;
    // The knight count confirms that the 600 is two knights.
    return position.total_material[side] == 2 * piece_value[KNIGHT] && knight_count(side) == 2;
}

}  // namespace

bool no_mating_material() {
    if (position.pawn_material[WHITE] > 0 || position.pawn_material[BLACK] > 0) return false;
    return lacks_mating_material(WHITE) && lacks_mating_material(BLACK);
}

bool dead_by_material() {
    int minors = 0;
    bool knight = false;
    bool bishop_on_colour[2] = {false, false};
    for (Square s = 0; s < 64; ++s) {
        switch (position.board_piece[s]) {
            case PAWN:
            case ROOK:
            case QUEEN:
                return false;
            case KNIGHT:
                knight = true;
                ++minors;
                break;
            case BISHOP:
                // The sum of row and file gives square colour parity: square 0 gives 0 and square
                // 1 gives 1.
                bishop_on_colour[((s >> 3) + (s & 7)) & 1] = true;
                ++minors;
                break;
            default:
                break;
        }
    }
    // Minor pieces of both sides are counted together.
    if (minors <= 1) return true;
    return !knight && !(bishop_on_colour[0] && bishop_on_colour[1]);
}
