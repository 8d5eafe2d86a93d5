// The review of the game on the page: the engine searches every position
// (review.js judges the moves), then the summary, the graph of White's
// expected result and the note on the move shown. The review itself is
// kept with the game (game.js), which drops it when the moves change.
import { expectedResult, classify, accuracy, MARKS } from "./review.js";
import { scoreText, plural } from "./words.js";
import { showStatus } from "./messages.js";
import * as game from "./game.js";

const $ = (id) => document.getElementById(id);

const REVIEW_SETTINGS = {
  quick: { label: "Quick (depth 8)", go: "depth 8" },
  normal: { label: "Normal (depth 12)", go: "depth 12" },
  deep: { label: "Deep (1 s a position)", go: "movetime 1000" },
};

const reviewer = {
  on: false, // while a review runs
  run: 0, // numbers the reviews, so that one a new game abandons stops
};

// The engine, and the page's hooks: showGame() once the review is done,
// goTo(ply) for a click on the graph.
let hooks = null;
export function setUpReview(engine, { showGame, goTo }) {
  hooks = { engine, showGame, goTo };
  $("graph").addEventListener("click", graphClick);
}

export const reviewing = () => reviewer.on;

// Abandons the review in progress, if there is one: it does not come back.
export async function abandonReview() {
  if (!reviewer.on) return;
  ++reviewer.run;
  reviewer.on = false;
  await hooks.engine.stop();
}

export function hideReview() {
  $("review-panel").hidden = true;
}

// Reviews the game at the setting chosen; `imported`, the headers of a game
// read from PGN, are kept for its export.
export async function runReview(imported = null) {
  const engine = hooks.engine;
  const setting = REVIEW_SETTINGS[$("review-setting").value];
  const run = ++reviewer.run;
  reviewer.on = true;
  // The line reviewed, as it is now (the move shown may change meanwhile).
  const nodes = [game.root(), ...game.line()];
  const moves = nodes.slice(1).map((n) => n.move);
  const evals = [];
  const position = game.gameAt(0);
  try {
    for (let ply = 0; ply <= moves.length; ++ply) {
      if (ply > 0) position.move(moves[ply - 1]);
      showStatus(`Reviewing: position ${ply + 1} of ${moves.length + 1}…`);
      const turn = position.turn();
      const over = game.boardResult(position);
      if (over) {
        evals[ply] = { score: position.isCheckmate() ? { mate: 0 } : { cp: 0 }, turn, best: null };
      } else {
        const answer = await engine.evaluate(game.startingFen(), moves.slice(0, ply).map(game.coordinate), setting.go);
        if (run !== reviewer.run) return;
        evals[ply] = { score: answer.score || { cp: 0 }, turn, best: answer.best, pv: answer.pv };
      }
    }
  } catch (error) {
    if (run !== reviewer.run) return;
    reviewer.on = false;
    showStatus("The review stopped: " + error.message, true);
    return;
  }
  const marks = classify(evals, moves);
  for (const mark of Object.values(marks)) {
    if (mark.best) {
      const before = game.rules(nodes[mark.ply - 1].fen);
      try {
        mark.bestSan = before.move(game.moveFrom(mark.best)).san;
      } catch {
        mark.best = null;
      }
    }
  }
  const counts = { w: { inaccuracy: 0, mistake: 0, blunder: 0 }, b: { inaccuracy: 0, mistake: 0, blunder: 0 } };
  for (const mark of Object.values(marks)) counts[moves[mark.ply - 1].color][mark.kind] += 1;
  const accuracies = accuracy(evals, moves);
  game.setReview({ setting: setting.label, imported: imported || game.review()?.imported, counts, accuracy: accuracies },
                 evals, marks, nodes);
  reviewer.on = false;
  showSummary();
  $("review-panel").hidden = false;
  await hooks.showGame();
  showStatus("The review is done: the marks are in the move list, the graph shows the evaluation.");
}

// The review's summary: each side's accuracy and its marked moves.
export function showSummary() {
  const review = game.review();
  if (!review) return;
  const sideText = (side) => {
    const c = review.counts[side];
    const a = review.accuracy[side];
    return (a === null ? "" : `accuracy ${Math.round(a)}%, `) + `${plural(c.inaccuracy, "inaccuracy", "inaccuracies")}, ` +
           `${plural(c.mistake, "mistake")}, ${plural(c.blunder, "blunder")}`;
  };
  $("review-summary").textContent =
    `Reviewed, ${review.setting.toLowerCase()}. White: ${sideText("w")}. Black: ${sideText("b")}.`;
  // Learn from the mistakes of the side that made more of them.
  const errors = (side) => review.counts[side].mistake + review.counts[side].blunder;
  $("practice-start").disabled = errors("w") + errors("b") === 0;
  $("practice-side").value = errors("b") > errors("w") ? "b" : "w";
}

// The note under the graph: the move shown, its evaluation, and its mark
// with the better move.
export function showReviewNote() {
  const note = $("review-note");
  const review = game.review();
  const ply = game.ply();
  const mark = review?.marks[ply];
  if (!review || ply === 0) {
    note.textContent = "";
    return;
  }
  const m = game.moves()[ply - 1];
  const evaluation = review.evals[ply];
  let text = `${game.moveNumber(ply)}${m.color === "w" ? "." : "..."} ${m.san}: ` +
             (evaluation ? scoreText(evaluation.score, evaluation.turn) : "");
  if (mark) text += `. ${MARKS[mark.kind].name}` + (mark.bestSan ? `: the best move was ${mark.bestSan}.` : ".");
  note.textContent = text;
}

// The graph of White's expected result over the game; a click shows that move.
export function drawGraph() {
  const svg = $("graph");
  const review = game.review();
  if (!review) {
    svg.replaceChildren();
    return;
  }
  const n = game.moves().length;
  const width = 300;
  const height = 80;
  const x = (ply) => (n === 0 ? 0 : (ply / n) * width);
  const y = (ply) => {
    const e = review.evals[ply];
    return height * (1 - (e ? expectedResult(e.score, e.turn) : 0.5));
  };
  const points = review.evals.map((_, ply) => `${x(ply).toFixed(1)},${y(ply).toFixed(1)}`);
  const ns = "http://www.w3.org/2000/svg";
  const make = (name, attributes) => {
    const element = document.createElementNS(ns, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    return element;
  };
  const now = x(game.ply());
  svg.replaceChildren(
    make("rect", { class: "graph-black", x: 0, y: 0, width, height }),
    make("polygon", { class: "graph-white", points: `0,${height} ${points.join(" ")} ${width},${height}` }),
    make("line", { class: "graph-middle", x1: 0, y1: height / 2, x2: width, y2: height / 2 }),
    make("line", { class: "graph-now", x1: now, y1: 0, x2: now, y2: height }),
  );
  for (const mark of Object.values(review.marks))
    svg.append(make("circle", { class: "graph-mark " + mark.kind, cx: x(mark.ply), cy: y(mark.ply), r: 3.5 }));
}

function graphClick(event) {
  if (!game.review()) return;
  const box = $("graph").getBoundingClientRect();
  const ply = Math.round(((event.clientX - box.left) / box.width) * game.moves().length);
  hooks.goTo(ply);
}
