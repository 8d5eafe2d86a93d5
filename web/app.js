// The page: a game against Karvosel, analysis, and the review of a game.
// This module puts the page's parts together: the game (game.js), the board
// (board.js), the play and its clocks (play.js), analysis (analysis.js), the
// review (review-panel.js), the move list (move-list.js) and the engine in
// its worker (engine.js); and it shows every change of the game.
import { Engine } from "./engine.js";
import { Sound } from "./sound.js";
import { moveInWords } from "./words.js";
import { showStatus, showMessage, announce } from "./messages.js";
import { analysing, analysisInfo, firstMoves, setUpAnalysis, enableAnalysisControls } from "./analysis.js";
import { reviewing, setUpReview, showReviewNote, drawGraph } from "./review-panel.js";
import { showMoves, enableMoveList } from "./move-list.js";
import { practising, setUpPractice } from "./practice.js";
import { loadOpenings } from "./openings.js";
import { setUpEditor, editing } from "./editor.js";
import * as play from "./play.js";
import * as board from "./board.js";
import * as game from "./game.js";

const $ = (id) => document.getElementById(id);

const sound = new Sound(localStorage);

const engine = new Engine({
  onInfo: (info) => {
    if (analysing()) return analysisInfo(info);
    play.showThinking(info);
  },
  onError: () => play.engineFailed(),
});

// Each move played is heard, and said for screen readers.
game.whenPlayed((made, position) => {
  sound.move(made, position);
  announce(moveInWords(made, position));
});

// The board, the move list and the status after any change of the game.
async function showGame() {
  // The editor has the board until it is left.
  if (editing()) return;
  const ply = game.ply();
  const fen = game.fenAt(ply);
  board.markBoard(firstMoves());
  showMoves(play.pgnText());
  showReviewNote();
  drawGraph();
  play.showClocks();
  const result = game.gameResult();
  const position = game.rules(fen);
  const atEnd = game.atEnd();
  const human = play.human();
  if (reviewing()) {
    // The review says how far it is.
  } else if (practising())
    showStatus("Learn from your mistakes: find a better move on the board.");
  else if (!atEnd && !analysing())
    showStatus(`Showing move ${ply} of ${game.moves().length}. End shows the end of this line.`);
  else if (result && atEnd) showStatus(result.text);
  else if (analysing()) showStatus("Analysis: " + (position.turn() === "w" ? "White" : "Black") + " to move.");
  else if (human === null && !game.review()) showStatus("An imported game.");
  else if (human === null)
    showStatus("An imported game: Analysis explores it, New game plays from the start.");
  else if (play.thinking()) showStatus("Karvosel is thinking…");
  else if (engine.failed) showStatus("The engine is unavailable: " + engine.failed + ".", true);
  else if (!play.engineReady()) showStatus("Loading the engine…");
  else if (position.turn() === human)
    showStatus((human === "w" ? "White" : "Black") + " to move: your move." + (position.inCheck() ? " Check!" : ""));
  else showStatus("Karvosel's move.");
  $("take-back").disabled = game.moves().length === 0;
  $("review").disabled = game.moves().length === 0 || reviewing();
  await board.showPosition(fen);
}

setUpAnalysis(engine, { engineReady: play.engineReady, redrawBoard: () => board.markBoard(firstMoves()), showGame });
setUpReview(engine, { showGame, goTo: play.goTo });
setUpPractice(engine, { goToNode: play.goToNode, showGame, beforeStart: play.beforePractice });
play.setUpPlay(engine, sound, { showGame });

function showSoundSwitch() {
  const button = $("sound");
  button.setAttribute("aria-pressed", String(sound.on));
  button.textContent = sound.on ? "Sound on" : "Sound off";
}

