// The principal variations: the triangular table that the search and the
// quiescence search fill as they find better lines, and that the iterations
// and the reports read.
#pragma once

#include "board/types.h"

// Row p of `table` holds the best line from ply p in columns p ..
// length[p] - 1; row 0 is the root's. One per search thread.
struct PvTable {
    Move table[MAX_PLY][MAX_PLY];
    int length[MAX_PLY];
};

// Makes `move` followed by the line of the next ply the line of this ply.
void update_pv(PvTable& pv, Move move);
// Empties every line.
void clear_pv(PvTable& pv);
