// The page's side of the engine: a Web Worker running karvosel.js, spoken to
// in UCI. Where the worker hears the page during a search (engine.listening,
// see engine-worker.js), analysis is `go infinite` ended by `stop`, as in
// karvosel-uci; elsewhere a search ends by its own limit, and to abandon one
// (analysis stopped, a take-back or a new game while the engine thinks) the
// worker is ended and a fresh one started.

// The levels offered. A rating is a row of karvosel-uci's calibrated
// strength table (UCI_LimitStrength and UCI_Elo; docs/strength.md), which
// limits the engine's nodes, so it plays alike on any machine; full strength
// thinks a few seconds a move, or by its clock. A fixed depth replies the
// same to the same position every time.
export const RATINGS = [200, 460, 820, 970, 1360, 1500, 1550, 1770, 1930, 1990, 2140];
// Who plays about so: the ratings are on the scale of the common rating
// lists (docs/strength.md), where a person new to the game starts low.
export function ratingWord(elo) {
  if (elo < 400) return "new to chess";
  if (elo < 700) return "beginner";
  if (elo < 1200) return "novice";
  if (elo < 1450) return "casual player";
  if (elo < 1900) return "club player";
  if (elo < 2100) return "strong club player";
  return "expert";
}
export const LEVELS = [
  ...RATINGS.map((elo) => ({ label: `Rating ${elo} (${ratingWord(elo)})`, elo, group: "Rating" })),
  { label: "Full strength", full: true, group: "Rating" },
  ...[1, 2, 3, 4, 6, 8].map((depth) => ({
    label: depth + (depth === 1 ? " ply" : " plies"), depth, group: "Fixed depth",
  })),
];
export const DEFAULT_LEVEL = RATINGS.indexOf(1360);
// Full strength without a clock: seconds a move.
export const FULL_STRENGTH_MOVE_MS = 3000;

export class Cancelled extends Error {}

// Where the page is cross-origin isolated (and so may share memory with its
// workers), the engine searches with every core the browser reports, at most
// 16, with a table sized from the device's memory (navigator.deviceMemory,
// in GB: 16 MB a GB, 16 to 128 MB); elsewhere with one thread and the
// engine's default table, as karvosel-uci starts.
export function engineThreads() {
  if (!globalThis.crossOriginIsolated || typeof SharedArrayBuffer !== "function") return 1;
  return Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 16));
}
export function hashMegabytes() {
  return Math.max(16, Math.min(128, Math.round(16 * (navigator.deviceMemory || 1))));
}

// The fields of an `info` line with a score: depth, seldepth, nodes, nps,
// time, score ({cp} or {mate}), multipv and the pv as a list of moves.
export function parseInfo(line) {
  const words = line.split(" ");
  if (words[0] !== "info" || !words.includes("score")) return null;
  const info = {};
  for (let i = 1; i < words.length; ++i) {
    const word = words[i];
    if (word === "pv") {
      info.pv = words.slice(i + 1);
      break;
    }
    if (word === "score") {
      const kind = words[++i];
      info.score = { [kind]: Number(words[++i]) };
      if (words[i + 1] === "lowerbound" || words[i + 1] === "upperbound") info.bound = words[++i];
    } else if (["depth", "seldepth", "nodes", "nps", "time", "multipv", "hashfull"].includes(word)) {
      info[word] = Number(words[++i]);
    } else if (word === "string") {
      return null;
    }
  }
  return info;
}

export class Engine {
  // onInfo(info) for each line of thinking, onError(text) when the worker
  // fails, onLine(line) for every line the engine prints.
  constructor({ onInfo = () => {}, onError = () => {}, onLine = () => {} } = {}) {
    this.onInfo = onInfo;
    this.onError = onError;
    this.onLine = onLine;
    this.worker = null;
    this.pending = null; // {resolve, reject, prefix} of the answer awaited
    this.failed = null;
    this.listening = false;
    this.threads = engineThreads(); // the threads asked for; 1 once a threaded start failed
    this.running = 1; // the threads the engine searches with
    this.turn = Promise.resolve(); // searches run one after the other
    // The positions are Chess960 ones (castling as the king taking its rook,
    // FEN castling fields naming rooks): UCI_Chess960, set as it changes.
    this.chess960 = false;
    this.told960 = false; // what the worker was last told
  }

