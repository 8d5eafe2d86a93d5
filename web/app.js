// The page: a game against Karvosel, analysis, and the review of a game. The
// rules on the board (legal moves, notation, the end of the game, PGN
// reading) are chess.js's, with Chess960's castling added by chess960.js;
// every move and score of the engine comes from the engine in its worker
// (engine.js).
import { Chess, validateFen } from "./vendor/chess.js/dist/esm/chess.js";
import { Chess960, startFen, startNumber, pgnTags, pgnMoves } from "./chess960.js";
import { Chessboard, COLOR, INPUT_EVENT_TYPE, FEN } from "./vendor/cm-chessboard/src/Chessboard.js";
import { Markers, MARKER_TYPE } from "./vendor/cm-chessboard/src/extensions/markers/Markers.js";
import { Arrows, ARROW_TYPE } from "./vendor/cm-chessboard/src/extensions/arrows/Arrows.js";
import { PromotionDialog } from "./vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js";
import { Accessibility } from "./vendor/cm-chessboard/src/extensions/accessibility/Accessibility.js";
import { Engine, Cancelled, LEVELS, DEFAULT_LEVEL } from "./engine.js";
import { expectedResult, classify, MARKS } from "./review.js";
import { Clock, TIME_CONTROLS } from "./clock.js";
import { Sound } from "./sound.js";
import { moveInWords, scoreText, pgnWithReview } from "./words.js";

const $ = (id) => document.getElementById(id);
const COORDINATE_MOVE = /^([a-h][1-8])-?([a-h][1-8])([qrbn]?)$/i;
const START_FEN = new Chess().fen();

const page = {
  startFen: null, // the FEN the game was set up from; null for the start position
  chess960: null, // {number} in a Chess960 game (number null for a position not a start one)
  moves: [], // the game's moves: chess.js's move objects, each with the FEN after it
  ply: 0, // the position shown: after this many moves
  replaced: null, // {ply, moves}: the moves a move from an earlier position replaced
  human: "w",
  level: LEVELS[DEFAULT_LEVEL],
  analysing: false,
  analysis: { lines: [], run: 0 },
  thinking: false,
  search: 0, // numbers the engine's searches, so that an abandoned one is ignored
  engineReady: false,
  result: null, // {text, pgn} of a game ended otherwise than on the board (on time)
  review: null, // {evals, marks, setting} once the game is reviewed
  reviewing: false,
  reviewRun: 0, // numbers the reviews, so that one a new game abandons stops
};

const board = new Chessboard($("board"), {
  position: FEN.start,
  assetsUrl: "vendor/cm-chessboard/assets/",
  // The page's own pieces (pieces.svg), beside the page rather than among the board's assets.
  style: { pieces: { file: "../../../pieces.svg" }, animationDuration: 150 },
  extensions: [
    { class: Markers },
    { class: Arrows },
    { class: PromotionDialog },
    { class: Accessibility, props: { language: "en", keyboardMoveInput: true, piecesAsList: false,
                                     boardAsTable: false, movePieceForm: false } },
  ],
});

const sound = new Sound(localStorage);
const clock = new Clock({ onTick: showClocks, onFlag: flagFell });

const engine = new Engine({
  onInfo: (info) => {
    if (page.analysing) return analysisInfo(info);
    showThinking(info);
  },
  onError: () => {
    page.engineReady = false;
    page.thinking = false;
    showGame();
  },
});

// ---- the game ----

// The rules of the game played: chess.js's, or with Chess960's castling.
const rules = (fen) => (page.chess960 ? new Chess960(fen) : new Chess(fen || undefined));
const fenAt = (ply) => (ply === 0 ? page.startFen || START_FEN : page.moves[ply - 1].fen);
const atEnd = () => page.ply === page.moves.length;
const coordinate = (m) => m.from + m.to + (m.promotion || "");
const coordinateMoves = (ply = page.moves.length) => page.moves.slice(0, ply).map(coordinate);

// chess.js at the position after `ply` moves, with the game's history (for
// repetitions).
function gameAt(ply = page.moves.length) {
  const game = rules(page.startFen);
  for (const m of page.moves.slice(0, ply)) game.move(m);
  return game;
}