function setUpControls() {
  play.enablePlayControls();
  $("flip").addEventListener("click", board.flip);
  enableAnalysisControls();
  enableMoveList({ goToNode: play.goToNode, promote: play.promoteVariation, remove: play.deleteFromHere,
                   pgnText: play.pgnText });
  $("sound").addEventListener("click", () => {
    sound.toggle();
    showSoundSwitch();
  });
  showSoundSwitch();
  board.enableSteppingKeys(play.goTo);
  enableVariationKeys();
  board.enableDrawing(() => !editing());
  enableDrawForm();
  setUpEditor({
    fen: () => game.fenAt(game.ply()),
    entered: () => play.enterEditor(),
    left: () => showGame(),
    analyse: (fen) => play.startFrom(fen, null),
    play: (fen, side) => play.startFrom(fen, side),
  });
  board.enableMoveInput({
    mayMove: play.humanMayMove,
    played: play.humanMoved,
    // The promotion dialog left without a piece: the board as it was.
    promoted: (made) => (made ? play.humanMoved(made) : showGame()),
  });
}

// ↑ and ↓ choose among the moves played at the place of the move shown,
// where ← and → step (outside the text boxes and the board).
function enableVariationKeys() {
  document.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (event.target.closest("input, textarea, select, #board, .cm-chessboard, [role=dialog]")) return;
    const step = { ArrowUp: -1, ArrowDown: 1 }[event.key];
    if (!step) return;
    event.preventDefault();
    play.switchVariation(step);
  });
}

// The keyboard's way to draw: "e2e4" an arrow, "d5" a circle, a colour
// word after it (red, blue, yellow; green without), "clear" clears.
function enableDrawForm() {
  $("draw-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const text = $("draw").value.trim().toLowerCase();
    const m = /^([a-h][1-8])([a-h][1-8])?(?:\s+(green|red|blue|yellow))?$/.exec(text);
    if (text === "clear") board.clearDrawings();
    else if (m) board.toggleDrawing(m[1], m[2] || m[1], m[3] || "green");
    else return showMessage("To draw, type an arrow as e2e4, a circle as d5, a colour after it, or clear.");
    showMessage("");
    $("draw").value = "";
  });
}

// ?bench=DEPTH runs the engine's bench in the worker and shows its speed.
async function runBench(depth) {
  $("bench").hidden = false;
  $("bench").textContent = "Bench at depth " + depth + "…";
  try {
    $("bench").textContent = "Bench: " + (await engine.bench(depth));
  } catch (error) {
    $("bench").textContent = "Bench failed: " + error.message;
  }
}

async function start() {
  setUpControls();
  await showGame();
  // The openings' names come with the table, a moment after the page.
  loadOpenings().then((loaded) => loaded && showMoves(play.pgnText()));
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch(() => {
      // Without a service worker the page still works, only not offline.
    });
  try {
    await engine.start();
    play.engineStarted();
    $("engine-threads").textContent = engine.running > 1
      ? `It searches with ${engine.running} threads, one for each of this device's cores.` : "";
  } catch {
    return;
  }
  const bench = new URLSearchParams(location.search).get("bench");
  if (bench) return runBench(Number(bench));
  await showGame();
  play.engineMove();
}

// For the page's tests and for curious users: the game as the page holds it.
window.karvosel = {
  fen: () => game.fenAt(game.ply()),
  shown: board.showsPosition,
  moves: () => game.coordinateMoves(),
  ply: game.ply,
  thinking: play.thinking,
  level: play.level,
  listening: () => engine.listening,
  review: game.review,
  // The tree: {san, comment, nags, children} from the start.
  tree: () => {
    const shape = (n) => ({ san: n.move?.san ?? null, comment: n.comment, nags: n.nags, children: n.children.map(shape) });
    return shape(game.root());
  },
  mainLine: () => {
    const line = [];
    for (let n = game.root().children[0]; n; n = n.children[0]) line.push(game.coordinate(n.move));
    return line;
  },
  opening: () => document.getElementById("opening").textContent,
  sounds: () => sound.played || 0,
  orientation: board.orientation,
  chess960: game.chess960,
  drawings: board.drawnShapes,
  threads: () => engine.running,
  boardPlacement: board.placement,
  editing,
};

start();
