#include "protocol/common/game.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "board/attack.h"
#include "board/keys.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/repetition.h"

namespace {

// The move number of a FEN that the engine has read, 1 where it gives none.
int fen_move_number(const std::string& fen) {
    std::istringstream fields(fen);
    std::string field;
    int count = 0;
    while (fields >> field)
        if (++count == 6) return std::max(1, std::atoi(field.c_str()));
    return 1;
}

}  // namespace

std::uint32_t rule_key() {
    const std::uint32_t key = position.position_key;
    if (position.ep_square == NO_SQUARE) return key;
    generate_moves();
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        const Move move = move_stack[i].move;
        if (!(move_flags(move) & MOVE_EN_PASSANT) || !make_move(move)) continue;
        take_back();
        return key;
    }
    return key ^ ep_square_key[position.ep_square];
}

void Game::established(SetupResult fault, int move_number) {
    game_ply = 0;
    ply = 0;
    ply_move_start[0] = 0;
    fault_ = fault;
    set_up_move_number_ = move_number;
    set_up_side_ = position.side_to_move;
    // Only a playable board has moves to try: the others have no rule key.
    rule_keys_[0] = fault == SetupResult::PLAYABLE ? rule_key() : position.position_key;
    generate_moves();
}

void Game::set_up_start() {
    new_game();
    established(SetupResult::PLAYABLE, 1);
}

SetupResult Game::set_up_fen(const std::string& fen, CastlingField castling) {
    const SetupResult result = read_fen(fen.c_str(), true, castling);
    if (result == SetupResult::PLAYABLE) established(result, fen_move_number(fen));
    return result;
}

SetupResult Game::set_up_board() {
    position.castle_rights = 0;
    position.ep_square = NO_SQUARE;
    position.halfmove_clock = 0;
    compute_position_key();
    const SetupResult fault = setup_fault();
    established(fault, 1);
    return fault;
}

void Game::give_move_to(Side side) {
    // The en-passant square is the capture square of the side to move; handed
    // to the other side, its pawns would take onto an empty square and taking
    // that back would leave a pawn of the double-stepping side there.
    if (side != position.side_to_move) position.ep_square = NO_SQUARE;
    position.side_to_move = side;
    position.opponent_side = side ^ 1;
    compute_position_key();
    // A king may not stand in check while the other side is to move.
    const SetupResult fault = !representable() ? SetupResult::UNREPRESENTABLE
                              : in_check(position.opponent_side)
                                  ? SetupResult::SIDE_NOT_TO_MOVE_IN_CHECK
                                  : SetupResult::PLAYABLE;
    established(fault, 1);
}

bool Game::play(Move move) {
    if (record_full() || !make_move(move)) return false;
    game_history[game_ply++] = undo_stack[0];
    ply = 0;
    generate_moves();
    rule_keys_[game_ply] = rule_key();
    return true;
}

bool Game::take_back_move() {
    if (game_ply == 0) return false;
    undo_stack[0] = game_history[--game_ply];
    ply = 1;
    take_back();
    generate_moves();
    return true;
}

void Game::list_moves() {
    ply = 0;
    generate_moves();
}

bool Game::record_full() const { return game_ply >= GAME_HISTORY_SIZE; }

int Game::moves_played() const { return game_ply; }

int Game::move_number() const {
    return set_up_move_number_ + (game_ply + (set_up_side_ == BLACK ? 1 : 0)) / 2;
}

int Game::rule_repetitions(const std::uint32_t* line_keys, int line_count) const {
    // The game's positions by game ply, then the line's after them.
    const int current = game_ply + line_count;
    const std::uint32_t key = line_count > 0 ? line_keys[line_count - 1] : rule_keys_[game_ply];
    return count_repetitions(key, current - 1, current - position.halfmove_clock, [&](int i) {
        return i <= game_ply ? rule_keys_[i] : line_keys[i - game_ply - 1];
    });
}
