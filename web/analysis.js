// Analysis: the engine's best lines in the position shown (`go infinite`,
// MultiPV lines), the evaluation bar and the lines' first moves as the
// board's arrows, afresh whenever the position changes.
import { expectedResult } from "./review.js";
import { scoreText } from "./words.js";
import * as game from "./game.js";

const $ = (id) => document.getElementById(id);

const analysis = {
  on: false,
  lines: [], // the latest info of each line
  run: 0, // numbers the analyses, so that an abandoned one is ignored
  timer: null,
};

// The engine, and the page's hooks: engineReady() while the engine can
// search, redrawBoard() when the lines change, showGame() after a line's
// moves are played.
let hooks = null;
export function setUpAnalysis(engine, { engineReady, redrawBoard, showGame }) {
  hooks = { engine, engineReady, redrawBoard, showGame };
}

export const analysing = () => analysis.on;

// The first moves of the lines, the best first, while analysis is on.
export const firstMoves = () => (analysis.on ? analysis.lines.map((line) => line && line.pv && line.pv[0]) : []);

export function analysisInfo(info) {
  if (!info.pv || info.bound) return;
  const k = (info.multipv || 1) - 1;
  const lines = analysis.lines;
  // A new depth of the first line starts the list afresh.
  lines[k] = info;
  // Redrawn a few times a second at most, so that the lines can be read.
  if (!analysis.timer)
    analysis.timer = setTimeout(() => {
      analysis.timer = null;
      if (analysis.on) showAnalysis();
    }, 250);
}

function showAnalysis() {
  const fen = game.fenAt(game.ply());
  const turn = game.rules(fen).turn();
  const list = $("lines");
  list.replaceChildren();
  analysis.lines.forEach((info, k) => {
    if (!info) return;
    const item = document.createElement("li");
    const score = document.createElement("span");
    score.className = "score";
    score.textContent = scoreText(info.score, turn);
    const depth = document.createElement("span");
    depth.className = "depth";
    depth.textContent = "depth " + info.depth;
    item.append(score, " ", depth, " ");
    game.sanLine(fen, info.pv, 12).forEach((m, i) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "line-move";
      // The moves as shown up to this one: the line itself may have
      // deepened since it was drawn.
      button.dataset.moves = info.pv.slice(0, i + 1).join(" ");
      button.textContent = (m.color === "w" ? m.number + ". " : i === 0 ? m.number + "... " : "") + m.san;
      item.append(button, " ");
    });
    list.append(item);
  });
  const best = analysis.lines[0];
  if (best) showEvalBar(best.score, turn);
  hooks.redrawBoard();
}

// The evaluation bar: White's expected result from the best line's score.
function showEvalBar(score, turn) {
  const white = expectedResult(score, turn);
  const bar = $("eval-bar");
  bar.hidden = false;
  bar.style.setProperty("--white", (white * 100).toFixed(1) + "%");
  const text = scoreText(score, turn);
  bar.setAttribute("aria-label", "Evaluation " + text);
  $("eval-text").textContent = text;
}

export async function stopAnalysis() {
  ++analysis.run;
  await hooks.engine.stop();
}

// Analysis of the position shown, afresh after any change.
export async function restartAnalysis() {
  if (!analysis.on) return;
  const run = ++analysis.run;
  await hooks.engine.stop();
  if (run !== analysis.run || !analysis.on || !hooks.engineReady()) return;
  analysis.lines = [];
  showAnalysis();
  if (game.boardResult(game.gameAt(game.ply()))) {
    $("lines").textContent = "The game is over in this position.";
    return;
  }
  hooks.engine.analyse(game.startingFen(), game.coordinateMoves(game.ply()), Number($("multipv").value))
    .catch(() => {});
}

// Turns analysis on (and starts it) or off (and stops it).
export async function switchAnalysis(on) {
  analysis.on = on;
  $("analyse").setAttribute("aria-pressed", String(on));
  $("analysis").hidden = !on;
  $("eval-bar").hidden = !on;
  if (on) {
    await restartAnalysis();
  } else {
    await stopAnalysis();
    analysis.lines = [];
  }
}

// A click on a move of a line plays the line, as shown, up to it.
async function playLineMove(pv) {
  await stopAnalysis();
  for (const text of pv) {
    const move = game.moveFrom(text);
    if (!move || !game.play(move)) break;
  }
  await hooks.showGame();
  restartAnalysis();
}

// The number of lines, and the lines' moves: the lines are redrawn as the
// engine deepens, so a pointer plays the move as it goes down, a key (a
// click without a pointer) on the button.
export function enableAnalysisControls() {
  $("multipv").addEventListener("change", restartAnalysis);
  const lineMove = (event) => {
    const button = event.target.closest(".line-move");
    if (!button) return;
    event.preventDefault();
    playLineMove(button.dataset.moves.split(" "));
  };
  $("lines").addEventListener("pointerdown", (event) => {
    if (event.button === 0) lineMove(event);
  });
  $("lines").addEventListener("click", (event) => {
    if (event.detail === 0) lineMove(event);
  });
}
