// The one way karvosel-uci reads a number from a host: a decimal integer,
// optionally signed, that is the whole word. Past what a long long holds it
// reads as the nearest value it holds, marked as such; each command then
// applies its own range to the value: `go` clamps to its limits, a spin
// option refuses a value outside its range (or clamps, for the options
// whose hosts send ratings from a scale of their own).
#pragma once

#include <string>

enum class IntegerRead {
    NUMBER,        // the value as written
    BEYOND_RANGE,  // too large or too small: the nearest value held
    NOT_A_NUMBER,  // nothing read
};

IntegerRead read_integer(const std::string& word, long long* value);
