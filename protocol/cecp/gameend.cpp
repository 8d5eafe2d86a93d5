/*
 * Announces the end of a game after each move. A threefold repetition or a board dead by material
 * is claimed as a draw: "tellics draw" is sent, then the result line. A side with no legal move
 * gets a mate or stalemate result. Repetition is tested before material, and both before mate, so
 * only one announcement is made.
 */
#include "protocol/cecp/gameend.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/material.h"
#include "protocol/cecp/session.h"
#include "protocol/common/output.h"
#include "search/search.h"

namespace {

// The draws the engine claims, each with its reason.
enum class DrawClaim { REPETITION, NO_MATING_MATERIAL };

// A draw claim goes to the server before the result line.
void claim_draw(DrawClaim claim) {
    send_line("tellics draw");
    if (claim == DrawClaim::REPETITION)
        send_line("1/2-1/2 {Draw by repetition}");
    else
        send_line("1/2-1/2 {Neither player has mating material}");
}

}  // namespace

void print_game_over(Side side) {
    if (!in_check(side))
        send_line("1/2-1/2 {Stalemate}");
    else if (side == WHITE)
        send_line("0-1 {Black mates}");
    else
        send_line("1-0 {White mates}");
}

void check_after_engine_move() {
    // The replies are counted before the draw tests, but the count decides mate or stalemate only
    // when no draw is claimed.
    const int replies = count_legal_moves();
    if (repetition_count() >= 3) {
        claim_draw(DrawClaim::REPETITION);
    } else if (dead_by_material()) {
        claim_draw(DrawClaim::NO_MATING_MATERIAL);
    } else if (replies == 0) {
        print_game_over(position.side_to_move);
    }
}

void check_after_typed_move() {
    if (repetition_count() >= 3) {
        // A third repetition after a typed move also stops the engine from playing. A material
        // draw leaves engine_side unchanged.
        engine_side = NO_SIDE;
        claim_draw(DrawClaim::REPETITION);
    } else if (dead_by_material()) {
        claim_draw(DrawClaim::NO_MATING_MATERIAL);
    }
}

void claim_draw_if_dead() {
    if (dead_by_material()) claim_draw(DrawClaim::NO_MATING_MATERIAL);
}
