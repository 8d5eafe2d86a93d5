// Leaf count of the legal move tree below the current position.
#pragma once

#include <functional>

#include "board/types.h"

long long perft(int depth);
// The leaf counts `depth` plies deep below each legal move of the current
// ply's list, as generated: `each(move, count)` in list order; returns
// their sum. `depth` is at least 1.
long long perft_divide(int depth, const std::function<void(Move, long long)>& each);
