/*
 * Parses the words of a UCI `go` into a GoLimits record. These are flags, a list of search moves,
 * and number words, each clamped to its range by a table and stored by name. A fault is added to
 * the complaints string and parsing goes on with the next word. searches_until_stopped then
 * decides from the record whether the search runs until it is told to stop.
 */
#include "protocol/uci/go_command.h"

#include <climits>
#include <cstring>
#include <sstream>

#include "protocol/uci/integer.h"

namespace {

// A number word of `go`, clamped to [low, high].
bool read_clamped(const std::string& word, long long low, long long high, long long* value) {
    long long n = 0;
    // Only NOT_A_NUMBER rejects the word; any other result is accepted, and the value read is
    // clamped.
    if (read_integer(word, &n) == IntegerRead::NOT_A_NUMBER) return false;
    *value = n < low ? low : n > high ? high : n;
    return true;
}

// The go words that take one number, with the range kept and where it goes.
struct NumberWord {
    const char* word;
    long long low;
    long long high;
};

constexpr long long MAX_MS = LLONG_MAX / 4;

// wtime and btime may arrive negative, and store floors them to 0; increments start at 0.
constexpr NumberWord number_words[] = {
    {"wtime", LLONG_MIN / 4, MAX_MS},
    {"btime", LLONG_MIN / 4, MAX_MS},
    {"winc", 0, MAX_MS},
    {"binc", 0, MAX_MS},
    {"movestogo", 0, INT_MAX},
    {"movetime", 0, MAX_MS},
    {"depth", 0, INT_MAX},
    {"nodes", 0, LLONG_MAX},
    {"mate", 0, INT_MAX},
};

void store(GoLimits* limits, const char* word, long long value) {
    // A negative clock is stored as 0, not left at NO_CLOCK (-1), so an overdrawn clock still
    // counts as a limit.
    if (!std::strcmp(word, "wtime")) limits->time_ms[WHITE] = value < 0 ? 0 : value;
    if (!std::strcmp(word, "btime")) limits->time_ms[BLACK] = value < 0 ? 0 : value;
    if (!std::strcmp(word, "winc")) limits->increment_ms[WHITE] = value;
    if (!std::strcmp(word, "binc")) limits->increment_ms[BLACK] = value;
    // movestogo, depth and mate are clamped to at most INT_MAX, so the narrowing keeps their
    // value.
    if (!std::strcmp(word, "movestogo")) limits->moves_to_go = static_cast<int>(value);
    if (!std::strcmp(word, "movetime")) limits->move_time_ms = value;
    if (!std::strcmp(word, "depth")) limits->depth = static_cast<int>(value);
    if (!std::strcmp(word, "nodes")) limits->nodes = value;
    if (!std::strcmp(word, "mate")) limits->mate = static_cast<int>(value);
}

bool is_go_word(const std::string& word) {
    for (const NumberWord& number : number_words)
        if (word == number.word) return true;
    // These three take no number but still end a searchmoves list.
    return word == "infinite" || word == "ponder" || word == "searchmoves";
}

}  // namespace

GoLimits parse_go(const std::string& arguments, std::string* complaints) {
    GoLimits limits;
    std::istringstream words(arguments);
    std::string word;
    // The parser keeps one word of lookahead in `word`; have_next says whether it holds one.
    bool have_next = static_cast<bool>(words >> word);
    while (have_next) {
        const std::string current = word;
        // For "wtime 1000 depth 5", current is "wtime" and word is now "1000".
        have_next = static_cast<bool>(words >> word);
        if (current == "infinite") {
            limits.infinite = true;
            continue;
        }
        if (current == "ponder") {
            limits.ponder = true;
            continue;
        }
        if (current == "searchmoves") {
            // The moves run up to the next go word.
            while (have_next && !is_go_word(word)) {
                limits.search_moves.push_back(word);
                have_next = static_cast<bool>(words >> word);
            }
            continue;
        }
        const NumberWord* number = nullptr;
        for (const NumberWord& candidate : number_words)
            if (current == candidate.word) number = &candidate;
        if (number == nullptr) {
            *complaints += "go: unknown word " + current + "\n";
            continue;
        }
        long long value = 0;
        // A value that is not a number is not consumed and is read next as a word of its own. So
        // "depth wtime 100" complains about depth, then stores wtime 100.
        if (!have_next || !read_clamped(word, number->low, number->high, &value)) {
            *complaints += "go " + current + ": a number must follow\n";
            continue;
        }
        // Only now is the number consumed.
        have_next = static_cast<bool>(words >> word);
        // 0 means no mate limit in GoLimits, so "mate 0" is refused instead of silently dropped.
        if (current == "mate" && value == 0) {
            *complaints += "go mate: a number of moves from 1 up must follow\n";
            continue;
        }
        store(&limits, number->word, value);
    }
    return limits;
}

bool searches_until_stopped(const GoLimits& limits) {
    if (limits.infinite || limits.ponder) return true;
    // moves_to_go and the increments alone set no limit, so "go winc 100" still searches until
    // stopped.
    return limits.time_ms[WHITE] == NO_CLOCK && limits.time_ms[BLACK] == NO_CLOCK &&
           limits.move_time_ms == 0 && limits.depth == 0 && limits.nodes == 0 && limits.mate == 0;
}
