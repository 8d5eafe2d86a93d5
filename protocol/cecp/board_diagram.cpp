/*
 * Prints the board as eight text ranks from rank 8 down to rank 1, with White's pieces as capitals
 * and Black's in lower case, after an opponent line when a rating is known.
 */
#include "protocol/cecp/board_diagram.h"

#include <string>

#include "board/position.h"
#include "protocol/cecp/session.h"
#include "protocol/common/output.h"

void print_board() {
    // Only a rating of zero or more prints the opponent line.
    if (opponent_rating >= 0)
        send_line(
            formatted("Opponent:%s (%ld) - ", opponent_name, static_cast<long>(opponent_rating)) +
            (opponent_is_computer ? "Computer" : "Human"));
    send_line("");
    for (int row = 0; row < 8; ++row) {
        std::string rank = std::to_string(8 - row) + " ";
        // Row 0 is printed as rank 8 above the files a to h, so square 0 is a8 and square 63 is
        // h1.
        for (Square s = 8 * row; s < 8 * row + 8; ++s) {
            // Adding 32 turns an ASCII capital into its lower-case letter, for example 'N' (78)
            // into 'n' (110).
            if (position.board_color[s] == WHITE)
                rank += std::string(" ") + piece_letters[position.board_piece[s]];
            else if (position.board_color[s] == BLACK)
                rank += std::string(" ") +
                        static_cast<char>(piece_letters[position.board_piece[s]] + 32);
            else
                rank += " .";
        }
        send_line(rank);
    }
    send_line("");
    send_line("   a b c d e f g h");
    send_line("");
}
