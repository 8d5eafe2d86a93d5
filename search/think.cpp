#include "search/think.h"

#include <algorithm>
#include <cstring>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/limits.h"
#include "search/movepick.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/search.h"
#include "search/search_thread.h"
#include "search/tablebase.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

bool allowed_by_limits(const PerSearchLimits& limits, Move move) {
    if (limits.search_move_count == 0) return true;
    const Move* const begin = limits.search_moves;
    const Move* const end = begin + limits.search_move_count;
    return std::find(begin, end, move) != end;
}

// Fills t.root_moves from the list of ply 0, making and taking back each move.
void collect_root_moves(SearchThread& t) {
    Move* const root_moves = t.root_moves;
    int& root_move_count = t.root_move_count;
    root_move_count = 0;
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        const Move move = move_stack[i].move;
        if (!make_move(move)) continue;
        take_back();
        if (allowed_by_limits(t.limits->per_search, move) && root_move_count < MAX_ROOT_MOVES)
            root_moves[root_move_count++] = move;
    }
}

// Line k searches the allowed root moves but the first moves of the lines
// before it, and follows its own line of the depth before.
void prepare_line(SearchThread& t, int k) {
    const SearchLine* const lines = t.lines;
    int count = 0;
    for (int i = 0; i < t.root_move_count; ++i) {
        bool taken = false;
        for (int j = 0; j < k; ++j)
            taken |= lines[j].length > 0 && lines[j].pv[0] == t.root_moves[i];
        if (!taken) t.line_moves[count++] = t.root_moves[i];
    }
    t.allowed_root_moves = {true, {t.line_moves, static_cast<std::size_t>(count)}};
    std::fill(std::begin(t.pv.table[0]), std::end(t.pv.table[0]), Move{0});
    std::copy(lines[k].pv, lines[k].pv + lines[k].length, t.pv.table[0]);
}

// Helpers leave out some depths, each its own pattern of them, so that the
// threads spread over several depths rather than all searching the same.
constexpr int SKIP_PATTERNS = 20;
constexpr int SKIP_SIZE[SKIP_PATTERNS] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                          3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int SKIP_PHASE[SKIP_PATTERNS] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3,
                                           4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

bool helper_skips(const SearchThread& t, int depth) {
    if (!t.helper() || depth == 1) return false;
    const int pattern = (t.index - 1) % SKIP_PATTERNS;
    return (depth + SKIP_PHASE[pattern]) / SKIP_SIZE[pattern] % 2 != 0;
}

void keep_line(SearchThread& t, int k) {
    t.lines[k].length = t.pv.length[0];
    std::copy(t.pv.table[0], t.pv.table[0] + t.pv.length[0], t.lines[k].pv);
}

// The iterations of thread `t`, depth after depth, each completed one
// written to its result. Returns normally when the search ends between
// iterations; the clock test of the search throws out of it.
void deepen(SearchThread& t, int legal_moves, int max_depth) {
    SearchResult* const result = &t.result;
    SearchLine* const lines = t.lines;
    const PerSearchLimits& limits = t.limits->per_search;
    const int line_count = std::clamp(std::min(limits.multipv, legal_moves), 1, MAX_MULTIPV);
    for (int k = 0; k < line_count; ++k) lines[k] = {-MATE_SCORE, MATE_SCORE, 0, {}, 0};
    t.report_line_count = line_count;
    const bool helper = t.helper();
    for (int depth = 1; depth <= max_depth; ++depth) {
        if (helper_skips(t, depth)) continue;
        for (int k = 0; k < line_count; ++k) {
            SearchLine& line = lines[k];
            if (line_count > 1) prepare_line(t, k);
            t.report_line_number = k + 1;
            t.ordering.follow_pv = true;
            const RootMoves& allowed = t.allowed_root_moves;
            int score;
            if (max_depth > 1) {
                score = search_root(t, allowed, line.alpha_w, line.beta_w, depth);
                if (score <= line.alpha_w || score >= line.beta_w)
                    score = search_root(t, allowed, -MATE_SCORE, MATE_SCORE, depth);
            } else {
                score = search_root(t, allowed, -MATE_SCORE, MATE_SCORE, depth);
            }
            line.alpha_w = score - ASPIRATION_MARGIN;
            line.beta_w = score + ASPIRATION_MARGIN;
            line.score = score;
            keep_line(t, k);
            if (line_count == 1) {
                result->lines[0] = {t.pv.table[0][0],
                                    tablebase_root_score(t.tablebase_root, score)};
                result->line_count = 1;
            }
            if (k == 0) {
                result->best_move = t.pv.table[0][0];
                result->last_score = tablebase_root_score(t.tablebase_root, score);
                result->completed_depth = depth;
            }
            if (limits.report_iterations && line_count == 1)
                report_root_line(t, depth, depth, score, true);
        }
        // Several lines are kept, and go out together, in their order, once
        // the depth is complete: a depth cut short leaves those of the depth
        // before, so that no two of them start with the same move.
        if (line_count > 1) {
            for (int k = 0; k < line_count; ++k)
                result->lines[k] = {lines[k].pv[0],
                                    tablebase_root_score(t.tablebase_root, lines[k].score)};
            result->line_count = line_count;
        }
        if (limits.report_iterations && line_count > 1) {
            for (int k = 0; k < line_count; ++k) {
                const std::span<const Move> pv(lines[k].pv,
                                               static_cast<std::size_t>(lines[k].length));
                report_completed_line(t, depth, lines[k].score, pv, k + 1);
            }
        }

        // A helper searches on until it is stopped or reaches the last depth.
        if (helper) {
            if (legal_moves <= 1) return;
            continue;
        }
        const int score = result->last_score;
        if (score > MATE_THRESHOLD) {
            // n counts the engine's moves still needed after the one it plays.
            const int n = (MATE_SCORE - score) / 2;
            if (t.reporter->mate_found) t.reporter->mate_found(depth, n, t.clock->elapsed_ms);
            return;
        }
        if (legal_moves == 1 && limits.single_move_ends_search) return;
        if (legal_moves == 0) {
            if (t.reporter->no_legal_move) t.reporter->no_legal_move(position.side_to_move);
            return;
        }
        if (!another_iteration_allowed(*t.limits, *t.clock)) return;
    }
}

