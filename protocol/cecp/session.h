// The xboard program's session: the side the engine plays, the line last
// read and where lines come from, and what the interface has said of the
// opponent. The loop, the commands, edit mode and the end of a game all read
// it; it needs none of them.
#pragma once

#include "board/types.h"
#include "protocol/common/game.h"

constexpr int COMMAND_LINE_SIZE = 256;
constexpr int OPPONENT_NAME_SIZE = 40;

// The game on the board: every set-up, move and take-back of the program.
extern Game xboard_game;
// The side the engine plays: WHITE, BLACK or NO_SIDE (force mode).
extern Side engine_side;
// The line last read (at most 255 characters) and its first word; the loop
// hands both to the command or the move they name.
extern char command_line[COMMAND_LINE_SIZE];
extern char command_word[COMMAND_LINE_SIZE];

// Where command lines come from: fills `buffer` with at most size - 1
// characters up to and including a line break, as fgets does; false at end of input.
using LineReader = bool (*)(char* buffer, int size);
void set_line_reader(LineReader reader);
// Reads one line into `buffer` from the current reader; false at end of input.
bool read_input_line(char* buffer, int size);
// Copies the first word of `line` into `word`; false when the line has none.
bool first_word(const char* line, char* word);

// The opponent as the interface names it (`name`, `rating`, `computer`).
extern char opponent_name[OPPONENT_NAME_SIZE];
extern int opponent_rating;
extern int engine_rating;
extern bool opponent_is_computer;
// Ratings unknown, opponent not known to be a computer (a new game).
void reset_opponent_data();
