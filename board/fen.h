// Setting up a position: the starting one, or one from Forsyth-Edwards
// Notation, for the tools, the tests and the front ends that take positions
// from outside.
#pragma once

#include <string>

// Sets up the starting position, with its key, and empties the game record.
void new_game();

// Whether a set-up can be played on, and if not, why.
enum class SetupResult {
    PLAYABLE,
    MALFORMED,                  // the text is no well-formed FEN
    UNREPRESENTABLE,            // see setup_fault
    SIDE_NOT_TO_MOVE_IN_CHECK,  // see setup_fault
};

// Whether the engine can play on the board tables as they stand, with the
// side to move as set: UNREPRESENTABLE when a side has not exactly one king,
// has more than eight pawns or a pawn on its first or last rank, and
// SIDE_NOT_TO_MOVE_IN_CHECK when the side to move could take the other king.
// Rebuilds king squares, pawn lists and material sums from the board tables.
SetupResult setup_fault();

// How the castling field of a FEN is read. Standard chess: KQkq, for a king
// on e1 / e8 and rooks in the corners. Chess960: the files of the castling
// rooks (Shredder-FEN, HAha) or KQkq for the outermost rook on that side of
// the king (X-FEN, with a file letter for an inner rook), for a king and
// rooks on any files of their back rank.
enum class CastlingField { STANDARD, CHESS960 };

// Reads a FEN: placement, side, castling, en-passant square, and optionally
// the half-move clock and the move number. A well-formed position that the
// engine can play on replaces the current one (game record emptied, every
// invariant and the key established); with `playable_only` false, so does
// one whose side not to move is in check. Anything else leaves the position
// and the game record exactly as they were. Castling rights whose king or
// rook is not on its home square (Chess960: whose king is not on its back
// rank, or that name no rook of the king's side on that rank) are dropped,
// and so is an en-passant square that no pawn has just passed.
SetupResult read_fen(const char* fen, bool playable_only = true,
                     CastlingField castling = CastlingField::STANDARD);
// For the tools and the tests, which also set up positions whose side not to
// move is in check: read_fen(fen, false, castling) == SetupResult::PLAYABLE.
bool load_fen(const char* fen, CastlingField castling = CastlingField::STANDARD);

// The current position as FEN, with `move_number` as its last field. The
// castling field is KQkq in standard chess and Shredder-FEN in Chess960
// (the files of the rights' rooks, white's in upper case, each side's
// kingside right first), which read_fen reads back to the same position.
std::string write_fen(int move_number, CastlingField castling = CastlingField::STANDARD);
