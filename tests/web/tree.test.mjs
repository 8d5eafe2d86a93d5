// The page as an analysis board, in Chromium: the move tree (variations
// made, entered, walked by the keys, promoted and deleted by keyboard),
// PGNs with variations, NAGs and comments imported and exported losslessly,
// and the timed game's rule that moves are played only where the game
// stands.
//
//   node --test tests/web/tree.test.mjs      (after the web build)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { ROOT } from "./serve.mjs";
import { startBrowser, openPage, typeMove, typeMoves, importPgn } from "./browser.mjs";

const { Chess } = await import(path.join(ROOT, "web/node_modules/chess.js/dist/esm/chess.js"));
const tree = await import(path.join(ROOT, "web/tree.js"));

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

const ply = (page) => page.evaluate(() => window.karvosel.ply());
const line = (page) => page.evaluate(() => window.karvosel.moves());
const mainLine = (page) => page.evaluate(() => window.karvosel.mainLine());
const press = async (page, key) => {
  await page.keyboard.press(key);
  await page.waitForFunction(() => window.karvosel.shown());
};

test("variations: made from an earlier position, walked by ← → ↑ ↓, clicked, promoted and deleted by keyboard", async () => {
  const context = await session.browser.newContext();
  const { page, errors } = await openPage(context, session.base);
  await typeMoves(page, ["e4", "e5", "Nf3", "Nc6", "Bb5"]);
  // Back to after 1... e5: 2. Bc4 is a variation of 2. Nf3, 2. d4 another.
  await page.focus("#new-game");
  await press(page, "ArrowLeft");
  await press(page, "ArrowLeft");
  await press(page, "ArrowLeft");
  assert.equal(await ply(page), 2);
  await typeMoves(page, ["Bc4", "Nf6"]);
  await page.focus("#new-game");
  for (let i = 0; i < 2; ++i) await press(page, "ArrowLeft");
  await typeMoves(page, ["d4", "exd4"]);
  const MAIN = ["e2e4", "e7e5", "g1f3", "b8c6", "f1b5"];
  assert.deepEqual(await mainLine(page), MAIN);
  assert.deepEqual(await line(page), ["e2e4", "e7e5", "d2d4", "e5d4"]);
  const notes = page.locator("#moves li.notes");
  assert.equal(await notes.count(), 1);
  assert.equal(await notes.textContent(), "(2. Bc4 Nf6) (2. d4 exd4)");
  assert.equal(await page.locator("#variation-info").textContent(), "In a variation.");
  // ← walks the variation's line back, → forward again; ↑ and ↓ go to the
  // other moves at the same place (here, the third move of three).
  await page.focus("#new-game");
  await press(page, "ArrowLeft");
  assert.deepEqual(await line(page), ["e2e4", "e7e5", "d2d4", "e5d4"]);
  assert.equal(await ply(page), 3);
  assert.equal(await page.locator("#variation-info").textContent(), "In a variation. 3 moves here: ↑ and ↓ choose.");
  await press(page, "ArrowUp");
  assert.deepEqual(await line(page), ["e2e4", "e7e5", "f1c4", "g8f6"]);
  await press(page, "ArrowUp");
  assert.deepEqual(await line(page), MAIN);
  assert.equal(await ply(page), 3);
  await press(page, "ArrowUp");
  assert.deepEqual(await line(page), MAIN, "no move before the first");
  await press(page, "ArrowDown");
  await press(page, "ArrowRight");
  assert.equal(await page.locator("#moves [aria-current]").textContent(), "Nf6");
  await press(page, "End");
  assert.equal(await ply(page), 4);
  await press(page, "Home");
  assert.equal(await ply(page), 0);
  // A click on a variation's move shows it.
  await page.click('#moves .variation button:has-text("exd4")');
  assert.deepEqual(await line(page), ["e2e4", "e7e5", "d2d4", "e5d4"]);
  assert.equal(await ply(page), 4);
  // The PGN carries the variations.
  assert.match(await page.inputValue("#pgn"), /\n1\. e4 e5 2\. Nf3 \(2\. Bc4 Nf6\) \(2\. d4 exd4\) 2\.\.\. Nc6 3\. Bb5 \*$/);
  // Promote, by the keyboard: 2. d4 before 2. Bc4, then before 2. Nf3.
  await page.focus("#promote");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => /\(2\. d4 exd4\) \(2\. Bc4 Nf6\)/.test(document.getElementById("pgn").value));
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.karvosel.mainLine().length === 4);
  assert.deepEqual(await mainLine(page), ["e2e4", "e7e5", "d2d4", "e5d4"]);
  assert.equal(await page.locator("#promote").isDisabled(), true, "nothing to promote on the main line");
  assert.match(await page.inputValue("#pgn"), /\n1\. e4 e5 2\. d4 \(2\. Nf3 Nc6 3\. Bb5\) \(2\. Bc4 Nf6\) 2\.\.\. exd4 \*$/);
  // Delete from here: exd4 shown, it goes; then 2. d4 (its branch).
  await page.focus("#delete-move");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.karvosel.ply() === 3);
  assert.deepEqual(await mainLine(page), ["e2e4", "e7e5", "d2d4"]);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.karvosel.ply() === 2);
  assert.deepEqual(await mainLine(page), MAIN, "the next move becomes the main line");
  assert.match(await page.inputValue("#pgn"), /\n1\. e4 e5 2\. Nf3 \(2\. Bc4 Nf6\) 2\.\.\. Nc6 3\. Bb5 \*$/);
  // The variation's moves are buttons with names that say so.
  assert.equal(await page.locator('#moves .variation button[aria-label="2. Bc4, in a variation"]').count(), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

const ANNOTATED = `[Event "Annotated"]
[White "A"]
[Black "B"]
[Result "*"]

{ A game with notes. } 1. e4 e5 (1... c5 2. Nf3 (2. Nc3 { closed } Nc6 (2... d6 3. f4!?)) 2... d6) 2. Nf3 $1
Nc6 { a comment } 3. Bb5 ({ or } 3. Bc4 Bc5 $14 (3... Nf6 4. Ng5 d5 5. exd5 Na5?! (5... Nxd5?? 6. Nxf7))
4. c3) 3... a6 *`;

// The tree as node reads a PGN, shaped as the page's window.karvosel.tree().
function nodeTree(pgn) {
  const root = tree.makeNode(null, new Chess().fen());
  tree.readMovetext(pgn, root, (fen) => new Chess(fen));
  const shape = (n) => ({ san: n.move?.san ?? null, comment: n.comment, nags: n.nags, children: n.children.map(shape) });
  return shape(root);
}

// The comments and glyphs a review writes, taken out of a tree.
function withoutReview(shape) {
  return { ...shape, comment: shape.comment.replace(/\[%eval [^\]]*\]\s*((Inaccuracy|Mistake|Blunder)\.(\s+\S+ was best\.)?)?\s*/, "").trim(),
           nags: shape.nags.filter((n) => ![2, 4, 6].includes(n)), children: shape.children.map(withoutReview) };
}