function boardResult(game) {
  if (game.isCheckmate()) {
    const winner = game.turn() === "w" ? "Black" : "White";
    return { text: `Checkmate: ${winner} wins.`, pgn: game.turn() === "w" ? "0-1" : "1-0" };
  }
  if (game.isStalemate()) return { text: "Stalemate: a draw.", pgn: "1/2-1/2" };
  if (game.isThreefoldRepetition()) return { text: "Draw by threefold repetition.", pgn: "1/2-1/2" };
  if (game.isInsufficientMaterial()) return { text: "Draw: neither side can mate.", pgn: "1/2-1/2" };
  if (game.isDrawByFiftyMoves()) return { text: "Draw by the fifty-move rule.", pgn: "1/2-1/2" };
  return null;
}

// The game's result, if it is over: on the board or on time.
function gameResult() {
  return page.result || boardResult(gameAt());
}

// Plays `move` (chess.js's move object or text) from the position shown.
// A move from an earlier position replaces the moves after it, which are
// kept to be restored until the next game. Null if it is not legal there.
function play(move) {
  const game = gameAt(page.ply);
  let made;
  try {
    made = game.move(move);
  } catch {
    return null;
  }
  made.fen = game.fen();
  if (!atEnd()) {
    const later = page.moves.slice(page.ply);
    if (later.length && coordinate(later[0]) === coordinate(made)) {
      // The move the game went on with: just step forward.
      page.ply += 1;
      sound.move(made, game);
      announce(moveInWords(made, game));
      return later[0];
    }
    page.replaced = { ply: page.ply, moves: later };
    page.moves = page.moves.slice(0, page.ply);
    page.result = null;
    page.review = null;
  }
  page.moves.push(made);
  page.ply = page.moves.length;
  sound.move(made, game);
  announce(moveInWords(made, game));
  return made;
}

// ---- what the page shows ----

function showStatus(text, isError = false) {
  const status = $("status");
  status.textContent = text;
  status.classList.toggle("error", isError);
}

function showMessage(text) {
  $("message").textContent = text;
}

// Moves, and the engine's moves too, for screen readers.
function announce(text) {
  $("announce").textContent = text;
}

function sanLine(fen, pv, limit = 99) {
  const game = rules(fen);
  const moves = [];
  for (const text of pv.slice(0, limit)) {
    const m = COORDINATE_MOVE.exec(text);
    if (!m) break;
    try {
      const made = game.move({ from: m[1], to: m[2], promotion: m[3] || undefined });
      moves.push({ san: made.san, lan: text, color: made.color, number: moveNumberOf(game, made) });
    } catch {
      break;
    }
  }
  return moves;
}

// The move number of a move just made in `game`.
function moveNumberOf(game, made) {
  return made.color === "w" ? game.moveNumber() : game.moveNumber() - 1;
}

function lineText(moves) {
  return moves.map((m, i) => (m.color === "w" ? m.number + ". " : i === 0 ? m.number + "... " : "") + m.san).join(" ");
}

function showThinking(info) {
  if (!page.thinking || !info.pv) return;
  const fen = fenAt(page.moves.length);
  const turn = rules(fen).turn();
  $("thinking").textContent =
    `depth ${info.depth}  score ${scoreText(info.score, turn)}  nodes ${info.nodes}  ${lineText(sanLine(fen, info.pv))}`;
}

function showMoves() {
  const list = $("moves");
  list.replaceChildren();
  const first = rules(page.startFen);
  let number = first.moveNumber();
  let item = null;
  page.moves.forEach((m, i) => {
    if (m.color === "w" || !item) {
      item = document.createElement("li");
      const label = document.createElement("span");
      label.className = "number";
      label.textContent = number + (m.color === "w" ? "." : "...");
      item.append(label);
      list.append(item);
    }
    const button = document.createElement("button");
    button.type = "button";
    button.className = "move";
    button.dataset.ply = String(i + 1);
    const mark = page.review?.marks[i + 1];
    button.textContent = m.san + (mark ? MARKS[mark.kind].glyph : "");
    if (mark) button.classList.add(mark.kind);
    if (i + 1 === page.ply) button.setAttribute("aria-current", "step");
    button.setAttribute("aria-label", `${number}${m.color === "w" ? "" : "..."} ${m.san}` +
                                      (mark ? ", " + MARKS[mark.kind].name : ""));
    item.append(button);
    if (m.color === "b") ++number;
  });
  // The move shown in view within the list; the page itself does not scroll.
  const current = list.querySelector("[aria-current]");
  if (current) {
    const top = current.offsetTop;
    if (top < list.scrollTop || top + current.offsetHeight > list.scrollTop + list.clientHeight)
      list.scrollTop = top - list.clientHeight / 2;
  }
  const replaced = page.replaced;
  $("replaced").hidden = !replaced;
  if (replaced) {
    const shown = replaced.moves.slice(0, 6).map((m) => m.san).join(" ");
    $("replaced-text").textContent = `Replaced from move ${moveNumber(replaced.ply + 1)}: ${shown}` +
                                     (replaced.moves.length > 6 ? " …" : "") + ` (${replaced.moves.length} moves).`;
  }
  $("pgn").value = pgnText();
}

