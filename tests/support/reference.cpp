/*
 * Answers attack, legality, move-list and evaluation questions by walking all 64 squares of the
 * global position's board arrays. attacked_by_scan underlies legal_by_scan, which plays a move on
 * the board, tests its own king and then restores the whole position. generate_by_scan fills the
 * current ply's slice of move_stack through push, push_step and the castling and en-passant
 * helpers. evaluate_in_full_by_scan adds material and each piece's table or bonus, and scores from
 * the side to move's view.
 */
#include "tests/support/reference.h"

#include "board/castling.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/eval.h"
#include "eval/king_safety.h"
#include "eval/pawns.h"

// Square 0 is a8 and rows run down to rank 1, so a white pawn attacks the two squares one row
// lower in number: from e2 (52) it reaches 43 (d3) and 45 (f3). The file tests stop an a- or
// h-file pawn from wrapping to the far edge.
bool attacked_by_scan(Square target, Side by_side) {
    for (Square i = 0; i < 64; ++i) {
        if (position.board_color[i] != by_side) continue;
        const PieceType piece = position.board_piece[i];
        if (piece == PAWN) {
            const int ahead = by_side == WHITE ? -8 : 8;
            if (file_of(i) != 0 && i + ahead - 1 == target) return true;
            if (file_of(i) != 7 && i + ahead + 1 == target) return true;
            continue;
        }
        for (int d = 0; d < direction_count[piece]; ++d) {
            const int step = piece_directions[piece][d];
            // The frame table yields -1 off the board; a non-slider stops after one step, a slider
            // at the first occupied square, whoever owns it.
            for (Square n = frame_to_square[square_to_frame[i] + step]; n != -1;
                 n = frame_to_square[square_to_frame[n] + step]) {
                if (n == target) return true;
                if (position.board_color[n] != EMPTY || !piece_slides[piece]) break;
            }
        }
    }
    return false;
}

