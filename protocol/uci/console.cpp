/*
 * Builds the console text for `d` and `eval` as lists of lines drawn from the global position. The
 * first is a diagram followed by the FEN and the key. The second is a table of evaluation terms,
 * their sums and the static score, with pawn terms taken from the main search thread's pawn cache.
 */
#include "protocol/uci/console.h"

#include "board/fen.h"
#include "board/position.h"
#include "eval/eval.h"
#include "eval/material.h"
#include "protocol/common/output.h"
#include "search/quiesce.h"
#include "search/search_thread.h"
#include "search/threads.h"

namespace {

const std::string BOARD_RULE = "  +---+---+---+---+---+---+---+---+";

// The name is left-justified in 16 columns, then white, black and their difference each take 8.
std::string term_row(const char* name, int white, int black) {
    return formatted("%-16s%8d%8d%8d", name, white, black, white - black);
}

}  // namespace

std::vector<std::string> board_lines(int move_number, bool chess960) {
    std::vector<std::string> lines{BOARD_RULE};
    for (int row = 0; row < 8; ++row) {
        std::string rank = "  |";
        for (int file = 0; file < 8; ++file) {
            // Row 0 is labelled rank 8, so square 0 is the top-left cell, a8.
            const Square s = 8 * row + file;
            char letter = ' ';
            if (position.board_color[s] != EMPTY) {
                letter = piece_letters[position.board_piece[s]];
                // Adding 32 lowers an ASCII capital, so black pieces show in lower case.
                if (position.board_color[s] == BLACK) letter = static_cast<char>(letter + 32);
            }
            rank += std::string(" ") + letter + " |";
        }
        lines.push_back(rank + " " + std::to_string(8 - row));
        lines.push_back(BOARD_RULE);
    }
    lines.push_back("    a   b   c   d   e   f   g   h");
    lines.push_back("");
    lines.push_back("Fen: " + write_fen(move_number, chess960 ? CastlingField::CHESS960
                                                              : CastlingField::STANDARD));
    // Always 8 upper-case hex digits, zero-padded.
    lines.push_back(formatted("Key: %08X", static_cast<unsigned>(position.position_key)));
    return lines;
}

std::vector<std::string> evaluation_lines() {
    PawnCache& pawn_cache = main_search_thread().pawn_cache;
    // The pawn scores are loaded once and shared by the pawn-structure and king terms.
    const PawnScores pawns = pawn_cache.load();
    struct Term {
        const char* name;
        int score[2];
    };
    const Term terms[] = {
        {"Material", {material_term(WHITE), material_term(BLACK)}},
        {"Piece squares", {piece_square_term(WHITE), piece_square_term(BLACK)}},
        {"Pawn structure", {pawn_structure_term(WHITE, pawns), pawn_structure_term(BLACK, pawns)}},
        {"Rooks", {rook_term(WHITE), rook_term(BLACK)}},
        {"King", {king_term(WHITE, pawns), king_term(BLACK, pawns)}},
    };
    std::vector<std::string> lines{"Term               White   Black   Total"};
    // Indexed by side, WHITE and BLACK, like each term's score.
    int sum[2] = {0, 0};
    for (const Term& term : terms) {
        lines.push_back(term_row(term.name, term.score[WHITE], term.score[BLACK]));
        sum[WHITE] += term.score[WHITE];
        sum[BLACK] += term.score[BLACK];
    }
    lines.push_back(term_row("Sum", sum[WHITE], sum[BLACK]));
    // The Sum row above still shows the raw terms; only the total is affected.
    if (no_mating_material()) lines.push_back("No mating material: the score is 0");
    lines.push_back("Total (side to move): " +
                    std::to_string(static_score(pawn_cache, -MATE_SCORE, MATE_SCORE)));
    return lines;
}
