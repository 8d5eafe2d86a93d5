// Repetitions: how often a position stood before in a sequence of positions,
// the one count behind the search's draws, the lines it reports and the
// game's rules, each over keys of its own.
#pragma once

#include <cstdint>

// How many of the positions `newest` down to `oldest` of a sequence have
// `key`, where `key_at(i)` is the key of position i; there is no position
// before 0. Callers set `oldest` by the fifty-move counter: no position
// before the last capture or pawn move can come again.
template <typename KeyAt>
inline int count_repetitions(std::uint32_t key, int newest, int oldest, KeyAt key_at) {
    int count = 0;
    for (int i = newest; i >= oldest && i >= 0; --i)
        if (key_at(i) == key) ++count;
    return count;
}
