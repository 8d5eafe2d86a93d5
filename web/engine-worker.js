// The engine's Web Worker: karvosel.js (the engine built to WebAssembly) runs
// here, takes the page's messages as lines of the UCI protocol, and each line
// it prints goes back to the page as a message {line}. {ready: true,
// listening} says the engine has started, and whether it hears the page while
// it searches; {error} that it could not start.
//
// Where the browser can suspend WebAssembly for JavaScript (JavaScript promise
// integration: WebAssembly.Suspending and WebAssembly.promising), the search
// pauses at its clock tests now and then (karvosel_pause); the lines that
// came meanwhile are handed to it (Module.takeLine), so that `stop` ends a `go
// infinite` as in karvosel-uci. Elsewhere each line is carried out in turn
// and a search ends only by its own limit.
//
// engine-worker.js?threads=N (N > 1, where the page is cross-origin isolated)
// runs karvosel-threads.js instead: the same engine built with threads, which
// starts N - 1 Workers for the search's helpers before the engine starts.
"use strict";

const threads = Number(new URL(self.location.href).searchParams.get("threads")) || 1;
const threaded = threads > 1 && self.crossOriginIsolated === true && typeof SharedArrayBuffer === "function";
const engineName = threaded ? "karvosel-threads" : "karvosel";

// The threaded engine does not pause: it is built with emscripten's
// JavaScript exceptions (with threads, emscripten 3.1.6's WebAssembly
// exceptions are not caught where the search catches them), whose calls pass
// through JavaScript, which a suspension cannot cross. So it ends each search
// by its own limit, as the engine does where the browser cannot suspend.
const canSuspend = !threaded && typeof WebAssembly === "object" && typeof WebAssembly.Suspending === "function" &&
                   typeof WebAssembly.promising === "function";
const waiting = []; // messages for the engine, in order
const heard = []; // lines that came while the engine searched, for takeLine
let started = false;
let busy = false;
let listening = false;
let command = null; // karvosel_command, through WebAssembly.promising

// A pause of the search: back to the event loop, so that the page's
// messages are taken, then on.
const channel = new MessageChannel();
let wake = null;
channel.port1.onmessage = () => {
  const resume = wake;
  wake = null;
  if (resume) resume(1);
};
function pause() {
  return new Promise((resolve) => {
    wake = resolve;
    channel.port2.postMessage(0);
  });
}

self.Module = {
  print: (line) => postMessage({ line }),
  printErr: (line) => postMessage({ log: line }),
  takeLine: () => (heard.length ? heard.shift() : null),
  onRuntimeInitialized: () => {
    started = true;
    try {
      if (listening) {
        // The exported function, as WebAssembly exports it, is known once it
        // has been called: an empty line, which the engine passes over
        // without a word.
        self.Module.ccall("karvosel_command", null, ["string"], [""]);
        const raw = self.Module._karvosel_command;
        if (/\[native code\]/.test(String(raw))) {
          command = WebAssembly.promising(raw);
          self.Module.ccall("karvosel_listen", null, [], []);
        } else {
          listening = false;
        }
      }
    } catch {
      listening = false;
      command = null;
    }
    postMessage({ ready: true, listening, threads: threaded ? threads : 1 });
    next();
  },
  onAbort: (what) => postMessage({ error: "the engine stopped: " + what }),
};
if (threaded) {
  // The pool of Workers for the helpers, and the script they load.
  self.Module.threadPool = threads - 1;
  self.Module.mainScriptUrlOrBlob = engineName + ".js";
}

if (canSuspend) {
  // The engine's import karvosel_pause becomes a pause that suspends it.
  self.Module.instantiateWasm = (imports, receive) => {
    for (const module of Object.values(imports))
      for (const [name, value] of Object.entries(module))
        if (typeof value === "function" && value.name === "karvosel_pause") {
          module[name] = new WebAssembly.Suspending(pause);
          listening = true;
        }
    fetch(engineName + ".wasm")
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then(({ instance, module }) => receive(instance, module))
      .catch((error) => postMessage({ error: "the engine could not be loaded: " + error.message }));
    return {};
  };
}

// {line}: one line of the protocol; {bench: depth}: the bench, which
// answers "N nodes M nps".
async function handle({ line, bench }) {
  const module = self.Module;
  if (bench !== undefined) {
    module.ccall("karvosel_bench", null, ["number"], [bench]);
  } else if (command) {
    const top = module.stackSave();
    const size = module.lengthBytesUTF8(line) + 1;
    const text = module.stackAlloc(size);
    module.stringToUTF8(line, text, size);
    try {
      await command(text);
    } finally {
      module.stackRestore(top);
    }
  } else {
    module.ccall("karvosel_command", null, ["string"], [line]);
  }
}

// Carries out the waiting messages one after the other; lines that come
// during a search go to the engine through takeLine, and those it did not
// take are carried out after it.
async function next() {
  if (busy) return;
  busy = true;
  try {
    while (heard.length || waiting.length) {
      const message = heard.length ? { line: heard.shift() } : waiting.shift();
      await handle(message);
    }
  } catch (error) {
    postMessage({ error: "the engine stopped: " + (error && error.message) });
  } finally {
    busy = false;
  }
}

self.onmessage = (event) => {
  const message = event.data;
  if (busy && listening && message.line !== undefined) {
    heard.push(message.line);
    return;
  }
  waiting.push(message);
  if (started) next();
};

if (typeof WebAssembly !== "object") {
  postMessage({ error: "this browser cannot run WebAssembly, which the engine needs" });
} else {
  try {
    importScripts(engineName + ".js");
  } catch (error) {
    postMessage({ error: "the engine could not be loaded: " + error.message });
  }
}
