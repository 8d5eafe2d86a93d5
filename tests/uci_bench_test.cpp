// `karvosel-uci bench [HASH [THREADS [DEPTH [FENFILE]]]]` as a distributed
// testing worker runs it: the total of `karvosel-bench DEPTH` as its one
// line of output, "N nodes M nps", without reading its input; and for
// arguments it does not take, a usage on standard error alone and exit
// status 2.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/engine_process.h"

namespace {

using namespace engine_test;

constexpr const char* USAGE =
    "usage: karvosel-uci bench [HASH [THREADS [DEPTH [FENFILE]]]]\n"
    "  HASH MiB 1 to 12288 (default 12), THREADS 1 to 1024 (default 1),\n"
    "  DEPTH 1 to 31 (default 7), FENFILE a file of positions or default\n";

enum class Stream { output, error };

// karvosel-uci bench with `words` after it and `input` on its standard input:
// what it wrote on `kept` (the other stream is discarded) and how it ended.
EngineRun uci_bench(const std::vector<std::string>& words, Stream kept,
                    const std::string& input = "") {
    // The shell keeps one stream on the pipe; "$@" is the program and its words.
    const std::string redirect = kept == Stream::output ? "2>/dev/null" : "2>&1 >/dev/null";
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" " + redirect, "sh"};
    std::vector<std::string> bench_words = {"bench"};
    bench_words.insert(bench_words.end(), words.begin(), words.end());
    const std::vector<std::string> program = program_command(KARVOSEL_UCI_BINARY, bench_words);
    command.insert(command.end(), program.begin(), program.end());
    EngineProcess engine(command);
    engine.write(input);
    return engine.finish();
}

struct BadArgumentsCase {
    const char* name;
    std::vector<std::string> words;
};

std::ostream& operator<<(std::ostream& out, const BadArgumentsCase& c) { return out << c.name; }

const BadArgumentsCase bad_arguments_cases[] = {
    {"not a number", {"x"}},
    {"empty word", {""}},
    {"hash 0", {"0"}},
    {"hash above the largest", {"12289"}},
    {"threads 0", {"12", "0"}},
    {"threads above the most", {"12", "1025"}},
    {"depth 0", {"12", "1", "0"}},
    {"depth MAX_PLY", {"12", "1", "32"}},
    {"negative", {"-1"}},
    {"plus sign", {"+2"}},
    {"leading blank", {" 2"}},
    {"trailing letter", {"12", "1", "2x"}},
    {"beyond long", {"99999999999999999999"}},
    {"extra word", {"12", "1", "2", "default", "x"}},
};

class UciBenchBadArguments : public testing::TestWithParam<BadArgumentsCase> {};

TEST_P(UciBenchBadArguments, GetTheUsageOnStandardErrorAndStatus2) {
    const EngineRun output = uci_bench(GetParam().words, Stream::output);
    ASSERT_EQ(output.failure, "");
    EXPECT_EQ(output.output, "");
    EXPECT_EQ(describe_status(output.status), "exit status 2");
    EXPECT_EQ(uci_bench(GetParam().words, Stream::error).output, USAGE);
}

INSTANTIATE_TEST_SUITE_P(Cases, UciBenchBadArguments, testing::ValuesIn(bad_arguments_cases),
                         case_name<BadArgumentsCase>);

// The "Nodes searched" total of karvosel-bench at `depth`, -1 when missing.
long long bench_total(int depth) {
    EngineProcess bench(program_command(KARVOSEL_BENCH_BINARY, {std::to_string(depth)}));
    const std::string output = bench.finish().output;
    std::smatch total;
    if (!std::regex_search(output, total, std::regex("\nNodes searched +([0-9]+)\n"))) return -1;
    return std::stoll(total[1]);
}

class UciBench : public testing::TestWithParam<int> {};

TEST_P(UciBench, PrintsTheTotalOfKarvoselBenchAsItsOnlyLine) {
    const int depth = GetParam();
    // Input the bench must leave unread: the UCI loop would answer it.
    const EngineRun run =
        uci_bench({"12", "1", std::to_string(depth)}, Stream::output, "uci\nisready\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(describe_status(run.status), "exit status 0");
    std::smatch line;
    ASSERT_TRUE(std::regex_match(run.output, line, std::regex("([0-9]+) nodes ([0-9]+) nps\n")))
        << visible(run.output);
    EXPECT_EQ(std::stoll(line[1]), bench_total(depth));
}

// A file of positions in place of the built-in ones, and a file that cannot
// be read; the bench with two threads still counts and ends.
TEST(UciBenchArguments, AFileOfPositionsAndThreads) {
    const fs::path file = fs::temp_directory_path() / "karvosel-bench-positions.txt";
    std::ofstream(file) << "# two positions\n"
                           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ; start\n\n"
                           "4k3/8/8/8/8/8/8/4K2R w K - 0 1\n";
    const EngineRun run = uci_bench({"16", "1", "3", file.string()}, Stream::output);
    EXPECT_EQ(describe_status(run.status), "exit status 0");
    EXPECT_TRUE(std::regex_match(run.output, std::regex("[0-9]+ nodes [0-9]+ nps\n")))
        << visible(run.output);
    const EngineRun missing = uci_bench({"16", "1", "3", file.string() + ".none"}, Stream::error);
    EXPECT_EQ(describe_status(missing.status), "exit status 2");
    EXPECT_EQ(missing.output, "cannot read " + file.string() + ".none\n");
    fs::remove(file);
    const EngineRun threads = uci_bench({"12", "2", "4"}, Stream::output);
    EXPECT_EQ(describe_status(threads.status), "exit status 0");
    EXPECT_TRUE(std::regex_match(threads.output, std::regex("[0-9]+ nodes [0-9]+ nps\n")));
}

INSTANTIATE_TEST_SUITE_P(Depths, UciBench, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "depth_" + std::to_string(info.param);
                         });

}  // namespace
