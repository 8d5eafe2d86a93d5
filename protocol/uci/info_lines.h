// karvosel-uci's words for what the search finds: the `info` lines of its
// reports and of the current root move, and `bestmove`.
#pragma once

#include "board/types.h"
#include "search/report.h"

// What the reports of the search under way have said, for its end.
struct InfoReports {
    // The first move of the last line reported, which bestmove must match.
    Move last_reported_move = 0;
    // The root has no legal move: its score is the game's result.
    bool game_over = false;
};
extern InfoReports info_reports;

// A line of the search, as far as the game can follow it and no further than
// the mate its score announces, continued by the table where a cutoff ended it.
void send_info_line(const RootLine& root);
// The root move being searched, once the search has run for a while.
void send_current_move(int depth, Move move, int number);
// `bestmove`, with the reply to ponder on unless it is 0; 0000 for no move.
void send_best_move(Move move, Move reply);
