/*
 * Reads edit-mode lines until ".", "quit" or the end of input, changing the board square by
 * square. "#" empties every square, "c" switches the colour being placed, and any other word is a
 * piece letter followed by a square. Afterwards the game is set up anew from the resulting board.
 * The function returns false only when the input ended, which the caller turns into QUIT.
 */
#include "protocol/cecp/edit.h"

#include <cstring>

#include "board/notation.h"
#include "board/position.h"
#include "protocol/cecp/session.h"
#include "protocol/common/game.h"

bool edit_position() {
    Side place_color = WHITE;
    PieceType place_piece = EMPTY;
    char line[COMMAND_LINE_SIZE];
    char word[COMMAND_LINE_SIZE];
    bool input_open = true;
    for (;;) {
        if (!read_input_line(line, COMMAND_LINE_SIZE)) {
            input_open = false;
            break;
        }
        if (!first_word(line, word)) continue;
        if (std::strcmp(word, "#") == 0) {
            for (Square s = 0; s < 64; ++s)
                position.board_color[s] = position.board_piece[s] = EMPTY;
        } else if (std::strcmp(word, "quit") == 0 || std::strcmp(word, ".") == 0) {
            // Here "quit" only leaves edit mode, and the function returns true.
            break;
        } else if (std::strcmp(word, "c") == 0) {
            place_color ^= 1;
        } else {
            const PieceType piece = piece_of_letter(word[0]);
            // A first letter that names no piece keeps the piece from the previous word, so a bare
            // square repeats the last piece placed.
            if (piece != EMPTY) place_piece = piece;
            // A placement before any piece letter, or one naming no square, is ignored.
            const Square square = parse_square(word + 1);
            if (place_piece != EMPTY && square != NO_SQUARE) {
                position.board_color[square] = place_color;
                position.board_piece[square] = place_piece;
            }
        }
    }
    // Setting up a board ends the game's history: no castling, no en passant.
    xboard_game.set_up_board();
    return input_open;
}
