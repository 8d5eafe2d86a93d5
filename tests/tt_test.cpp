// The transposition table's probe and store rules, its mate-distance form,
// the allocation report, and a table that could not be made.
#include "search/tt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "board/position.h"
#include "protocol/cecp/commands.h"
#include "search/threads.h"
#include "tests/case_name.h"

namespace {

// The one key that most cases store and probe under; its entry index depends on the table size
// currently set, so it is always found through index_of.
constexpr std::uint32_t KEY = 0x9e3779b9u;

// Allocates a table of 2^n entries; gives the xboard program's report of it.
std::string allocate_with_exponent(int n) {
    search_table().set_size(n);
    // Capture starts before allocate_table so that its size report lands in the returned string
    // rather than in the test's output; callers that only need a table ignore it.
    testing::internal::CaptureStdout();
    allocate_table();
    return testing::internal::GetCapturedStdout();
}

// The entry of KEY in the table of the size now set.
std::uint32_t key_index() { return search_table().index_of(KEY); }

// Stores at `store_ply` for the position with `key`, then probes at `probe_ply`.
struct ProbeCase {
    const char* name;
    int type;
    int score;
    int depth;
    int store_ply;
    int probe_ply;
    int alpha;
    int beta;
    int probe_depth;
    // An empty optional, written {} in the cases, means the probe must give no answer at all.
    std::optional<int> expected;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

// Traced through the cases: an exact mate is stored as score + ply - 1 with depth + 1. For
// example, 9995 at ply 0 becomes 9994 at depth 5, and a probe at ply 3 reads 9994 - 3 + 1 = 9992.
// Likewise, 9000 at ply 2 comes back at ply 5 as 8997. A plain 8999 keeps depth 1, so a depth-2
// probe misses.
const ProbeCase probe_cases[] = {
    // A mate at ply 5 found at the root is kept as 9994 one ply deeper...
    {"exact mate from the root, probed at ply 3", TT_EXACT, 9995, 4, 0, 3, -10000, 10000, 5, 9992},
    {"exact mate, probe deeper than depth + 1", TT_EXACT, 9995, 4, 0, 3, -10000, 10000, 6, {}},
    {"exact mate against, probed at ply 3", TT_EXACT, -9995, 4, 0, 3, -10000, 10000, 5, -9992},
    {"exact mate, same ply round trip", TT_EXACT, 9990, 2, 4, 4, -10000, 10000, 3, 9990},
    {"exact mate against, same ply round trip", TT_EXACT, -9990, 2, 4, 4, -10000, 10000, 3, -9990},
    {"exact mate at the threshold is adjusted", TT_EXACT, 9000, 1, 2, 5, -10000, 10000, 1, 8997},
    {"exact just below the threshold is not", TT_EXACT, 8999, 1, 2, 5, -10000, 10000, 2, {}},
    {"exact plain, equal depth answers", TT_EXACT, 37, 3, 2, 6, -10000, 10000, 3, 37},
    {"exact plain, shallower probe answers", TT_EXACT, 37, 3, 2, 6, -10000, 10000, 1, 37},
    {"exact plain, deeper probe gives nothing", TT_EXACT, 37, 3, 2, 6, -10000, 10000, 4, {}},
    {"exact ignores the window", TT_EXACT, 37, 3, 2, 2, 100, 200, 3, 37},
    // ...while a mate found by a cutoff becomes the bound 5000.
    {"lower mate stored as 5000, beta 5000", TT_LOWER, 9997, 3, 1, 1, 4000, 5000, 3, 5000},
    {"lower mate stored as 5000, beta 5001", TT_LOWER, 9997, 3, 1, 1, 4000, 5001, 3, {}},
    {"lower at beta answers", TT_LOWER, 120, 2, 1, 1, 50, 120, 2, 120},
    {"lower below beta gives nothing", TT_LOWER, 120, 2, 1, 1, 50, 121, 2, {}},
    {"lower is not adjusted by ply", TT_LOWER, 300, 2, 5, 1, 0, 100, 2, 300},
    {"lower deeper probe gives nothing", TT_LOWER, 120, 2, 1, 1, 50, 100, 3, {}},
    {"upper at alpha answers", TT_UPPER, -40, 2, 1, 1, -40, 100, 2, -40},
    {"upper above alpha gives nothing", TT_UPPER, -40, 2, 1, 1, -41, 100, 2, {}},
    {"upper mate is neither adjusted nor deepened", TT_UPPER, -9500, 2, 3, 1, -9000, 0, 2, -9500},
    {"upper mate keeps its depth", TT_UPPER, -9500, 2, 3, 1, -9000, 0, 3, {}},
};

// All cases share one table of 2^10 entries, made once for the suite. Store and probe read the
// global ply, so TearDown resets it for the next case and the next suite.
class TTProbe : public testing::TestWithParam<ProbeCase> {
   protected:
    static void SetUpTestSuite() { allocate_with_exponent(10); }
    static void TearDownTestSuite() { search_table().release(); }
    void TearDown() override { ply = 0; }
};

TEST_P(TTProbe, AnswersByTheRules) {
    const ProbeCase& c = GetParam();
    // Store and probe take only an index; the key they write and check is read from
    // position.position_key, so it must be set before either call.
    position.position_key = KEY;
    ply = c.store_ply;
    search_table().store(key_index(), c.type, c.score, c.depth);
    ply = c.probe_ply;
    EXPECT_EQ(search_table().probe(key_index(), c.alpha, c.beta, c.probe_depth), c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TTProbe, testing::ValuesIn(probe_cases), case_name<ProbeCase>);

class TTTable : public testing::Test {
   protected:
    void TearDown() override {
        search_table().release();
        ply = 0;
    }
};

// Both stores go to one entry, so the second replaces the first. The lower-bound mate 9997 is kept
// as 5000 at its own depth of 3, not depth + 1.
TEST_F(TTTable, StoredFormOfTheWorkedExamples) {
    allocate_with_exponent(10);
    position.position_key = KEY;
    ply = 0;
    search_table().store(key_index(), TT_EXACT, 9995, 4);
    EXPECT_EQ(search_table().entry_at(key_index()).key, KEY);
    EXPECT_EQ(search_table().entry_at(key_index()).score, 9994);
    EXPECT_EQ(search_table().entry_at(key_index()).depth, 5);
    EXPECT_EQ(search_table().entry_at(key_index()).type, TT_EXACT);

    search_table().store(key_index(), TT_LOWER, 9997, 3);
    EXPECT_EQ(search_table().entry_at(key_index()).score, 5000);
    EXPECT_EQ(search_table().entry_at(key_index()).depth, 3);
    EXPECT_EQ(search_table().entry_at(key_index()).type, TT_LOWER);
}

TEST_F(TTTable, SharedIndexDifferentKeyNeverAnswers) {
    allocate_with_exponent(10);
    // Adding the entry count, 1024 here, leaves every bit under the mask unchanged, so both keys
    // map to one index.
    const std::uint32_t other = KEY + search_table().entries();  // same low bits
    ASSERT_EQ(other & search_table().mask(), KEY & search_table().mask());

    position.position_key = KEY;
    search_table().store(key_index(), TT_EXACT, 55, 4);
    position.position_key = other;
    EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), std::nullopt);

