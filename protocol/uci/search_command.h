// karvosel-uci's searches: `go` with the limits it fills and the time it
// gives the move, pondering, `stop` and the other input heard while the
// search runs, the choice of the move and `go perft`.
#pragma once

#include <string>

// For harnesses that must run every input the same way (the fuzzer): with
// uci_ignore_clock set, the clock and movetime of `go` are read and checked,
// but only node limits and the depth end a search.
extern bool uci_ignore_clock;

// The search reports in `info` lines and answers the input at its clock tests.
void install_search_hooks();
// No search under way (program start).
void reset_search_command();
// Carries out a `go`; returns the line that ended the wait of a search until
// `stop`, to be carried out next unless it was `stop` itself; empty for none.
std::string command_go(const std::string& arguments);
