// The engine's threads in Chromium: served with the isolating headers, the
// page runs the threaded build with a thread for each core and plays and
// analyses with it; that build at one thread searches node for node as
// karvosel-uci, and two threads gain in nodes a second what karvosel-uci's
// two do on the same machine (the figures are printed); served without them, the one-thread build runs as
// before, with no error; and the page's service worker supplies the headers
// itself, so that on a host that cannot, a reload is isolated.
//
//   node --test tests/web/threads.test.mjs      (after the web and release builds)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { PAGE, servePage } from "./serve.mjs";
import { launchChromium, openPage as openPageAt, NATIVE } from "./browser.mjs";


let plain;
let isolated;
let browser;

before(async () => {
  assert.ok(existsSync(path.join(PAGE, "karvosel-threads.wasm")), "build the page first: " + PAGE);
  plain = await servePage("/plain/");
  isolated = await servePage("/isolated/", { isolated: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  plain?.server.close();
  isolated?.server.close();
});

// The page at `base`, ready, with the engine's files it fetched (by the page
// and its workers) in page.engineFiles.
async function openPage(context, base) {
  return openPageAt(context, base, { prepare: (page) => {
    page.engineFiles = [];
    context.on("request", (request) => {
      // The service worker fetches every file of the page for its cache.
      if (request.serviceWorker()) return;
      const name = new URL(request.url()).pathname.split("/").pop();
      if (/^karvosel/.test(name)) page.engineFiles.push(name);
    });
  } });
}

// Lines to a worker of the page's engine (engine-worker.js?threads=N),
// until a line starting with `until`: every line it printed.
function workerRun(page, threads, lines, until = "bestmove") {
  return page.evaluate(({ threads, lines, until }) => new Promise((resolve, reject) => {
    const worker = new Worker("engine-worker.js?threads=" + threads);
    const out = [];
    worker.onmessage = (event) => {
      if (event.data.error) reject(new Error(event.data.error));
      if (event.data.ready) out.push("ready threads " + event.data.threads);
      if (event.data.line === undefined) return;
      out.push(event.data.line);
      if (event.data.line.startsWith(until)) {
        worker.terminate();
        resolve(out);
      }
    };
    for (const line of lines) worker.postMessage({ line });
  }), { threads, lines, until });
}

test("isolated: a thread for each core, and the page plays and analyses with them", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context, isolated.base);
  const cores = await page.evaluate(() => Math.min(navigator.hardwareConcurrency, 16));
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  assert.equal(await page.evaluate(() => window.karvosel.threads()), cores);
  if (cores > 1) {
    assert.ok(page.engineFiles.includes("karvosel-threads.wasm"));
    assert.match(await page.textContent("#engine-threads"), new RegExp(`with ${cores} threads`));
  }
  await page.selectOption("#level", { label: "2 plies" });
  await page.fill("#move-input", "e4");
  await page.press("#move-input", "Enter");
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  await page.click("#analyse");
  await page.waitForFunction(() => document.querySelectorAll("#lines li").length === 3 &&
                                   /depth (1\d|[6-9])/.test(document.getElementById("lines").textContent));
  await page.click("#analyse");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the threaded build at one thread searches node for node as karvosel-uci; two threads gain as the native ones do", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context, isolated.base);
  const position = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
  // The threaded build (its worker started for two threads), told to search with one.
  const one = await workerRun(page, 2, ["uci", "setoption name Threads value 1", position, "go depth 7"]);
  assert.equal(one[0], "ready threads 2");
  const native = spawnSync(NATIVE, { input: `uci\n${position}\ngo depth 7\n` }).stdout.toString().split("\n");
  const depthNodes = (lines) => lines.filter((l) => /^info depth \d+ .* nodes /.test(l))
                                     .map((l) => l.replace(/ (nps|time|hashfull) \d+/g, ""));
  assert.deepEqual(depthNodes(one), depthNodes(native));
  assert.equal(one.at(-1), native.find((l) => l.startsWith("bestmove")));

  // With two threads the helper searches too: the nodes of the same search
  // to the same depth are not one thread's.
  const two = await workerRun(page, 2, ["uci", "setoption name Threads value 2", position, "go depth 9"]);
  const nodesAt9 = (lines) => /nodes (\d+)/.exec(lines.filter((l) => /^info depth 9 .* nodes /.test(l)).at(-1))[1];
  const oneAt9 = await workerRun(page, 2, ["uci", "setoption name Threads value 1", position, "go depth 9"]);
  assert.notEqual(nodesAt9(two), nodesAt9(oneAt9), "the helper searched");

  // Nodes a second over 3 s from the start, one thread and two, alternately,
  // in the page and in karvosel-uci on the same machine.
  const nps = async (threads) => {
    const out = await workerRun(page, 2, ["uci", `setoption name Threads value ${threads}`, "setoption name Hash value 64",
                                          "position startpos", "go movetime 3000"]);
    return Number(/ nps (\d+)/.exec(out.filter((l) => / nps \d+/.test(l)).at(-1))[1]);
  };
  const nativeNps = (threads) => {
    const script = `(printf 'setoption name Threads value ${threads}\\nsetoption name Hash value 64\\n` +
                   `position startpos\\ngo movetime 3000\\n'; sleep 3.5) | '${NATIVE}'`;
    const out = spawnSync("bash", ["-c", script]).stdout.toString().split("\n");
    return Number(/ nps (\d+)/.exec(out.filter((l) => / nps \d+/.test(l)).at(-1))[1]);
  };
  const page2to1 = [];
  const native2to1 = [];
  for (let round = 1; round <= 3; ++round) {
    const [web1, web2, native1, native2] = [await nps(1), await nps(2), nativeNps(1), nativeNps(2)];
    page2to1.push(web2 / web1);
    native2to1.push(native2 / native1);
    console.log(`# round ${round}: the page ${web1} nps at 1 thread, ${web2} at 2 (${(web2 / web1).toFixed(2)}); ` +
                `karvosel-uci ${native1} and ${native2} (${(native2 / native1).toFixed(2)})`);
  }
  const median = (list) => [...list].sort((a, b) => a - b)[1];
  console.log(`# median ratio, 2 threads to 1: the page ${median(page2to1).toFixed(2)}, ` +
              `karvosel-uci ${median(native2to1).toFixed(2)}`);
  // On two cores shared with whatever else runs, the figures wander (a busy
  // machine gave both programs about 1.0, and the page a round at 0.28):
  // this catches a page whose threads lose far more than the native ones.
  assert.ok(median(page2to1) > 0.5 * median(native2to1), `the page ${page2to1}, karvosel-uci ${native2to1}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("not isolated: one thread, the one-thread build, no error; the service worker isolates a reload", async () => {
  const context = await browser.newContext();
  const { page, errors } = await openPage(context, plain.base);
  assert.equal(await page.evaluate(() => crossOriginIsolated), false);
  assert.equal(await page.evaluate(() => window.karvosel.threads()), 1);
  const files = page.engineFiles;
  assert.ok(files.includes("karvosel.wasm") && !files.includes("karvosel-threads.wasm"), files.join(" "));
  assert.equal(await page.textContent("#engine-threads"), "");
  await page.selectOption("#level", { label: "1 ply" });
  await page.fill("#move-input", "d4");
  await page.press("#move-input", "Enter");
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  assert.deepEqual(errors, []);

  // The service worker, once in charge, hands out the page with the headers.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.reload();
  await page.waitForFunction(() => /your move/.test(document.getElementById("status").textContent) &&
                                   window.karvosel.shown());
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  const cores = await page.evaluate(() => Math.min(navigator.hardwareConcurrency, 16));
  assert.equal(await page.evaluate(() => window.karvosel.threads()), cores);
  await page.fill("#move-input", "e4");
  await page.press("#move-input", "Enter");
  await page.waitForFunction(() => window.karvosel.moves().length === 2 && !window.karvosel.thinking());
  assert.deepEqual(errors, []);
  await context.close();
});
