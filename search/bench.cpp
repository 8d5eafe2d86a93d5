/*
 * Runs the bench: parses "FEN ; label" lines into positions, then loads each position and searches
 * it to a fixed depth from a cleared state, summing nodes and timing the whole loop. The table
 * size and thread count are set before the loop and put back after it, on the failure paths too,
 * so the engine is left with one thread and no table either way.
 */
#include "search/bench.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "bench_positions.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/limits.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"

static std::vector<BenchPosition> read_positions(std::istream& in) {
    std::vector<BenchPosition> positions;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and '#' lines are skipped. A line without " ; " is all FEN and gets an empty
        // label.
        if (line.empty() || line[0] == '#') continue;
        const std::size_t separator = line.find(" ; ");
        if (separator == std::string::npos)
            positions.push_back({line, ""});
        else
            positions.push_back({line.substr(0, separator), line.substr(separator + 3)});
    }
    return positions;
}

std::vector<BenchPosition> bench_built_in_positions() {
    std::istringstream text(BENCH_POSITIONS_TEXT);
    return read_positions(text);
}

bool bench_read_positions(const char* path, std::vector<BenchPosition>* positions) {
    std::ifstream in(path);
    // An unreadable file returns false before this point, so *positions keeps what it held.
    if (!in) return false;
    *positions = read_positions(in);
    return true;
}

// Searches the loaded position from a cleared state: no game record, no
// killers or history, an empty table.
static const SearchResult& search_from_cleared_state(const BenchSettings& settings) {
    search_clear();
    // The root is ply 0, so the root's list is generated at that ply.
    ply = 0;
    generate_moves();
    SearchLimits limits;
    SearchClock clock;
    static constexpr SearchReporter SILENT{};
    limits.per_search = {.max_depth = settings.depth, .threads = settings.threads};
    return think(limits, clock, SILENT);
}

BenchRun bench_run(const std::vector<BenchPosition>& positions, const BenchSettings& settings) {
    BenchRun run;
    search_table().set_size(settings.tt_exponent);
    if (search_table().allocate().entries == 0) {
        run.failure = "no transposition table";
        return run;
    }
    if (!set_search_threads(settings.threads)) {
        // This path restores one thread and releases the table before returning, as a run that
        // completes does.
        run.failure = "only " + std::to_string(search_threads()) + " threads could be started";
        set_search_threads(1);
        search_table().release();
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!load_fen(positions[i].fen.c_str())) {
            run.failure = "cannot read position " + std::to_string(i + 1) + ": " + positions[i].fen;
            // A break rather than a return: the timing and the teardown below still run, and the
            // searches already made stay in run.searches.
            break;
        }
        const SearchResult& result = search_from_cleared_state(settings);
        run.searches.push_back({result.completed_depth, result.nodes, result.best_move});
        run.total_nodes += result.nodes;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Guarded against zero seconds. Example: 2,000,000 nodes in 0.8 s gives 2,500,000.
    run.nodes_per_second = run.seconds > 0 ? std::llround(run.total_nodes / run.seconds) : 0;
    // The helpers are waited for before the thread count drops and the table is released.
    wait_for_helpers();
    set_search_threads(1);
    search_table().release();
    return run;
}