namespace {

// The board's own score of a move, as movegen.h states it: a capture by
// victim and mover, a promotion by the piece it makes, anything else quiet.
void push(Square from, Square to, PieceType promotion, int flags) {
    // Appends at the ply's end index; there is no bound check, so the caller's slice must have
    // room.
    ScoredMove& entry = move_stack[ply_move_end[ply]++];
    entry.move = encode_move(from, to, promotion, flags);
    // The promotion test comes first, so a capture-promotion is scored by the new piece alone; for
    // a plain capture 8 times the victim minus the mover puts a bigger victim first and, for equal
    // victims, the cheaper mover first.
    if (flags & MOVE_PROMOTE)
        entry.score = CAPTURE_SCORE_BASE + 8 * promotion;
    else if (position.board_color[to] != EMPTY)
        entry.score =
            CAPTURE_SCORE_BASE + 8 * position.board_piece[to] - position.board_piece[from];
    else
        entry.score = QUIET_SCORE;
}

// A pawn reaching its last rank becomes a knight, bishop, rook or queen, in that order.
void push_step(Square from, Square to, int flags) {
    // Index 7 or less is rank 8, 56 or more is rank 1; only a pawn move reaching that row branches
    // into four promotions.
    const bool last_rank = position.side_to_move == WHITE ? to <= 7 : to >= 56;
    if (!(flags & MOVE_PAWN) || !last_rank) {
        push(from, to, 0, flags);
        return;
    }
    // The four promotions keep the caller's flags, so a capture-promotion stays a capture.
    for (PieceType promotion = KNIGHT; promotion <= QUEEN; ++promotion)
        push(from, to, promotion, flags | MOVE_PROMOTE);
}

void push_pawn_captures(Square i) {
    const Side enemy = position.opponent_side;
    const int ahead = position.side_to_move == WHITE ? -8 : 8;
    // generate_by_scan skips pawns already on their last rank, so the square ahead always exists
    // here.
    if (file_of(i) != 0 && position.board_color[i + ahead - 1] == enemy)
        push_step(i, i + ahead - 1, MOVE_PAWN | MOVE_CAPTURE);
    if (file_of(i) != 7 && position.board_color[i + ahead + 1] == enemy)
        push_step(i, i + ahead + 1, MOVE_PAWN | MOVE_CAPTURE);
}

// Captures always, steps onto empty squares only when `quiet_too`, along
// each direction in table order, near to far.
void push_piece_moves(Square i, PieceType piece, bool quiet_too) {
    for (int d = 0; d < direction_count[piece]; ++d) {
        const int step = piece_directions[piece][d];
        for (Square n = frame_to_square[square_to_frame[i] + step]; n != -1;
             n = frame_to_square[square_to_frame[n] + step]) {
            if (position.board_color[n] != EMPTY) {
                if (position.board_color[n] == position.opponent_side)
                    push_step(i, n, MOVE_CAPTURE);
                break;
            }
            if (quiet_too) push_step(i, n, 0);
            if (!piece_slides[piece]) break;
        }
    }
}

// Castling from the rights alone, scored by what stands on the king's
// destination unless that is the castling king or rook itself.
void push_castling() {
    const Side s = position.side_to_move;
    const Square king = position.king_square[s];
    // Rights bits 2*s and 2*s+1 belong to side s; only set bits produce a move, with no path or
    // attack test.
    for (int right = 2 * s; right < 2 * s + 2; ++right) {
        if (!(position.castle_rights & (1 << right))) continue;
        const Square to = castle_king_to(right);
        ScoredMove& entry = move_stack[ply_move_end[ply]++];
        entry.move = encode_move(king, to, 0, MOVE_CASTLE);
        // Where the king's destination holds the castling king or rook, nothing is captured, so
        // the move scores as quiet.
        const bool occupied = position.board_color[to] != EMPTY && to != king &&
                              to != position.castling.rook_home[right];
        entry.score =
            occupied ? CAPTURE_SCORE_BASE + 8 * position.board_piece[to] - KING : QUIET_SCORE;
    }
}

// From the capturing pawn's file, left before right.
void push_en_passant() {
    const Square e = position.ep_square;
    if (e == NO_SQUARE) return;
    const Side s = position.side_to_move;
    // e + behind is the square of the pawn that just moved two. For white with the en-passant
    // square at d6 (19), that pawn stands on d5 (27) and the capturers on c5 (26) and e5 (28).
    const int behind = s == WHITE ? 8 : -8;
    const int flags = MOVE_PAWN | MOVE_EN_PASSANT | MOVE_CAPTURE;
    for (const int side_step : {-1, 1}) {
        if (file_of(e) == (side_step < 0 ? 0 : 7)) continue;
        const Square from = e + behind + side_step;
        if (position.board_color[from] == s && position.board_piece[from] == PAWN)
            push(from, e, 0, flags);
    }
}

void generate_by_scan(bool quiet_too) {
    // Resetting the ply's end to its start empties the list before any push.
    ply_move_end[ply] = ply_move_start[ply];
    const Side s = position.side_to_move;
    const int forward = s == WHITE ? -8 : 8;
    for (Square i = 0; i < 64; ++i) {
        if (position.board_color[i] != s) continue;
        const PieceType piece = position.board_piece[i];
        if (piece != PAWN) {
            push_piece_moves(i, piece, quiet_too);
            continue;
        }
        // a pawn on its own last rank (edit mode can put one there) has no moves
        if (s == WHITE ? i <= 7 : i >= 56) continue;
        push_pawn_captures(i);
        // A blocked square ahead rules out both the single and the double step.
        if (position.board_color[i + forward] != EMPTY) continue;
        const bool on_seventh = s == WHITE ? i <= 15 : i >= 48;
        // A step from the seventh rank promotes, so it is produced even when only captures are
        // wanted.
        if (quiet_too || on_seventh) push_step(i, i + forward, MOVE_PAWN);
        const bool on_start_rank = s == WHITE ? i >= 48 : i <= 15;
        if (quiet_too && on_start_rank && position.board_color[i + 2 * forward] == EMPTY)
            push_step(i, i + 2 * forward, MOVE_PAWN | MOVE_PAWN_DOUBLE);
    }
    if (quiet_too) push_castling();
    // En passant is a capture, so it is added in both modes; castling only with quiet moves.
    push_en_passant();
    // The next ply's list begins where this one ends, so a deeper ply appends after it.
    ply_move_start[ply + 1] = ply_move_end[ply];
}

}  // namespace

