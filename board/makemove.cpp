/*
 * Plays and takes back moves on the shared `position`, keeping its board arrays, piece and side
 * bitboards, pawn lists, material sums and key in step with each other. make_move saves what a
 * move cannot recompute (rights, en-passant square, clock, check state, key) in undo_stack[ply]
 * and raises ply. It then updates everything incrementally and tests whether the mover's king is
 * attacked; if so, it restores the position through undo_move and returns false. take_back undoes
 * the last made move from that same record, so makes and take-backs must pair last-in, first-out.
 * key_after and key_after_castling derive the resulting key with the same XOR steps without
 * touching the position.
 */
#include "board/makemove.h"

#include <cstdint>

#include "board/attack.h"
#include "board/checks.h"
#include "board/keys.h"
#include "board/position.h"

// The checks around every move made and taken back (board/checks.h): the
// facts that cost a few loads each time, the whole position, its key
// computed afresh, at a sample of the calls of each place.
#ifdef KARVOSEL_CHECKS
#define CHECK_MOVE_BOOKKEEPING(where)                                                            \
    do {                                                                                         \
        KARVOSEL_CHECK(position.opponent_side == (position.side_to_move ^ 1), where);            \
        for (Side side = WHITE; side <= BLACK; ++side)                                           \
            KARVOSEL_CHECK(position.king_square[side] >= 0 && position.king_square[side] < 64 && \
                               position.board_piece[position.king_square[side]] == KING &&       \
                               position.board_color[position.king_square[side]] == side,         \
                           where);                                                               \
        KARVOSEL_CHECK_POSITION_SAMPLED(where);                                                  \
    } while (false)
#else
// Empty when the checks are off; ((void)0) still lets each use end in a semicolon like a
// statement.
#define CHECK_MOVE_BOOKKEEPING(where) ((void)0)
#endif

