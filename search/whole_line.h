// A reported line as far as the search and the table know it. A cutoff by
// the transposition table ends the search's own line at the node it cut:
// the table keeps no moves, but it keeps the exact score of that node and of
// the child its best move led to, so the line goes on by the move whose
// child holds the score that explains its parent's. Worked out when a line
// is reported, never inside the search: nothing it reads or writes reaches
// a later node.
#pragma once

#include <span>

#include "board/types.h"

struct WholeLine {
    Move moves[MAX_PLY] = {};
    int length = 0;

    std::span<const Move> span() const { return {moves, static_cast<std::size_t>(length)}; }
};

// `line`, from the current position, cut at its first move that is not
// legal, then continued by the table while it is shorter than `depth`, the
// depth that searched it. A move of the table is a legal move whose child
// holds, at that depth or deeper, the exact score that is the negation of
// its parent's (among several, the deepest entry, then the first in
// generation order); a move that mates, stalemates or leaves a dead draw
// counts by the score the search gives such a child. The line stops at a
// position missing from the table, at one that stood before in the game or
// on the line, and at the end of the game. The position and `ply` come back
// as they were.
WholeLine whole_line(std::span<const Move> line, int depth);
