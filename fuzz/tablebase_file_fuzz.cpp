// libFuzzer target for the Syzygy table reader (Fathom in third_party/fathom,
// through search/tablebase.*): each input is one table file, whole or
// damaged. Its first byte chooses which table it stands for (KINDS); the
// rest is written as that file to a folder of its own, beside the good WDL
// file of tests/data/syzygy when it stands for a DTZ file. The folder is
// loaded as SyzygyPath loads it, positions of the table's material are
// looked up as the search and the root ranking look them up, and the tables
// are let go. Whatever the bytes, nothing may be read outside the file and
// every loop must end; and the reader's word must hold: a file named
// damaged is the one written, the counts leave it out, and a WDL file named
// damaged no longer answers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "fuzz/harness.h"
#include "search/tablebase.h"

namespace {

namespace fs = std::filesystem;

struct TableKind {
    const char* material;
    bool dtz;
};
// The tables an input may stand for: small ones, with and without pawns,
// of one and of both colours. The seeds are these files, whole and damaged.
constexpr TableKind KINDS[] = {
    {"KQvK", false},  {"KQvK", true},  {"KRvK", false},  {"KRvK", true},
    {"KPvK", false},  {"KPvK", true},  {"KRvKR", false}, {"KRvKR", true},
    {"KQQvK", false}, {"KPPvK", true}, {"KBNvK", false}, {"KQvKQ", true},
};
constexpr int KIND_COUNT = static_cast<int>(std::size(KINDS));
// Positions looked up per input.
constexpr int POSITIONS = 24;
constexpr int PLACEMENT_TRIES = 8;

fs::path folder;
std::vector<std::string> good_wdl;  // per kind, the good WDL file when it is a DTZ kind

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_whole(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) harness_fail("cannot write a table file");
}

// A FEN of the material ("KRvKP": white's pieces, then black's), the pieces
// placed at random (pawns on ranks 2 to 7), with no castling right.
std::string random_fen(const std::string& material, std::mt19937* random) {
    char board[64];
    std::fill(std::begin(board), std::end(board), '.');
    bool white = true;
    for (const char letter : material) {
        if (letter == 'v') {
            white = false;
            continue;
        }
        const bool pawn = letter == 'P';
        int square = 0;
        do square = static_cast<int>((*random)() % 64);
        while (board[square] != '.' || (pawn && (square < 8 || square >= 56)));
        board[square] = static_cast<char>(white ? letter : letter - 'A' + 'a');
    }
    std::string fen;
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char piece = board[rank * 8 + file];
            if (piece == '.') {
                ++empty;
                continue;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += piece;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (rank < 7) fen += '/';
    }
    fen += (*random)() % 2 ? " w - - 0 1" : " b - - 0 1";
    return fen;
}

// Sets up a legal position of the material; false when none was found.
bool set_up_position(const std::string& material, std::mt19937* random) {
    for (int i = 0; i < PLACEMENT_TRIES; ++i) {
        if (!load_fen(random_fen(material, random).c_str())) continue;
        ply = 0;
        if (!in_check(position.opponent_side)) return true;
    }
    return false;
}

// The legal moves of the position, in moves[]; their number.
int legal_moves(Move* moves) {
    generate_moves();
    int count = 0;
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        if (!make_move(move_stack[i].move)) continue;
        take_back();
        moves[count++] = move_stack[i].move;
    }
    return count;
}

void remove_tables() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        fs::remove(entry.path(), error);
}

void remove_folder() {
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness_initialize();
    folder = fs::temp_directory_path() /
             ("karvosel-tablebase-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) harness_fail("cannot make the table folder");
    std::atexit(remove_folder);
    for (const TableKind& kind : KINDS) {
        std::string wdl;
        if (kind.dtz) {
            wdl =
                read_whole(fs::path(KARVOSEL_SYZYGY_DATA) / (std::string(kind.material) + ".rtbw"));
            if (wdl.empty()) harness_fail("no good WDL file in " KARVOSEL_SYZYGY_DATA);
        }
        good_wdl.push_back(wdl);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || !TABLES_READABLE) return 0;
    const int kind_index = data[0] % KIND_COUNT;
    const TableKind& kind = KINDS[kind_index];
    const std::string material = kind.material;
    const std::string file = material + (kind.dtz ? ".rtbz" : ".rtbw");

    remove_tables();
    write_whole(folder / file, reinterpret_cast<const char*>(data + 1), size - 1);
    if (kind.dtz) {
        const std::string& wdl = good_wdl[kind_index];
        write_whole(folder / (material + ".rtbw"), wdl.data(), wdl.size());
    }

    const TablebaseLoad load = tablebase_load(folder.string());
    bool left_out = false;
    for (const std::string& name : load.damaged_files) {
        if (name != file) harness_fail("a file not written, or a good one, called damaged");
        left_out = true;
    }
    if (load.wdl_tables != (left_out && !kind.dtz ? 0 : 1))
        harness_fail("the WDL count disagrees with the files left out");
    if (load.dtz_tables != (kind.dtz && !left_out ? 1 : 0))
        harness_fail("the DTZ count disagrees with the files left out");

    std::mt19937 random(static_cast<unsigned>(kind_index));
    Move moves[MAX_MOVES_PER_POSITION];
    for (int i = 0; i < POSITIONS; ++i) {
        if (!set_up_position(material, &random)) continue;
        tablebase_probe(1);
        int count = legal_moves(moves);
        tablebase_start_search(moves, &count);
    }

    bool dropped = false;
    for (const std::string& name : tablebase_take_dropped()) {
        if (name != file) harness_fail("a file not written, or a good one, dropped");
        if (dropped) harness_fail("a file dropped twice");
        dropped = true;
    }
    // A WDL file left out or dropped answers no more.
    if ((left_out || dropped) && !kind.dtz) {
        std::mt19937 again(static_cast<unsigned>(kind_index));
        for (int i = 0; i < POSITIONS; ++i)
            if (set_up_position(material, &again) && tablebase_probe(1))
                harness_fail("a damaged WDL file still answers");
    }
    tablebase_load("");
    return 0;
}
