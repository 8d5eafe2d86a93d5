// Playing the game: the person's side and the engine's level, the engine's
// moves, the person's (by the board or typed), the clocks, and the controls
// that change the game: a new game (standard, Chess960, from FEN or from a
// PGN), a take-back, stepping through it, analysis and the review.
import { validateFen } from "./vendor/chess.js/dist/esm/chess.js";
import { Chess960, startFen, startNumber } from "./chess960.js";
import { Cancelled, LEVELS, DEFAULT_LEVEL } from "./engine.js";
import { Clock, TIME_CONTROLS } from "./clock.js";
import { moveInWords, scoreText, pgnOfTree } from "./words.js";
import { openingAlong } from "./openings.js";
import { lineThrough } from "./tree.js";
import { showStatus, showMessage, announce } from "./messages.js";
import { analysing, restartAnalysis, stopAnalysis, switchAnalysis } from "./analysis.js";
import { reviewing, runReview, abandonReview, hideReview } from "./review-panel.js";
import { practising, mayMove as practiceMayMove, moved as practiceMoved, stop as stopPractice } from "./practice.js";
import { editing } from "./editor.js";
import * as board from "./board.js";
import * as game from "./game.js";

const $ = (id) => document.getElementById(id);

const player = {
  human: "w", // the person's side: "w", "b", or null in an imported game
  level: LEVELS[DEFAULT_LEVEL],
  thinking: false,
  search: 0, // numbers the engine's searches, so that an abandoned one is ignored
  engineReady: false,
};

const clock = new Clock({ onTick: showClocks, onFlag: flagFell });

// The engine, the sounds, and the page's showGame(), which shows any change.
let engine = null;
let sound = null;
let showGame = null;
export function setUpPlay(theEngine, theSound, hooks) {
  engine = theEngine;
  sound = theSound;
  showGame = hooks.showGame;
}

export const human = () => player.human;
export const level = () => player.level;
export const thinking = () => player.thinking;
export const engineReady = () => player.engineReady;

export function engineStarted() {
  player.engineReady = true;
}

export function engineFailed() {
  player.engineReady = false;
  player.thinking = false;
  showGame();
}

// The engine's thinking on its move, shown under the board.
export function showThinking(info) {
  if (!player.thinking || !info.pv) return;
  const fen = game.fenAt(game.moves().length);
  const turn = game.rules(fen).turn();
  $("thinking").textContent =
    `depth ${info.depth}  score ${scoreText(info.score, turn)}  nodes ${info.nodes}  ` +
    game.lineText(game.sanLine(fen, info.pv));
}

// The game as PGN: its main line with the variations, comments and NAGs;
// a game read from PGN keeps its tags, but for those the page knows
// better (the result, the opening by the page's table).
export function pgnText() {
  const result = game.mainLineResult();
  const levelName = "Karvosel (" + player.level.label + ")";
  const imported = player.human === null ? game.headers() : null;
  const headers = {
    Event: imported ? imported.Event || "Imported game" : "Game on the Karvosel page",
    Date: new Date().toISOString().slice(0, 10).replaceAll("-", "."),
    White: imported ? imported.White || "?" : player.human === "w" ? "Player" : levelName,
    Black: imported ? imported.Black || "?" : player.human === "b" ? "Player" : levelName,
  };
  for (const [key, value] of Object.entries(imported || {}))
    if (!/^(Result|SetUp|FEN|Variant|ECO|Opening)$/.test(key)) headers[key] = value;
  headers.Result = result ? result.pgn : "*";
  if (game.chess960()) headers.Variant = "Chess960";
  if (clock.control.base && !imported) headers.TimeControl = `${clock.control.base / 1000}+${clock.control.increment / 1000}`;
  if (result && game.timeResult()) headers.Termination = "time forfeit";
  if (game.startingFen()) {
    headers.SetUp = "1";
    headers.FEN = game.startingFen();
  }
  const opening = game.chess960() ? null : openingAlong([game.root(), ...lineThrough(game.root())]);
  if (opening) {
    headers.ECO = opening.eco;
    headers.Opening = opening.name;
  } else if (imported?.ECO || imported?.Opening) {
    if (imported.ECO) headers.ECO = imported.ECO;
    if (imported.Opening) headers.Opening = imported.Opening;
  }
  return pgnOfTree(headers, game.root(), Boolean(game.review()));
}

// ---- stepping through the game ----

