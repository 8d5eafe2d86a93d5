#!/usr/bin/env python3
"""Games that calibrate karvosel-uci's UCI_Elo against a rated ruler, and the fit.

    tools/strength-games.py --out DIR [--plan PLAN] [--games N] [--tc 10+0.1]
    tools/strength-games.py --summary DIR... [--markdown] [--svg FILE] [--csv FILE]
    tools/strength-games.py --summary tools/strength-results.csv --markdown
    tools/strength-games.py --errors 200,470,820,970,1360,1500

Players are named by kind and number:
  K<n>   karvosel-uci with UCI_LimitStrength on and UCI_Elo n (a row of its table)
  SF<n>  Stockfish (Debian's, /usr/games/stockfish) with UCI_LimitStrength on
         and UCI_Elo n: the ruler, whose ratings are held fixed in the fit
  FM     Fairy-Max (Debian's fairymax), at the same time control
  PH     Phalanx (Debian's phalanx), learning off
  GC     GNU Chess (Debian's gnuchess) in its UCI mode
Each pairing of the plan (a file of lines "A B", or the built-in plan)
plays N games under fastchess (under cutechess-cli where a player speaks
only the xboard protocol, which fastchess does not) at the time control, the openings of
tools/uci-openings.pgn in a seeded random order, each with both colours;
the games go to DIR/games.pgn, one fastchess run after another, and a
pairing already played in DIR is skipped (so an interrupted run resumes).

The summary fits one logistic rating per player to every game (maximum
likelihood, a drawn game half a win, each pairing given one virtual draw so
that a clean sweep still gets a finite rating) with every SF player held at
its UCI_Elo, and prints each player's games, score, rating and 95% interval;
--markdown prints the table for docs/strength.md, --svg draws the ratings
with their intervals.

--errors shows how the weak levels err: how often, in 200 tries each, a
level takes a knight left hanging, and moves its queen out of a pawn's
attack to a square where it is safe.
"""
import argparse
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
K = math.log(10) / 400

# The built-in plan, the games of docs/strength.md: each row against the
# ruler's points around it, below the ruler's lowest point each row against
# the rows above it, the rows against each other, and the other engines;
# the number of games of each pairing last.
PLAN = """
K1500 SF1350 20
K1500 SF1500 20
K1550 SF1350 20
K1550 SF1500 20
K1770 SF1500 20
K1770 SF1700 20
K1930 SF1500 20
K1930 SF1700 20
K1990 SF1700 20
K1990 SF1900 20
K2140 SF1700 20
K2140 SF1900 20
K2140 SF2100 20
K1770 SF1900 20
K1930 SF1900 20
K1990 SF2100 20
K2140 SF2300 20
K2140 SF2500 20
K1360 SF1350 60
K1360 K1500 60
K970 K1360 60
K970 K1500 60
K820 K970 60
K820 K1360 60
K460 K820 60
K460 K970 60
K200 K460 60
K200 K820 60
FM SF1900 20
FM SF2100 20
FM K2140 20
PH SF2300 20
PH K2140 20
GC SF2500 20
GC K2140 20
K1500 K1770 40
K1550 K1930 40
K1770 K1990 40
K1930 K2140 40
K1990 K2140 40
"""


def engine_arguments(player, args):
    """fastchess's -engine arguments for a player's name."""
    kind, number = re.fullmatch(r"([A-Z]+)(\d*)", player).groups()
    if kind == "K":
        return ["cmd=" + args.engine, "name=" + player, "proto=uci",
                "option.UCI_LimitStrength=true", "option.UCI_Elo=" + number]
    if kind == "SF":
        return ["cmd=" + args.stockfish, "name=" + player, "proto=uci",
                "option.UCI_LimitStrength=true", "option.UCI_Elo=" + number]
    if kind == "FM":
        return ["cmd=" + args.fairymax, "name=" + player, "proto=xboard"]
    if kind == "PH":
        return ["cmd=" + args.phalanx, "arg=-l-", "name=" + player, "proto=xboard"]
    if kind == "GC":
        return ["cmd=" + args.gnuchess, "args=--uci", "name=" + player, "proto=uci"]
    raise SystemExit("unknown player " + player)


