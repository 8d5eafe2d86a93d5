// What karvosel-uci writes: whole lines through the writer both programs
// share, and the words it sends the host outside the protocol's replies.
#pragma once

#include <string>

#include "protocol/common/output.h"

// "info string TEXT".
void send_info_string(const std::string& text);