function pgnText() {
  const result = gameResult();
  const levelName = "Karvosel (" + page.level.label + ")";
  const headers = {
    Event: page.review?.imported ? page.review.imported.Event || "Imported game" : "Game on the Karvosel page",
    Date: new Date().toISOString().slice(0, 10).replaceAll("-", "."),
    White: page.review?.imported ? page.review.imported.White || "?" : page.human === "w" ? "Player" : levelName,
    Black: page.review?.imported ? page.review.imported.Black || "?" : page.human === "b" ? "Player" : levelName,
    Result: result ? result.pgn : "*",
  };
  if (page.chess960) headers.Variant = "Chess960";
  if (clock.control.base) headers.TimeControl = `${clock.control.base / 1000}+${clock.control.increment / 1000}`;
  if (result && page.result) headers.Termination = "time forfeit";
  if (page.startFen) {
    headers.SetUp = "1";
    headers.FEN = page.startFen;
  }
  return pgnWithReview(headers, page.startFen, page.moves, page.review);
}

function markBoard() {
  board.removeMarkers(MARKER_TYPE.square);
  board.removeMarkers(MARKER_TYPE.circleDanger);
  board.removeArrows();
  const last = page.moves[page.ply - 1];
  if (last) {
    board.addMarker(MARKER_TYPE.square, last.from);
    board.addMarker(MARKER_TYPE.square, last.to);
  }
  const game = rules(fenAt(page.ply));
  if (game.inCheck()) {
    const king = game.findPiece({ type: "k", color: game.turn() })[0];
    if (king) board.addMarker(MARKER_TYPE.circleDanger, king);
  }
  if (page.analysing) {
    page.analysis.lines.forEach((line, i) => {
      const m = line && line.pv && COORDINATE_MOVE.exec(line.pv[0]);
      if (m) board.addArrow(i === 0 ? ARROW_TYPE.success : ARROW_TYPE.secondary, m[1], m[2]);
    });
  }
  // In a review, the better move where this one lost much.
  const mark = page.review?.marks[page.ply];
  if (mark && mark.best) {
    const m = COORDINATE_MOVE.exec(mark.best);
    if (m) board.addArrow(ARROW_TYPE.info, m[1], m[2]);
  }
}

// The number of the move that is the game's `ply`-th (from 1).
function moveNumber(ply) {
  const first = rules(page.startFen);
  return first.moveNumber() + Math.floor((ply - 1 + (first.turn() === "b" ? 1 : 0)) / 2);
}

function showReviewNote() {
  const note = $("review-note");
  const mark = page.review?.marks[page.ply];
  if (!page.review || page.ply === 0) {
    note.textContent = "";
    return;
  }
  const m = page.moves[page.ply - 1];
  const evaluation = page.review.evals[page.ply];
  let text = `${moveNumber(page.ply)}${m.color === "w" ? "." : "..."} ${m.san}: ` +
             (evaluation ? scoreText(evaluation.score, evaluation.turn) : "");
  if (mark) text += `. ${MARKS[mark.kind].name}` + (mark.bestSan ? `: the best move was ${mark.bestSan}.` : ".");
  note.textContent = text;
}

