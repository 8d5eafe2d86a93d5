/*
 * Writes whole lines to standard output, flushing after each, and builds printf-style strings and
 * move text for them.
 */
#include "protocol/common/output.h"

#include <cstdarg>
#include <cstdio>

void send_line(const std::string& line) {
    const std::string whole = line + '\n';
    std::fwrite(whole.data(), 1, whole.size(), stdout);
    std::fflush(stdout);
}

std::string formatted(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    // The first call, given a null buffer, only measures the text. It uses up `arguments`, so the
    // second call needs the copy.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // A negative length, which means a format error, gives an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The size passed includes the terminator that vsnprintf writes into the slot after size().
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string move_string(Move move, CastlingText castling) {
    char text[MOVE_TEXT_SIZE];
    format_move(move, text, castling);
    return text;
}
