/*
 * Holds the xboard session's shared state and reads lines through a reader function pointer that
 * starts as the platform's line reader. set_line_reader swaps that source, and first_word splits
 * the command word off a line.
 */
#include "protocol/cecp/session.h"

#include <cctype>

#include "platform/platform.h"

Game xboard_game;
Side engine_side;
char command_line[COMMAND_LINE_SIZE];
char command_word[COMMAND_LINE_SIZE];

char opponent_name[OPPONENT_NAME_SIZE];
int opponent_rating = -1;
int engine_rating = -1;
bool opponent_is_computer = false;

namespace {

LineReader line_reader = platform_read_line;

}  // namespace

void set_line_reader(LineReader reader) { line_reader = reader; }

bool read_input_line(char* buffer, int size) { return line_reader(buffer, size); }

// `word` needs room for the first word plus its terminator; command_word has command_line's size,
// so any word of that line fits.
bool first_word(const char* line, char* word) {
    while (*line && std::isspace(static_cast<unsigned char>(*line))) ++line;
    int n = 0;
    while (line[n] && !std::isspace(static_cast<unsigned char>(line[n]))) {
        word[n] = line[n];
        ++n;
    }
    word[n] = '\0';
    return n > 0;
}

// opponent_name is left as it is.
void reset_opponent_data() {
    opponent_rating = -1;
    engine_rating = -1;
    opponent_is_computer = false;
}
