// What the page says: the status line, a message about the last thing asked
// (a move refused, a PGN that cannot be read) and the announcements for
// screen readers.
const $ = (id) => document.getElementById(id);

export function showStatus(text, isError = false) {
  const status = $("status");
  status.textContent = text;
  status.classList.toggle("error", isError);
}

export function showMessage(text) {
  $("message").textContent = text;
}

// Moves, and the engine's moves too, for screen readers.
export function announce(text) {
  $("announce").textContent = text;
}
