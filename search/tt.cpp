#include "search/tt.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#include <vector>
#endif

#include "board/checks.h"
#include "board/position.h"
#include "platform/platform.h"

namespace {

// Whole-word relaxed atomic accesses (the compilers' builtins: not every
// standard library this builds with has std::atomic_ref).
std::uint32_t load_word(const std::uint32_t& word) {
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
}

void store_word(std::uint32_t& word, std::uint32_t value) {
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
}

std::uint8_t generation_of(std::uint32_t info) { return static_cast<std::uint8_t>(info >> 16); }

}  // namespace

TTContents TranspositionTable::entry_at(std::uint32_t index) const {
    const TTEntry& entry = table_[index];
    const std::uint32_t score = load_word(entry.score);
    const std::uint32_t info = load_word(entry.info);
    return {load_word(entry.checked_key) ^ score ^ info, static_cast<std::int32_t>(score),
            static_cast<std::int8_t>(info & 0xFF), static_cast<std::uint8_t>(info >> 8),
            generation_of(info)};
}

void TranspositionTable::set_size(int n) {
    release();
    if (n < TT_MIN_EXPONENT || n > TT_MAX_EXPONENT) {
        entries_ = 0;
        mask_ = 0;
        return;
    }
    entries_ = std::uint32_t{1} << n;
    mask_ = entries_ - 1;
}

namespace {

// Writes zeros over the whole table, split over the machine's cores. This
// is also what hands a new table its memory: the system provides a page
// only when it is first written, and zeroing it then is far slower than
// zeroing it again. Done here, at an allocation or a clear (before the
// front end's ready answer), the cost never falls inside a timed search.
void zero_table(TTEntry* table, std::uint32_t entries) {
    char* const start = reinterpret_cast<char*>(table);
    const std::size_t bytes = static_cast<std::size_t>(entries) * sizeof(TTEntry);
#ifdef __EMSCRIPTEN__
    std::memset(start, 0, bytes);
#else
    // A table smaller than this is zeroed by the calling thread alone.
    constexpr std::size_t ZERO_ON_ONE_THREAD_BYTES = std::size_t{16} << 20;
    constexpr unsigned MAX_ZEROING_THREADS = 64;
    const unsigned workers =
        bytes < ZERO_ON_ONE_THREAD_BYTES
            ? 1
            : std::clamp(std::thread::hardware_concurrency(), 1u, MAX_ZEROING_THREADS);
    const std::size_t share = bytes / workers;
    auto zero_share = [&](unsigned k) {
        const std::size_t begin = share * k;
        const std::size_t end = k + 1 == workers ? bytes : begin + share;
        std::memset(start + begin, 0, end - begin);
    };
    std::vector<std::thread> threads;
    for (unsigned k = 1; k < workers; ++k) {
        try {
            threads.emplace_back(zero_share, k);
        } catch (const std::system_error&) {
            zero_share(k);  // no thread to be had: this one does that share too
        }
    }
    zero_share(0);
    for (std::thread& thread : threads) thread.join();
#endif
}

// Probes land anywhere in the table: in large pages, where the system offers
// them, far fewer of them miss the address cache than in small ones.
TTEntry* allocate_zeroed_table(std::uint32_t entries) {
    void* const memory = std::malloc(std::size_t{entries} * sizeof(TTEntry));
    if (memory == nullptr) return nullptr;
    platform_advise_large_pages(memory, std::size_t{entries} * sizeof(TTEntry));
    TTEntry* const table = static_cast<TTEntry*>(memory);
    zero_table(table, entries);
    return table;
}

}  // namespace

TTSize TranspositionTable::allocate() {
    release();
    written_ = false;
    if (entries_ != 0) table_ = allocate_zeroed_table(entries_);
    if (table_ == nullptr) return {0, 0};
    return {entries_, static_cast<unsigned long long>(entries_) * sizeof(TTEntry)};
}

