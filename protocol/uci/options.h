// karvosel-uci's options: the table that the `uci` reply declares and
// `setoption` sets, and the values in force.
#pragma once

#include <optional>
#include <string>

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
// threaded build, as many as the page's pool of Workers (engine-worker.js).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int THREADS_MAX = 1;
#elif defined(__EMSCRIPTEN__)
constexpr int THREADS_MAX = 16;
#else
constexpr int THREADS_MAX = 1024;
#endif

// Skill Level: 0 the weakest level, SKILL_LEVEL_MAX full strength.
constexpr int SKILL_LEVEL_MAX = 20;

struct UciOptions {
    int move_overhead_ms = MOVE_OVERHEAD_DEFAULT_MS;
    int multipv = 1;
    int threads = 1;  // the threads a search uses, at most uci_threads_ceiling
    bool limit_strength = false;
    int elo = 0;  // set from the option table's default
    int skill_level = SKILL_LEVEL_MAX;
    // A host analysing rather than playing: no strength limit then.
    bool analyse_mode = false;
    // Chess960: FEN castling fields as Shredder-FEN or X-FEN, castling written
    // as the king taking its own rook.
    bool chess960 = false;
    // Whether info lines with a score give its win, draw and loss figures.
    bool show_wdl = false;
};
extern UciOptions uci_options;

// Harnesses that must stay within bounds (the fuzzer) refuse Hash values
// above this, as those above HASH_MAX_MIB.
extern long long uci_hash_ceiling_mib;
// Searches use no more threads than this whatever Threads says: harnesses
// whose output must repeat (the fuzzer) set 1.
extern int uci_threads_ceiling;
// `go perft` counts no deeper than this: harnesses that must keep every
// command short (the fuzzer) set a small depth.
extern int uci_perft_depth_ceiling;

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
