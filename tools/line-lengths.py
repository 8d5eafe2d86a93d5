#!/usr/bin/env python3
"""How often karvosel-uci reports a line of one move in a long analysis.

Drives one karvosel-uci session through the first POSITIONS positions of
tools/bench-positions.txt, each searched with `go depth DEPTH` at MultiPV
LINES, the table kept from one position to the next as in a host's
analysis, and counts the info lines of depth 3 or more that carry a line:
how many of them hold a single move (all lines, and those of multipv 1),
and how many bestmove lines come without a ponder move.

  python3 tools/line-lengths.py ENGINE [POSITIONS [DEPTH [LINES]]]
      (defaults: 20 positions, depth 8, 3 lines)
"""
import pathlib
import sys

from engine_pipe import EnginePipe

POSITIONS_FILE = pathlib.Path(__file__).with_name("bench-positions.txt")


def positions(count):
    found = []
    for line in POSITIONS_FILE.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            found.append(line.split(" ; ")[0].strip())
    return found[:count]


def main():
    engine = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    depth = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    lines = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    engine_pipe = EnginePipe([engine])
    send = engine_pipe.send

    def read_until(prefix):
        try:
            return [line.rstrip("\n") for line in engine_pipe.wait_for(prefix, timeout=600)]
        except (RuntimeError, TimeoutError) as fault:
            sys.exit(f"the engine gave no {prefix}: {fault}")

    send("uci")
    list(read_until("uciok"))
    send(f"setoption name MultiPV value {lines}")
    send("ucinewgame")
    counted = {"all": [0, 0], "multipv 1": [0, 0]}
    no_ponder = 0
    for fen in positions(count):
        send(f"position fen {fen}")
        send(f"go depth {depth}")
        for line in read_until("bestmove"):
            words = line.split()
            if words[0] == "bestmove":
                no_ponder += "ponder" not in words
                continue
            if words[0] != "info" or "pv" not in words or "depth" not in words:
                continue
            if int(words[words.index("depth") + 1]) < 3:
                continue
            moves = len(words) - words.index("pv") - 1
            kinds = ["all"]
            if words[words.index("multipv") + 1] == "1":
                kinds.append("multipv 1")
            for kind in kinds:
                counted[kind][0] += 1
                counted[kind][1] += moves == 1
    engine_pipe.quit(timeout=10)
    for kind, (total, single) in counted.items():
        share = 100.0 * single / total if total else 0.0
        print(f"{kind}: {single} of {total} info lines at depth >= 3 hold one move ({share:.1f}%)")
    print(f"bestmove without ponder: {no_ponder} of {count}")


if __name__ == "__main__":
    main()