  start() {
    this.failed = null;
    if (typeof WebAssembly !== "object") {
      this.fail("this browser cannot run WebAssembly, which the engine needs");
      return Promise.reject(new Error(this.failed));
    }
    const url = new URL("engine-worker.js", import.meta.url);
    if (this.threads > 1) url.search = "?threads=" + this.threads;
    const worker = new Worker(url);
    this.worker = worker;
    this.told960 = false;
    worker.onmessage = (event) => {
      if (worker !== this.worker) return;
      const { line, error, ready, listening, threads } = event.data;
      if (error) return this.fail(error);
      if (ready) {
        this.listening = Boolean(listening);
        this.running = threads || 1;
      }
      if (line === undefined) return;
      this.onLine(line);
      const info = parseInfo(line);
      if (info) this.onInfo(info);
      if (this.pending && line.startsWith(this.pending.prefix)) {
        const { resolve } = this.pending;
        this.pending = null;
        resolve(line);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      this.fail("the engine could not be started" + (event.message ? ": " + event.message : ""));
    };
    this.send("uci");
    const started = this.ask("isready", "readyok").then(() => {
      if (this.running === 1) return;
      this.send("setoption name Threads value " + this.running);
      this.send("setoption name Hash value " + hashMegabytes());
      return this.ask("isready", "readyok");
    });
    // The threaded engine that cannot start leaves the page to the other.
    if (this.threads === 1) return started;
    return started.catch(() => {
      this.worker?.terminate();
      this.threads = 1;
      this.running = 1;
      return this.start();
    });
  }

  fail(text) {
    this.failed = text;
    this.onError(text);
    if (this.pending) {
      const { reject } = this.pending;
      this.pending = null;
      reject(new Error(text));
    }
  }

  send(line) {
    this.worker.postMessage({ line });
  }

  // Sends `line` and waits for the first line that starts with `prefix`.
  ask(line, prefix, message = { line }) {
    if (this.failed) return Promise.reject(new Error(this.failed));
    return new Promise((resolve, reject) => {
      this.pending = { resolve, reject, prefix };
      this.worker.postMessage(message);
    });
  }

  // Ends the worker (and any search in it) and starts a fresh one.
  restart() {
    if (this.worker) this.worker.terminate();
    this.worker = null;
    this.searching = false;
    if (this.pending) {
      const { reject } = this.pending;
      this.pending = null;
      reject(new Cancelled("search abandoned"));
    }
    return this.start();
  }

  // Ends the running search: `stop` where the engine hears it, else a fresh
  // worker. Resolves once the engine is free.
  async stop() {
    if (!this.searching) return;
    if (this.listening && this.pending) {
      const done = this.pending;
      this.send("stop");
      await new Promise((resolve) => {
        const { resolve: was, reject } = done;
        done.resolve = (line) => { was(line); resolve(); };
        done.reject = (error) => { reject(error); resolve(); };
      });
    } else {
      await this.restart();
    }
  }

  position(fen, moves) {
    if (this.chess960 !== this.told960) {
      this.send("setoption name UCI_Chess960 value " + this.chess960);
      this.told960 = this.chess960;
    }
    const from = fen ? "fen " + fen : "startpos";
    this.send("position " + from + (moves.length ? " moves " + moves.join(" ") : ""));
  }

  // Runs `go ...` and resolves with its bestmove line.
  async go(args) {
    this.searching = true;
    try {
      return await this.ask("go " + args, "bestmove");
    } finally {
      this.searching = false;
    }
  }

  // The engine's move in the game from `fen` (null: the start position)
  // after `moves` (coordinate text), at `level`; `clock` ({wtime, btime,
  // winc, binc} in ms) when the game has one. {move, ponder}, with move null
  // when there is no legal move.
  async bestMove(fen, moves, level, clock = null) {
    this.send("setoption name MultiPV value 1");
    this.send("setoption name UCI_LimitStrength value " + Boolean(level.elo));
    if (level.elo) this.send("setoption name UCI_Elo value " + level.elo);
    // The same position at the same level gets the same reply, whatever came
    // before (a take-back, a reload): the table and the draws start afresh.
    if (!level.full) this.send("ucinewgame");
    this.position(fen, moves);
    let args;
    if (level.depth) args = "depth " + level.depth;
    else if (clock)
      args = `wtime ${Math.max(1, Math.round(clock.wtime))} btime ${Math.max(1, Math.round(clock.btime))}` +
             ` winc ${clock.winc} binc ${clock.binc}`;
    else if (level.elo) args = "depth 31"; // the rating's node limit ends it
    else args = "movetime " + FULL_STRENGTH_MOVE_MS;
    const words = (await this.go(args)).split(" ");
    return { move: words[1] === "0000" ? null : words[1], ponder: words[3] || null };
  }

  // Analysis of the position after `moves`: `lines` best lines, until
  // stop(); each line of thinking goes to onInfo. Where the engine cannot
  // hear `stop`, the search runs to its deepest iteration or until the
  // worker is ended.
  analyse(fen, moves, lines) {
    this.send("setoption name UCI_LimitStrength value false");
    this.send("setoption name MultiPV value " + lines);
    this.position(fen, moves);
    return this.go(this.listening ? "infinite" : "depth 31").catch((error) => {
      if (!(error instanceof Cancelled)) throw error;
    });
  }

  // One position for the review: the score and line of the best move at
  // `go` ("depth 10", "movetime 500"): {score, pv}, the score for the side
  // to move.
  async evaluate(fen, moves, go) {
    this.send("setoption name UCI_LimitStrength value false");
    this.send("setoption name MultiPV value 1");
    this.position(fen, moves);
    let last = null;
    const onInfo = this.onInfo;
    this.onInfo = (info) => {
      if (info.pv && (info.multipv || 1) === 1 && !info.bound) last = info;
    };
    try {
      const answer = await this.go(go);
      const best = answer.split(" ")[1];
      return { score: last ? last.score : null, depth: last?.depth, pv: last ? last.pv : [],
               best: best === "0000" ? null : best };
    } finally {
      this.onInfo = onInfo;
    }
  }

  // The bench at `depth`: "N nodes M nps".
  bench(depth) {
    return this.ask(null, "", { bench: depth }).then((line) => {
      if (!/^\d+ nodes \d+ nps$/.test(line)) throw new Error(line);
      return line;
    });
  }
}