int tt_exponent_for_mib(long long mib) {
    if (mib < 1) return 0;
    const long long bytes = mib >= (1LL << 40) ? 1LL << 60 : mib << 20;
    int n = 0;
    while (n < TT_MAX_EXPONENT && (static_cast<long long>(sizeof(TTEntry)) << (n + 1)) <= bytes)
        ++n;
    return n;
}

void TranspositionTable::clear() {
    if (table_ == nullptr || !written_) return;
    written_ = false;
    zero_table(table_, entries_);
}

void TranspositionTable::new_search() {
    written_ = true;
    generation_ = generation_ == 255 ? 1 : static_cast<std::uint8_t>(generation_ + 1);
}

int TranspositionTable::hashfull() const {
    if (table_ == nullptr) return 0;
    const std::uint32_t sample = entries_ < 1000 ? entries_ : 1000;
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < sample; ++i)
        written += generation_of(load_word(table_[i].info)) == generation_;
    return static_cast<int>(written * 1000 / sample);
}

void TranspositionTable::release() {
    std::free(table_);
    table_ = nullptr;
}

namespace {

// A stored exact score as a probe at `at_ply` gives it: mates are stored
// counted from the node; count them from the root again.
int exact_score_at(int stored, int at_ply) {
    if (stored >= MATE_THRESHOLD) return stored - at_ply + 1;
    if (stored <= -MATE_THRESHOLD) return stored + at_ply - 1;
    return stored;
}

}  // namespace

std::optional<TTExactScore> TranspositionTable::exact_score(std::uint32_t key, int at_ply) const {
    if (table_ == nullptr) return std::nullopt;
    const TTContents entry = entry_at(index_of(key));
    if (entry.key != key || entry.type != TT_EXACT) return std::nullopt;
    return TTExactScore{exact_score_at(entry.score, at_ply), entry.depth};
}

std::optional<int> TranspositionTable::probe(std::uint32_t index, int alpha, int beta,
                                             int depth) const {
    if (table_ == nullptr) return std::nullopt;
    const TTContents entry = entry_at(index);
    if (entry.key != position.position_key || entry.depth < depth) return std::nullopt;
    const int s = entry.score;
    switch (entry.type) {
        case TT_EXACT:
            return exact_score_at(s, ply);
        case TT_LOWER:
            if (s >= beta) return s;
            return std::nullopt;
        case TT_UPPER:
            if (s <= alpha) return s;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void TranspositionTable::store(std::uint32_t index, int type, int score, int depth) {
    // The position itself is checked by the move made before the store and
    // taken back after it; here, that the entry written is its own.
    KARVOSEL_CHECK(index == index_of(position.position_key), "tt_store");
    KARVOSEL_CHECK(type == TT_EXACT || type == TT_LOWER || type == TT_UPPER, "tt_store");
    KARVOSEL_CHECK(depth >= 1 && depth < INT8_MAX, "tt_store");
    KARVOSEL_CHECK(score >= -MATE_SCORE && score <= MATE_SCORE, "tt_store");
    if (table_ == nullptr) return;
    TTEntry& entry = table_[index];
    if (type == TT_LOWER) {
        if (score > TT_LOWER_BOUND_CAP) score = TT_LOWER_BOUND_CAP;
    } else if (type == TT_EXACT) {
        // A mate is kept as its distance from this node, one deeper.
        if (score >= MATE_THRESHOLD) {
            score += ply - 1;
            ++depth;
        } else if (score <= -MATE_THRESHOLD) {
            score -= ply - 1;
            ++depth;
        }
    }
    const std::uint32_t score_bits = static_cast<std::uint32_t>(score);
    const std::uint32_t info = static_cast<std::uint8_t>(depth) |
                               static_cast<std::uint32_t>(type) << 8 |
                               static_cast<std::uint32_t>(generation_) << 16;
    store_word(entry.checked_key, position.position_key ^ score_bits ^ info);
    store_word(entry.score, score_bits);
    store_word(entry.info, info);
}