    // The store under the other key replaces KEY's entry, so afterwards only the other key gets an
    // answer.
    search_table().store(key_index(), TT_EXACT, -20, 4);
    EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), -20);
    position.position_key = KEY;
    EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), std::nullopt)
        << "the other position overwrote the entry";
}

// Two threads storing at one index at once may leave the words of two
// stores side by side; such an entry answers neither position.
TEST_F(TTTable, EntryTornByTwoWritersNeverAnswers) {
    allocate_with_exponent(10);
    const std::uint32_t other = KEY + search_table().entries();
    position.position_key = other;
    search_table().store(key_index(), TT_LOWER, 700, 9);
    // Raw copies of the two stored entries, used to build mixes of their words below.
    const TTEntry second = search_table().data()[key_index()];
    position.position_key = KEY;
    search_table().store(key_index(), TT_EXACT, 55, 4);
    const TTEntry first = search_table().data()[key_index()];

    // Each mix takes the checked key from one store and the score or info from the other; every
    // such mix must fail the check for both keys.
    const TTEntry torn[] = {
        {first.checked_key, second.score, first.info},
        {first.checked_key, first.score, second.info},
        {first.checked_key, second.score, second.info},
        {second.checked_key, first.score, first.info},
        {second.checked_key, second.score, first.info},
        {second.checked_key, first.score, second.info},
    };
    for (const TTEntry& entry : torn) {
        search_table().data()[key_index()] = entry;
        for (const std::uint32_t key : {KEY, other}) {
            position.position_key = key;
            EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), std::nullopt);
        }
    }
    // Putting back the whole first entry answers 55 again, which shows that the misses come from
    // the mixed words and not from the index.
    search_table().data()[key_index()] = first;
    position.position_key = KEY;
    EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), 55) << "the whole entry answers";
}

