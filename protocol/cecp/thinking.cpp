/*
 * Words the search's reports as xboard thinking output. install_thinking_output fills
 * search_reporter with a root-line printer, a mate announcer and the game-end printer, and the
 * search calls these while it runs.
 */
#include "protocol/cecp/thinking.h"

#include <string>

#include "protocol/cecp/gameend.h"
#include "protocol/common/output.h"
#include "protocol/common/search_request.h"
#include "search/report.h"

namespace {

// Depth, score, centiseconds, nodes and the root PV.
void print_root_line(const RootLine& line) {
    // Milliseconds become centiseconds by dividing by 10, so 1234 ms prints as 123.
    std::string text = formatted("%3d  %5d %5d  %9lld", line.depth, line.score,
                                 static_cast<int>(line.elapsed_ms / 10), line.nodes);
    for (const Move move : line.pv) text += " " + move_string(move);
    send_line(text);
}

void announce_mate(int depth, int moves, long long elapsed_ms) {
    const int elapsed_cs = static_cast<int>(elapsed_ms / 10);
    // A positive count announces a mate still to come; otherwise the board is already mate. Either
    // way the same words also go out as a tellics whisper.
    if (moves > 0) {
        send_line(formatted("%3d  %5d %5d  0 Mate in %d", depth, MATE_SCORE, elapsed_cs, moves));
        send_line(formatted("tellics whisper Mate in %d", moves));
        return;
    }
    send_line(formatted("%3d  %5d %5d  0 Checkmate", depth, MATE_SCORE, elapsed_cs));
    send_line("tellics whisper Checkmate");
}

}  // namespace

void install_thinking_output() {
    // The fourth slot stays null.
    search_reporter = {print_root_line, announce_mate, print_game_over, nullptr};
}