// The depth of the last iteration: a mate in n moves is proved by a search
// of 2n plies.
int last_iteration(const PerSearchLimits& limits) {
    if (limits.mate_moves > 0)
        return std::min(limits.max_depth, 2 * std::min(limits.mate_moves, MAX_PLY));
    return limits.max_depth;
}

// What every thread's search starts from, the searching thread's and each
// helper's: an empty PV table at the root, the first line to search.
void start_thread_search(SearchThread& t) {
    std::memset(t.pv.table, 0, sizeof t.pv.table);
    ply = 0;
    t.report_line_number = 1;
    t.report_line_count = 1;
}

// A helper thread's part of a search: first it takes its root (the root
// moves, the only ones searched when restricted, and the tablebases' word on
// it); then the same iterations on the position the searching thread handed
// it, silent, until stopped.
void take_helper_root(SearchThread& t, const HelperRoot& root) {
    t.root_move_count = static_cast<int>(std::min(root.moves.size(), std::size(t.root_moves)));
    std::copy_n(root.moves.begin(), t.root_move_count, t.root_moves);
    t.allowed_root_moves = {root.restricted,
                            {t.root_moves, static_cast<std::size_t>(t.root_move_count)}};
    t.tablebase_root = root.tablebases;
}

void think_as_helper(SearchThread& t) {
    t.nodes = 0;
    t.seldepth = 0;
    t.tablebase_hits = 0;
    // A helper has no game of its own to keep killers for.
    clear_ordering(t.ordering);
    start_thread_search(t);
    t.result = SearchResult{};
    generate_moves();
    try {
        deepen(t, t.root_move_count, last_iteration(t.limits->per_search));
    } catch (const SearchAbandoned&) {
        while (ply > 0) take_back();
    }
}

void search_as_helper(SearchThread& t, const HelperRoot& root) {
    // only the searching thread reports
    static constexpr SearchReporter SILENT{};
    t.reporter = &SILENT;
    take_helper_root(t, root);
    think_as_helper(t);
}

}  // namespace

const SearchResult& think(const SearchLimits& search_limits, SearchClock& clock,
                          const SearchReporter& reporter) {
    SearchThread& t = main_search_thread();
    t.limits = &search_limits;
    t.clock = &clock;
    t.reporter = &reporter;
    SearchResult& result = t.result;
    start_search_clock(search_limits, clock);
    t.table.new_search();
    clear_history(t.ordering);
    start_thread_search(t);
    result.completed_depth = 0;
    result.cut_short_move = 0;
    result.line_count = 0;

    collect_root_moves(t);
    const PerSearchLimits& limits = search_limits.per_search;
    // In the tables, only the moves that keep the best result are searched.
    t.tablebase_root = tablebase_start_search(t.root_moves, &t.root_move_count);
    t.tablebase_hits = t.tablebase_root.hits;
    const bool ranked = t.tablebase_root.ranked;
    const std::span<const Move> root_moves(t.root_moves,
                                           static_cast<std::size_t>(t.root_move_count));
    t.allowed_root_moves = {limits.search_move_count > 0 || ranked, root_moves};
    const Move first_legal = t.root_move_count > 0 ? t.root_moves[0] : 0;
    start_helpers(limits, {root_moves, t.allowed_root_moves.restricted, t.tablebase_root},
                  search_as_helper);
    const int max_depth = last_iteration(limits);
    Move(&pv_table)[MAX_PLY][MAX_PLY] = t.pv.table;
    int(&pv_length)[MAX_PLY] = t.pv.length;
    try {
        deepen(t, t.root_move_count, max_depth);
    } catch (const SearchAbandoned&) {
        while (ply > 0) take_back();
        // Abandoned within the first iteration: play a legal move all the same,
        // and keep the root line from reading as "no legal move".
        if (result.completed_depth == 0) {
            if (pv_table[0][0] == 0 && first_legal != 0) {
                pv_table[0][0] = first_legal;
                pv_length[0] = 1;
            }
            result.best_move = pv_table[0][0];
        } else if (t.report_line_number == 1 && pv_length[0] > 0 &&
                   pv_table[0][0] != result.best_move) {
            result.cut_short_move = pv_table[0][0];
        }
    }
    stop_helpers();
    result.nodes = search_nodes();
    result.tablebase_hits = search_tablebase_hits();
    result.seldepth = t.seldepth;
    result.search_start_ms = clock.search_start_ms;
    result.pv = std::span<const Move>(pv_table[0], static_cast<std::size_t>(pv_length[0]));
    result.latest_root_move = pv_table[0][0];
    result.completed_pv =
        std::span<const Move>(t.lines[0].pv, static_cast<std::size_t>(t.lines[0].length));
    return result;
}

void search_clear() {
    wait_for_helpers();
    SearchThread& t = main_search_thread();
    t.table.clear();
    clear_ordering(t.ordering);
    clear_pv(t.pv);
    ply = 0;
    std::memset(undo_stack, 0, sizeof undo_stack);
    std::memset(move_stack, 0, sizeof move_stack);
    std::memset(ply_move_start, 0, sizeof ply_move_start);
    std::memset(ply_move_end, 0, sizeof ply_move_end);
    t.nodes = 0;
    t.result = SearchResult{};
}