void generate_moves_by_scan() { generate_by_scan(true); }
void generate_captures_by_scan() { generate_by_scan(false); }

// Works on the board arrays alone: the en-passant victim is lifted, the mover placed (as its
// promotion piece if any), then the board is rescanned for the king, since the move may have moved
// it.
bool legal_by_scan(Move move) {
    const Position before = position;
    const Side s = position.side_to_move;
    const Square from = move_from(move);
    const Square to = move_to(move);
    if (move_flags(move) & MOVE_EN_PASSANT) {
        const Square victim = s == WHITE ? to + 8 : to - 8;
        position.board_color[victim] = position.board_piece[victim] = EMPTY;
    }
    position.board_color[to] = s;
    position.board_piece[to] =
        move_flags(move) & MOVE_PROMOTE ? move_promotion(move) : position.board_piece[from];
    position.board_color[from] = position.board_piece[from] = EMPTY;
    Square king = NO_SQUARE;
    for (Square i = 0; i < 64; ++i)
        if (position.board_color[i] == s && position.board_piece[i] == KING) king = i;
    const bool legal = !attacked_by_scan(king, s ^ 1);
    // Copying the whole position back leaves every field as before, whatever was changed above.
    position = before;
    return legal;
}

namespace {

// A rook on a file without pawns of its own side (which has some), more
// without the enemy's (who has some), and on the enemy's second rank.
int rook_bonus_by_scan(Side side, Square s) {
    bool own_pawn = false;
    bool enemy_pawn = false;
    // Steps down the rook's column, index by 8, noting pawns of each colour.
    for (Square on_file = file_of(s); on_file < 64; on_file += 8) {
        if (position.board_piece[on_file] != PAWN) continue;
        (position.board_color[on_file] == side ? own_pawn : enemy_pawn) = true;
    }
    int bonus = 0;
    // A side with no pawns at all gets no file bonus; a rook with neither side's pawns on its
    // file, both sides having some, gets the half-open and the open bonus together.
    if (position.pawn_material[side] != 0 && !own_pawn) {
        bonus += ROOK_HALF_OPEN_FILE_BONUS;
        if (position.pawn_material[side ^ 1] != 0 && !enemy_pawn) bonus += ROOK_OPEN_FILE_BONUS;
    }
    if (relative_rank(side, s) == 7) bonus += ROOK_SEVENTH_RANK_BONUS;
    return bonus;
}

// Safety while the enemy keeps more piece material than the bound, the
// endgame table after.
int king_score_by_scan(Side side, Square s, const PawnFiles& files) {
    // While the enemy's piece material exceeds the bound, the shelter penalty of the king's file
    // feeds king_safety.
    if (position.piece_material[side ^ 1] > KING_SAFETY_PIECE_MATERIAL)
        return king_safety(side, s, king_shelter_penalty(side, file_of(s), files));
    return king_endgame_pst[relative_square(side, s)];
}

}  // namespace

int evaluate_in_full_by_scan() {
    const PawnFiles files = pawn_files();
    // Each side starts from its total material and gains only positional terms below.
    int score[2] = {position.total_material[WHITE], position.total_material[BLACK]};
    for (Square s = 0; s < 64; ++s) {
        const Side side = position.board_color[s];
        if (side == EMPTY) continue;
        switch (position.board_piece[s]) {
            case PAWN:
                score[side] += pawn_score(side, s, files);
                break;
            case KNIGHT:
                score[side] += knight_pst[relative_square(side, s)];
                break;
            case BISHOP:
                score[side] += bishop_pst[relative_square(side, s)];
                break;
            case ROOK:
                score[side] += rook_bonus_by_scan(side, s);
                break;
            case KING:
                score[side] += king_score_by_scan(side, s, files);
                break;
            default:  // a queen counts its material only
                break;
        }
    }
    // Positive favours the side to move.
    return score[position.side_to_move] - score[position.opponent_side];
}
