#include "search/whole_line.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/repetition.h"
#include "eval/material.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// The position after the line's last move: whether a line must end there.
// A position repeats when it stood before in the game since its last
// irreversible move, or earlier on the line (`keys`, `count` positions from
// the root's on).
bool line_must_end(const std::uint32_t* keys, int count) {
    const std::uint32_t key = position.position_key;
    if (repetition_count() > 0 ||
        count_repetitions(key, count - 1, 0, [keys](int i) { return keys[i]; }) > 0)
        return true;
    if (position.halfmove_clock >= 100 || no_mating_material()) return true;
    generate_moves();
    return count_legal_moves() == 0;
}

// The score the search gives the current position without searching it, as
// the child of the move just made: a dead draw or a repetition of the game
// scores 0, and a side without a legal move is mated or stalemated.
std::optional<int> unsearched_score() {
    if (repetition_count() >= 2 || no_mating_material()) return 0;
    generate_moves();
    if (count_legal_moves() > 0) return std::nullopt;
    return side_to_move_in_check() ? ply - MATE_SCORE : 0;
}

// A child's score for its own side to move, and how deep it is known: an
// unsearched score is known to any depth.
struct ChildScore {
    int score;
    int depth;
};
constexpr int KNOWN_TO_ANY_DEPTH = MAX_PLY + 1;

// The child's score when it is `wanted`: the positions the search scores
// unsearched are looked at only for a draw or a mate on the board.
std::optional<ChildScore> child_score(int needed_depth, int wanted) {
    if (const auto entry = search_table().exact_score(position.position_key, ply);
        entry && entry->depth >= needed_depth)
        return ChildScore{entry->score, entry->depth};
    if (wanted != 0 && wanted != ply - MATE_SCORE) return std::nullopt;
    if (const auto score = unsearched_score()) return ChildScore{*score, KNOWN_TO_ANY_DEPTH};
    return std::nullopt;
}

// The table's move from the current position, whose exact score is `score`:
// 0 when no child explains it.
Move table_move(int score, int depth) {
    generate_moves();
    Move best = 0;
    int best_depth = -1;
    for (int i = ply_move_start[ply]; i < ply_move_end[ply]; ++i) {
        const Move move = move_stack[i].move;
        if (!make_move(move)) continue;
        const std::optional<ChildScore> child = child_score(depth - ply, -score);
        take_back();
        if (child && child->score == -score && child->depth > best_depth) {
            best = move;
            best_depth = child->depth;
        }
    }
    return best;
}

}  // namespace

WholeLine whole_line(std::span<const Move> line, int depth) {
    // Taking moves back may leave the pawn lists in another order: the
    // position is put back exactly as it was, so that the search goes on
    // from the very same record.
    const Position root = position;
    WholeLine whole;
    std::uint32_t keys[MAX_PLY + 1];
    keys[0] = position.position_key;
    const int root_ply = ply;
    // One ply is kept free for the generation behind the last move.
    const int last = std::min(depth, MAX_PLY - 2);
    for (const Move move : line) {
        if (whole.length == MAX_PLY - 2 || !make_move(move)) break;
        whole.moves[whole.length++] = move;
        keys[whole.length] = position.position_key;
    }
    if (whole.length > 0 && whole.length < last && !line_must_end(keys, whole.length)) {
        std::optional<TTExactScore> node = search_table().exact_score(position.position_key, ply);
        if (node && node->depth < depth - ply) node.reset();
        while (node && whole.length < last) {
            const Move move = table_move(node->score, depth);
            if (move == 0) break;
            make_move(move);
            whole.moves[whole.length++] = move;
            keys[whole.length] = position.position_key;
            if (line_must_end(keys, whole.length)) break;
            node = search_table().exact_score(position.position_key, ply);
        }
    }
    while (ply > root_ply) take_back();
    position = root;
    return whole;
}
