// The game the page holds: where it started, its moves, the position shown,
// the moves a move from an earlier position replaced, a result reached
// otherwise than on the board (on time) and the review of its moves, which
// any change of the moves drops. The rules are chess.js's, with Chess960's
// castling from chess960.js. No page element is touched here.
import { Chess } from "./vendor/chess.js/dist/esm/chess.js";
import { Chess960, startFen as chess960StartFen, startNumber, pgnTags, pgnMoves } from "./chess960.js";

export const COORDINATE_MOVE = /^([a-h][1-8])-?([a-h][1-8])([qrbn]?)$/i;
const START_FEN = new Chess().fen();

const game = {
  startFen: null, // the FEN the game was set up from; null for the start position
  chess960: null, // {number} in a Chess960 game (number null for a position not a start one)
  moves: [], // the game's moves: chess.js's move objects, each with the FEN after it
  ply: 0, // the position shown: after this many moves
  replaced: null, // {ply, moves}: the moves a move from an earlier position replaced
  result: null, // {text, pgn} of a game ended otherwise than on the board (on time)
  review: null, // {evals, marks, setting, imported} once the game is reviewed
};

// Told of each move played, as onPlayed(made, game after it).
let onPlayed = () => {};
export function whenPlayed(listener) {
  onPlayed = listener;
}

export const startingFen = () => game.startFen;
export const chess960 = () => game.chess960;
export const moves = () => game.moves;
export const ply = () => game.ply;
export const replaced = () => game.replaced;
export const review = () => game.review;
export const timeResult = () => game.result;

// The rules of the game played: chess.js's, or with Chess960's castling.
export const rules = (fen) => (game.chess960 ? new Chess960(fen) : new Chess(fen || undefined));
export const fenAt = (ply) => (ply === 0 ? game.startFen || START_FEN : game.moves[ply - 1].fen);
export const atEnd = () => game.ply === game.moves.length;
export const coordinate = (m) => m.from + m.to + (m.promotion || "");
export const coordinateMoves = (ply = game.moves.length) => game.moves.slice(0, ply).map(coordinate);

// A move from coordinate text ("e2e4", "e7e8q"), or null.
export function moveFrom(text) {
  const m = COORDINATE_MOVE.exec(text);
  return m && { from: m[1], to: m[2], promotion: m[3] || undefined };
}

// chess.js at the position after `ply` moves, with the game's history (for
// repetitions).
export function gameAt(ply = game.moves.length) {
  const position = rules(game.startFen);
  for (const m of game.moves.slice(0, ply)) position.move(m);
  return position;
}

export function boardResult(position) {
  if (position.isCheckmate()) {
    const winner = position.turn() === "w" ? "Black" : "White";
    return { text: `Checkmate: ${winner} wins.`, pgn: position.turn() === "w" ? "0-1" : "1-0" };
  }
  if (position.isStalemate()) return { text: "Stalemate: a draw.", pgn: "1/2-1/2" };
  if (position.isThreefoldRepetition()) return { text: "Draw by threefold repetition.", pgn: "1/2-1/2" };
  if (position.isInsufficientMaterial()) return { text: "Draw: neither side can mate.", pgn: "1/2-1/2" };
  if (position.isDrawByFiftyMoves()) return { text: "Draw by the fifty-move rule.", pgn: "1/2-1/2" };
  return null;
}

// The game's result, if it is over: on the board or on time.
export function gameResult() {
  return game.result || boardResult(gameAt());
}

// Plays `move` (chess.js's move object or text) from the position shown.
// A move from an earlier position replaces the moves after it, which are
// kept to be restored until the next game. Null if it is not legal there.
export function play(move) {
  const position = gameAt(game.ply);
  let made;
  try {
    made = position.move(move);
  } catch {
    return null;
  }
  made.fen = position.fen();
  if (!atEnd()) {
    const later = game.moves.slice(game.ply);
    if (later.length && coordinate(later[0]) === coordinate(made)) {
      // The move the game went on with: just step forward.
      game.ply += 1;
      onPlayed(made, position);
      return later[0];
    }
    game.replaced = { ply: game.ply, moves: later };
    game.moves = game.moves.slice(0, game.ply);
    game.result = null;
    game.review = null;
  }
  game.moves.push(made);
  game.ply = game.moves.length;
  onPlayed(made, position);
  return made;
}