def read_plan(path, games):
    """(A, B, games) for each pairing; a line without a count plays `games`."""
    text = open(path).read() if path else PLAN
    plan = []
    for line in text.splitlines():
        words = line.split()
        if words and not words[0].startswith("#"):
            plan.append((words[0], words[1], int(words[2]) if len(words) > 2 else games))
    return plan


def run_games(args):
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    played = {frozenset(g[:2]) for g in read_games([args.out])}
    for number, (a, b, games) in enumerate(read_plan(args.plan, args.games)):
        if frozenset((a, b)) in played:
            continue
        print("%s against %s: %d games" % (a, b, games), flush=True)
        first = engine_arguments(a, args)
        second = engine_arguments(b, args)
        xboard = "proto=xboard" in first + second
        pairing = os.path.join(args.out, "pairing.pgn")
        command = [args.cutechess if xboard else args.fastchess, "-engine"] + first
        command += ["-engine"] + second
        command += ["-each", "tc=" + args.tc,
                    "-rounds", str(games // 2), "-games", "2", "-repeat",
                    "-openings", "file=" + os.path.join(HERE, "uci-openings.pgn"),
                    "format=pgn", "order=random",
                    "-srand", str(args.seed + number),
                    "-concurrency", str(args.concurrency),
                    "-draw", "movenumber=40", "movecount=8", "score=10",
                    "-resign", "movecount=4", "score=1000",
                    "-maxmoves", "200",
                    "-pgnout", pairing if xboard else "file=" + pairing]
        with open(os.path.join(args.out, "match.log"), "a") as log:
            subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, check=False,
                           cwd=args.out)
        if os.path.exists(pairing):
            with open(pairing) as source, open(os.path.join(args.out, "games.pgn"), "a") as out:
                out.write(source.read())
            os.remove(pairing)


def read_games(sources):
    """(white, black, white's score) for each finished game: of DIR/games.pgn,
    or of a CSV file of lines "white,black,score" (tools/strength-results.csv)."""
    games = []
    for directory in sources:
        if directory.endswith(".csv"):
            for line in open(directory):
                white, black, score = line.strip().split(",")
                if white != "white":
                    games.append((white, black, float(score)))
            continue
        path = os.path.join(directory, "games.pgn")
        if not os.path.exists(path):
            continue
        text = open(path, errors="replace").read()
        for game in text.split("[Event ")[1:]:
            white = re.search(r'\[White "([^"]*)"\]', game).group(1)
            black = re.search(r'\[Black "([^"]*)"\]', game).group(1)
            result = re.search(r'\[Result "([^"]*)"\]', game).group(1)
            score = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}.get(result)
            if score is not None:
                games.append((white, black, score))
    return games


def solve(matrix, vector):
    """matrix x = vector by Gaussian elimination with partial pivoting."""
    n = len(vector)
    rows = [matrix[i][:] + [vector[i]] for i in range(n)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(rows[r][col]))
        rows[col], rows[pivot] = rows[pivot], rows[col]
        for r in range(n):
            if r != col:
                factor = rows[r][col] / rows[col][col]
                for c in range(col, n + 1):
                    rows[r][c] -= factor * rows[col][c]
    return [rows[i][n] / rows[i][i] for i in range(n)]


def anchor_rating(player):
    match = re.fullmatch(r"SF(\d+)", player)
    return int(match.group(1)) if match else None


