#!/usr/bin/env python3
"""The strength levels stay apart: short matches between levels far apart.

    tests/level_match.py --engine build/protocol/uci/karvosel-uci

Two karvosel-uci processes with UCI_LimitStrength on play each other from a
few fixed openings, each with both colours: the weakest level against one
800 points above it, and that one against one 500 points above it. The
levels limit nodes and draw their errors from a seeded sequence, and the
clock is too long to matter, so every game replays move for move: a result
is the same on every run and machine, and the bound cannot fail by chance.
It fails when a change moves the levels (the stronger must score at least
three quarters) or when an engine plays an illegal move or stops answering.
The games are refereed with tools/chess_rules.py; a game still going after
160 plies is adjudicated by material (a lead of 3 pawns or more wins).
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import chess_rules as rules  # noqa: E402
from engine_pipe import EnginePipe  # noqa: E402

OPENINGS = ["e2e4 e7e5 g1f3 b8c6", "d2d4 d7d5 c2c4 e7e6", "e2e4 c7c5 g1f3 d7d6",
            "c2c4 g8f6 b1c3 e7e5"]
VALUES = {"P": 1, "N": 3, "B": 3, "R": 5, "Q": 9, "K": 0}
MAX_PLIES = 160


def material(pos):
    """White's material lead in pawns."""
    return sum(VALUES[c.upper()] * (1 if c.isupper() else -1) for c in pos.board if c != ".")


def start_engine(command, elo):
    engine = EnginePipe([command])
    engine.send("uci")
    lines = engine.wait_for("uciok", timeout=10)
    engine.send("setoption name UCI_LimitStrength value true")
    engine.send("setoption name UCI_Elo value %d" % elo)
    return engine, lines


def elo_range(lines):
    for line in lines:
        match = re.match(r"option name UCI_Elo type spin default \d+ min (\d+) max (\d+)", line)
        if match:
            return int(match.group(1)), int(match.group(2))
    raise SystemExit("no UCI_Elo option in the uci reply")


def play(white, black, opening):
    """White's score in one game."""
    pos = rules.start_position()
    moves = []
    seen = {}
    for engine in (white, black):
        engine.send("ucinewgame")
    for text in opening.split():
        pos = rules.make(pos, rules.find_legal(pos, text))
        moves.append(text)
    while True:
        if not rules.has_legal_move(pos):
            if rules.in_check(pos, pos.white):
                return 0.0 if pos.white else 1.0
            return 0.5
        key = pos.key()
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3 or pos.halfmove >= 100:
            return 0.5
        if all(c.upper() in "K" for c in pos.board if c != "."):
            return 0.5
        if len(moves) >= MAX_PLIES:
            lead = material(pos)
            return 1.0 if lead >= 3 else 0.0 if lead <= -3 else 0.5
        engine = white if pos.white else black
        engine.send("position startpos moves " + " ".join(moves))
        engine.send("go wtime 600000 btime 600000")
        reply = engine.wait_for("bestmove", timeout=60)[-1].split()[1]
        move = rules.find_legal(pos, reply)
        if move is None:
            raise SystemExit("illegal move %s after %s" % (reply, " ".join(moves)))
        pos = rules.make(pos, move)
        moves.append(reply)


def match(command, weak, strong):
    """The stronger level's points out of 2 games per opening."""
    weak_engine, _ = start_engine(command, weak)
    strong_engine, _ = start_engine(command, strong)
    points = 0.0
    for opening in OPENINGS:
        points += play(strong_engine, weak_engine, opening)
        points += 1 - play(weak_engine, strong_engine, opening)
    weak_engine.quit(timeout=10)
    strong_engine.quit(timeout=10)
    return points


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", required=True)
    args = parser.parse_args()
    probe, lines = start_engine(args.engine, 0)
    probe.quit(timeout=10)
    low, high = elo_range(lines)
    games = 2 * len(OPENINGS)
    failed = False
    for weak, strong in ((low, low + 800), (low + 800, min(high, low + 1300))):
        points = match(args.engine, weak, strong)
        verdict = "ok" if points >= 0.75 * games else "FAILED"
        failed |= verdict != "ok"
        print("UCI_Elo %d against %d: %.1f of %d for %d (at least %.1f needed): %s"
              % (strong, weak, points, games, strong, 0.75 * games, verdict))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
