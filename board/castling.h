// Castling's squares: where each right's rook starts, where king and rook
// go, and what moves and keys make of them. Standard chess has the king on
// e1 / e8 and the rooks in the corners; a Chess960 game may start them on
// other files of the back rank, and keeps them for the whole game.
#pragma once

#include <cstdint>

#include "board/types.h"

// The four rights by index, as castle_rights holds them: right r is bit 1 << r.
constexpr int WHITE_KINGSIDE_RIGHT = 0;
constexpr int WHITE_QUEENSIDE_RIGHT = 1;
constexpr int BLACK_KINGSIDE_RIGHT = 2;
constexpr int BLACK_QUEENSIDE_RIGHT = 3;

// The castling squares of the game the position belongs to.
struct CastlingSquares {
    // By right: the square the rook of that right started on, NO_SQUARE
    // where the game began without the right.
    Square rook_home[4];
    // After a move, castle_rights AND keep_mask[from] AND keep_mask[to]: a
    // move from or to a king's or a castling rook's home square ends its rights.
    std::uint8_t keep_mask[64];
    // For each set of rights, what the files of its rooks add to the key:
    // 0 for rooks in the corners, so that standard chess keeps its keys.
    std::uint32_t rook_file_key[16];

    bool operator==(const CastlingSquares&) const = default;
};

// King on e1 / e8, rooks in the corners.
extern const CastlingSquares standard_castling;

// The castling squares of a game whose kings start on `king_home` (by side)
// and whose rights `rights` have their rooks on `rook_home` (by right).
CastlingSquares castling_squares(int rights, const Square (&king_home)[2],
                                 const Square (&rook_home)[4]);

// A castling move is the king's move to the g- or c-file of its back rank
// (it may stay where it is); the rook goes to the f- or d-file.
constexpr Square castle_king_to(int right) {
    return (right >= BLACK_KINGSIDE_RIGHT ? 0 : 56) + (right & 1 ? 2 : 6);
}
constexpr Square castle_rook_to(int right) {
    return (right >= BLACK_KINGSIDE_RIGHT ? 0 : 56) + (right & 1 ? 3 : 5);
}
// The right a castling move uses, from the king's destination.
constexpr int castle_right_of(Square king_to) {
    return (row_of(king_to) == 0 ? BLACK_KINGSIDE_RIGHT : WHITE_KINGSIDE_RIGHT) +
           (file_of(king_to) == 2 ? 1 : 0);
}
