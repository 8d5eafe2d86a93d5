// The board by pointer and touch in Chromium: the person's drawings (right
// drag an arrow, right click a circle, colours by modifier, typed by the
// keyboard), kept per position and apart from the engine's arrows, cleared
// by a left click; moves by mouse drag, by taps and by touch drag; the board
// editor by taps and touch drags on a phone, the page 360 px wide without
// sideways scroll.
//
//   node --test tests/web/board-input.test.mjs      (after the web build)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startBrowser, openPage as openPageAt } from "./browser.mjs";

let session;

before(async () => {
  session = await startBrowser("/any/path/");
});

after(async () => {
  await session?.close();
});

// A page in a context of its own (a phone's, say), ready when the engine is.
async function openPage(contextOptions = {}) {
  const context = await session.browser.newContext(contextOptions);
  return { context, ...(await openPageAt(context, session.base)) };
}

async function centre(page, square) {
  const box = await page.locator(`#board rect[data-square="${square}"]`).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function rightDrag(page, from, to) {
  const a = await centre(page, from);
  const b = await centre(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down({ button: "right" });
  await page.mouse.move(b.x, b.y, { steps: 6 });
  await page.mouse.up({ button: "right" });
}

const drawings = (page) => page.evaluate(() => window.karvosel.drawings());
// The arrows and circles the board draws, by class.
const drawn = (page) => page.evaluate(() => ({
  mine: document.querySelectorAll("#board [class*=arrow-drawn], #board .marker[class*=marker-drawn]").length,
  engine: document.querySelectorAll("#board .arrow-success, #board .arrow-secondary").length,
}));

test("drawings: right drag an arrow, right click a circle, colours, typed; per position; a left click clears", async () => {
  const { context, page, errors } = await openPage();
  await page.click("#analyse");
  await page.waitForFunction(() => document.querySelectorAll("#board .arrow-success").length === 1);

  await rightDrag(page, "e2", "e4");
  await rightDrag(page, "d5", "d5");
  await page.keyboard.down("Shift");
  await rightDrag(page, "g1", "f3");
  await page.keyboard.up("Shift");
  await page.keyboard.down("Alt");
  await rightDrag(page, "c7", "c7");
  await page.keyboard.up("Alt");
  assert.deepEqual(await drawings(page), [
    { from: "e2", to: "e4", colour: "green" }, { from: "d5", to: "d5", colour: "green" },
    { from: "g1", to: "f3", colour: "red" }, { from: "c7", to: "c7", colour: "blue" },
  ]);
  // The same arrow again takes it away; by the keyboard, one more in yellow.
  await rightDrag(page, "e2", "e4");
  await page.fill("#draw", "b1c3 yellow");
  await page.press("#draw", "Enter");
  await page.fill("#draw", "zz");
  await page.press("#draw", "Enter");
  assert.match(await page.textContent("#message"), /To draw, type an arrow as e2e4/);
  const here = [
    { from: "d5", to: "d5", colour: "green" }, { from: "g1", to: "f3", colour: "red" },
    { from: "c7", to: "c7", colour: "blue" }, { from: "b1", to: "c3", colour: "yellow" },
  ];
  assert.deepEqual(await drawings(page), here);
  // Drawn apart from the engine's arrows, which stay as they are.
  let counts = await drawn(page);
  assert.equal(counts.mine, 4);
  assert.ok(counts.engine >= 1, "the engine's arrows are drawn as well");

  // Another position has none; back to this one, they are there again.
  await page.fill("#move-input", "e4");
  await page.press("#move-input", "Enter");
  await page.waitForFunction(() => window.karvosel.moves().length === 1 && window.karvosel.shown());
  assert.deepEqual(await drawings(page), []);
  assert.equal((await drawn(page)).mine, 0);
  await rightDrag(page, "e7", "e5");
  await page.locator("#moves-title").click();
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => window.karvosel.ply() === 0 && window.karvosel.shown());
  assert.deepEqual(await drawings(page), here);
  assert.equal((await drawn(page)).mine, 4);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => window.karvosel.ply() === 1 && window.karvosel.shown());
  assert.deepEqual(await drawings(page), [{ from: "e7", to: "e5", colour: "green" }]);

  // A left click on the board clears this position's drawings only.
  const empty = await centre(page, "a5");
  await page.mouse.click(empty.x, empty.y);
  assert.deepEqual(await drawings(page), []);
  assert.equal((await drawn(page)).mine, 0);
  // The click gave the board the keys: step from outside it.
  await page.locator("#moves-title").click();
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => window.karvosel.ply() === 0 && window.karvosel.shown());
  assert.equal((await drawings(page)).length, 4);
  await page.fill("#draw", "clear");
  await page.press("#draw", "Enter");
  assert.deepEqual(await drawings(page), []);
  counts = await drawn(page);
  assert.equal(counts.mine, 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a move by mouse drag is played and answered", async () => {
  const { context, page, errors } = await openPage();
  await page.selectOption("#level", { label: "1 ply" });
  const a = await centre(page, "g1");
  const b = await centre(page, "f3");
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 10 });
  await page.mouse.up();
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  assert.equal((await page.evaluate(() => window.karvosel.moves()))[0], "g1f3");
  assert.deepEqual(errors, []);
  await context.close();
});

