#include "protocol/cecp/movetext.h"

#include <string>

#include "board/notation.h"
#include "board/position.h"
#include "protocol/cecp/session.h"
#include "protocol/common/output.h"

static PieceType promotion_from_letter(char letter) {
    switch (letter) {
        case 'n':
            return KNIGHT;
        case 'b':
            return BISHOP;
        case 'r':
            return ROOK;
        default:
            return QUEEN;
    }
}

// Finds the named move in the list of ply 0; 0 when there is none.
static Move find_typed_move(const char* line) {
    const Square from = parse_square(line);
    if (from == NO_SQUARE) return 0;
    const Square to = parse_square(line + 2);
    if (to == NO_SQUARE) return 0;
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        const Move move = move_stack[i].move;
        if (move_from(move) != from || move_to(move) != to) continue;
        if (!(move_flags(move) & MOVE_PROMOTE)) return move;
        // The four promotions of one pawn move differ only in the new piece.
        return (move & ~0xff0000u) | static_cast<Move>(promotion_from_letter(line[4])) << 16;
    }
    return 0;
}

bool match_typed_move(const char* line, const char* word) {
    const Move move = xboard_game.playable() ? find_typed_move(line) : 0;
    if (move != 0 && xboard_game.play(move)) return true;
    send_line(std::string("Error (unknown command): ") + word);
    return false;
}
