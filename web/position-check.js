// Whether a position set up in the board editor (or typed as a FEN) can be
// played, by the engine's own rules for `position fen` (board/fen.cpp,
// board/position.cpp): the FEN's fields well formed; each side one king, at
// most eight pawns and none on its first or last rank; the side not to move
// not in check. Where the engine quietly drops a castling right or an en
// passant square that cannot stand, the editor refuses it instead and says
// why, so that the position played is the one the person set up.
// tests/web/editor.test.mjs holds these answers against karvosel-uci's.

const FILES = "abcdefgh";
const PIECES = "pnbrqk";

// The 64 squares from a8 to h1 ("" or a piece letter, upper case for
// White), or null when the placement is malformed: eight ranks of eight
// squares, a digit never after another digit.
export function readPlacement(text) {
  const ranks = text.split("/");
  if (ranks.length !== 8) return null;
  const squares = [];
  for (const rank of ranks) {
    let count = 0;
    let afterDigit = false;
    for (const c of rank) {
      if (c >= "1" && c <= "8") {
        if (afterDigit) return null;
        for (let k = 0; k < Number(c); ++k) squares.push("");
        count += Number(c);
        afterDigit = true;
      } else if (PIECES.includes(c.toLowerCase())) {
        squares.push(c);
        ++count;
        afterDigit = false;
      } else {
        return null;
      }
      if (count > 8) return null;
    }
    if (count !== 8) return null;
  }
  return squares;
}

// The placement field of 64 squares from a8 to h1.
export function writePlacement(squares) {
  const ranks = [];
  for (let row = 0; row < 8; ++row) {
    let text = "";
    let empty = 0;
    for (let file = 0; file < 8; ++file) {
      const piece = squares[row * 8 + file];
      if (!piece) {
        ++empty;
        continue;
      }
      if (empty) text += empty;
      empty = 0;
      text += piece;
    }
    ranks.push(text + (empty ? empty : ""));
  }
  return ranks.join("/");
}

// The index (0 = a8 .. 63 = h1) of a square's name, or -1.
export function squareIndex(name) {
  if (!/^[a-h][1-8]$/.test(name)) return -1;
  return (8 - Number(name[1])) * 8 + FILES.indexOf(name[0]);
}
export const squareName = (index) => FILES[index % 8] + (8 - Math.floor(index / 8));

// The castling rights and their squares: a right stands only while its king
// and rook stand at home.
export const CASTLING = [
  { letter: "K", king: "e1", rook: "h1", side: "White", wing: "king side" },
  { letter: "Q", king: "e1", rook: "a1", side: "White", wing: "queen side" },
  { letter: "k", king: "e8", rook: "h8", side: "Black", wing: "king side" },
  { letter: "q", king: "e8", rook: "a8", side: "Black", wing: "queen side" },
];

export function castlingStands(squares, letter) {
  const right = CASTLING.find((c) => c.letter === letter);
  const white = letter === letter.toUpperCase();
  return squares[squareIndex(right.king)] === (white ? "K" : "k") &&
         squares[squareIndex(right.rook)] === (white ? "R" : "r");
}

// Whether `square` can be the en passant square with `turn` to move: on the
// sixth rank (White to move) or the third (Black), empty, its pawn's start
// square empty and a pawn of the side not to move just beyond it.
export function enPassantStands(squares, turn, square) {
  const index = squareIndex(square);
  if (index < 0) return false;
  const rank = Number(square[1]);
  if (rank !== (turn === "w" ? 6 : 3)) return false;
  const toPawn = turn === "w" ? 8 : -8;
  return !squares[index] && !squares[index - toPawn] && squares[index + toPawn] === (turn === "w" ? "p" : "P");
}

// The en passant squares that could stand in this placement with `turn` to move.
export function enPassantSquares(squares, turn) {
  const rank = turn === "w" ? 6 : 3;
  return [...FILES].map((f) => f + rank).filter((square) => enPassantStands(squares, turn, square));
}

