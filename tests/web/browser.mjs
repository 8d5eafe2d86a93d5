// Shared by the page's browser tests: Debian's Chromium (headless, through
// playwright-core from web/node_modules) on build-web/page, served under a
// sub-path, a page opened with its console errors collected, and moves
// typed or clicked.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { PAGE, ROOT, servePage } from "./serve.mjs";

const require = createRequire(path.join(ROOT, "web", "package.json"));
const { chromium } = require("playwright-core");

export const NATIVE = path.join(ROOT, "build", "protocol", "uci", "karvosel-uci");

// Debian's Chromium, headless (without its sandbox when run as root).
export function launchChromium() {
  const root = process.getuid && process.getuid() === 0;
  return chromium.launch({ executablePath: "/usr/bin/chromium", args: root ? ["--no-sandbox"] : [] });
}

// {browser, base, close()}: the browser and the page's address (served with
// the cross-origin isolating headers when `isolated`).
export async function startBrowser(subPath = "/analysis/board/", { isolated = false } = {}) {
  assert.ok(existsSync(path.join(PAGE, "index.html")), "build the page first: " + PAGE);
  const { server, base } = await servePage(subPath, { isolated });
  const browser = await launchChromium();
  return { browser, base, close: async () => {
    await browser.close();
    server.close();
  } };
}

// A fresh page at `url` with its errors collected, ready when the engine is
// (unless `ready` is false: a page that is to fail to start, say).
// `prepare(page)` runs before the page loads.
export async function openPage(context, url, { ready = true, prepare = null } = {}) {
  const page = await context.newPage();
  // A machine busy with other work makes the engine slow: waits are generous.
  page.setDefaultTimeout(60000);
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(error.message));
  if (prepare) prepare(page);
  await page.goto(url);
  if (ready)
    await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent) &&
                                     window.karvosel.shown());
  return { page, errors };
}

export async function typeMove(page, move) {
  await page.focus("#move-input");
  await page.keyboard.type(move);
  await page.keyboard.press("Enter");
}

// Moves of both sides typed in analysis (turned on first), each waited for.
export async function typeMoves(page, moves) {
  if ((await page.getAttribute("#analyse", "aria-pressed")) !== "true") await page.click("#analyse");
  for (const move of moves) {
    const before = await page.evaluate(() => window.karvosel.ply());
    await typeMove(page, move);
    await page.waitForFunction((n) => window.karvosel.ply() === n + 1 && window.karvosel.shown(), before);
  }
}

// Imports `pgn`, reviewed at Quick, and waits for the review.
export async function importPgn(page, pgn) {
  await page.selectOption("#review-setting", "quick");
  if (!(await page.locator("#pgn-import").isVisible())) await page.click("summary:has-text('Import a PGN')");
  await page.fill("#pgn-import", pgn);
  await page.click("#import-form button");
  await page.waitForFunction(() => window.karvosel.review() && !/^Reviewing/.test(document.getElementById("status").textContent),
                             null, { timeout: 120000 });
}
