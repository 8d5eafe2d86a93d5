// The board editor: any position set up by placing and removing pieces (a
// palette: a piece chosen, then squares clicked; a piece dragged from the
// palette onto the board, or from square to square, or off the board; or
// typed, "Ke1 ke8 Pe4 -d4"), the side to move, the castling rights and the
// en passant square, its FEN shown and editable as it changes. A position
// that cannot be played is refused with the reason (position-check.js, the
// engine's own rules); one that can is analysed or played from.
import {
  checkPosition, readPlacement, writePlacement, squareIndex, castlingStands, enPassantSquares, CASTLING,
} from "./position-check.js";
import * as board from "./board.js";

const $ = (id) => document.getElementById(id);

const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
const NAMES = { k: "king", q: "queen", r: "rook", b: "bishop", n: "knight", p: "pawn" };
// A pointer that moves this far (CSS pixels) drags; less is a click.
const DRAG_DISTANCE = 6;

const editor = {
  on: false,
  squares: readPlacement(START), // a8 .. h1: "" or a piece letter (upper case White)
  turn: "w",
  castling: new Set("KQkq"),
  enPassant: "-",
  chosen: null, // the palette's piece letter, "" for the eraser, null for none
  drag: null, // {piece, from (index or null), x, y, moved, ghost}
};

// What the editor does once a position is set up: `analyse(fen)`,
// `play(fen, side)`, and `entered()` / `left()` around the editing.
let hooks = null;

export const editing = () => editor.on;

export function currentFen() {
  const castling = CASTLING.map((c) => c.letter).filter((l) => editor.castling.has(l)).join("") || "-";
  return `${writePlacement(editor.squares)} ${editor.turn} ${castling} ${editor.enPassant} 0 1`;
}

// The board, the controls and the FEN after a change; `typed` when the
// change came from the FEN box, which then keeps the person's text.
function refresh(typed = false) {
  for (const c of CASTLING) if (!castlingStands(editor.squares, c.letter)) editor.castling.delete(c.letter);
  const passable = enPassantSquares(editor.squares, editor.turn);
  if (!passable.includes(editor.enPassant)) editor.enPassant = "-";
  for (const c of CASTLING) {
    const box = $("castle-" + c.letter);
    box.disabled = !castlingStands(editor.squares, c.letter);
    box.checked = editor.castling.has(c.letter);
  }
  const select = $("editor-ep");
  select.replaceChildren(new Option("none", "-"), ...passable.map((s) => new Option(s, s)));
  select.value = editor.enPassant;
  $("editor-turn").value = editor.turn;
  const fen = currentFen();
  if (!typed) $("editor-fen").value = fen;
  showVerdict(checkPosition(typed ? $("editor-fen").value : fen));
  board.showEditorPosition(fen);
}

function showVerdict(verdict) {
  $("editor-problem").textContent = verdict.ok ? "" : verdict.reason;
  for (const id of ["editor-analyse", "editor-play-white", "editor-play-black"]) $(id).disabled = !verdict.ok;
}

function setPiece(index, piece) {
  editor.squares[index] = piece;
  refresh();
}

// ---- the palette ----

function choose(piece) {
  editor.chosen = editor.chosen === piece ? null : piece;
  for (const button of $("palette").querySelectorAll("button"))
    button.setAttribute("aria-pressed", String(button.dataset.piece === editor.chosen));
}

function buildPalette() {
  const palette = $("palette");
  for (const color of ["w", "b"])
    for (const type of "kqrbnp") {
      const letter = color === "w" ? type.toUpperCase() : type;
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.piece = letter;
      button.setAttribute("aria-pressed", "false");
      button.setAttribute("aria-label", (color === "w" ? "White " : "Black ") + NAMES[type]);
      button.title = button.getAttribute("aria-label") + ` (${letter})`;
      button.innerHTML = `<svg viewBox="0 0 40 40" aria-hidden="true"><use href="pieces.svg#${color}${type}"></use></svg>`;
      palette.append(button);
    }
  const eraser = document.createElement("button");
  eraser.type = "button";
  eraser.dataset.piece = "";
  eraser.setAttribute("aria-pressed", "false");
  eraser.textContent = "Empty";
  eraser.title = "Empty a square";
  palette.append(eraser);
}

