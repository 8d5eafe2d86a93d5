// What both programs write: whole lines on standard output, each handed to
// the system at once (hosts read lines, and the console is unbuffered), with
// the moves in coordinate text.
#pragma once

#include <string>

#include "board/notation.h"

// Writes `line` and a line break, and flushes them.
void send_line(const std::string& line);
// printf's formatting, into a string.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...);
// A move in coordinate text, as format_move writes it.
std::string move_string(Move move, CastlingText castling = CastlingText::KING_MOVE);
