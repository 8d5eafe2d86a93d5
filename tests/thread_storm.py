#!/usr/bin/env python3
"""Drives karvosel-uci with several search threads through storms of short
searches: go and stop at once, ponder then ponderhit or stop, MultiPV, node
and time limits, Threads changed between searches. Every go must get exactly
one legal-looking bestmove and the program must end cleanly at quit; under
a sanitizer the program's own exit status reports what it found.

    thread_storm.py --engine build-tsan/protocol/uci/karvosel-uci [--rounds N]
"""
import argparse
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
from engine_pipe import EnginePipe  # noqa: E402

POSITIONS = [
    "position startpos",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5",
    "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "position fen 8/8/4k3/8/2K5/8/3P4/8 w - - 0 1",
    "position fen k7/8/2K5/8/8/8/8/7R w - - 0 1",
]


def check_best_move(line):
    words = line.split()
    if len(words) < 2 or len(words[1]) not in (4, 5):
        raise RuntimeError(f"bad reply: {line!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--rounds", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    engine = EnginePipe([args.engine])
    engine.send("uci")
    engine.wait_for("uciok", timeout=60)
    for round_number in range(args.rounds):
        threads = rng.choice([2, 3, 4, 8])
        engine.send(f"setoption name Threads value {threads}")
        engine.send(f"setoption name MultiPV value {rng.choice([1, 1, 3])}")
        engine.send(rng.choice(POSITIONS))
        kind = rng.choice(["stop", "ponderhit", "ponderstop", "nodes", "movetime", "depth"])
        if args.verbose:
            print(round_number, threads, kind, file=sys.stderr, flush=True)
        if kind == "stop":
            engine.send("go infinite")
            time.sleep(rng.random() * 0.05)
            engine.send("stop")
        elif kind == "ponderhit":
            engine.send("go ponder wtime 500 btime 500")
            time.sleep(rng.random() * 0.05)
            engine.send("ponderhit")
        elif kind == "ponderstop":
            engine.send("go ponder wtime 500 btime 500")
            time.sleep(rng.random() * 0.05)
            engine.send("stop")
        elif kind == "nodes":
            engine.send(f"go nodes {rng.randint(1, 200000)}")
        elif kind == "movetime":
            engine.send(f"go movetime {rng.randint(1, 60)}")
        else:
            engine.send(f"go depth {rng.randint(1, 5)}")
        if rng.random() < 0.3:
            engine.send("isready")
        check_best_move(engine.wait_for("bestmove", timeout=60)[-1].strip())
        if rng.random() < 0.1:
            engine.send("ucinewgame")
    engine.send("setoption name Threads value 4")
    engine.send("position startpos")
    engine.send("go infinite")
    time.sleep(0.05)
    engine.send("quit")
    try:
        engine.process.stdin.close()
        status = engine.process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        engine.process.kill()
        print("the engine did not end at quit", file=sys.stderr)
        return 1
    if status != 0:
        print(f"the engine ended with status {status}", file=sys.stderr)
        return 1
    print(f"{args.rounds} rounds, clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
