// Learn from your mistakes: after a review, the positions where the side
// chosen played a move marked mistake or blunder come back one by one, and
// the person looks for a better move. A move is right when it keeps the
// side's expected result within MARGIN of the best move's (the review's
// score of the position before), as an engine search of the position after
// it says; the engine's own move is right at once. A hint names the piece
// to move; after the answer, the engine's line is shown. The moves tried
// leave no trace in the game.
import { expectedResult } from "./review.js";
import { plural } from "./words.js";
import { showMessage, announce } from "./messages.js";
import * as game from "./game.js";
import * as tree from "./tree.js";

const $ = (id) => document.getElementById(id);

// The margin, in expected result (0 to 1): 5 points of win percentage,
// about half a pawn in an even position (docs/web.md).
export const MARGIN = 0.05;

const PIECES = { p: "pawn", n: "knight", b: "bishop", r: "rook", q: "queen", k: "king" };
const SIDES = { w: "White", b: "Black" };

const practice = {
  on: false,
  tasks: [], // {before (node), played (node), best, pv, expected}: the positions to try again
  index: 0,
  solved: false, // this position answered (right, or shown)
  judging: false, // a move tried is being searched
  go: "depth 10",
};

// The engine and the page's hooks: goToNode(node) shows a node,
// showGame() any change.
let hooks = null;
export function setUpPractice(engine, { goToNode, showGame, beforeStart }) {
  hooks = { engine, goToNode, showGame, beforeStart };
  $("practice-start").addEventListener("click", () => start($("practice-side").value));
  $("practice-hint").addEventListener("click", hint);
  $("practice-answer").addEventListener("click", showAnswer);
  $("practice-next").addEventListener("click", () => showTask(practice.index + 1));
  $("practice-stop").addEventListener("click", stop);
}

export const practising = () => practice.on;

// The person may move in the position of the task, until it is answered.
export const mayMove = () => practice.on && !practice.solved && !practice.judging &&
                             game.current() === practice.tasks[practice.index]?.before;

// The mistakes and blunders of `side` on the line reviewed.
function tasksOf(side) {
  const review = game.review();
  if (!review) return [];
  const nodes = [game.root(), ...game.line()];
  return Object.values(review.marks)
    .filter((mark) => (mark.kind === "mistake" || mark.kind === "blunder") && nodes[mark.ply].move.color === side)
    .sort((a, b) => a.ply - b.ply)
    .map((mark) => {
      const before = nodes[mark.ply - 1];
      const score = review.evals[mark.ply - 1];
      return { before, played: nodes[mark.ply], best: score.best, pv: score.pv || [],
               expected: forSide(expectedResult(score.score, score.turn), side), side };
    });
}

const forSide = (white, side) => (side === "w" ? white : 1 - white);

async function start(side) {
  const tasks = tasksOf(side);
  if (!tasks.length) {
    showMessage(`${SIDES[side]} made no mistake or blunder in this game.`);
    return;
  }
  await hooks.beforeStart();
  practice.on = true;
  practice.tasks = tasks;
  practice.go = game.review().setting.startsWith("Deep") ? "movetime 1000" : "depth 10";
  $("practice").hidden = false;
  await showTask(0);
}

async function showTask(index) {
  if (index >= practice.tasks.length) {
    $("practice-task").textContent = "That was the last one. Well done!";
    $("practice-line").textContent = "";
    setButtons(false);
    announce($("practice-task").textContent);
    return;
  }
  practice.index = index;
  practice.solved = false;
  const task = practice.tasks[index];
  task.known = [...task.before.children];
  const kind = task.played.mark?.kind || "mistake";
  $("practice-task").textContent = `${index + 1} of ${practice.tasks.length}: here ${SIDES[task.side]} played ` +
    `${moveLabel(task.played)}, a ${kind}. Find a better move for ${SIDES[task.side]}.`;
  $("practice-line").textContent = "";
  setButtons(true);
  await hooks.goToNode(task.before);
  announce($("practice-task").textContent);
}

function setButtons(open) {
  $("practice-hint").disabled = !open;
  $("practice-answer").disabled = !open;
  $("practice-next").disabled = open || practice.index + 1 >= practice.tasks.length;
}

const moveLabel = (node) => `${Number(node.parent.fen.split(" ")[5]) || 1}${node.move.color === "w" ? "." : "..."} ${node.move.san}`;

function hint() {
  const task = practice.tasks[practice.index];
  const move = task.best && game.moveFrom(task.best);
  if (!move) return;
  const piece = game.rules(task.before.fen).get(move.from);
  $("practice-line").textContent = `Hint: move the ${PIECES[piece.type]} on ${move.from}.`;
  announce($("practice-line").textContent);
}

// The engine's line from the task's position, in SAN.
function engineLine(task) {
  return game.lineText(game.sanLine(task.before.fen, task.pv.length ? task.pv : [task.best], 8));
}

function showAnswer() {
  const task = practice.tasks[practice.index];
  practice.solved = true;
  setButtons(false);
  $("practice-line").textContent = `The engine's move: ${engineLine(task)}`;
  announce($("practice-line").textContent);
}

// A move the person played in the task's position (already in the tree,
// as game.play puts it): judged, then taken out again if it was new.
export async function moved(made) {
  const task = practice.tasks[practice.index];
  const node = game.current();
  const isNew = !task.known.includes(node);
  practice.judging = true;
  let verdict;
  try {
    verdict = await judge(task, made);
  } finally {
    practice.judging = false;
  }
  if (isNew && node.parent) tree.remove(node);
  await hooks.goToNode(task.before);
  if (verdict.right) {
    practice.solved = true;
    setButtons(false);
    $("practice-task").textContent = `Right: ${made.san} ${verdict.why}`;
    $("practice-line").textContent = `The engine's line: ${engineLine(task)}`;
  } else {
    $("practice-task").textContent = `Not ${made.san}: ${verdict.why} Try another move, or ask for a hint.`;
  }
  announce($("practice-task").textContent);
  await hooks.showGame();
}

async function judge(task, made) {
  if (game.coordinate(made) === task.best) return { right: true, why: "is the engine's move." };
  if (game.coordinate(made) === game.coordinate(task.played.move)) return { right: false, why: "that is the move played." };
  const after = game.rules(made.fen);
  let expected;
  if (game.boardResult(after)) expected = after.isCheckmate() ? 1 : 0.5;
  else {
    $("practice-line").textContent = "Thinking about your move…";
    const moves = tree.pathTo(game.current()).map((n) => game.coordinate(n.move));
    const answer = await hooks.engine.evaluate(game.startingFen(), moves, practice.go);
    expected = forSide(expectedResult(answer.score || { cp: 0 }, after.turn()), task.side);
    $("practice-line").textContent = "";
  }
  const drop = task.expected - expected;
  const points = Math.round(100 * Math.max(0, drop));
  if (drop <= MARGIN)
    return { right: true, why: points ? `is nearly as good as the engine's move (${plural(points, "point")} of win chance less).` :
                                         "is as good as the engine's move." };
  return { right: false, why: `it gives away ${plural(points, "point")} of win chance against the engine's move.` };
}

export async function stop() {
  if (!practice.on) return;
  practice.on = false;
  practice.tasks = [];
  $("practice").hidden = true;
  await hooks.showGame();
}