def fit(games):
    """Ratings and 95% half-widths, every ruler player held at its rating."""
    everyone = sorted({p for g in games for p in g[:2]})
    players = [p for p in everyone if anchor_rating(p) is None]
    if len(players) == len(everyone):
        raise SystemExit("no ruler player (SF<n>) among the games: nothing to hold fixed")
    rating = {p: anchor_rating(p) or 1500.0 for p in everyone}
    pairings = {tuple(sorted(g[:2])) for g in games}
    weighted = [(w, b, s, 1.0) for w, b, s in games] + [(a, b, 0.5, 1.0) for a, b in pairings]
    index = {p: i for i, p in enumerate(players)}
    n = len(players)
    for _ in range(200):
        gradient = [0.0] * n
        hessian = [[0.0] * n for _ in range(n)]
        for white, black, score, weight in weighted:
            p = 1 / (1 + 10 ** ((rating[black] - rating[white]) / 400))
            curvature = weight * K * K * p * (1 - p)
            for name, sign in ((white, 1), (black, -1)):
                if name in index:
                    gradient[index[name]] += sign * weight * K * (score - p)
            for a in (white, black):
                for b in (white, black):
                    if a in index and b in index:
                        hessian[index[a]][index[b]] += curvature if a == b else -curvature
        step = solve(hessian, gradient)
        for p in players:
            rating[p] += max(-200.0, min(200.0, step[index[p]]))
        if max(abs(s) for s in step) < 0.01:
            break
    widths = {}
    for p in players:
        unit = [0.0] * n
        unit[index[p]] = 1.0
        widths[p] = 1.96 * math.sqrt(solve(hessian, unit)[index[p]])
    return rating, widths


def record(games, player):
    played = [g for g in games if player in g[:2]]
    points = sum(s if w == player else 1 - s for w, b, s in played)
    return len(played), points


def opponents(games, player):
    names = {b if w == player else w for w, b, s in games if player in (w, b)}
    return ", ".join(sorted(names, key=lambda p: (p.rstrip("0123456789"), len(p), p)))


def svg(rating, widths, path):
    """The fitted ratings with their 95% intervals, the ruler's points as squares."""
    players = sorted(rating, key=lambda p: rating[p])
    width, row = 640, 22
    height = 40 + row * len(players) + 30
    low, high = 0, 2400
    x = lambda r: 130 + (width - 150) * (r - low) / (high - low)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'font-family="sans-serif" font-size="12">' % (width, height),
             '<rect width="100%" height="100%" fill="white"/>',
             '<text x="10" y="20" font-size="14">Fitted ratings, 95% intervals '
             '(squares: the ruler, held fixed)</text>']
    for tick in range(low, high + 1, 200):
        parts.append('<line x1="%.1f" y1="35" x2="%.1f" y2="%d" stroke="#ddd"/>'
                     % (x(tick), x(tick), height - 25))
        parts.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>'
                     % (x(tick), height - 10, tick))
    for i, p in enumerate(players):
        y = 45 + row * i
        parts.append('<text x="10" y="%d">%s</text>' % (y + 4, p))
        if p in widths:
            parts.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#357" stroke-width="2"/>'
                         % (x(rating[p] - widths[p]), y, x(rating[p] + widths[p]), y))
            parts.append('<circle cx="%.1f" cy="%d" r="4" fill="#357"/>' % (x(rating[p]), y))
        else:
            parts.append('<rect x="%.1f" y="%d" width="8" height="8" fill="#a33"/>'
                         % (x(rating[p]) - 4, y - 4))
    parts.append("</svg>")
    with open(path, "w") as out:
        out.write("\n".join(parts) + "\n")


def summarise(args):
    games = read_games(args.summary)
    if args.csv:
        with open(args.csv, "w") as out:
            out.write("white,black,score\n")
            for white, black, score in games:
                out.write("%s,%s,%g\n" % (white, black, score))
    rating, widths = fit(games)
    players = sorted(rating, key=lambda p: rating[p])
    if args.markdown:
        print("| player | games | score | opponents | rating (95%) |")
        print("|---|---|---|---|---|")
        for p in players:
            count, points = record(games, p)
            fitted = "%d (ruler)" % rating[p] if p not in widths else \
                "%.0f ± %.0f" % (rating[p], widths[p])
            print("| %s | %d | %.1f%% | %s | %s |" % (p, count, 100 * points / max(1, count),
                                                     opponents(games, p), fitted))
        print()
        print("| pairing | games | points of the first |")
        print("|---|---|---|")
        pairs = {}
        for white, black, score in games:
            first, second = sorted((white, black), key=lambda p: rating[p])
            won = score if white == first else 1 - score
            count, points = pairs.get((first, second), (0, 0.0))
            pairs[(first, second)] = (count + 1, points + won)
        for (first, second), (count, points) in sorted(pairs.items(),
                                                       key=lambda kv: rating[kv[0][0]]):
            print("| %s – %s | %d | %g (%.0f%%) |" % (first, second, count, points,
                                                    100 * points / count))
    else:
        print("%d games; the SF players held at their UCI_Elo" % len(games))
        print("%-8s %6s %7s %7s %6s" % ("player", "games", "score", "rating", "95%"))
        for p in players:
            count, points = record(games, p)
            print("%-8s %6d %6.1f%% %7.0f %6s" % (
                p, count, 100 * points / max(1, count), rating[p],
                "±%.0f" % widths[p] if p in widths else "fixed"))
    if args.svg:
        svg(rating, widths, args.svg)
    return 0


