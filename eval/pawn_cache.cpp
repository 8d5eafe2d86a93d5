/*
 * Fills and reads the pawn cache. load hashes the two pawn sets to one slot, and work_out
 * recomputes that slot whenever it is empty or holds other pawn sets. A collision therefore
 * replaces the entry rather than returning another structure's scores.
 */
#include "eval/pawn_cache.h"

#include <cstdint>

#include "board/position.h"
#include "eval/king_safety.h"
#include "eval/pawns.h"

namespace {

std::uint32_t pawn_cache_index(Bitboard white, Bitboard black, int bits) {
    const Bitboard mixed = (white * 0x9E3779B97F4A7C15ull) ^ (black * 0xC2B2AE3D27D4EB4Full);
    // Keeping the top bits of the mixed value gives an index below 2^BITS.
    return static_cast<std::uint32_t>(mixed >> (64 - bits));
}

}  // namespace

void PawnCache::work_out(Entry& entry) {
    const PawnFiles files = pawn_files();
    for (Side side = WHITE; side <= BLACK; ++side) {
        int score = 0;
        // Pawns beyond the eighth of a side are not in the list, so they get no score here.
        for (const Square s : position.pawn_squares[side])
            if (s != NO_SQUARE) score += pawn_score(side, s, files);
        entry.pawns[side] = position.pawn_sets[side];
        entry.scores[side] = static_cast<std::int16_t>(score);
        // One penalty is stored for each file group, so a king move needs no new entry; load picks
        // the group for the king's current file.
        for (int group = 0; group < KING_FILE_GROUPS; ++group)
            entry.king_shelter_penalty[side][group] = static_cast<std::int16_t>(
                king_shelter_penalty(side, KING_GROUP_FILE[group], files));
    }
    entry.filled = true;
}

PawnScores PawnCache::load() {
    Entry& entry =
        entries_[pawn_cache_index(position.pawn_sets[WHITE], position.pawn_sets[BLACK], BITS)];
    if (!entry.filled || entry.pawns[WHITE] != position.pawn_sets[WHITE] ||
        entry.pawns[BLACK] != position.pawn_sets[BLACK])
        work_out(entry);
    return {
        {entry.scores[WHITE], entry.scores[BLACK]},
        {entry.king_shelter_penalty[WHITE][king_file_group(file_of(position.king_square[WHITE]))],
         entry.king_shelter_penalty[BLACK][king_file_group(file_of(position.king_square[BLACK]))]}};
}