// Whether the square `index` is attacked by a piece of `by` ("w" or "b").
export function attacked(squares, index, by) {
  const row = Math.floor(index / 8);
  const file = index % 8;
  const at = (r, f) => (r >= 0 && r < 8 && f >= 0 && f < 8 ? squares[r * 8 + f] : undefined);
  const mine = (piece, letter) => piece === (by === "w" ? letter.toUpperCase() : letter);
  // Pawns: a white pawn attacks upwards (towards row 0).
  const pawnRow = by === "w" ? row + 1 : row - 1;
  if (mine(at(pawnRow, file - 1), "p") || mine(at(pawnRow, file + 1), "p")) return true;
  for (const [dr, df] of [[1, 2], [2, 1], [-1, 2], [-2, 1], [1, -2], [2, -1], [-1, -2], [-2, -1]])
    if (mine(at(row + dr, file + df), "n")) return true;
  for (let dr = -1; dr <= 1; ++dr)
    for (let df = -1; df <= 1; ++df) if ((dr || df) && mine(at(row + dr, file + df), "k")) return true;
  const rays = [[[0, 1], [0, -1], [1, 0], [-1, 0]], [[1, 1], [1, -1], [-1, 1], [-1, -1]]];
  for (const [kind, directions] of rays.entries())
    for (const [dr, df] of directions) {
      for (let k = 1; ; ++k) {
        const piece = at(row + dr * k, file + df * k);
        if (piece === undefined) break;
        if (!piece) continue;
        if (mine(piece, "q") || mine(piece, kind === 0 ? "r" : "b")) return true;
        break;
      }
    }
  return false;
}

// The engine's answer to `position fen`: {ok: true, fen} with the FEN as it
// will be played (six fields), or {ok: false, kind, reason}; kind is
// "malformed", "unplayable" or "check" where karvosel-uci refuses it too,
// "castling" or "en passant" where it would drop that field's value.
export function checkPosition(text) {
  const fields = text.trim().split(/\s+/);
  const fail = (kind, reason) => ({ ok: false, kind, reason });
  const malformed = (why) => fail("malformed", "The FEN is malformed: " + why + ".");
  if (fields.length < 4 || fields.length > 6) return malformed("it needs four to six fields");
  const [placement, turn, castling, enPassant, halfmoves = "0", number = "1"] = fields;
  const squares = readPlacement(placement);
  if (!squares) return malformed("the pieces need eight ranks of eight squares");
  if (turn !== "w" && turn !== "b") return malformed("the side to move is w or b");
  if (castling !== "-" && (!/^[KQkq]+$/.test(castling) || new Set(castling).size !== castling.length))
    return malformed("castling is -, or each of K, Q, k, q at most once");
  if (enPassant !== "-" && squareIndex(enPassant) < 0) return malformed("the en passant field is - or a square");
  for (const counter of [halfmoves, number])
    if (!/^\d{1,5}$/.test(counter)) return malformed("the move counters are numbers");

  for (const [side, white] of [["White", true], ["Black", false]]) {
    const king = white ? "K" : "k";
    const pawn = white ? "P" : "p";
    const kings = squares.filter((p) => p === king).length;
    if (kings !== 1)
      return fail("unplayable", `${side} needs one king, and has ${kings === 0 ? "none" : kings}.`);
    const pawns = squares.filter((p) => p === pawn).length;
    if (pawns > 8) return fail("unplayable", `${side} has ${pawns} pawns: at most eight.`);
  }
  for (let index = 0; index < 64; ++index)
    if ((index < 8 || index >= 56) && squares[index].toLowerCase() === "p")
      return fail("unplayable", `A pawn on ${squareName(index)}: no pawn stands on the first or last rank.`);
  const other = turn === "w" ? "b" : "w";
  const otherKing = squares.indexOf(other === "w" ? "K" : "k");
  if (attacked(squares, otherKing, turn))
    return fail("check", `${other === "w" ? "White" : "Black"} is in check but it is ${
      turn === "w" ? "White" : "Black"}'s move.`);
  for (const letter of castling === "-" ? [] : castling) {
    if (castlingStands(squares, letter)) continue;
    const right = CASTLING.find((c) => c.letter === letter);
    return fail("castling", `${right.side} cannot castle on the ${right.wing} (${letter}): its king must stand on ${
      right.king} and its rook on ${right.rook}.`);
  }
  if (enPassant !== "-" && !enPassantStands(squares, turn, enPassant))
    return fail("en passant", `${enPassant} cannot be the en passant square: a ${
      other === "w" ? "white" : "black"} pawn must just have passed it from its start, the two squares behind it empty.`);
  const rights = castling === "-" ? "-" : CASTLING.map((c) => c.letter).filter((l) => castling.includes(l)).join("");
  return { ok: true, fen: [placement, turn, rights, enPassant, String(Number(halfmoves)), String(Math.max(1, Number(number)))].join(" ") };
}
