#!/usr/bin/env python3
"""Side-by-side speed of two builds: the bench and two perft runs.

Builds an earlier commit (default ad38d56, the build before the speed work)
in a git worktree and this checkout, each with the release preset, then runs
each program of both builds alternately, RUNS times each (default 3):

  karvosel-bench                    (default depth, whole position list)
  karvosel-perft 6                  (start position)
  karvosel-perft 5 <Kiwipete>       (the second position of the perft table)

and prints every wall time, the medians, the ratio of the medians (earlier
over this one: above 1 means faster now), and the same for user CPU time.
Both builds must give the same bench total and perft counts, or it stops.

  python3 tools/speed-compare.py [--base REV] [--runs N] [--keep] [--flags FLAGS]

--flags builds this checkout with those compiler flags added, apart from
its own build (in build-speed-flags/): with --base HEAD, the ratio is the
flags' alone, e.g. --base HEAD --flags=-march=x86-64-v2.

  python3 tools/speed-compare.py --wine OLD_EXE NEW_EXE [--native BENCH] [--runs N]

--wine builds nothing: it runs two Windows builds of karvosel-bench under
Wine, alternately, RUNS times each (default 7), in a Wine prefix of its own,
after one uncounted run of each at depth 1 that starts Wine's server and
reads the programs in. It prints the wall times, the medians, the ratio
(OLD over NEW: above 1 means NEW is faster) and the same for the times the
bench itself reports. --native adds a Linux karvosel-bench to the rounds,
compared with NEW. All must give the same node total, or it stops; a run
that Wine fails (no output, or killed as it exits) is run again, twice at
most.

Timings need a quiet machine: nothing else running. On a busy one the
alternation keeps the ratio fair, though each time is longer.
"""

import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build(source, flags=None):
    """The release preset's build of `source`, or with `flags` added in a folder of its own."""
    folder = "build" if flags is None else "build-speed-flags"
    configure = ["cmake", "--preset", "release"]
    if flags is not None:
        configure += ["-B", folder, "-DKARVOSEL_TESTS=OFF", "-DCMAKE_CXX_FLAGS=" + flags]
    subprocess.run(configure, cwd=source, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "-j2", "--target",
                    "karvosel-bench", "karvosel-perft"], cwd=source, check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(source, folder, "tools")


