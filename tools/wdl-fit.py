#!/usr/bin/env python3
"""Fits karvosel-uci's win/draw/loss model to the counts of its own games.

    python3 tools/wdl-fit.py tools/wdl-data.csv [--svg docs/wdl.svg]

The model, for a score s in centipawns of the side to move and the material
m on the board (pawn 1, knight and bishop 3, rook 5, queen 9, both sides):

    P(win)  = 1 / (1 + exp((a - s) / b))
    P(loss) = 1 / (1 + exp((a + s) / b))
    P(draw) = 1 - P(win) - P(loss)

where a (the score at which a win is as likely as not) and b (how fast the
win's chance grows with the score) are polynomials of degree DEGREE in
t = (clamp(m, MATERIAL_MIN, MATERIAL_MAX) - MATERIAL_MID) / MATERIAL_HALF,
which runs from -1 to 1. The coefficients maximise the likelihood of every
position's outcome in the counts (tools/wdl-games.py writes them), by
Fisher scoring (Newton's method with the expected Hessian), the
derivatives written out. The script prints the coefficients as search/wdl.cpp holds
them, the fit's figures, and with --svg draws the observed frequencies per
score bin beside the fitted curves. Python's standard library only.
"""

import argparse
import math
import sys

DEGREE = 3
MATERIAL_MIN = 0
MATERIAL_MAX = 78
MATERIAL_MID = (MATERIAL_MIN + MATERIAL_MAX) / 2
MATERIAL_HALF = (MATERIAL_MAX - MATERIAL_MIN) / 2
N = DEGREE + 1


def read_counts(path):
    rows, comments = [], []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                comments.append(line[1:].strip())
            elif line[0].isdigit() or line[0] == "-":
                s, m, w, d, l = (int(x) for x in line.split(","))
                rows.append((s, m, w, d, l))
    return rows, comments


def t_of(m):
    return (min(max(m, MATERIAL_MIN), MATERIAL_MAX) - MATERIAL_MID) / MATERIAL_HALF


def poly(c, t):
    return sum(c[i] * t ** i for i in range(len(c)))


def probabilities(params, s, m):
    t = t_of(m)
    a, b = poly(params[:N], t), poly(params[N:], t)
    win = 1 / (1 + math.exp(min(700, (a - s) / b)))
    loss = 1 / (1 + math.exp(min(700, (a + s) / b)))
    return win, 1 - win - loss, loss


def log_likelihood(params, rows):
    total = 0.0
    for s, m, w, d, l in rows:
        t = t_of(m)
        a, b = poly(params[:N], t), poly(params[N:], t)
        if a <= 0 or b <= 0:
            return -math.inf
        pw, pd, pl = probabilities(params, s, m)
        if min(pw, pd, pl) <= 0:
            return -math.inf
        total += w * math.log(pw) + d * math.log(pd) + l * math.log(pl)
    return total


def gradient_and_information(params, rows):
    """The gradient of the log-likelihood and the Fisher information (the
    expected negated Hessian, positive definite), in the coefficients."""
    g = [0.0] * (2 * N)
    info = [[0.0] * (2 * N) for _ in range(2 * N)]
    for s, m, w, d, l in rows:
        t = t_of(m)
        a, b = poly(params[:N], t), poly(params[N:], t)
        u, v = (s - a) / b, (-s - a) / b
        pw, pd, pl = probabilities(params, s, m)
        # the derivatives of each outcome's chance in a and in b
        dw, dl = pw * (1 - pw), pl * (1 - pl)
        win = (-dw / b, -dw * u / b)
        loss = (-dl / b, -dl * v / b)
        draw = (-win[0] - loss[0], -win[1] - loss[1])
        outcomes = ((w, pw, win), (d, pd, draw), (l, pl, loss))
        n = w + d + l
        basis = [t ** i for i in range(N)]
        for k in range(2):
            gk = sum(count / p * dp[k] for count, p, dp in outcomes)
            for i in range(N):
                g[k * N + i] += gk * basis[i]
            for k2 in range(2):
                fk = n * sum(dp[k] * dp[k2] / p for _, p, dp in outcomes)
                for i in range(N):
                    for j in range(N):
                        info[k * N + i][k2 * N + j] += fk * basis[i] * basis[j]
    return g, info


def solve(matrix, vector):
    """Gaussian elimination with partial pivoting."""
    n = len(vector)
    a = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(col + 1, n):
            f = a[r][col] / a[col][col]
            for c in range(col, n + 1):
                a[r][c] -= f * a[col][c]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (a[r][n] - sum(a[r][c] * x[c] for c in range(r + 1, n))) / a[r][r]
    return x


def fit(rows):
    """Fisher scoring: Newton's method with the expected Hessian, each step
    halved until the likelihood grows."""
    params = [150.0] + [0.0] * DEGREE + [60.0] + [0.0] * DEGREE
    value = log_likelihood(params, rows)
    for _ in range(200):
        g, info = gradient_and_information(params, rows)
        direction = solve(info, g)
        scale = 1.0
        while scale > 1e-9:
            trial = [p + scale * x for p, x in zip(params, direction)]
            trial_value = log_likelihood(trial, rows)
            if trial_value > value:
                break
            scale /= 2
        else:
            break
        done = trial_value - value < 1e-6
        params, value = trial, trial_value
        if done:
            break
    return params, value


# ---------------------------------------------------------------------------
# The plot.

