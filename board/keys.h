// Position keys: XOR of fixed random values for the position's features,
// drawn from an additive lagged-Fibonacci generator with a fixed seed when
// the program is compiled, so they are the same in every run.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

using SquareKeys = std::array<std::uint32_t, 64>;

// A piece of a side and kind on a square; the rows of EMPTY are 0.
extern const std::array<std::array<SquareKeys, 7>, 2> piece_square_key;
extern const SquareKeys ep_square_key;
// One per castling right, in bit order.
extern const std::array<std::uint32_t, 4> castle_right_key;
// The XOR of castle_right_key over the bits of each set of rights.
extern const std::array<std::uint32_t, 16> castle_rights_key;
extern const std::uint32_t white_to_move_key;

// The key of the current position computed from scratch, from its board,
// rights, en-passant square and side to move.
std::uint32_t position_key_from_scratch();
// Sets `position_key` to the key computed from scratch.
void compute_position_key();