# How the weak levels err: a knight to take (Nxe4 wins it), and a queen
# attacked by a pawn, whose safe squares are those of its moves but the
# three captures of defended pawns.
HANGING_KNIGHT = ("rnbqkb1r/pppp1ppp/8/4p3/4n3/2N5/PPPP1PPP/R1BQKBNR w KQkq - 0 3", {"c3e4"})
QUEEN_ATTACKED = "rnb1kbnr/pppp1ppp/8/4p3/4P1q1/5P2/PPPP2PP/RNBQKBNR b KQkq - 0 3"
QUEEN_LOSING = {"g4f3", "g4e4", "g4g2"}


def replies(engine, elo, fen, tries):
    """How often each move is played from `fen` in `tries` searches in a row."""
    commands = "setoption name UCI_LimitStrength value true\n"
    commands += "setoption name UCI_Elo value %d\nucinewgame\n" % elo
    commands += ("position fen %s\ngo wtime 100000 btime 100000\n" % fen) * tries + "quit\n"
    output = subprocess.run([engine], input=commands, capture_output=True, text=True).stdout
    moves = {}
    for line in output.splitlines():
        if line.startswith("bestmove"):
            moves[line.split()[1]] = moves.get(line.split()[1], 0) + 1
    return moves


def show_errors(args):
    tries = 200
    print("| UCI_Elo | takes a knight left hanging | saves its attacked queen |")
    print("|---|---|---|")
    for elo in args.errors:
        knight = replies(args.engine, elo, HANGING_KNIGHT[0], tries)
        queen = replies(args.engine, elo, QUEEN_ATTACKED, tries)
        taken = sum(n for m, n in knight.items() if m in HANGING_KNIGHT[1])
        saved = sum(n for m, n in queen.items() if m.startswith("g4") and m not in QUEEN_LOSING)
        print("| %d | %d%% | %d%% |" % (elo, 100 * taken // tries, 100 * saved // tries))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="directory for the games and the log")
    parser.add_argument("--plan", help="file of pairings, one 'A B' a line (default: built in)")
    parser.add_argument("--games", type=int, default=20, help="games per pairing (even)")
    parser.add_argument("--tc", default="10+0.1", help="time control, seconds + increment")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--concurrency", type=int, default=2)
    parser.add_argument("--engine",
                        default=os.path.join(ROOT, "build", "protocol", "uci", "karvosel-uci"))
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--fairymax", default="/usr/games/fairymax")
    parser.add_argument("--phalanx", default="/usr/games/phalanx")
    parser.add_argument("--gnuchess", default="/usr/games/gnuchess")
    parser.add_argument("--fastchess",
                        default=os.path.join(ROOT, "build", "fastchess", "src", "fastchess"))
    parser.add_argument("--cutechess", default="/tmp/cutechess/build/cutechess-cli",
                        help="cutechess-cli, for the xboard players "
                        "(tests/third_party/build-cutechess.sh builds it)")
    parser.add_argument("--summary", nargs="+", metavar="DIR|CSV",
                        help="only fit games already played")
    parser.add_argument("--csv", help="with --summary: also write the games as CSV to this file")
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--errors", type=lambda t: [int(x) for x in t.split(",")],
                        help="levels whose errors to show (UCI_Elo values, comma-separated)")
    parser.add_argument("--svg")
    args = parser.parse_args()
    if args.errors:
        return show_errors(args)
    if args.summary:
        return summarise(args)
    if not args.out:
        parser.error("--out DIR or --summary DIR is needed")
    run_games(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