// The board, the move list and the status after any change of the game.
async function showGame() {
  const fen = fenAt(page.ply);
  markBoard();
  showMoves();
  showReviewNote();
  drawGraph();
  showClocks();
  const result = gameResult();
  const game = rules(fen);
  if (page.reviewing) {
    // The review says how far it is.
  } else if (!atEnd() && !page.analysing)
    showStatus(`Showing move ${page.ply} of ${page.moves.length}. End shows the game as it stands.`);
  else if (result && atEnd()) showStatus(result.text);
  else if (page.analysing) showStatus("Analysis: " + (game.turn() === "w" ? "White" : "Black") + " to move.");
  else if (page.human === null && !page.review) showStatus("An imported game.");
  else if (page.human === null)
    showStatus("An imported game: Analysis explores it, New game plays from the start.");
  else if (page.thinking) showStatus("Karvosel is thinking…");
  else if (engine.failed) showStatus("The engine is unavailable: " + engine.failed + ".", true);
  else if (!page.engineReady) showStatus("Loading the engine…");
  else if (game.turn() === page.human)
    showStatus((page.human === "w" ? "White" : "Black") + " to move: your move." + (game.inCheck() ? " Check!" : ""));
  else showStatus("Karvosel's move.");
  $("take-back").disabled = page.moves.length === 0;
  $("review").disabled = page.moves.length === 0 || page.reviewing;
  await board.setPosition(fen, true);
  // The position the board shows, once its pieces have moved there.
  if (fen === fenAt(page.ply)) $("board").dataset.fen = fen;
}

// ---- stepping through the game ----

async function goTo(ply) {
  ply = Math.max(0, Math.min(page.moves.length, ply));
  if (ply === page.ply) return;
  page.ply = ply;
  const m = page.moves[ply - 1];
  if (m) announce("Move " + ply + ": " + moveInWords(m, gameAt(ply)));
  else announce("The start of the game.");
  await showGame();
  restartAnalysis();
  engineMove();
}

function onKey(event) {
  const target = event.target;
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  if (target.closest("input, textarea, select, #board, .cm-chessboard, [role=dialog]")) return;
  const steps = { ArrowLeft: page.ply - 1, ArrowRight: page.ply + 1, Home: 0, End: page.moves.length };
  if (!(event.key in steps)) return;
  event.preventDefault();
  goTo(steps[event.key]);
}

// ---- the engine's moves ----

function humanMayMove() {
  if (page.reviewing) return false;
  if (page.analysing) return !boardResult(gameAt(page.ply));
  if (page.thinking || (atEnd() && gameResult())) return false;
  const game = rules(fenAt(page.ply));
  if (!atEnd() && clock.timed()) return false;
  return game.turn() === page.human && !boardResult(gameAt(page.ply));
}

async function afterHumanMove(made) {
  showMessage("");
  clock.moved(made.color, page.moves.length);
  await showGame();
  if (page.analysing) restartAnalysis();
  else engineMove();
}

// A weak level answers after a moment a person would take, not at once.
function humanDelay(level) {
  if (!level.elo) return 0;
  const base = level.elo < 1200 ? 1400 : level.elo < 1500 ? 1000 : level.elo < 1700 ? 700 : 400;
  return base * (0.6 + 0.8 * Math.random());
}

async function engineMove() {
  if (page.analysing || page.reviewing || !atEnd() || gameResult() || !page.engineReady) return;
  const game = gameAt();
  // An imported game is looked at, not played on.
  if (page.human === null || game.turn() === page.human) return;
  const search = ++page.search;
  page.thinking = true;
  $("thinking").textContent = "";
  showGame();
  const started = performance.now();
  let answer;
  try {
    answer = await engine.bestMove(page.startFen, coordinateMoves(), page.level, clock.forEngine());
  } catch (error) {
    if (search === page.search) page.thinking = false;
    if (!(error instanceof Cancelled) && search === page.search) showGame();
    return;
  }
  let wait = humanDelay(page.level) - (performance.now() - started);
  if (clock.timed()) wait = Math.min(wait, clock.left(game.turn()) / 30);
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  if (search !== page.search || page.result) return;
  page.thinking = false;
  const m = answer.move && COORDINATE_MOVE.exec(answer.move);
  const made = m && play({ from: m[1], to: m[2], promotion: m[3] || undefined });
  if (!made) {
    showStatus("The engine answered a move the page cannot play: " + answer.move, true);
    return;
  }
  clock.moved(made.color, page.moves.length);
  await showGame();
  const over = gameResult();
  if (over) endOfGame(over);
}

function endOfGame(result) {
  clock.stop();
  sound.end();
  announce(result.text);
}

// The squares a move by the pointer may end on: its own, and for a
// Chess960 castling the king's rook and its destination (see chess960.js).
const targets = (m) => m.targets || [m.to];

