#include "search/pv.h"

#include <cstring>

#include "board/position.h"

thread_local constinit Move pv_table[MAX_PLY][MAX_PLY]{};
thread_local constinit int pv_length[MAX_PLY]{};

void update_pv(Move move) {
    pv_table[ply][ply] = move;
    for (int j = ply + 1; j < pv_length[ply + 1]; ++j) pv_table[ply][j] = pv_table[ply + 1][j];
    pv_length[ply] = pv_length[ply + 1];
}

void clear_pv() {
    std::memset(pv_table, 0, sizeof pv_table);
    std::memset(pv_length, 0, sizeof pv_length);
}
