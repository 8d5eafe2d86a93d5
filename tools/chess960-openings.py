#!/usr/bin/env python3
"""Chess960 start positions as EPD lines, for the matches' opening files.

  python3 tools/chess960-openings.py [--first N] [--count C] [--shredder]

prints positions N, N+1, ... (default all 960 from 0) by their standard
numbers: 518 is the standard start position. The castling field is X-FEN's
KQkq (in a start position each right's rook is the outermost), or with
--shredder the rooks' files (HAha).
"""

import argparse

# The five squares left for the knights, by the number's digit 0..9.
KNIGHT_PAIRS = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)]


def back_rank(number):
    """White's back rank, a-file first, of start position `number` (0..959)."""
    rank = [None] * 8
    number, light = divmod(number, 4)
    rank[2 * light + 1] = "B"  # b, d, f or h
    number, dark = divmod(number, 4)
    rank[2 * dark] = "B"  # a, c, e or g
    number, queen = divmod(number, 6)
    empty = [f for f in range(8) if rank[f] is None]
    rank[empty[queen]] = "Q"
    empty = [f for f in range(8) if rank[f] is None]
    for i in KNIGHT_PAIRS[number]:
        rank[empty[i]] = "N"
    # rook, king, rook on the three squares left, a-file side first
    for piece, f in zip("RKR", [f for f in range(8) if rank[f] is None]):
        rank[f] = piece
    return "".join(rank)


def fen(number, shredder=False):
    rank = back_rank(number)
    if shredder:
        files = [chr(ord("A") + f) for f in range(8) if rank[f] == "R"]
        castling = files[1] + files[0]
        castling += castling.lower()
    else:
        castling = "KQkq"
    return f"{rank.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{rank} w {castling} -"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--count", type=int, default=960)
    parser.add_argument("--shredder", action="store_true")
    args = parser.parse_args()
    for number in range(args.first, min(960, args.first + args.count)):
        print(fen(number, args.shredder))


if __name__ == "__main__":
    main()