export async function goTo(ply) {
  // The editor has the board: the game stays where it is.
  if (editing()) return;
  ply = Math.max(0, Math.min(game.moves().length, ply));
  if (ply === game.ply()) return;
  game.show(ply);
  await shown();
}

// Shows the position of a node of the tree (a click in the move list).
export async function goToNode(node) {
  if (!node || node === game.current()) return;
  game.showNode(node);
  await shown();
}

// ↑ and ↓: the move before or after the one shown among the moves played
// at its place (the variations that branch there).
export async function switchVariation(step) {
  if (!game.switchVariation(step)) return;
  await shown();
}

async function shown() {
  const ply = game.ply();
  const m = game.moves()[ply - 1];
  if (m) announce("Move " + ply + ": " + moveInWords(m, game.gameAt(ply)));
  else announce("The start of the game.");
  await showGame();
  restartAnalysis();
  engineMove();
}

// Promote: the variation of the move shown one level up.
export async function promoteVariation() {
  if (reviewing() || practising() || !game.promoteVariation()) return;
  announce(game.onMainLine() ? "The variation is the main line now." : "The variation is promoted.");
  await showGame();
}

// Delete: the move shown and all after it leave the tree.
export async function deleteFromHere() {
  if (reviewing() || practising() || player.thinking || (clock.timed() && !game.gameResult() && game.moves().length)) {
    if (clock.timed()) showMessage("In a timed game, Take back takes moves back.");
    return;
  }
  if (!game.deleteFromHere()) return;
  announce("Deleted: the move and all after it.");
  await shown();
}

// ---- the moves ----

export function humanMayMove() {
  if (reviewing() || editing()) return false;
  if (practising()) return practiceMayMove();
  const ply = game.ply();
  if (analysing()) return !game.boardResult(game.gameAt(ply));
  if (player.thinking || (game.atEnd() && game.gameResult())) return false;
  const position = game.rules(game.fenAt(ply));
  // In a timed game, moves are played from the position the game stands at.
  if (clock.timed() && !(game.atEnd() && game.onMainLine())) return false;
  return position.turn() === player.human && !game.boardResult(game.gameAt(ply));
}

async function afterHumanMove(made) {
  showMessage("");
  clock.moved(made.color, game.moves().length);
  await showGame();
  if (analysing()) restartAnalysis();
  else engineMove();
}

// A move of the person's, and the end of the game if it ended it.
export function humanMoved(made) {
  if (practising()) return practiceMoved(made);
  return afterHumanMove(made).then(() => {
    const over = game.gameResult();
    if (over && game.atEnd()) endOfGame(over);
  });
}

// A weak level answers after a moment a person would take, not at once.
function humanDelay(level) {
  if (!level.elo) return 0;
  const base = level.elo < 1200 ? 1400 : level.elo < 1500 ? 1000 : level.elo < 1700 ? 700 : 400;
  return base * (0.6 + 0.8 * Math.random());
}

export async function engineMove() {
  if (analysing() || reviewing() || practising() || !game.atEnd() || game.gameResult() || !player.engineReady) return;
  const position = game.gameAt();
  // An imported game is looked at, not played on.
  if (player.human === null || position.turn() === player.human) return;
  const search = ++player.search;
  player.thinking = true;
  $("thinking").textContent = "";
  showGame();
  const started = performance.now();
  let answer;
  try {
    answer = await engine.bestMove(game.startingFen(), game.coordinateMoves(), player.level, clock.forEngine());
  } catch (error) {
    if (search === player.search) player.thinking = false;
    if (!(error instanceof Cancelled) && search === player.search) showGame();
    return;
  }
  let wait = humanDelay(player.level) - (performance.now() - started);
  if (clock.timed()) wait = Math.min(wait, clock.left(position.turn()) / 30);
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  if (search !== player.search || game.timeResult()) return;
  player.thinking = false;
  const move = answer.move && game.moveFrom(answer.move);
  const made = move && game.play(move);
  if (!made) {
    showStatus("The engine answered a move the page cannot play: " + answer.move, true);
    return;
  }
  clock.moved(made.color, game.moves().length);
  await showGame();
  const over = game.gameResult();
  if (over) endOfGame(over);
}

function endOfGame(result) {
  clock.stop();
  sound.end();
  announce(result.text);
}

// Abandons the engine's search, if there is one.
async function stopThinking() {
  if (!player.thinking) return;
  player.thinking = false;
  ++player.search;
  try {
    await engine.stop();
  } catch {
    // onError has said why.
  }
}

