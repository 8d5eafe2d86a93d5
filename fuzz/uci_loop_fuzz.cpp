// libFuzzer target for karvosel-uci's command loop: each input is the
// program's standard input, split into lines and queued whole before the loop
// starts, as if the host had written it all at once. A search therefore sees
// the lines behind its `go` (isready, stop, quit) at its clock test.
//
// Every search ends by a node ceiling and the clock of `go` is read but not
// followed, so an input runs the same way each time. Between lines the
// position must be sound: board tables and bookkeeping agree, the key is the
// key of the position, the game record ends with it, no search is left half
// made.
//
// The engine's own bounds are narrowed here, not in the engine: the Hash and
// Threads rows of the option table get the fuzzer's maximum, and the depth
// of `go perft` is lowered in the lines the fuzzer sends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "board/position.h"
#include "fuzz/harness.h"
#include "protocol/common/search_request.h"
#include "protocol/uci/input.h"
#include "protocol/uci/integer.h"
#include "protocol/uci/options.h"
#include "protocol/uci/search_command.h"
#include "protocol/uci/session.h"
#include "search/limits.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// Searches end at the first clock test, after this many nodes, so that an
// input's many `go` lines stay fast.
constexpr long FUZZ_NODE_CEILING = 1024;
// go perft counts no deeper than this.
constexpr int FUZZ_PERFT_DEPTH_CEILING = 2;
// The smallest table the Hash option offers, and no larger one.
constexpr long long FUZZ_HASH_MIB = 1;

// One thread, so that an input's output repeats: Threads is parsed all the same.
constexpr long long FUZZ_THREADS_MAX = 1;

// Lowers the maximum of the option `name`'s row.
void narrow_option(const char* name, long long max) {
    for (UciOption& option : uci_option_table())
        if (std::strcmp(option.name, name) == 0) option.max = max;
}

// The line as the fuzzer sends it: a `go perft` deeper than the fuzzer's
// ceiling, that the engine would carry out, counts to the ceiling instead.
// The words are split as the engine splits them: the command's two words at
// blanks and tabs, the depth at any white space.
std::string bounded_line(const std::string& text) {
    const char* const blanks = " \t";
    const std::size_t go = text.find_first_not_of(blanks);
    if (go == std::string::npos) return text;
    const std::size_t go_end = text.find_first_of(blanks, go);
    if (go_end == std::string::npos || text.compare(go, go_end - go, "go") != 0) return text;
    const std::size_t perft = text.find_first_not_of(blanks, go_end);
    if (perft == std::string::npos) return text;
    const std::size_t perft_end = std::min(text.find_first_of(blanks, perft), text.size());
    if (text.compare(perft, perft_end - perft, "perft") != 0) return text;
    std::istringstream words(text.substr(perft_end));
    std::string word;
    long long depth = 0;
    if (!(words >> word) || read_integer(word, &depth) != IntegerRead::NUMBER ||
        depth <= FUZZ_PERFT_DEPTH_CEILING || depth >= MAX_PLY)
        return text;
    const std::streamoff end = words.tellg();
    const std::string after = end < 0 ? "" : words.str().substr(static_cast<std::size_t>(end));
    return text.substr(0, perft_end) + " " + std::to_string(FUZZ_PERFT_DEPTH_CEILING) + after;
}

// The node ceiling, put on the front end's limits before each search.
void keep_search_short(SearchLimits& limits) {
    long long& limit = limits.per_search.node_limit;
    if (limit == NO_NODE_LIMIT || limit > FUZZ_NODE_CEILING) limit = FUZZ_NODE_CEILING;
}

void check_between_lines() {
    if (ply != 0) harness_fail("a command left moves made beyond the game record");
    if (game_ply < 0 || game_ply > GAME_HISTORY_SIZE) harness_fail("game_ply out of range");
    harness_check_position("between lines");
    if (game_ply > 0 && game_history[game_ply - 1].key != position.position_key)
        harness_fail("the game record does not end with the current position");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The replies are not checked here; only the engine's survival and soundness.
    if (!std::freopen("/dev/null", "w", stdout)) harness_fail("cannot open /dev/null");
    uci_ignore_clock = true;
    narrow_option("Hash", FUZZ_HASH_MIB);
    narrow_option("Threads", FUZZ_THREADS_MAX);
    set_search_limits_clamp(keep_search_short);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_input();
    clear_search_stop();
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            text += static_cast<char>(data[i]);
            continue;
        }
        queue_input_line(InputLine{bounded_line(text)});
        text.clear();
    }
    if (!text.empty()) queue_input_line(InputLine{bounded_line(text)});
    queue_end_of_input();

    start_uci_engine(FUZZ_HASH_MIB);
    InputLine line;
    while (next_input_line(&line)) {
        check_between_lines();
        if (!handle_uci_line(line)) break;
    }
    check_between_lines();
    search_table().release();
    return 0;
}
