// Chess960 on the page. chess.js knows only the standard castling, so a
// Chess960 game keeps a chess.js board without castling rights for
// everything else (the other moves, their notation, check, mate, the
// material and the fifty moves) and adds castling here: each right is the
// home square of its rook; castling is written as the king taking its own
// rook (e1h1, as the engine writes it with UCI_Chess960), O-O or O-O-O, and
// a click may also put the king on its destination (g1, c1) where that is
// not a move of its own. The start positions are numbered 0 to 959 (518 is
// the standard one).
import { Chess } from "./vendor/chess.js/dist/esm/chess.js";

const FILES = "abcdefgh";
// The five squares left for the knights, by the number's digit 0..9.
const KNIGHT_PAIRS = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]];
const SIDES = ["k", "q"]; // kingside, queenside
const other = (color) => (color === "w" ? "b" : "w");

// White's back rank of start position `number`, a-file first ("RNBQKBNR" for 518).
export function backRank(number) {
  const rank = Array(8).fill(null);
  const free = () => [0, 1, 2, 3, 4, 5, 6, 7].filter((f) => !rank[f]);
  rank[2 * (number % 4) + 1] = "B"; // b, d, f or h
  number = Math.floor(number / 4);
  rank[2 * (number % 4)] = "B"; // a, c, e or g
  number = Math.floor(number / 4);
  rank[free()[number % 6]] = "Q";
  const empty = free();
  for (const i of KNIGHT_PAIRS[Math.floor(number / 6)]) rank[empty[i]] = "N";
  // rook, king, rook on the three squares left, a-file side first
  free().forEach((f, i) => (rank[f] = "RKR"[i]));
  return rank.join("");
}

// The FEN of start position `number`, its castling field X-FEN's KQkq (in a
// start position each right's rook is the outermost on its side).
export function startFen(number) {
  const rank = backRank(number);
  return `${rank.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${rank} w KQkq - 0 1`;
}

// The number of the start position `fen` stands for, or null.
export function startNumber(fen) {
  const fields = fen.split(" ");
  if (fields[1] !== "w" || fields[2] !== "KQkq") return null;
  for (let number = 0; number < 960; ++number)
    if (startFen(number).split(" ")[0] === fields[0]) return number;
  return null;
}

const fileOf = (square) => FILES.indexOf(square[0]);

// The squares of one rank from `a` to `b`, both included.
function span(a, b) {
  const [from, to] = [fileOf(a), fileOf(b)].sort((x, y) => x - y);
  const squares = [];
  for (let f = from; f <= to; ++f) squares.push(FILES[f] + a[1]);
  return squares;
}

export class Chess960 {
  // `fen` with a castling field of X-FEN (K, Q: the outermost rook on that
  // side of the king) or Shredder-FEN (the rooks' files, A-H for White),
  // or a mix. A right whose king or rook is not on its home rank is
  // dropped; any other letter throws, as chess.js throws on a bad board.
  constructor(fen) {
    const fields = String(fen).trim().split(/\s+/);
    const castling = fields[2] || "-";
    fields[2] = "-";
    this.board960 = new Chess(fields.join(" "));
    this.rights = {}; // "wk", "wq", "bk", "bq": the rook's home square
    if (castling !== "-")
      for (const c of castling) {
        const color = c === c.toUpperCase() ? "w" : "b";
        const letter = c.toUpperCase();
        if (!/^[KQA-H]$/.test(letter)) throw new Error("Invalid FEN: castling availability is invalid");
        const rank = color === "w" ? "1" : "8";
        const king = this.king(color);
        if (!king || king[1] !== rank) continue;
        const rookOn = (f) => {
          const piece = this.board960.get(FILES[f] + rank);
          return piece && piece.type === "r" && piece.color === color;
        };
        const k = fileOf(king);
        let file = -1;
        if (letter === "K") for (let f = 7; f > k && file < 0; --f) file = rookOn(f) ? f : -1;
        else if (letter === "Q") for (let f = 0; f < k && file < 0; ++f) file = rookOn(f) ? f : -1;
        else if (FILES.indexOf(c.toLowerCase()) !== k && rookOn(FILES.indexOf(c.toLowerCase())))
          file = FILES.indexOf(c.toLowerCase());
        if (file >= 0) this.rights[color + (file > k ? "k" : "q")] = FILES[file] + rank;
      }
    this.seen = [this.key()];
  }

  king(color) {
    return this.board960.findPiece({ type: "k", color })[0];
  }

  // The castling field: K or Q where the right's rook is the outermost on
  // its side, else the rook's file.
  castlingField() {
    let text = "";
    for (const color of ["w", "b"])
      for (const side of SIDES) {
        const rook = this.rights[color + side];
        if (!rook) continue;
        const step = side === "k" ? 1 : -1;
        let outermost = true;
        for (let f = fileOf(rook) + step; f >= 0 && f < 8; f += step) {
          const piece = this.board960.get(FILES[f] + rook[1]);
          if (piece && piece.type === "r" && piece.color === color) outermost = false;
        }
        const letter = outermost ? side.toUpperCase() : rook[0].toUpperCase();
        text += color === "w" ? letter : letter.toLowerCase();
      }
    return text || "-";
  }

  fen() {
    const fields = this.board960.fen().split(" ");
    fields[2] = this.castlingField();
    return fields.join(" ");
  }

  // The position as repetitions compare it.
  key() {
    return this.fen().split(" ").slice(0, 4).join(" ");
  }

