#include "protocol/uci/uci.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/perft.h"
#include "board/position.h"
#include "eval/eval.h"
#include "eval/material.h"
#include "protocol/common/game.h"
#include "protocol/common/search_request.h"
#include "protocol/uci/console.h"
#include "protocol/uci/go_command.h"
#include "protocol/uci/input.h"
#include "protocol/uci/integer.h"
#include "protocol/uci/move_time.h"
#include "protocol/uci/options.h"
#include "protocol/uci/output.h"
#include "protocol/uci/repetition.h"
#include "protocol/uci/strength.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/search_thread.h"
#include "search/tablebase.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"
#include "search/wdl.h"
#include "search/whole_line.h"
#include "version.h"

bool uci_ignore_clock = false;

namespace {

const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The current root move is reported once a search has run this long.
constexpr long long CURRMOVE_AFTER_MS = 1000;
// The seed of the strength limit's draws at the start of each game.
constexpr std::uint64_t STRENGTH_SEED = 0x9e3779b97f4a7c15ull;

// The last `position` command that was carried out whole; a refused one
// brings it back.
std::string last_good_position = "startpos";

// The move number and side to move of the position that `position` set up,
// before the moves that follow it: the FEN of `d` counts on from there.
struct SetUpPosition {
    int move_number = 1;
    Side side = WHITE;
};
SetUpPosition set_up;

int current_move_number() {
    return set_up.move_number + (game_ply + (set_up.side == BLACK ? 1 : 0)) / 2;
}

// The search under way, as the input it hears meanwhile sees it.
struct SearchState {
    // Set while a search runs that only `stop` (or, pondering, `ponderhit`)
    // ends: `go infinite`, a go without limits, `go ponder`.
    bool until_stopped = false;
    bool pondering = false;
    // What the move may take once a ponder search becomes a search for it.
    MoveBudget ponder_budget = {};
    // The first move of the last line reported, which bestmove must match.
    Move last_reported_move = 0;
    // The root has no legal move: its score is the game's result.
    bool game_over = false;
    // The search has one root move to choose from.
    bool single_root_move = false;
};
SearchState state;

// Chess960 hosts write castling as the king taking its own rook.
std::string move_text(Move move) {
    char text[MOVE_TEXT_SIZE];
    format_move(move, text,
                uci_options.chess960 ? CastlingText::KING_TAKES_ROOK : CastlingText::KING_MOVE);
    return text;
}

// The words of a line: its first word and the rest after the blanks behind it.
void split_command(const std::string& line, std::string* word, std::string* rest) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        word->clear();
        rest->clear();
        return;
    }
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    *word = line.substr(start, end - start);
    const std::size_t after = line.find_first_not_of(" \t", end);
    *rest = after == std::string::npos ? "" : line.substr(after);
}

// ---- search reports ----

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
    const WinDrawLoss wdl = state.game_over && score == 0 ? WinDrawLoss{0, 1000, 0}
                                                          : win_draw_loss(score, wdl_material());
    return " wdl " + std::to_string(wdl.win) + " " + std::to_string(wdl.draw) + " " +
           std::to_string(wdl.loss);
}

// How far the game can follow a line from the root: the number of its moves
// that are legal and come no later than a move that ends the game, and
// whether the game is over after the last of them. The search sees only the
// engine's own repetitions and may go on past a draw by threefold
// repetition (counting the game and the line before it) or the fifty-move
// rule; with `to_the_end`, the game is also over after the whole line when
// it leaves no legal move or no mating material.
struct LineWalk {
    std::size_t moves = 0;
    bool game_over = false;
};

LineWalk follow_line(std::span<const Move> line, bool to_the_end) {
    std::uint32_t keys[MAX_PLY];
    LineWalk walk;
    while (walk.moves < line.size() && make_move(line[walk.moves])) {
        keys[walk.moves++] = rule_key();
        if (rule_repetitions(keys, static_cast<int>(walk.moves)) >= 2 ||
            position.halfmove_clock >= 100) {
            walk.game_over = true;
            break;
        }
    }
    if (to_the_end && !walk.game_over && walk.moves == line.size() && !line.empty()) {
        generate_moves();
        walk.game_over = count_legal_moves() == 0 || no_mating_material();
    }
    for (std::size_t i = 0; i < walk.moves; ++i) take_back();
    return walk;
}

