/*
 * Keeps the UCI program's game and maps move text to and from moves. legal_move_named finds a move
 * of ply 0 by its text, and follow_line plays a line to see whether the game ends on it. Both make
 * moves and take them all back, so the board is as it was on return.
 */
#include "protocol/uci/host_game.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "eval/material.h"
#include "protocol/common/output.h"
#include "protocol/uci/options.h"

Game uci_game;

// In Chess960 castling is written as the king taking its rook.
std::string move_text(Move move) {
    return move_string(
        move, uci_options.chess960 ? CastlingText::KING_TAKES_ROOK : CastlingText::KING_MOVE);
}

Move legal_move_named(const std::string& text) {
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        const Move move = move_stack[i].move;
        // A move that make_move refuses is illegal and skipped; a matching legal one is taken back
        // at once.
        if (text != move_text(move) || !make_move(move)) continue;
        take_back();
        return move;
    }
    return 0;
}

LineWalk follow_line(std::span<const Move> line, bool to_the_end) {
    std::uint32_t keys[MAX_PLY];
    LineWalk walk;
    while (walk.moves < line.size() && make_move(line[walk.moves])) {
        keys[walk.moves++] = rule_key();
        // Two earlier occurrences make the current one a threefold repetition; 100 half-moves
        // reach the fifty-move rule.
        if (uci_game.rule_repetitions(keys, static_cast<int>(walk.moves)) >= 2 ||
            position.halfmove_clock >= 100) {
            walk.game_over = true;
            break;
        }
    }
    // Mate, stalemate and bare material are checked only when a non-empty line was played through
    // to its end.
    if (to_the_end && !walk.game_over && walk.moves == line.size() && !line.empty()) {
        generate_moves();
        walk.game_over = count_legal_moves() == 0 || no_mating_material();
    }
    // Takes back exactly the moves made, restoring the board.
    for (std::size_t i = 0; i < walk.moves; ++i) take_back();
    return walk;
}
