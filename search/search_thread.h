// One search thread: everything a thread searches with but the board it
// moves on (board/position.h), with references to what every thread shares
// (the transposition table, the stop request). The pool (search/threads)
// owns one per thread, the calling thread's first, made when the pool is
// sized and kept from search to search, so that nothing is allocated while
// searching.
// The search, the quiescence search, the move picker, the reports and the
// evaluation reach a thread's state through the object they are handed.
// The records a thread keeps of its root stand here too, below every module
// that uses them: the root moves it may play and the result think returns.
#pragma once

#include <atomic>
#include <span>

#include "eval/pawn_cache.h"
#include "search/limits.h"
#include "search/movepick.h"
#include "search/pv.h"
#include "search/tablebase.h"
#include "search/tt.h"

// The root moves a search may play, as the iterations choose them: with
// `restricted`, only `moves`; otherwise every move.
struct RootMoves {
    bool restricted = false;
    std::span<const Move> moves;
};

// The most best lines a search offers.
constexpr int MAX_MULTIPV = 64;

// A root move and its score, as one of the best lines found it.
struct LineScore {
    Move move;
    int score;
};

// What a search leaves for its front end. The move and score are those of
// the last completed iteration, and stay from one search to the next until
// an iteration of the next completes.
struct SearchResult {
    // The first move of the last completed iteration's line: the move to
    // play; 0 after a search exactly when the root has no legal move.
    Move best_move = 0;
    int last_score = 0;            // that iteration's score
    int completed_depth = 0;       // its depth; 0 when this search completed none
    long long nodes = 0;           // of every thread of the search
    long long tablebase_hits = 0;  // likewise
    int seldepth = 0;              // the deepest ply the calling thread's search reached
    long long search_start_ms = 0;
    // Row 0 of the PV table as the search left it: the root's line, of an
    // iteration cut short too, whose moves it may hold.
    std::span<const Move> pv;
    // The first entry of that row, which a cut-short iteration may have
    // written before it emptied the line for a new attempt.
    Move latest_root_move = 0;
    // The root move that an iteration cut short found better than best_move:
    // searched with the full window, it raised alpha; 0 when there is none.
    Move cut_short_move = 0;
    // The line of the last completed iteration, whose first move is best_move
    // (empty when none completed; with several lines, the first).
    std::span<const Move> completed_pv;
    // Each line's move and score at the last depth that completed all of
    // them, in the order searched (the best first): with several lines, a
    // depth cut short leaves the whole set of the depth before.
    int line_count = 0;
    LineScore lines[MAX_MULTIPV] = {};
};

struct SearchReporter;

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
