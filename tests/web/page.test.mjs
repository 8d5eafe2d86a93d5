// The web page in a real browser: Debian's Chromium, headless, driven by
// playwright-core, the page served from build-web/page under a sub-path of a
// local server. A whole game played by clicking squares, each engine reply
// checked against the native karvosel-uci's reply to the same game at the
// same depth; take-back, promotion, a mate in one announced, bad input, the
// page offline, the layout on phones and a desktop, a move dragged by touch,
// and no console error anywhere.
//
//   node --test tests/web/page.test.mjs      (after the web and release builds)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { PAGE, servePage } from "./serve.mjs";
import { openPage as openPageAt } from "./browser.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const NATIVE = path.join(ROOT, "build", "protocol", "uci", "karvosel-uci");
const SUB_PATH = "/games/karvosel/";
const require = createRequire(path.join(ROOT, "web", "package.json"));
const { chromium } = require("playwright-core");
const { Chess } = await import(path.join(ROOT, "web/node_modules/chess.js/dist/esm/chess.js"));

// The native engine, asked one search at a time.
class NativeEngine {
  constructor() {
    this.process = spawn(NATIVE, [], { stdio: ["pipe", "pipe", "inherit"] });
    this.buffer = "";
    this.waiting = null;
    this.process.stdout.on("data", (chunk) => {
      this.buffer += chunk;
      const match = /^bestmove (\S+).*$/m.exec(this.buffer);
      if (match && this.waiting) {
        this.buffer = "";
        const resolve = this.waiting;
        this.waiting = null;
        resolve(match[1]);
      }
    });
  }

  // At a fixed `depth`, or at the rating `elo` of the strength table; a
  // Chess960 game with `chess960`.
  bestMove(fen, moves, depth, elo = null, chess960 = false) {
    return new Promise((resolve) => {
      this.waiting = resolve;
      const from = fen ? "fen " + fen : "startpos";
      this.process.stdin.write(`setoption name UCI_Chess960 value ${chess960}\n` +
                               `setoption name UCI_LimitStrength value ${Boolean(elo)}\n` +
                               (elo ? `setoption name UCI_Elo value ${elo}\n` : "") +
                               `ucinewgame\nposition ${from}${moves.length ? " moves " + moves.join(" ") : ""}\n` +
                               `go depth ${depth}\n`);
    });
  }

  quit() {
    this.process.stdin.end("quit\n");
  }
}

let server;
let browser;
let native;
let base;

before(async () => {
  assert.ok(existsSync(path.join(PAGE, "index.html")), "build the page first: " + PAGE);
  assert.ok(existsSync(NATIVE), "build the release preset first: " + NATIVE);
  ({ server, base } = await servePage(SUB_PATH));
  const root = process.getuid && process.getuid() === 0;
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: root ? ["--no-sandbox"] : [] });
  native = new NativeEngine();
});

after(async () => {
  native?.quit();
  await browser?.close();
  server?.close();
});

// A fresh page with its errors collected; it is ready when the engine is.
// Sound is off unless a test turns it on (headless Chromium has no speaker).
function openPage(context, query = "") {
  return openPageAt(context, base + query, { ready: !query });
}

