#include "board/checks.h"

#ifdef KARVOSEL_CHECKS

#include <cstdio>
#include <cstdlib>

void check_failed(const char* what, const char* where, const char* file, int line) {
    std::fflush(stdout);
    std::fprintf(stderr, "karvosel: check failed in %s: %s (%s:%d)\n", where, what, file, line);
    std::abort();
}

#endif
