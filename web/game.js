// The game the page holds: where it started, its tree of moves (tree.js:
// the game's moves and their variations, with comments and glyphs), the
// position shown, a result reached otherwise than on the board (on time)
// and the review of its moves, kept on the tree's nodes. "The line" is the
// line through the position shown: the moves to it, then their main
// continuation; the moves, the engine's play and the review follow it. The
// rules are chess.js's, with Chess960's castling from chess960.js. No page
// element is touched here.
import { Chess } from "./vendor/chess.js/dist/esm/chess.js";
import { Chess960, startFen as chess960StartFen, startNumber, pgnTags } from "./chess960.js";
import * as tree from "./tree.js";

export const COORDINATE_MOVE = /^([a-h][1-8])-?([a-h][1-8])([qrbn]?)$/i;
const START_FEN = new Chess().fen();

const game = {
  startFen: null, // the FEN the game was set up from; null for the start position
  chess960: null, // {number} in a Chess960 game (number null for a position not a start one)
  root: tree.makeNode(null, START_FEN), // the start; its children the first moves
  current: null, // the node of the position shown
  result: null, // {text, pgn} of a game ended otherwise than on the board (on time)
  review: null, // {setting, imported, counts, accuracy} once reviewed; each node keeps its eval and mark
  headers: {}, // the tags of a game read from PGN
};
game.current = game.root;

// Told of each move played, as onPlayed(made, game after it).
let onPlayed = () => {};
export function whenPlayed(listener) {
  onPlayed = listener;
}

export const startingFen = () => game.startFen;
export const chess960 = () => game.chess960;
export const root = () => game.root;
export const current = () => game.current;
export const headers = () => game.headers;
// The nodes of the line (the root left out), and their moves.
export const line = () => tree.lineThrough(game.current);
export const moves = () => line().map((n) => n.move);
export const ply = () => tree.pathTo(game.current).length;
export const timeResult = () => game.result;
export const onMainLine = () => tree.onMainLine(game.current);
export const mainLineEnd = () => {
  let node = game.root;
  while (node.children[0]) node = node.children[0];
  return node;
};

// The review as the line has it: {setting, imported, counts, accuracy,
// evals, marks}, evals[ply] the position after `ply` moves of the line
// ({score, turn, best}) and marks[ply] its move's mark; null before a review.
export function review() {
  if (!game.review) return null;
  const nodes = [game.root, ...line()];
  const marks = {};
  nodes.forEach((n, i) => {
    if (n.mark) marks[i] = { ...n.mark, ply: i };
  });
  return { ...game.review, evals: nodes.map((n) => n.eval), marks };
}

// The rules of the game played: chess.js's, or with Chess960's castling.
export const rules = (fen) => (game.chess960 ? new Chess960(fen) : new Chess(fen || undefined));
export const fenAt = (ply) => (ply === 0 ? game.root.fen : line()[ply - 1].fen);
export const atEnd = () => game.current.children.length === 0;
export const coordinate = (m) => m.from + m.to + (m.promotion || "");
export const coordinateMoves = (ply = Infinity) => moves().slice(0, ply).map(coordinate);
export const plyOf = (node) => tree.pathTo(node).length;

// A move from coordinate text ("e2e4", "e7e8q"), or null.
export function moveFrom(text) {
  const m = COORDINATE_MOVE.exec(text);
  return m && { from: m[1], to: m[2], promotion: m[3] || undefined };
}

