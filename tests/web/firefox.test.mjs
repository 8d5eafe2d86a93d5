// The page in a second browser: Debian's firefox-esr, headless, driven by
// puppeteer-core over WebDriver BiDi (no browser downloaded). A subset of the
// Chromium tests: the page loads, a few moves by clicks each answered as the
// native karvosel-uci answers at the same depth, analysis deepening until
// stopped, the board editor set up by clicks and its FEN box, refused and
// then analysed, a drawing by the right button, and the threaded engine where
// the page is served cross-origin isolated; no console error.
//
//   node --test tests/web/firefox.test.mjs      (after the web and release builds)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { PAGE, servePage } from "./serve.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const NATIVE = path.join(ROOT, "build", "protocol", "uci", "karvosel-uci");
const FIREFOX = "/usr/bin/firefox-esr";
const require = createRequire(path.join(ROOT, "web", "package.json"));
const puppeteer = require("puppeteer-core");

let plain;
let isolated;
let browser;

before(async () => {
  assert.ok(existsSync(path.join(PAGE, "index.html")), "build the page first: " + PAGE);
  assert.ok(existsSync(FIREFOX), "install firefox-esr first");
  plain = await servePage("/in/firefox/");
  isolated = await servePage("/isolated/", { isolated: true });
  browser = await puppeteer.launch({ browser: "firefox", executablePath: FIREFOX, headless: true,
                                     protocol: "webDriverBiDi" });
});

after(async () => {
  await browser?.close();
  plain?.server.close();
  isolated?.server.close();
});

const WAIT = { timeout: 60000 };

async function openPage(base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(base);
  await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent) &&
                                   window.karvosel.shown(), WAIT);
  return { context, page, errors };
}

async function centre(page, square) {
  const box = await (await page.$(`#board rect[data-square="${square}"]`)).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function clickSquare(page, square) {
  const { x, y } = await centre(page, square);
  await page.mouse.click(x, y);
}

const setLevel = (page, label) => page.evaluate((label) => {
  const select = document.getElementById("level");
  select.value = [...select.options].find((o) => o.label === label).value;
  select.dispatchEvent(new Event("change"));
}, label);

const moves = (page) => page.evaluate(() => window.karvosel.moves());

// Sets a text box's value as typing does.
async function fill(page, selector, text) {
  await page.$eval(selector, (input) => (input.value = ""));
  await page.type(selector, text);
}

test("Firefox: the page loads and plays, each reply karvosel-uci's at the same depth", async () => {
  const { context, page, errors } = await openPage(plain.base);
  assert.equal(await page.evaluate(() => window.karvosel.threads()), 1);
  await setLevel(page, "2 plies");
  for (const [i, move] of ["e2e4", "g1f3", "f1c4"].entries()) {
    const before = await moves(page);
    await clickSquare(page, move.slice(0, 2));
    await clickSquare(page, move.slice(2, 4));
    await page.waitForFunction((n) => window.karvosel.moves().length === n && !window.karvosel.thinking() &&
                                      window.karvosel.shown(), WAIT, 2 * i + 2);
    const played = await moves(page);
    assert.deepEqual(played.slice(0, -1), [...before, move]);
    const native = spawnSync(NATIVE, { input: `ucinewgame\nposition startpos moves ${played.slice(0, -1).join(" ")}\n` +
                                              "go depth 2\nquit\n" }).stdout.toString();
    assert.equal(played.at(-1), /^bestmove (\S+)/m.exec(native)[1], `reply ${i + 1}`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("Firefox: analysis deepens and stops; a drawing by the right button", async () => {
  const { context, page, errors } = await openPage(plain.base);
  await page.click("#analyse");
  await page.waitForFunction(() => document.querySelectorAll("#lines li").length === 3 &&
                                   /depth ([6-9]|\d\d)/.test(document.getElementById("lines").textContent), WAIT);
  assert.ok(await page.$("#board .arrow-success"), "the best line's arrow");
  const from = await centre(page, "d2");
  const to = await centre(page, "d4");
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({ button: "right" });
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up({ button: "right" });
  assert.deepEqual(await page.evaluate(() => window.karvosel.drawings()), [{ from: "d2", to: "d4", colour: "green" }]);
  assert.ok(await page.$("#board .arrow-drawn-green"));
  await page.click("#analyse");
  await page.waitForFunction(() => document.getElementById("analyse").getAttribute("aria-pressed") === "false", WAIT);
  assert.deepEqual(errors, []);
  await context.close();
});

test("Firefox: the editor by clicks and its FEN box, an unplayable position refused, a mate in one analysed", async () => {
  const { context, page, errors } = await openPage(plain.base);
  await page.click("#edit");
  await page.click("#editor-clear");
  await page.click('#palette button[data-piece="K"]');
  await clickSquare(page, "g1");
  await page.click('#palette button[data-piece="k"]');
  await clickSquare(page, "g8");
  assert.equal(await page.$eval("#editor-fen", (i) => i.value), "6k1/8/8/8/8/8/8/6K1 w - - 0 1");
  await fill(page, "#editor-fen", "6kR/5ppp/8/8/8/8/8/6K1 w - - 0 1");
  assert.match(await page.$eval("#editor-problem", (p) => p.textContent), /Black is in check but it is White's move/);
  assert.equal(await page.$eval("#editor-analyse", (b) => b.disabled), true);
  await fill(page, "#editor-fen", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  assert.equal(await page.$eval("#editor-problem", (p) => p.textContent), "");
  await page.click("#editor-analyse");
  await page.waitForFunction(() => /Ra8#/.test(document.getElementById("lines").textContent), WAIT);
  assert.equal(await page.evaluate(() => window.karvosel.fen()), "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  assert.deepEqual(errors, []);
  await context.close();
});

test("Firefox: served cross-origin isolated, the threaded engine plays", async () => {
  const { context, page, errors } = await openPage(isolated.base);
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  const cores = await page.evaluate(() => Math.min(navigator.hardwareConcurrency, 16));
  assert.equal(await page.evaluate(() => window.karvosel.threads()), cores);
  await setLevel(page, "4 plies");
  await clickSquare(page, "d2");
  await clickSquare(page, "d4");
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking(), WAIT);
  assert.deepEqual(errors, []);
  await context.close();
});
