#include "protocol/uci/search_command.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/position.h"
#include "eval/eval.h"
#include "protocol/common/search_request.h"
#include "protocol/uci/go_command.h"
#include "protocol/uci/host_game.h"
#include "protocol/uci/info_lines.h"
#include "protocol/uci/input.h"
#include "protocol/uci/integer.h"
#include "protocol/uci/move_time.h"
#include "protocol/uci/options.h"
#include "protocol/uci/output.h"
#include "protocol/uci/strength.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/search_thread.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/whole_line.h"

bool uci_ignore_clock = false;

namespace {

// The deepest `go perft`.
constexpr long long PERFT_DEPTH_MAX = MAX_PLY - 1;

// The search under way, as the input it hears meanwhile sees it.
struct SearchState {
    // Set while a search runs that only `stop` (or, pondering, `ponderhit`)
    // ends: `go infinite`, a go without limits, `go ponder`.
    bool until_stopped = false;
    bool pondering = false;
    // What the move may take once a ponder search becomes a search for it.
    MoveBudget ponder_budget = {};
    // The search has one root move to choose from.
    bool single_root_move = false;
};
SearchState state;

// A move's budget as the search's deadline and its rule between
// iterations; a budget of 0 leaves the search without a time limit.
void apply_budget(const MoveBudget& budget, PerSearchLimits* limits) {
    if (budget.hard_ms <= 0) return;
    limits->deadline_ms = budget.hard_ms;
    limits->next_iteration =
        budget.soft_ms > 0 ? IterationRule::SOFT_BUDGET : IterationRule::EVERY_DEPTH;
    limits->iteration_budget_ms = budget.soft_ms;
}

// A ponder search becomes the search for the move: timed from its start,
// and over at once when there is only one move to play.
void ponder_hit() {
    state.pondering = false;
    state.until_stopped = false;
    apply_budget(state.ponder_budget, &search_limits.per_search);
    search_limits.per_search.single_move_ends_search = true;
    if (state.single_root_move) request_search_stop();
    restart_deadline(search_limits, search_clock);
}

// At the search's clock test: the `isready` lines at the head of the queue
// are answered, a `ponderhit` there turns pondering into the search for the
// move, and a `stop` or `quit` there stops the search. A search that only
// `stop` would end is stopped by any other line too (the host has moved on)
// and by the end of the input; other searches end by their limits before the
// line is carried out.
void answer_during_search() {
    InputLine line;
    while (peek_input_line(&line)) {
        if (is_command(line.text, "isready")) {
            send_line("readyok");
        } else if (state.pondering && is_command(line.text, "ponderhit")) {
            ponder_hit();
        } else {
            break;
        }
        drop_input_line();
    }
    bool stop = false;
    if (peek_input_line(&line))
        stop =
            state.until_stopped || is_command(line.text, "stop") || is_command(line.text, "quit");
    else
        stop = state.until_stopped && input_exhausted();
    if (stop) request_search_stop();
}

// The parameters of `go`; each fault is named in an info string.
GoLimits read_go(const std::string& arguments) {
    std::string complaints;
    GoLimits go = parse_go(arguments, &complaints);
    std::istringstream complaint_lines(complaints);
    for (std::string complaint; std::getline(complaint_lines, complaint);)
        send_info_string(complaint);
    return go;
}

// The search's root moves from searchmoves: the legal ones, each once; the
// others are named and dropped. None left means every move.
void add_search_moves(const std::vector<std::string>& texts, PerSearchLimits* limits) {
    for (const std::string& text : texts) {
        const Move found = legal_move_named(text);
        if (found == 0) {
            if (text != "0000")
                send_info_string("go searchmoves: " + text + " is not a legal move");
            continue;
        }
        Move* const end = limits->search_moves + limits->search_move_count;
        if (std::find(limits->search_moves, end, found) == end &&
            limits->search_move_count < MAX_ROOT_MOVES)
            limits->search_moves[limits->search_move_count++] = found;
    }
}

// What the search of `go` may do but for time: its depth, nodes, mate,
// lines and root moves, within the strength limit where that is on.
PerSearchLimits limits_of(const GoLimits& go) {
    PerSearchLimits limits{
        .max_depth = go.depth > 0 ? std::min(go.depth, MAX_GO_DEPTH) : MAX_GO_DEPTH,
        .node_limit = go.nodes,
        .mate_moves = go.mate,
        .multipv = uci_options.multipv,
        // With one move to play, a search that only `stop` ends deepens all the same.
        .single_move_ends_search = !searches_until_stopped(go),
        // The strength levels were measured on one thread.
        .threads = playing_elo() ? 1 : search_threads()};
    add_search_moves(go.search_moves, &limits);
    if (const std::optional<int> elo = playing_elo()) {
        const StrengthLevel level = strength_level(*elo);
        if (limits.node_limit == NO_NODE_LIMIT || level.nodes < limits.node_limit)
            limits.node_limit = level.nodes;
        limits.max_depth = std::min(limits.max_depth, level.depth);
        limits.multipv = std::max(limits.multipv, level.lines);
    }
    return limits;
}

// Sets up the search of a `go`: the root's moves, what the search may do,
// and the time it may take by the host's clock, read now. A ponder search
// keeps its budget for `ponderhit`.
void prepare_search(const GoLimits& go) {
    uci_game.list_moves();
    state = {.until_stopped = searches_until_stopped(go), .pondering = go.ponder};
    info_reports = InfoReports{};
    search_limits.per_search = limits_of(go);
    const PerSearchLimits& limits = search_limits.per_search;
    state.single_root_move =
        (limits.search_move_count > 0 ? limits.search_move_count : count_legal_moves()) == 1;
    // A ponder search's clock is no latency sample: the host's clock for the
    // engine did not run while it pondered.
    const long long latency =
        go.ponder ? 0
                  : observe_clock(go, position.side_to_move, uci_game.moves_played(), clock_ms());
    const MoveBudget budget = uci_ignore_clock ? MoveBudget{}
                                               : move_budget(go, position.side_to_move,
                                                             uci_options.move_overhead_ms, latency);
    if (go.ponder)
        state.ponder_budget = budget;
    else
        apply_budget(budget, &search_limits.per_search);
    // A stop meant for an earlier search is behind us; one for this search
    // still waits in the queue, where the clock test finds it.
    clear_search_stop();
}

// After a search that only `stop` ends, takes the line that stopped it, or
// waits for one if it ended by itself: `stop`, `quit`, the end of the input,
// or while pondering `ponderhit`. `isready` is answered meanwhile; any other
// line ends the wait too. Returns the line to carry out after the move,
// empty for none.
std::string wait_for_stop() {
    InputLine line;
    while (next_input_line(&line)) {
        if (line.overlong) continue;
        std::string word;
        std::string rest;
        split_command(line.text, &word, &rest);
        if (word == "isready") {
            send_line("readyok");
            continue;
        }
        if (word == "stop" || (word == "ponderhit" && state.pondering)) return "";
        return line.text;
    }
    return "";
}

// The reply the line `pv` after `move` predicts, when it leaves the game on.
Move ponder_move(Move move, std::span<const Move> pv) {
    if (pv.size() < 2 || pv[0] != move) return 0;
    const LineWalk walk = follow_line(pv.first(2), true);
    uci_game.list_moves();
    return walk.moves == 2 && !walk.game_over ? pv[1] : 0;
}

// The line a level draws among the best lines, as the search scored them.
int drawn_line(const SearchResult& result, const StrengthLevel& level) {
    int scores[MAX_MULTIPV];
    for (int i = 0; i < result.line_count; ++i) scores[i] = result.lines[i].score;
    return draw_move(scores, result.line_count, level.margin_cp);
}

// The line a weak level picks, each move also judged at a glance: by the
// position it leaves, as the side that plays it sees that position.
int glancing_choice(const SearchResult& result, const StrengthLevel& level) {
    LevelCandidate candidates[MAX_MULTIPV];
    for (int i = 0; i < result.line_count; ++i) {
        const Move move = result.lines[i].move;
        candidates[i] = {.searched = result.lines[i].score,
                         .glance = result.lines[i].score,
                         .capture = (move_flags(move) & MOVE_CAPTURE) != 0};
        if (make_move(move)) {
            candidates[i].glance = -evaluate_in_full(main_search_thread().pawn_cache);
            take_back();
        }
    }
    return weak_choice(candidates, result.line_count, level);
}

// The move to play after a search, by the strength limit's draw where it
// is on, and the line it starts.
Move chosen_move(const SearchResult& result, std::span<const Move>* line) {
    *line = result.completed_pv;
    // A level draws among the lines of one completed depth, whatever a depth
    // cut short found since.
    const std::optional<int> elo = playing_elo();
    if (result.cut_short_move != 0 && !(elo && result.line_count > 1)) {
        *line = result.pv;
        return result.cut_short_move;
    }
    if (elo && result.line_count > 1) {
        const StrengthLevel level = strength_level(*elo);
        const int k = level.glance_pct > 0 || level.overlook_pct > 0
                          ? glancing_choice(result, level)
                          : drawn_line(result, level);
        if (k > 0) {
            *line = std::span<const Move>(&result.lines[k].move, 1);
            return result.lines[k].move;
        }
    }
    return result.best_move;
}

// The score the search gave `move` at its last completed depth.
int score_of(const SearchResult& result, Move move) {
    for (int i = 0; i < result.line_count; ++i)
        if (result.lines[i].move == move) return result.lines[i].score;
    return result.last_score;
}

// The move to play, and the line from the root that it starts, as far as
// the table knows it.
struct Choice {
    Move move = 0;  // 0: the root has no legal move
    WholeLine line;
};

// Searches and chooses the move, or reports the root's mate or stalemate.
// The last line reported starts with the move chosen: a line cut short that
// named another is followed by the one that stands.
Choice search_and_choose() {
    if (count_legal_moves() == 0) {
        info_reports.game_over = true;
        send_info_line({.depth = 0,
                        .iteration = 0,
                        .score = in_check(position.side_to_move) ? -MATE_SCORE : 0,
                        .nodes = 0,
                        .tablebase_hits = 0,
                        .elapsed_ms = 0,
                        .pv = {},
                        .completed = true,
                        .multipv = 1,
                        .seldepth = 0});
        return {};
    }
    const SearchResult& result = think_now();
    Choice choice;
    std::span<const Move> line;
    choice.move = chosen_move(result, &line);
    choice.line = whole_line(line, result.completed_depth);
    if (choice.move != info_reports.last_reported_move && choice.line.length > 0)
        send_info_line({.depth = result.completed_depth,
                        .iteration = result.completed_depth,
                        .score = score_of(result, choice.move),
                        .nodes = result.nodes,
                        .tablebase_hits = result.tablebase_hits,
                        .elapsed_ms = clock_ms() - result.search_start_ms,
                        .pv = choice.line.span(),
                        .completed = true,
                        .multipv = 1,
                        .seldepth = result.seldepth});
    return choice;
}

// Sends the move, after the wait of a search that only `stop` ends, with the
// reply to ponder on. Returns the line that ended the wait, to be carried
// out after the move unless it was `stop`; empty for none.
std::string finish_go(const Choice& choice) {
    std::string pending;
    if (state.until_stopped) pending = wait_for_stop();
    state = SearchState{};
    info_reports = InfoReports{};
    send_dropped_tables();
    send_best_move(choice.move,
                   choice.move == 0 ? 0 : ponder_move(choice.move, choice.line.span()));
    record_move_sent(clock_ms());
    // The helpers end their searches while the opponent thinks; nothing
    // after this changes what they read before they have.
    wait_for_helpers();
    return pending;
}

// go perft DEPTH: the leaf count of the legal move tree DEPTH plies deep,
// after each root move and in all, as engines print it for debugging. It
// reads no input until it has counted.
void command_perft(const std::string& arguments) {
    std::istringstream words(arguments);
    std::string word;
    std::string extra;
    long long depth = 0;
    if (!(words >> word) || read_integer(word, &depth) != IntegerRead::NUMBER || depth < 1 ||
        depth > PERFT_DEPTH_MAX || words >> extra) {
        send_info_string("go perft: a depth from 1 to " + std::to_string(PERFT_DEPTH_MAX) +
                         " must follow");
        return;
    }
    uci_game.list_moves();
    const long long total = perft_divide(static_cast<int>(depth), [](Move move, long long count) {
        send_line(move_text(move) + ": " + std::to_string(count));
    });
    send_line("");
    send_line("Nodes searched: " + std::to_string(total));
    uci_game.list_moves();
}

}  // namespace

// Returns the line that a search until `stop` ended on, if it needs handling.
std::string command_go(const std::string& arguments) {
    std::string word;
    std::string rest;
    split_command(arguments, &word, &rest);
    if (word == "perft") {
        command_perft(rest);
        return "";
    }
    prepare_search(read_go(arguments));
    return finish_go(search_and_choose());
}

// The search reports in `info` lines and answers the input at its clock tests.
void install_search_hooks() {
    search_reporter = {.root_line = send_info_line,
                       .mate_found = nullptr,
                       .no_legal_move = nullptr,
                       .root_move = send_current_move};
    search_limits.poll = answer_during_search;
}

void reset_search_command() {
    state = SearchState{};
    info_reports = InfoReports{};
}