// chess.js at the position after `ply` moves of the line, with the line's
// history (for repetitions).
export function gameAt(ply = Infinity) {
  const position = rules(game.startFen);
  for (const m of moves().slice(0, ply)) position.move(m);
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

// The result of the line, if it is over: on the board, or on time where
// the line is the game's main line.
export function gameResult() {
  const last = line().at(-1) || game.root;
  return (game.result && last === mainLineEnd() ? game.result : null) || boardResult(gameAt());
}

// The result of the main line (the game as the PGN gives it).
export function mainLineResult() {
  if (game.result) return game.result;
  const position = rules(game.startFen);
  for (const n of tree.lineThrough(game.root)) position.move(n.move);
  return boardResult(position);
}

// Plays `move` (chess.js's move object or text) from the position shown:
// the move the line goes on with, or another already there, is stepped
// to; a new one continues the line at its end, or is a new variation.
// Null if it is not legal there.
export function play(move) {
  const position = gameAt(ply());
  let made;
  try {
    made = position.move(move);
  } catch {
    return null;
  }
  made.fen = position.fen();
  const known = tree.childByMove(game.current, made);
  if (known) {
    game.current = known;
    onPlayed(known.move, position);
    return known.move;
  }
  const node = tree.makeNode(made, made.fen, game.current);
  game.current.children.push(node);
  game.current = node;
  onPlayed(made, position);
  return made;
}

// A new game from `fen` (null: the start position); `chess960` ({number})
// for a Chess960 game; `root` (tree.js's, its moves made) for a game read
// from PGN, shown at the end of its main line.
export function startGame(fen, chess960, root = null, headers = {}) {
  game.startFen = fen;
  game.chess960 = chess960;
  game.root = root || tree.makeNode(null, fen || START_FEN);
  game.root.fen = rules(fen).fen();
  game.current = mainLineEnd();
  game.result = null;
  game.review = null;
  game.headers = headers;
}

// Shows the position after `ply` moves of the line.
export function show(ply) {
  const nodes = line();
  ply = Math.max(0, Math.min(nodes.length, ply));
  game.current = ply === 0 ? game.root : nodes[ply - 1];
}

// Shows the position of `node`.
export function showNode(node) {
  game.current = node;
}

// The node with the id `id`, or null.
export function nodeById(id) {
  const look = (node) => {
    if (node.id === id) return node;
    for (const child of node.children) {
      const found = look(child);
      if (found) return found;
    }
    return null;
  };
  return look(game.root);
}

// Takes back the moves after the position shown, and then `count` more:
// that branch leaves the tree.
export function takeBack(count) {
  const nodes = line();
  const kept = Math.max(0, ply() - count);
  if (nodes[kept]) tree.remove(nodes[kept]);
  game.current = kept === 0 ? game.root : nodes[kept - 1];
  game.result = null;
  game.review = null;
}

// Deletes the move shown and all after it (its variations too); the
// position before it is shown. False at the start.
export function deleteFromHere() {
  const node = game.current;
  if (!node.parent) return false;
  tree.remove(node);
  game.current = node.parent;
  if (!node.parent.children.length) game.result = null;
  return true;
}

// Promotes the variation of the move shown by one level; false on the
// main line.
export const promoteVariation = () => tree.promote(game.current);

// The alternatives to the move shown: `step` -1 the one before, +1 the one
// after among its parent's moves. False if there is none.
export function switchVariation(step) {
  const node = game.current;
  if (!node.parent) return false;
  const siblings = node.parent.children;
  const next = siblings[siblings.indexOf(node) + step];
  if (!next) return false;
  game.current = next;
  return true;
}

export function setTimeResult(result) {
  game.result = result;
}

// The review of a line: `review` {setting, imported, counts, accuracy},
// `evals[ply]` and `marks[ply]` for the positions of `nodes` (the root and
// the line's nodes, ply 0 the start).
export function setReview(review, evals, marks, nodes = [game.root, ...line()]) {
  game.review = review;
  nodes.forEach((node, ply) => {
    node.eval = evals[ply];
    node.mark = marks[ply] || null;
  });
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

// A PGN read: {headers, fen, chess960, root}, the root of its tree of
// moves (variations, comments and NAGs too), each move made with the FEN
// after it; a game whose Variant tag says Chess960 is read with its
// castling. Throws if it cannot be read.
export function readPgn(text) {
  const headers = pgnTags(text);
  const is960 = /960|fischer ?random/i.test(headers.Variant || "");
  const fen = is960 ? new Chess960(headers.FEN || chess960StartFen(518)).fen() : headers.FEN || null;
  const make = (f) => (is960 ? new Chess960(f) : new Chess(f));
  const root = tree.makeNode(null, make(fen || START_FEN).fen());
  tree.readMovetext(text, root, make);
  return { headers, fen, chess960: is960 ? { number: startNumber(fen) } : null, root };
}
