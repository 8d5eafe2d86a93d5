/*
 * Holds the engine's UCI options as one table of name, type, default, range and setter, announced
 * at `uci` in table order and searched by setoption. command_setoption gathers the name and value
 * words and matches the name regardless of case. set_option then checks the value by the option's
 * type before calling the setter. Setters write into uci_options, the search's hash table, its
 * threads or the tablebase settings. reset_options restores every default and reapplies hash,
 * threads and tables, and playing_elo derives the playing strength from these settings.
 */
#include "protocol/uci/options.h"

#include <cctype>
#include <sstream>

#include "protocol/uci/integer.h"
#include "protocol/uci/output.h"
#include "protocol/uci/strength.h"
#include "search/tablebase.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"

// Written only by the setters and reset_options; the search reads it.
UciOptions uci_options;

namespace {

using Option = UciOption;

// The size is set first and the table allocated after it; zero entries means the allocation
// failed, and the search carries on with no table.
void set_hash_size(long long mib) {
    search_table().set_size(tt_exponent_for_mib(mib));
    if (search_table().allocate().entries == 0)
        send_info_string("not enough memory for the hash table; searching without one");
}

// The helper threads start now rather than at the next `go`, whose clock
// would pay for them.
void set_threads(long long count) {
    // A false result means fewer threads started than asked for; the message gives the count
    // actually running.
    if (!set_search_threads(static_cast<int>(count)))
        send_info_string("Threads: the system started only " + std::to_string(search_threads()) +
                         " threads");
}

// Loads the tables of SyzygyPath and says what it found: the folders that are
// not there, the table files left out as damaged, then the tables, none
// included.
void set_syzygy_path(const std::string& path) {
    // Each list of the load is reported in turn, then one summary line with the table counts.
    const TablebaseLoad load = tablebase_load(path);
    for (const std::string& folder : load.missing_folders)
        send_info_string("SyzygyPath: no folder " + folder);
    for (const std::string& folder : load.not_folders)
        send_info_string("SyzygyPath: " + folder + " is not a folder");
    for (const std::string& file : load.damaged_files)
        send_info_string("Syzygy table " + file + " is damaged; left out");
    std::string found = "Syzygy tables: " + std::to_string(load.wdl_tables) + " WDL and " +
                        std::to_string(load.dtz_tables) + " DTZ found";
    // A positive largest piece count means tables are usable; WDL tables that cannot be read mean
    // a big-endian machine.
    if (load.largest > 0)
        found += ", up to " + std::to_string(load.largest) + " pieces";
    else if (!load.readable && load.wdl_tables > 0)
        found += ", not read on a big-endian machine; searching without tables";
    else
        found += "; searching without tables";
    send_info_string(found);
}

// In the order of the `uci` reply.
constexpr TablebaseSettings TABLEBASE_DEFAULTS{};
// Only UCI_Elo has clamps set, so only its out-of-range values are moved into range rather than
// refused. Ponder and UCI_Opponent have setters that do nothing. String options use set_text, so
// their numeric setter is null.
Option options[] = {
    {"Hash", OptionType::SPIN, HASH_DEFAULT_MIB, HASH_MIN_MIB, HASH_MAX_MIB, false, set_hash_size},
    {"Clear Hash", OptionType::BUTTON, 0, 0, 0, false, [](long long) { search_table().clear(); }},
    {"Threads", OptionType::SPIN, THREADS_DEFAULT, 1, THREADS_MAX, false, set_threads},
    {"Move Overhead", OptionType::SPIN, MOVE_OVERHEAD_DEFAULT_MS, 0, MOVE_OVERHEAD_MAX_MS, false,
     [](long long ms) { uci_options.move_overhead_ms = static_cast<int>(ms); }},
    // Declared so that hosts offer pondering; the host decides when to ponder
    // (`go ponder`), so the value changes nothing here.
    {"Ponder", OptionType::CHECK, 0, 0, 1, false, [](long long) {}},
    {"MultiPV", OptionType::SPIN, MULTIPV_DEFAULT, 1, MAX_MULTIPV, false,
     [](long long lines) { uci_options.multipv = static_cast<int>(lines); }},
    {"UCI_LimitStrength", OptionType::CHECK, 0, 0, 1, false,
     [](long long on) { uci_options.limit_strength = on != 0; }},
    {"UCI_Elo", OptionType::SPIN, ELO_MAX, ELO_MIN, ELO_MAX, true,
     [](long long elo) { uci_options.elo = static_cast<int>(elo); }},
    {"Skill Level", OptionType::SPIN, SKILL_LEVEL_MAX, 0, SKILL_LEVEL_MAX, false,
     [](long long skill) { uci_options.skill_level = static_cast<int>(skill); }},
    {"SyzygyPath", OptionType::STRING, 0, 0, 0, false, nullptr, SYZYGY_PATH_DEFAULT,
     set_syzygy_path},
    {"SyzygyProbeDepth", OptionType::SPIN, TABLEBASE_DEFAULTS.probe_depth, 1,
     SYZYGY_PROBE_DEPTH_MAX, false,
     [](long long depth) { tablebase_settings.probe_depth = static_cast<int>(depth); }},
    {"Syzygy50MoveRule", OptionType::CHECK, TABLEBASE_DEFAULTS.rule50, 0, 1, false,
     [](long long on) { tablebase_settings.rule50 = on != 0; }},
    {"SyzygyProbeLimit", OptionType::SPIN, TABLEBASE_DEFAULTS.probe_limit, 0, TB_MAX_PIECES, false,
     [](long long pieces) { tablebase_settings.probe_limit = static_cast<int>(pieces); }},
    {"UCI_Chess960", OptionType::CHECK, 0, 0, 1, false,
     [](long long on) { uci_options.chess960 = on != 0; }},
    {"UCI_ShowWDL", OptionType::CHECK, 0, 0, 1, false,
     [](long long on) { uci_options.show_wdl = on != 0; }},
    {"UCI_AnalyseMode", OptionType::CHECK, 0, 0, 1, false,
     [](long long on) { uci_options.analyse_mode = on != 0; }},
    // Tournament managers name the opponent; the engine plays everyone alike.
    {"UCI_Opponent", OptionType::STRING, 0, 0, 0, false, nullptr, OPPONENT_DEFAULT,
     [](const std::string&) {}},
};

// Converted through unsigned char so that bytes above 127 do not reach tolower as negative values.
std::string lower_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips only blanks and tabs at both ends; a value of blanks alone becomes empty.
std::string trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

void set_option(const Option& option, const std::string& value) {
    const std::string name = option.name;
    switch (option.type) {
        case OptionType::BUTTON:
            option.set(0);
            return;
        case OptionType::STRING:
            option.set_text(value);
            return;
        // Accepts true or false in any letter case; any other value is refused and the setter is
        // not called.
        case OptionType::CHECK: {
            const std::string word = lower_case(value);
            if (word != "true" && word != "false") {
                send_info_string("setoption " + name + ": true or false expected, not '" + value +
                                 "'");
                return;
            }
            option.set(word == "true");
            return;
        }
        case OptionType::SPIN: {
            long long number = 0;
            // A number beyond what a long long holds still counts as read. It arrives as the
            // nearest value held, which lies outside every range, so it is clamped or refused like
            // any other out-of-range value.
            const bool read = read_integer(value, &number) != IntegerRead::NOT_A_NUMBER;
            const bool in_range = read && number >= option.min && number <= option.max;
            // For a clamping option, a value below min is set to min and one above max to max,
            // with a message naming the value used. A word that is not a number is refused even
            // here.
            if (read && !in_range && option.clamps) {
                number = number < option.min ? option.min : option.max;
                send_info_string("setoption " + name + ": " + value + " is outside " +
                                 std::to_string(option.min) + " to " + std::to_string(option.max) +
                                 "; " + std::to_string(number) + " is used");
            } else if (!in_range) {
                send_info_string("setoption " + name + ": a number from " +
                                 std::to_string(option.min) + " to " + std::to_string(option.max) +
                                 " expected, not '" + value + "'");
                return;
            }
            option.set(number);
            return;
        }
    }
}

}  // namespace

