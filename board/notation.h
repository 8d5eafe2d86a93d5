// Moves and squares as coordinate text: 'e2e4', 'e7e8q', 'e4'.
#pragma once

#include "board/types.h"

// Room for the longest move text, a promotion, and its terminating zero.
constexpr int MOVE_TEXT_SIZE = 6;

// How castling is written: as the king's move (e1g1), or, as Chess960 hosts
// write it, as the king taking its own rook (e1h1).
enum class CastlingText { KING_MOVE, KING_TAKES_ROOK };

// Writes the move's text into `text`, zero-terminated: from and to squares,
// then the promotion letter when the move promotes. The castling rook's
// square comes from the position's game, whatever the position.
void format_move(Move move, char (&text)[MOVE_TEXT_SIZE],
                 CastlingText castling = CastlingText::KING_MOVE);
// Writes the move's text to standard output, with no separator.
void print_move(Move move, CastlingText castling = CastlingText::KING_MOVE);
// The square named by a file letter a-h and a rank digit 1-8, NO_SQUARE otherwise.
Square parse_square(const char* text);