namespace {

// take_back without its checks: what make_move calls to refuse a move, whose
// position (a king may have been taken in it) is never one to play from.
void undo_move();

// Clears the pawn's bit with XOR, so the bit must already be set. Its slot is marked NO_SQUARE
// without closing the gap, and a later pawn_list_insert may fill that hole. If no slot holds s,
// only the bit changes.
void pawn_list_remove(Side side, Square s) {
    position.pawn_sets[side] ^= square_bit(s);
    for (Square& entry : position.pawn_squares[side])
        if (entry == s) {
            entry = NO_SQUARE;
            return;
        }
}

// One XOR moves the pawn's bit, which needs `from` set and `to` clear; the pawn keeps its slot, so
// the order of entries is untouched.
void pawn_list_replace(Side side, Square from, Square to) {
    position.pawn_sets[side] ^= square_bit(from) | square_bit(to);
    for (Square& entry : position.pawn_squares[side])
        if (entry == from) {
            entry = to;
            return;
        }
}

// Sets the bit with OR and takes the first NO_SQUARE slot, which need not be the slot the pawn
// left. After two nested removals, taking back the later one fills the earlier hole, so slots can
// swap.
void pawn_list_insert(Side side, Square s) {
    position.pawn_sets[side] |= square_bit(s);
    for (Square& entry : position.pawn_squares[side])
        if (entry == NO_SQUARE) {
            entry = s;
            return;
        }
}

// total_material is a stored sum, so it is redone after every change to either part.
void sum_material(Side side) {
    position.total_material[side] = position.pawn_material[side] + position.piece_material[side];
}

// The squares from a to b on one rank, both included.
Bitboard rank_span(Square a, Square b) {
    // The order of the arguments does not matter, and a == b gives that one square.
    const Square low = a < b ? a : b;
    const Square high = a < b ? b : a;
    // Subtracting the low bit from the bit above `high` sets every bit from low to high: for
    // squares 6 and 3, 128 - 8 = 120, bits 3 to 6.
    return (square_bit(high) << 1) - square_bit(low);
}

// Takes a side's king and castling rook off their squares and puts them on
// their new ones: either may stay where it is, and either may land where the
// other stood.
void shift_castling_pieces(Side s, Square king_from, Square king_to, Square rook_from,
                           Square rook_to) {
    // XOR handles the overlaps. A king that stays toggles its bit twice and keeps it, and a king
    // landing where the rook stood toggles that bit off and on. undo_move calls this with each
    // pair of squares swapped.
    position.side_squares[s] ^=
        square_bit(king_from) ^ square_bit(rook_from) ^ square_bit(king_to) ^ square_bit(rook_to);
    position.piece_sets[KING] ^= square_bit(king_from) ^ square_bit(king_to);
    position.piece_sets[ROOK] ^= square_bit(rook_from) ^ square_bit(rook_to);
    // The from-squares are emptied before the to-squares are written, so a piece landing on the
    // other's start square is not erased.
    position.board_color[king_from] = position.board_piece[king_from] = EMPTY;
    position.board_color[rook_from] = position.board_piece[rook_from] = EMPTY;
    position.board_color[king_to] = position.board_color[rook_to] = s;
    position.board_piece[king_to] = KING;
    position.board_piece[rook_to] = ROOK;
    position.king_square[s] = king_to;
}

// The key after a castling move, as if it were allowed.
std::uint32_t key_after_castling(Move move) {
    const Side s = position.side_to_move;
    const Square from = move_from(move);
    const Square to = move_to(move);
    const int right = castle_right_of(to);
    const int rights = position.castle_rights;
    // lost holds the rights that keep_mask[from] clears: with rights 0b1011 and a mask of 0b1100,
    // rights & mask is 0b1000 and lost is 0b0011.
    const int lost = rights ^ (rights & position.castling.keep_mask[from]);
    // The side key flips, and the king and rook keys leave and enter their squares; a pair cancels
    // when a piece stays put. The lost rights come off through castle_rights_key and
    // rook_file_key.
    std::uint32_t key = position.position_key ^ white_to_move_key ^
                        piece_square_key[s][KING][from] ^ piece_square_key[s][KING][to] ^
                        piece_square_key[s][ROOK][position.castling.rook_home[right]] ^
                        piece_square_key[s][ROOK][castle_rook_to(right)] ^ castle_rights_key[lost] ^
                        position.castling.rook_file_key[lost];
    // Any en-passant square ends with the move, so its key always comes off; castling never sets a
    // new one.
    if (position.ep_square != NO_SQUARE) key ^= ep_square_key[position.ep_square];
    return key;
}

// Castling is refused while the king is in check, when a square that king or
// rook crosses or lands on holds another piece, and when the king crosses or
// lands on an attacked square; whether the king stands safe once the rook
// has moved is the test after every move. In Chess960 the king may stay
// where it is, and the rook may start on the king's destination.
bool make_castling(Move move) {
    const Side s = position.side_to_move;
    const Side o = position.opponent_side;
    const Square from = move_from(move);
    const Square to = move_to(move);
    const int right = castle_right_of(to);
    const Square rook_from = position.castling.rook_home[right];
    const Square rook_to = castle_rook_to(right);
    // Refused before anything is recorded, so a false return here leaves ply and the undo stack
    // untouched.
    if (side_to_move_in_check()) return false;
    // XOR takes the castling king and rook out of the occupied set, so they never count as
    // blocking their own paths.
    const Bitboard others = (position.side_squares[s] | position.side_squares[o]) ^
                            square_bit(from) ^ square_bit(rook_from);
    // Both spans include their ends, so the king's and rook's destinations must be free of other
    // pieces too.
    if (others & (rank_span(from, to) | rank_span(rook_from, rook_to))) return false;
    // Tests each square after `from` up to and including `to`. `from` itself was covered by the
    // check test, and when the king stays put the loop tests nothing. For a king going from square
    // 60 to 62 it tests 61 and 62.
    const int step = to > from ? 1 : -1;
    for (Square square = from; square != to;) {
        square += step;
        if (square_attacked(square, o)) return false;
    }

    // Computed before any change, since it reads the old rights, en-passant square and key.
    const std::uint32_t key = key_after_castling(move);
    // The record sits at the current ply and ply is raised after it, so take_back finds it at
    // undo_stack[ply - 1].
    UndoRecord& record = undo_stack[ply];
    record.move = move;
    record.captured = EMPTY;
    record.castle_rights = position.castle_rights;
    record.ep_square = position.ep_square;
    record.halfmove_clock = position.halfmove_clock;
    record.check_state = position.check_state;
    record.previous_key = position.position_key;
    ++ply;

    shift_castling_pieces(s, from, to, rook_from, rook_to);
    position.castle_rights &= position.castling.keep_mask[from];
    position.ep_square = NO_SQUARE;
    ++position.halfmove_clock;
    position.side_to_move = o;
    position.opponent_side = s;
    position.position_key = key;
    // record.key lets take_back confirm that the position still has the key this move produced.
    record.key = key;
    // The new side's check state is left to be found later; the record keeps the old one for the
    // undo.
    position.check_state = CHECK_UNKNOWN;
    // s is now the opponent side. The king's square is tested again with both king and rook moved;
    // on failure undo_move restores the position and ply.
    if (square_attacked(position.king_square[s], o)) {
        undo_move();
        return false;
    }
    return true;
}

// The pawn taken en passant stands behind the destination.
Square en_passant_victim(Square to, Side mover) { return mover == WHITE ? to + 8 : to - 8; }

// make_move's work, between its checks of the bookkeeping.
bool play_if_legal(Move move) {
    const Side s = position.side_to_move;
    const Side o = position.opponent_side;
    const Square from = move_from(move);
    const Square to = move_to(move);
    const int flags = move_flags(move);

    // Castling takes its own path and writes its own record, so the rest of this function never
    // sees it.
    if (flags & MOVE_CASTLE) return make_castling(move);

    // A move that is not the king's or en passant, made while not in check,
    // can expose the king only along a line through its from-square.
    const bool king_moves = position.board_piece[from] == KING;
    const bool needs_full_test = king_moves || (flags & MOVE_EN_PASSANT) || side_to_move_in_check();

    // The key is updated as the pieces move, from what the move changes: it
    // always equals the key computed from scratch.
    std::uint32_t key = position.position_key ^ white_to_move_key;

    // Read once into locals: every store below goes to an int table that
    // the compiler must otherwise assume could change them.
    const PieceType piece = position.board_piece[from];
    // For en passant `to` is empty, so captured is EMPTY and the taken pawn is handled after the
    // board is written.
    const PieceType captured = position.board_piece[to];
    const int old_rights = position.castle_rights;
    const Square old_ep_square = position.ep_square;
    UndoRecord& record = undo_stack[ply];
    record.move = move;
    record.captured = captured;
    record.castle_rights = old_rights;
    record.ep_square = old_ep_square;
    record.halfmove_clock = position.halfmove_clock;
    record.check_state = position.check_state;
    record.previous_key = position.position_key;
    ++ply;

    // Toggles the mover's side bits at both squares; the capture branch clears the victim's side
    // bit at `to`.
    const Bitboard from_and_to = square_bit(from) | square_bit(to);
    position.side_squares[s] ^= from_and_to;
    // Only the piece leaving `from` comes off here. What arrives on `to` may be a promoted piece,
    // so its key is added once that is known.
    key ^= piece_square_key[s][piece][from];
    if (captured != EMPTY) {
        position.side_squares[o] ^= square_bit(to);
        position.piece_sets[captured] ^= square_bit(to);
        key ^= piece_square_key[o][captured][to];
        if (captured == PAWN) {
            position.pawn_material[o] -= piece_value[PAWN];
            pawn_list_remove(o, to);
        } else {
            position.piece_material[o] -= piece_value[captured];
        }
        sum_material(o);
    }
    // Each square's keep_mask clears the rights it ends. Both the from-square and the to-square
    // count, so a capture can end a right of the captured side.
    const int new_rights =
        old_rights & position.castling.keep_mask[from] & position.castling.keep_mask[to];
    position.castle_rights = new_rights;
    // Keys change only when some right was lost; old 0b0111 and new 0b0100 give lost = 0b0011.
    if (const int lost = old_rights ^ new_rights)
        key ^= castle_rights_key[lost] ^ position.castling.rook_file_key[lost];
    // The old en-passant key always comes off, and a double step adds the square it passed: a
    // white pawn from 52 to 36 sets 44.
    if (old_ep_square != NO_SQUARE) key ^= ep_square_key[old_ep_square];
    if (flags & MOVE_PAWN_DOUBLE) {
        const Square passed = s == WHITE ? to + 8 : to - 8;
        position.ep_square = passed;
        key ^= ep_square_key[passed];
    } else {
        position.ep_square = NO_SQUARE;
    }
    // The generator gives en passant MOVE_CAPTURE and MOVE_PAWN, and promotions MOVE_PAWN, so they
    // reset the clock too.
    if (flags & (MOVE_CAPTURE | MOVE_PAWN))
        position.halfmove_clock = 0;
    else
        ++position.halfmove_clock;
    // Updated before the legality test, which reads king_square[s].
    if (king_moves) position.king_square[s] = to;

    PieceType arrived = piece;
    // A promotion takes the pawn out of the pawn set, list and material and puts the new piece in;
    // the pawn's list slot becomes a hole.
    if (flags & MOVE_PROMOTE) {
        arrived = move_promotion(move);
        position.piece_sets[PAWN] ^= square_bit(from);
        position.piece_sets[arrived] ^= square_bit(to);
        position.pawn_material[s] -= piece_value[PAWN];
        position.piece_material[s] += piece_value[arrived];
        sum_material(s);
        pawn_list_remove(s, from);
    } else {
        position.piece_sets[piece] ^= from_and_to;
        // A pawn that does not promote keeps its list slot, now holding `to`.
        if (flags & MOVE_PAWN) pawn_list_replace(s, from, to);
    }
    key ^= piece_square_key[s][arrived][to];
    position.board_color[to] = s;
    position.board_piece[to] = arrived;
    position.board_color[from] = EMPTY;
    position.board_piece[from] = EMPTY;

    // The victim stands behind the landing square, not on it, so its key, side bit, pawn set, list
    // entry and material are removed here.
    if (flags & MOVE_EN_PASSANT) {
        const Square victim = en_passant_victim(to, s);
        position.side_squares[o] ^= square_bit(victim);
        position.piece_sets[PAWN] ^= square_bit(victim);
        key ^= piece_square_key[o][PAWN][victim];
        position.board_color[victim] = EMPTY;
        position.board_piece[victim] = EMPTY;
        pawn_list_remove(o, victim);
        position.pawn_material[o] -= piece_value[PAWN];
        sum_material(o);
    }

    position.side_to_move = o;
    position.opponent_side = s;
    position.position_key = key;
    record.key = key;
    position.check_state = CHECK_UNKNOWN;

    // On an illegal move undo_move restores everything from the record and lowers ply, so the
    // caller sees the position as before.
    if (needs_full_test ? square_attacked(position.king_square[s], o)
                        : line_attack_through(position.king_square[s], from, o)) {
        undo_move();
        return false;
    }
    return true;
}

}  // namespace

