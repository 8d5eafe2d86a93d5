/*
 * Holds the shared search records and runs a search on them, applying the optional clamp first.
 */
#include "protocol/common/search_request.h"

SearchLimits search_limits;
SearchClock search_clock;
SearchReporter search_reporter = {};

namespace {

SearchLimitsClamp limits_clamp = nullptr;

}  // namespace

void set_search_limits_clamp(SearchLimitsClamp clamp) { limits_clamp = clamp; }

const SearchResult& think_now() {
    // The clamp edits search_limits in place, so its bound is still there after the search.
    if (limits_clamp) limits_clamp(search_limits);
    return think(search_limits, search_clock, search_reporter);
}