function onMoveInput(event) {
  switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
      if (!humanMayMove()) return false;
      const moves = gameAt(page.ply).moves({ square: event.squareFrom, verbose: true });
      for (const m of moves) for (const square of targets(m)) board.addMarker(MARKER_TYPE.dot, square);
      return moves.length > 0;
    }
    case INPUT_EVENT_TYPE.validateMoveInput: {
      board.removeMarkers(MARKER_TYPE.dot);
      const game = gameAt(page.ply);
      const moves = game.moves({ square: event.squareFrom, verbose: true })
        .filter((m) => targets(m).includes(event.squareTo));
      if (moves.length === 0) return false;
      if (moves[0].promotion) {
        board.showPromotionDialog(event.squareTo, game.turn() === "w" ? COLOR.white : COLOR.black, (result) => {
          const made = result && result.piece &&
                       play({ from: event.squareFrom, to: event.squareTo, promotion: result.piece.charAt(1) });
          if (made) afterHumanMove(made);
          else showGame();
        });
        return true;
      }
      const made = play({ from: event.squareFrom, to: event.squareTo });
      // The board finishes its own move first.
      setTimeout(() => afterHumanMove(made).then(() => {
        const over = gameResult();
        if (over && atEnd()) endOfGame(over);
      }));
      return true;
    }
    case INPUT_EVENT_TYPE.moveInputCanceled:
    case INPUT_EVENT_TYPE.moveInputFinished:
      board.removeMarkers(MARKER_TYPE.dot);
      return true;
  }
  return true;
}

// ---- analysis ----

function analysisInfo(info) {
  if (!info.pv || info.bound) return;
  const k = (info.multipv || 1) - 1;
  const lines = page.analysis.lines;
  // A new depth of the first line starts the list afresh.
  lines[k] = info;
  // Redrawn a few times a second at most, so that the lines can be read.
  if (!page.analysis.timer)
    page.analysis.timer = setTimeout(() => {
      page.analysis.timer = null;
      if (page.analysing) showAnalysis();
    }, 250);
}

