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
import multiprocessing
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
from engine_pipe import EnginePipe  # noqa: E402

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
# over 30 moves with the increment (protocol/uci/timeman).
HARD_SHARES = 2.5
CLOCK_SLACK_MS = 120


def spin(_):
    x = 0
    while True:
        x = (x * 1103515245 + 12345) % 2147483648


def engine_with(command, hash_mib, threads):
    engine = EnginePipe([command])
    engine.send("uci")
    engine.wait_for("uciok", timeout=30)
    engine.send(f"setoption name Hash value {hash_mib}")
    engine.send(f"setoption name Threads value {threads}")
    engine.send("isready")
    engine.wait_for("readyok", timeout=60)
    return engine


def timed_go(engine, go):
    start = time.monotonic()
    engine.send(go)
    best = engine.wait_for("bestmove", timeout=30)[-1].split()
    return (time.monotonic() - start) * 1000, best[1]


def movetime_case(command, hash_mib, threads, movetime, bound, new_game):
    engine = engine_with(command, hash_mib, threads)
    try:
        if new_game:
            engine.send(POSITION)
            timed_go(engine, f"go movetime {movetime}")
            engine.send("ucinewgame")
            engine.send("isready")
            engine.wait_for("readyok", timeout=60)
        engine.send(POSITION)
        took, move = timed_go(engine, f"go movetime {movetime}")
    finally:
        engine.quit(timeout=30)
    return took <= bound and move != "0000", f"{took:.0f} ms, {move}"


def clock_game(command, hash_mib, threads, base, increment, moves_per_side):
    """Faults of a game against itself on a clock: a move over its budget, a flag."""
    engine = engine_with(command, hash_mib, threads)
    clocks, moves, faults = [base, base], [], []
    try:
        engine.send("ucinewgame")
        for ply in range(2 * moves_per_side):
            side = ply % 2
            engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
            took, move = timed_go(
                engine, f"go wtime {clocks[0]} btime {clocks[1]} winc {increment} binc {increment}")
            budget = HARD_SHARES * (clocks[side] / 30 + increment)
            if took > budget + CLOCK_SLACK_MS:
                faults.append(f"ply {ply + 1}: {took:.0f} ms, budget {budget:.0f} ms")
            clocks[side] += increment - round(took)
            if clocks[side] <= 0:
                faults.append(f"ply {ply + 1}: out of time")
                break
            if move == "0000":
                break
            moves.append(move)
    finally:
        engine.quit(timeout=30)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", required=True)
    args = parser.parse_args()
    failures = 0
    for hash_mib, threads, movetime, bound, busy, new_game in MOVETIME_CASES:
        spinners = []
        if busy:
            spinners = [multiprocessing.Process(target=spin, args=(i,), daemon=True)
                        for i in range(2)]
            for spinner in spinners:
                spinner.start()
        try:
            ok, what = movetime_case(args.engine, hash_mib, threads, movetime, bound, new_game)
        finally:
            for spinner in spinners:
                spinner.kill()
        label = (f"Hash {hash_mib} Threads {threads} movetime {movetime}"
                 f"{' busy' if busy else ''}{' after ucinewgame' if new_game else ''}")
        print(f"{'ok  ' if ok else 'FAIL'} {label}: {what} (at most {bound} ms)", flush=True)
        failures += not ok
    faults = clock_game(args.engine, 256, 64, 2000, 20, 10)
    print(f"{'ok  ' if not faults else 'FAIL'} clock game 2 s + 20 ms, Threads 64, Hash 256"
          + "".join(f"\n     {fault}" for fault in faults), flush=True)
    failures += bool(faults)
    print(f"{len(MOVETIME_CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
