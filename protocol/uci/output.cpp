/*
 * Sends the host free text as one whole "info string" line through the shared writer.
 */
#include "protocol/uci/output.h"

void send_info_string(const std::string& text) { send_line("info string " + text); }