// ---- the clocks ----

export function showClocks() {
  const timed = clock.timed();
  $("clocks").hidden = !timed;
  if (!timed) return;
  for (const side of ["w", "b"]) {
    const element = $(side === "w" ? "clock-white" : "clock-black");
    element.textContent = (side === "w" ? "White " : "Black ") + Clock.format(clock.left(side));
    element.classList.toggle("running", clock.running() === side);
    element.classList.toggle("low", clock.left(side) < 10000);
  }
  // The player's clock below the board, as the board is turned.
  $("clocks").classList.toggle("flipped", player.human === "b");
}

async function flagFell(side) {
  const winnerSide = side === "w" ? "b" : "w";
  const winner = winnerSide === "w" ? "White" : "Black";
  const loser = side === "w" ? "White" : "Black";
  // A side with a king alone cannot win on time.
  const position = game.gameAt();
  const material = position.board().flat().filter((p) => p && p.color === winnerSide && p.type !== "k");
  const result = material.length === 0
    ? { text: `${loser} ran out of time, but ${winner} cannot mate: a draw.`, pgn: "1/2-1/2" }
    : { text: `${loser} lost on time: ${winner} wins.`, pgn: winnerSide === "w" ? "1-0" : "0-1" };
  game.setTimeResult(result);
  await stopThinking();
  endOfGame(result);
  await showGame();
}

// ---- analysis and the review ----

export async function setAnalysing(on) {
  if (on === analysing() || reviewing()) return;
  if (on) await stopPractice();
  await stopThinking();
  if (on) clock.stop();
  await switchAnalysis(on);
  await showGame();
  engineMove();
}

export async function reviewGame(imported = null) {
  if (game.moves().length === 0 || reviewing()) return;
  await stopPractice();
  await stopThinking();
  if (analysing()) await setAnalysing(false);
  clock.stop();
  await runReview(imported);
}

// Before practice starts: no engine search of the game's, no analysis.
export async function beforePractice() {
  await stopThinking();
  if (analysing()) await setAnalysing(false);
  clock.stop();
}

// ---- the controls ----

// A new game from `fen` (null: the start position); `chess960` ({number})
// for a Chess960 game.
async function newGame(fen = null, chess960 = null) {
  await stopThinking();
  await stopPractice();
  await abandonReview();
  if (analysing()) await stopAnalysis();
  game.startGame(fen, chess960);
  engine.chess960 = Boolean(chess960);
  $("variant-name").hidden = !chess960;
  $("variant-name").textContent = !chess960 ? "" :
    chess960.number === null ? "Chess960" : `Chess960 #${chess960.number}`;
  // The start position is new to a screen reader's user too.
  if (chess960) announce(`New game: ${$("variant-name").textContent}.`);
  hideReview();
  clock.reset(TIME_CONTROLS[Number($("time-control").value)]);
  board.turnTo(player.human);
  $("thinking").textContent = "";
  showMessage("");
  await showGame();
  if (analysing()) restartAnalysis();
  else engineMove();
}

async function takeBack() {
  if (reviewing()) return;
  await stopPractice();
  const wasThinking = player.thinking;
  await stopThinking();
  if (analysing()) await stopAnalysis();
  // The moves after the position shown go, and then one or two more.
  const kept = game.ply();
  let count = 0;
  if (analysing() || wasThinking) count = 1;
  else if (kept >= 2) count = 2;
  else if (kept === 1 && game.moves()[0].color !== player.human) count = 1;
  else showMessage("There is no move of yours to take back.");
  game.takeBack(count);
  await showGame();
  if (analysing()) restartAnalysis();
  else engineMove();
}

async function setSide(side) {
  player.human = side;
  board.turnTo(side);
  await showGame();
  engineMove();
}

// ---- the board editor ----

// The editor takes the board: the engine stops thinking, analysis stops,
// the clock stops.
export async function enterEditor() {
  await stopThinking();
  if (analysing()) await setAnalysing(false);
  clock.stop();
  showMessage("");
  showStatus("Setting up a position: Analyse or Play as White or Black when it is ready.");
}

// From the editor: a game from `fen` with the person playing `side`, or
// analysis of it (side null).
export async function startFrom(fen, side) {
  if (side) {
    player.human = side;
    $("side").value = side;
  } else if (player.human === null) {
    player.human = $("side").value;
  }
  if ($("variant").value === "chess960") {
    $("variant").value = "standard";
    $("chess960-choice").hidden = true;
  }
  await newGame(fen);
  if (!side) await setAnalysing(true);
}