TEST_F(TTTable, FreshEntryNeverAnswersASearchProbe) {
    allocate_with_exponent(10);
    position.position_key = 0;
    EXPECT_EQ(search_table().probe(0, -10000, 10000, 1), std::nullopt);
}

TEST_F(TTTable, ReportAtDefaultAndSmallSizes) {
    // 2^20 entries are reported as 1024K and 12288K, i.e. 12 bytes each. 2^10 gives 1K and 12K.
    // The two entries of 2^1 round down to 0K.
    EXPECT_EQ(allocate_with_exponent(TT_DEFAULT_EXPONENT),
              "Transpositional table:\nEntries = 1024K\nSize    = 12288K\n\n");
    EXPECT_EQ(search_table().entries(), 1u << 20);
    EXPECT_EQ(search_table().mask(), (1u << 20) - 1);
    EXPECT_EQ(allocate_with_exponent(10),
              "Transpositional table:\nEntries = 1K\nSize    = 12K\n\n");
    EXPECT_EQ(allocate_with_exponent(1), "Transpositional table:\nEntries = 0K\nSize    = 0K\n\n");
}

TEST_F(TTTable, AllocatingAgainEmptiesTheTable) {
    allocate_with_exponent(10);
    position.position_key = KEY;
    search_table().store(key_index(), TT_EXACT, 10, 3);
    ASSERT_EQ(search_table().probe(key_index(), -10000, 10000, 3), 10);
    // Calling allocate() directly, without the report, is enough to wipe a stored entry.
    search_table().allocate();
    EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), std::nullopt);
}

// Emptying a table that a search wrote: a small one is zeroed by one thread,
// a large one on every core; both then answer nothing and take stores again.
TEST_F(TTTable, ClearingEmptiesSmallAndLargeTables) {
    // With all bits set, this key lands on the table's last index under any mask, which is what
    // the check of entries() - 1 below looks at.
    constexpr std::uint32_t LAST_ENTRY_KEY = 0xFFFFFFFFu;
    for (const int n : {10, 23}) {
        allocate_with_exponent(n);
        position.position_key = KEY;
        // Clearing a table that has never been written must not fail, and it must leave the table
        // usable for the stores that follow.
        search_table().clear();  // never written: nothing to do
        search_table().new_search();
        search_table().store(key_index(), TT_EXACT, 10, 3);
        position.position_key = LAST_ENTRY_KEY;  // an entry at the table's end too
        search_table().store(search_table().index_of(LAST_ENTRY_KEY), TT_EXACT, 20, 3);
        position.position_key = KEY;
        search_table().clear();
        EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), std::nullopt) << n;
        // A depth of 0 at the last entry shows that clearing reached the table's end, not just
        // KEY's index.
        EXPECT_EQ(search_table().entry_at(search_table().entries() - 1).depth, 0) << n;
        search_table().new_search();
        search_table().store(key_index(), TT_EXACT, 30, 3);
        EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 3), 30) << n;
    }
    allocate_with_exponent(10);
}

TEST_F(TTTable, RefusedSizesLeaveNoTableAndSafeNoOps) {
    // Each of these exponents is refused (zero, negative, above TT_MAX_EXPONENT, or 64). The
    // refused table has no data, and a later store and probe at the key's index must neither crash
    // nor answer.
    for (const int n : {0, -3, TT_MAX_EXPONENT + 1, 64}) {
        EXPECT_EQ(allocate_with_exponent(n), "Not enough memory for transposition table\n") << n;
        EXPECT_EQ(search_table().data(), nullptr) << n;
        position.position_key = KEY;
        search_table().store(key_index(), TT_EXACT, 10, 3);
        EXPECT_EQ(search_table().probe(key_index(), -10000, 10000, 1), std::nullopt) << n;
    }
}

}  // namespace
