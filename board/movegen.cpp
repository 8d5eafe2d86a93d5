#include "board/movegen.h"

#include "board/bitboard.h"
#include "board/position.h"

// ---- moves the generator writes one at a time ----
//
// En passant and castling are rare enough to be written by the plain
// helpers below rather than by the set-based writer.

static bool holds_pawn_of(Square s, Side side) {
    return position.board_color[s] == side && position.board_piece[s] == PAWN;
}

// En passant, the capturing pawn on the a-file's side first. It lands on an
// empty square and so scores as a quiet move.
static void push_en_passant() {
    const Square e = position.ep_square;
    if (e == NO_SQUARE) return;
    const auto push_move = [](Square from, Square to, int flags) {
        move_stack[ply_move_end[ply]++] = {encode_move(from, to, 0, flags), QUIET_SCORE};
    };
    const int flags = MOVE_PAWN | MOVE_EN_PASSANT | MOVE_CAPTURE;
    if (position.side_to_move == WHITE) {
        if (file_of(e) != 0 && holds_pawn_of(e + 7, WHITE)) push_move(e + 7, e, flags);
        if (file_of(e) != 7 && holds_pawn_of(e + 9, WHITE)) push_move(e + 9, e, flags);
    } else {
        if (file_of(e) != 0 && holds_pawn_of(e - 9, BLACK)) push_move(e - 9, e, flags);
        if (file_of(e) != 7 && holds_pawn_of(e - 7, BLACK)) push_move(e - 7, e, flags);
    }
}

// Castling from the rights alone; make_move tests the squares between. Like
// any other move a castling move is scored by what stands on the king's
// destination, unless that is the castling king or rook itself (Chess960).
static void push_castling() {
    const Side s = position.side_to_move;
    const int rights = position.castle_rights >> 2 * s & 3;
    if (rights == 0) return;
    const Square king = position.king_square[s];
    for (int right = 2 * s; right < 2 * s + 2; ++right) {
        if (!(rights & (1 << (right - 2 * s)))) continue;
        const Square to = castle_king_to(right);
        ScoredMove& entry = move_stack[ply_move_end[ply]++];
        entry.move = encode_move(king, to, 0, MOVE_CASTLE);
        if (position.board_color[to] != EMPTY && to != king &&
            to != position.castling.rook_home[right])
            entry.score = CAPTURE_SCORE_BASE + 8 * position.board_piece[to] - KING;
        else
            entry.score = QUIET_SCORE;
    }
}

// ---- the set-based generator ----
//
// Visits only the side's own pieces, lowest square first, and finds each
// line's first piece from the line sets; it writes the same moves in the same
// order with the same scores as a scan of every square would (the tests
// hold it to one).

namespace {

// Writes moves behind the current ply's list start.
struct MoveWriter {
    ScoredMove* out;

