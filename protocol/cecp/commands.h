// The command language read on standard input.
#pragma once

constexpr int RESULT_WORD_SIZE = 24;

// What a line's first word turned out to be.
enum class CommandOutcome {
    NOT_A_COMMAND,  // the line is a move attempt
    DONE,
    QUIT,  // `quit`, or the input ended inside edit mode
};

// Runs the command whose word equals `word` exactly, reading its arguments
// from `line`, the whole line that opens with it.
CommandOutcome run_command(const char* line, const char* word);

// Allocates the transposition table afresh and prints its report, or the
// failure message when there is no size or no memory.
void allocate_table();
