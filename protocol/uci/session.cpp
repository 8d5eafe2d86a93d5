#include "protocol/uci/session.h"

#include <cstdint>
#include <string>

#include "protocol/uci/console.h"
#include "protocol/uci/host_game.h"
#include "protocol/uci/input.h"
#include "protocol/uci/move_time.h"
#include "protocol/uci/options.h"
#include "protocol/uci/output.h"
#include "protocol/uci/position_command.h"
#include "protocol/uci/search_command.h"
#include "protocol/uci/strength.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"
#include "version.h"

namespace {

// The seed of the strength limit's draws at the start of each game.
constexpr std::uint64_t STRENGTH_SEED = 0x9e3779b97f4a7c15ull;

void command_uci() {
    send_line(std::string("id name ") + ENGINE_NAME + " " + ENGINE_VERSION);
    send_line(std::string("id author The ") + ENGINE_NAME + " developers");
    send_option_lines();
    send_line("uciok");
}

// Carries out one line; false when the program is to end. A line that ended
// the wait of a search until `stop` is carried out next, in the same way.
bool handle_line(std::string text) {
    for (;;) {
        std::string word;
        std::string rest;
        split_command(text, &word, &rest);
        if (word.empty()) return true;
        if (word == "go") {
            text = command_go(rest);
            if (text.empty()) return true;
            continue;
        }
        if (word == "uci") {
            command_uci();
        } else if (word == "isready") {
            send_line("readyok");
        } else if (word == "ucinewgame") {
            search_clear();
            reset_latency();
            reset_strength_draws(STRENGTH_SEED);
        } else if (word == "position") {
            command_position(rest);
        } else if (word == "setoption") {
            command_setoption(rest);
        } else if (word == "d") {
            for (const std::string& board_line :
                 board_lines(uci_game.move_number(), uci_options.chess960))
                send_line(board_line);
        } else if (word == "eval") {
            for (const std::string& term_line : evaluation_lines()) send_line(term_line);
        } else if (word == "quit") {
            return false;
        } else if (word == "stop" || word == "ponderhit" || word == "debug" || word == "register") {
            // Nothing to stop, nothing to ponder on, nothing to log or register.
        } else {
            send_info_string("unknown command: " + word);
        }
        return true;
    }
}

}  // namespace

void start_uci_engine(long long hash_mib) {
    search_clear();
    reset_position_command();
    reset_search_command();
    reset_latency();
    reset_strength_draws(STRENGTH_SEED);
    reset_options(hash_mib);
    uci_game.set_up_start();
    install_search_hooks();
}

bool handle_uci_line(const InputLine& line) {
    if (!line.overlong) return handle_line(line.text);
    send_info_string("line too long, ignored");
    return true;
}

void run_uci_loop() {
    InputLine line;
    while (next_input_line(&line))
        if (!handle_uci_line(line)) break;
    search_table().release();
}
