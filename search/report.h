// What the search tells its front end while it thinks: one function per
// event, each given everything the front end prints about it, so that each
// front end words its thinking in its own protocol and reads no search
// state. Every function is optional; an event whose function is null passes
// unreported.
#pragma once

#include <span>

#include "board/types.h"

struct SearchThread;

// A line of play from the root, with what the search knows of it.
struct RootLine {
    int depth;                 // as searched: one more than the iteration's at a root in check
    int iteration;             // the depth of the iteration
    int score;                 // for the side to move at the root
    long long nodes;           // of every thread of the search
    long long tablebase_hits;  // likewise
    long long elapsed_ms;      // thinking time, as measured for this report
    std::span<const Move> pv;
    // Whether the iteration of `depth` completed with this line; false for a
    // new best root move found within it.
    bool completed;
    // Which of the best lines this is, from 1 (several are searched on request).
    int multipv;
    int seldepth;  // the deepest ply the search reached
};

struct SearchReporter {
    // A new best root move within an iteration, or a completed iteration.
    void (*root_line)(const RootLine& line);
    // The side to move mates: after the move to play, `moves` more of its own
    // moves (0: the move to play mates); `elapsed_ms` as last measured. The
    // search ends after this.
    void (*mate_found)(int depth, int moves, long long elapsed_ms);
    // The root has no legal move: `side`, to move, is mated or stalemated.
    void (*no_legal_move)(Side side);
    // The iteration of `depth` starts on the `number`-th root move it
    // searches, `move`.
    void (*root_move)(int depth, Move move, int number);
};

// Measures the thinking time and reports, through the reporter think was handed, the root's line,
// row 0 of the PV table of thread `t`, as the line numbered t.report_line_number; a helper thread
// reports nothing. With several lines, none reports its new best moves within an iteration: the
// lines go out only as the whole set of one depth, so that no line of a new depth stands beside
// those of the depth before (two lines could then start with one move).
void report_root_line(SearchThread& t, int depth, int iteration, int score, bool completed);
// The same for a completed line given whole, numbered `number`: the lines
// of a depth searched for several are reported together once all of them
// have completed it.
void report_completed_line(SearchThread& t, int depth, int score, std::span<const Move> pv,
                           int number);
