#include "search/tablebase.h"

#include <tbprobe.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "board/position.h"

TablebaseSettings tablebase_settings;

namespace {

// The tables in use.
struct TablebaseState {
    int largest = 0;  // the most pieces a loaded table holds
};
TablebaseState state;

// Fathom's ranking of the root moves; large (a predicted line per move), so
// kept here rather than on the stack.
TbRootMoves root_ranks;

// The damaged table files Fathom has named and the front end not yet taken:
// while loading, from the loading thread; while searching, from any thread
// that probes.
std::mutex damaged_mutex;
std::vector<std::string> damaged_files;

void note_damaged(const char* file) {
    const std::lock_guard<std::mutex> lock(damaged_mutex);
    damaged_files.emplace_back(file);
}

std::vector<std::string> take_damaged() {
    const std::lock_guard<std::mutex> lock(damaged_mutex);
    return std::exchange(damaged_files, {});
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

#ifdef _WIN32
constexpr char PATH_SEPARATOR = ';';
#else
constexpr char PATH_SEPARATOR = ':';
#endif
// A table file whose size is not 16 more than a multiple of 64 is cut short;
// Fathom does not read it.
constexpr std::uintmax_t TABLE_SIZE_MODULUS = 64;
constexpr std::uintmax_t TABLE_SIZE_REMAINDER = 16;

// The path's folders, empty ones left out, as Fathom splits it.
std::vector<std::string> path_folders(const std::string& path) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(PATH_SEPARATOR, start), path.size());
        if (end > start) folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Whether the first folder that holds `name` holds it whole, as Fathom finds it.
bool table_present(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        if (!std::filesystem::exists(file, error)) continue;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        return !error && size % TABLE_SIZE_MODULUS == TABLE_SIZE_REMAINDER;
    }
    return false;
}

// Pieces other than kings in the order of table names, strongest first.
constexpr char TABLE_PIECES[] = "QRBNP";
constexpr int TABLE_PIECE_KINDS = sizeof TABLE_PIECES - 1;

// Every table name Fathom looks for, once per material: each side's pieces
// strongest first, the side with more pieces (of two equal in number, the
// stronger by that order) written first. Six and seven pieces need a 64-bit
// address space.
void add_table_names(std::vector<std::string>* names) {
    const int most_pieces = sizeof(std::size_t) < 8 ? 5 : TB_MAX_PIECES;
    // sets[n]: every set of n pieces, as indices into TABLE_PIECES in order.
    std::vector<std::string> sets[TB_MAX_PIECES - 1];
    sets[0].push_back("");
    for (int n = 1; n <= TB_MAX_PIECES - 2; ++n)
        for (const std::string& set : sets[n - 1])
            for (int p = set.empty() ? 0 : set.back() - '0'; p < TABLE_PIECE_KINDS; ++p)
                sets[n].push_back(set + static_cast<char>('0' + p));
    const auto letters = [](const std::string& set) {
        std::string text = "K";
        for (const char p : set) text += TABLE_PIECES[p - '0'];
        return text;
    };
    for (int n = 1; n <= most_pieces - 2; ++n)
        for (int w = n; 2 * w >= n; --w)
            for (const std::string& white : sets[w])
                for (const std::string& black : sets[n - w])
                    if (2 * w > n || white <= black)
                        names->push_back(letters(white) + "v" + letters(black));
}

// The position's sets of squares as Fathom numbers them: a1 is 0, rank 1
// first, so a square of the engine's (a8 is 0) is mirrored by rank, and a
// set is byte-swapped.
std::uint64_t fathom_set(Bitboard squares) { return __builtin_bswap64(squares); }
unsigned fathom_square(Square s) { return static_cast<unsigned>(s ^ 56); }

struct FathomPosition {
    std::uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
    unsigned rule50, ep;
    bool white_to_move;
};

