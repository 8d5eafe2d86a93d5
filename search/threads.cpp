#include "search/threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "board/position.h"
#include "search/limits.h"
#include "search/search_thread.h"

namespace {

// What a helper counts, published at its clock tests for the reports.
struct alignas(64) HelperCounts {
    std::atomic<long long> nodes{0};
    std::atomic<long long> tablebase_hits{0};
};

// The pool's own copy of what a search starts from: written by the
// searching thread while no helper searches, read by each helper when it
// wakes, so that the searching thread never waits for a helper to copy it.
struct SearchStart {
    SearchLimits limits{};
    Position position{};
    int game_ply = 0;
    UndoRecord game_history[GAME_HISTORY_SIZE]{};
    Move root_moves[MAX_ROOT_MOVES]{};
    int root_move_count = 0;
    bool restricted = false;
    TablebaseRoot tablebases{};
    HelperSearch search = nullptr;
};

class HelperPool {
   public:
    HelperPool() {
        searchers_.push_back(std::make_unique<SearchThread>(0, table_, stop_requested_));
    }
    ~HelperPool() { resize(0); }

    SearchThread& main() { return *searchers_[0]; }
    TranspositionTable& table() { return table_; }

    bool resize(int helpers);
    int size() const { return static_cast<int>(threads_.size()); }
    void start(const PerSearchLimits& limits, const HelperRoot& root, HelperSearch search);
    void stop() { stopping_.store(true, std::memory_order_relaxed); }
    void request_stop(bool stop) { stop_requested_.store(stop, std::memory_order_relaxed); }
    void wait();
    void set_stop_time(long long ms) { stop_time_.store(ms, std::memory_order_relaxed); }
    long long sum(std::atomic<long long> HelperCounts::*field) const;
    void clock_test(const SearchThread& t);

   private:
    void run(SearchThread& t, std::uint64_t seen);
    // This helper's counts, for the searching thread's reports.
    void publish_counts(const SearchThread& t);

    // The engine's transposition table, shared by every thread.
    TranspositionTable table_;
    // The search threads' state: the calling thread's first, then each
    // helper's, made with the helpers.
    std::vector<std::unique_ptr<SearchThread>> searchers_;
    std::vector<std::thread> threads_;
    std::unique_ptr<HelperCounts[]> counts_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t generation_ = 0;  // one per search started
    int searching_ = 0;             // helpers of this search not yet ended
    int active_ = 0;                // the helpers this search uses: 1 .. active_
    bool quit_ = false;
    std::unique_ptr<SearchStart> start_ = std::make_unique<SearchStart>();
    std::atomic<bool> stopping_{false};
    // The front end's request to end the running search, or the searching
    // thread's time found up by a helper; every thread is handed it.
    std::atomic<bool> stop_requested_{false};
    // The clock reading at which the searching thread's time is up.
    std::atomic<long long> stop_time_{NO_DEADLINE};
};

bool HelperPool::resize(int helpers) {
    if (!threads_.empty()) {
        stop();
        wait();
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        quit_ = false;
        active_ = 0;
    }
    counts_ = std::make_unique<HelperCounts[]>(static_cast<std::size_t>(helpers) + 1);
    searchers_.resize(1);
    for (int i = 1; i <= helpers; ++i) {
        searchers_.push_back(std::make_unique<SearchThread>(i, table_, stop_requested_));
        try {
            threads_.emplace_back(&HelperPool::run, this, std::ref(*searchers_.back()),
                                  generation_);
        } catch (const std::system_error&) {
            searchers_.pop_back();
            return false;
        }
    }
    return true;
}

// Returns as soon as the helpers are woken: each copies the start when the
// system runs it, however late that is.
void HelperPool::start(const PerSearchLimits& limits, const HelperRoot& root, HelperSearch search) {
    const int helpers = limits.threads - 1;
    std::unique_lock lock(mutex_);
    // The last search's helpers, told to stop when it ended, may still read
    // the start, its limits with it: it stays until they are done.
    done_.wait(lock, [this] { return searching_ == 0; });
    active_ = std::min(helpers, size());
    for (int i = 1; i <= active_; ++i) {
        counts_[i].nodes.store(0, std::memory_order_relaxed);
        counts_[i].tablebase_hits.store(0, std::memory_order_relaxed);
    }
    if (active_ == 0) return;
    SearchStart& start = *start_;
    start.limits.per_search = limits;
    start.position = position;
    start.game_ply = game_ply;
    std::copy(game_history, game_history + game_ply, start.game_history);
    start.root_move_count =
        static_cast<int>(std::min(root.moves.size(), std::size(start.root_moves)));
    std::copy_n(root.moves.begin(), start.root_move_count, start.root_moves);
    start.restricted = root.restricted;
    start.tablebases = root.tablebases;
    start.search = search;
    stopping_.store(false, std::memory_order_relaxed);
    searching_ = active_;
    ++generation_;
    wake_.notify_all();
}

void HelperPool::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return searching_ == 0; });
}

