// Keeps the whole game in the browser's cache, so that it plays with the network
// off. Each build has its own cache (its name holds the build's version); a new
// version fills its cache when it installs and removes the old one when it takes over.
// The spoken picture names are kept as they are first said: only the language
// in use is ever fetched, and a voice never said before is silent offline. The
// large pictures are kept as they are first shown; offline, one never shown
// before is drawn from its atlas cell.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'peekapair-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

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

// A voice or a large picture is kept as it reaches the page; a failure to keep
// it costs only its being missed offline.
function fetchAndKeepVoice(request) {
  return fetch(request).then((response) => {
    const path = new URL(request.url).pathname;
    if (!response.ok || !(path.includes('/voices/') || path.includes('/pictures/large/'))) return response;
    const kept = response.clone();
    caches.open(CACHE).then((cache) => cache.put(request, kept))
      .catch((e) => console.warn('peekapair: ' + request.url + ' is not kept for offline play: ' + e.message));
    return response;
  });
}
