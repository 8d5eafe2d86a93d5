// karvosel-uci's game: the one game the host sets up (every `position`
// goes through it), the moves as the host writes them, and how far the game
// can follow a line of the search by the rules.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "board/types.h"
#include "protocol/common/game.h"

extern Game uci_game;

// A move as the host writes it: Chess960 hosts write castling as the king
// taking its own rook.
std::string move_text(Move move);
// The legal move of the list of ply 0 written as `text`, 0 when there is none.
Move legal_move_named(const std::string& text);

// How far the game can follow a line from the root: the number of its moves
// that are legal and come no later than a move that ends the game, and
// whether the game is over after the last of them. The search sees only the
// engine's own repetitions and may go on past a draw by threefold
// repetition (counting the game and the line before it) or the fifty-move
// rule; with `to_the_end`, the game is also over after the whole line when
// it leaves no legal move or no mating material.
struct LineWalk {
    std::size_t moves = 0;
    bool game_over = false;
};

LineWalk follow_line(std::span<const Move> line, bool to_the_end);