FathomPosition fathom_position() {
    const Position& p = position;
    return {fathom_set(p.side_squares[WHITE]),
            fathom_set(p.side_squares[BLACK]),
            fathom_set(p.piece_sets[KING]),
            fathom_set(p.piece_sets[QUEEN]),
            fathom_set(p.piece_sets[ROOK]),
            fathom_set(p.piece_sets[BISHOP]),
            fathom_set(p.piece_sets[KNIGHT]),
            fathom_set(p.piece_sets[PAWN]),
            static_cast<unsigned>(std::clamp(p.halfmove_clock, 0, 255)),
            p.ep_square == NO_SQUARE ? 0u : fathom_square(p.ep_square),
            p.side_to_move == WHITE};
}

int piece_count() {
    return std::popcount(position.side_squares[WHITE] | position.side_squares[BLACK]);
}

bool root_in_tables() {
    return tablebase_pieces() > 0 && piece_count() <= tablebase_pieces() &&
           position.castle_rights == 0;
}

// Whether a position since the last capture or pawn move of the game stood
// twice: then only moves that make progress keep a win.
bool repeated_since_zeroing() {
    const int oldest = std::max(0, game_ply - position.halfmove_clock);
    if (oldest >= game_ply) return false;
    std::vector<std::uint32_t> keys{game_history[oldest].previous_key};
    for (int i = oldest; i < game_ply; ++i) keys.push_back(game_history[i].key);
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j]) return true;
    return false;
}

// Whether Fathom's move is the engine's `move`.
bool same_move(TbMove tb_move, Move move) {
    static constexpr PieceType PROMOTION_OF[] = {EMPTY, QUEEN, ROOK, BISHOP, KNIGHT};
    const unsigned promotes = TB_MOVE_PROMOTES(tb_move);
    const PieceType promotion =
        move_flags(move) & MOVE_PROMOTE ? move_promotion(move) : PROMOTION_OF[0];
    return fathom_square(move_from(move)) == TB_MOVE_FROM(tb_move) &&
           fathom_square(move_to(move)) == TB_MOVE_TO(tb_move) && promotes < 5 &&
           PROMOTION_OF[promotes] == promotion;
}

// Fathom's ranks: 1000 for a win within the fifty-move rule, 900 for one
// just at its edge, down to 1 for wins beyond it; 0 a draw; losses below.
constexpr int WIN_RANK_WITH_RULE = 900;
constexpr int WIN_RANK_WITHOUT_RULE = 1;

int score_of_rank(int rank) {
    const int bound = tablebase_settings.rule50 ? WIN_RANK_WITH_RULE : WIN_RANK_WITHOUT_RULE;
    if (rank >= bound) return TB_WIN_SCORE;
    if (rank > 0) return TB_CURSED_WIN_SCORE;
    if (rank == 0) return 0;
    if (rank > -bound) return -TB_CURSED_WIN_SCORE;
    return -TB_WIN_SCORE;
}

// Ranks the root moves by the tables, by distance to zeroing where those
// tables are there, else by win, draw or loss; false when a probe failed.
bool rank_root(bool* by_distance) {
    const FathomPosition p = fathom_position();
    *by_distance =
        tb_probe_root_dtz(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights,
                          p.pawns, p.rule50, 0, p.ep, p.white_to_move, repeated_since_zeroing(),
                          tablebase_settings.rule50, &root_ranks) != 0;
    if (*by_distance) return true;
    return tb_probe_root_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights,
                             p.pawns, p.rule50, 0, p.ep, p.white_to_move, tablebase_settings.rule50,
                             &root_ranks) != 0;
}

// The rank of the engine's root move, or nothing when Fathom did not rank it.
std::optional<int> rank_of(Move move) {
    for (unsigned i = 0; i < root_ranks.size; ++i)
        if (same_move(root_ranks.moves[i].move, move)) return root_ranks.moves[i].tbRank;
    return std::nullopt;
}

}  // namespace

