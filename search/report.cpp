#include "search/report.h"

#include "search/limits.h"
#include "search/pv.h"
#include "search/tablebase.h"

SearchReporter search_reporter = {};
int report_line_number = 1;

namespace {

void report_line(int depth, int iteration, int score, std::span<const Move> pv, bool completed,
                 int number) {
    measure_elapsed();
    if (!search_reporter.root_line) return;
    const RootLine line{depth,
                        iteration,
                        tablebase_root_score(score),
                        nodes,
                        search_clock.elapsed_ms,
                        pv,
                        completed,
                        number,
                        seldepth};
    search_reporter.root_line(line);
}

}  // namespace

void report_root_line(int depth, int iteration, int score, bool completed) {
    if (!completed && report_line_number > 1) {
        measure_elapsed();
        return;
    }
    report_line(depth, iteration, score,
                std::span<const Move>(pv_table[0], static_cast<std::size_t>(pv_length[0])),
                completed, report_line_number);
}

void report_completed_line(int depth, int score, std::span<const Move> pv, int number) {
    report_line(depth, depth, score, pv, true, number);
}