async function squareCentre(page, square) {
  const box = await page.locator(`#board rect[data-square="${square}"]`).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function clickSquare(page, square) {
  const { x, y } = await squareCentre(page, square);
  await page.mouse.click(x, y);
}

async function clickMove(page, move) {
  await clickSquare(page, move.slice(0, 2));
  await clickSquare(page, move.slice(2, 4));
  if (move.length === 5) {
    const button = page.locator(`.promotion-dialog-button[data-piece$="${move[4]}"]`).first();
    await button.waitFor();
    const box = await button.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

const moves = (page) => page.evaluate(() => window.karvosel.moves());
const status = (page) => page.locator("#status").textContent();

// Waits until the game has `count` moves and the engine is not thinking.
async function waitForMoves(page, count) {
  await page.waitForFunction((n) => window.karvosel.moves().length >= n && !window.karvosel.thinking() &&
                                    window.karvosel.shown(), count);
}

async function setLevel(page, label) {
  await page.selectOption("#level", { label });
}

// Sets up `fen` and waits until the board shows it (as `shown`, where the
// page writes it otherwise).
async function setFen(page, fen, shown = fen) {
  await page.fill("#fen", fen);
  await page.click("#fen-form button");
  await page.waitForFunction((f) => window.karvosel.fen() === f && window.karvosel.shown(), shown);
}

test("a whole game by clicks, each reply the native engine's at the same depth", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "2 plies");
  const game = new Chess();
  let seed = 12345;
  const random = (n) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
  let replies = 0;
  while (!game.isGameOver() && game.history().length < 300) {
    const legal = game.moves({ verbose: true });
    const choice = legal[random(legal.length)];
    const text = choice.from + choice.to + (choice.promotion || "");
    await clickMove(page, text);
    game.move(choice);
    if (game.isGameOver()) break;
    await waitForMoves(page, game.history().length + 1);
    const played = await moves(page);
    const reply = played.at(-1);
    const expected = await native.bestMove(null, played.slice(0, -1), 2);
    assert.equal(reply, expected, `reply ${played.length} after ${played.slice(0, -1).join(" ")}`);
    const m = /^(..)(..)(.?)$/.exec(reply);
    game.move({ from: m[1], to: m[2], promotion: m[3] || undefined });
    ++replies;
  }
  assert.ok(game.isGameOver(), "the game ended");
  assert.deepEqual(await moves(page), game.history({ verbose: true }).map((m) => m.from + m.to + (m.promotion || "")));
  const shown = await status(page);
  if (game.isCheckmate()) assert.match(shown, /^Checkmate: (White|Black) wins\.$/);
  else assert.match(shown, /^(Stalemate|Draw)/);
  assert.match(await page.inputValue("#pgn"), /\[Result "(1-0|0-1|1\/2-1\/2)"\]/);
  assert.ok(replies > 5, "the engine replied " + replies + " times");
  assert.deepEqual(errors, []);
  await context.close();
});

test("take back, promotion by the dialog, a mate in one announced", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  const start = await page.evaluate(() => window.karvosel.fen());
  await clickMove(page, "e2e4");
  await waitForMoves(page, 2);
  await page.click("#take-back");
  await page.waitForFunction(() => window.karvosel.moves().length === 0);
  assert.equal(await page.evaluate(() => window.karvosel.fen()), start);

  await setFen(page, "8/4P1k1/8/8/8/8/8/4K3 w - - 0 1");
  await clickMove(page, "e7e8q");
  await waitForMoves(page, 2);
  assert.equal((await moves(page))[0], "e7e8q");
  assert.match(await page.evaluate(() => window.karvosel.fen()), /^4Q/);

  await setFen(page, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
  await clickMove(page, "a1a8");
  await page.waitForFunction(() => document.getElementById("status").textContent === "Checkmate: White wins.");
  assert.match(await page.inputValue("#pgn"), /\[Result "1-0"\]/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a bad FEN and an illegal typed move are refused, the game stays", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  await page.fill("#move-input", "e4");
  await page.click("#move-form button");
  await waitForMoves(page, 2);
  const fen = await page.evaluate(() => window.karvosel.fen());
  await page.fill("#fen", "rnbqkbnr/pppppppp/8/8 w KQkq - 0 1");
  await page.click("#fen-form button");
  assert.match(await page.locator("#message").textContent(), /^That FEN cannot be set up: /);
  await page.fill("#move-input", "Ke3");
  await page.click("#move-form button");
  assert.equal(await page.locator("#message").textContent(), "Not a legal move here: Ke3");
  assert.equal(await page.evaluate(() => window.karvosel.fen()), fen);
  assert.equal((await moves(page)).length, 2);
  assert.deepEqual(errors, []);
  await context.close();
});

// Starts a new game at Chess960 position `number` ("" for a random one).
async function newChess960(page, number) {
  await page.selectOption("#variant", "chess960");
  await page.fill("#chess960-number", String(number));
  await page.click("#new-game");
  await page.waitForFunction(() => window.karvosel.chess960() && window.karvosel.moves().length === 0 &&
                                   window.karvosel.shown());
}

const backRankOf = (fen, color = "w") => {
  const ranks = fen.split(" ")[0].split("/");
  return color === "w" ? ranks[7] : ranks[0];
};

test("Chess960's castling in the page's rules: perft of the Chess960 table to depth 3", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  const table = readFileSync(path.join(ROOT, "tests/perft-chess960.txt"), "utf8").split("\n")
    .filter((line) => line.trim() && !line.startsWith("#"))
    .map((line) => line.split("|").map((field) => field.trim()));
  // Each position through its own FEN: the castling field written as read.
  const counts = await page.evaluate(async (positions) => {
    const { Chess960 } = await import("./chess960.js");
    const perft = (fen, depth) => {
      const moves = new Chess960(fen).moves({ verbose: true });
      if (depth === 1) return moves.length;
      let n = 0;
      for (const m of moves) {
        const game = new Chess960(fen);
        game.move(m);
        n += perft(game.fen(), depth - 1);
      }
      return n;
    };
    return positions.map(([, fen]) => [1, 2, 3].map((depth) => perft(fen, depth)));
  }, table);
  table.forEach(([name, , expected], i) =>
    assert.deepEqual(counts[i], expected.split(" ").slice(0, 3).map(Number), name));
  assert.deepEqual(errors, []);
  await context.close();
});

test("Chess960 by number: the king stays and takes its rook by click, each reply karvosel-uci's", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  // 266: N R K N B B Q R; O-O-O leaves the king on c1 and puts the b1 rook on d1.
  await newChess960(page, 266);
  const fen = "nrknbbqr/pppppppp/8/8/8/8/PPPPPPPP/NRKNBBQR w KQkq - 0 1";
  assert.equal(await page.evaluate(() => window.karvosel.fen()), fen);
  assert.equal(await page.locator("#variant-name").textContent(), "Chess960 #266");
  assert.equal(await page.locator("#announce").textContent(), "New game: Chess960 #266.");
  const replyChecked = async (count) => {
    await waitForMoves(page, count);
    const played = await moves(page);
    assert.equal(played.at(-1), await native.bestMove(fen, played.slice(0, -1), 1, null, true),
                 "reply to " + played.slice(0, -1).join(" "));
  };
  await typeMove(page, "Ne3");
  await replyChecked(2);
  await clickMove(page, "c1b1");
  await replyChecked(4);
  const played = await moves(page);
  assert.equal(played[2], "c1b1");
  const after = await page.evaluate(() => window.karvosel.fen());
  assert.equal(backRankOf(after), "N1KRBBQR");
  assert.match(await page.locator("#moves").textContent(), /2\.O-O-O/);
  const pgn = await page.inputValue("#pgn");
  assert.match(pgn, /\[Variant "Chess960"\]\n(\[.*\]\n)*\[SetUp "1"\]\n\[FEN "nrknbbqr\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/NRKNBBQR w KQkq - 0 1"\]/);
  assert.match(pgn, /\n1\. Ne3 \S+ 2\. O-O-O /);
  assert.deepEqual(errors, []);
  await context.close();
});