COLOURS = {"win": "#2e7d32", "draw": "#757575", "loss": "#c62828"}
GROUPS = [("material 60 to 78", 60, 99), ("material 30 to 59", 30, 59),
          ("material 0 to 29", 0, 29)]
PLOT_RANGE = 800
PLOT_BIN = 40


def binned(rows, params, low, high):
    """Per score bin: positions, observed and fitted win, draw and loss shares."""
    bins = {}
    for s, m, w, d, l in rows:
        if not low <= m <= high or abs(s) > PLOT_RANGE:
            continue
        key = PLOT_BIN * round(s / PLOT_BIN)
        entry = bins.setdefault(key, [0, 0, 0, 0, 0.0, 0.0, 0.0])
        n = w + d + l
        pw, pd, pl = probabilities(params, s, m)
        entry[0] += n
        entry[1] += w
        entry[2] += d
        entry[3] += l
        entry[4] += n * pw
        entry[5] += n * pd
        entry[6] += n * pl
    return {k: v for k, v in bins.items() if v[0] >= 20}


def svg(rows, params, comments, path):
    width, height, margin = 300, 240, 40
    parts = []
    total_width = len(GROUPS) * (width + margin) + margin
    total_height = height + 2 * margin + 40
    parts.append('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                 'font-family="sans-serif" font-size="11">' % (total_width, total_height))
    parts.append('<rect width="100%" height="100%" fill="white"/>')
    parts.append('<text x="%d" y="18" font-size="13">Win, draw and loss for the side to move by '
                 'score: observed (dots, %d cp bins) and fitted (lines)</text>' % (margin, PLOT_BIN))
    for g, (title, low, high) in enumerate(GROUPS):
        x0, y0 = margin + g * (width + margin), margin
        sx = lambda s: x0 + (s + PLOT_RANGE) / (2 * PLOT_RANGE) * width
        sy = lambda p: y0 + (1 - p) * height
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="black"/>'
                     % (x0, y0, width, height))
        parts.append('<text x="%d" y="%d">%s</text>' % (x0 + 4, y0 - 4, title))
        for s in range(-PLOT_RANGE, PLOT_RANGE + 1, 400):
            parts.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#ddd"/>'
                         % (sx(s), y0, sx(s), y0 + height))
            parts.append('<text x="%.1f" y="%d" text-anchor="middle">%+d</text>'
                         % (sx(s), y0 + height + 14, s) if s else
                         '<text x="%.1f" y="%d" text-anchor="middle">0</text>'
                         % (sx(s), y0 + height + 14))
        for p in (0, 0.5, 1):
            parts.append('<text x="%d" y="%.1f" text-anchor="end">%g</text>'
                         % (x0 - 4, sy(p) + 4, p))
        bins = binned(rows, params, low, high)
        for k, name in enumerate(("win", "draw", "loss")):
            points = []
            for s in sorted(bins):
                n = bins[s][0]
                parts.append('<circle cx="%.1f" cy="%.1f" r="2.2" fill="%s"/>'
                             % (sx(s), sy(bins[s][1 + k] / n), COLOURS[name]))
                points.append("%.1f,%.1f" % (sx(s), sy(bins[s][4 + k] / n)))
            parts.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1.5"/>'
                         % (" ".join(points), COLOURS[name]))
        parts.append('<text x="%d" y="%d" text-anchor="middle">score (centipawns)</text>'
                     % (x0 + width / 2, y0 + height + 28))
    y = total_height - 10
    x = margin
    for name in ("win", "draw", "loss"):
        parts.append('<circle cx="%d" cy="%d" r="4" fill="%s"/><text x="%d" y="%d">%s</text>'
                     % (x, y - 4, COLOURS[name], x + 8, y, name))
        x += 60
    parts.append('<text x="%d" y="%d">%s</text>' % (x + 20, y, "; ".join(comments)))
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("counts")
    parser.add_argument("--svg")
    args = parser.parse_args()
    rows, comments = read_counts(args.counts)
    positions = sum(w + d + l for _, _, w, d, l in rows)
    params, value = fit(rows)
    print("positions: %d; log-likelihood per position: %.5f" % (positions, value / positions))
    print("a coefficients (t^0 first): " + ", ".join("%.3f" % x for x in params[:N]))
    print("b coefficients (t^0 first): " + ", ".join("%.3f" % x for x in params[N:]))
    print("constexpr double A[] = {%s};" % ", ".join("%.3f" % x for x in params[:N]))
    print("constexpr double B[] = {%s};" % ", ".join("%.3f" % x for x in params[N:]))
    # The figures stay whole only while a and b are positive over the range.
    lowest = min(min(poly(params[:N], t_of(m)), poly(params[N:], t_of(m)))
                 for m in range(MATERIAL_MIN, MATERIAL_MAX + 1))
    if lowest <= 0:
        sys.exit("a or b is not positive over the whole range of material")
    for m in (78, 60, 40, 20, 10):
        t = t_of(m)
        print("material %2d: a %.1f b %.1f" % (m, poly(params[:N], t), poly(params[N:], t)))
    for m in (78, 40, 14):
        for s in (0, 50, 100, 200, 400):
            pw, pd, pl = probabilities(params, s, m)
            print("material %2d score %+4d: win %.3f draw %.3f loss %.3f" % (m, s, pw, pd, pl))
    if args.svg:
        svg(rows, params, comments, args.svg)


if __name__ == "__main__":
    sys.exit(main())
