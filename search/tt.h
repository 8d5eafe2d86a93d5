// The transposition table: one entry per index, selected by the low bits of
// the position key, always replaced. It lives for the whole game and is
// emptied by allocating it again or by clear(). The engine has one, which
// the pool owns and hands every search thread (search/threads.h).
#pragma once

#include <cstdint>
#include <optional>

constexpr int TT_DEFAULT_EXPONENT = 20;
// Sizes outside 2^1 .. 2^30 entries are refused; the engine then runs without a table.
constexpr int TT_MIN_EXPONENT = 1;
constexpr int TT_MAX_EXPONENT = 30;

// Entry types.
constexpr int TT_EXACT = 0;  // the score is exact
constexpr int TT_LOWER = 1;  // the true score is at least the score (a beta cutoff)
constexpr int TT_UPPER = 2;  // the true score is at most the score (no move raised alpha)

// A lower bound is never stored above this, so a mate found by a cutoff
// comes back as a plain winning bound.
constexpr int TT_LOWER_BOUND_CAP = 5000;

// What the table remembers of a searched position, in three words that
// several search threads may read and write at once. Each word is loaded and
// stored whole (relaxed atomic builtins), and the first holds the position's key
// XORed with the other two: an entry whose words two writers left from two
// different stores fails that check and never answers. A zero entry never
// answers either, since the search probes only with a depth of 1 or more.
struct TTEntry {
    std::uint32_t checked_key;  // key ^ score ^ info
    std::uint32_t score;        // the score, as the bits of an int32_t
    std::uint32_t info;         // depth (int8_t), type and generation, a byte each
};
static_assert(sizeof(TTEntry) == 12, "three words, naturally aligned");

// What an allocation gave, for the caller's report: the table's entries and
// bytes, both 0 when there is no size or no memory.
struct TTSize {
    std::uint32_t entries;
    unsigned long long bytes;
};

// An entry's fields as one load of its words gives them; `key` is the key
// of the position it was written for only when no two writers tore it.
struct TTContents {
    std::uint32_t key;
    std::int32_t score;
    std::int8_t depth;
    std::uint8_t type;
    std::uint8_t generation;  // the search that wrote it, for hashfull
};

// An exact score the table holds, as a report reads it: the score counted
// as probe counts it at `at_ply` (mates from the root) and its depth.
struct TTExactScore {
    int score;
    int depth;
};

// The exponent n of the largest table of 2^n entries that fits in `mib`
// mebibytes, at most TT_MAX_EXPONENT; 0 (no table) when not even 2^1 fit.
int tt_exponent_for_mib(long long mib);

class TranspositionTable {
   public:
    TranspositionTable() = default;
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;
    ~TranspositionTable() { release(); }

    // Releases any table and sets the size to 2^n entries; a refused
    // exponent sets it to 0, so that allocate leaves no table.
    void set_size(int n);
    // Releases any table and allocates entries() zero entries, every page of
    // them written now (on all the machine's cores for a large table), so
    // that no search pays for the system's first touch of its memory.
    TTSize allocate();
    void release();
    // Empties the table, as a new allocation would, on all the machine's
    // cores for a large table; a table no search has written since is left
    // as it is.
    void clear();
    // Starts a new search's generation of entries.
    void new_search();
    // Entries written in the current generation, per thousand, from a sample
    // of the first thousand entries (all of them in a smaller table).
    int hashfull() const;

    // The table (nullptr when there is none), its size and index mask.
    TTEntry* data() const { return table_; }
    std::uint32_t entries() const { return entries_; }
    std::uint32_t mask() const { return mask_; }

    TTContents entry_at(std::uint32_t index) const;
    // The entry that holds a position of this key.
    std::uint32_t index_of(std::uint32_t key) const { return key & mask_; }
    // The score the entry at `index` gives for the current position at `ply`
    // with the window (alpha, beta) and the remaining depth, or nothing.
    std::optional<int> probe(std::uint32_t index, int alpha, int beta, int depth) const;
    // Starts loading the entry of `key` into the cache, so that a probe soon
    // after does not wait for memory.
    void prefetch(std::uint32_t key) const {
        if (table_ != nullptr) __builtin_prefetch(&table_[index_of(key)]);
    }
    // The exact score held for the position of `key`, or nothing when its
    // entry holds another position or a bound. Reading changes nothing in
    // the table.
    std::optional<TTExactScore> exact_score(std::uint32_t key, int at_ply) const;
    // Overwrites the entry at `index` with the current position's result.
    void store(std::uint32_t index, int type, int score, int depth);

   private:
    TTEntry* table_ = nullptr;
    std::uint32_t entries_ = 0;
    std::uint32_t mask_ = 0;
    // Never 0, the generation of an entry never written.
    std::uint8_t generation_ = 1;
    // Whether a search may have written entries since the table was
    // allocated or last emptied. Only searches write, each after new_search;
    // until then the table is all zero and emptying it costs nothing.
    bool written_ = false;
};
