#include "protocol/uci/info_lines.h"

#include <algorithm>
#include <span>
#include <string>

#include "board/position.h"
#include "protocol/common/search_request.h"
#include "protocol/uci/host_game.h"
#include "protocol/uci/options.h"
#include "protocol/uci/output.h"
#include "search/limits.h"
#include "search/tablebase.h"
#include "search/threads.h"
#include "search/tt.h"
#include "search/wdl.h"
#include "search/whole_line.h"

InfoReports info_reports;

namespace {

// The current root move is reported once a search has run this long.
constexpr long long CURRMOVE_AFTER_MS = 1000;

// A score for the side to move: centipawns, or moves to mate (negative: it
// is mated), with the number of plies of a line that the mate allows.
std::string score_text(int score, std::size_t* plies) {
    if (score >= MATE_THRESHOLD) {
        const int moves = (MATE_SCORE - score + 1) / 2;
        *plies = static_cast<std::size_t>(2 * moves - 1);
        return "mate " + std::to_string(moves);
    }
    if (score <= -MATE_THRESHOLD) {
        const int moves = (MATE_SCORE + score) / 2;  // 0: mated on the board
        *plies = static_cast<std::size_t>(2 * moves);
        return moves == 0 ? "mate 0" : "mate -" + std::to_string(moves);
    }
    return "cp " + std::to_string(score);
}

// The win, draw and loss figures of a score at the root, after the score
// when UCI_ShowWDL asks for them. A stalemate is a draw.
std::string wdl_text(int score) {
    if (!uci_options.show_wdl) return "";
    const WinDrawLoss wdl = info_reports.game_over && score == 0
                                ? WinDrawLoss{0, 1000, 0}
                                : win_draw_loss(score, wdl_material());
    return " wdl " + std::to_string(wdl.win) + " " + std::to_string(wdl.draw) + " " +
           std::to_string(wdl.loss);
}

// The part of `pv` that the game can follow from the root.
std::span<const Move> playable_part(std::span<const Move> pv) {
    return pv.first(follow_line(pv, false).moves);
}

}  // namespace

void send_info_line(const RootLine& root) {
    // Lines searched only for the strength limit's choice stay unreported.
    if (root.multipv > uci_options.multipv) return;
    const long long elapsed = root.elapsed_ms;
    const long long nps = elapsed > 0 ? root.nodes * 1000LL / elapsed : 0;
    // Where a cutoff by the table ended the search's line, the table goes on with it.
    const WholeLine whole = whole_line(root.pv, root.depth);
    std::size_t plies = whole.span().size();
    // The score's field, its win, draw and loss figures after it when asked for.
    const std::string score = score_text(root.score, &plies) + wdl_text(root.score);
    std::string line = "info depth " + std::to_string(root.iteration) + " seldepth " +
                       std::to_string(std::max(root.seldepth, root.iteration)) + " multipv " +
                       std::to_string(root.multipv) + " score " + score + " nodes " +
                       std::to_string(root.nodes) + " nps " + std::to_string(nps) + " hashfull " +
                       std::to_string(search_table().hashfull());
    // Only while tables are in use, so that lines without them stay as they were.
    if (tablebase_pieces() > 0) line += " tbhits " + std::to_string(root.tablebase_hits);
    line += " time " + std::to_string(elapsed);
    // No line goes on past the mate its score announces, or past a draw.
    const std::span<const Move> pv =
        playable_part(whole.span().first(std::min(plies, whole.span().size())));
    if (!pv.empty()) line += " pv";
    for (const Move move : pv) line += " " + move_text(move);
    if (root.multipv == 1 && !pv.empty()) info_reports.last_reported_move = pv[0];
    send_line(line);
}

void send_current_move(int depth, Move move, int number) {
    if (clock_ms() - search_clock.search_start_ms < CURRMOVE_AFTER_MS) return;
    send_line("info depth " + std::to_string(depth) + " currmove " + move_text(move) +
              " currmovenumber " + std::to_string(number));
}

void send_best_move(Move move, Move reply) {
    if (move == 0) {
        send_line("bestmove 0000");
        return;
    }
    std::string line = "bestmove " + move_text(move);
    if (reply != 0) line += " ponder " + move_text(reply);
    send_line(line);
}