// The part of `pv` that the game can follow from the root.
std::span<const Move> playable_part(std::span<const Move> pv) {
    return pv.first(follow_line(pv, false).moves);
}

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
    if (root.multipv == 1 && !pv.empty()) state.last_reported_move = pv[0];
    send(line);
}

void send_current_move(int depth, Move move, int number) {
    if (clock_ms() - search_clock.search_start_ms < CURRMOVE_AFTER_MS) return;
    send("info depth " + std::to_string(depth) + " currmove " + move_text(move) +
         " currmovenumber " + std::to_string(number));
}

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
            send("readyok");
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

// The search reports in `info` lines and answers the input at its clock tests.
void install_info_reports() {
    search_reporter = {.root_line = send_info_line,
                       .mate_found = nullptr,
                       .no_legal_move = nullptr,
                       .root_move = send_current_move};
    search_limits.poll = answer_during_search;
}

// ---- position ----

// The legal move of the list of ply 0 written as `text`, 0 when there is none.
Move legal_move_named(const std::string& text) {
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        const Move move = move_stack[i].move;
        if (text != move_text(move) || !make_move(move)) continue;
        take_back();
        return move;
    }
    return 0;
}

// Plays a move given in coordinate text if it is legal here, into the game record.
bool play_move_text(const std::string& text) {
    if (game_record_full()) return false;
    ply = 0;
    generate_moves();
    const Move move = legal_move_named(text);
    if (move == 0) return false;
    make_move(move);
    record_played_move();
    record_rule_key();
    return true;
}

const char* setup_complaint(SetupResult result) {
    switch (result) {
        case SetupResult::MALFORMED:
            return "malformed FEN";
        case SetupResult::UNREPRESENTABLE:
            return "position not playable: each side needs one king, at most eight pawns and no "
                   "pawn on its first or last rank";
        case SetupResult::SIDE_NOT_TO_MOVE_IN_CHECK:
            return "position not playable: the side not to move is in check";
        case SetupResult::PLAYABLE:
            break;
    }
    return "";
}

// The move number of a FEN that the engine has read, 1 where it gives none.
int fen_move_number(const std::string& fen) {
    std::istringstream fields(fen);
    std::string field;
    int count = 0;
    while (fields >> field)
        if (++count == 6) return std::max(1, std::atoi(field.c_str()));
    return 1;
}

// How a `position` command was carried out.
enum class PositionOutcome {
    SET,      // whole
    PARTIAL,  // up to an illegal move in its list, or to a full game record
    REFUSED,  // not at all: the position is then unspecified
};

