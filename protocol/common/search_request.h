// What a front end hands the search: the limits it fills from its own
// protocol before each search, the running search's clock, which it may
// read while the search runs, and the reporter it words its thinking
// through. The program's front end owns them; the search reads only what
// think is handed.
#pragma once

#include "search/limits.h"
#include "search/report.h"
#include "search/think.h"

extern SearchLimits search_limits;
extern SearchClock search_clock;
// All null (silent) until the front end installs its own.
extern SearchReporter search_reporter;

// A bound that a harness which must keep every search short (the fuzzers)
// puts on the limits: applied to search_limits before each search by
// think_now; null, the default, for none.
using SearchLimitsClamp = void (*)(SearchLimits& limits);
void set_search_limits_clamp(SearchLimitsClamp clamp);

// think with the records above.
const SearchResult& think_now();
