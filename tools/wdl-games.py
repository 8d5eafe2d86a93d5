#!/usr/bin/env python3
"""The games behind karvosel-uci's win/draw/loss figures, and their counts.

    tools/wdl-games.py play --fastchess PATH --games 3000 --nodes 20000 --out DIR
    tools/wdl-games.py count DIR/games.pgn [MORE.pgn ...] > tools/wdl-data.csv

`play` writes a book of random balanced openings (DIR/openings.pgn) and plays
karvosel-uci (the release build, or --engine PATH) against itself under
fastchess at a fixed number of nodes a move, one game at a time; the games
go to DIR/games.pgn. An opening is eight random legal plies from the start
(seeded, with the rules of tools/chess_rules.py), kept when the engine
scores it within --balance centipawns at 20000 nodes. Each opening is played
once: the engine is deterministic at a node limit, so the same opening with
colours reversed would replay the same game.
No game is adjudicated: each is played to mate, a draw by the rules, or
fastchess's move limit (a draw).

`count` reads the games, each distinct game once, and prints, as CSV, how many positions of each score
and material ended in a win, a draw or a loss for the side to move there. A
position counts when the engine that moved from it reported a score in
centipawns (fastchess's comment "+0.35/8 ..."): the opening's moves and mate
scores do not. Scores are rounded to 20 centipawns and kept within
+-MAX_SCORE; material is counted as pawn 1, knight and bishop 3, rook 5,
queen 9, both sides together (78 at the start). tools/wdl-fit.py fits the
model to these counts.
"""

import argparse
import os
import random
import re
import subprocess
import sys
from collections import Counter

import chess_rules
from engine_pipe import EnginePipe
from match import san

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SCORE_STEP = 20
MAX_SCORE = 2000
PIECE_VALUES = {"p": 1, "n": 3, "b": 3, "r": 5, "q": 9, "k": 0}
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# ---------------------------------------------------------------------------
# The openings.


class Engine(EnginePipe):
    """karvosel-uci over a pipe, for scoring candidate openings."""

    def __init__(self, path):
        super().__init__([path])
        self.send("uci")
        self.wait_for("uciok")

    def score(self, moves, nodes):
        """The score in centipawns for the side to move, None for a mate."""
        self.send("position startpos moves " + " ".join(moves))
        self.send("go nodes %d" % nodes)
        score = None
        for line in self.wait_for("bestmove"):
            words = line.split()
            if "score" in words:
                kind, value = words[words.index("score") + 1:words.index("score") + 3]
                score = int(value) if kind == "cp" else None
        return score


