// Syzygy endgame tables: the exact result of positions with few pieces, read
// from table files through Fathom (third_party/fathom), which no other module
// sees. At the root they rank the moves by the distance to the next capture
// or pawn move, so that a won position is won within the fifty-move rule and
// a drawn one is not lost; in the search they score a position reached by a
// capture or pawn move as won, drawn or lost. Without tables (the default)
// the search is the same as without this module, node for node.
#pragma once

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "board/types.h"

// A position the tables call won for the side to move scores this, less the
// ply it stands at: below every mate score (MATE_THRESHOLD) and above any
// evaluation. A lost one scores the negation.
constexpr int TB_WIN_SCORE = 8000;
// A win or loss that the fifty-move rule turns into a draw, while the rule
// counts: a hair from the draw, toward the side that would win without it.
constexpr int TB_CURSED_WIN_SCORE = 1;
// The most pieces, kings included, that any table holds.
constexpr int TB_MAX_PIECES = 7;
// The table store keeps a score from the tables for this much more depth
// than the node had: it holds whatever depth searches the node again.
constexpr int TB_STORE_EXTRA_DEPTH = 6;

// Fathom misreads the tables on a big-endian machine (it takes the sizes of
// their blocks in the machine's byte order) and reads outside them: there
// the tables are counted but not read.
constexpr bool TABLES_READABLE = std::endian::native == std::endian::little;

// What the front end sets; each field takes effect at the next search.
struct TablebaseSettings {
    // The search probes a node only with at least this much depth left.
    int probe_depth = 1;
    // Whether a win or loss beyond the fifty-move rule counts as a draw.
    bool rule50 = true;
    // No position with more pieces than this is probed (0: none).
    int probe_limit = TB_MAX_PIECES;
};
extern TablebaseSettings tablebase_settings;

// What loading a path found: the tables Fathom uses, in the form it reads
// (win/draw/loss and distance-to-zeroing files), the path's folders that are
// not there, and the table files left out as damaged.
struct TablebaseLoad {
    int wdl_tables = 0;  // damaged files not counted
    int dtz_tables = 0;
    int largest = 0;  // the most pieces a table read holds; 0 without tables
    bool readable = TABLES_READABLE;
    std::vector<std::string> missing_folders;
    std::vector<std::string> not_folders;
    // Files such as "KQvK.rtbw" whose size or header is wrong, in the order
    // Fathom met them. Without its WDL file a table is left out whole.
    std::vector<std::string> damaged_files;
};
// Drops the tables in use and loads those of `path`: folders separated by ':'
// (';' on Windows); empty or "<empty>" for none. Never fails: what cannot be
// read is left out.
TablebaseLoad tablebase_load(const std::string& path);
// The table files that probes found inconsistent since the last call (or
// the last load), each named once: no probe reads them again, and the search
// goes on as without them. Safe while searches probe on other threads.
std::vector<std::string> tablebase_take_dropped();
// The most pieces of a position that the tables answer for, within the
// probe limit; 0 when no table is in use.
int tablebase_pieces();

// What the tables say of a search's root, for every thread of the search.
struct TablebaseRoot {
    // The root's moves were ranked by the tables: only the best are searched.
    bool ranked = false;
    // The tables' score of the root, when ranked.
    int score = 0;
    // Whether the search looks up nodes: tables are in use and the root was
    // not ranked by the distance to zeroing.
    bool probing = false;
    // The positions looked up to rank the root.
    long long hits = 0;
};
// Starts a search's use of the tables. When the root, whose legal moves
// (those the search may play) stand in moves[0 .. *count), is in the tables
// and has no castling right, keeps there only the moves the tables rank best
// and says it is ranked; then the score the search reports is the tables'
// where it finds no mate.
TablebaseRoot tablebase_start_search(Move* moves, int* count);
// The score to report for the root: `score` as searched, or the tables'
// result when the root is in the tables and the search found no mate.
int tablebase_root_score(const TablebaseRoot& root, int score);
// The tables' score of the current position for the side to move, when it
// has few enough pieces, no castling right and `depth` reaches the probe
// depth; nothing otherwise. The search calls it at nodes whose halfmove
// clock is 0, and counts a hit for each score it gives.
std::optional<int> tablebase_probe(int depth);