def timed(command):
    """Wall and user seconds of one run, and its output."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime
    started = time.perf_counter()
    result = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True)
    wall = time.perf_counter() - started
    user = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime - before
    return wall, user, result.stdout


def count_of(name, output):
    """The bench total or the perft count, which both builds must share."""
    pattern = r"Nodes searched\s+(\d+)" if name == "bench" else r"^nodes (\d+)"
    found = re.search(pattern, output, re.MULTILINE)
    return found.group(1) if found else None


WINE = "/usr/lib/wine/wine64"  # Debian's loader, not on the PATH without recommended packages


def wine_bench(name, command, env):
    """Wall seconds, the bench's own time and user seconds, and the node total of one run.

    Wine on a busy machine now and then fails a program that is not at fault:
    it does not start it, or its server kills it as it exits. Such a run is
    made again, twice at most; a run that fails three times stops the script.
    """
    for attempt in range(3):
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime
        started = time.perf_counter()
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True, env=env)
        wall = time.perf_counter() - started
        user = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime - before
        nodes = count_of("bench", result.stdout)
        own = re.search(r"Total time \(ms\)\s+(\d+)", result.stdout)
        if result.returncode == 0 and nodes and own:
            return wall, int(own.group(1)) / 1000, user, nodes
        print("  (%s: exit status %d, run again)" % (name, result.returncode), flush=True)
    sys.exit("%s failed three times: %s" % (name, " ".join(command)))


def wine_compare(args):
    """The two Windows bench programs under Wine, alternately, and a Linux one beside them."""
    programs = {"old": [WINE, os.path.abspath(args.wine[0])],
                "new": [WINE, os.path.abspath(args.wine[1])]}
    if args.native:
        programs["native"] = [os.path.abspath(args.native)]
    for command in programs.values():
        if not os.path.isfile(command[-1]):
            sys.exit("no such program: %s" % command[-1])
    runs = args.runs or 7
    prefix = tempfile.mkdtemp(prefix="karvosel-wine-")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    server = os.path.join(os.path.dirname(WINE), "wineserver64")
    try:
        # One server for the whole measurement, started and warmed up before it.
        subprocess.run([server, "-p"], env=env, check=True)
        subprocess.run([WINE, "wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        for name, command in programs.items():
            wine_bench(name, command + ["1"], env)
        times = {name: [] for name in programs}
        nodes = set()
        order = list(programs)
        for round_ in range(runs):
            # Each round in the other order, so that a load that grows or
            # falls during the measurement weighs on both alike.
            for name in order if round_ % 2 == 0 else reversed(order):
                wall, own, user, count = wine_bench(name, programs[name], env)
                times[name].append((wall, own, user))
                nodes.add(count)
        if len(nodes) != 1:
            sys.exit("the programs disagree on the node total: %s" % sorted(nodes))
        print("== bench under Wine, one thread (nodes %s), %d alternating rounds" % (nodes.pop(), runs))
        medians = {}
        for name, command in programs.items():
            columns = list(zip(*times[name]))
            medians[name] = [statistics.median(c) for c in columns]
            print("  %-6s %s" % (name, command[-1]))
            print("         wall ms %s" % " ".join("%d" % (w * 1000) for w in columns[0]))
            print("         median wall %d ms, bench's own time %d ms, user %d ms" % tuple(
                m * 1000 for m in medians[name]))

        def ratio(slow, fast):
            return "%.2fx (wall), %.2fx (bench's own time), %.2fx (user)" % tuple(
                s / f for s, f in zip(medians[slow], medians[fast]))

        print("  old/new: %s" % ratio("old", "new"))
        if args.native:
            print("  new/native: %s" % ratio("new", "native"))
    finally:
        subprocess.run([server, "-k"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(prefix, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--base", default="ad38d56", help="the earlier commit")
    parser.add_argument("--runs", type=int, help="runs of each program (default 3, under Wine 7)")
    parser.add_argument("--keep", action="store_true", help="keep the earlier build's worktree")
    parser.add_argument("--flags", help="compiler flags added to this checkout's build")
    parser.add_argument("--wine", nargs=2, metavar=("OLD_EXE", "NEW_EXE"),
                        help="compare two Windows karvosel-bench.exe under Wine, building nothing")
    parser.add_argument("--native", metavar="BENCH", help="with --wine: a Linux karvosel-bench too")
    args = parser.parse_args()
    if args.native and not args.wine:
        parser.error("--native goes with --wine")
    if args.wine:
        wine_compare(args)
        return
    args.runs = args.runs or 3

    worktree = tempfile.mkdtemp(prefix="karvosel-base-")
    os.rmdir(worktree)
    subprocess.run(["git", "worktree", "add", "--detach", worktree, args.base], cwd=ROOT,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        tools = {"earlier": build(worktree), "now": build(ROOT, args.flags)}
        runs = {
            "bench": lambda t: [os.path.join(t, "karvosel-bench")],
            "perft 6": lambda t: [os.path.join(t, "karvosel-perft"), "6"],
            "perft 5 Kiwipete": lambda t: [os.path.join(t, "karvosel-perft"), "5", KIWIPETE],
        }
        for name, command in runs.items():
            times = {"earlier": [], "now": []}
            counts = set()
            for _ in range(args.runs):
                for which in ("earlier", "now"):
                    wall, user, output = timed(command(tools[which]))
                    times[which].append((wall, user))
                    counts.add(count_of(name.split()[0], output))
            if len(counts) != 1 or None in counts:
                sys.exit("%s: the builds disagree on the count: %s" % (name, sorted(map(str, counts))))
            print("== %s (count %s)" % (name, counts.pop()))
            medians = {}
            for which in ("earlier", "now"):
                walls = [w for w, _ in times[which]]
                users = [u for _, u in times[which]]
                medians[which] = (statistics.median(walls), statistics.median(users))
                print("  %-7s wall %s  median %.2f s; user median %.2f s" % (
                    which, " ".join("%.2f" % w for w in walls), *medians[which]))
            print("  faster by %.2fx (user %.2fx)" % (medians["earlier"][0] / medians["now"][0],
                                                     medians["earlier"][1] / medians["now"][1]))
    finally:
        if not args.keep:
            subprocess.run(["git", "worktree", "remove", "--force", worktree], cwd=ROOT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