test("Chess960: O-O typed where king and rook swap, the PGN exported and imported back", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  // 3: B Q N N R K R B; O-O puts the king on g1 and the g1 rook on f1.
  await newChess960(page, 3);
  await typeMove(page, "O-O");
  await waitForMoves(page, 2);
  const played = await moves(page);
  assert.equal(played[0], "f1g1");
  assert.equal(played[1], await native.bestMove("bqnnrkrb/pppppppp/8/8/8/8/PPPPPPPP/BQNNRKRB w KQkq - 0 1",
                                                played.slice(0, 1), 1, null, true));
  // White has castled: no right of White's left.
  assert.match(await page.evaluate(() => window.karvosel.fen()), /^\S+\/BQNNRRKB w [^A-Z\s]+ /);
  assert.match(await page.locator("#announce").textContent(), /^Black: /);
  const pgn = await page.inputValue("#pgn");
  assert.match(pgn, /\[Variant "Chess960"\]/);
  assert.match(pgn, /\[FEN "bqnnrkrb\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/BQNNRKRB w KQkq - 0 1"\]/);
  assert.match(pgn, /\n1\. O-O \S+ \*$/);
  // Read back: the same moves from the same position, reviewed.
  await page.selectOption("#variant", "standard");
  await page.selectOption("#review-setting", "quick");
  await page.click("summary:has-text('Import a PGN')");
  await page.fill("#pgn-import", pgn);
  await page.click("#import-form button");
  await page.waitForFunction(() => window.karvosel.review(), null, { timeout: 60000 });
  assert.deepEqual(await moves(page), played);
  assert.equal(await page.locator("#variant-name").textContent(), "Chess960 #3");
  assert.match(await page.inputValue("#pgn"), /\n1\. O-O \{ \[%eval [+-]?\d+\.\d\d\] \}/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("castling by the king's own move: e1g1 in a standard game, e1h1 from Chess960's 518; a random start numbered", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  const castled = [];
  for (const number of [null, 518]) {
    if (number !== null) await newChess960(page, number);
    // Both sides' moves, typed in analysis.
    await page.click("#analyse");
    for (const [i, move] of ["e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"].entries()) {
      await typeMove(page, move);
      await page.waitForFunction((n) => window.karvosel.moves().length === n, i + 1);
    }
    await clickMove(page, "e1g1");
    await page.waitForFunction(() => window.karvosel.moves().length === 7 && window.karvosel.shown());
    castled.push((await moves(page))[6]);
    assert.equal(backRankOf(await page.evaluate(() => window.karvosel.fen())), "RNBQ1RK1");
    assert.match(await page.locator("#moves").textContent(), /4\.O-O$/);
    assert.equal(await page.locator("#variant-name").isVisible(), number !== null);
    await page.click("#analyse");
  }
  assert.deepEqual(castled, ["e1g1", "e1h1"]);
  // A random start: a number from 0 to 959 shown, a back rank by the rules
  // (the king between the rooks, the bishops on squares of both colours),
  // Black's the mirror of White's.
  await newChess960(page, "");
  const name = await page.locator("#variant-name").textContent();
  const number = Number(/^Chess960 #(\d+)$/.exec(name)?.[1]);
  assert.ok(number >= 0 && number <= 959, name);
  const fen = await page.evaluate(() => window.karvosel.fen());
  const rank = backRankOf(fen);
  assert.equal(backRankOf(fen, "b"), rank.toLowerCase());
  assert.equal([...rank].sort().join(""), "BBKNNQRR");
  assert.match(rank, /^[^K]*R[^K]*K[^K]*R/);
  assert.equal(rank.indexOf("B") % 2 !== rank.lastIndexOf("B") % 2, true);
  assert.match(fen, / w KQkq - 0 1$/);
  // A number out of range starts nothing.
  await page.fill("#chess960-number", "960");
  await page.click("#new-game");
  assert.match(await page.locator("#message").textContent(), /numbered 0 to 959/);
  assert.equal(await page.evaluate(() => window.karvosel.fen()), fen);
  // Set up from FEN with Chess960 chosen: a Shredder-FEN castling field,
  // written back as X-FEN; O-O-O refused while a rook looks at c1, 0-0
  // played.
  await setFen(page, "2rk3r/pp1p1ppp/8/8/8/8/PP1P1PPP/R4KR1 w GAhc - 0 1",
               "2rk3r/pp1p1ppp/8/8/8/8/PP1P1PPP/R4KR1 w KQkq - 0 1");
  assert.equal(await page.locator("#variant-name").textContent(), "Chess960");
  await typeMove(page, "O-O-O");
  assert.equal(await page.locator("#message").textContent(), "Not a legal move here: O-O-O");
  await page.fill("#move-input", "");
  await typeMove(page, "0-0");
  await waitForMoves(page, 1);
  assert.equal((await moves(page))[0], "f1g1");
  assert.deepEqual(errors, []);
  await context.close();
});

test("installable, and offline after one visit: the page loads and the engine plays", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Installable as an app: Chromium finds nothing missing (a test's
  // browser context is always a private one, which it names).
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent));
  await setLevel(page, "1 ply");
  await clickMove(page, "d2d4");
  await waitForMoves(page, 2);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a browser without WebAssembly is told so, and the board stays", async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    delete self.WebAssembly;
  });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => /engine is unavailable/.test(document.getElementById("status").textContent));
  assert.match(await status(page), /WebAssembly/);
  assert.equal(await page.evaluate(() => window.karvosel.fen()),
               "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  await context.close();
});

