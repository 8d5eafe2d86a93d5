#!/usr/bin/env python3
"""karvosel-uci with Syzygy tables, in whole games against a perfect opponent.

python-chess (tests/third_party/python-chess-*.tar.gz, unpacked by CMake
into the build folder, or when run by hand into a temporary folder) drives
the engine through its chess.engine module, keeps the rules and plays the
other side perfectly from the same tables with its own prober: as the
attacker it takes the quickest way to mate or the next capture or pawn
move, as the defender the longest. The cases:

  - king and queen, king and rook, king, bishop and knight against a bare
    king, from several positions (some with part of the fifty moves used):
    mated before the fifty-move rule draws the game;
  - drawn four-piece positions with the engine on either side: still drawn
    when the game ends or after 60 moves, and never lost;
  - positions where the search alone, at the same depth, spoils the result:
    with the tables the engine keeps it;
  - the fifty-move rule: with Syzygy50MoveRule a loss that the rule can save
    is defended until it does, and a win beyond the rule is reported as
    nearly a draw; without it that win is reported as a win and played out
    to mate;
  - with UCI_ShowWDL, a won or lost root gives certain figures, a drawn one
    and a win the fifty-move rule spoils mostly a draw.

  python3 tests/tablebase_games.py --engine build/protocol/uci/karvosel-uci

The tables are those of tests/data/syzygy. Exits with status 77 (skipped)
when the tables or python-chess are not there; --syzygy and --python-chess
(the folder that holds chess/) name them elsewhere.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SYZYGY = os.path.join(ROOT, "tests", "data", "syzygy")
SKIPPED = 77

sys.path.insert(0, os.path.join(ROOT, "tools"))
from python_chess import TARBALLS, load_python_chess  # noqa: E402
DEPTH = 6
# A drawn position is held when the game is still drawn after this many moves.
DRAW_MOVES = 60

# The engine wins, moving first; a few of these have part of the fifty moves used.
WINS = [
    ("KQK", "Q7/8/4k3/8/8/8/8/K7 w - - 0 1"),
    ("KQK", "K7/8/8/Q7/5k2/8/8/8 w - - 0 1"),
    ("KQK", "2K5/8/8/Q7/8/8/8/6k1 w - - 70 90"),
    ("KRK", "K7/8/8/8/4k3/8/8/2R5 w - - 0 1"),
    ("KRK", "2r5/8/8/4K3/8/8/8/k7 b - - 0 1"),
    ("KRK", "5R2/8/8/6K1/1k6/8/8/8 w - - 60 80"),
    ("KBNK", "N7/8/2B5/k7/8/8/8/K7 w - - 0 1"),
    ("KBNK", "K7/8/8/3k1B2/8/8/8/7N w - - 0 1"),
    ("KBNK", "5k2/8/8/K7/6N1/8/B7/8 w - - 40 70"),
]

# Lost for the side to move: king against king and queen.
LOST = "8/8/8/4k3/8/8/8/KQ6 b - - 0 1"

# Drawn for the side the engine plays, which moves first.
DRAWS = [
    ("KRvKB, engine with the bishop", "8/8/8/4k3/2b5/8/8/4K2R b - - 0 1"),
    ("KQvKQ", "8/8/3k4/8/8/3q4/8/Q3K3 w - - 0 1"),
    ("KBvKP, engine with the bishop", "8/8/8/8/1k6/1p6/8/4KB2 w - - 0 1"),
    ("KNvKN", "8/8/8/3k4/3n4/8/8/1N2K3 w - - 0 1"),
    ("KPvK, engine with the bare king", "8/8/8/8/4k3/8/4P3/4K3 b - - 0 1"),
]


# The search alone, at DEPTH, plays a move that spoils the result the tables
# give (2 win, 0 draw, for the side to move).
SEARCH_ALONE_WRONG = [
    ("8/8/8/8/3k4/8/1PK5/8 w - - 0 1", 2),
    ("8/8/8/2P2k2/8/2K5/8/8 w - - 0 1", 2),
    ("8/8/8/p3K3/8/3P4/5k2/8 w - - 0 1", 0),
    ("8/4k3/8/8/5P2/5K2/8/8 b - - 0 1", 0),
]

# King, bishop and knight mate from here in 63 plies with black to move, 62
# with white to move: with 45 and 42 of the hundred plies used, beyond the
# fifty-move rule.
BEYOND_RULE = "NK6/8/8/8/7B/3k4/8/8 b - - 45 60"
BEYOND_RULE_WIN = "K7/8/8/4k3/6B1/8/8/5N2 w - - 42 60"

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--syzygy", default=SYZYGY)
    parser.add_argument("--python-chess", default=None)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.syzygy, "KBNvK.rtbz")):
        print(f"skipped: no Syzygy tables in {args.syzygy}")
        return SKIPPED
    if load_python_chess(args.python_chess) is None:
        print(f"skipped: no python-chess tarball in {TARBALLS}")
        return SKIPPED

    import chess
    import chess.engine
    import chess.syzygy

    tables = chess.syzygy.open_tablebase(args.syzygy)

    def perfect_move(board):
        """The tables' best move: mate, else the best result, won as soon and
        lost as late as the distance to the next capture or pawn move allows."""
        best, best_key = None, None
        for move in board.legal_moves:
            board.push(move)
            if board.is_checkmate():
                board.pop()
                return move
            result = -tables.probe_wdl(board)
            distance = 0 if board.halfmove_clock == 0 else abs(tables.probe_dtz(board))
            board.pop()
            key = (result, -distance if result > 0 else distance)
            if best_key is None or key > best_key:
                best, best_key = move, key
        return best

    engine = chess.engine.SimpleEngine.popen_uci(args.engine)
    failures = []

    def configure(rule50=True, path=args.syzygy):
        engine.configure({"SyzygyPath": path, "Syzygy50MoveRule": rule50})

    def play(fen, engine_side, moves, fifty_move_rule=True):
        """A game from `fen`; returns the board and how it ended."""
        board = chess.Board(fen)
        engine.protocol.send_line("ucinewgame")
        while True:
            if board.is_checkmate():
                return board, "mate"
            if board.is_stalemate() or board.is_insufficient_material():
                return board, "draw"
            if board.is_repetition(3):
                return board, "repetition"
            if fifty_move_rule and board.halfmove_clock >= 100:
                return board, "fifty moves"
            if board.fullmove_number - chess.Board(fen).fullmove_number >= moves:
                return board, "unfinished"
            if board.turn == engine_side:
                board.push(engine.play(board, chess.engine.Limit(depth=DEPTH)).move)
            else:
                board.push(perfect_move(board))

    def check(ok, text):
        print(("ok    " if ok else "FAIL  ") + text)
        if not ok:
            failures.append(text)

    def root_score(fen):
        info = engine.analyse(chess.Board(fen), chess.engine.Limit(depth=DEPTH))
        check(info.get("tbhits", 0) > 0, f"{fen}: tbhits {info.get('tbhits')} reported")
        return info["score"].relative

    print("== won endings: mated within the fifty-move rule")
    configure()
    mates = 0
    for name, fen in WINS:
        start = chess.Board(fen)
        board, end = play(fen, start.turn, 200)
        won = end == "mate" and board.turn != start.turn
        mates += won
        check(won, f"{name} {fen}: {end} after {len(board.move_stack)} plies, "
                   f"halfmove clock {board.halfmove_clock}")
    print(f"{mates} of {len(WINS)} mated within the fifty-move rule")

    print("== drawn endings held")
    for name, fen in DRAWS:
        start = chess.Board(fen)
        board, end = play(fen, start.turn, DRAW_MOVES)
        lost = end == "mate" and board.turn == start.turn
        still_drawn = end != "mate" and (board.is_game_over(claim_draw=True) or
                                         tables.probe_wdl(board) == 0)
        check(not lost and still_drawn, f"{name} {fen}: {end} after {len(board.move_stack)} plies")

    print("== the tables where the search alone goes wrong")
    for fen, wdl_wanted in SEARCH_ALONE_WRONG:
        board = chess.Board(fen)
        configure(path="<empty>")
        alone = engine.play(board, chess.engine.Limit(depth=DEPTH), info=chess.engine.INFO_ALL)
        check("tbhits" not in alone.info, f"{fen}: no tbhits reported without tables")
        alone = alone.move
        configure()
        with_tables = engine.play(board, chess.engine.Limit(depth=DEPTH)).move
        after = board.copy()
        after.push(alone)
        wdl_alone = -tables.probe_wdl(after)
        after = board.copy()
        after.push(with_tables)
        wdl_tables = -tables.probe_wdl(after)
        check(wdl_alone < wdl_wanted and wdl_tables == wdl_wanted,
              f"{fen}: alone {alone} (result {wdl_alone}), with tables {with_tables} "
              f"(result {wdl_tables}, {wdl_wanted} wanted)")

    print("== the fifty-move rule")
    configure(rule50=True)
    board, end = play(BEYOND_RULE, chess.BLACK, 200)
    check(end == "fifty moves", f"Syzygy50MoveRule true, the engine defends {BEYOND_RULE}: "
                                f"{end} after {len(board.move_stack)} plies")
    score = root_score(BEYOND_RULE_WIN)
    check(score.score() is not None and 0 < score.score() < 100,
          f"Syzygy50MoveRule true: {BEYOND_RULE_WIN} scores {score}, nearly a draw")
    configure(rule50=False)
    score = root_score(BEYOND_RULE_WIN)
    check(score.is_mate() or (score.score() or 0) >= 7000,
          f"Syzygy50MoveRule false: {BEYOND_RULE_WIN} scores {score}, a win")
    board, end = play(BEYOND_RULE_WIN, chess.WHITE, 200, fifty_move_rule=False)
    check(end == "mate" and board.turn == chess.BLACK,
          f"Syzygy50MoveRule false, the engine plays {BEYOND_RULE_WIN} out: {end} after "
          f"{len(board.move_stack)} plies, halfmove clock {board.halfmove_clock}")

    print("== UCI_ShowWDL: the figures of the tables' results")
    configure(rule50=True)
    engine.configure({"UCI_ShowWDL": True})
    for name, fen, certain in (("won", WINS[0][1], (1000, 0, 0)), ("lost", LOST, (0, 0, 1000)),
                               ("drawn", DRAWS[1][1], None), ("cursed win", BEYOND_RULE_WIN, None)):
        info = engine.analyse(chess.Board(fen), chess.engine.Limit(depth=DEPTH))
        wdl = tuple(info["wdl"].relative) if "wdl" in info else None
        # A draw (0) and a spoilt win (1) score as a level position does:
        # the model's figures, mostly a draw.
        ok = wdl == certain if certain else wdl is not None and wdl[1] > 500 and wdl[0] >= wdl[2]
        check(ok, f"{name} {fen}: score {info['score'].relative}, wdl {wdl}")
    engine.configure({"UCI_ShowWDL": False})

    engine.quit()
    print(f"{'all passed' if not failures else str(len(failures)) + ' failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