    void capture(Square from, Square to, int flags) {
        *out++ = {encode_move(from, to, 0, flags),
                  CAPTURE_SCORE_BASE + 8 * position.board_piece[to] - position.board_piece[from]};
    }
    void quiet(Square from, Square to, int flags) {
        *out++ = {encode_move(from, to, 0, flags), QUIET_SCORE};
    }
    void promotions(Square from, Square to, int flags) {
        for (PieceType promotion = KNIGHT; promotion <= QUEEN; ++promotion)
            *out++ = {encode_move(from, to, promotion, flags | MOVE_PROMOTE),
                      CAPTURE_SCORE_BASE + 8 * promotion};
    }
    // A pawn move to the last rank comes as its four promotions.
    void pawn(Square from, Square to, int flags, bool promotes) {
        if (promotes)
            promotions(from, to, flags);
        else if (flags & MOVE_CAPTURE)
            capture(from, to, flags);
        else
            quiet(from, to, flags);
    }
};

MoveWriter start_list() { return {move_stack + ply_move_start[ply]}; }

void finish_list(const MoveWriter& writer) {
    ply_move_end[ply] = static_cast<int>(writer.out - move_stack);
    ply_move_start[ply + 1] = ply_move_end[ply];
}

// The list so far is handed to the scan's helpers and taken back.
template <typename Push>
void push_through_scan(MoveWriter& writer, Push push) {
    finish_list(writer);
    push();
    writer.out = move_stack + ply_move_end[ply];
}

template <Side us, bool quiet_too>
void push_pawn_moves(MoveWriter& w, Square i) {
    constexpr Side them = us ^ 1;
    constexpr int forward = us == WHITE ? -8 : 8;
    const bool last_rank = us == WHITE ? i <= 7 : i >= 56;
    if (last_rank) return;
    const bool promotes = us == WHITE ? i <= 15 : i >= 48;
    // a white pawn takes where a black pawn would stand to take it
    if (!quiet_too && !promotes && (pawn_attackers[them][i] & position.side_squares[them]) == 0)
        return;
    const int capture = MOVE_PAWN | MOVE_CAPTURE;
    // toward the a-file first, as the scan tries them
    if (file_of(i) != 0 && position.board_color[i + forward - 1] == them)
        w.pawn(i, i + forward - 1, capture, promotes);
    if (file_of(i) != 7 && position.board_color[i + forward + 1] == them)
        w.pawn(i, i + forward + 1, capture, promotes);
    if (position.board_color[i + forward] != EMPTY) return;
    if (promotes) {
        w.promotions(i, i + forward, MOVE_PAWN);
    } else if (quiet_too) {
        w.quiet(i, i + forward, MOVE_PAWN);
        const bool on_start_rank = us == WHITE ? i >= 48 : i <= 15;
        if (on_start_rank && position.board_color[i + 2 * forward] == EMPTY)
            w.quiet(i, i + 2 * forward, MOVE_PAWN | MOVE_PAWN_DOUBLE);
    }
}

// Steps of a knight or king: ascending target squares are the steps' order.
template <bool quiet_too>
void push_steps(MoveWriter& w, Square i, Bitboard targets, Bitboard enemy, Bitboard empty) {
    for (Bitboard b = targets & (quiet_too ? enemy | empty : enemy); b; b &= b - 1) {
        const Square n = lowest_square(b);
        if (enemy & square_bit(n))
            w.capture(i, n, MOVE_CAPTURE);
        else
            w.quiet(i, n, 0);
    }
}

// One line of a sliding piece, near to far, up to its first piece.
template <bool quiet_too>
[[gnu::always_inline]] inline void push_line(MoveWriter& w, Square i, int d, Bitboard enemy,
                                             Bitboard occupied) {
    if (!quiet_too && (line_squares[d][i] & enemy) == 0) return;
    const Square blocker = first_on_line(d, i, occupied);
    if (quiet_too) {
        Bitboard reach = line_squares[d][i];
        if (blocker != NO_SQUARE) reach ^= line_squares[d][blocker] | square_bit(blocker);
        if (line_leads_down(d))
            for (; reach; reach ^= square_bit(highest_square(reach)))
                w.quiet(i, highest_square(reach), 0);
        else
            for (; reach; reach &= reach - 1) w.quiet(i, lowest_square(reach), 0);
    }
    if (blocker != NO_SQUARE && (enemy & square_bit(blocker))) w.capture(i, blocker, MOVE_CAPTURE);
}

constexpr Bitboard FILE_H_SQUARES = FILE_A_SQUARES << 7;

// The pieces that may have a capture or a promotion: every piece that has
// one is among them. Visiting only these skips, in most positions, nearly
// every piece, and with it the dispatch on its kind.
template <Side us>
Bitboard capture_candidates(Bitboard own, Bitboard enemy) {
    // a white pawn takes toward lower squares, a black one toward higher
    const Bitboard pawn_takers =
        us == WHITE ? ((enemy << 9) & ~FILE_A_SQUARES) | ((enemy << 7) & ~FILE_H_SQUARES)
                    : ((enemy >> 7) & ~FILE_A_SQUARES) | ((enemy >> 9) & ~FILE_H_SQUARES);
    constexpr Bitboard promotion_row = us == WHITE ? Bitboard{0xFF} << 8 : Bitboard{0xFF} << 48;
    Bitboard candidates = own & position.piece_sets[PAWN] & (pawn_takers | promotion_row);
    for (Bitboard b = own & position.piece_sets[KNIGHT]; b; b &= b - 1)
        if (knight_steps[lowest_square(b)] & enemy) candidates |= b & -b;
    for (Bitboard b = own & (position.piece_sets[BISHOP] | position.piece_sets[QUEEN]); b;
         b &= b - 1)
        if (diagonal_reach[lowest_square(b)] & enemy) candidates |= b & -b;
    for (Bitboard b = own & (position.piece_sets[ROOK] | position.piece_sets[QUEEN]); b; b &= b - 1)
        if (straight_reach[lowest_square(b)] & enemy) candidates |= b & -b;
    for (Bitboard b = own & position.piece_sets[KING]; b; b &= b - 1)
        if (king_steps[lowest_square(b)] & enemy) candidates |= b & -b;
    return candidates;
}

template <Side us, bool quiet_too>
void generate() {
    MoveWriter w = start_list();
    const Bitboard own = position.side_squares[us];
    const Bitboard enemy = position.side_squares[us ^ 1];
    const Bitboard occupied = own | enemy;
    const Bitboard empty = ~occupied;
    for (Bitboard pieces = quiet_too ? own : capture_candidates<us>(own, enemy); pieces;
         pieces &= pieces - 1) {
        const Square i = lowest_square(pieces);
        switch (position.board_piece[i]) {
            case PAWN:
                push_pawn_moves<us, quiet_too>(w, i);
                break;
            case KNIGHT:
                push_steps<quiet_too>(w, i, knight_steps[i], enemy, empty);
                break;
            case BISHOP:
                if (!quiet_too && (diagonal_reach[i] & enemy) == 0) break;
                for (int d : BISHOP_LINES) push_line<quiet_too>(w, i, d, enemy, occupied);
                break;
            case ROOK:
                if (!quiet_too && (straight_reach[i] & enemy) == 0) break;
                for (int d : ROOK_LINES) push_line<quiet_too>(w, i, d, enemy, occupied);
                break;
            case QUEEN:
                if (!quiet_too && ((diagonal_reach[i] | straight_reach[i]) & enemy) == 0) break;
                for (int d = 0; d < LINE_DIRECTIONS; ++d)
                    push_line<quiet_too>(w, i, d, enemy, occupied);
                break;
            default:
                push_steps<quiet_too>(w, i, king_steps[i], enemy, empty);
                break;
        }
    }
    if (quiet_too && position.castle_rights) push_through_scan(w, push_castling);
    if (position.ep_square != NO_SQUARE) push_through_scan(w, push_en_passant);
    finish_list(w);
}

}  // namespace

void generate_moves() {
    if (position.side_to_move == WHITE)
        generate<WHITE, true>();
    else
        generate<BLACK, true>();
}

void generate_captures() {
    if (position.side_to_move == WHITE)
        generate<WHITE, false>();
    else
        generate<BLACK, false>();
}
