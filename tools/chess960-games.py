#!/usr/bin/env python3
"""Chess960 games through python-chess's engine module, every move checked.

  python3 tools/chess960-games.py ENGINE [OPPONENT]
      [--games N] [--nodes N] [--seed S] [--option NAME=VALUE ...]

plays N games (default 20) between ENGINE and OPPONENT (default ENGINE
itself), both UCI engines, from Chess960 start positions drawn with the
seed, colours alternating, each move searched to a node limit; --option
sets an option of OPPONENT (a weakened Stockfish: --option "Skill Level=0"). The boards
are python-chess boards with chess960=True, so python-chess asks each
engine for UCI_Chess960 and sends and reads castling as the king taking its
rook. Every move an engine answers must be legal on the board; a game ends
by the rules (mate, stalemate, threefold repetition, the fifty-move rule,
too little material) or after 400 half-moves. Prints each game's result
and the totals with the number of castling moves played; exits with status 1 at the first illegal or missing move.
python-chess is the one on PYTHONPATH, else that of tests/third_party/
(tools/python_chess.py).
"""

import argparse
import importlib.util
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
try:
    import chess
except ImportError:
    sys.path.insert(0, HERE)
    from python_chess import load_python_chess
    load_python_chess()
    import chess
import chess.engine

_spec = importlib.util.spec_from_file_location("openings", os.path.join(HERE, "chess960-openings.py"))
openings = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(openings)

MAX_PLIES = 400


castlings = 0


def play(engines, number, nodes):
    """One game from start position `number`; engines[0] has white. Returns its result."""
    global castlings
    board = chess.Board(openings.fen(number) + " 0 1", chess960=True)
    while not board.is_game_over(claim_draw=True) and board.ply() < MAX_PLIES:
        engine = engines[0 if board.turn == chess.WHITE else 1]
        result = engine.play(board, chess.engine.Limit(nodes=nodes))
        if result.move is None or result.move not in board.legal_moves:
            sys.exit(f"position {number}: illegal move {result.move} in {board.fen()}")
        castlings += board.is_castling(result.move)
        board.push(result.move)
    outcome = board.outcome(claim_draw=True)
    return outcome.result() if outcome else "1/2-1/2"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engine")
    parser.add_argument("opponent", nargs="?")
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("--nodes", type=int, default=5000)
    parser.add_argument("--seed", type=int, default=960)
    parser.add_argument("--option", action="append", default=[])
    args = parser.parse_args()
    first = chess.engine.SimpleEngine.popen_uci(args.engine)
    second = chess.engine.SimpleEngine.popen_uci(args.opponent) if args.opponent else first
    if args.option:
        second.configure(dict(option.split("=", 1) for option in args.option))
    draw = random.Random(args.seed)
    score = {"1-0": 0, "0-1": 0, "1/2-1/2": 0}
    engine_points = 0.0
    try:
        for game in range(args.games):
            number = draw.randrange(960)
            engine_white = game % 2 == 0
            engines = (first, second) if engine_white else (second, first)
            result = play(engines, number, args.nodes)
            score[result] += 1
            if result == "1/2-1/2":
                engine_points += 0.5
            elif (result == "1-0") == engine_white:
                engine_points += 1
            print(f"game {game + 1}: position {number}, ENGINE {'white' if engine_white else 'black'}: {result}")
    finally:
        first.quit()
        if second is not first:
            second.quit()
    print(f"{args.games} games, white wins {score['1-0']}, black wins {score['0-1']}, "
          f"draws {score['1/2-1/2']}; ENGINE scored {engine_points}; {castlings} castlings")


if __name__ == "__main__":
    main()
