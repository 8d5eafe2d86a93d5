// The engine of the web page: karvosel-uci built to WebAssembly for a Web
// Worker. The worker hands it one line at a time (karvosel_command) and
// posts each line it prints back to the page.
//
// There is no input thread. Where the browser can suspend WebAssembly while
// JavaScript runs (JavaScript promise integration), the worker calls
// karvosel_listen: then the search, at its clock tests, pauses every
// LISTEN_INTERVAL_MS so that the worker can take the page's messages, and
// the lines that arrived meanwhile are queued as karvosel-uci's input
// thread would queue them. So `stop`, `isready` and `go infinite` behave as
// in karvosel-uci. Elsewhere the input counts as ended from the start: a
// `go infinite` stops at once, every search ends by its own limit, and to
// interrupt one the page ends the worker and starts another.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/types.h"
#include "protocol/common/search_request.h"
#include "protocol/uci/host_game.h"
#include "protocol/uci/input.h"
#include "protocol/uci/session.h"
#include "search/bench.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/search_thread.h"
#include "search/threads.h"

// Pauses the search until the worker has taken the messages waiting for it;
// replaced by a suspending function where the browser has them. As imported
// here it returns at once: no pause is possible.
EM_JS(int, karvosel_pause, (), { return 0; });

// The next line the worker took during the pause into `buffer` (at most
// `size` bytes with its terminating zero); -1 when none is left.
// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
EM_JS(int, karvosel_take_line, (char* buffer, int size), {
    const line = Module.takeLine ? Module.takeLine() : null;
    if (line === null || line === undefined) return -1;
    return stringToUTF8(line, buffer, size);
});
// clang-format on

namespace {

constexpr long long LISTEN_INTERVAL_MS = 40;

struct WebInput {
    bool listening = false;  // the search pauses to hear the page
    bool ended = false;      // after `quit`
    long long last_pause_ms = 0;
    void (*engine_poll)() = nullptr;
    SearchReporter engine_reporter = {};
};
WebInput web;

void queue_text(const char* text, std::size_t length) {
    InputLine line;
    if (length > MAX_INPUT_LINE)
        line.overlong = true;
    else
        line.text.assign(text, length);
    queue_input_line(std::move(line));
}

// The clock test's poll: the pause, the lines that came meanwhile queued,
// then karvosel-uci's own answer to them.
void listening_poll() {
    const long long now = clock_ms();
    if (now - web.last_pause_ms >= LISTEN_INTERVAL_MS) {
        karvosel_pause();
        static char buffer[MAX_INPUT_LINE + 2];
        for (int length; (length = karvosel_take_line(buffer, sizeof buffer)) >= 0;)
            queue_text(buffer, static_cast<std::size_t>(length));
        web.last_pause_ms = clock_ms();
    }
    if (web.engine_poll) web.engine_poll();
    // The clock test ends the search right after this poll.
    const long long nodes = main_search_thread().nodes;
    const auto over = [nodes](long long limit) { return limit > NO_NODE_LIMIT && nodes >= limit; };
    if (over(search_limits.per_search.node_limit) || clock_ms() >= search_clock.stop_time_ms)
        queue_end_of_input();
}

// A search until `stop` that ends by itself (a mate found, the deepest
// iteration done, a limit reached, a single root move searched) then waits
// for the next line, which no thread could bring here: the input is marked
// ended instead, as the search ends, so it answers at once where
// karvosel-uci waits for `stop`.
void end_input_at_mate(int depth, int moves, long long elapsed_ms) {
    queue_end_of_input();
    if (web.engine_reporter.mate_found) web.engine_reporter.mate_found(depth, moves, elapsed_ms);
}

void end_input_at_last_iteration(const RootLine& line) {
    if (line.completed && (line.iteration >= search_limits.per_search.max_depth ||
                           search_limits.per_search.search_move_count == 1 ||
                           !another_iteration_allowed(search_limits, search_clock)))
        queue_end_of_input();
    if (web.engine_reporter.root_line) web.engine_reporter.root_line(line);
}

// After start_uci_engine: the search listens through listening_poll.
void install_listening() {
    if (!web.listening) return;
    web.engine_poll = search_limits.poll;
    search_limits.poll = listening_poll;
    web.engine_reporter = search_reporter;
    search_reporter.mate_found = end_input_at_mate;
    search_reporter.root_line = end_input_at_last_iteration;
}

// The input open again after a command that may have marked it ended, with
// the lines still queued kept in their order.
void reopen_input() {
    std::vector<InputLine> kept;
    for (InputLine line; peek_input_line(&line); drop_input_line()) kept.push_back(line);
    reset_input();
    for (InputLine& line : kept) queue_input_line(std::move(line));
}

// Whether `text` is a `go`, in a position with at most one legal move: the
// search then ends after its first iteration, or at once.
bool go_without_choice(const std::string& text) {
    if (!is_command(text, "go")) return false;
    uci_game.list_moves();
    return count_legal_moves() <= 1;
}

// Carries out the queued lines, as karvosel-uci's loop would.
void run_queued_lines() {
    InputLine line;
    while (!web.ended && peek_input_line(&line)) {
        drop_input_line();
        if (web.listening && go_without_choice(line.text)) queue_end_of_input();
        if (!handle_uci_line(line)) web.ended = true;
        if (web.listening) reopen_input();
    }
}

}  // namespace

extern "C" {

// One line of the protocol, without its line break; what it prints comes
// back line by line. After `quit` later lines are ignored.
EMSCRIPTEN_KEEPALIVE void karvosel_command(const char* text) {
    if (web.ended) return;
    queue_text(text, std::strlen(text));
    run_queued_lines();
}

// Called once by a worker that can pause the search (see above): from now
// on the search hears the page while it runs.
EMSCRIPTEN_KEEPALIVE void karvosel_listen() {
    if (web.listening) return;
    web.listening = true;
    reopen_input();
    install_listening();
}

// The bench at `depth` from the built-in positions, as `karvosel-uci bench`
// reports it: "N nodes M nps" (or why it failed). The bench loads its own
// positions and table, so the engine starts afresh after it, as at start-up.
EMSCRIPTEN_KEEPALIVE void karvosel_bench(int depth) {
    if (depth < 1 || depth >= MAX_PLY) {
        std::printf("bench depth %d is not 1 to %d\n", depth, MAX_PLY - 1);
        std::fflush(stdout);
        return;
    }
    // Quiet, as `karvosel-uci bench` is: no info lines, no input to poll.
    search_reporter = {};
    search_limits.poll = nullptr;
    const BenchRun run = bench_run(bench_built_in_positions(), {.depth = depth});
    if (!run.failure.empty())
        std::printf("%s\n", run.failure.c_str());
    else
        std::printf("%lld nodes %lld nps\n", run.total_nodes, run.nodes_per_second);
    std::fflush(stdout);
    start_uci_engine();
    install_listening();
}

}  // extern "C"

// The worker may have called karvosel_listen already: the runtime is ready
// for it before main runs.
int main() {
    start_uci_engine();
    if (web.listening)
        install_listening();
    else
        queue_end_of_input();
    return 0;
}