long long HelperPool::sum(std::atomic<long long> HelperCounts::*field) const {
    long long total = 0;
    for (int i = 1; i <= active_; ++i) total += (counts_[i].*field).load(std::memory_order_relaxed);
    return total;
}

void HelperPool::publish_counts(const SearchThread& t) {
    HelperCounts& mine = counts_[t.index];
    mine.nodes.store(t.nodes, std::memory_order_relaxed);
    mine.tablebase_hits.store(t.tablebase_hits, std::memory_order_relaxed);
}

// On a machine with fewer cores than threads, the searching thread may wait
// long for its turn to test its clock; any helper that runs past the time
// ends the search for all, and the threads that stop free the cores for it.
void HelperPool::clock_test(const SearchThread& t) {
    publish_counts(t);
    if (!stopping_.load(std::memory_order_relaxed) &&
        clock_ms() >= stop_time_.load(std::memory_order_relaxed)) {
        stop();
        request_stop(true);
    }
    if (stopping_.load(std::memory_order_relaxed)) throw SearchAbandoned{};
}

// `seen`: the last search started before this thread, which is not its.
void HelperPool::run(SearchThread& t, std::uint64_t seen) {
    const int index = t.index;
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || (generation_ != seen && index <= active_); });
        if (quit_) return;
        seen = generation_;
        lock.unlock();

        // A helper woken after its search has ended has nothing to do.
        if (!stopping_.load(std::memory_order_relaxed)) {
            const SearchStart& start = *start_;
            t.limits = &start.limits;
            position = start.position;
            game_ply = start.game_ply;
            std::copy(start.game_history, start.game_history + game_ply, game_history);
            const HelperRoot root{
                {start.root_moves, static_cast<std::size_t>(start.root_move_count)},
                start.restricted,
                start.tablebases};
            start.search(t, root);
        }

        publish_counts(t);
        lock.lock();
        if (--searching_ == 0) done_.notify_all();
    }
}

// When the search of `limits` that started at `start_ms` is to be abandoned.
long long stop_time(const SearchLimits& limits, long long start_ms) {
    const long long deadline = limits.per_search.deadline_ms;
    return deadline == NO_DEADLINE ? NO_DEADLINE : start_ms + deadline;
}

// Never destroyed: at the program's end its threads may still wait, and a
// static destructor would have to wake and join them.
HelperPool& pool() {
    static HelperPool* const helpers = new HelperPool;
    return *helpers;
}

// The node limits count every thread's nodes.
bool over_limit(long long limit) { return limit > NO_NODE_LIMIT && search_nodes() >= limit; }

}  // namespace

bool set_search_threads(int count) {
    const int helpers = std::clamp(count, 1, MAX_SEARCH_THREADS) - 1;
    if (helpers == pool().size()) return true;
    return pool().resize(helpers);
}

int search_threads() { return pool().size() + 1; }

SearchThread& main_search_thread() { return pool().main(); }

TranspositionTable& search_table() { return pool().table(); }

void start_helpers(const PerSearchLimits& limits, const HelperRoot& root, HelperSearch search) {
    pool().start(limits, root, search);
}

void stop_helpers() { pool().stop(); }

void wait_for_helpers() { pool().wait(); }

long long search_nodes() { return pool().main().nodes + pool().sum(&HelperCounts::nodes); }

long long search_tablebase_hits() {
    return pool().main().tablebase_hits + pool().sum(&HelperCounts::tablebase_hits);
}

void request_search_stop() { pool().request_stop(true); }

void clear_search_stop() { pool().request_stop(false); }

void start_search_clock(const SearchLimits& limits, SearchClock& clock) {
    const long long now = clock_ms();
    clock.stop_time_ms = stop_time(limits, now);
    clock.search_start_ms = now;
    clock.elapsed_ms = 0;
    pool().set_stop_time(clock.stop_time_ms);
    SearchThread& main = pool().main();
    main.nodes = 0;
    main.seldepth = 0;
}

void restart_deadline(const SearchLimits& limits, SearchClock& clock) {
    clock.stop_time_ms = stop_time(limits, clock.search_start_ms);
    pool().set_stop_time(clock.stop_time_ms);
}

void abandon_search_at_deadline(SearchThread& t) {
    // A helper leaves the clock, the limits and the input to the thread it helps.
    if (t.helper()) {
        pool().clock_test(t);
        return;
    }
    const SearchLimits& limits = *t.limits;
    if (limits.poll) limits.poll();
    if (over_limit(limits.per_search.node_limit) ||
        t.stop_requested.load(std::memory_order_relaxed) || clock_ms() >= t.clock->stop_time_ms)
        throw SearchAbandoned{};
}