def write_openings(path, count, plies, seed, engine_path, balance):
    rng = random.Random(seed)
    engine = Engine(engine_path)
    seen = set()
    kept = 0
    with open(path, "w") as out:
        while kept < count:
            pos = chess_rules.start_position()
            words, moves = [], []
            for p in range(plies):
                legal = [m for m in chess_rules.legal_moves(pos)
                         if chess_rules.has_legal_move(chess_rules.make(pos, m))]
                move = rng.choice(legal)
                if p % 2 == 0:
                    words.append("%d." % (p // 2 + 1))
                words.append(san(pos, move))
                moves.append(chess_rules.move_text(move))
                pos = chess_rules.make(pos, move)
            if pos.key() in seen:
                continue
            score = engine.score(moves, 20000)
            if score is None or abs(score) > balance:
                continue
            seen.add(pos.key())
            kept += 1
            out.write('[Event "opening %d"]\n[Result "*"]\n\n%s *\n\n' % (kept, " ".join(words)))
    engine.quit()


def play(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    engine = os.path.abspath(args.engine)
    openings = os.path.join(out, "openings.pgn")
    if not os.path.exists(openings):
        write_openings(openings, args.games, args.opening_plies, args.seed, engine, args.balance)
    command = [args.fastchess,
               "-engine", "cmd=" + engine, "name=KarvoselA",
               "-engine", "cmd=" + engine, "name=KarvoselB",
               "-each", "tc=inf", "nodes=%d" % args.nodes,
               "-rounds", str(args.games), "-games", "1",
               "-concurrency", "1", "-maxmoves", str(args.max_moves),
               "-openings", "file=" + openings, "format=pgn", "order=sequential",
               "-pgnout", "file=" + os.path.join(out, "games.pgn"), "notation=uci",
               "append=false"]
    with open(os.path.join(out, "fastchess.out"), "w") as log:
        return subprocess.call(command, cwd=out, stdout=log, stderr=subprocess.STDOUT)


# ---------------------------------------------------------------------------
# The counts.


def board_of(fen):
    board = {}
    for i, row in enumerate(fen.split()[0].split("/")):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
            else:
                board[chess_rules.FILES[f] + str(8 - i)] = c
                f += 1
    return board


def material(board):
    return sum(PIECE_VALUES[c.lower()] for c in board.values())


def play_on(board, move):
    """Plays a move in coordinate text on a board of square names: enough for
    the material, which only captures and promotions change."""
    s, t, promotion = move[:2], move[2:4], move[4:]
    piece = board.pop(s)
    if piece in "Pp" and s[0] != t[0] and t not in board:
        board.pop(t[0] + s[1], None)  # en passant
    if piece in "Kk" and abs(ord(t[0]) - ord(s[0])) == 2:
        rook_from, rook_to = ("h", "f") if t[0] == "g" else ("a", "d")
        board[rook_to + s[1]] = board.pop(rook_from + s[1])
    board[t] = (promotion.upper() if piece.isupper() else promotion) if promotion else piece


def read_games(path):
    """Each game as (tags, [(move, comment)]), from fastchess's PGN."""
    with open(path) as f:
        text = f.read()
    for block in re.split(r"\n\n(?=\[)", text.strip()):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', block, re.M))
        body = "\n".join(line for line in block.splitlines() if not line.startswith("["))
        moves = []
        for token in re.findall(r"\{[^}]*\}|[a-h][1-8][a-h][1-8][qrbn]?", body):
            if token[0] == "{":
                moves[-1][1] = token[1:-1]
            else:
                moves.append([token, ""])
        yield tags, moves


def count(args):
    games = positions = 0
    counts = Counter()
    seen = set()
    for tags, moves in (game for path in args.pgn for game in read_games(path)):
        result = tags.get("Result")
        fen = tags.get("FEN", START_FEN)
        key = (fen, tuple(move for move, _ in moves))
        if result not in ("1-0", "0-1", "1/2-1/2") or key in seen:
            continue
        seen.add(key)
        games += 1
        white = fen.split()[1] == "w"
        board = board_of(fen)
        for move, comment in moves:
            found = re.match(r"([+-]?\d+\.\d+)/\d+", comment or "")
            if found:
                score = round(float(found.group(1)) * 100)
                if abs(score) <= MAX_SCORE:
                    score = SCORE_STEP * round(score / SCORE_STEP)
                    outcome = ("draw" if result == "1/2-1/2" else
                               "win" if (result == "1-0") == white else "loss")
                    counts[(score, material(board), outcome)] += 1
                    positions += 1
            play_on(board, move)
            white = not white
    print("# %d games, %d positions" % (games, positions))
    print("score,material,wins,draws,losses")
    for score, mat in sorted({(s, m) for s, m, _ in counts}):
        print("%d,%d,%d,%d,%d" % (score, mat, counts[(score, mat, "win")],
                                  counts[(score, mat, "draw")], counts[(score, mat, "loss")]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("play")
    p.add_argument("--fastchess", required=True)
    p.add_argument("--engine", default=os.path.join(ROOT, "build", "protocol", "uci",
                                                    "karvosel-uci"))
    p.add_argument("--games", type=int, default=3000)
    p.add_argument("--nodes", type=int, default=20000)
    p.add_argument("--max-moves", type=int, default=250)
    p.add_argument("--opening-plies", type=int, default=8)
    p.add_argument("--balance", type=int, default=150)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--out", required=True)
    c = commands.add_parser("count")
    c.add_argument("pgn", nargs="+")
    args = parser.parse_args()
    sys.exit(play(args) if args.command == "play" else count(args))


if __name__ == "__main__":
    main()