// Phones held upright and sideways, and a desktop whose window shows the
// whole page.
const SCREENS = [
  { name: "phone 360x740",
    options: { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: "phone 390x844",
    options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: "phone sideways 740x360",
    options: { viewport: { width: 740, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: "phone sideways 844x390",
    options: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: "desktop 1280x800", options: { viewport: { width: 1280, height: 800 } }, oneScreen: true },
];

for (const { name, options, oneScreen } of SCREENS) {
  test(`${name}: no sideways scroll, the whole board in view, every control reachable`, async () => {
    const context = await browser.newContext(options);
    const { page, errors } = await openPage(context);
    const { width, height } = options.viewport;
    await setLevel(page, "1 ply");
    // A move and the reply, so that the move list and the thinking line have text.
    await page.fill("#move-input", "e4");
    await page.click("#move-form button");
    await waitForMoves(page, 2);
    // A phone widens its layout viewport (and innerWidth) to what is too wide
    // for it, so the page is measured against the screen's own width.
    const layout = await page.evaluate(() => {
      window.scrollTo(0, 0);
      const board = document.getElementById("board").getBoundingClientRect();
      return { scrollWidth: document.documentElement.scrollWidth, innerWidth,
               board: { left: board.left, top: board.top, right: board.right, bottom: board.bottom } };
    });
    assert.ok(layout.scrollWidth <= width && layout.innerWidth === width,
              `the page is ${layout.scrollWidth} px wide on a ${width} px screen`);
    const { board } = layout;
    assert.ok(board.left >= 0 && board.top >= 0 && board.right <= width && board.bottom <= height,
              "the board in view: " + JSON.stringify(board));
    assert.ok((board.right - board.left) / 8 >= 40, "squares of a finger's size: " + JSON.stringify(board));
    for (const selector of ["#side", "#level", "#time-control", "#variant", "#new-game", "#take-back", "#flip", "#analyse",
                            "#sound", "#move-input", "#moves", "#review"]) {
      const reached = await page.$eval(selector, (element, { scroll, width, height }) => {
        if (scroll) element.scrollIntoView({ block: "center" });
        const box = element.getBoundingClientRect();
        const inView = box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 &&
                       box.right <= width && box.bottom <= height;
        return inView && element.contains(document.elementFromPoint((box.left + box.right) / 2,
                                                                    (box.top + box.bottom) / 2));
      }, { scroll: !oneScreen, width, height });
      assert.ok(reached, selector + (oneScreen ? " in view and uncovered" : " scrolled into view and uncovered"));
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test("on a phone, a piece dragged by touch is played and the page does not scroll", async () => {
  const context = await browser.newContext(SCREENS[0].options);
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  const touch = await context.newCDPSession(page);
  const swipe = async (from, to) => {
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [from] });
    for (let step = 1; step <= 8; ++step)
      await touch.send("Input.dispatchTouchEvent", {
        type: "touchMove",
        touchPoints: [{ x: from.x + ((to.x - from.x) * step) / 8, y: from.y + ((to.y - from.y) * step) / 8 }],
      });
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  const e2 = await squareCentre(page, "e2");
  const e4 = await squareCentre(page, "e4");
  await swipe(e2, e4);
  await waitForMoves(page, 2);
  assert.equal((await moves(page))[0], "e2e4");
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  // The same swipe on the page below the board scrolls it: the touches are
  // ones the page would scroll by.
  const below = await page.locator("#thinking").boundingBox();
  const start = { x: below.x + below.width / 2, y: below.y + below.height / 2 };
  await swipe(start, { x: start.x, y: start.y - (e2.y - e4.y) });
  await page.waitForFunction(() => window.scrollY > 0);
  assert.deepEqual(errors, []);
  await context.close();
});

// Types `move` into the move box and plays it, by the keyboard.
async function typeMove(page, move) {
  await page.focus("#move-input");
  await page.keyboard.type(move);
  await page.keyboard.press("Enter");
}

test("a game by the keyboard alone: Tab to the move box, moves typed, each move announced", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  // At the level the page starts with (a rating, which takes a moment to answer).
  for (let i = 0; i < 40 && (await page.evaluate(() => document.activeElement.id)) !== "move-input"; ++i)
    await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "move-input");
  const announced = [];
  for (const [i, move] of ["e4", "Nf3", "Bc4"].entries()) {
    await page.keyboard.type(move);
    await page.keyboard.press("Enter");
    await waitForMoves(page, 2 * (i + 1));
    announced.push(await page.locator("#announce").textContent());
  }
  for (const text of announced) assert.match(text, /^Black: (pawn|knight|bishop|rook|queen|king|castles)/);
  assert.match(await page.locator("#moves").textContent(), /1\.e4.*2\.Nf3.*3\.Bc4/);
  // The whole of the board is in the moves list as buttons, reached by Tab too.
  assert.equal(await page.locator("#moves button.move").count(), 6);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a rating level: each reply karvosel-uci's at that UCI_Elo, after a person's moment", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "Rating 970 (novice)");
  const game = new Chess();
  for (const [i, move] of ["e4", "Nf3", "Bc4", "d3"].entries()) {
    if (!game.moves().includes(move)) break;
    game.move(move);
    const start = Date.now();
    await typeMove(page, move);
    await waitForMoves(page, 2 * (i + 1));
    const took = Date.now() - start;
    const played = await moves(page);
    const expected = await native.bestMove(null, played.slice(0, -1), 31, 970);
    assert.equal(played.at(-1), expected, "reply to " + played.slice(0, -1).join(" "));
    // At most 1400 ms times 0.6 to 1.4: never at once.
    assert.ok(took >= 800, `the reply came after ${took} ms`);
    game.move({ from: expected.slice(0, 2), to: expected.slice(2, 4), promotion: expected[4] });
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("playing Black: the board turns, the engine opens, a take-back returns to the player's move", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  await page.selectOption("#side", "b");
  await waitForMoves(page, 1);
  assert.equal(await page.evaluate(() => window.karvosel.orientation()), "b");
  await typeMove(page, "e5");
  await waitForMoves(page, 3);
  await page.click("#take-back");
  await page.waitForFunction(() => window.karvosel.moves().length === 1);
  assert.match(await status(page), /^Black to move: your move/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("stepping with ← → Home End, a move from an earlier position starts a variation, the game kept in the tree", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  for (const [i, move] of ["d4", "Nf3", "e3"].entries()) {
    await typeMove(page, move);
    await waitForMoves(page, 2 * (i + 1));
  }
  const game = await moves(page);
  await page.focus("#new-game");
  const ply = () => page.evaluate(() => window.karvosel.ply());
  await page.keyboard.press("ArrowLeft");
  assert.equal(await ply(), 5);
  await page.keyboard.press("Home");
  assert.equal(await ply(), 0);
  await page.waitForFunction(() => window.karvosel.shown() && window.karvosel.fen().startsWith("rnbqkbnr/pppppppp/8/8/8/8/"));
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  assert.equal(await ply(), 2);
  assert.match(await status(page), /^Showing move 2 of 6/);
  await page.keyboard.press("End");
  assert.equal(await ply(), 6);
  // A click on a move shows it.
  await page.click('#moves button[data-ply="3"]');
  assert.equal(await ply(), 3);
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => window.karvosel.shown() && window.karvosel.ply() === 2);
  // Another move here: a variation, which the engine answers; the game's
  // moves stay its main line.
  await typeMove(page, "c4");
  await waitForMoves(page, 4);
  const now = await moves(page);
  assert.deepEqual(now.slice(0, 2), game.slice(0, 2));
  assert.equal(now[2], "c2c4");
  assert.deepEqual(await page.evaluate(() => window.karvosel.mainLine()), game);
  assert.match(await page.locator("#moves li.notes").textContent(), /^\(2\. c4 \S+\)/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("analysis: lines in SAN with score and depth deepen until stopped, an eval bar, arrows, a line's move played", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  assert.ok(await page.evaluate(() => window.karvosel.listening()), "the engine hears `stop` during a search");
  await page.click("#analyse");
  await page.selectOption("#multipv", "4");
  await page.waitForFunction(() => document.querySelectorAll("#lines li").length === 4);
  const depthOf = () => page.$$eval("#lines .depth", (all) => Math.max(...all.map((d) => Number(d.textContent.split(" ")[1]))));
  const first = await depthOf();
  await page.waitForFunction((d) => Math.max(...[...document.querySelectorAll("#lines .depth")]
                                     .map((e) => Number(e.textContent.split(" ")[1]))) > d, first);
  const text = await page.locator("#lines li").first().textContent();
  assert.match(text, /^[+-]?\d+\.\d\d depth \d+ 1\. (e4|d4|Nf3|c4|Nc3|e3|d3|g3|b3)\b/);
  assert.equal(await page.locator("#eval-bar").isVisible(), true);
  assert.ok((await page.locator("#board .arrow").count()) >= 2, "arrows for the best line and the others");
  // The second move of the first line: both moves are played, the analysis
  // goes on in the new position.
  // Read and clicked in one task of the page, so that a deeper line cannot
  // take its place in between.
  const second = await page.evaluate(() => {
    const move = document.querySelectorAll("#lines li:first-child .line-move")[1];
    const text = move.textContent;
    move.click();
    return text;
  });
  await page.waitForFunction(() => window.karvosel.moves().length === 2);
  const played = await page.evaluate(() => window.karvosel.moves());
  assert.equal(played.length, 2);
  assert.match(await page.locator("#moves").textContent(), new RegExp(second.replace(/^\d+\.+ /, "").replace("+", "\\+")));
  await page.waitForFunction(() => /^[+-]?\d+\.\d\d depth \d+ 2\. /.test(document.querySelector("#lines li")?.textContent || ""));
  // Stopped: the engine is free at once and plays again.
  await page.click("#analyse");
  await page.waitForFunction(() => document.getElementById("analysis").hidden);
  assert.deepEqual(errors, []);
  await context.close();
});

const BLUNDER_GAME = ["e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"];

test("review of a short game: the blunder marked, the best move given, the graph drawn and clickable", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  // Both sides' moves, typed in analysis.
  await page.click("#analyse");
  for (const move of BLUNDER_GAME) {
    const before = (await moves(page)).length;
    await typeMove(page, move);
    await page.waitForFunction((n) => window.karvosel.moves().length === n, before + 1);
  }
  await page.click("#analyse");
  assert.equal(await status(page), "Checkmate: White wins.");
  await page.selectOption("#review-setting", "quick");
  await page.click("#review");
  await page.waitForFunction(() => window.karvosel.review(), null, { timeout: 60000 });
  const blunder = page.locator('#moves button[data-ply="6"]');
  assert.equal(await blunder.textContent(), "Nf6??");
  assert.match(await blunder.getAttribute("class"), /blunder/);
  const marks = await page.evaluate(() => window.karvosel.review().marks);
  assert.equal(marks[6].kind, "blunder");
  assert.ok(marks[6].bestSan && marks[6].bestSan !== "Nf6", "a better move: " + marks[6].bestSan);
  for (const ply of [1, 2, 7]) assert.equal(marks[ply], undefined, "move " + ply + " unmarked");
  assert.match(await page.locator("#review-summary").textContent(), /Black: accuracy \d+%, \d+ inaccurac(y|ies), \d+ mistakes?, [1-9]\d* blunders?/);
  // The graph: White's area and a mark at the blunder; a click near its
  // end shows that move, with a note naming the better move.
  assert.equal(await page.locator("#graph polygon").count(), 1);
  assert.ok((await page.locator("#graph circle.blunder").count()) >= 1);
  await page.locator("#graph").scrollIntoViewIfNeeded();
  const box = await page.locator("#graph").boundingBox();
  await page.mouse.click(box.x + (box.width * 6) / 7, box.y + box.height / 2);
  await page.waitForFunction(() => window.karvosel.ply() === 6);
  assert.match(await page.locator("#review-note").textContent(), /Blunder: the best move was /);
  assert.deepEqual(errors, []);
  await context.close();
});

test("an imported PGN is reviewed, and the export carries evaluations and glyphs", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await page.selectOption("#review-setting", "quick");
  await page.click("summary:has-text('Import a PGN')");
  await page.fill("#pgn-import", '[White "A"]\n[Black "B"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n');
  await page.click("#import-form button");
  await page.waitForFunction(() => window.karvosel.review(), null, { timeout: 60000 });
  const pgn = await page.inputValue("#pgn");
  assert.match(pgn, /\[White "A"\]/);
  assert.match(pgn, /\[Result "1-0"\]/);
  assert.match(pgn, /1\. e4 \{ \[%eval [+-]?\d+\.\d\d\] \}/);
  assert.match(pgn, /3\.\.\. Nf6 \$4\s\{ \[%eval #1\] Blunder\. \S+ was best\. \}/);
  assert.match(pgn, /Qxf7# \{ \[%eval #0\] \} 1-0$/);
  // The export reads back: the same moves.
  const { Chess: Reader } = await import(path.join(ROOT, "web/node_modules/chess.js/dist/esm/chess.js"));
  const back = new Reader();
  back.loadPgn(pgn);
  assert.deepEqual(back.history(), BLUNDER_GAME);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a clock runs out: the loss on time is the result", async () => {
  const context = await browser.newContext();
  await context.clock.install();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  await page.selectOption("#time-control", { label: "3 + 2" });
  assert.equal(await page.locator("#clock-white").textContent(), "White 3:00");
  await typeMove(page, "e4");
  // The engine answers within its clock; then White's clock runs.
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  // (The fake clock also runs at the real pace between the test's steps.)
  assert.match(await page.locator("#clock-white").textContent(), /^White (3:0\d|2:[0-5]\d)$/);
  await page.clock.runFor(150000);
  assert.match(await page.locator("#clock-white").textContent(), /^White 0:/);
  await page.clock.runFor(40000);
  await page.waitForFunction(() => /lost on time/.test(document.getElementById("status").textContent));
  assert.equal(await status(page), "White lost on time: Black wins.");
  assert.match(await page.inputValue("#pgn"), /\[Result "0-1"\]/);
  await typeMove(page, "d4");
  assert.equal(await page.locator("#message").textContent(), "The game is over.");
  assert.deepEqual(errors, []);
  await context.close();
});

test("sound: moves make a sound, the switch turns it off and is remembered", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await setLevel(page, "1 ply");
  assert.equal(await page.getAttribute("#sound", "aria-pressed"), "true");
  await typeMove(page, "e4");
  await waitForMoves(page, 2);
  assert.equal(await page.evaluate(() => window.karvosel.sounds()), 2, "a tone for each move");
  await page.click("#sound");
  assert.equal(await page.getAttribute("#sound", "aria-pressed"), "false");
  await page.reload();
  await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent));
  assert.equal(await page.getAttribute("#sound", "aria-pressed"), "false");
  assert.equal(await page.textContent("#sound"), "Sound off");
  await setLevel(page, "1 ply");
  await typeMove(page, "d4");
  await waitForMoves(page, 2);
  assert.equal(await page.evaluate(() => window.karvosel.sounds()), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test("themes: the page is dark when the system is, light otherwise", async () => {
  for (const colorScheme of ["light", "dark"]) {
    const context = await browser.newContext({ colorScheme });
    const { page, errors } = await openPage(context);
    const background = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
    const [r] = background.match(/\d+/g).map(Number);
    assert.ok(colorScheme === "dark" ? r < 60 : r > 200, `${colorScheme}: ${background}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// The engine's worker spoken to directly: lines in, lines out until one
// starts with `until` (each `after` ms a further line may be sent).
async function workerSession(page, script) {
  return page.evaluate((script) => new Promise((resolve) => {
    const worker = new Worker("engine-worker.js");
    const out = [];
    let step = 0;
    let listening = null;
    const next = () => {
      while (step < script.length && typeof script[step] === "string") worker.postMessage({ line: script[step++] });
      if (step < script.length && script[step].wait) setTimeout(() => (++step, next()), script[step].wait);
    };
    worker.onmessage = (event) => {
      if (event.data.ready) listening = event.data.listening;
      const line = event.data.line;
      if (line === undefined) return;
      out.push(line);
      if (step < script.length && script[step].until && line.startsWith(script[step].until)) {
        ++step;
        if (step === script.length) {
          worker.terminate();
          resolve({ out, listening });
        } else next();
      }
    };
    next();
  }), script);
}

test("the engine in the page hears stop and isready during a search, and searches node for node as karvosel-uci", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  const position = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
  // A search that pauses to listen: the same nodes, depth by depth, as the native program's.
  const { out, listening } = await workerSession(page, ["uci", position, "go depth 7", { until: "bestmove" }]);
  assert.equal(listening, true);
  const nativeOut = spawnSync(NATIVE, { input: `uci\n${position}\ngo depth 7\n` }).stdout.toString().split("\n");
  const depthNodes = (lines) => lines.filter((l) => /^info depth \d+ .* nodes /.test(l))
                                     .map((l) => l.replace(/ (nps|time|hashfull) \d+/g, ""));
  assert.deepEqual(depthNodes(out), depthNodes(nativeOut));
  assert.equal(out.at(-1), nativeOut.find((l) => l.startsWith("bestmove")));
  // go infinite runs until stop; isready is answered meanwhile.
  // (It reports again after the readyok, and ends only at the stop.)
  const session = await workerSession(page, ["uci", position, "go infinite", { wait: 600 }, "isready",
                                             { until: "readyok" }, { until: "info depth" }, { wait: 300 },
                                             "stop", { until: "bestmove" }]);
  const ready = session.out.indexOf("readyok");
  assert.ok(ready > 0 && session.out.slice(0, ready).some((l) => l.startsWith("info depth")));
  assert.equal(session.out.filter((l) => l.startsWith("bestmove")).length, 1);
  assert.match(session.out.at(-1), /^bestmove \S+ ponder \S+$/);
  // A go infinite that ends by itself (a mate found, no legal move) answers
  // at once: no thread could bring the stop it would wait for.
  for (const fen of ["6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "7k/8/6Q1/8/8/8/8/K7 b - - 0 1"]) {
    const ended = await workerSession(page, ["uci", "position fen " + fen, "go infinite", { until: "bestmove" }]);
    assert.match(ended.out.at(-1), /^bestmove /, fen);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("a new game abandons a review in progress, and the engine plays it", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context);
  await page.selectOption("#review-setting", "deep");
  await page.click("summary:has-text('Import a PGN')");
  await page.fill("#pgn-import", "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 *");
  await page.click("#import-form button");
  await page.waitForFunction(() => /^Reviewing: position [2-9]/.test(document.getElementById("status").textContent));
  await page.click("#new-game");
  await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent));
  await setLevel(page, "1 ply");
  await typeMove(page, "e4");
  await waitForMoves(page, 2);
  // The abandoned review does not come back.
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.karvosel.review()), null);
  assert.equal((await moves(page)).length, 2);
  assert.deepEqual(errors, []);
  await context.close();
});