// Sets up the position a `position` command names; on a fault, says what is
// wrong in `complaint`. `carried_out` is the part of the arguments that was
// carried out: all of them, or those before the move that could not be played.
PositionOutcome set_up_position(const std::string& arguments, std::string* complaint,
                                std::string* carried_out) {
    std::istringstream words(arguments);
    std::string word;
    words >> word;
    std::string fen;
    if (word == "startpos") {
        fen = START_FEN;
        words >> word;
    } else if (word == "fen") {
        while (words >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
    } else {
        *complaint = "position: startpos or fen expected";
        return PositionOutcome::REFUSED;
    }
    const SetupResult result =
        read_fen(fen.c_str(), true,
                 uci_options.chess960 ? CastlingField::CHESS960 : CastlingField::STANDARD);
    if (result != SetupResult::PLAYABLE) {
        *complaint = std::string(setup_complaint(result)) + ": " + fen;
        return PositionOutcome::REFUSED;
    }
    ply = 0;
    record_rule_key();
    generate_moves();
    set_up = {.move_number = fen_move_number(fen), .side = position.side_to_move};
    *carried_out = arguments;
    if (!words) return PositionOutcome::SET;
    if (word != "moves") {
        *complaint = "position: moves expected, not " + word;
        return PositionOutcome::REFUSED;
    }
    std::streamoff before_move = words.tellg();
    while (words >> word) {
        if (!play_move_text(word)) {
            *complaint =
                (game_record_full() ? "game record full at move " : "illegal move ") + word;
            *carried_out = arguments.substr(0, static_cast<std::size_t>(before_move));
            return PositionOutcome::PARTIAL;
        }
        before_move = words.tellg();
    }
    return PositionOutcome::SET;
}

// A move list is played up to a move that cannot be played, as hosts expect:
// the position then is the one where that move was to be made. A position
// refused whole leaves the last one set up.
void command_position(const std::string& arguments) {
    std::string complaint;
    std::string carried_out;
    switch (set_up_position(arguments, &complaint, &carried_out)) {
        case PositionOutcome::SET:
            last_good_position = carried_out;
            return;
        case PositionOutcome::PARTIAL:
            last_good_position = carried_out;
            send_info_string(complaint + "; the moves before it are played");
            return;
        case PositionOutcome::REFUSED:
            send_info_string(complaint + "; the position stays as it was");
            set_up_position(last_good_position, &complaint, &carried_out);
            return;
    }
}

// ---- go ----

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
        .threads = playing_elo() ? 1 : uci_options.threads};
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
    ply = 0;
    generate_moves();
    state = {.until_stopped = searches_until_stopped(go), .pondering = go.ponder};
    search_limits.per_search = limits_of(go);
    const PerSearchLimits& limits = search_limits.per_search;
    state.single_root_move =
        (limits.search_move_count > 0 ? limits.search_move_count : count_legal_moves()) == 1;
    // A ponder search's clock is no latency sample: the host's clock for the
    // engine did not run while it pondered.
    const long long latency =
        go.ponder ? 0 : observe_clock(go, position.side_to_move, game_ply, clock_ms());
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
            send("readyok");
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
    ply = 0;
    generate_moves();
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
        candidates[i] = {.move = move,
                         .searched = result.lines[i].score,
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

void send_best_move(Move move, Move reply) {
    if (move == 0) {
        send("bestmove 0000");
        return;
    }
    std::string line = "bestmove " + move_text(move);
    if (reply != 0) line += " ponder " + move_text(reply);
    send(line);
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
        state.game_over = true;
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
    if (choice.move != state.last_reported_move && choice.line.length > 0)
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
        depth >= MAX_PLY || words >> extra) {
        send_info_string("go perft: a depth from 1 to " + std::to_string(MAX_PLY - 1) +
                         " must follow");
        return;
    }
    ply = 0;
    generate_moves();
    long long total = 0;
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        const Move move = move_stack[i].move;
        if (!make_move(move)) continue;
        const long long count =
            perft(static_cast<int>(std::min<long long>(depth, uci_perft_depth_ceiling)) - 1);
        take_back();
        total += count;
        send(move_text(move) + ": " + std::to_string(count));
    }
    send("");
    send("Nodes searched: " + std::to_string(total));
    ply = 0;
    generate_moves();
}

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

void command_uci() {
    send(std::string("id name ") + ENGINE_NAME + " " + ENGINE_VERSION);
    send(std::string("id author The ") + ENGINE_NAME + " developers");
    send_option_lines();
    send("uciok");
}

// Carries out one line; false when the program is to end. A line that ended
// the wait of a search until `stop` is carried out next, in the same way.
bool handle_line(std::string text) {
    for (;;) {
        std::string word;
        std::string rest;
        split_command(text, &word, &rest);
        if (word.empty()) return true;
        if (word == "go") {
            text = command_go(rest);
            if (text.empty()) return true;
            continue;
        }
        if (word == "uci") {
            command_uci();
        } else if (word == "isready") {
            send("readyok");
        } else if (word == "ucinewgame") {
            search_clear();
            reset_latency();
            reset_strength_draws(STRENGTH_SEED);
        } else if (word == "position") {
            command_position(rest);
        } else if (word == "setoption") {
            command_setoption(rest);
        } else if (word == "d") {
            for (const std::string& board_line :
                 board_lines(current_move_number(), uci_options.chess960))
                send(board_line);
        } else if (word == "eval") {
            for (const std::string& term_line : evaluation_lines()) send(term_line);
        } else if (word == "quit") {
            return false;
        } else if (word == "stop" || word == "ponderhit" || word == "debug" || word == "register") {
            // Nothing to stop, nothing to ponder on, nothing to log or register.
        } else {
            send_info_string("unknown command: " + word);
        }
        return true;
    }
}

}  // namespace

void start_uci_engine(long long hash_mib) {
    new_game();
    search_clear();
    last_good_position = "startpos";
    set_up = SetUpPosition{};
    state = SearchState{};
    reset_latency();
    reset_strength_draws(STRENGTH_SEED);
    reset_options(hash_mib);
    ply = 0;
    generate_moves();
    install_info_reports();
}

bool handle_uci_line(const InputLine& line) {
    if (!line.overlong) return handle_line(line.text);
    send_info_string("line too long, ignored");
    return true;
}

void run_uci_loop() {
    InputLine line;
    while (next_input_line(&line))
        if (!handle_uci_line(line)) break;
    search_table().release();
}
