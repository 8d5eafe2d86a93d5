#include "protocol/cecp/loop.h"

#include <cctype>
#include <cstring>
#include <string>

#include "board/position.h"
#include "platform/platform.h"
#include "protocol/cecp/commands.h"
#include "protocol/cecp/gameend.h"
#include "protocol/cecp/move_time.h"
#include "protocol/cecp/movetext.h"
#include "protocol/cecp/session.h"
#include "protocol/cecp/thinking.h"
#include "protocol/common/game.h"
#include "protocol/common/output.h"
#include "protocol/common/search_request.h"
#include "search/limits.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"
#include "version.h"

namespace {

InputEndTest input_end_test = nullptr;

// The clock tests between two looks at the input during a search: about
// sixteen thousand nodes, a few hundredths of a second.
constexpr int POLLS_PER_INPUT_LOOK = 16;
int polls_since_input_look = 0;
bool input_ended_in_search = false;

// The search's poll while the engine thinks: once the input has ended, the
// search is abandoned. Nothing is read.
void watch_input() {
    if (++polls_since_input_look < POLLS_PER_INPUT_LOOK) return;
    polls_since_input_look = 0;
    if (!input_end_test()) return;
    input_ended_in_search = true;
    request_search_stop();
}

void print_whisper(const SearchResult& result) {
    const long long elapsed_ms = clock_ms() - result.search_start_ms;
    const long long nps =
        elapsed_ms <= 0
            ? 0
            : static_cast<long long>(static_cast<double>(result.nodes) / elapsed_ms * 1000.0);
    std::string line = formatted(
        "tellics whisper Depth:%d Score:%.2f Time:%.2f Nodes:%lld NPS:%lld PV:",
        result.completed_depth, result.last_score * 0.01, elapsed_ms * 0.001, result.nodes, nps);
    for (const Move move : result.pv) line += move_string(move) + " ";
    send_line(line);
}

// The engine's turn; false when the program is to end, because its input
// ended while it searched and no one is left to read the move.
bool engine_turn() {
    // A board the engine cannot represent or play on, or a game too long to
    // record, is not played on: the engine stops, as in force mode, claiming
    // the draw first when no mate is possible on the board.
    if (!xboard_game.playable() || xboard_game.record_full()) {
        if (xboard_game.representable()) claim_draw_if_dead();
        engine_side = NO_SIDE;
        return true;
    }
    compute_time_budget();
    set_clock_limits();
    // Input that has already ended when the search starts was sent to the
    // end on purpose: the move is still printed. Input that ends while the
    // engine thinks means the interface has gone.
    const bool watch = input_end_test != nullptr && !input_end_test();
    if (watch) {
        polls_since_input_look = 0;
        search_limits.poll = watch_input;
    }
    const SearchResult& result = think_now();
    if (watch) search_limits.poll = nullptr;
    if (input_ended_in_search) return false;
    // The search leaves a legal move whenever the root has one, even when it
    // was stopped within its first iteration.
    if (result.best_move == 0) {
        engine_side = NO_SIDE;
        return true;
    }
    send_line("move " + move_string(result.best_move));
    print_whisper(result);
    xboard_game.play(result.best_move);
    check_after_engine_move();
    return true;
}

// Handles one line; false when the program is to end.
bool handle_line() {
    if (!first_word(command_line, command_word)) return true;
    switch (run_command(command_line, command_word)) {
        case CommandOutcome::QUIT:
            return false;
        case CommandOutcome::DONE:
            return true;
        case CommandOutcome::NOT_A_COMMAND:
            break;
    }
    match_typed_move(command_line, command_word);
    check_after_typed_move();
    return true;
}

}  // namespace

void set_input_end_test(InputEndTest test) { input_end_test = test; }

void start_engine() {
    send_line(std::string("Welcome to Karvosel Version ") + ENGINE_VERSION);
    install_thinking_output();
    search_clear();
    reset_opponent_data();
    opponent_name[0] = '\0';
    allocate_table();
    xboard_game.set_up_start();
    clock_settings = ClockSettings{};
    engine_side = BLACK;
    input_ended_in_search = false;
}

void run_loop() {
    for (;;) {
        if (position.side_to_move == engine_side) {
            if (!engine_turn()) break;
            continue;
        }
        if (!read_input_line(command_line, COMMAND_LINE_SIZE)) break;
        if (!handle_line()) break;
    }
    search_table().release();
}