// The checks run around the move whether or not it is legal; a refused move is already undone by
// the time of the second check.
bool make_move(Move move) {
    CHECK_MOVE_BOOKKEEPING("make_move, before the move");
    const bool made = play_if_legal(move);
    CHECK_MOVE_BOOKKEEPING("make_move, after the move");
    return made;
}

// Follows play_if_legal's key steps without writing anything. It flips the side, moves the piece's
// key (the promoted piece's on `to`), and removes the captured piece, the lost rights and the old
// en-passant square. It then adds a new en-passant square or removes the en-passant victim.
std::uint32_t key_after(Move move) {
    const int flags = move_flags(move);
    if (flags & MOVE_CASTLE) return key_after_castling(move);
    const Side s = position.side_to_move;
    const Square from = move_from(move);
    const Square to = move_to(move);
    const PieceType piece = position.board_piece[from];
    const PieceType captured = position.board_piece[to];
    const PieceType arrived = (flags & MOVE_PROMOTE) ? move_promotion(move) : piece;
    std::uint32_t key = position.position_key ^ white_to_move_key ^
                        piece_square_key[s][piece][from] ^ piece_square_key[s][arrived][to];
    if (captured != EMPTY) key ^= piece_square_key[s ^ 1][captured][to];
    const int rights = position.castle_rights;
    const int lost =
        rights ^ (rights & position.castling.keep_mask[from] & position.castling.keep_mask[to]);
    key ^= castle_rights_key[lost] ^ position.castling.rook_file_key[lost];
    if (position.ep_square != NO_SQUARE) key ^= ep_square_key[position.ep_square];
    if (flags & (MOVE_PAWN_DOUBLE | MOVE_EN_PASSANT)) {
        if (flags & MOVE_PAWN_DOUBLE) key ^= ep_square_key[s == WHITE ? to + 8 : to - 8];
        if (flags & MOVE_EN_PASSANT) key ^= piece_square_key[s ^ 1][PAWN][en_passant_victim(to, s)];
    }
    return key;
}

