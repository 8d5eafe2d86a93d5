// The board editor: its verdict on positions against karvosel-uci's own
// answer to `position fen` (a table of good and bad positions), and the
// editor in Chromium: pieces placed by clicks, dragged from the palette,
// from square to square and off the board, typed; the side to move, castling
// and en passant; unplayable positions refused with their reason; the
// position then analysed, or played from with the engine's replies the
// native engine's.
//
//   node --test tests/web/editor.test.mjs      (after the web and release builds)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startBrowser, openPage as openPageAt, NATIVE } from "./browser.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const { checkPosition } = await import(path.join(ROOT, "web/position-check.js"));

// karvosel-uci's answer to `position fen`: {refused: its reason} or {fen:
// the position it set up, as `d` prints it}.
function nativeAnswer(fen) {
  const out = spawnSync(NATIVE, { input: `position fen ${fen}\nd\nquit\n` }).stdout.toString();
  const refused = out.split("\n").find((line) => line.startsWith("info string "));
  if (refused) {
    assert.ok(refused.endsWith(`: ${fen}; the position stays as it was`), refused);
    return { refused: refused.slice("info string ".length, refused.lastIndexOf(": " + fen)) };
  }
  return { fen: /^Fen: (.*)$/m.exec(out)[1] };
}

// Each refusal of the engine and the editor's kind for it.
const KINDS = {
  "malformed FEN": "malformed",
  "position not playable: each side needs one king, at most eight pawns and no pawn on its first or last rank": "unplayable",
  "position not playable: the side not to move is in check": "check",
};

const POSITIONS = [
  // Playable, as they are.
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5 40",
  "r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1",
  "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
  "4k3/8/8/8/4pP2/8/8/4K3 b - f3 0 1",
  "4k3/8/8/8/8/8/8/4K3 w - -",
  "4k3/8/8/8/8/8/8/4K3 w - - 7",
  "7k/8/8/8/8/8/8/K6R b - - 0 1", // the side to move in check: that is allowed
  "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", // stalemate: allowed, the game is over at once
  "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
  // Malformed.
  "4k3/8/8/8/8/8/8/4K3",
  "4k3/8/8/8/8/8/8/4K3 x - - 0 1",
  "4k3/8/8/8/8/8/8/4K4 w - - 0 1",
  "4k3/8/8/8/8/8/8/44K w - - 0 1",
  "4k3/8/8/8/8/8/4K3 w - - 0 1",
  "4k3/8/8/8/8/8/8/4K3 w KK - 0 1",
  "4k3/8/8/8/8/8/8/4K3 w A - 0 1",
  "4k3/8/8/8/8/8/8/4K3 w - e9 0 1",
  "4k3/8/8/8/8/8/8/4K3 w - - x 1",
  "4k3/8/8/8/8/8/8/4X3 w - - 0 1",
  // Unplayable: kings missing or too many, too many pawns, a pawn on a back rank.
  "8/8/8/8/8/8/8/8 w - - 0 1",
  "4k3/8/8/8/8/8/8/8 w - - 0 1",
  "4k3/8/8/8/8/8/8/4K2K w - - 0 1",
  "4kk2/8/8/8/8/8/8/4K3 b - - 0 1",
  "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1",
  "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",
  "4k3/8/8/8/8/8/8/p3K3 b - - 0 1",
  // The side not to move in check: by a rook, a knight, a pawn, a bishop, the other king.
  "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
  "4k3/8/3N4/8/8/8/8/4K3 w - - 0 1",
  "4k3/8/8/8/8/8/3p4/4K3 b - - 0 1",
  "4k3/8/8/8/8/8/8/B3K2b b - - 0 1", // h1 bishop does not reach e1, a1 bishop does not see e8
  "4k3/8/8/1B6/8/8/8/4K3 w - - 0 1",
  "8/8/8/3kK3/8/8/8/8 w - - 0 1",
  "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", // White to move in check: allowed
  // Castling rights that cannot stand, which the engine drops.
  "4k3/8/8/8/8/8/8/4K3 w K - 0 1",
  "r3k2r/8/8/8/8/8/8/R3K1R1 w K - 0 1",
  "r3k2r/8/8/8/8/8/8/1R2K2R w Q - 0 1",
  "r3k2r/8/8/8/8/8/8/R2K3R w KQ - 0 1",
  "1r2k2r/8/8/8/8/8/8/R3K2R w q - 0 1",
  "r3k2R/8/8/8/8/8/8/R3K3 w k - 0 1",
  // En passant squares that cannot stand, which the engine drops.
  "4k3/8/8/8/8/8/8/4K3 w - e6 0 1",
  "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1",
  "4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1",
  "4k3/8/3p4/3pP3/8/8/8/4K3 w - d6 0 1",
  "4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1",
  "4k3/8/8/8/4pP2/8/8/4K3 b - f6 0 1",
];