// ---- pointers: clicks and drags, from the palette and on the board ----

const squareAt = (x, y) => {
  const element = document.elementFromPoint(x, y);
  const square = element && element.closest("#board") && element.closest("[data-square]");
  return square ? squareIndex(square.getAttribute("data-square")) : -1;
};

function startDrag(event, piece, from) {
  editor.drag = { piece, from, x: event.clientX, y: event.clientY, moved: false, ghost: null, id: event.pointerId };
}

function moveDrag(event) {
  const drag = editor.drag;
  if (!drag || event.pointerId !== drag.id) return;
  if (!drag.moved && Math.hypot(event.clientX - drag.x, event.clientY - drag.y) < DRAG_DISTANCE) return;
  event.preventDefault();
  if (!drag.moved && drag.piece) {
    drag.moved = true;
    const color = drag.piece === drag.piece.toUpperCase() ? "w" : "b";
    drag.ghost = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    drag.ghost.setAttribute("viewBox", "0 0 40 40");
    drag.ghost.classList.add("dragged-piece");
    drag.ghost.innerHTML = `<use href="pieces.svg#${color}${drag.piece.toLowerCase()}"></use>`;
    document.body.append(drag.ghost);
  }
  drag.moved = true;
  if (drag.ghost) {
    drag.ghost.style.left = event.clientX + "px";
    drag.ghost.style.top = event.clientY + "px";
  }
}

function endDrag(event) {
  const drag = editor.drag;
  if (!drag || event.pointerId !== drag.id) return;
  editor.drag = null;
  if (drag.ghost) drag.ghost.remove();
  const to = squareAt(event.clientX, event.clientY);
  if (!drag.moved) {
    // A click: on the palette it chooses, on the board it places the chosen piece.
    if (drag.from === null) return choose(drag.piece);
    if (editor.chosen === null) return;
    setPiece(drag.from, editor.squares[drag.from] === editor.chosen ? "" : editor.chosen);
    return;
  }
  if (!drag.piece) return;
  if (drag.from !== null) editor.squares[drag.from] = "";
  // Off the board, a piece from the board is taken off.
  if (to >= 0) editor.squares[to] = drag.piece;
  refresh();
}

function enablePointers() {
  const element = $("board");
  // While editing, the board's own move input hears nothing.
  for (const type of ["mousedown", "touchstart"])
    element.addEventListener(type, (event) => {
      if (!editor.on) return;
      event.stopPropagation();
      if (event.cancelable) event.preventDefault();
    }, { capture: true, passive: false });
  element.addEventListener("pointerdown", (event) => {
    if (!editor.on || event.button !== 0) return;
    const square = event.target.closest("[data-square]");
    if (!square) return;
    const index = squareIndex(square.getAttribute("data-square"));
    startDrag(event, editor.squares[index], index);
  }, { capture: true });
  $("palette").addEventListener("pointerdown", (event) => {
    const button = event.target.closest("button");
    if (!button || event.button !== 0) return;
    event.preventDefault();
    startDrag(event, button.dataset.piece, null);
  });
  // A click by the keyboard (Enter, Space) on a palette button.
  $("palette").addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button && event.detail === 0) choose(button.dataset.piece);
  });
  document.addEventListener("pointermove", moveDrag, { passive: false });
  document.addEventListener("pointerup", endDrag);
  document.addEventListener("pointercancel", (event) => {
    if (editor.drag?.ghost) editor.drag.ghost.remove();
    if (editor.drag?.id === event.pointerId) editor.drag = null;
  });
}

// ---- typed pieces: "Ke1 ke8 Pe4" places, "-d4" or "xd4" empties ----

export function typePieces(text) {
  const words = text.trim().split(/[\s,]+/).filter(Boolean);
  const changes = [];
  for (const word of words) {
    const m = /^([KQRBNPkqrbnp]|[-x])([a-h][1-8])$/.exec(word);
    if (!m) return `Not a piece and a square: ${word} (as Ke1, ke8, Pe4, or -e4 to empty e4)`;
    changes.push([squareIndex(m[2]), /[-x]/.test(m[1]) ? "" : m[1]]);
  }
  for (const [index, piece] of changes) editor.squares[index] = piece;
  refresh();
  return "";
}

