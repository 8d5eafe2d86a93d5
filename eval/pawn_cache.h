// The pawn cache: what a pawn structure gives each side, kept in a small table
// keyed by the exact pawn sets, so that a structure met again is not worked out
// again.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "eval/king_safety.h"

// What the pawns give each side, indexed by side: the summed pawn scores, and
// the shelter penalty of the side's king on the file it stands on.
struct PawnScores {
    int score[2];
    int king_shelter_penalty[2];
};

// One search thread's cache: 2^14 entries of one cache line each, 1 MiB. Its
// owner (the search thread, or whoever evaluates outside a search) keeps it
// from one evaluation to the next; it only saves work, and never changes a
// score.
class PawnCache {
   public:
    // The pawn scores of the current position, from the cache or worked out
    // from pawn_files() and stored.
    PawnScores load();

   private:
    static constexpr int BITS = 14;
    struct alignas(64) Entry {
        Bitboard pawns[2];
        std::int16_t scores[2];  // a side's pawns score within a few thousand
        std::int16_t king_shelter_penalty[2][KING_FILE_GROUPS];
        bool filled;
    };
    static_assert(sizeof(Entry) == 64);
    static void work_out(Entry& entry);

    Entry entries_[1 << BITS]{};
};
