/*
 * Counts the leaves of the legal move tree by depth-first make and take back over the per-ply move
 * lists. perft generates its own list at each ply, while perft_divide walks whatever list already
 * stands for the current ply and reports each move's count.
 */
#include "board/perft.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

long long perft(int depth) {
    if (depth == 0) return 1;
    generate_moves();
    long long count = 0;
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        // A move that make_move refuses adds nothing, and take_back runs only after a move
        // make_move accepted.
        if (!make_move(move_stack[i].move)) continue;
        count += perft(depth - 1);
        take_back();
    }
    return count;
}

long long perft_divide(int depth, const std::function<void(Move, long long)>& each) {
    long long total = 0;
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        const Move move = move_stack[i].move;
        if (!make_move(move)) continue;
        const long long count = perft(depth - 1);
        take_back();
        total += count;
        each(move, count);
    }
    return total;
}
