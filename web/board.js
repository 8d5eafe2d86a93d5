// The board: cm-chessboard with the page's pieces, its markers (the last
// move, a king in check, the squares a piece may go to), the arrows (the
// analysis' lines, the review's better move), moves by pointer and by the
// board's own keyboard input, and the keys that step through the game.
import { Chessboard, COLOR, INPUT_EVENT_TYPE, FEN } from "./vendor/cm-chessboard/src/Chessboard.js";
import { Markers, MARKER_TYPE } from "./vendor/cm-chessboard/src/extensions/markers/Markers.js";
import { Arrows, ARROW_TYPE } from "./vendor/cm-chessboard/src/extensions/arrows/Arrows.js";
import { PromotionDialog } from "./vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js";
import { Accessibility } from "./vendor/cm-chessboard/src/extensions/accessibility/Accessibility.js";
import * as game from "./game.js";

const element = document.getElementById("board");

const board = new Chessboard(element, {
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

// The person's own drawings, kept apart from the engine's arrows: arrows
// and circles in four colours, each its own class (style.css).
const DRAWN_COLOURS = ["green", "red", "blue", "yellow"];
const DRAWN_ARROW = Object.fromEntries(DRAWN_COLOURS.map((c) => [c, { class: "arrow-drawn-" + c }]));
const DRAWN_CIRCLE = Object.fromEntries(DRAWN_COLOURS.map((c) => [c, { class: "marker-drawn-" + c, slice: "markerCircle" }]));
// The drawings of each position, by its FEN's first four fields: returning
// to a position shows its drawings again.
const drawings = new Map();
const positionKey = (fen) => fen.split(" ").slice(0, 4).join(" ");
let drawnShown = null; // the key of the position whose drawings the board shows

// The drawings of the position shown: [{from, to, colour}] (a circle where
// from is to).
export function drawnShapes() {
  return [...(drawings.get(positionKey(game.fenAt(game.ply()))) || [])];
}

function showDrawings() {
  for (const c of DRAWN_COLOURS) {
    board.removeArrows(DRAWN_ARROW[c]);
    board.removeMarkers(DRAWN_CIRCLE[c]);
  }
  drawnShown = positionKey(game.fenAt(game.ply()));
  for (const shape of drawings.get(drawnShown) || []) {
    if (shape.from === shape.to) board.addMarker(DRAWN_CIRCLE[shape.colour], shape.from);
    else board.addArrow(DRAWN_ARROW[shape.colour], shape.from, shape.to);
  }
}

// Draws an arrow from `from` to `to`, or a circle on `from` when `to` is
// the same square, in `colour`; the same shape drawn again is taken away,
// and a shape in another colour on the same squares replaced.
export function toggleDrawing(from, to, colour = "green") {
  const key = positionKey(game.fenAt(game.ply()));
  const shapes = drawings.get(key) || [];
  const same = shapes.findIndex((s) => s.from === from && s.to === to);
  const kept = shapes.filter((s, i) => i !== same);
  if (same < 0 || shapes[same].colour !== colour) kept.push({ from, to, colour });
  if (kept.length) drawings.set(key, kept);
  else drawings.delete(key);
  showDrawings();
}

export function clearDrawings() {
  drawings.delete(positionKey(game.fenAt(game.ply())));
  showDrawings();
}

// The colour of a drawing by the modifier held: none green, Shift red, Alt
// blue, Ctrl yellow (as the keys' hint and docs/web.md say).
const colourOf = (event) => (event.shiftKey ? "red" : event.altKey ? "blue" : event.ctrlKey ? "yellow" : "green");

const squareOf = (target) => target && target.closest && target.closest("[data-square]")?.getAttribute("data-square");

// The right button draws: pressed on a square and let go on another, an
// arrow; let go on the same square, a circle. A left click on the board
// clears the drawings of the position shown. `active()` says whether the
// board is for drawing now (not while the editor has it).
export function enableDrawing(active) {
  let start = null;
  element.addEventListener("contextmenu", (event) => event.preventDefault());
  element.addEventListener("pointerdown", (event) => {
    if (!active() || event.pointerType !== "mouse") return;
    if (event.button === 2) {
      start = squareOf(event.target);
      event.preventDefault();
    } else if (event.button === 0 && drawings.has(positionKey(game.fenAt(game.ply())))) {
      clearDrawings();
    }
  });
  document.addEventListener("pointerup", (event) => {
    if (start === null || event.button !== 2) return;
    const from = start;
    start = null;
    const hit = document.elementFromPoint(event.clientX, event.clientY);
    const to = hit && hit.closest("#board") ? squareOf(hit) : null;
    if (from && active()) toggleDrawing(from, to || from, colourOf(event));
  });
}

// The board as the editor sets it up: its pieces only, no markers.
export function showEditorPosition(fen) {
  delete element.dataset.fen;
  board.removeMarkers();
  board.removeArrows();
  drawnShown = null;
  return board.setPosition(fen, false);
}

// The markers and arrows of the position shown; `lines` are the first moves
// of the analysis' lines (coordinate text, the best first), if it runs.
export function markBoard(lines = []) {
  board.removeMarkers(MARKER_TYPE.square);
  board.removeMarkers(MARKER_TYPE.circleDanger);
  board.removeArrows(ARROW_TYPE.success);
  board.removeArrows(ARROW_TYPE.secondary);
  board.removeArrows(ARROW_TYPE.info);
  showDrawings();
  const ply = game.ply();
  const last = game.moves()[ply - 1];
  if (last) {
    board.addMarker(MARKER_TYPE.square, last.from);
    board.addMarker(MARKER_TYPE.square, last.to);
  }
  const position = game.rules(game.fenAt(ply));
  if (position.inCheck()) {
    const king = position.findPiece({ type: "k", color: position.turn() })[0];
    if (king) board.addMarker(MARKER_TYPE.circleDanger, king);
  }
  lines.forEach((text, i) => {
    const m = text && game.moveFrom(text);
    if (m) board.addArrow(i === 0 ? ARROW_TYPE.success : ARROW_TYPE.secondary, m.from, m.to);
  });
  // In a review, the better move where this one lost much.
  const mark = game.review()?.marks[ply];
  if (mark && mark.best) {
    const m = game.moveFrom(mark.best);
    if (m) board.addArrow(ARROW_TYPE.info, m.from, m.to);
  }
}

// Moves the pieces to `fen`; once they are there, and if it is still the
// position shown, the board's element says so (data-fen).
export async function showPosition(fen) {
  await board.setPosition(fen, true);
  if (fen === game.fenAt(game.ply())) element.dataset.fen = fen;
}

// The board turned to `side` ("w" or "b").
export function turnTo(side) {
  board.setOrientation(side === "w" ? COLOR.white : COLOR.black);
}

export function flip() {
  board.setOrientation(board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white);
}

export const orientation = () => board.getOrientation();

// The pieces the board widget holds (a FEN's first field).
export const placement = () => board.getPosition();

// True once the board shows the position shown, its pieces moved there.
export const showsPosition = () => element.dataset.fen === game.fenAt(game.ply());

// The squares a move by the pointer may end on: its own, and for a
// Chess960 castling the king's rook and its destination (see chess960.js).
const targets = (m) => m.targets || [m.to];

// Moves by pointer and by the board's keyboard input, played in the game
// (game.play) when `mayMove()`; then `played(made)`, or, after a promotion
// through the dialog, `promoted(made)`, or `promoted(null)` when the dialog
// was left.
export function enableMoveInput({ mayMove, played, promoted }) {
  board.enableMoveInput((event) => {
    switch (event.type) {
      case INPUT_EVENT_TYPE.moveInputStarted: {
        if (!mayMove()) return false;
        const moves = game.gameAt(game.ply()).moves({ square: event.squareFrom, verbose: true });
        for (const m of moves) for (const square of targets(m)) board.addMarker(MARKER_TYPE.dot, square);
        return moves.length > 0;
      }
      case INPUT_EVENT_TYPE.validateMoveInput: {
        board.removeMarkers(MARKER_TYPE.dot);
        const position = game.gameAt(game.ply());
        const moves = position.moves({ square: event.squareFrom, verbose: true })
          .filter((m) => targets(m).includes(event.squareTo));
        if (moves.length === 0) return false;
        if (moves[0].promotion) {
          board.showPromotionDialog(event.squareTo, position.turn() === "w" ? COLOR.white : COLOR.black, (result) => {
            const made = result && result.piece &&
                         game.play({ from: event.squareFrom, to: event.squareTo, promotion: result.piece.charAt(1) });
            promoted(made || null);
          });
          return true;
        }
        const made = game.play({ from: event.squareFrom, to: event.squareTo });
        // The board finishes its own move first.
        setTimeout(() => played(made));
        return true;
      }
      case INPUT_EVENT_TYPE.moveInputCanceled:
      case INPUT_EVENT_TYPE.moveInputFinished:
        board.removeMarkers(MARKER_TYPE.dot);
        return true;
    }
    return true;
  });
}

// ← and → (one move), Home (the start) and End (the position now) call
// `goTo(ply)`, outside the text boxes and outside the board, whose arrow
// keys move the focus between its squares.
export function enableSteppingKeys(goTo) {
  document.addEventListener("keydown", (event) => {
    const target = event.target;
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (target.closest("input, textarea, select, #board, .cm-chessboard, [role=dialog]")) return;
    const ply = game.ply();
    const steps = { ArrowLeft: ply - 1, ArrowRight: ply + 1, Home: 0, End: game.moves().length };
    if (!(event.key in steps)) return;
    event.preventDefault();
    goTo(steps[event.key]);
  });
}
