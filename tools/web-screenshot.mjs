// Makes the web page's pictures in docs/ with headless Chromium: the
// analysis board after a short opening with a variation, its name above
// the moves and a drawn arrow and circle (docs/web-analysis.png), the
// review of a short game with its blunder marked (docs/web-review.png) and
// the board editor (docs/web-editor.png).
// Build the page first (make web).
//
//   node tools/web-screenshot.mjs
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { servePage } from "../tests/web/serve.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(path.join(ROOT, "web", "package.json"));
const { chromium } = require("playwright-core");
const OPENING = ["e4", "e5", "Nf3", "Nc6", "Bb5", "a6"];
const REVIEWED = "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nd4 4. Nxe5 Qg5 5. Nxf7 Qxg2 6. Rf1 Qxe4+ 7. Be2 Nf3# 0-1";

const { server, base } = await servePage("/");
const root = process.getuid && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: root ? ["--no-sandbox"] : [] });
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 760 } });
  await page.goto(base);
  await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent));
  await page.click("#analyse");
  for (const move of OPENING) {
    const count = (await page.evaluate(() => window.karvosel.moves())).length;
    await page.fill("#move-input", move);
    await page.click("#move-form button");
    await page.waitForFunction((n) => window.karvosel.moves().length > n, count);
  }
  // 3. Bc4 as a variation of 3. Bb5, then back on the main line.
  await page.click('#moves button[data-ply="4"]');
  await page.fill("#move-input", "Bc4");
  await page.click("#move-form button");
  await page.waitForFunction(() => document.querySelector("#moves .variation"));
  await page.locator("#moves > li:not(.notes) button.move").last().click();
  for (const drawing of ["f3e5 red", "e5 red"]) {
    await page.fill("#draw", drawing);
    await page.press("#draw", "Enter");
  }
  await page.waitForTimeout(6000);
  await page.screenshot({ path: path.join(ROOT, "docs", "web-analysis.png") });

  await page.click("#analyse");
  await page.selectOption("#review-setting", "quick");
  await page.click("summary:has-text('Import a PGN')");
  await page.fill("#pgn-import", REVIEWED);
  await page.click("#import-form button");
  await page.waitForFunction(() => window.karvosel.review(), null, { timeout: 120000 });
  await page.click("summary:has-text('Import a PGN')");
  const marked = await page.evaluate(() => Math.max(...Object.keys(window.karvosel.review().marks).map(Number)));
  await page.click(`#moves button[data-ply="${marked}"]`);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(ROOT, "docs", "web-review.png") });

  await page.click("#edit");
  await page.fill("#editor-fen", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQ - 0 1");
  await page.click('#palette button[data-piece="N"]');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(ROOT, "docs", "web-editor.png") });
} finally {
  await browser.close();
  server.close();
}
