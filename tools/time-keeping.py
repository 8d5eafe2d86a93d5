#!/usr/bin/env python3
"""Whether UCI engines keep a move's time at the Hash and Threads users set.

For each setting, a fresh engine process: `uci`, the options, `isready`
(its answer timed), optionally a search, `ucinewgame` and `isready` again,
then `position startpos moves e2e4 c7c5 g1f3` and `go movetime T`; the time
from `go` to `bestmove` is printed, for each engine given, side by side.
Then a clock game: the engine plays both sides for ten moves each, every
move by `go wtime/btime/winc/binc` with the clocks as they stand, and the
most any move took of its clock share and the clock left are printed.

  python3 tools/time-keeping.py ENGINE [ENGINE...] [--busy] [--rounds N]
      [--quick]

--busy runs a two-thread job of pure arithmetic beside every measurement,
as on a shared server. Each figure is the worst of --rounds (default 1).
--quick leaves out the slowest settings (Threads 1024, Hash 12288); --only
TEXT keeps the settings whose label holds TEXT.
"""
import argparse
import contextlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from time_measure import busy_cores, clock_game, movetime_run  # noqa: E402

POSITION = "position startpos moves e2e4 c7c5 g1f3"

# (label, Hash MiB, Threads, movetime ms, search then ucinewgame first)
SETTINGS = [
    ("Threads 1, Hash 4096", 4096, 1, 100, False),
    ("Threads 1, Hash 4096", 4096, 1, 500, False),
    ("Threads 2, Hash 4096", 4096, 2, 500, False),
    ("Threads 1, Hash 12288", 12288, 1, 500, False),
    ("Threads 2, Hash 4096, search, ucinewgame", 4096, 2, 500, True),
    ("Threads 8, Hash 16", 16, 8, 500, False),
    ("Threads 64, Hash 16", 16, 64, 500, False),
    ("Threads 256, Hash 16", 16, 256, 500, False),
    ("Threads 1024, Hash 16", 16, 1024, 500, False),
]
SLOW = {"Threads 1, Hash 12288", "Threads 1024, Hash 16"}

# (label, Hash MiB, Threads, base ms, increment ms)
CLOCK_GAMES = [
    ("clock game 2 s + 20 ms, Threads 64, Hash 256", 256, 64, 2000, 20),
    ("clock game 2 s + 20 ms, Threads 4, Hash 4096", 4096, 4, 2000, 20),
]
MOVES_PER_SIDE = 10


def clock_figure(command, hash_mib, threads, base, increment):
    """The move that took most of its clock's share, and the least clock left."""
    record = clock_game(command, hash_mib, threads, base, increment, MOVES_PER_SIDE)
    ply, used, before = max(record, key=lambda move: move[1] / (move[2] / 30 + increment))
    left = [base, base]
    for move_ply, move_used, _ in record:
        left[move_ply % 2] += increment - move_used
    return f"{used} ms of {before} on move {ply // 2 + 1}", min(left)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engines", nargs="+")
    parser.add_argument("--busy", action="store_true")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", help="only the settings whose label holds this text")
    options = parser.parse_args()

    with busy_cores(2) if options.busy else contextlib.nullcontext():
        report(options)


def report(options):
    names = [os.path.basename(e) for e in options.engines]
    print(f"{'setting':52} | " + " | ".join(f"{n:>24}" for n in names))
    print("-" * 52 + "-|-" + "-|-".join("-" * 24 for _ in names))
    for label, hash_mib, threads, movetime, new_game in SETTINGS:
        if (options.quick and label in SLOW) or (options.only and options.only not in label):
            continue
        cells = []
        for command in options.engines:
            worst, ready = 0.0, 0.0
            try:
                for _ in range(options.rounds):
                    took, _, took_ready = movetime_run(command, hash_mib, threads, POSITION,
                                                       movetime, new_game)
                    worst, ready = max(worst, took / 1000), max(ready, took_ready)
                cells.append(f"{worst:6.3f} s (ready {ready:5.2f} s)")
            except (TimeoutError, RuntimeError) as fault:
                cells.append(str(fault))
        print(f"{label + f', {movetime} ms':52} | " + " | ".join(f"{c:>24}" for c in cells),
              flush=True)
    for label, hash_mib, threads, base, increment in CLOCK_GAMES:
        if options.only and options.only not in label:
            continue
        cells = []
        for command in options.engines:
            try:
                worst, left = clock_figure(command, hash_mib, threads, base, increment)
                cells.append(f"{worst}; {left} ms left")
            except (TimeoutError, RuntimeError) as fault:
                cells.append(str(fault))
        print(f"{label:52} | " + " | ".join(cells), flush=True)


if __name__ == "__main__":
    main()
