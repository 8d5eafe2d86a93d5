/*
 * Carries out the protocol's commands. run_command looks up the line's first word in a fixed table
 * and calls that entry's handler with the whole line, and the handler scans its own arguments.
 * Handlers change the shared session state (the game, engine_side, clock_settings, search_limits
 * and the opponent data), which the main loop reads on its next pass. Setting engine_side to
 * NO_SIDE is how force and result stop the engine from moving. An unknown word returns
 * NOT_A_COMMAND, so the caller can treat the line as a move.
 */
#include "protocol/cecp/commands.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "board/position.h"
#include "protocol/cecp/board_diagram.h"
#include "protocol/cecp/edit.h"
#include "protocol/cecp/move_time.h"
#include "protocol/cecp/scan.h"
#include "protocol/cecp/session.h"
#include "protocol/common/game.h"
#include "protocol/common/output.h"
#include "protocol/common/search_request.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"

void allocate_table() {
    const TTSize size = search_table().allocate();
    // An allocation that yields zero entries prints only the failure line. Otherwise the sizes are
    // reported in units of 1024, rounded down.
    if (size.entries == 0) {
        send_line("Not enough memory for transposition table");
        return;
    }
    send_line("Transpositional table:");
    send_line(formatted("Entries = %dK", static_cast<int>(size.entries / 1024)));
    send_line(formatted("Size    = %dK", static_cast<int>(size.bytes / 1024)));
    send_line("");
}

