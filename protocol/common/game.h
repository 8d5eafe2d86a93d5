// The game a front end plays: the one writer of the board's game record
// (game_history, game_ply) and of the position between searches. It keeps
// what the record does not: the rule keys of the game's positions, the move
// number and side of the set-up, and whether the board can be played on.
// Every set-up and every move played goes through it, and so does the list
// of ply 0 that commands read.
#pragma once

#include <cstdint>
#include <string>

#include "board/fen.h"
#include "board/position.h"

// The key of the current position as the rules of the game compare positions:
// the engine's key without its en-passant part when no capture en passant is
// legal (the engine's keys tell apart an en-passant square no pawn can take
// on, the rules do not). May generate the moves of the current ply.
std::uint32_t rule_key();

class Game {
   public:
    // ---- set-ups: each empties the record and lists the moves of ply 0 ----

    // The starting position.
    void set_up_start();
    // The position of `fen` when it is PLAYABLE; anything else leaves the game
    // as it was.
    SetupResult set_up_fen(const std::string& fen, CastlingField castling);
    // The board tables as an editor has just written them: no castling, no en
    // passant, the half-move clock at 0. Returns the board's fault, which also
    // decides whether it can be played on.
    SetupResult set_up_board();
    // The move given to `side` on the board as it stands; an en-passant square
    // is dropped when the move changes hands.
    void give_move_to(Side side);

    // ---- moves ----

    // Plays `move` of the list of ply 0 into the record; false, changing
    // nothing, when it is illegal or the record is full.
    bool play(Move move);
    // Takes the last move of the record back; false when there is none.
    bool take_back_move();
    // The list of ply 0 generated anew, for a command that reads it after
    // the lists were used for something else.
    void list_moves();

    // ---- what the game is ----

    // The record has no room for another move.
    bool record_full() const;
    int moves_played() const;
    // The move number of the current position, counted from the set-up's.
    int move_number() const;
    // False while the board cannot be played on: its tables cannot be
    // represented (a side without exactly one king, a ninth pawn, a pawn on
    // its first or last rank), or the side not to move is in check. Nothing is
    // searched or played then.
    bool playable() const { return fault_ == SetupResult::PLAYABLE; }
    // False when the board's tables cannot be represented.
    bool representable() const { return fault_ != SetupResult::UNREPRESENTABLE; }

    // How often the current position, reached `line_count` moves into a line
    // from the game's position, stood before in the game or on the line, as
    // the rules count it; `line_keys` holds the rule keys (rule_key()) of the
    // line's positions after each of its moves, the current one last.
    int rule_repetitions(const std::uint32_t* line_keys, int line_count) const;

   private:
    // The tail of every set-up: the record empty, the rule key and move
    // number of the set-up, the moves of ply 0.
    void established(SetupResult fault, int move_number);

    SetupResult fault_ = SetupResult::PLAYABLE;
    int set_up_move_number_ = 1;
    Side set_up_side_ = WHITE;
    // The rule keys of the game's positions, by game ply: [0] the set-up's,
    // [game_ply] the current position's.
    std::uint32_t rule_keys_[GAME_HISTORY_SIZE + 1] = {};
};