// A phone: 360 px wide, touch.
const PHONE = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function touchDrag(page, from, to) {
  const session = await page.context().newCDPSession(page);
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
  for (let step = 1; step <= 8; ++step)
    await session.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: [{ x: from.x + ((to.x - from.x) * step) / 8, y: from.y + ((to.y - from.y) * step) / 8 }],
    });
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

async function noSidewaysScroll(page) {
  const widths = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, view: innerWidth }));
  assert.ok(widths.scroll <= widths.view, `no sideways scroll: ${widths.scroll} > ${widths.view}`);
}

test("on a phone: moves by taps and by touch drag, the editor by taps and touch drags, no sideways scroll", async () => {
  const { context, page, errors } = await openPage(PHONE);
  await page.selectOption("#level", { label: "1 ply" });
  // Taps: a pawn, then its square.
  let a = await centre(page, "e2");
  let b = await centre(page, "e4");
  await page.touchscreen.tap(a.x, a.y);
  await page.touchscreen.tap(b.x, b.y);
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking() &&
                                   window.karvosel.shown());
  // A touch drag: the knight.
  await touchDrag(page, await centre(page, "g1"), await centre(page, "f3"));
  await page.waitForFunction(() => window.karvosel.moves().length === 4 && !window.karvosel.thinking());
  const played = await page.evaluate(() => window.karvosel.moves());
  assert.deepEqual([played[0], played[2]], ["e2e4", "g1f3"]);
  await noSidewaysScroll(page);

  // The editor: every control within the width once scrolled to.
  await page.locator("#edit").tap();
  await page.locator("#editor-clear").tap();
  for (const id of ["#palette button >> nth=0", "#palette button >> nth=12", "#editor-pieces", "#editor-turn",
                    "#castle-q", "#editor-ep", "#editor-fen", "#editor-analyse", "#editor-play-black", "#editor-cancel"]) {
    const control = page.locator(id);
    await control.scrollIntoViewIfNeeded();
    const box = await control.boundingBox();
    assert.ok(box && box.x >= 0 && box.x + box.width <= 360, `${id} within the phone's width`);
  }
  await noSidewaysScroll(page);
  // Taps: the white king chosen, then e1; a black king dragged by touch to e8.
  await page.locator('#palette button[data-piece="K"]').tap();
  await page.locator("#board").scrollIntoViewIfNeeded();
  a = await centre(page, "e1");
  await page.touchscreen.tap(a.x, a.y);
  await page.locator('#palette button[data-piece="k"]').scrollIntoViewIfNeeded();
  const kingButton = await page.locator('#palette button[data-piece="k"]').boundingBox();
  b = await centre(page, "e8");
  // The board and the palette both in view: drag from one to the other.
  assert.ok(b.y > 0, "the board's top is in view with the palette");
  await touchDrag(page, { x: kingButton.x + kingButton.width / 2, y: kingButton.y + kingButton.height / 2 }, b);
  // A knight dragged on and then off the board again.
  const knight = await page.locator('#palette button[data-piece="N"]').boundingBox();
  await touchDrag(page, { x: knight.x + 10, y: knight.y + 10 }, await centre(page, "c3"));
  assert.equal(await page.inputValue("#editor-fen"), "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1");
  const header = await page.locator("header h1").boundingBox();
  await touchDrag(page, await centre(page, "c3"), { x: header.x + 5, y: header.y + 5 });
  assert.equal(await page.inputValue("#editor-fen"), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  assert.deepEqual(errors, []);
  await context.close();
});
