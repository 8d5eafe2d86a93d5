#include "eval/pawn_cache.h"

#include <cstdint>

#include "board/position.h"
#include "eval/king_safety.h"
#include "eval/pawns.h"

namespace {

// 2^14 entries of one cache line each: 1 MiB, the whole cache.
constexpr int PAWN_CACHE_BITS = 14;

struct alignas(64) PawnCacheEntry {
    Bitboard pawns[2];
    std::int16_t scores[2];  // a side's pawns score within a few thousand
    std::int16_t king_shelter_penalty[2][KING_FILE_GROUPS];
    bool filled;
};
static_assert(sizeof(PawnCacheEntry) == 64);

thread_local constinit PawnCacheEntry pawn_cache[1 << PAWN_CACHE_BITS]{};

std::uint32_t pawn_cache_index(Bitboard white, Bitboard black) {
    const Bitboard mixed = (white * 0x9E3779B97F4A7C15ull) ^ (black * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::uint32_t>(mixed >> (64 - PAWN_CACHE_BITS));
}

void work_out(PawnCacheEntry& entry) {
    const PawnFiles files = pawn_files();
    for (Side side = WHITE; side <= BLACK; ++side) {
        int score = 0;
        for (const Square s : position.pawn_squares[side])
            if (s != NO_SQUARE) score += pawn_score(side, s, files);
        entry.pawns[side] = position.pawn_sets[side];
        entry.scores[side] = static_cast<std::int16_t>(score);
        for (int group = 0; group < KING_FILE_GROUPS; ++group)
            entry.king_shelter_penalty[side][group] = static_cast<std::int16_t>(
                king_shelter_penalty(side, KING_GROUP_FILE[group], files));
    }
    entry.filled = true;
}

}  // namespace

PawnScores load_pawn_structure() {
    PawnCacheEntry& entry =
        pawn_cache[pawn_cache_index(position.pawn_sets[WHITE], position.pawn_sets[BLACK])];
    if (!entry.filled || entry.pawns[WHITE] != position.pawn_sets[WHITE] ||
        entry.pawns[BLACK] != position.pawn_sets[BLACK])
        work_out(entry);
    return {
        {entry.scores[WHITE], entry.scores[BLACK]},
        {entry.king_shelter_penalty[WHITE][king_file_group(file_of(position.king_square[WHITE]))],
         entry.king_shelter_penalty[BLACK][king_file_group(file_of(position.king_square[BLACK]))]}};
}