// ---- the FEN box ----

function typedFen() {
  const text = $("editor-fen").value.trim();
  const fields = text.split(/\s+/);
  const squares = readPlacement(fields[0] || "");
  if (squares && (fields[1] === "w" || fields[1] === "b")) {
    editor.squares = squares;
    editor.turn = fields[1];
    editor.castling = new Set(/^[KQkq]+$/.test(fields[2] || "") ? fields[2] : "");
    editor.enPassant = fields[3] || "-";
    // The board follows; the verdict is on the text as typed, so that a
    // castling right or en passant square that cannot stand is refused.
    refresh(true);
  } else {
    showVerdict(checkPosition(text));
  }
}

// ---- entering and leaving ----

// The palette where it is nearest the board: under it where the panel is
// below the board (a phone), at the top of the editor where the panel is
// beside it.
function placePalette() {
  const area = document.querySelector(".board-area");
  const panel = document.querySelector(".panel");
  const beside = panel.getBoundingClientRect().top < area.getBoundingClientRect().bottom - 1;
  const palette = $("palette");
  if (beside && palette.parentElement !== $("editor")) $("editor-hint").after(palette);
  else if (!beside && palette.parentElement === $("editor")) area.querySelector(".board-row").after(palette);
}

export function openEditor(fen) {
  const fields = fen.split(" ");
  editor.squares = readPlacement(fields[0]);
  editor.turn = fields[1];
  editor.castling = new Set(fields[2] === "-" ? "" : fields[2]);
  editor.enPassant = fields[3];
  editor.on = true;
  $("editor").hidden = false;
  $("palette").hidden = false;
  placePalette();
  $("edit").setAttribute("aria-pressed", "true");
  document.body.classList.add("editing");
  hooks.entered();
  refresh();
}

export function closeEditor() {
  if (!editor.on) return;
  editor.on = false;
  $("editor").hidden = true;
  $("palette").hidden = true;
  $("edit").setAttribute("aria-pressed", "false");
  document.body.classList.remove("editing");
  hooks.left();
}

function finish(action) {
  const verdict = checkPosition($("editor-fen").value);
  if (!verdict.ok) return showVerdict(verdict);
  closeEditor();
  action(verdict.fen);
}

export function setUpEditor(theHooks) {
  hooks = theHooks;
  buildPalette();
  enablePointers();
  addEventListener("resize", () => editor.on && placePalette());
  $("edit").addEventListener("click", () => (editor.on ? closeEditor() : openEditor(hooks.fen())));
  $("editor-turn").addEventListener("change", (e) => {
    editor.turn = e.target.value;
    refresh();
  });
  for (const c of CASTLING)
    $("castle-" + c.letter).addEventListener("change", (e) => {
      if (e.target.checked) editor.castling.add(c.letter);
      else editor.castling.delete(c.letter);
      refresh();
    });
  $("editor-ep").addEventListener("change", (e) => {
    editor.enPassant = e.target.value;
    refresh();
  });
  $("editor-fen").addEventListener("input", typedFen);
  $("editor-start").addEventListener("click", () => {
    editor.squares = readPlacement(START);
    editor.turn = "w";
    editor.castling = new Set("KQkq");
    editor.enPassant = "-";
    refresh();
  });
  $("editor-clear").addEventListener("click", () => {
    editor.squares = Array(64).fill("");
    editor.castling.clear();
    refresh();
  });
  $("editor-pieces-form").addEventListener("submit", (event) => {
    event.preventDefault();
    const problem = typePieces($("editor-pieces").value);
    $("editor-problem").textContent = problem || $("editor-problem").textContent;
    if (!problem) $("editor-pieces").value = "";
  });
  $("editor-analyse").addEventListener("click", () => finish((fen) => hooks.analyse(fen)));
  $("editor-play-white").addEventListener("click", () => finish((fen) => hooks.play(fen, "w")));
  $("editor-play-black").addEventListener("click", () => finish((fen) => hooks.play(fen, "b")));
  $("editor-cancel").addEventListener("click", closeEditor);
}
