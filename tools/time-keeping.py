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
import multiprocessing
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_pipe import EnginePipe  # noqa: E402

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


def spin(_):
    """A busy core: arithmetic until killed."""
    x = 0
    while True:
        x = (x * 1103515245 + 12345) % 2147483648


def start_engine(command, hash_mib, threads):
    """An engine with the options set and `isready` answered; the time that took."""
    engine = EnginePipe([command], stderr=subprocess.DEVNULL)
    engine.send("uci")
    engine.wait_for("uciok", timeout=30)
    engine.send(f"setoption name Hash value {hash_mib}")
    engine.send(f"setoption name Threads value {threads}")
    start = time.monotonic()
    engine.send("isready")
    engine.wait_for("readyok", timeout=120)
    return engine, time.monotonic() - start


def timed_go(engine, go, timeout=30):
    """The seconds from `go` to `bestmove`, and the move."""
    start = time.monotonic()
    engine.send(go)
    line = engine.wait_for("bestmove", timeout=timeout)[-1]
    return time.monotonic() - start, line.split()[1]


def movetime_figure(command, hash_mib, threads, movetime, new_game_first):
    engine, ready = start_engine(command, hash_mib, threads)
    try:
        if new_game_first:
            engine.send(POSITION)
            timed_go(engine, f"go movetime {movetime}")
            engine.send("ucinewgame")
            start = time.monotonic()
            engine.send("isready")
            engine.wait_for("readyok", timeout=120)
            ready = time.monotonic() - start
        engine.send(POSITION)
        took, _ = timed_go(engine, f"go movetime {movetime}")
        return took, ready
    finally:
        engine.quit(timeout=10)


def clock_game(command, hash_mib, threads, base, increment):
    """The engine against itself: (most used of a move's share, ms left at the end)."""
    engine, _ = start_engine(command, hash_mib, threads)
    clocks = [base, base]
    moves = []
    worst_ratio, worst_text = 0.0, ""
    try:
        engine.send("ucinewgame")
        for ply in range(2 * MOVES_PER_SIDE):
            side = ply % 2
            engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
            took, move = timed_go(
                engine, f"go wtime {clocks[0]} btime {clocks[1]} winc {increment} binc {increment}")
            used = round(took * 1000)
            share = clocks[side] / 30 + increment
            if used / share > worst_ratio:
                worst_ratio = used / share
                worst_text = f"{used} ms of {clocks[side]} on move {ply // 2 + 1}"
            clocks[side] += increment - used
            if clocks[side] <= 0 or move == "0000":
                break
            moves.append(move)
        return worst_text, min(clocks)
    finally:
        engine.quit(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engines", nargs="+")
    parser.add_argument("--busy", action="store_true")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", help="only the settings whose label holds this text")
    options = parser.parse_args()

    busy = []
    if options.busy:
        busy = [multiprocessing.Process(target=spin, args=(i,), daemon=True) for i in range(2)]
        for process in busy:
            process.start()
    names = [os.path.basename(e) for e in options.engines]
    print(f"{'setting':52} | " + " | ".join(f"{n:>24}" for n in names))
    print("-" * 52 + "-|-" + "-|-".join("-" * 24 for _ in names))
    try:
        for label, hash_mib, threads, movetime, new_game in SETTINGS:
            if (options.quick and label in SLOW) or (options.only and options.only not in label):
                continue
            cells = []
            for command in options.engines:
                worst, ready = 0.0, 0.0
                try:
                    for _ in range(options.rounds):
                        took, took_ready = movetime_figure(command, hash_mib, threads, movetime,
                                                           new_game)
                        worst, ready = max(worst, took), max(ready, took_ready)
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
                    worst, left = clock_game(command, hash_mib, threads, base, increment)
                    cells.append(f"{worst}; {left} ms left")
                except (TimeoutError, RuntimeError) as fault:
                    cells.append(str(fault))
            print(f"{label:52} | " + " | ".join(cells), flush=True)
    finally:
        for process in busy:
            process.kill()


if __name__ == "__main__":
    main()