std::span<UciOption> uci_option_table() { return options; }

// Analyse mode always plays at full strength. Otherwise UCI_LimitStrength's Elo comes first, then
// a Skill Level below its maximum converted to an Elo. No value means full strength.
std::optional<int> playing_elo() {
    if (uci_options.analyse_mode) return std::nullopt;
    if (uci_options.limit_strength) return uci_options.elo;
    if (uci_options.skill_level < SKILL_LEVEL_MAX)
        return elo_of_skill_level(uci_options.skill_level, SKILL_LEVEL_MAX);
    return std::nullopt;
}

// The options struct is reset before threads and hash are reapplied. The tablebase settings return
// to their defaults and tables are loaded from an empty path.
void reset_options(long long hash_mib) {
    uci_options = UciOptions{};
    set_threads(THREADS_DEFAULT);
    set_hash_size(hash_mib);
    tablebase_settings = TablebaseSettings{};
    tablebase_load("");
}

// Lines follow the table's order; a check option's default is true when default_value is nonzero.
void send_option_lines() {
    for (const Option& option : options) {
        std::string line = std::string("option name ") + option.name + " type ";
        switch (option.type) {
            case OptionType::SPIN:
                line += "spin default " + std::to_string(option.default_value) + " min " +
                        std::to_string(option.min) + " max " + std::to_string(option.max);
                break;
            case OptionType::CHECK:
                line += option.default_value ? "check default true" : "check default false";
                break;
            case OptionType::BUTTON:
                line += "button";
                break;
            case OptionType::STRING:
                line += std::string("string default ") + option.default_text;
                break;
        }
        send_line(line);
    }
}

// Reports the files that tablebase_take_dropped returns.
void send_dropped_tables() {
    for (const std::string& file : tablebase_take_dropped())
        send_info_string("Syzygy table " + file + " is damaged; dropped");
}

// Name words are joined with single blanks until the first word `value`; any later `value` word is
// part of the value. For `name SyzygyPath value /a  b`, a spin or check option would get the
// joined `/a b`. A string option takes `/a  b` from value_start, its two blanks kept.
void command_setoption(const std::string& arguments) {
    std::istringstream words(arguments);
    std::string word;
    std::string name;
    std::string value;
    bool in_value = false;
    // Where the value's text starts: a string option takes it as it stands,
    // blanks within it included.
    std::size_t value_start = arguments.size();
    words >> word;
    if (word != "name") {
        send_info_string("setoption: name expected");
        return;
    }
    while (words >> word) {
        if (!in_value && word == "value") {
            in_value = true;
            // tellg after reading `value` points just past it. At the end of the text it is -1, so
            // value_start stays at the end and a string option gets an empty value.
            if (words.tellg() >= 0) value_start = static_cast<std::size_t>(words.tellg());
            continue;
        }
        std::string& target = in_value ? value : name;
        target += (target.empty() ? "" : " ") + word;
    }
    // The first option whose name matches regardless of case is set.
    for (const Option& option : options) {
        if (lower_case(option.name) == lower_case(name)) {
            set_option(option, option.type == OptionType::STRING
                                   ? trimmed(arguments.substr(value_start))
                                   : value);
            return;
        }
    }
    send_info_string("setoption: no option named '" + name + "'");
}
