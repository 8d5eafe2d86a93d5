/*
 * Builds RootLine records from a thread's PV and hands them to the reporter. Only the main thread
 * reports, and it measures elapsed time even when nothing is sent.
 */
#include "search/report.h"

#include "search/limits.h"
#include "search/pv.h"
#include "search/search_thread.h"
#include "search/tablebase.h"
#include "search/threads.h"

namespace {

void report_line(const SearchThread& t, int depth, int iteration, int score,
                 std::span<const Move> pv, bool completed, int number) {
    // Measured before the null test, so the clock's elapsed_ms stays current even without a
    // reporter.
    measure_elapsed(*t.clock);
    if (!t.reporter->root_line) return;
    const RootLine line{.depth = depth,
                        .iteration = iteration,
                        .score = tablebase_root_score(t.tablebase_root, score),
                        .nodes = search_nodes(),
                        .tablebase_hits = search_tablebase_hits(),
                        .elapsed_ms = t.clock->elapsed_ms,
                        .pv = pv,
                        .completed = completed,
                        .multipv = number,
                        .seldepth = t.seldepth};
    t.reporter->root_line(line);
}

}  // namespace

// Helper threads never report, nor read the clock.
void report_root_line(SearchThread& t, int depth, int iteration, int score, bool completed) {
    if (t.helper()) return;
    // With several lines, a best move found within an iteration is not sent; only the time is
    // measured. Completed lines go out through report_completed_line.
    if (!completed && t.report_line_count > 1) {
        measure_elapsed(*t.clock);
        return;
    }
    report_line(t, depth, iteration, score,
                std::span<const Move>(t.pv.table[0], static_cast<std::size_t>(t.pv.length[0])),
                completed, t.report_line_number);
}

void report_completed_line(SearchThread& t, int depth, int score, std::span<const Move> pv,
                           int number) {
    if (t.helper()) return;
    // A completed line's iteration is its depth.
    report_line(t, depth, depth, score, pv, true, number);
}