  // Castling to `side` for the side to move, if it is legal: a move object
  // as chess.js's, with `to` the rook's square, `kingTo` and `rookTo`, and
  // `targets`, the squares a click may end on (the rook's, and the king's
  // destination where that is not a move of its own).
  castling(side) {
    const color = this.board960.turn();
    const rook = this.rights[color + side];
    if (!rook) return null;
    const king = this.king(color);
    const rank = rook[1];
    const kingTo = (side === "k" ? "g" : "c") + rank;
    const rookTo = (side === "k" ? "f" : "d") + rank;
    // Every square the king or the rook crosses or reaches is empty but for the two.
    for (const square of [...span(king, kingTo), ...span(rook, rookTo)])
      if (square !== king && square !== rook && this.board960.get(square)) return null;
    if (this.board960.inCheck()) return null;
    // No square the king crosses or reaches is attacked, looked at without
    // the king and the rook (a rook that stood between an attacker and the
    // king's destination no longer shields it there).
    const after = new Chess(this.board960.fen());
    after.remove(king);
    after.remove(rook);
    for (const square of span(king, kingTo)) if (after.isAttacked(square, other(color))) return null;
    after.put({ type: "k", color }, kingTo);
    after.put({ type: "r", color }, rookTo);
    const fields = this.board960.fen().split(" ");
    const next = [after.fen().split(" ")[0], other(color), "-", "-", Number(fields[4]) + 1,
                  Number(fields[5]) + (color === "b" ? 1 : 0)].join(" ");
    const board = new Chess(next);
    const rights = { ...this.rights };
    delete rights[color + "k"];
    delete rights[color + "q"];
    const targets = [rook];
    const ownMove = this.board960.moves({ square: king, verbose: true }).some((m) => m.to === kingTo);
    if (kingTo !== rook && kingTo !== king && !ownMove) targets.push(kingTo);
    return {
      color, piece: "k", from: king, to: rook, kingTo, rookTo, targets, flags: side,
      san: (side === "k" ? "O-O" : "O-O-O") + (board.isCheckmate() ? "#" : board.inCheck() ? "+" : ""),
      lan: king + rook, before: this.fen(), next, rights,
    };
  }

  castlings() {
    return SIDES.map((side) => this.castling(side)).filter(Boolean);
  }

  // chess.js's moves with the castlings added.
  moves({ square = undefined, verbose = false } = {}) {
    const list = this.board960.moves({ square, verbose: true });
    for (const castle of this.castlings()) if (!square || castle.from === square) list.push(castle);
    return verbose ? list : list.map((m) => m.san);
  }

  // Plays `move`: SAN text (O-O, 0-0 and O-O-O too) or {from, to,
  // promotion}; castling as the king onto its rook or one of its `targets`.
  // Returns the move made; throws if it is not legal, as chess.js does.
  move(move) {
    let castle;
    if (typeof move === "string") {
      const text = move.trim().replace(/[+#?!]+$/, "");
      const side = /^([O0])-\1-\1$/i.test(text) ? "q" : /^([O0])-\1$/i.test(text) ? "k" : null;
      if (side) {
        castle = this.castling(side);
        if (!castle) throw new Error("Invalid move: " + move);
      }
    } else castle = this.castlings().find((c) => c.from === move.from && c.targets.includes(move.to));
    let made;
    if (castle) {
      this.board960.load(castle.next);
      this.rights = castle.rights;
      made = castle;
    } else {
      made = this.board960.move(move);
      // A king that moves loses both rights; a rook that moves or is taken, its own.
      if (made.piece === "k") for (const side of SIDES) delete this.rights[made.color + side];
      for (const [right, square] of Object.entries(this.rights))
        if (square === made.from || square === made.to) delete this.rights[right];
    }
    this.seen.push(this.key());
    return made;
  }

  turn() { return this.board960.turn(); }
  inCheck() { return this.board960.inCheck(); }
  // Castling never answers a check, so chess.js's mate stands.
  isCheckmate() { return this.board960.isCheckmate(); }
  isStalemate() { return !this.inCheck() && this.moves().length === 0; }
  isInsufficientMaterial() { return this.board960.isInsufficientMaterial(); }
  isDrawByFiftyMoves() { return this.board960.isDrawByFiftyMoves(); }
  isThreefoldRepetition() {
    const now = this.seen.at(-1);
    return this.seen.filter((key) => key === now).length >= 3;
  }
  findPiece(piece) { return this.board960.findPiece(piece); }
  board() { return this.board960.board(); }
  moveNumber() { return this.board960.moveNumber(); }
}

// The tags of a PGN ({Variant: "Chess960", FEN: "..."}).
export function pgnTags(text) {
  const tags = {};
  for (const match of text.matchAll(/^\s*\[(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]/gm))
    tags[match[1]] = match[2].replace(/\\(.)/g, "$1");
  return tags;
}

// The moves of a PGN's main line as written: its tags, comments,
// variations, glyphs, move numbers and result left out.
export function pgnMoves(text) {
  let body = text.replace(/^\s*\[.*\]\s*$/gm, " ").replace(/\{[^}]*\}/g, " ").replace(/;[^\n]*/g, " ");
  for (let before = ""; before !== body; ) {
    before = body;
    body = body.replace(/\([^()]*\)/g, " ");
  }
  return body.split(/\s+/).map((word) => word.replace(/^\d+\.+/, ""))
    .filter((word) => word && !/^\$\d+$/.test(word) && !/^(1-0|0-1|1\/2-1\/2|\*)$/.test(word));
}