// A new game from `fen` (null: the start position); `chess960` ({number})
// for a Chess960 game; `moves` (made, each with the FEN after it) for a game
// read from PGN, shown at its end.
export function startGame(fen, chess960, moves = []) {
  game.startFen = fen;
  game.chess960 = chess960;
  game.moves = moves;
  game.ply = moves.length;
  game.replaced = null;
  game.result = null;
  game.review = null;
}

// Shows the position after `ply` moves (within the game).
export function show(ply) {
  game.ply = Math.max(0, Math.min(game.moves.length, ply));
}

// Takes back the moves after the position shown, and then `count` more.
export function takeBack(count) {
  game.moves = game.moves.slice(0, game.ply);
  game.moves.splice(game.moves.length - count, count);
  game.ply = game.moves.length;
  game.result = null;
  game.review = null;
}

// Brings back the moves a move from an earlier position replaced; the moves
// they replace in turn can be restored then. False if there are none.
export function restoreReplaced() {
  const replaced = game.replaced;
  if (!replaced) return false;
  const current = { ply: replaced.ply, moves: game.moves.slice(replaced.ply) };
  game.moves = game.moves.slice(0, replaced.ply).concat(replaced.moves);
  game.replaced = current.moves.length ? current : null;
  game.ply = game.moves.length;
  game.review = null;
  return true;
}

export function setTimeResult(result) {
  game.result = result;
}

export function setReview(review) {
  game.review = review;
}

// The SAN of `pv` (coordinate moves) from `fen`, up to `limit` moves and the
// first that cannot be played: [{san, lan, color, number}].
export function sanLine(fen, pv, limit = 99) {
  const position = rules(fen);
  const line = [];
  for (const text of pv.slice(0, limit)) {
    const move = moveFrom(text);
    if (!move) break;
    try {
      const made = position.move(move);
      line.push({ san: made.san, lan: text, color: made.color, number: moveNumberOf(position, made) });
    } catch {
      break;
    }
  }
  return line;
}

// The move number of a move just made in `position`.
function moveNumberOf(position, made) {
  return made.color === "w" ? position.moveNumber() : position.moveNumber() - 1;
}

export function lineText(line) {
  return line.map((m, i) => (m.color === "w" ? m.number + ". " : i === 0 ? m.number + "... " : "") + m.san).join(" ");
}

// The number of the move that is the game's `ply`-th (from 1).
export function moveNumber(ply) {
  const first = rules(game.startFen);
  return first.moveNumber() + Math.floor((ply - 1 + (first.turn() === "b" ? 1 : 0)) / 2);
}

// A PGN read: {headers, fen, chess960, moves}, each move made with the FEN
// after it; a game whose Variant tag says Chess960 is read with its
// castling. Throws if it cannot be read.
export function readPgn(text) {
  const tags = pgnTags(text);
  if (/960|fischer ?random/i.test(tags.Variant || "")) {
    const fen = new Chess960(tags.FEN || chess960StartFen(518)).fen();
    const position = new Chess960(fen);
    const moves = pgnMoves(text).map((san) => {
      let made;
      try {
        made = position.move(san);
      } catch {
        throw new Error("Invalid move in PGN: " + san);
      }
      made.fen = position.fen();
      return made;
    });
    return { headers: tags, fen, chess960: { number: startNumber(fen) }, moves };
  }
  const read = new Chess();
  read.loadPgn(text);
  const headers = read.getHeaders ? read.getHeaders() : read.header();
  const fen = headers.FEN || null;
  const replay = new Chess(fen || undefined);
  const moves = read.history({ verbose: true }).map((m) => {
    const made = replay.move(m.san);
    made.fen = replay.fen();
    return made;
  });
  return { headers, fen, chess960: null, moves };
}
