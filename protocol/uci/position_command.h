// karvosel-uci's `position` command: the position the host names set up in
// the game, with the moves that follow it.
#pragma once

#include <string>

// position startpos | fen FEN [moves MOVE...]
void command_position(const std::string& arguments);
// Forgets the positions set up before (program start): a refused `position`
// brings back the start.
void reset_position_command();
