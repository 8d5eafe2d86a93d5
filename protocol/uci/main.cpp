// karvosel-uci [bench [HASH [THREADS [DEPTH [FENFILE]]]]]: the Karvosel
// engine speaking the Universal Chess Interface on standard input and output,
// or with `bench` the bench of karvosel-bench, for testing frameworks that
// read its last line.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/types.h"
#include "platform/platform.h"
#include "protocol/uci/input.h"
#include "protocol/uci/options.h"
#include "protocol/uci/session.h"
#include "search/bench.h"
#include "search/tt.h"

// A number as written: decimal digits alone, within [low, high]; false else.
static bool number_argument(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text, &end, 10);
    return std::isdigit(static_cast<unsigned char>(text[0])) && *end == '\0' && errno != ERANGE &&
           *value >= low && *value <= high;
}

static int bench_usage() {
    std::fprintf(stderr,
                 "usage: karvosel-uci bench [HASH [THREADS [DEPTH [FENFILE]]]]\n"
                 "  HASH MiB 1 to %d (default %d), THREADS 1 to %d (default 1),\n"
                 "  DEPTH 1 to %d (default %d), FENFILE a file of positions or default\n",
                 HASH_MAX_MIB, HASH_DEFAULT_MIB, THREADS_MAX, MAX_PLY - 1, BENCH_DEFAULT_DEPTH);
    return 2;
}

// The words `bench [HASH [THREADS [DEPTH [FENFILE]]]]` in argv, in the order
// engines take them: the bench's total as the last line, "N nodes M nps", the
// signature at the defaults; exit status 2 on bad arguments.
static int run_bench(int argc, char** argv) {
    long hash = HASH_DEFAULT_MIB;
    long threads = 1;
    long depth = BENCH_DEFAULT_DEPTH;
    std::vector<BenchPosition> positions = bench_built_in_positions();
    if (argc > 5 || (argc > 1 && !number_argument(argv[1], HASH_MIN_MIB, HASH_MAX_MIB, &hash)) ||
        (argc > 2 && !number_argument(argv[2], 1, THREADS_MAX, &threads)) ||
        (argc > 3 && !number_argument(argv[3], 1, MAX_PLY - 1, &depth)))
        return bench_usage();
    if (argc > 4 && std::strcmp(argv[4], "default") != 0 &&
        !bench_read_positions(argv[4], &positions)) {
        std::fprintf(stderr, "cannot read %s\n", argv[4]);
        return 2;
    }
    const BenchRun run = bench_run(positions, {.depth = static_cast<int>(depth),
                                               .tt_exponent = tt_exponent_for_mib(hash),
                                               .threads = static_cast<int>(threads)});
    if (!run.failure.empty()) {
        std::fprintf(stderr, "%s\n", run.failure.c_str());
        return 1;
    }
    std::printf("%lld nodes %lld nps\n", run.total_nodes, run.nodes_per_second);
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) return run_bench(argc - 1, argv + 1);
    // A terminal's interrupt, or a host's meant for another program of its
    // process group, does not end the engine: `quit` and the end of input do.
    platform_ignore_interrupt();
    platform_prepare_console();
    start_uci_engine();
    start_input_thread();
    run_uci_loop();
    std::fflush(stdout);
    return 0;
}
