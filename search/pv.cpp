/*
 * A ply's line is its move followed by the child ply's line, copied up from the row below.
 */
#include "search/pv.h"

#include <cstring>

#include "board/position.h"

void update_pv(PvTable& pv, Move move) {
    pv.table[ply][ply] = move;
    for (int j = ply + 1; j < pv.length[ply + 1]; ++j) pv.table[ply][j] = pv.table[ply + 1][j];
    pv.length[ply] = pv.length[ply + 1];
}

void clear_pv(PvTable& pv) {
    std::memset(pv.table, 0, sizeof pv.table);
    std::memset(pv.length, 0, sizeof pv.length);
}
