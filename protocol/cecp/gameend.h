// Announcing the end of a game: mates, stalemate, repetition and dead
// positions by material. A draw by material is claimed only where no mate is
// possible at all (dead_by_material); the search's wider test, under which a
// knight against a knight already scores 0, claims nothing.
#pragma once

#include "board/types.h"

// The result line of a game that `side`, to move without a legal move, has
// lost by mate or drawn by stalemate.
void print_game_over(Side side);

// Run after the engine's move has been recorded and the opponent's list generated.
void check_after_engine_move();
// Run after every opponent line taken as a move attempt, played or refused.
void check_after_typed_move();
// Run when it is the engine's turn on a board it does not play on: a board
// that is dead by material gets the draw claim at once, so the interface does
// not wait for a move that will not come.
void claim_draw_if_dead();
