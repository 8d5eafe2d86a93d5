"""Measuring how engines keep their time, for tools/time-keeping.py and the
time-keeping test: engines started with Hash and Threads set, `go` timed to
its `bestmove`, a game against itself on a clock, and busy cores beside it.
"""
import contextlib
import multiprocessing
import subprocess
import time

from engine_pipe import EnginePipe


def _spin(_):
    x = 0
    while True:
        x = (x * 1103515245 + 12345) % 2147483648


@contextlib.contextmanager
def busy_cores(count):
    """`count` processes of pure arithmetic while the block runs, as on a shared server."""
    spinners = [multiprocessing.Process(target=_spin, args=(i,), daemon=True) for i in range(count)]
    for spinner in spinners:
        spinner.start()
    try:
        yield
    finally:
        for spinner in spinners:
            spinner.kill()


def start_engine(command, hash_mib, threads):
    """An engine with the options set and `isready` answered, and the seconds that took."""
    engine = EnginePipe([command], stderr=subprocess.DEVNULL)
    engine.send("uci")
    engine.wait_for("uciok", timeout=30)
    engine.send(f"setoption name Hash value {hash_mib}")
    engine.send(f"setoption name Threads value {threads}")
    start = time.monotonic()
    engine.send("isready")
    engine.wait_for("readyok", timeout=300)
    return engine, time.monotonic() - start


def timed_go(engine, go, timeout=30):
    """The milliseconds from `go` to `bestmove`, and the move."""
    start = time.monotonic()
    engine.send(go)
    line = engine.wait_for("bestmove", timeout=timeout)[-1]
    return (time.monotonic() - start) * 1000, line.split()[1]


def new_game_ready(engine):
    """`ucinewgame` and `isready` answered; the seconds that took."""
    start = time.monotonic()
    engine.send("ucinewgame")
    engine.send("isready")
    engine.wait_for("readyok", timeout=300)
    return time.monotonic() - start


def clock_game(command, hash_mib, threads, base, increment, moves_per_side):
    """A fresh engine against itself from the start on a clock of `base` ms
    and `increment` ms a move: each move as (ply, ms used, ms on its clock
    before), up to a move that leaves its clock at 0 or below."""
    engine, _ = start_engine(command, hash_mib, threads)
    clocks, moves, record = [base, base], [], []
    try:
        engine.send("ucinewgame")
        for ply in range(2 * moves_per_side):
            side = ply % 2
            engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
            used, move = timed_go(
                engine,
                f"go wtime {clocks[0]} btime {clocks[1]} winc {increment} binc {increment}")
            record.append((ply, round(used), clocks[side]))
            clocks[side] += increment - round(used)
            if clocks[side] <= 0 or move == "0000":
                break
            moves.append(move)
    finally:
        engine.quit(timeout=30)
    return record


def movetime_run(command, hash_mib, threads, position, movetime, new_game_first):
    """A fresh engine's `go movetime` on `position`, after a search and
    `ucinewgame` when asked: the milliseconds to `bestmove`, the move, and
    the seconds of the last wait for `readyok`."""
    engine, ready = start_engine(command, hash_mib, threads)
    try:
        if new_game_first:
            engine.send(position)
            timed_go(engine, f"go movetime {movetime}")
            ready = new_game_ready(engine)
        engine.send(position)
        took, move = timed_go(engine, f"go movetime {movetime}")
    finally:
        engine.quit(timeout=30)
    return took, move, ready
