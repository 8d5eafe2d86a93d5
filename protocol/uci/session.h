// karvosel-uci's session: the program's state put back at start, and the
// command loop that hands each line to the command it names (the position,
// search, option and console modules).
#pragma once

#include "protocol/uci/input.h"
#include "protocol/uci/options.h"

// The engine at program start: keys, the start position, killers and history
// cleared, a table of `hash_mib`, the search reporting in `info` lines.
void start_uci_engine(long long hash_mib = HASH_DEFAULT_MIB);
// Carries out one line taken from the input queue (protocol/uci/input.h);
// false when the program is to end.
bool handle_uci_line(const InputLine& line);
// Carries out the lines of the input queue until `quit` or the end of the
// input; the table is released then.
void run_uci_loop();