// first_legal is cleared first, so it stays 0 when no move is legal; the post-increment lets only
// the first legal move set it.
int count_legal_moves(Move* first_legal) {
    int count = 0;
    if (first_legal) *first_legal = 0;
    // make_move and take_back each leave ply as they found it, so this ply's list bounds hold
    // across the loop.
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        const Move move = move_stack[i].move;
        // A refused move is already undone, so only a made one is taken back.
        if (!make_move(move)) continue;
        take_back();
        if (count++ == 0 && first_legal) *first_legal = move;
    }
    return count;
}

namespace {

void undo_move() {
    // At entry side_to_move is still the side that did not move, so o and s are read crosswise and
    // swapped back.
    const Side o = position.side_to_move;
    const Side s = position.opponent_side;
    position.side_to_move = s;
    position.opponent_side = o;
    // ply is lowered first so the record read is the one make_move wrote at the old ply.
    --ply;
    const UndoRecord& record = undo_stack[ply];
    const Move move = record.move;
    const PieceType captured = record.captured;
    // Key, rights, en-passant square, clock and check state come back from the record rather than
    // being recomputed.
    position.position_key = record.previous_key;
    const Square from = move_from(move);
    const Square to = move_to(move);
    const int flags = move_flags(move);
    position.castle_rights = record.castle_rights;
    position.ep_square = record.ep_square;
    position.halfmove_clock = record.halfmove_clock;
    position.check_state = record.check_state;
    // Castling moved only the king and rook and changed no material, so swapping each pair of
    // squares is the whole undo.
    if (flags & MOVE_CASTLE) {
        const int right = castle_right_of(to);
        shift_castling_pieces(s, to, from, castle_rook_to(right),
                              position.castling.rook_home[right]);
        return;
    }

    const Bitboard from_and_to = square_bit(from) | square_bit(to);
    position.side_squares[s] ^= from_and_to;
    // What stands on `to` is the piece that arrived. For a promotion that is the promoted piece,
    // which is turned back into a pawn.
    const PieceType arrived = position.board_piece[to];
    PieceType piece = arrived;
    if (flags & MOVE_PROMOTE) {
        piece = PAWN;
        position.piece_sets[PAWN] ^= square_bit(from);
        position.piece_sets[arrived] ^= square_bit(to);
        position.pawn_material[s] += piece_value[PAWN];
        position.piece_material[s] -= piece_value[arrived];
        sum_material(s);
        pawn_list_insert(s, from);
    } else {
        position.piece_sets[piece] ^= from_and_to;
        if (piece == KING) position.king_square[s] = from;
        if (flags & MOVE_PAWN) pawn_list_replace(s, to, from);
    }
    position.board_color[from] = s;
    position.board_piece[from] = piece;

    // For en passant captured is EMPTY, so `to` is cleared here and the victim comes back below on
    // its own square.
    if (captured == EMPTY) {
        position.board_color[to] = EMPTY;
        position.board_piece[to] = EMPTY;
    } else {
        position.side_squares[o] ^= square_bit(to);
        position.piece_sets[captured] ^= square_bit(to);
        position.board_color[to] = o;
        position.board_piece[to] = captured;
        if (captured == PAWN) {
            position.pawn_material[o] += piece_value[PAWN];
            pawn_list_insert(o, to);
        } else {
            position.piece_material[o] += piece_value[captured];
        }
        sum_material(o);
    }

    if (flags & MOVE_EN_PASSANT) {
        const Square victim = en_passant_victim(to, s);
        position.side_squares[o] ^= square_bit(victim);
        position.piece_sets[PAWN] ^= square_bit(victim);
        position.board_color[victim] = o;
        position.board_piece[victim] = PAWN;
        pawn_list_insert(o, victim);
        position.pawn_material[o] += piece_value[PAWN];
        sum_material(o);
    }
}

}  // namespace

void take_back() {
    KARVOSEL_CHECK(ply >= 1, "take_back, before the move is taken back");
    // Confirms the position is the one the last made move produced; a later move left made, or a
    // change to the key, fails it.
    KARVOSEL_CHECK(position.position_key == undo_stack[ply - 1].key,
                   "take_back, before the move is taken back");
    CHECK_MOVE_BOOKKEEPING("take_back, before the move is taken back");
    undo_move();
    CHECK_MOVE_BOOKKEEPING("take_back, after the move is taken back");
}
