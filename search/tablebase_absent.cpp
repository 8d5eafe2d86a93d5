// The tablebase module of the web page's engine: a page has no table files
// to read, so it is built without the prober. Every table path loads no
// table, and the search never probes; the rest of the engine is the same.
#include "search/tablebase.h"

TablebaseSettings tablebase_settings;

TablebaseLoad tablebase_load(const std::string&) { return {}; }

std::vector<std::string> tablebase_take_dropped() { return {}; }

int tablebase_pieces() { return 0; }

TablebaseRoot tablebase_start_search(Move*, int*) { return {}; }

int tablebase_root_score(const TablebaseRoot&, int score) { return score; }

std::optional<int> tablebase_probe(int) { return std::nullopt; }
