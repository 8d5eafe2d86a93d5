#!/usr/bin/env python3
"""How karvosel-uci's search scales with threads, measured side by side.

For each thread count, each bench position (tools/bench-positions.txt) is
searched to a fixed depth from a fresh table (ucinewgame), and once more for
a fixed time; runs alternate between the counts, --runs times, so that the
machine's load falls on all of them alike. Reported, as medians over the
positions and runs, against one thread:
  - nodes per second (the engine's own figure in the last info line of the
    fixed-time searches: every thread's nodes over the time at that line);
  - time to reach the depth (the ratio one thread's time / N threads' time).

    tools/thread-scaling.py --engine build/protocol/uci/karvosel-uci \\
        --threads 1 2 4 8 --depth 7 --movetime 1000 --runs 3
"""
import argparse
import pathlib
import statistics
import time

from engine_pipe import EnginePipe

ROOT = pathlib.Path(__file__).resolve().parent.parent


def bench_positions():
    for line in (ROOT / "tools" / "bench-positions.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            yield line.split(" ; ")[0]


class Engine(EnginePipe):
    def __init__(self, command, threads, hash_mib):
        super().__init__([command])
        self.send(f"setoption name Threads value {threads}")
        self.send(f"setoption name Hash value {hash_mib}")
        self.send("isready")
        self.wait_for("readyok")

    def search(self, fen, go):
        """The seconds until bestmove, and the nodes per second of the last info line that
        gives them (the engine's own count of every thread's nodes over its own time)."""
        self.send("ucinewgame")
        self.send(f"position fen {fen}")
        self.send("isready")
        self.wait_for("readyok")
        start = time.monotonic()
        self.send(go)
        lines = self.wait_for("bestmove")
        seconds = time.monotonic() - start
        info = [line.split() for line in lines if line.startswith("info depth") and " nps " in line][-1]
        return seconds, int(info[info.index("nps") + 1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=str(ROOT / "build/protocol/uci/karvosel-uci"))
    parser.add_argument("--threads", type=int, nargs="+", default=[1, 2])
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--movetime", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--hash", type=int, default=64)
    parser.add_argument("--positions", type=int, default=0, help="only the first N positions")
    args = parser.parse_args()
    counts = sorted(set(args.threads) | {1})
    fens = list(bench_positions())
    if args.positions:
        fens = fens[:args.positions]
    engines = {n: Engine(args.engine, n, args.hash) for n in counts}
    depth_time = {n: {} for n in counts}
    nps = {n: [] for n in counts}
    for run in range(args.runs):
        for i, fen in enumerate(fens):
            for n in counts:
                seconds, _ = engines[n].search(fen, f"go depth {args.depth}")
                depth_time[n].setdefault(i, []).append(seconds)
                _, rate = engines[n].search(fen, f"go movetime {args.movetime}")
                nps[n].append(rate)
    for engine in engines.values():
        engine.quit()
    print(f"{len(fens)} positions, {args.runs} runs, depth {args.depth}, movetime {args.movetime} ms")
    print("threads  nps (median)  nps ratio  time-to-depth speed-up (median)")
    one = statistics.median(nps[1])
    for n in counts:
        speedups = [statistics.median(depth_time[1][i]) / statistics.median(depth_time[n][i])
                    for i in range(len(fens))]
        print(f"{n:7d}  {statistics.median(nps[n]):12.0f}  {statistics.median(nps[n]) / one:9.2f}"
              f"  {statistics.median(speedups):9.2f}")


if __name__ == "__main__":
    main()
