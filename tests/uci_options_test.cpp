// karvosel-uci's option table as the host sees it: every spin option refuses
// (or, for UCI_Elo, clamps) the values just outside the range its `option`
// line declares, in the words of that range, and takes its minimum; and the
// Threads option's value is the search pool's, which a search then uses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "protocol/common/search_request.h"
#include "protocol/uci/session.h"
#include "search/limits.h"
#include "search/threads.h"

namespace {

// Carries out `lines` and returns what the engine wrote.
std::string run(const std::vector<std::string>& lines) {
    testing::internal::CaptureStdout();
    for (const std::string& text : lines) {
        InputLine line;
        line.text = text;
        handle_uci_line(line);
    }
    return testing::internal::GetCapturedStdout();
}

struct SpinOption {
    std::string name;
    long long min;
    long long max;
};

// The spin options the `uci` reply declares, with their ranges.
std::vector<SpinOption> declared_spin_options() {
    std::istringstream reply(run({"uci"}));
    std::vector<SpinOption> spins;
    for (std::string line; std::getline(reply, line);) {
        const std::size_t type = line.find(" type spin default ");
        if (line.rfind("option name ", 0) != 0 || type == std::string::npos) continue;
        SpinOption spin{line.substr(12, type - 12), 0, 0};
        const std::size_t min = line.find(" min ");
        const std::size_t max = line.find(" max ");
        spin.min = std::stoll(line.substr(min + 5, max - min - 5));
        spin.max = std::stoll(line.substr(max + 5));
        spins.push_back(spin);
    }
    return spins;
}

TEST(UciOptions, EachSpinOptionHoldsToTheRangeItDeclares) {
    start_uci_engine(1);
    const std::vector<SpinOption> spins = declared_spin_options();
    ASSERT_GE(spins.size(), 8u);
    for (const SpinOption& spin : spins) {
        SCOPED_TRACE(spin.name);
        const std::string range = std::to_string(spin.min) + " to " + std::to_string(spin.max);
        for (const long long outside : {spin.min - 1, spin.max + 1}) {
            const std::string value = std::to_string(outside);
            const std::string output = run({"setoption name " + spin.name + " value " + value});
            const std::string said = "info string setoption " + spin.name + ": ";
            if (spin.name == "UCI_Elo") {
                const long long used = outside < spin.min ? spin.min : spin.max;
                EXPECT_EQ(output, said + value + " is outside " + range + "; " +
                                      std::to_string(used) + " is used\n");
            } else {
                EXPECT_EQ(output, said + "a number from " + std::to_string(spin.min) + " to " +
                                      std::to_string(spin.max) + " expected, not '" + value +
                                      "'\n");
            }
        }
    }
    // The smallest value in range is taken without a word (the largest could
    // ask for a table or threads the machine has not got).
    for (const SpinOption& spin : spins)
        EXPECT_EQ(run({"setoption name " + spin.name + " value " + std::to_string(spin.min)}), "")
            << spin.name;
    start_uci_engine(1);
}

TEST(UciOptions, ThreadsIsThePoolsSizeAndTheSearchUsesIt) {
    start_uci_engine(1);
    EXPECT_EQ(search_threads(), 1);
    EXPECT_EQ(run({"setoption name Threads value 3"}), "");
    EXPECT_EQ(search_threads(), 3);
    run({"position startpos", "go depth 2"});
    EXPECT_EQ(search_limits.per_search.threads, 3);
    // The strength levels were measured on one thread; the pool keeps its size.
    run({"setoption name UCI_LimitStrength value true", "go depth 2"});
    EXPECT_EQ(search_limits.per_search.threads, 1);
    EXPECT_EQ(search_threads(), 3);
    // A value refused leaves the pool as it was.
    run({"setoption name Threads value 0"});
    EXPECT_EQ(search_threads(), 3);
    start_uci_engine(1);
    EXPECT_EQ(search_threads(), 1);
}

}  // namespace