function showAnalysis() {
  const fen = fenAt(page.ply);
  const turn = rules(fen).turn();
  const list = $("lines");
  list.replaceChildren();
  page.analysis.lines.forEach((info, k) => {
    if (!info) return;
    const item = document.createElement("li");
    const score = document.createElement("span");
    score.className = "score";
    score.textContent = scoreText(info.score, turn);
    const depth = document.createElement("span");
    depth.className = "depth";
    depth.textContent = "depth " + info.depth;
    item.append(score, " ", depth, " ");
    sanLine(fen, info.pv, 12).forEach((m, i) => {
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
  const best = page.analysis.lines[0];
  if (best) showEvalBar(best.score, turn);
  markBoard();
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

async function stopAnalysis() {
  ++page.analysis.run;
  await engine.stop();
}

// Analysis of the position shown, afresh after any change.
async function restartAnalysis() {
  if (!page.analysing) return;
  const run = ++page.analysis.run;
  await engine.stop();
  if (run !== page.analysis.run || !page.analysing || !page.engineReady) return;
  page.analysis.lines = [];
  showAnalysis();
  if (boardResult(gameAt(page.ply))) {
    $("lines").textContent = "The game is over in this position.";
    return;
  }
  engine.analyse(page.startFen, coordinateMoves(page.ply), Number($("multipv").value)).catch(() => {});
}

async function setAnalysing(on) {
  if (on === page.analysing || page.reviewing) return;
  await stopThinking();
  page.analysing = on;
  $("analyse").setAttribute("aria-pressed", String(on));
  $("analysis").hidden = !on;
  $("eval-bar").hidden = !on;
  if (on) {
    clock.stop();
    await restartAnalysis();
  } else {
    await stopAnalysis();
    page.analysis.lines = [];
  }
  await showGame();
  engineMove();
}

// A click on a move of a line plays the line, as shown, up to it.
async function playLineMove(pv) {
  await stopAnalysis();
  for (const text of pv) {
    const m = COORDINATE_MOVE.exec(text);
    if (!m || !play({ from: m[1], to: m[2], promotion: m[3] || undefined })) break;
  }
  await showGame();
  restartAnalysis();
}

// ---- the review ----

const REVIEW_SETTINGS = {
  quick: { label: "Quick (depth 8)", go: "depth 8" },
  normal: { label: "Normal (depth 12)", go: "depth 12" },
  deep: { label: "Deep (1 s a position)", go: "movetime 1000" },
};

async function reviewGame(imported = null) {
  if (page.moves.length === 0 || page.reviewing) return;
  await stopThinking();
  const wasAnalysing = page.analysing;
  if (wasAnalysing) await setAnalysing(false);
  clock.stop();
  const setting = REVIEW_SETTINGS[$("review-setting").value];
  const run = ++page.reviewRun;
  page.reviewing = true;
  const evals = [];
  const game = gameAt(0);
  try {
    for (let ply = 0; ply <= page.moves.length; ++ply) {
      if (ply > 0) game.move(page.moves[ply - 1]);
      showStatus(`Reviewing: position ${ply + 1} of ${page.moves.length + 1}…`);
      const turn = game.turn();
      const over = boardResult(game);
      if (over) {
        evals[ply] = { score: game.isCheckmate() ? { mate: 0 } : { cp: 0 }, turn, best: null };
      } else {
        const answer = await engine.evaluate(page.startFen, coordinateMoves(ply), setting.go);
        if (run !== page.reviewRun) return;
        evals[ply] = { score: answer.score || { cp: 0 }, turn, best: answer.best };
      }
    }
  } catch (error) {
    if (run !== page.reviewRun) return;
    page.reviewing = false;
    showStatus("The review stopped: " + error.message, true);
    return;
  }
  const marks = classify(evals, page.moves);
  for (const mark of Object.values(marks)) {
    if (mark.best) {
      const before = gameAt(mark.ply - 1);
      const m = COORDINATE_MOVE.exec(mark.best);
      try {
        mark.bestSan = before.move({ from: m[1], to: m[2], promotion: m[3] || undefined }).san;
      } catch {
        mark.best = null;
      }
    }
  }
  page.review = { evals, marks, setting: setting.label, imported: imported || page.review?.imported };
  page.reviewing = false;
  const counts = { w: { inaccuracy: 0, mistake: 0, blunder: 0 }, b: { inaccuracy: 0, mistake: 0, blunder: 0 } };
  for (const mark of Object.values(marks)) counts[page.moves[mark.ply - 1].color][mark.kind] += 1;
  const count = (n, one, many) => `${n} ${n === 1 ? one : many}`;
  const sideText = (c) =>
    `${count(c.inaccuracy, "inaccuracy", "inaccuracies")}, ${count(c.mistake, "mistake", "mistakes")}, ` +
    `${count(c.blunder, "blunder", "blunders")}`;
  $("review-summary").textContent = `Reviewed, ${setting.label.toLowerCase()}. White: ${sideText(counts.w)}. Black: ${sideText(counts.b)}.`;
  $("review-panel").hidden = false;
  await showGame();
  showStatus("The review is done: the marks are in the move list, the graph shows the evaluation.");
}

// The graph of White's expected result over the game; a click shows that move.
function drawGraph() {
  const svg = $("graph");
  const review = page.review;
  if (!review) {
    svg.replaceChildren();
    return;
  }
  const n = page.moves.length;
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
  svg.replaceChildren(
    make("rect", { class: "graph-black", x: 0, y: 0, width, height }),
    make("polygon", { class: "graph-white", points: `0,${height} ${points.join(" ")} ${width},${height}` }),
    make("line", { class: "graph-middle", x1: 0, y1: height / 2, x2: width, y2: height / 2 }),
    make("line", { class: "graph-now", x1: x(page.ply), y1: 0, x2: x(page.ply), y2: height }),
  );
  for (const mark of Object.values(review.marks))
    svg.append(make("circle", { class: "graph-mark " + mark.kind, cx: x(mark.ply), cy: y(mark.ply), r: 3.5 }));
}

function graphClick(event) {
  if (!page.review) return;
  const box = $("graph").getBoundingClientRect();
  const ply = Math.round(((event.clientX - box.left) / box.width) * page.moves.length);
  goTo(ply);
}

// ---- the clocks ----

function showClocks() {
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
  $("clocks").classList.toggle("flipped", page.human === "b");
}

async function flagFell(side) {
  const winnerSide = side === "w" ? "b" : "w";
  const winner = winnerSide === "w" ? "White" : "Black";
  const loser = side === "w" ? "White" : "Black";
  // A side with a king alone cannot win on time.
  const game = gameAt();
  const material = game.board().flat().filter((p) => p && p.color === winnerSide && p.type !== "k");
  page.result = material.length === 0
    ? { text: `${loser} ran out of time, but ${winner} cannot mate: a draw.`, pgn: "1/2-1/2" }
    : { text: `${loser} lost on time: ${winner} wins.`, pgn: winnerSide === "w" ? "1-0" : "0-1" };
  await stopThinking();
  endOfGame(page.result);
  await showGame();
}

// ---- the controls ----

// Abandons the engine's search, if there is one.
async function stopThinking() {
  if (!page.thinking) return;
  page.thinking = false;
  ++page.search;
  try {
    await engine.stop();
  } catch {
    // onError has said why.
  }
}

// A new game from `fen` (null: the start position); `chess960` ({number})
// for a Chess960 game.
async function newGame(fen = null, chess960 = null) {
  await stopThinking();
  if (page.reviewing) {
    // The review in progress is abandoned.
    ++page.reviewRun;
    page.reviewing = false;
    await engine.stop();
  }
  if (page.analysing) await stopAnalysis();
  page.moves = [];
  page.ply = 0;
  page.startFen = fen;
  page.chess960 = chess960;
  engine.chess960 = Boolean(chess960);
  $("variant-name").hidden = !chess960;
  $("variant-name").textContent = !chess960 ? "" :
    chess960.number === null ? "Chess960" : `Chess960 #${chess960.number}`;
  // The start position is new to a screen reader's user too.
  if (chess960) announce(`New game: ${$("variant-name").textContent}.`);
  page.replaced = null;
  page.result = null;
  page.review = null;
  $("review-panel").hidden = true;
  clock.reset(TIME_CONTROLS[Number($("time-control").value)]);
  board.setOrientation(page.human === "w" ? COLOR.white : COLOR.black);
  $("thinking").textContent = "";
  showMessage("");
  await showGame();
  if (page.analysing) restartAnalysis();
  else engineMove();
}

async function takeBack() {
  if (page.reviewing) return;
  const wasThinking = page.thinking;
  await stopThinking();
  if (page.analysing) await stopAnalysis();
  page.moves = page.moves.slice(0, page.ply);
  if (page.analysing || wasThinking) page.moves.pop();
  else if (page.moves.length >= 2) page.moves.splice(-2);
  else if (page.moves.length === 1 && page.moves[0].color !== page.human) page.moves.pop();
  else showMessage("There is no move of yours to take back.");
  page.ply = page.moves.length;
  page.result = null;
  page.review = null;
  await showGame();
  if (page.analysing) restartAnalysis();
  else engineMove();
}

async function restoreReplaced() {
  const replaced = page.replaced;
  if (!replaced || page.reviewing) return;
  await stopThinking();
  const current = { ply: replaced.ply, moves: page.moves.slice(replaced.ply) };
  page.moves = page.moves.slice(0, replaced.ply).concat(replaced.moves);
  page.replaced = current.moves.length ? current : null;
  page.ply = page.moves.length;
  page.review = null;
  await showGame();
  restartAnalysis();
}

async function setSide(side) {
  page.human = side;
  board.setOrientation(side === "w" ? COLOR.white : COLOR.black);
  await showGame();
  engineMove();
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
  if (page.human === null) page.human = $("side").value;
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
    showMessage(gameResult() && atEnd() ? "The game is over." : "It is not your move.");
    return;
  }
  const m = COORDINATE_MOVE.exec(text);
  const move = m ? { from: m[1].toLowerCase(), to: m[2].toLowerCase(),
                     promotion: m[3] ? m[3].toLowerCase() : undefined } : text;
  const made = play(move);
  if (!made) {
    showMessage("Not a legal move here: " + text);
    return;
  }
  input.value = "";
  afterHumanMove(made).then(() => {
    const over = gameResult();
    if (over && atEnd()) endOfGame(over);
  });
}

// A PGN read: {headers, fen, chess960, moves}, each move made with the FEN
// after it; a game whose Variant tag says Chess960 is read with its
// castling. Throws if it cannot be read.
function readPgn(text) {
  const tags = pgnTags(text);
  if (/960|fischer ?random/i.test(tags.Variant || "")) {
    const fen = new Chess960(tags.FEN || startFen(518)).fen();
    const game = new Chess960(fen);
    const moves = pgnMoves(text).map((san) => {
      let made;
      try {
        made = game.move(san);
      } catch {
        throw new Error("Invalid move in PGN: " + san);
      }
      made.fen = game.fen();
      return made;
    });
    return { headers: tags, fen, chess960: { number: startNumber(fen) }, moves };
  }
  const game = new Chess();
  game.loadPgn(text);
  const headers = game.getHeaders ? game.getHeaders() : game.header();
  const fen = headers.FEN || null;
  const replay = new Chess(fen || undefined);
  const moves = game.history({ verbose: true }).map((m) => {
    const made = replay.move(m.san);
    made.fen = replay.fen();
    return made;
  });
  return { headers, fen, chess960: null, moves };
}

async function importPgn(event) {
  event.preventDefault();
  let game;
  try {
    game = readPgn($("pgn-import").value.trim());
  } catch (error) {
    showMessage("That PGN cannot be read: " + error.message);
    return;
  }
  if (game.moves.length === 0) {
    showMessage("That PGN has no moves.");
    return;
  }
  showMessage("");
  await stopThinking();
  if (page.analysing) await setAnalysing(false);
  // Stop the engine playing either side: the imported game is looked at.
  await newGame(game.fen, game.chess960);
  page.moves = game.moves;
  page.ply = page.moves.length;
  page.human = null;
  await showGame();
  await reviewGame(game.headers);
}

async function copyPgn() {
  try {
    await navigator.clipboard.writeText(pgnText());
    showMessage("The game's PGN is on the clipboard.");
  } catch {
    $("pgn").select();
    showMessage("Select the PGN below and copy it.");
  }
}

function downloadPgn() {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([pgnText() + "\n"], { type: "application/x-chess-pgn" }));
  link.download = "karvosel-game.pgn";
  link.click();
  URL.revokeObjectURL(link.href);
}

function showSoundSwitch() {
  const button = $("sound");
  button.setAttribute("aria-pressed", String(sound.on));
  button.textContent = sound.on ? "Sound on" : "Sound off";
}

function setUpControls() {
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
  levels.addEventListener("change", () => (page.level = LEVELS[Number(levels.value)]));
  const controls = $("time-control");
  TIME_CONTROLS.forEach((control, i) => controls.add(new Option(control.label, String(i), false, i === 0)));
  controls.addEventListener("change", () => {
    if (page.moves.length === 0 || gameResult()) clock.reset(TIME_CONTROLS[Number(controls.value)]);
    else showMessage("The new time control starts with the next game.");
    showClocks();
  });
  $("side").addEventListener("change", (e) => setSide(e.target.value));
  $("new-game").addEventListener("click", newGameChosen);
  const showNumber = () => ($("chess960-choice").hidden = $("variant").value !== "chess960");
  $("variant").addEventListener("change", showNumber);
  showNumber();
  $("take-back").addEventListener("click", takeBack);
  $("flip").addEventListener("click", () =>
    board.setOrientation(board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white));
  $("analyse").addEventListener("click", () => setAnalysing(!page.analysing));
  $("multipv").addEventListener("change", restartAnalysis);
  // The lines are redrawn as the engine deepens: a pointer plays the move
  // as it goes down, a key (a click without a pointer) on the button.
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
  $("moves").addEventListener("click", (event) => {
    const button = event.target.closest(".move");
    if (button) goTo(Number(button.dataset.ply));
  });
  $("restore").addEventListener("click", restoreReplaced);
  $("review").addEventListener("click", () => reviewGame());
  $("graph").addEventListener("click", graphClick);
  $("sound").addEventListener("click", () => {
    sound.toggle();
    showSoundSwitch();
  });
  showSoundSwitch();
  $("fen-form").addEventListener("submit", (e) => {
    e.preventDefault();
    setFen();
  });
  $("move-form").addEventListener("submit", typedMove);
  $("import-form").addEventListener("submit", importPgn);
  $("copy-pgn").addEventListener("click", copyPgn);
  $("download-pgn").addEventListener("click", downloadPgn);
  document.addEventListener("keydown", onKey);
  board.enableMoveInput(onMoveInput);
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
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch(() => {
      // Without a service worker the page still works, only not offline.
    });
  try {
    await engine.start();
    page.engineReady = true;
  } catch {
    return;
  }
  const bench = new URLSearchParams(location.search).get("bench");
  if (bench) return runBench(Number(bench));
  await showGame();
  engineMove();
}

// For the page's tests and for curious users: the game as the page holds it.
window.karvosel = {
  fen: () => fenAt(page.ply),
  shown: () => $("board").dataset.fen === fenAt(page.ply),
  moves: () => coordinateMoves(),
  ply: () => page.ply,
  thinking: () => page.thinking,
  level: () => page.level,
  listening: () => engine.listening,
  review: () => page.review,
  replaced: () => page.replaced && page.replaced.moves.map(coordinate),
  sounds: () => sound.played || 0,
  orientation: () => board.getOrientation(),
  chess960: () => page.chess960,
};

start();
