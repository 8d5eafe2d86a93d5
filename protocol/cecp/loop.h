// The program's one loop: the engine moves when it is its turn, otherwise one
// command line is read and carried out.
#pragma once

// Tells whether the input has ended for good, without reading it; while it
// is set, a search of the engine's own turn that sees the input end is
// abandoned and the loop ends as at `quit`, printing no move. None is set at
// start (harnesses feed lines of their own); the program sets the platform's.
using InputEndTest = bool (*)();
void set_input_end_test(InputEndTest test);

// Start-up after the table has been sized and standard output made
// unbuffered: banner, new game, keys, table, the list of ply 0, the clock
// settings; the engine plays black. Puts every piece of state the loop uses
// to its value at program start.
void start_engine();
// Runs the loop until `quit` or the end of input, or until the input ends
// while the engine searches; the table is released then.
void run_loop();
