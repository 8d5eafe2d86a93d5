// karvosel-uci's options: the table that the `uci` reply declares and
// `setoption` sets, and the values in force.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "protocol/uci/strength.h"
#include "search/threads.h"

// The Hash option, in mebibytes: its default gives the other front end's
// default table of 2^20 entries of 12 bytes; its maximum, the largest table.
constexpr int HASH_DEFAULT_MIB = 12;
constexpr int HASH_MIN_MIB = 1;
constexpr int HASH_MAX_MIB = 12288;
constexpr int MOVE_OVERHEAD_DEFAULT_MS = 10;
constexpr int MOVE_OVERHEAD_MAX_MS = 5000;
// SyzygyPath's default: no tables.
constexpr const char* SYZYGY_PATH_DEFAULT = "<empty>";
constexpr int SYZYGY_PROBE_DEPTH_MAX = 100;
// UCI_Opponent's default: no one named.
constexpr const char* OPPONENT_DEFAULT = "<empty>";
// Threads: the browser's one-thread build has no threads to start; its
// threaded build, as many as the page's pool of Workers (engine-worker.js);
// elsewhere, as many as the search's pool takes. By default the search is
// the caller's alone.
constexpr int THREADS_DEFAULT = 1;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int THREADS_MAX = 1;
#elif defined(__EMSCRIPTEN__)
constexpr int THREADS_MAX = 16;
#else
constexpr int THREADS_MAX = MAX_SEARCH_THREADS;
#endif

// Skill Level: 0 the weakest level, SKILL_LEVEL_MAX full strength.
constexpr int SKILL_LEVEL_MAX = 20;
constexpr int MULTIPV_DEFAULT = 1;

struct UciOptions {
    int move_overhead_ms = MOVE_OVERHEAD_DEFAULT_MS;
    int multipv = MULTIPV_DEFAULT;
    bool limit_strength = false;
    int elo = ELO_MAX;
    int skill_level = SKILL_LEVEL_MAX;
    // A host analysing rather than playing: no strength limit then.
    bool analyse_mode = false;
    // Chess960: FEN castling fields as Shredder-FEN or X-FEN, castling written
    // as the king taking its own rook.
    bool chess960 = false;
    // Whether info lines with a score give its win, draw and loss figures.
    bool show_wdl = false;
};
// The values in force of the options that the front end reads; the others
// live where they act: Hash is the table's size, Threads the search pool's
// (search_threads()), the Syzygy options the tablebases' settings.
extern UciOptions uci_options;

enum class OptionType { SPIN, CHECK, BUTTON, STRING };

// One option as declared to the host: its whole range and what setting it
// does. A spin value outside min..max is refused, or clamped with a word to
// the host where `clamps` is set. A string option has its default text and
// takes the value's text as it stands in the command.
struct UciOption {
    const char* name;
    OptionType type;
    long long default_value;
    long long min;
    long long max;
    bool clamps;
    void (*set)(long long value);
    const char* default_text = nullptr;
    void (*set_text)(const std::string& text) = nullptr;
};

// The option table, in the order of the `uci` reply. Harnesses that must stay
// within bounds (the fuzzer) narrow a row's range before the engine starts.
std::span<UciOption> uci_option_table();

// The rating of the level the engine plays at, or nothing at full strength:
// UCI_Elo while UCI_LimitStrength is on, else Skill Level's below its
// maximum; never while the host analyses (UCI_AnalyseMode).
std::optional<int> playing_elo();

// Every option at its default, and a table of `hash_mib`.
void reset_options(long long hash_mib);
// The `option` lines of the reply to `uci`, one per option.
void send_option_lines();
// setoption name NAME [value VALUE], names compared without regard to case.
void command_setoption(const std::string& arguments);
// Names, once each, the Syzygy table files that the last search's probes
// found damaged and dropped: "info string Syzygy table KQvK.rtbw is damaged;
// dropped".
void send_dropped_tables();
