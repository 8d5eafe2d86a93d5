// One search thread: everything a thread searches with but the board it
// moves on (board/position.h), with references to what every thread shares
// (the transposition table, the stop request). The pool (search/threads)
// owns one per thread, the calling thread's first, made when the pool is
// sized and kept from search to search, so that nothing is allocated while
// searching.
// The search, the quiescence search, the move picker, the reports and the
// evaluation reach a thread's state through the object they are handed.
#pragma once

#include <atomic>

#include "eval/pawn_cache.h"
#include "search/limits.h"
#include "search/movepick.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tablebase.h"
#include "search/think.h"
#include "search/tt.h"

// One of the best lines, as the last depth that searched it left it.
struct SearchLine {
    int alpha_w;
    int beta_w;
    int length;
    Move pv[MAX_PLY];
    int score;
};

struct SearchThread {
    SearchThread(int thread_index, TranspositionTable& shared_table,
                 const std::atomic<bool>& stop_request)
        : index(thread_index), table(shared_table), stop_requested(stop_request) {}
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Whether this thread helps the one that called think, which alone
    // reports, reads the clock and the limits.
    bool helper() const { return index != 0; }

    // 0 on the thread that called think, 1 .. on its helpers.
    const int index;
    // The engine's one table, which every thread probes and writes.
    TranspositionTable& table;
    // The pool's: raised by the front end, or at a clock test once the time
    // is up, to abandon the running search at the next clock test.
    const std::atomic<bool>& stop_requested;
    // What think was handed, for the length of a search: the limits, the
    // clock and the reporter. A helper's limits are the pool's copy, its
    // reporter silent, and it has no clock.
    const SearchLimits* limits = nullptr;
    SearchClock* clock = nullptr;
    const SearchReporter* reporter = nullptr;

    // ---- what every node touches, together ----
    // Nodes visited by search and quiesce in the current think, which the
    // node limits count, and the deepest ply they reached.
    long long nodes = 0;
    int seldepth = 0;
    MoveOrdering ordering{};
    PvTable pv{};
    // The root moves of the running search, as search_root was handed them.
    RootMoves root_allowed{};
    // Positions this thread's search looked up in the tablebases.
    long long tablebase_hits = 0;
    // What the tablebases say of the root of the running search.
    TablebaseRoot tablebase_root{};

    // ---- think's, per search ----
    SearchResult result{};
    SearchLine lines[MAX_MULTIPV]{};
    // The legal root moves the search may play, in the order of the list.
    Move root_moves[MAX_ROOT_MOVES]{};
    int root_move_count = 0;
    // The root moves the line being searched may play: every move, or those
    // of root_moves when the limits name some, or, with several lines, those
    // that the lines before it do not start with.
    RootMoves allowed_root_moves{};
    Move line_moves[MAX_ROOT_MOVES]{};
    // Which of the best lines is being searched, from 1, and how many are.
    int report_line_number = 1;
    int report_line_count = 1;

    // The evaluation's cache of pawn structures, kept from search to search.
    PawnCache pawn_cache;
};