test("the editor's verdict agrees with karvosel-uci's `position fen` on a table of positions", () => {
  assert.ok(existsSync(NATIVE), "build the release preset first: " + NATIVE);
  const seen = new Set();
  for (const fen of POSITIONS) {
    const native = nativeAnswer(fen);
    const mine = checkPosition(fen);
    seen.add(mine.ok ? "ok" : mine.kind);
    if (native.refused) {
      assert.ok(native.refused in KINDS, `an answer the table knows: ${native.refused}`);
      assert.equal(mine.ok, false, `refused by the engine: ${fen}`);
      assert.equal(mine.kind, KINDS[native.refused], fen);
      assert.ok(mine.reason.length > 10, fen);
    } else if (mine.ok) {
      // The same position, written the same way.
      assert.equal(mine.fen, native.fen, fen);
    } else {
      // Refused here where the engine plays on without that castling right
      // or en passant square: its field is not what was asked.
      const field = { castling: 2, "en passant": 3 }[mine.kind];
      assert.ok(field, `a refusal the engine does not make (${mine.kind}): ${fen}`);
      const asked = fen.split(" ")[field];
      const kept = native.fen.split(" ")[field];
      const letters = (text) => [...text].sort().join("");
      assert.notEqual(letters(kept), letters(asked), `the engine keeps ${asked} in ${fen}`);
      assert.match(mine.reason, /castle|en passant/, fen);
    }
  }
  assert.deepEqual([...seen].sort(), ["castling", "check", "en passant", "malformed", "ok", "unplayable"]);
});

let session;

before(async () => {
  session = await startBrowser("/board/editor/");
});

after(async () => {
  await session?.close();
});

// A page in a context of its own (a phone's, say), ready when the engine is.
async function openPage(contextOptions = {}) {
  const context = await session.browser.newContext(contextOptions);
  return { context, ...(await openPageAt(context, session.base)) };
}

async function centre(locator) {
  const box = await locator.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}
const square = (page, name) => page.locator(`#board rect[data-square="${name}"]`);
const piece = (page, letter) => page.locator(`#palette button[data-piece="${letter}"]`);

async function drag(page, from, to) {
  const a = await centre(from);
  const b = await centre(to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 10 });
  await page.mouse.up();
}

const editorFen = (page) => page.inputValue("#editor-fen");
// Waits until the board widget holds `placement` (a FEN's first field).
async function waitForBoard(page, placement) {
  await page.waitForFunction((want) => window.karvosel.boardPlacement() === want, placement, { timeout: 5000 })
    .catch(async () => assert.equal(await page.evaluate(() => window.karvosel.boardPlacement()), placement));
}