// Set up from FEN: a Chess960 position (its castling field X-FEN or
// Shredder-FEN) when Chess960 is chosen, else a standard one.
function setFen() {
  const fen = $("fen").value.trim();
  if ($("variant").value === "chess960") {
    let position;
    try {
      position = new Chess960(fen).fen();
    } catch (error) {
      showMessage("That FEN cannot be set up: " + error.message);
      return;
    }
    newGame(position, { number: startNumber(position) });
    return;
  }
  const check = validateFen(fen);
  if (!check.ok) {
    showMessage("That FEN cannot be set up: " + check.error);
    return;
  }
  newGame(fen);
}

// New game: the standard start, or a Chess960 one by its number (0 to
// 959), a random one when the number is left empty.
function newGameChosen() {
  if (player.human === null) player.human = $("side").value;
  if ($("variant").value !== "chess960") return newGame();
  const text = $("chess960-number").value.trim();
  const number = text === "" ? Math.floor(Math.random() * 960) : Number(text);
  if (!/^\d*$/.test(text) || !(number >= 0 && number <= 959)) {
    showMessage("A Chess960 start position is numbered 0 to 959: " + text);
    return;
  }
  return newGame(startFen(number), { number });
}

function typedMove(event) {
  event.preventDefault();
  const input = $("move-input");
  const text = input.value.trim();
  if (!text) return;
  if (!humanMayMove()) {
    showMessage(editing() ? "The board editor has the board: Cancel it, or play from the position set up."
      : game.gameResult() && game.atEnd() ? "The game is over." : "It is not your move.");
    return;
  }
  const m = game.COORDINATE_MOVE.exec(text);
  const move = m ? { from: m[1].toLowerCase(), to: m[2].toLowerCase(),
                     promotion: m[3] ? m[3].toLowerCase() : undefined } : text;
  const made = game.play(move);
  if (!made) {
    showMessage("Not a legal move here: " + text);
    return;
  }
  input.value = "";
  humanMoved(made);
}

async function importPgn(event) {
  event.preventDefault();
  let read;
  try {
    read = game.readPgn($("pgn-import").value.trim());
  } catch (error) {
    showMessage("That PGN cannot be read: " + error.message);
    return;
  }
  if (read.root.children.length === 0) {
    showMessage("That PGN has no moves.");
    return;
  }
  showMessage("");
  await stopThinking();
  if (analysing()) await setAnalysing(false);
  // Stop the engine playing either side: the imported game is looked at.
  await newGame(read.fen, read.chess960);
  game.startGame(read.fen, read.chess960, read.root, read.headers);
  player.human = null;
  await showGame();
  await reviewGame(read.headers);
}

export function enablePlayControls() {
  const levels = $("level");
  const groups = {};
  LEVELS.forEach((level, i) => {
    if (!groups[level.group]) {
      groups[level.group] = document.createElement("optgroup");
      groups[level.group].label = level.group;
      levels.append(groups[level.group]);
    }
    groups[level.group].append(new Option(level.label, String(i), false, i === DEFAULT_LEVEL));
  });
  levels.addEventListener("change", () => (player.level = LEVELS[Number(levels.value)]));
  const controls = $("time-control");
  TIME_CONTROLS.forEach((control, i) => controls.add(new Option(control.label, String(i), false, i === 0)));
  controls.addEventListener("change", () => {
    if (game.moves().length === 0 || game.gameResult()) clock.reset(TIME_CONTROLS[Number(controls.value)]);
    else showMessage("The new time control starts with the next game.");
    showClocks();
  });
  $("side").addEventListener("change", (e) => setSide(e.target.value));
  $("new-game").addEventListener("click", newGameChosen);
  const showNumber = () => ($("chess960-choice").hidden = $("variant").value !== "chess960");
  $("variant").addEventListener("change", showNumber);
  showNumber();
  $("take-back").addEventListener("click", takeBack);
  $("analyse").addEventListener("click", () => setAnalysing(!analysing()));
  $("review").addEventListener("click", () => reviewGame());
  $("fen-form").addEventListener("submit", (e) => {
    e.preventDefault();
    setFen();
  });
  $("move-form").addEventListener("submit", typedMove);
  $("import-form").addEventListener("submit", importPgn);
}
