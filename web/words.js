// Text for people: a move in words (for screen readers), a score from
// White's side, and the game as PGN with the review in it.
import { MARKS } from "./review.js";
import { writeMovetext } from "./tree.js";

const PIECES = { p: "pawn", n: "knight", b: "bishop", r: "rook", q: "queen", k: "king" };
const SIDES = { w: "White", b: "Black" };

// "White: knight g1 to f3", "Black: pawn e5 takes d4, check", "White
// castles kingside, checkmate". `game` is the position after the move.
export function moveInWords(made, game) {
  let text;
  if (made.san.startsWith("O-O-O")) text = "castles queenside";
  else if (made.san.startsWith("O-O")) text = "castles kingside";
  else {
    text = `${PIECES[made.piece]} ${made.from} ${made.captured ? "takes " + PIECES[made.captured] + " on" : "to"} ${made.to}`;
    if (made.promotion) text += `, promotes to ${PIECES[made.promotion]}`;
  }
  if (game.isCheckmate()) text += ", checkmate";
  else if (game.inCheck()) text += ", check";
  return `${SIDES[made.color]}: ${text}.`;
}

// "1 blunder", "2 blunders", "0 inaccuracies": `n` and the word, in the
// plural unless n is 1 (`many` where it is not the word and an s).
export function plural(n, one, many = one + "s") {
  return `${n} ${n === 1 ? one : many}`;
}

// A score {cp} or {mate} given for the side `turn` to move, as White sees
// it: "+0.35", "-1.20" in pawns; a mate in words, whose it is: "White mates
// in 3", "Black mates in 1", and "checkmate" where the side to move is
// mated on the board.
export function scoreText(score, turn) {
  const sign = turn === "w" ? 1 : -1;
  if (score.mate !== undefined) return mateText(score.mate, turn);
  const pawns = (sign * score.cp) / 100;
  return (pawns > 0 ? "+" : "") + pawns.toFixed(2);
}

// A mate in `mate` moves (the engine's: positive for the side `turn` to
// move, negative against it) in words.
export function mateText(mate, turn) {
  if (mate === 0) return "checkmate";
  const winner = (mate > 0) === (turn === "w") ? "White" : "Black";
  return `${winner} mates in ${Math.abs(mate)}`;
}

// The evaluation as PGN comments take it: [%eval 0.35] or [%eval #-2].
function evalComment(score, turn) {
  const sign = turn === "w" ? 1 : -1;
  if (score.mate !== undefined) return `[%eval #${sign * score.mate}]`;
  return `[%eval ${((sign * score.cp) / 100).toFixed(2)}]`;
}

// The usual glyphs of NAGs: $1 "!", $2 "?" … $19 "−+"; another one as $n.
const NAG_GLYPHS = { 1: "!", 2: "?", 3: "!!", 4: "??", 5: "!?", 6: "?!", 7: "□", 10: "=", 13: "∞", 14: "⩲", 15: "⩱",
                     16: "±", 17: "∓", 18: "+−", 19: "−+", 22: "⨀", 23: "⨀", 32: "⟳", 33: "⟳", 36: "→", 37: "→",
                     40: "↑", 41: "↑", 132: "⇆", 133: "⇆", 146: "N" };
export const nagGlyph = (nag) => (NAG_GLYPHS[nag] ? (nag <= 7 ? "" : " ") + NAG_GLYPHS[nag] : ` $${nag}`);

// What a review wrote in a comment before: its evaluation and its mark.
const REVIEW_WORDS = /\[%eval [^\]]*\]\s*((Inaccuracy|Mistake|Blunder)\.(\s+\S+ was best\.)?)?\s*/g;
const REVIEW_NAGS = new Set(Object.values(MARKS).map((mark) => Number(mark.nag.slice(1))));

// The PGN of the game whose moves are the tree under `root` (tree.js), with
// `headers`: its variations, comments and NAGs; where `reviewed`, each
// reviewed move's evaluation as a comment, and the marked moves' glyphs
// ($6, $2, $4) and better moves (in place of those a review wrote before).
export function pgnOfTree(headers, root, reviewed) {
  const lines = Object.entries(headers).map(([key, value]) => `[${key} "${String(value).replace(/["\\]/g, "\\$&")}"]`);
  const annotate = (node) => {
    if (!reviewed || !node.eval) return { nags: node.nags, comment: node.comment };
    const mark = node.mark;
    const nags = node.nags.filter((nag) => !REVIEW_NAGS.has(nag));
    if (mark) nags.push(Number(MARKS[mark.kind].nag.slice(1)));
    let words = evalComment(node.eval.score, node.eval.turn);
    if (mark) words += ` ${MARKS[mark.kind].name}.` + (mark.bestSan ? ` ${mark.bestSan} was best.` : "");
    const own = node.comment.replace(REVIEW_WORDS, "").trim();
    return { nags, comment: own ? words + " " + own : words };
  };
  return lines.join("\n") + "\n\n" + writeMovetext(root, headers.Result, annotate);
}
