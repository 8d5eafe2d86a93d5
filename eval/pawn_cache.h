// The pawn cache: what a pawn structure gives each side, kept in a small table
// keyed by the exact pawn sets, so that a structure met again is not worked out
// again.
#pragma once

// What the pawns give each side, indexed by side: the summed pawn scores, and
// the shelter penalty of the side's king on the file it stands on.
struct PawnScores {
    int score[2];
    int king_shelter_penalty[2];
};

// The pawn scores of the current position, from the cache or worked out from
// pawn_files() and stored.
PawnScores load_pawn_structure();
