// The page's service worker: it keeps every file of the page in a cache, so
// that the page opens and plays offline once it has been loaded. The build
// writes the list of files and a name that changes with their contents
// (stamp-cache.cmake); paths are relative, so the page works under any path.
"use strict";

const CACHE = "karvosel-@CACHE_STAMP@";
const FILES = [@CACHE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("karvosel-") && n !== CACHE)
                                         .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// Every response it hands the page carries the two headers that make the
// page cross-origin isolated (COOP and COEP), so that, once this worker
// serves it (from the second visit, or a reload), the engine may share
// memory with its threads, on a host that cannot send those headers itself.
// The page loads nothing from other origins, so nothing is refused for them.
function isolated(response) {
  if (!response || response.status === 0 || response.type === "opaque" || response.type === "opaqueredirect")
    return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// The cached file first (the page's files change only with a new build, and
// then the cache's name changes too), the network for anything else.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)).then(isolated),
  );
});
