// Keeps the whole game in the browser's cache, so that it plays with the network
// off. Each build has its own cache (its name holds the build's version); a new
// version fills its cache when it installs and removes the old one when it takes over.
// The spoken picture names are kept as they are first said: only the language
// in use is ever fetched, and a voice never said before is silent offline.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const HASHES = @HASHES@; // file -> the hash of this build's copy, as a request's integrity
const CACHE = 'peekapair-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => Promise.all(FILES.map((file) => keepFile(cache, file))))
      .then(() => self.skipWaiting()));
});

// The page registers the worker once its first frame is drawn: what it fetched
// for that is in the browser's HTTP cache and is taken from there, not sent
// again. Only this build's copy is kept: one an older build left there fails its
// hash and is fetched anew.
function keepFile(cache, file) {
  const integrity = HASHES[file];
  return fetch(new Request(file, {cache: 'force-cache', integrity}))
    .catch(() => fetch(new Request(file, {cache: 'reload', integrity})))
    .then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const page = file === './' ? cache.put('index.html', response.clone()) : null;
      return Promise.all([cache.put(file, response), page]);
    })
    .catch((e) => {
      throw new Error('peekapair: ' + file + ' cannot be kept for offline play: ' + (e.message || e));
    });
}

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('peekapair-') && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const wanted = request.mode === 'navigate' ? './' : request;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(wanted, {ignoreSearch: true}))
      .then((cached) => cached || fetchAndKeepVoice(request)));
});

// A voice is kept as it reaches the page; a failure to keep it costs only its
// being silent offline.
function fetchAndKeepVoice(request) {
  return fetch(request).then((response) => {
    if (!response.ok || !new URL(request.url).pathname.includes('/voices/')) return response;
    const kept = response.clone();
    caches.open(CACHE).then((cache) => cache.put(request, kept))
      .catch((e) => console.warn('peekapair: the voice ' + request.url + ' is not kept for offline play: ' + e.message));
    return response;
  });
}
