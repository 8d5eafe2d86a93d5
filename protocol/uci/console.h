// What karvosel-uci shows a person at the console: the board with its FEN
// and key (`d`), and the evaluation term by term (`eval`).
#pragma once

#include <string>
#include <vector>

// The board as a diagram, rank 8 first, then "Fen: ..." and "Key: ..." (the
// position key in hexadecimal); the FEN ends with `move_number`, and in
// Chess960 writes castling rights as the files of their rooks.
std::vector<std::string> board_lines(int move_number, bool chess960);

// The evaluation of the current position: one row per term with white's and
// black's share and their difference (white less black) in centipawns, the
// sums, then "Total (side to move): N", the static score the search stands
// pat on with no window to cut it short.
std::vector<std::string> evaluation_lines();
