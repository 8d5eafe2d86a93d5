/*
 * Writes moves as coordinate text (from-square, to-square, optional promotion letter) and reads a
 * square back from its two characters. With KING_TAKES_ROOK, castling is written as the king onto
 * its rook's home square instead of the king's destination.
 */
#include "board/notation.h"

#include <cstdio>

#include "board/castling.h"
#include "board/position.h"

static char square_file(Square square) { return static_cast<char>('a' + file_of(square)); }
// Row 0 is rank 8, so ranks count down as rows rise.
static char square_rank(Square square) { return static_cast<char>('8' - row_of(square)); }

void format_move(Move move, char (&text)[MOVE_TEXT_SIZE], CastlingText castling) {
    const Square from = move_from(move);
    Square to = move_to(move);
    // Only castling moves are rewritten, to the home square of the rook for that right.
    if (castling == CastlingText::KING_TAKES_ROOK && (move_flags(move) & MOVE_CASTLE))
        to = position.castling.rook_home[castle_right_of(to)];
    int length = 0;
    text[length++] = square_file(from);
    text[length++] = square_rank(from);
    text[length++] = square_file(to);
    text[length++] = square_rank(to);
    // The text is at most five characters and a terminator.
    if (move_flags(move) & MOVE_PROMOTE) {
        const PieceType promotion = move_promotion(move);
        // Any type other than knight, bishop or rook is written as 'q'.
        text[length++] = promotion == KNIGHT   ? 'n'
                         : promotion == BISHOP ? 'b'
                         : promotion == ROOK   ? 'r'
                                               : 'q';
    }
    text[length] = '\0';
}

void print_move(Move move, CastlingText castling) {
    char text[MOVE_TEXT_SIZE];
    format_move(move, text, castling);
    // No newline is written.
    std::fputs(text, stdout);
}

Square parse_square(const char* text) {
    // A first character outside a to h returns before the second is read, so a shorter string is
    // fine; characters after the second are ignored.
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return NO_SQUARE;
    // The inverse of square_file and square_rank: "e1" gives 4 + 8 * 7 = 60.
    return (text[0] - 'a') + 8 * ('8' - text[1]);
}