TablebaseLoad tablebase_load(const std::string& path) {
    TablebaseLoad load;
    const std::vector<std::string> folders =
        path == "<empty>" ? std::vector<std::string>{} : path_folders(path);
    // Fathom reads past the end of a path with an empty folder in it (two
    // separators in a row, one at either end): it gets the folders alone.
    std::string folder_list;
    for (const std::string& folder : folders)
        folder_list += (folder_list.empty() ? "" : std::string(1, PATH_SEPARATOR)) + folder;
    tb_set_damaged_hook(note_damaged);
    take_damaged();  // those of the tables dropped now
    tb_init(TABLES_READABLE ? folder_list.c_str() : "");
    state.largest = static_cast<int>(TB_LARGEST);
    load.damaged_files = take_damaged();

    for (const std::string& folder : folders) {
        std::error_code error;
        if (!std::filesystem::exists(folder, error))
            load.missing_folders.push_back(folder);
        else if (!std::filesystem::is_directory(folder, error))
            load.not_folders.push_back(folder);
    }
    if (folders.empty()) return load;
    std::vector<std::string> names;
    add_table_names(&names);
    // A damaged file is not counted; nor is a DTZ file whose table is out.
    const auto usable = [&](const std::string& file) {
        return table_present(folders, file) && !contains(load.damaged_files, file);
    };
    for (const std::string& name : names) {
        if (!usable(name + ".rtbw")) continue;
        ++load.wdl_tables;
        load.dtz_tables += usable(name + ".rtbz");
    }
    load.largest = state.largest;
    return load;
}

std::vector<std::string> tablebase_take_dropped() { return take_damaged(); }

int tablebase_pieces() { return std::min(state.largest, tablebase_settings.probe_limit); }

TablebaseRoot tablebase_start_search(Move* moves, int* count) {
    TablebaseRoot root;
    root.probing = tablebase_pieces() > 0;
    if (!root_in_tables() || *count == 0) return root;
    bool by_distance = false;
    if (!rank_root(&by_distance)) return root;
    root.hits += root_ranks.size;

    int best = INT_MIN;
    for (int i = 0; i < *count; ++i) {
        const std::optional<int> rank = rank_of(moves[i]);
        if (!rank) return root;
        best = std::max(best, *rank);
    }
    int kept = 0;
    for (int i = 0; i < *count; ++i)
        if (*rank_of(moves[i]) == best) moves[kept++] = moves[i];
    *count = kept;
    root.ranked = true;
    root.score = score_of_rank(best);
    // Ranked by the distance to zeroing, the root moves alone make the
    // progress; ranked by win, draw or loss, the search still probes so that
    // it steers toward captures and pawn moves that keep the result.
    root.probing = !by_distance;
    return root;
}

int tablebase_root_score(const TablebaseRoot& root, int score) {
    if (!root.ranked || score >= MATE_THRESHOLD || score <= -MATE_THRESHOLD) return score;
    return root.score;
}

std::optional<int> tablebase_probe(int depth) {
    if (depth < tablebase_settings.probe_depth || position.castle_rights != 0 ||
        piece_count() > tablebase_pieces())
        return std::nullopt;
    const FathomPosition p = fathom_position();
    const unsigned wdl = tb_probe_wdl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops,
                                      p.knights, p.pawns, 0, 0, p.ep, p.white_to_move);
    if (wdl == TB_RESULT_FAILED) return std::nullopt;
    const int win = TB_WIN_SCORE - ply;
    const bool rule50 = tablebase_settings.rule50;
    switch (wdl) {
        case TB_WIN:
            return win;
        case TB_CURSED_WIN:
            return rule50 ? TB_CURSED_WIN_SCORE : win;
        case TB_BLESSED_LOSS:
            return rule50 ? -TB_CURSED_WIN_SCORE : -win;
        case TB_LOSS:
            return -win;
        default:
            return 0;
    }
}
