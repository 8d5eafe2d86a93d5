#!/usr/bin/env python3
"""karvosel-uci keeps a move's time at the Hash and Threads users set: a
large table's first move, as many threads as 256 on a machine of two cores
(also with another job keeping both cores busy), a search after
`ucinewgame`, and a clock game at 64 threads in which no move takes more
than the engine's own budget for it. Bounds leave room for a loaded test
machine; tools/time-keeping.py prints the figures themselves.

    time_keeping.py --engine build/protocol/uci/karvosel-uci
"""
import argparse
import contextlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
from time_measure import busy_cores, clock_game, movetime_run  # noqa: E402

POSITION = "position startpos moves e2e4 c7c5 g1f3"

# (Hash MiB, Threads, movetime ms, most ms from go to bestmove, busy, new game first)
MOVETIME_CASES = [
    (2048, 1, 200, 300, False, False),
    (2048, 2, 200, 300, False, True),
    (16, 8, 300, 400, False, False),
    (16, 64, 300, 450, False, False),
    (16, 64, 300, 500, True, False),
    (16, 256, 300, 600, False, False),
    (16, 256, 300, 700, True, False),
]
# The hard budget of a move on the clock: 2.5 shares of the clock spread
# over 30 moves with the increment (protocol/uci/move_time).
HARD_SHARES = 2.5
CLOCK_SLACK_MS = 120


def clock_game_faults(command, hash_mib, threads, base, increment, moves_per_side):
    """Faults of a game against itself on a clock: a move over its budget, a flag."""
    faults = []
    for ply, used, before in clock_game(command, hash_mib, threads, base, increment,
                                        moves_per_side):
        budget = HARD_SHARES * (before / 30 + increment)
        if used > budget + CLOCK_SLACK_MS:
            faults.append(f"ply {ply + 1}: {used} ms, budget {budget:.0f} ms")
        if before + increment - used <= 0:
            faults.append(f"ply {ply + 1}: out of time")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", required=True)
    args = parser.parse_args()
    failures = 0
    for hash_mib, threads, movetime, bound, busy, new_game in MOVETIME_CASES:
        with busy_cores(2) if busy else contextlib.nullcontext():
            took, move, _ = movetime_run(args.engine, hash_mib, threads, POSITION, movetime,
                                         new_game)
        ok, what = took <= bound and move != "0000", f"{took:.0f} ms, {move}"
        label = (f"Hash {hash_mib} Threads {threads} movetime {movetime}"
                 f"{' busy' if busy else ''}{' after ucinewgame' if new_game else ''}")
        print(f"{'ok  ' if ok else 'FAIL'} {label}: {what} (at most {bound} ms)", flush=True)
        failures += not ok
    faults = clock_game_faults(args.engine, 256, 64, 2000, 20, 10)
    print(f"{'ok  ' if not faults else 'FAIL'} clock game 2 s + 20 ms, Threads 64, Hash 256"
          + "".join(f"\n     {fault}" for fault in faults), flush=True)
    failures += bool(faults)
    print(f"{len(MOVETIME_CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
