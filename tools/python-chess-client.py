#!/usr/bin/env python3
"""Drives karvosel-uci through python-chess's chess.engine as a script or a
bot would: options, a short game on a clock, analysis with MultiPV (one-shot
and streamed, stopped early), a strength level, pondering, and WDL.
Prints what it sees and ends non-zero on the first thing that does not work.
Usage: tools/python-chess-client.py [path/to/karvosel-uci]"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from python_chess import load_python_chess  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENGINE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "protocol", "uci", "karvosel-uci")


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""))
    if not ok:
        sys.exit(1)


def main():
    if load_python_chess() is None:
        sys.exit("python-chess not found")
    import chess
    import chess.engine

    engine = chess.engine.SimpleEngine.popen_uci(ENGINE)
    try:
        check("id", engine.id.get("name", "").startswith("Karvosel"), engine.id.get("name", ""))
        opts = engine.options
        for name in ("Hash", "Threads", "MultiPV", "Ponder", "UCI_LimitStrength", "UCI_Elo",
                     "Skill Level", "UCI_AnalyseMode", "UCI_Chess960", "UCI_ShowWDL", "SyzygyPath"):
            check("option " + name, name in opts)
        engine.configure({"Hash": 32, "Threads": 2})

        # A short game against a "user" who plays the engine's second choice.
        board = chess.Board()
        limit = chess.engine.Limit(white_clock=10, black_clock=10, white_inc=0.1, black_inc=0.1)
        while not board.is_game_over() and board.fullmove_number <= 12:
            result = engine.play(board, limit, info=chess.engine.INFO_ALL)
            check("play legal", result.move in board.legal_moves, board.san(result.move))
            board.push(result.move)
            if board.is_game_over():
                break
            lines = engine.analyse(board, chess.engine.Limit(depth=4), multipv=2)
            board.push(lines[-1]["pv"][0])
        print("game:", chess.Board().variation_san(board.move_stack))

        # Analysis: MultiPV 3 to a depth, then for a time, then streamed and stopped.
        board = chess.Board("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")
        infos = engine.analyse(board, chess.engine.Limit(depth=6), multipv=3)
        check("multipv 3 lines", len(infos) == 3, str(len(infos)))
        moves = [i["pv"][0] for i in infos]
        check("multipv distinct first moves", len(set(moves)) == 3,
              " ".join(board.san(m) for m in moves))
        for i in infos:
            check("multipv line %d" % i["multipv"], "score" in i and i["depth"] == 6,
                  "%s %s" % (i["score"].white(), board.variation_san(i["pv"][:4])))
        # Stopped by the clock inside an iteration: see docs/clients.md, the known fault.
        infos = engine.analyse(board, chess.engine.Limit(time=2), multipv=3)
        moves = [i["pv"][0] for i in infos]
        print("note multipv 3 for 2 s: " + ", ".join(
            "%s (depth %d)" % (board.san(i["pv"][0]), i["depth"]) for i in infos)
            + ("" if len(set(moves)) == 3 else "  <- a first move twice"))
        start = time.monotonic()
        with engine.analysis(board, multipv=2) as analysis:
            seen = 0
            for info in analysis:
                if info.get("depth", 0) >= 4 and "pv" in info:
                    seen += 1
                if time.monotonic() - start > 1.5:
                    break
        check("streamed analysis stopped", seen > 0, "%d lines at depth >= 4" % seen)

        # Levels.
        engine.configure({"UCI_LimitStrength": True, "UCI_Elo": 1200})
        r = engine.play(chess.Board(), chess.engine.Limit(time=0.3))
        check("UCI_Elo 1200 plays", r.move in chess.Board().legal_moves, chess.Board().san(r.move))
        engine.configure({"UCI_LimitStrength": False, "Skill Level": 3})
        r = engine.play(chess.Board(), chess.engine.Limit(time=0.3))
        check("Skill Level 3 plays", r.move in chess.Board().legal_moves, chess.Board().san(r.move))
        engine.configure({"Skill Level": 20})

        # Pondering, and WDL.
        board = chess.Board()
        r = engine.play(board, chess.engine.Limit(time=0.3), ponder=True)
        check("ponder move given", r.ponder is not None, str(r.ponder))
        board.push(r.move)
        board.push(r.ponder)
        r = engine.play(board, chess.engine.Limit(time=0.3), ponder=True)
        check("play after pondering", r.move in board.legal_moves, board.san(r.move))
        engine.configure({"UCI_ShowWDL": True})
        info = engine.analyse(chess.Board(), chess.engine.Limit(depth=5))
        check("wdl", "wdl" in info, str(info.get("wdl")))
        engine.configure({"UCI_ShowWDL": False})

        # A set-up position with castling rights and en passant.
        board = chess.Board("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 2")
        infos = engine.analyse(board, chess.engine.Limit(depth=3), multipv=64)
        legal = set(board.legal_moves)
        firsts = {i["pv"][0] for i in infos}
        check("multipv 64 gives every legal move", firsts == legal,
              "%d lines, %d legal" % (len(firsts), len(legal)))
    finally:
        engine.quit()
    print("done")


if __name__ == "__main__":
    main()
