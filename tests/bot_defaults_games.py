#!/usr/bin/env python3
"""Games of karvosel-uci as a chess-server bot plays them, at its defaults.

The common bot framework drives engines through python-chess's engine
module and configures them with Move Overhead 100, Threads 4, Hash 512,
SyzygyPath ./syzygy/ (usually a folder that does not exist) and
UCI_ShowWDL true, with pondering on; python-chess refuses to configure an
option the engine does not declare. Two engines play each other here in that
way under a real clock (python-chess's `play` with the clocks and ponder=True,
run from a folder with no ./syzygy/), and the script checks that every game
ends by the rules, that no engine lost on time or played an illegal move
(python-chess raises on one), and that every score came with its win, draw
and loss figures.

python-chess is the folder --python-chess names (the one that holds chess/:
CMake unpacks tests/third_party/python-chess-*.tar.gz into the build folder),
else that tarball unpacked to a temporary folder; exits with status 77
(skipped) when there is none.

    bot_defaults_games.py --engine build/protocol/uci/karvosel-uci [--games 2]
"""
import argparse
import atexit
import os
import shutil
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED = 77

sys.path.insert(0, os.path.join(ROOT, "tools"))
from python_chess import TARBALLS, load_python_chess  # noqa: E402

BOT_OPTIONS = {
    "Move Overhead": 100,
    "Threads": 4,
    "Hash": 512,
    "SyzygyPath": "./syzygy/",
    "UCI_ShowWDL": True,
}
# Each side's clock: seconds and increment.
CLOCK = 4.0
INCREMENT = 0.05
# A game still on after this many plies is adjudicated a draw.
MAX_PLIES = 240

OPENINGS = [
    "",
    "e2e4 c7c5 g1f3",
    "d2d4 g8f6 c2c4 e7e6",
    "e2e4 e7e5 g1f3 b8c6 f1b5",
]


def play_game(chess, engines, opening, log):
    import chess.engine
    board = chess.Board()
    for text in opening.split():
        board.push_uci(text)
    clocks = [CLOCK, CLOCK]  # white, black
    scores = 0
    for engine in engines:
        engine.protocol.send_line("ucinewgame")
    while not board.is_game_over(claim_draw=True) and board.ply() < MAX_PLIES:
        side = 0 if board.turn == chess.WHITE else 1
        limit = chess.engine.Limit(white_clock=clocks[0], black_clock=clocks[1],
                                   white_inc=INCREMENT, black_inc=INCREMENT)
        start = time.monotonic()
        result = engines[side].play(board, limit, ponder=True, info=chess.engine.INFO_SCORE)
        used = time.monotonic() - start
        clocks[side] -= used
        if clocks[side] < 0:
            raise SystemExit(f"FAIL: {'white' if side == 0 else 'black'} lost on time at ply "
                             f"{board.ply()} ({used:.3f} s used)")
        clocks[side] += INCREMENT
        if result.move is None:
            raise SystemExit(f"FAIL: no move at ply {board.ply()}: {board.fen()}")
        if "score" in result.info:
            scores += 1
            if "wdl" not in result.info:
                raise SystemExit(f"FAIL: a score without wdl at ply {board.ply()}")
            wdl = result.info["wdl"].relative
            if wdl.wins + wdl.draws + wdl.losses != 1000:
                raise SystemExit(f"FAIL: wdl {wdl} does not sum to 1000")
        board.push(result.move)  # raises on an illegal move
    outcome = board.outcome(claim_draw=True)
    ending = outcome.termination.name if outcome else f"adjudicated at ply {board.ply()}"
    print(f"{opening or 'start'}: {board.result(claim_draw=True) if outcome else '1/2-1/2'} "
          f"({ending}), {board.ply()} plies, clocks {clocks[0]:.2f}/{clocks[1]:.2f} s, "
          f"{scores} scores with wdl", file=log)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--python-chess", default=None)
    args = parser.parse_args()
    if load_python_chess(args.python_chess) is None:
        print(f"python-chess not found in {TARBALLS}: skipped")
        return SKIPPED
    import chess
    import chess.engine

    engine_path = os.path.abspath(args.engine)
    workdir = tempfile.mkdtemp(prefix="karvosel-bot.")
    atexit.register(shutil.rmtree, workdir, ignore_errors=True)
    engines = []
    try:
        for _ in range(2):
            engine = chess.engine.SimpleEngine.popen_uci(engine_path, cwd=workdir)
            engine.configure(BOT_OPTIONS)  # refused if an option were not declared
            engines.append(engine)
        for game in range(args.games):
            opening = OPENINGS[game % len(OPENINGS)]
            pair = engines if game % 2 == 0 else engines[::-1]
            play_game(chess, pair, opening, sys.stdout)
    finally:
        for engine in engines:
            engine.quit()
    print(f"{args.games} games with the bot defaults: every move legal, no time lost")
    return 0


if __name__ == "__main__":
    sys.exit(main())