test("a PGN with nested variations, NAGs and comments: imported, reviewed, exported, and read back the same", async () => {
  const context = await session.browser.newContext();
  const { page, errors } = await openPage(context, session.base);
  await importPgn(page, ANNOTATED);
  // The page holds what node reads from the PGN.
  const expected = nodeTree(ANNOTATED);
  assert.deepEqual(await page.evaluate(() => window.karvosel.tree()), expected);
  // Shown: the comments, the glyphs, the variations in brackets.
  const list = await page.locator("#moves").textContent();
  assert.match(list, /A game with notes\./);
  assert.match(list, /\(1\.\.\. c5 2\. Nf3 \(2\. Nc3 closed 2\.\.\. Nc6 \(2\.\.\. d6 3\. f4!\?\)\) 2\.\.\. d6\)/);
  assert.match(list, /Na5\?! \(5\.\.\. Nxd5\?\? 6\. Nxf7\)/);
  assert.match(list, /Bc5 ⩲/);
  const exported = await page.inputValue("#pgn");
  assert.match(exported, /\[Event "Annotated"\]\n(\[.*\]\n)*\[White "A"\]\n\[Black "B"\]/);
  // The main line's moves got the review's evaluations; the rest is as read.
  assert.match(exported, /1\. e4 \{ \[%eval [+-]?\d+\.\d\d\] \}/);
  const reviewed = nodeTree(exported);
  assert.deepEqual(withoutReview(reviewed), withoutReview(expected));
  // The variations carry no review, so they are exactly as read.
  assert.deepEqual(reviewed.children[0].children.slice(1), expected.children[0].children.slice(1));
  // Imported again: the same tree, the same export (but for the date).
  await importPgn(page, exported);
  assert.deepEqual(withoutReview(await page.evaluate(() => window.karvosel.tree())), withoutReview(expected));
  const again = await page.inputValue("#pgn");
  const undated = (pgn) => pgn.replace(/\[Date "[^"]*"\]/, "").replace(/\[%eval [^\]]*\]/g, "");
  assert.equal(undated(again), undated(exported));
  assert.deepEqual(errors, []);
  await context.close();
});

test("in a timed game a move is played only from the position the game stands at", async () => {
  const context = await session.browser.newContext();
  const { page, errors } = await openPage(context, session.base);
  await page.selectOption("#level", { label: "1 ply" });
  await page.selectOption("#time-control", { label: "15 + 10" });
  await typeMove(page, "e4");
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  await page.focus("#new-game");
  await press(page, "ArrowLeft");
  await press(page, "ArrowLeft");
  await typeMove(page, "d4");
  assert.equal(await page.locator("#message").textContent(), "It is not your move.");
  assert.equal((await mainLine(page)).length, 2);
  assert.equal(await page.locator("#moves li.notes").count(), 0, "no variation");
  assert.deepEqual(errors, []);
  await context.close();
});
