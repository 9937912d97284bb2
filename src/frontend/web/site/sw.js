// Keeps the whole game in the browser's cache, so that it plays with the network
// off. Each build has its own cache (its name holds the build's version); a new
// version fills its cache when it installs and removes the old one when it takes over.
// The spoken picture names are not among the files of the first load: once the
// game has started, the page asks for the voices of the language in use in the
// format it plays ("keep-voices"), and they are fetched a few at a time and kept,
// so that every name is said offline after one visit. A voice said before it is
// kept is kept as it passes, and so is the speech module that says the family's
// photos' names (speech/), fetched only once a photo's name is to be made. The
// sharp and large pictures are kept as they are first shown; offline, one never
// shown before is drawn from its atlas cell, which the first load kept.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const HASHES = @HASHES@; // file -> the hash of this build's copy, as a request's integrity
const CACHE = 'peekapair-' + VERSION;
const VOICE_FORMATS = @VOICE_FORMATS@;
const VOICES = @VOICES@; // language -> the names it has a voice of
const VOICE_FETCHES = 4; // at once: the page's own requests keep their share of the network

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

// A voice, a file of the speech module or a sharp or large picture is kept as
// it reaches the page; a failure to keep it costs only its being missed offline.
const KEPT_AS_THEY_PASS = ['/voices/', '/speech/', '/pictures/sharp/', '/pictures/large/'];
const keptAsItPasses = (url) => KEPT_AS_THEY_PASS.some((folder) => new URL(url).pathname.includes(folder));

function fetchAndKeepVoice(request) {
  return fetch(request).then((response) => {
    if (!response.ok || !keptAsItPasses(request.url)) return response;
    const kept = response.clone();
    caches.open(CACHE).then((cache) => cache.put(request, kept))
      .catch((e) => console.warn('peekapair: ' + request.url + ' is not kept for offline play: ' + e.message));
    return response;
  });
}

// The voices of one language in one format, kept: {language, format, kept, of}
// and, when some could not be fetched, the first reason (they are tried again
// the next time the page asks). One keeping of each at a time.
const keeping = new Map();

function keepVoices(language, format) {
  const key = language + '.' + format;
  if (!keeping.has(key)) {
    keeping.set(key, keepEachVoice(language, format)
      .catch((e) => ({language, format, kept: 0,
                      of: Object.prototype.hasOwnProperty.call(VOICES, language) ? VOICES[language].length : 0,
                      problem: 'the cache cannot be used: ' + (e && e.message || e)}))
      .finally(() => keeping.delete(key)));
  }
  return keeping.get(key);
}

async function keepEachVoice(language, format) {
  if (!Object.prototype.hasOwnProperty.call(VOICES, language) || !VOICE_FORMATS.includes(format))
    return {language, format, kept: 0, of: 0, problem: 'the site has no such voices'};
  const cache = await caches.open(CACHE);
  const files = VOICES[language].map((name) => `voices/${language}/${name}.${format}`);
  const missing = [];
  for (const file of files) if (!(await cache.match(file))) missing.push(file);
  let problem = null, failed = 0;
  const fetchOne = async (file) => {
    try {
      const response = await fetch(new Request(file, {cache: 'no-cache'}));
      if (!response.ok) throw new Error('HTTP ' + response.status);
      await cache.put(file, response);
    } catch (e) {
      ++failed;
      problem = problem || `${file}: ${e.message || e}`;
    }
  };
  const queue = [...missing];
  const fetcher = async () => { while (queue.length) await fetchOne(queue.shift()); };
  await Promise.all(Array.from({length: VOICE_FETCHES}, fetcher));
  return {language, format, kept: files.length - failed, of: files.length, ...(problem ? {problem} : {})};
}

// What the page fetched before this worker was in charge of it (the first
// visit's large pictures, say) never passed here: the page names it once the
// worker takes over, and it is kept from the browser's HTTP cache, where it
// lies already, so nothing is sent again.
async function keepFetched(files) {
  const cache = await caches.open(CACHE);
  for (const file of files) {
    const url = new URL(String(file), self.location.href);
    if (url.origin !== self.location.origin || !keptAsItPasses(url.href) || await cache.match(url.href)) continue;
    try {
      const response = await fetch(new Request(url.href, {cache: 'force-cache'}));
      if (response.ok) await cache.put(url.href, response);
    } catch (e) {
      console.warn('peekapair: ' + url.href + ' is not kept for offline play: ' + (e.message || e));
    }
  }
}

self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.type === 'keep-fetched' && Array.isArray(message.files)) {
    event.waitUntil(keepFetched(message.files));
    return;
  }
  if (message.type !== 'keep-voices') return;
  event.waitUntil(keepVoices(String(message.language), String(message.format))
    .then((report) => event.source?.postMessage({type: 'voices-kept', ...report})));
});
