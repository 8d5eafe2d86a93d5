// The game's moves on the page: the move list (SAN, the review's marks, the
// move shown), the moves a move from an earlier position replaced, and the
// game as PGN, shown, copied and downloaded.
import { MARKS } from "./review.js";
import { showMessage } from "./messages.js";
import * as game from "./game.js";

const $ = (id) => document.getElementById(id);

// The list as the game stands; `pgn` is the game's PGN.
export function showMoves(pgn) {
  const list = $("moves");
  list.replaceChildren();
  const review = game.review();
  const ply = game.ply();
  let number = game.rules(game.startingFen()).moveNumber();
  let item = null;
  game.moves().forEach((m, i) => {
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
    const mark = review?.marks[i + 1];
    button.textContent = m.san + (mark ? MARKS[mark.kind].glyph : "");
    if (mark) button.classList.add(mark.kind);
    if (i + 1 === ply) button.setAttribute("aria-current", "step");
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
  const replaced = game.replaced();
  $("replaced").hidden = !replaced;
  if (replaced) {
    const shown = replaced.moves.slice(0, 6).map((m) => m.san).join(" ");
    $("replaced-text").textContent = `Replaced from move ${game.moveNumber(replaced.ply + 1)}: ${shown}` +
                                     (replaced.moves.length > 6 ? " …" : "") + ` (${replaced.moves.length} moves).`;
  }
  $("pgn").value = pgn;
}

// A click on a move calls `goTo(ply)`; Copy and Download take `pgnText()`.
export function enableMoveList({ goTo, pgnText }) {
  $("moves").addEventListener("click", (event) => {
    const button = event.target.closest(".move");
    if (button) goTo(Number(button.dataset.ply));
  });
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
