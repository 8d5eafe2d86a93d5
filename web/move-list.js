// The game's moves on the page: the move list (SAN, glyphs, comments, the
// review's marks, the move shown) with the variations in brackets under
// the move they branch at, the buttons that promote and delete them, the
// opening's name, and the game as PGN, shown, copied and downloaded.
import { MARKS } from "./review.js";
import { showMessage } from "./messages.js";
import { nagGlyph, plural } from "./words.js";
import { openingAlong } from "./openings.js";
import * as game from "./game.js";
import * as tree from "./tree.js";

const $ = (id) => document.getElementById(id);

const moveNumber = (node) => Number(node.parent.fen.split(" ")[5]) || 1;

// A button for the move of `node`: its SAN, its mark or glyphs; `numbered`
// writes its number before it (a White move always has one).
function moveButton(node, { numbered, lineNodes, review }) {
  const m = node.move;
  const button = document.createElement("button");
  button.type = "button";
  button.className = "move";
  button.dataset.node = String(node.id);
  const ply = lineNodes.indexOf(node) + 1;
  if (ply > 0) button.dataset.ply = String(ply);
  const mark = review && node.mark;
  const glyphs = mark ? MARKS[mark.kind].glyph : node.nags.map(nagGlyph).join("");
  const number = moveNumber(node) + (m.color === "w" ? "." : "...");
  button.textContent = (numbered || m.color === "w" ? number + " " : "") + m.san + glyphs;
  if (mark) button.classList.add(mark.kind);
  if (node === game.current()) button.setAttribute("aria-current", "step");
  const variation = tree.onMainLine(node) ? "" : ", in a variation";
  button.setAttribute("aria-label", `${number} ${m.san}` + (mark ? ", " + MARKS[mark.kind].name : "") + variation);
  return button;
}

function commentSpan(text) {
  const span = document.createElement("span");
  span.className = "comment";
  span.textContent = text;
  return span;
}

// A variation: its moves from `first` in a line, its own variations in
// brackets within it.
function variationElement(first, context) {
  const element = document.createElement("span");
  element.className = "variation";
  const add = (...parts) => {
    for (const part of parts) {
      if (element.childNodes.length) element.append(" ");
      element.append(part);
    }
  };
  let numbered = true;
  for (let node = first; node; node = node.children[0]) {
    if (node.before) add(commentSpan(node.before));
    add(moveButton(node, { ...context, numbered }));
    numbered = false;
    if (node.comment) {
      add(commentSpan(node.comment));
      numbered = true;
    }
    const siblings = node.parent.children;
    if (siblings[0] === node && siblings.length > 1) {
      for (const other of siblings.slice(1)) add(bracketed(other, context));
      numbered = true;
    }
  }
  return element;
}

// A variation in brackets.
function bracketed(first, context) {
  const element = document.createElement("span");
  element.append("(", variationElement(first, context), ")");
  return element;
}

// The list as the game stands: the main line by move numbers, each move's
// comment and variations in a row of their own under it; `pgn` is the
// game's PGN.
export function showMoves(pgn) {
  const list = $("moves");
  list.replaceChildren();
  const context = { lineNodes: game.line(), review: game.review() };
  const root = game.root();
  let item = null;
  let numbered = true;
  const row = (className) => {
    const li = document.createElement("li");
    if (className) li.className = className;
    list.append(li);
    return li;
  };
  if (root.comment) row("notes").append(commentSpan(root.comment));
  for (let node = root.children[0]; node; node = node.children[0]) {
    if (node.move.color === "w" || !item || numbered) {
      item = row();
      const label = document.createElement("span");
      label.className = "number";
      label.textContent = moveNumber(node) + (node.move.color === "w" ? "." : "...");
      item.append(label);
    }
    const button = moveButton(node, { ...context, numbered: false });
    button.textContent = button.textContent.replace(/^\d+\.+ ?/, "");
    item.append(button);
    numbered = false;
    const siblings = node.parent.children;
    if (node.comment || node.before || siblings.length > 1) {
      const notes = row("notes");
      const parts = [];
      if (node.before) parts.push(commentSpan(node.before));
      if (node.comment) parts.push(commentSpan(node.comment));
      for (const other of siblings.slice(1)) parts.push(bracketed(other, context));
      parts.forEach((part, i) => notes.append(...(i ? [" ", part] : [part])));
      numbered = true;
    }
  }
  // The move shown in view within the list; the page itself does not scroll.
  const current = list.querySelector("[aria-current]");
  if (current) {
    const top = current.offsetTop;
    if (top < list.scrollTop || top + current.offsetHeight > list.scrollTop + list.clientHeight)
      list.scrollTop = top - list.clientHeight / 2;
  }
  const node = game.current();
  const inVariation = !game.onMainLine();
  $("promote").disabled = !inVariation;
  $("delete-move").disabled = !node.parent;
  const branches = node.parent ? node.parent.children.length : 1;
  $("variation-info").textContent = [inVariation ? "In a variation." : "",
                                      branches > 1 ? `${plural(branches, "move")} here: ↑ and ↓ choose.` : ""]
    .filter(Boolean).join(" ");
  showOpening();
  $("pgn").value = pgn;
}

// The opening of the line shown: the last named position along it.
function showOpening() {
  const opening = game.chess960() ? null : openingAlong([game.root(), ...game.line().slice(0, game.ply())]);
  $("opening").textContent = opening ? `${opening.eco} ${opening.name}` : "";
}

// A click on a move calls `goToNode(node)`; Promote and Delete call
// `promote()` and `remove()`; Copy and Download take `pgnText()`.
export function enableMoveList({ goToNode, promote, remove, pgnText }) {
  $("moves").addEventListener("click", (event) => {
    const button = event.target.closest(".move");
    if (button) goToNode(game.nodeById(Number(button.dataset.node)));
  });
  $("promote").addEventListener("click", promote);
  $("delete-move").addEventListener("click", remove);
  $("copy-pgn").addEventListener("click", async () => {
    try {
      await navigator.clipboard.writeText(pgnText());
      showMessage("The game's PGN is on the clipboard.");
    } catch {
      $("pgn").select();
      showMessage("Select the PGN below and copy it.");
    }
  });
  $("download-pgn").addEventListener("click", () => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([pgnText() + "\n"], { type: "application/x-chess-pgn" }));
    link.download = "karvosel-game.pgn";
    link.click();
    URL.revokeObjectURL(link.href);
  });
}