test("the editor: pieces by click, by drag from the palette, square to square and off the board, and typed", async () => {
  const { context, page, errors } = await openPage();
  await page.click("#edit");
  await page.waitForFunction(() => /^Setting up a position/.test(document.getElementById("status").textContent));
  assert.equal(await editorFen(page), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  await page.click("#editor-clear");
  assert.equal(await editorFen(page), "8/8/8/8/8/8/8/8 w - - 0 1");
  assert.match(await page.textContent("#editor-problem"), /White needs one king, and has none/);
  assert.ok(await page.isDisabled("#editor-analyse"));

  // A piece chosen, then clicked onto squares; the same piece again empties the square.
  await piece(page, "K").click();
  assert.equal(await piece(page, "K").getAttribute("aria-pressed"), "true");
  await square(page, "e1").click();
  await square(page, "d1").click();
  await square(page, "d1").click();
  await piece(page, "k").click();
  await square(page, "e8").click();
  assert.equal(await editorFen(page), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  assert.equal(await page.textContent("#editor-problem"), "");
  assert.ok(!(await page.isDisabled("#editor-analyse")));

  // Dragged from the palette, from square to square, and off the board.
  await drag(page, piece(page, "R"), square(page, "a1"));
  await drag(page, piece(page, "R"), square(page, "h1"));
  await drag(page, piece(page, "p"), square(page, "d5"));
  await drag(page, square(page, "d5"), square(page, "d4"));
  await drag(page, piece(page, "Q"), square(page, "c3"));
  await drag(page, square(page, "c3"), page.locator("header h1"));
  assert.equal(await editorFen(page), "4k3/8/8/8/3p4/8/8/R3K2R w - - 0 1");
  await waitForBoard(page, "4k3/8/8/8/3p4/8/8/R3K2R");

  // Castling offered only where king and rook stand at home.
  assert.ok(!(await page.isDisabled("#castle-K")) && !(await page.isDisabled("#castle-Q")));
  assert.ok(await page.isDisabled("#castle-k"));
  await page.check("#castle-K");
  await page.check("#castle-Q");
  assert.equal(await editorFen(page), "4k3/8/8/8/3p4/8/8/R3K2R w KQ - 0 1");
  // Moving the rook takes its right away.
  await drag(page, square(page, "h1"), square(page, "h2"));
  assert.equal(await editorFen(page), "4k3/8/8/8/3p4/8/7R/R3K3 w Q - 0 1");
  assert.ok(await page.isDisabled("#castle-K"));

  // By the keyboard: pieces typed; en passant offered where a pawn just passed.
  await page.fill("#editor-pieces", "Pe2 -e2 Pe4 -h2");
  await page.press("#editor-pieces", "Enter");
  await page.selectOption("#editor-turn", "b");
  const offered = await page.locator("#editor-ep option").allTextContents();
  assert.deepEqual(offered, ["none", "e3"]);
  await page.selectOption("#editor-ep", "e3");
  assert.equal(await editorFen(page), "4k3/8/8/8/3pP3/8/8/R3K3 b Q e3 0 1");
  await page.fill("#editor-pieces", "Zz9");
  await page.press("#editor-pieces", "Enter");
  assert.match(await page.textContent("#editor-problem"), /Not a piece and a square: Zz9/);

  // Play as White from there: the game starts from the position, and the
  // engine, Black, moves first, as karvosel-uci does at that depth.
  await page.selectOption("#level", { label: "1 ply" });
  await page.click("#editor-play-white");
  await page.waitForFunction(() => !window.karvosel.editing() && window.karvosel.moves().length === 1 &&
                                   !window.karvosel.thinking() && window.karvosel.shown());
  assert.equal(await page.isHidden("#editor"), true);
  assert.equal(await page.evaluate(() => window.karvosel.orientation()), "w");
  const native = spawnSync(NATIVE, { input: "ucinewgame\nposition fen 4k3/8/8/8/3pP3/8/8/R3K3 b Q e3 0 1\n" +
                                            "go depth 1\nquit\n" }).stdout.toString();
  assert.deepEqual(await page.evaluate(() => window.karvosel.moves()), [/^bestmove (\S+)/m.exec(native)[1]]);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the editor refuses unplayable positions with the reason; a good one is analysed", async () => {
  const { context, page, errors } = await openPage();
  await page.selectOption("#level", { label: "1 ply" });
  await page.fill("#move-input", "e4");
  await page.press("#move-input", "Enter");
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  await page.click("#edit");
  await page.waitForFunction(() => /^Setting up a position/.test(document.getElementById("status").textContent));
  // While the editor has the board, the game takes no move and does not step.
  // It starts from the position shown.
  const shown = await page.evaluate(() => window.karvosel.fen());
  assert.equal((await editorFen(page)).split(" ").slice(0, 3).join(" "), shown.split(" ").slice(0, 3).join(" "));
  await page.fill("#move-input", "d4");
  await page.press("#move-input", "Enter");
  assert.match(await page.textContent("#message"), /The board editor has the board/);
  await page.locator("#editor-hint").click();
  await page.keyboard.press("ArrowLeft");
  assert.deepEqual(await page.evaluate(() => [window.karvosel.moves().length, window.karvosel.ply()]), [2, 2]);
  const refusals = [
    ["4k3/8/8/8/8/8/8/4K2K w - - 0 1", /White needs one king, and has 2/],
    ["4k2P/8/8/8/8/8/8/4K3 w - - 0 1", /A pawn on h8/],
    ["4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", /Black has 9 pawns/],
    ["4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", /Black is in check but it is White's move/],
    ["4k3/8/8/8/8/8/8/4K3 w K - 0 1", /White cannot castle on the king side/],
    ["4k3/8/8/8/8/8/8/4K3 w - e6 0 1", /e6 cannot be the en passant square/],
    ["4k3/8/8 w", /malformed/],
  ];
  for (const [fen, reason] of refusals) {
    await page.fill("#editor-fen", fen);
    assert.match(await page.textContent("#editor-problem"), reason, fen);
    for (const id of ["#editor-analyse", "#editor-play-white", "#editor-play-black"])
      assert.ok(await page.isDisabled(id), `${id} for ${fen}`);
  }
  // The board follows the FEN typed.
  await page.fill("#editor-fen", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  assert.equal(await page.textContent("#editor-problem"), "");
  await waitForBoard(page, "6k1/5ppp/8/8/8/8/8/R5K1");
  await page.click("#editor-analyse");
  // Analysis of that position: its best line is the mate.
  await page.waitForFunction(() => /White mates in 1/.test(document.getElementById("lines").textContent));
  assert.equal(await page.evaluate(() => window.karvosel.fen()), "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  assert.match(await page.textContent("#lines li"), /Ra8#/);
  assert.deepEqual(errors, []);
  await context.close();
});
