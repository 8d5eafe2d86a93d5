#include "protocol/uci/integer.h"

#include <cerrno>
#include <cstdlib>

IntegerRead read_integer(const std::string& word, long long* value) {
    if (word.empty()) return IntegerRead::NOT_A_NUMBER;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0') return IntegerRead::NOT_A_NUMBER;
    *value = n;  // strtoll gives the nearest value held when the word is beyond it
    return errno == ERANGE ? IntegerRead::BEYOND_RANGE : IntegerRead::NUMBER;
}
