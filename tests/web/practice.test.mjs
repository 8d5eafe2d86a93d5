// Each side's accuracy after a review, and "Learn from your mistakes", in
// Chromium: the blunder's position comes back, the move played and a move
// that loses are refused with the chances they give away, a hint names
// the piece, the engine's move is accepted and its line shown, and the
// moves tried leave the game as it was.
//
//   node --test tests/web/practice.test.mjs      (after the web build)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startBrowser, openPage, typeMove, importPgn } from "./browser.mjs";

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

const BLUNDER_GAME = "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0";
const BEFORE_BLUNDER = "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3";

test("accuracy for each side, then Learn from your mistakes on the blunder", async () => {
  const context = await session.browser.newContext();
  const { page, errors } = await openPage(context, session.base);
  await importPgn(page, BLUNDER_GAME);
  const summary = await page.locator("#review-summary").textContent();
  const [, white, black] = /White: accuracy (\d+)%.*Black: accuracy (\d+)%, 0 inaccuracies, 0 mistakes, 1 blunder\./.exec(summary) || [];
  assert.ok(white && black, summary);
  assert.ok(Number(white) > Number(black), summary);
  const tree = await page.evaluate(() => JSON.stringify(window.karvosel.tree()));
  const best = await page.evaluate(() => window.karvosel.review().marks[6].bestSan);
  // Black's blunder is chosen; the position before it is shown.
  assert.equal(await page.inputValue("#practice-side"), "b");
  await page.click("#practice-start");
  await page.waitForFunction((fen) => window.karvosel.fen() === fen && window.karvosel.shown(), BEFORE_BLUNDER);
  const task = () => page.locator("#practice-task").textContent();
  assert.equal(await task(), "1 of 1: here Black played 3... Nf6, a blunder. Find a better move for Black.");
  assert.match(await page.locator("#status").textContent(), /^Learn from your mistakes/);
  // The move played, and a move that lets the mate, are not accepted; the
  // board goes back to the task's position.
  await typeMove(page, "Nf6");
  await page.waitForFunction(() => /^Not Nf6/.test(document.getElementById("practice-task").textContent));
  assert.equal(await task(), "Not Nf6: that is the move played. Try another move, or ask for a hint.");
  await typeMove(page, "a6");
  await page.waitForFunction(() => /^Not a6/.test(document.getElementById("practice-task").textContent));
  assert.match(await task(), /^Not a6: it gives away \d+ points of win chance against the engine's move\./);
  await page.waitForFunction((fen) => window.karvosel.fen() === fen && window.karvosel.shown(), BEFORE_BLUNDER);
  // The hint names the piece of the engine's move, on its square.
  await page.click("#practice-hint");
  const hint = await page.locator("#practice-line").textContent();
  assert.match(hint, /^Hint: move the (pawn|knight|bishop|rook|queen|king) on [a-h][1-8]\.$/);
  // The engine's move: right, and its line is shown.
  await typeMove(page, best);
  await page.waitForFunction(() => /^Right/.test(document.getElementById("practice-task").textContent));
  assert.equal(await task(), `Right: ${best} is the engine's move.`);
  assert.match(await page.locator("#practice-line").textContent(), new RegExp(`^The engine's line: 3\\.\\.\\. ${best.replace("+", "\\+")} 4\\. `));
  assert.equal(await page.locator("#practice-next").isDisabled(), true, "no further mistake");
  // No move is taken after the answer; the game is as it was.
  await typeMove(page, "a6");
  assert.equal(await page.locator("#message").textContent(), "It is not your move.");
  assert.equal(await page.evaluate(() => JSON.stringify(window.karvosel.tree())), tree);
  await page.click("#practice-stop");
  assert.equal(await page.locator("#practice").isHidden(), true);
  // White made no mistake to learn from.
  await page.selectOption("#practice-side", "w");
  await page.click("#practice-start");
  assert.equal(await page.locator("#message").textContent(), "White made no mistake or blunder in this game.");
  assert.deepEqual(errors, []);
  await context.close();
});

test("a move other than the engine's, within the margin, is accepted", async () => {
  const context = await session.browser.newContext();
  const { page, errors } = await openPage(context, session.base);
  // 2... Qh4?? loses the queen; any sane move (here 2... Nc6, defending e5)
  // keeps Black's chances close to the engine's move's.
  await importPgn(page, "1. e4 e5 2. Nf3 Qh4 3. Nxh4 *");
  assert.equal(await page.inputValue("#practice-side"), "b");
  await page.click("#practice-start");
  await page.waitForFunction(() => /Find a better move for Black/.test(document.getElementById("practice-task").textContent));
  const best = await page.evaluate(() => window.karvosel.review().marks[4].bestSan);
  const other = best === "Nc6" ? "d6" : "Nc6";
  await typeMove(page, other);
  await page.waitForFunction(() => /^(Right|Not)/.test(document.getElementById("practice-task").textContent));
  assert.match(await page.locator("#practice-task").textContent(),
               new RegExp(`^Right: ${other} is (as good as|nearly as good as) the engine's move`));
  assert.deepEqual(errors, []);
  await context.close();
});
