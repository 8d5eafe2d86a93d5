// karvosel-uci with damaged Syzygy table files: the real binary, driven
// through pipes, given a folder of the good 3-4-piece tables of
// tests/data/syzygy in which one or two files are damaged at test time
// (bytes flipped behind the header, a run of zeros, a file cut short, a
// random body behind a good header, a wrong magic number). In the endgames
// that need the damaged file, at 1 and at 4 threads, the engine must not
// crash or hang, must name the file once in an info string (left out when
// SyzygyPath is set, or dropped after the search whose probe found it out),
// must answer every `go` with a legal move, and must play on.
//
// The places damaged are those of these files' parts: KQvKR.rtbw's header
// (piece lists, compressed-data heads, symbol pairs) ends at byte 2234,
// where its index begins, and its blocks start at 2880; KQvKR.rtbz's index
// and block sizes fill bytes 12368 to 13056; KRvKP.rtbz's, 16212 to 17792;
// KRvKP.rtbw's header ends at 19056; KBNvK.rtbz's at 12328.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "search/tablebase.h"
#include "tests/engine_process.h"

namespace {

using namespace engine_test;

const fs::path GOOD_TABLES = fs::path(KARVOSEL_TEST_DATA) / "data" / "syzygy";

enum class Kind { FLIP, ZEROS, CUT, RANDOM, MAGIC };

// One file damaged: bytes [from, to) flipped, zeroed or made random (to 0:
// the end of the file); the file cut to `from` bytes; or its magic number's
// first byte changed.
struct FileDamage {
    const char* file;
    Kind kind;
    std::size_t from = 0;
    std::size_t to = 0;
};

struct DamageCase {
    const char* name;
    std::vector<FileDamage> damage;
    const char* fen;  // an endgame that needs the damaged files
    // Every info string line of the session, in order.
    std::vector<std::string> info_strings;
};

const char* const KQ_KR = "8/8/8/4k3/8/8/2KQ4/7r w - - 0 1";
const char* const KR_KP = "8/8/8/4k3/8/2p5/1K6/7R w - - 0 1";
const char* const KBN_K = "8/8/8/4k3/8/8/1KBN4/8 w - - 0 1";
const char* const KP_K = "8/8/8/4k3/8/2P5/2K5/8 w - - 0 1";
const char* const KQ_K = "8/8/8/4k3/8/8/2KQ4/8 w - - 0 1";
const char* const KR_K = "8/8/8/4k3/8/8/2K5/7R w - - 0 1";
// Played after the damaged endgame: play goes on with the other tables.
const char* const OTHER_ENDGAME = KP_K;

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

std::string found(int wdl, int dtz) {
    return "info string Syzygy tables: " + std::to_string(wdl) + " WDL and " + std::to_string(dtz) +
           " DTZ found, up to 4 pieces";
}
std::string left_out(const std::string& file) {
    return "info string Syzygy table " + file + " is damaged; left out";
}
std::string dropped(const std::string& file) {
    return "info string Syzygy table " + file + " is damaged; dropped";
}

// clang-format off
const std::vector<DamageCase> CASES = {
    {"sound_tables", {}, KQ_KR, {found(35, 35)}},
    {"bytes_flipped_past_the_header", {{"KQvKR.rtbw", Kind::FLIP, 2234}}, KQ_KR,
     {found(35, 35), dropped("KQvKR.rtbw")}},
    {"bytes_flipped_in_a_dtz_index", {{"KRvKP.rtbz", Kind::FLIP, 16212, 17792}}, KR_KP,
     {found(35, 35), dropped("KRvKP.rtbz")}},
    {"zeros_over_the_index", {{"KQvKR.rtbz", Kind::ZEROS, 12368, 13056}}, KQ_KR,
     {found(35, 35), dropped("KQvKR.rtbz")}},
    {"zeros_over_the_header", {{"KBNvK.rtbz", Kind::ZEROS, 64, 12328}}, KBN_K,
     {left_out("KBNvK.rtbz"), found(35, 34)}},
    {"cut_to_a_size_no_table_has", {{"KPvK.rtbw", Kind::CUT, 1000}}, KP_K,
     {left_out("KPvK.rtbw"), found(34, 34)}},
    {"cut_by_whole_blocks", {{"KRvKP.rtbw", Kind::CUT, 179408 - 1024}}, KR_KP,
     {left_out("KRvKP.rtbw"), found(34, 34)}},
    {"random_body_behind_a_good_header", {{"KRvKP.rtbw", Kind::RANDOM, 19056}}, KR_KP,
     {found(35, 35), dropped("KRvKP.rtbw")}},
    {"random_body_behind_the_magic", {{"KQvKR.rtbz", Kind::RANDOM, 64}}, KQ_KR,
     {left_out("KQvKR.rtbz"), found(35, 34)}},
    // Byte 4 holds the flag of a second half, for Black to move: flipped,
    // the table of a material that is not symmetric has one side only.
    {"flags_flipped", {{"KQvKR.rtbw", Kind::FLIP, 4, 5}}, KQ_KR,
     {left_out("KQvKR.rtbw"), found(34, 34)}},
    {"wrong_magic", {{"KQvK.rtbw", Kind::MAGIC}}, KQ_K,
     {left_out("KQvK.rtbw"), found(34, 34)}},
    {"wrong_magic_of_a_dtz_file", {{"KRvK.rtbz", Kind::MAGIC}}, KR_K,
     {left_out("KRvK.rtbz"), found(35, 34)}},
    // Two at once: one left out, one dropped by the probe that needs it.
    {"two_files", {{"KQvK.rtbw", Kind::MAGIC}, {"KQvKR.rtbw", Kind::FLIP, 2234}}, KQ_KR,
     {left_out("KQvK.rtbw"), found(34, 34), dropped("KQvKR.rtbw")}},
};
// clang-format on

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void damage_file(const fs::path& path, const FileDamage& damage) {
    std::string bytes = read_file(path);
    ASSERT_LT(damage.from, bytes.size()) << path;
    const std::size_t to = damage.to == 0 ? bytes.size() : damage.to;
    std::mt19937 random(20240611);
    switch (damage.kind) {
        case Kind::FLIP:
            for (std::size_t i = damage.from; i < to; ++i) bytes[i] = static_cast<char>(~bytes[i]);
            break;
        case Kind::ZEROS:
            for (std::size_t i = damage.from; i < to; ++i) bytes[i] = 0;
            break;
        case Kind::RANDOM:
            for (std::size_t i = damage.from; i < to; ++i)
                bytes[i] = static_cast<char>(random() & 0xff);
            break;
        case Kind::CUT:
            bytes.resize(damage.from);
            break;
        case Kind::MAGIC:
            bytes[0] = static_cast<char>(bytes[0] ^ 1);
            break;
    }
    write_bytes(path, bytes);
}

// The legal moves of `fen`, as the UCI text writes them.
std::vector<std::string> legal_moves(const std::string& fen) {
    std::vector<std::string> moves;
    if (!load_fen(fen.c_str())) return moves;
    ply = 0;
    generate_moves();
    for (int i = ply_move_start[0]; i < ply_move_end[0]; ++i) {
        if (!make_move(move_stack[i].move)) continue;
        take_back();
        char text[MOVE_TEXT_SIZE];
        format_move(move_stack[i].move, text);
        moves.emplace_back(text);
    }
    return moves;
}

std::string without_line_break(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

class TablebaseDamage : public ::testing::TestWithParam<std::tuple<DamageCase, int>> {
   protected:
    void SetUp() override {
        if (!TABLES_READABLE) GTEST_SKIP() << "the tables are not read on a big-endian machine";
        if (!fs::exists(GOOD_TABLES / "KQvKR.rtbw")) GTEST_SKIP() << "no tables in " << GOOD_TABLES;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        folder_ = fs::temp_directory_path() /
                  ("karvosel-tb-damage-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const fs::directory_entry& entry : fs::directory_iterator(GOOD_TABLES))
            if (entry.path().extension() == ".rtbw" || entry.path().extension() == ".rtbz")
                fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    void TearDown() override {
        std::error_code error;
        if (!folder_.empty()) fs::remove_all(folder_, error);
    }

    fs::path folder_;
};

TEST_P(TablebaseDamage, NamesTheFileOnceAndPlaysOn) {
    const auto& [c, threads] = GetParam();
    for (const FileDamage& damage : c.damage) damage_file(folder_ / damage.file, damage);
    if (HasFatalFailure()) return;

    // The damaged endgame twice (the file is named once), then another; depth
    // 8, which the sanitizer builds (.ci/tsan runs this at 4 threads) reach
    // within seconds.
    const std::vector<std::string> searched = {c.fen, c.fen, OTHER_ENDGAME};
    std::string input = "setoption name Threads value " + std::to_string(threads) + "\n" +
                        "setoption name SyzygyPath value " + folder_.string() + "\n";
    input += "position fen " + searched[0] + "\ngo depth 8\n";
    input += "position fen " + searched[1] + "\ngo movetime 200\n";
    input += "position fen " + searched[2] + "\ngo depth 8\n";
    input += "quit\n";

    EngineProcess engine(program_command(KARVOSEL_UCI_BINARY));
    ASSERT_TRUE(engine.started());
    engine.write(input);
    const EngineRun run = engine.finish();
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    ASSERT_FALSE(run.timed_out) << "no exit within the time allowed:\n" << run.output;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << describe_status(run.status) << "\n"
        << run.output;

    std::vector<std::string> info_strings;
    std::vector<std::string> best_moves;
    for (const std::string& line : split_lines(run.output)) {
        const std::string text = without_line_break(line);
        if (starts_with(text, "info string ")) info_strings.push_back(text);
        if (starts_with(text, "bestmove ")) best_moves.push_back(text);
    }
    EXPECT_EQ(info_strings, c.info_strings) << run.output;

    ASSERT_EQ(best_moves.size(), searched.size()) << run.output;
    for (std::size_t i = 0; i < searched.size(); ++i) {
        const std::vector<std::string> legal = legal_moves(searched[i]);
        std::istringstream words(best_moves[i]);
        std::string word;
        std::string move;
        words >> word >> move;
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << best_moves[i] << " is not a legal move of " << searched[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, TablebaseDamage,
                         ::testing::Combine(::testing::ValuesIn(CASES), ::testing::Values(1, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<DamageCase, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_threads_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
