// Text for people: a move in words (for screen readers), a score from
// White's side, and the game as PGN with the review in it.
import { MARKS } from "./review.js";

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

// A score {cp} or {mate} given for the side `turn` to move, as White sees it:
// "+0.35", "-1.20", "#3", "#-2".
export function scoreText(score, turn) {
  const sign = turn === "w" ? 1 : -1;
  if (score.mate !== undefined) return "#" + sign * score.mate;
  const pawns = (sign * score.cp) / 100;
  return (pawns > 0 ? "+" : "") + pawns.toFixed(2);
}

// The evaluation as PGN comments take it: [%eval 0.35] or [%eval #-2].
function evalComment(score, turn) {
  const sign = turn === "w" ? 1 : -1;
  if (score.mate !== undefined) return `[%eval #${sign * score.mate}]`;
  return `[%eval ${((sign * score.cp) / 100).toFixed(2)}]`;
}

// The PGN of `moves` (chess.js's move objects) from `startFen` with `headers`;
// with a review, each move's evaluation as a comment and the marked moves'
// glyphs ($6, $2, $4) and better moves.
export function pgnWithReview(headers, startFen, moves, review) {
  const lines = Object.entries(headers).map(([key, value]) => `[${key} "${String(value).replace(/["\\]/g, "\\$&")}"]`);
  const words = [];
  let number = startFen ? Number(startFen.split(" ")[5]) || 1 : 1;
  moves.forEach((m, i) => {
    if (m.color === "w") words.push(number + ".");
    else if (i === 0) words.push(number + "...");
    words.push(m.san);
    const ply = i + 1;
    const mark = review?.marks[ply];
    if (mark) words.push(MARKS[mark.kind].nag);
    const evaluation = review?.evals[ply];
    if (evaluation) {
      let comment = evalComment(evaluation.score, evaluation.turn);
      if (mark) comment += ` ${MARKS[mark.kind].name}.` + (mark.bestSan ? ` ${mark.bestSan} was best.` : "");
      words.push(`{ ${comment} }`);
      if (m.color === "w" && i + 1 < moves.length) words.push(number + "...");
    }
    if (m.color === "b") ++number;
  });
  words.push(headers.Result);
  // Lines of at most 80 characters.
  const body = [];
  let line = "";
  for (const word of words) {
    if (line && line.length + 1 + word.length > 80) {
      body.push(line);
      line = word;
    } else line = line ? line + " " + word : word;
  }
  if (line) body.push(line);
  return lines.join("\n") + "\n\n" + body.join("\n");
}
