#include "search/report.h"

#include "search/limits.h"
#include "search/pv.h"
#include "search/tablebase.h"
#include "search/threads.h"

SearchReporter search_reporter = {};
thread_local constinit int report_line_number = 1;
thread_local constinit int report_line_count = 1;

namespace {

void report_line(int depth, int iteration, int score, std::span<const Move> pv, bool completed,
                 int number) {
    measure_elapsed();
    if (!search_reporter.root_line) return;
    const RootLine line{.depth = depth,
                        .iteration = iteration,
                        .score = tablebase_root_score(score),
                        .nodes = search_nodes(),
                        .tablebase_hits = search_tablebase_hits(),
                        .elapsed_ms = search_clock.elapsed_ms,
                        .pv = pv,
                        .completed = completed,
                        .multipv = number,
                        .seldepth = seldepth};
    search_reporter.root_line(line);
}

}  // namespace

// Helper threads never report, nor read the clock.
void report_root_line(int depth, int iteration, int score, bool completed) {
    if (on_helper_thread()) return;
    if (!completed && report_line_count > 1) {
        measure_elapsed();
        return;
    }
    report_line(depth, iteration, score,
                std::span<const Move>(pv_table[0], static_cast<std::size_t>(pv_length[0])),
                completed, report_line_number);
}

void report_completed_line(int depth, int score, std::span<const Move> pv, int number) {
    if (on_helper_thread()) return;
    report_line(depth, depth, score, pv, true, number);
}