namespace {

// The hint is searched for one second.
constexpr int HINT_SECONDS = 1;

// The argument doubles as the fallback. scan_numbers writes through the pointer into `value`, and
// whatever is left there is returned.
int read_number_or_keep(const char* line, const char* word, int value) {
    int* const targets[] = {&value};
    scan_numbers(line, word, targets, 1);
    return value;
}

// The protocol gives times in centiseconds; they are kept in milliseconds.
// Without a number the clock keeps the time it has.
void read_centiseconds_as_ms(const char* line, const char* word, long long* clock_ms) {
    int centiseconds = 0;
    int* const targets[] = {&centiseconds};
    // For example, "time 30000" becomes 300000 ms, which is five minutes. The product is formed in
    // long long, so a large centisecond count cannot overflow int.
    if (scan_numbers(line, word, targets, 1) == 1) *clock_ms = 10LL * centiseconds;
}

// The game starts anew from the board as it stands, the engine playing the other side.
void set_side_to_move(Side side) {
    xboard_game.give_move_to(side);
    // The engine takes the side that is not to move, so it waits for the opponent's move before
    // searching.
    engine_side = side ^ 1;
}

void command_new() {
    xboard_game.set_up_start();
    reset_opponent_data();
    // As at program start, the engine plays Black in a new game. Allocating the table afresh also
    // prints its report.
    engine_side = BLACK;
    allocate_table();
}

void command_hint() {
    if (!xboard_game.playable()) return;
    // The hint search uses the session's depth limit, runs for one second and prints no iteration
    // output. It reports the root move it last considered, and nothing is printed when it found no
    // best move.
    search_limits.per_search = clock_limits(clock_settings.max_depth, HINT_SECONDS);
    search_limits.per_search.report_iterations = false;
    const SearchResult& result = think_now();
    if (result.best_move == 0) return;
    send_line("Hint: " + move_string(result.latest_root_move));
}

void command_undo() { xboard_game.take_back_move(); }

void command_remove() {
    // remove takes back a pair of moves, so it does nothing unless at least two moves have been
    // played.
    if (xboard_game.moves_played() < 2) return;
    xboard_game.take_back_move();
    xboard_game.take_back_move();
}

void command_level(const char* line) {
    ClockSettings& c = clock_settings;
    int* const targets[] = {&c.level_moves, &c.level_base, &c.level_increment};
    // The three numbers fill moves per control, base and increment in that order. Clock mode then
    // replaces any fixed time per move set by st.
    scan_numbers(line, "level", targets, 3);
    c.max_depth = TIMED_MAX_DEPTH;
    c.time_budget = NO_TIME_LIMIT;
    c.clock_mode = true;
}

void command_result(const char* line) {
    char result_word[RESULT_WORD_SIZE];
    scan_word(line, "result", result_word, RESULT_WORD_SIZE);
    // A result ends the engine's play: with engine_side at NO_SIDE the loop only reads lines.
    engine_side = NO_SIDE;
}

void command_ml() {
    for (int i = 0; i < xboard_game.moves_played(); ++i) {
        // One line per ply, numbered from 0.
        send_line(std::to_string(i) + "." + move_string(game_history[i].move));
    }
}

void command_rating(const char* line) {
    int* const targets[] = {&engine_rating, &opponent_rating};
    // The engine's rating comes first, then the opponent's. A non-negative opponent rating makes
    // the board diagram print the opponent line.
    scan_numbers(line, "rating", targets, 2);
}

// Prints the command table as two columns.
void command_help();

// Each command is given its whole line, from which it reads its arguments.
struct Command {
    const char* word;
    // Returns DONE, or QUIT when the program is to end.
    CommandOutcome (*run)(const char* line);
};

// clang-format off
// Compared in this order; a word matches only when it is the command word exactly.
constexpr Command commands[] = {
    {"new", [](const char*) { command_new(); return CommandOutcome::DONE; }},
    {"quit", [](const char*) { return CommandOutcome::QUIT; }},
    {"force", [](const char*) { engine_side = NO_SIDE; return CommandOutcome::DONE; }},
    {"white", [](const char*) { set_side_to_move(WHITE); return CommandOutcome::DONE; }},
    {"black", [](const char*) { set_side_to_move(BLACK); return CommandOutcome::DONE; }},
    {"st", [](const char* line) {
         // A missing number keeps the old budget, and any value below 1 is raised to 1. st
         // switches clock mode off and sets the depth limit to TIMED_MAX_DEPTH.
         clock_settings.time_budget = read_number_or_keep(line, "st", clock_settings.time_budget);
         if (clock_settings.time_budget < 1) clock_settings.time_budget = 1;
         clock_settings.max_depth = TIMED_MAX_DEPTH;
         clock_settings.clock_mode = false;
         return CommandOutcome::DONE;
     }},
    {"sd", [](const char* line) {
         // sd sets a depth of at least 1 and removes the time budget. It leaves clock mode as it
         // was.
         clock_settings.max_depth = read_number_or_keep(line, "sd", clock_settings.max_depth);
         if (clock_settings.max_depth < 1) clock_settings.max_depth = 1;
         clock_settings.time_budget = NO_TIME_LIMIT;
         return CommandOutcome::DONE;
     }},
    {"go", [](const char*) { engine_side = position.side_to_move; return CommandOutcome::DONE; }},
    {"hint", [](const char*) { command_hint(); return CommandOutcome::DONE; }},
    {"undo", [](const char*) { command_undo(); return CommandOutcome::DONE; }},
    {"remove", [](const char*) { command_remove(); return CommandOutcome::DONE; }},
    {"board", [](const char*) { print_board(); return CommandOutcome::DONE; }},
    {"edit", [](const char*) { return edit_position() ? CommandOutcome::DONE : CommandOutcome::QUIT; }},
    {"time", [](const char* line) {
         read_centiseconds_as_ms(line, "time", &clock_settings.engine_time_ms);
         return CommandOutcome::DONE;
     }},
    {"otim", [](const char* line) {
         read_centiseconds_as_ms(line, "otim", &clock_settings.opponent_time_ms);
         return CommandOutcome::DONE;
     }},
    {"level", [](const char* line) { command_level(line); return CommandOutcome::DONE; }},
    {"result", [](const char* line) { command_result(line); return CommandOutcome::DONE; }},
    {"ml", [](const char*) { command_ml(); return CommandOutcome::DONE; }},
    {"name", [](const char* line) {
         scan_word(line, "name", opponent_name, OPPONENT_NAME_SIZE);
         return CommandOutcome::DONE;
     }},
    {"rating", [](const char* line) { command_rating(line); return CommandOutcome::DONE; }},
    {"computer", [](const char*) { opponent_is_computer = true; return CommandOutcome::DONE; }},
    {"help", [](const char*) { command_help(); return CommandOutcome::DONE; }},
};
// clang-format on

// The command words in two columns, the first half of the table on the left.
void command_help() {
    constexpr std::size_t count = std::size(commands);
    // Rows round up. With the 22 commands here, rows is 11 and row i pairs commands[i] with
    // commands[i + 11]. An odd count would leave the last left-hand word alone on its row.
    constexpr std::size_t rows = (count + 1) / 2;
    send_line("");
    send_line(" Command list");
    send_line("==============");
    for (std::size_t i = 0; i < rows; ++i) {
        if (i + rows < count)
            send_line(formatted("%-14s%s", commands[i].word, commands[i + rows].word));
        else
            send_line(commands[i].word);
    }
    send_line("");
}

}  // namespace

CommandOutcome run_command(const char* line, const char* word) {
    // The search is linear and the comparison exact, so "st" matches only "st" and never a longer
    // word that begins with it.
    for (const Command& command : commands)
        if (std::strcmp(word, command.word) == 0) return command.run(line);
    return CommandOutcome::NOT_A_COMMAND;
}
