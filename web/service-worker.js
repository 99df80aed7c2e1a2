// The browser edition's offline copy. The build writes the list of the site's files and a
// version drawn from their contents in place of the two names below, so that each new build
// has a cache of its own: the next visit installs it and deletes the old one.
"use strict";

const VERSION = "__KW_VERSION__";
const PRECACHE = __KW_PRECACHE__;
const CACHE = "kalderwinkle-" + VERSION;
const PREFIX = "kalderwinkle-";

// A word file the page asks for is looked up on the network first, so that a word file put in
// place or replaced on the server is played, and the disk-error screen's retry means what it
// says; the cached copy answers only when the network fails. Everything else is the build's
// own and comes from the cache.
const WORD_FILE = /\.[FSGI]2$/;

// The game plays at most 32,767 records of 33 bytes: of a longer word file only those are
// fetched and kept, as the page reads them, and the rest of the response is cancelled.
const WORD_FILE_MOST_BYTES = 32767 * 33 + 32;
async function cacheWordFile(cache, name) {
  const response = await fetch(new Request(name, { cache: "reload" }));
  if (!response.ok || !response.body) return;
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    if (length >= WORD_FILE_MOST_BYTES) {
      reader.cancel().catch(() => {});
      break;
    }
  }
  const bytes = new Uint8Array(Math.min(length, WORD_FILE_MOST_BYTES));
  let at = 0;
  for (const chunk of chunks) {
    const part = chunk.subarray(0, bytes.length - at);
    bytes.set(part, at);
    at += part.length;
  }
  const type = response.headers.get("Content-Type");
  await cache.put(name, new Response(bytes, { headers: type ? { "Content-Type": type } : {} }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const words = PRECACHE.filter((name) => WORD_FILE.test(name));
    const rest = PRECACHE.filter((name) => !WORD_FILE.test(name));
    await cache.addAll(rest.map((name) => new Request(name, { cache: "reload" })));
    // A site may leave out a language's word file: the others are cached all the same.
    await Promise.all(words.map((name) => cacheWordFile(cache, name).catch(() => undefined)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function networkFirst(request) {
  try {
    return await fetch(request);
  } catch (failure) {
    const cached = await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
    if (cached) return cached;
    throw failure;
  }
}

async function cacheFirst(request) {
  const cached = await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  return cached || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : "";
  if (request.mode === "navigate" && (name === "" || name === "index.html")) {
    // The page itself: the cached copy of this build, whatever its query (?language=, ?list=).
    event.respondWith((async () => {
      const cached = await caches.match("index.html", { cacheName: CACHE });
      return cached || fetch(request);
    })());
  } else if (WORD_FILE.test(name)) {
    event.respondWith(networkFirst(request));
  } else if (PRECACHE.includes(name)) {
    event.respondWith(cacheFirst(request));
  }
});
