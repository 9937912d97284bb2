// The page of Peek-a-Pair: starts the game's core (WebAssembly), feeds it the
// page's pointer, touch, wheel and key input, runs its logic at 60 frames a
// second and draws its draw list on a 2D canvas. Everything the player sees or
// hears is decided by the core; this only translates input in and draws out.
'use strict';

(function () {
  // The core's canvas in its pixels: landscape, or portrait on a window taller
  // than wide. The core says which it has; these hold until it has started.
  const SHAPES = {landscape: {width: 1280, height: 800}, portrait: {width: 720, height: 1280}};
  let CANVAS = SHAPES.landscape;
  const FRAME_MS = 1000 / 60;
  const MAX_FRAMES_PER_DRAW = 8; // after a pause the game goes on, it does not race to catch up
  const BAR_COLOUR = 'rgb(46,52,74)';
  const CANVAS_COLOUR = 'rgb(255,248,231)';
  const FONT = '"Peek-a-Pair Text"'; // the site's cut of Andika, quoted as CSS names a family

  // The fields of one packed draw item (WebGame::packItem).
  const F = {
    kind: 0, x: 1, y: 2, width: 3, height: 4, scaleX: 5, angle: 6, tint: 7, radius: 11,
    page: 12, cellX: 13, cellY: 14, cellWidth: 15, cellHeight: 16, pictureScale: 17,
    background: 18, fontSize: 22, wrapWidth: 23, text: 24, shape: 25, coversWindow: 26, boxed: 27,
    lineWidth: 28, clip: 29,
  };
  const KIND = {picture: 0, rect: 1, text: 2, particle: 3, ring: 4};

  const canvas = document.getElementById('game');
  // Drawn straight to the screen, past the page's compositing: the whole canvas
  // changes with most frames anyway, and compositing it again costs the most.
  const ctx = canvas.getContext('2d', {alpha: false, desynchronized: true});

  let resolveReady, rejectReady;
  const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
  ready.catch(() => {}); // a failed start shows its page; whoever awaits ready hears of it too

  let core = null;      // the WebAssembly module, once started
  let atlas = null;     // the picture atlas's index
  const pages = [];     // the atlas's pages: {image, loading}
  const tinted = new Map(); // pictures drawn in a tint colour other than white
  let layout = null;    // where the canvas lies on the page
  let redraw = true;
  let lastTime = null;
  let pending = 0;      // milliseconds of game time not yet run

  // ---- Errors: a clear page, never a blank one ----

  function showProblem(text) {
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').style.display = 'block';
    canvas.style.display = 'none';
    rejectReady(new Error(text));
  }

  // ---- Layout: the canvas as large as the window allows ----

  // The window's shape: portrait when it is taller than wide (a phone held upright).
  function windowIsPortrait() {
    return window.innerHeight > window.innerWidth;
  }

  // The core's canvas, as large as the window allows, centred, upright.
  function computeLayout() {
    const w = window.innerWidth, h = window.innerHeight;
    const dpr = window.devicePixelRatio || 1;
    const scale = Math.min(w / CANVAS.width, h / CANVAS.height);
    // Canvas point (x, y) lies at page point (left + x * scale, top + y * scale).
    const left = (w - CANVAS.width * scale) / 2, top = (h - CANVAS.height * scale) / 2;
    return {w, h, dpr, scale, left, top};
  }

  // The window was resized or turned: the core takes the window's shape, and the
  // canvas is laid out again.
  function applyLayout() {
    if (core) core._pap_fit_canvas(window.innerWidth, window.innerHeight);
    layOutCanvas();
  }

  // The canvas in the core's shape (a console command may have set it). The
  // canvas element covers only the game's canvas, in whole device pixels; the
  // page's own background shows as the bars beside it.
  function layOutCanvas() {
    CANVAS = core ? {width: core._pap_canvas_width(), height: core._pap_canvas_height()}
      : SHAPES[windowIsPortrait() ? 'portrait' : 'landscape'];
    layout = computeLayout();
    tiles.clear();
    const dpr = layout.dpr;
    const a = toPage(0, 0), b = toPage(CANVAS.width, CANVAS.height);
    const left = Math.floor(a.x * dpr), right = Math.ceil(b.x * dpr);
    const top = Math.floor(a.y * dpr), bottom = Math.ceil(b.y * dpr);
    layout.device = {left, top};
    canvas.style.left = left / dpr + 'px';
    canvas.style.top = top / dpr + 'px';
    canvas.style.width = (right - left) / dpr + 'px';
    canvas.style.height = (bottom - top) / dpr + 'px';
    canvas.width = right - left;
    canvas.height = bottom - top;
    if (core) tellDensity();
    redraw = true;
  }

  // A CSS pixel is a length on the glass: 1/160 inch on a touch screen (a
  // phone's or tablet's dp or point), 1/96 inch (CSS's own inch) on a desktop's.
  // The core makes the drag distance from it: 3 mm, and never less than the
  // browser's touch slop of 8 CSS pixels.
  const TOUCH_SLOP_CSS = 8;
  function tellDensity() {
    const cssPerInch = window.matchMedia?.('(pointer: coarse)').matches ? 160 : 96;
    const dpr = layout.dpr;
    core._pap_set_screen_density(cssPerInch * dpr, layout.scale * dpr, TOUCH_SLOP_CSS * dpr);
  }

  function toPage(x, y) {
    return {x: layout.left + x * layout.scale, y: layout.top + y * layout.scale};
  }

  function toCanvas(px, py) {
    return {x: (px - layout.left) / layout.scale, y: (py - layout.top) / layout.scale};
  }

  // ---- Input ----

  function pointerAt(event) {
    return toCanvas(event.clientX, event.clientY);
  }

  function isFinger(event) { return event.pointerType === 'touch' || event.pointerType === 'pen' ? 1 : 0; }

  function onPointerDown(event) {
    event.preventDefault();
    startAudio();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    canvas.setPointerCapture?.(event.pointerId);
    const p = pointerAt(event);
    core._pap_pointer_down(isFinger(event), event.pointerId, p.x, p.y);
  }

  function onPointerMove(event) {
    event.preventDefault();
    const events = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    const last = events.length ? events[events.length - 1] : event;
    const p = pointerAt(last);
    core._pap_pointer_move(isFinger(event), event.pointerId, p.x, p.y);
  }

  function onPointerUp(event) {
    event.preventDefault();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    const p = pointerAt(event);
    core._pap_pointer_up(isFinger(event), event.pointerId, p.x, p.y);
  }

  function onPointerCancel(event) { core._pap_pointer_cancel(event.pointerId); }

  function onWheel(event) {
    event.preventDefault();
    // Notches of a wheel: up (away from the player) is positive, as in the window.
    const perNotch = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : event.deltaMode === 0 ? 100 : 1;
    core._pap_wheel(-event.deltaY / perNotch);
  }

  // The game's keys (Key in platform/Input.h), by the page's names of them.
  const KEYS = {ArrowUp: 0, ArrowDown: 1, ArrowLeft: 2, ArrowRight: 3, Enter: 4, ' ': 5, Tab: 6, Escape: 7};

  function onKey(event) {
    const key = KEYS[event.key];
    if (key === undefined) return;
    event.preventDefault();
    core._pap_key(key, event.type === 'keydown' ? 1 : 0, event.repeat ? 1 : 0);
  }

  // ---- Game controllers: a pad's buttons and stick, as the window maps a controller's ----

  // The game's keys (KEYS) by the standard gamepad's button index: the pad's
  // arrows, A (the bottom button) presses, B (the right one) goes back.
  const PAD_KEYS = new Map([[12, KEYS.ArrowUp], [13, KEYS.ArrowDown], [14, KEYS.ArrowLeft],
    [15, KEYS.ArrowRight], [0, KEYS.Enter], [1, KEYS.Escape]]);
  let padHeld = new Set();  // the game's keys the pads hold, as last told
  const padLean = [0, 0];   // the left stick's lean last told: across, along (down positive)
  const padsUnmapped = new Set(); // the pads whose buttons the browser cannot name, said once

  // The page has no event for a pad's buttons: each frame looks at every pad.
  function pollGamepads() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter(Boolean) : [];
    const held = new Set();
    const lean = [0, 0];
    for (const pad of pads) {
      if (pad.mapping !== 'standard') {
        if (!padsUnmapped.has(pad.id)) {
          padsUnmapped.add(pad.id);
          gameLog(`the game controller "${pad.id}" has no standard button layout in this browser; it is not used`);
        }
        continue;
      }
      for (const [index, key] of PAD_KEYS) if (pad.buttons[index]?.pressed) held.add(key);
      // The pad leaning farthest has the say, should two be plugged in.
      for (const axis of [0, 1]) {
        const value = Number(pad.axes[axis]) || 0;
        if (Math.abs(value) > Math.abs(lean[axis])) lean[axis] = value;
      }
    }
    // A pad's press is the player's too: the browser lets the page's sound start on it.
    if ([...held].some((key) => !padHeld.has(key))) startAudio();
    for (const key of held) if (!padHeld.has(key)) core._pap_controller_key(key, 1);
    for (const key of padHeld) if (!held.has(key)) core._pap_controller_key(key, 0);
    padHeld = held;
    for (const axis of [0, 1]) {
      if (lean[axis] === padLean[axis]) continue;
      padLean[axis] = lean[axis];
      core._pap_controller_stick(axis, lean[axis]);
    }
  }

  function listen() {
    canvas.addEventListener('pointerdown', onPointerDown, {passive: false});
    canvas.addEventListener('pointermove', onPointerMove, {passive: false});
    canvas.addEventListener('pointerup', onPointerUp, {passive: false});
    canvas.addEventListener('pointercancel', onPointerCancel);
    canvas.addEventListener('wheel', onWheel, {passive: false});
    // No page scroll, browser zoom, selection or long-press menu while playing.
    for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'gesturechange', 'dblclick'])
      document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
    document.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('selectstart', (e) => e.preventDefault());
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    window.addEventListener('resize', applyLayout);
    window.addEventListener('orientationchange', applyLayout);
  }

  // ---- Sound: the core's synthesized sounds through WebAudio ----

  let audio = null;
  const sounds = new Map();

  // Browsers let a page make sound only after the player touches it.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try {
      audio = new AudioContext();
    } catch (e) {
      console.warn('peekapair: no sound: ' + e.message);
      return;
    }
    for (const name of ['turn', 'match', 'applause']) {
      const samples = core.ccall('pap_sound', 'number', ['string', 'number'], [name, audio.sampleRate]);
      const length = core._pap_sound_length();
      const buffer = audio.createBuffer(1, Math.max(1, length), audio.sampleRate);
      buffer.copyToChannel(core.HEAPF32.subarray(samples >> 2, (samples >> 2) + length), 0);
      sounds.set(name, buffer);
    }
  }

  function playSound(name) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const buffer = sounds.get(name);
    if (!buffer) return;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start();
  }

  // ---- Voices: the picture names, spoken at build time into Ogg Opus files ----

  // The core asks for a voice by its file (voices/<language>/<Name>.opus) only
  // when the name is to be heard (the sound switch and --mute are its to judge)
  // and only for the names the build spoke. Each is fetched the first time it
  // is said, decoded once and kept; one that cannot be had is silent, and said
  // once in the game's log.
  const VOICE_LATE_MS = 2000;  // a voice decoded later than this after it was asked for is not said then
  const voices = new Map();    // file -> {buffer} once decoded, {failed} when it cannot be
  let saying = null;           // the voice speaking now: a new name cuts it short, as on the desktop
  let voiceWanted = null;      // the voice last asked for, while its file is on the way
  const voiceProblems = new Set(); // the files whose trouble the game's log was told of

  function sayVoice(file) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    voiceWanted = {file, at: performance.now()};
    const voice = voices.get(file);
    if (voice) {
      if (voice.buffer) startVoice(voice.buffer);
      return; // failed (silent), or on its way (said when it comes)
    }
    voices.set(file, {});
    loadVoice(file).then((buffer) => {
      voices.set(file, {buffer});
      if (voiceWanted?.file === file && performance.now() - voiceWanted.at < VOICE_LATE_MS) startVoice(buffer);
    }, (e) => {
      // Offline, a voice never said before may come once the network is back;
      // a file that does not decode never will.
      if (e.network) voices.delete(file);
      else voices.set(file, {failed: true});
      if (voiceProblems.has(file)) return;
      voiceProblems.add(file);
      gameLog(`the voice ${file} cannot be played (${e.message || e}); its name is not said`);
    });
  }

  async function loadVoice(file) {
    const response = await fetch(file).catch((e) => {
      throw Object.assign(new Error('no network: ' + (e.message || e)), {network: true});
    });
    if (!response.ok) throw new Error('HTTP ' + response.status);
    const bytes = await response.arrayBuffer();
    try {
      return await audio.decodeAudioData(bytes);
    } catch (e) {
      throw new Error('it does not decode: ' + (e.message || e));
    }
  }

  function startVoice(buffer) {
    voiceWanted = null;
    if (saying) saying.stop();
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => { if (saying === source) saying = null; };
    saying = source;
    source.start();
  }

  // ---- Links: the promotion's store pages, after the parental gate ----

  // Only web pages open in a tab: an app store's own link (market:) is refused,
  // and the game falls back to the store's web page.
  function openLink(url) {
    if (!/^https:\/\//.test(url)) return 0;
    window.open(url, '_blank', 'noopener,noreferrer');
    return 1;
  }

  // ---- Pictures: the atlas's pages, each loaded the first time it is drawn ----

  function pageImage(index) {
    let page = pages[index];
    if (page) return page.ready ? page.image : null;
    const info = atlas.pages[index];
    page = pages[index] = {image: new Image(), ready: false};
    page.image.decoding = 'async';
    page.image.onload = () => { page.ready = true; redraw = true; };
    page.image.onerror = () => console.warn('peekapair: the pictures ' + info.name + ' cannot be loaded');
    page.image.src = 'pictures/' + info.name + '.webp';
    return null;
  }

  function colour(d, at, alphaFactor) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${c(d[at])},${c(d[at + 1])},${c(d[at + 2])},${Math.min(1, Math.max(0, d[at + 3] * alphaFactor))})`;
  }

  // A picture in a tint colour: its colours multiplied by the tint's, its shape kept.
  function tintedPicture(image, d, o) {
    const key = `${d[o + F.page]}:${d[o + F.cellX]}:${d[o + F.cellY]}:${colour(d, o + F.tint, 1)}`;
    let picture = tinted.get(key);
    if (picture) return picture;
    const w = d[o + F.cellWidth], h = d[o + F.cellHeight];
    picture = document.createElement('canvas');
    picture.width = w;
    picture.height = h;
    const p = picture.getContext('2d');
    p.drawImage(image, d[o + F.cellX], d[o + F.cellY], w, h, 0, 0, w, h);
    p.globalCompositeOperation = 'multiply';
    p.fillStyle = colour(d, o + F.tint, 1 / Math.max(d[o + F.tint + 3], 1e-6));
    p.fillRect(0, 0, w, h);
    p.globalCompositeOperation = 'destination-in';
    p.drawImage(image, d[o + F.cellX], d[o + F.cellY], w, h, 0, 0, w, h);
    tinted.set(key, picture);
    return picture;
  }

  // ---- The family's photos: chosen by a grown-up, kept in the browser's storage ----

  // The core judges every file (its own header reader: a JPEG or PNG, at most 40
  // megapixels, its EXIF orientation) and turns each square upright; the browser
  // decodes it. The file's orientation tag is set to "upright as stored" before
  // the browser sees it, so it is turned once, by the core, whatever the browser
  // does with EXIF. The squares are kept in IndexedDB and handed to the core
  // before it starts, so the category is there after a reload.
  const PHOTO_PAGE = -3;            // a packed item's page for photo i is PHOTO_PAGE - i (WebGame::photoPage)
  const PHOTO_HEAD_BYTES = 1 << 20; // what tells whether a file may be a photo, before all of it is read
  // The game's IndexedDB: the photos and, since version 2, the progress.
  const GAME_DB = {name: 'peekapair', version: 2, photos: 'photos', progress: 'progress'};
  const PHOTO_DB = {name: GAME_DB.name, version: GAME_DB.version, store: GAME_DB.photos};
  const PHOTO_DB_WAIT_MS = 3000;    // a storage that has not answered by then does not hold up the game
  const photoImages = new Map();    // photo index -> a canvas of its square, made when first drawn
  let photoDb = null;               // null where the browser's storage cannot be used
  const photoStoreNotes = [];       // what went wrong with it, for the game's log once it runs
  let photoInput = null;
  let photoWork = Promise.resolve(); // picks and clears, one after the other

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error || new Error('the request failed'));
    });
  }

  // Opened once for the photos and the progress; each store made the first time.
  let gameDbOpening = null;
  function openGameDb() {
    if (!gameDbOpening) {
      gameDbOpening = (async () => {
        if (!window.indexedDB) throw new Error('this browser has no IndexedDB');
        const open = indexedDB.open(GAME_DB.name, GAME_DB.version);
        open.onupgradeneeded = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains(GAME_DB.photos)) db.createObjectStore(GAME_DB.photos, {keyPath: 'file'});
          if (!db.objectStoreNames.contains(GAME_DB.progress)) db.createObjectStore(GAME_DB.progress);
        };
        return request(open);
      })();
    }
    return gameDbOpening;
  }

  // What the game's storage answers within PHOTO_DB_WAIT_MS, else an error.
  async function withinWait(work) {
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`no answer within ${PHOTO_DB_WAIT_MS / 1000} s`)), PHOTO_DB_WAIT_MS);
    });
    try {
      return await Promise.race([work(), late]);
    } finally {
      clearTimeout(timer);
    }
  }

  // The photos kept from earlier visits: [{file, pixels}]; none where storage
  // cannot be used. Then nothing is written to it either, so that photos kept
  // but not read this time are not replaced by those chosen now.
  async function loadStoredPhotos() {
    try {
      return await withinWait(async () => {
        const db = await openGameDb();
        const photos = await request(db.transaction(PHOTO_DB.store).objectStore(PHOTO_DB.store).getAll());
        photoDb = db;
        return photos;
      });
    } catch (e) {
      photoStoreNotes.push(`photos: the browser's storage cannot be used (${e.message}); ` +
        'photos chosen now last for this visit');
      return [];
    }
  }

  // ---- The child's progress: in IndexedDB, written in the frame of each change ----

  // Each flush of the core hands its changes over at once; they are written in a
  // durable transaction begun then and there, so a browser killed right after a
  // win keeps it (local storage reaches the disk seconds later). A change stays
  // pending until a transaction holding its latest value completes; a refused
  // write is said once in the game's log and tried again.
  const LOCAL_PREFIX = 'peekapair.';
  const PROGRESS_RETRY_MS = 1000;
  let progressDb = null;            // where progress is written; null: local storage, or nowhere
  let progressLocal = false;        // local storage keeps the progress (IndexedDB cannot be used)
  const progressPending = new Map(); // key -> {value, change}, not yet known to be stored
  let progressChanges = 0;
  let progressWrites = 0;           // transactions under way
  let progressRefused = false;      // the refusal was told; the next success is told too
  let progressRetry = null;
  const progressNotes = [];         // for the game's log once it runs
  let progressWaiters = [];

  function readLocalProgress() {
    const storage = window.localStorage;
    const entries = {};
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key.startsWith(LOCAL_PREFIX)) entries[key.slice(LOCAL_PREFIX.length)] = storage.getItem(key);
    }
    return entries;
  }

  // What the core reads at its start (BrowserProgressStore): the entries, how
  // their keys are named where they lie, and whether to carry them over.
  async function loadStoredProgress() {
    let dbError;
    try {
      const stored = await withinWait(async () => {
        const db = await openGameDb();
        const store = db.transaction(GAME_DB.progress).objectStore(GAME_DB.progress);
        const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
        progressDb = db;
        return {keys, values};
      });
      if (stored.keys.length > 0) {
        const entries = {};
        stored.keys.forEach((key, i) => {
          if (typeof key === 'string') entries[key] = stored.values[i];
          else progressNotes.push(`progress: an entry of the browser's storage under ${JSON.stringify(key)} is no key of the game and is passed over`);
        });
        return {entries};
      }
    } catch (e) {
      dbError = e;
    }
    // Nothing in IndexedDB yet: what an earlier version kept in local storage is
    // read once and carried over, and left as it is.
    try {
      const entries = readLocalProgress();
      if (progressDb) return {entries, prefix: LOCAL_PREFIX, carryOver: true};
      progressLocal = true;
      progressNotes.push(`progress: IndexedDB cannot be used (${dbError.message}); local storage keeps the progress`);
      return {entries, prefix: LOCAL_PREFIX};
    } catch (e) {
      if (progressDb) return {entries: {}};
      return {error: dbError.message === e.message ? e.message : `${dbError.message}; ${e.message}`};
    }
  }

  function progressWritten() {
    if (progressWrites > 0 || progressPending.size > 0) return;
    const waiters = progressWaiters;
    progressWaiters = [];
    waiters.forEach((done) => done());
  }

  function progressFailed(error, keys) {
    if (!progressRefused) {
      // After the core's flush that asked, which may be its start, has returned.
      const line = `progress: the browser refused to store ${keys[0]} (${error && error.message || error}); ` +
        'play goes on, and it is tried again';
      setTimeout(() => gameLog(line), 0);
    }
    progressRefused = true;
    if (!progressRetry) progressRetry = setTimeout(() => { progressRetry = null; writeProgress(); }, PROGRESS_RETRY_MS);
  }

  // Writes every pending change in one durable transaction.
  function writeProgress() {
    if (progressPending.size === 0) return;
    const batch = [...progressPending].map(([key, {value, change}]) => ({key, value, change}));
    let transaction;
    try {
      transaction = progressDb.transaction(GAME_DB.progress, 'readwrite', {durability: 'strict'});
      const store = transaction.objectStore(GAME_DB.progress);
      for (const {key, value} of batch) store.put(value, key);
      if (transaction.commit) transaction.commit(); // now, not when the page next idles
    } catch (e) {
      try { transaction?.abort(); } catch { /* already ended */ }
      progressFailed(e, batch.map((b) => b.key));
      return;
    }
    ++progressWrites;
    transaction.oncomplete = () => {
      --progressWrites;
      for (const {key, change} of batch) if (progressPending.get(key)?.change === change) progressPending.delete(key);
      if (progressRefused && progressPending.size === 0) {
        progressRefused = false;
        gameLog('progress: the browser stores it again');
      }
      progressWritten();
    };
    transaction.onabort = () => {
      --progressWrites;
      progressFailed(transaction.error || new Error('the write was abandoned'), batch.map((b) => b.key));
      progressWritten();
    };
  }

  // The core's changes since its last flush ({key: value}); '' or why they cannot be kept.
  function saveProgress(entries) {
    if (progressLocal) {
      try {
        for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(LOCAL_PREFIX + key, String(value));
        return '';
      } catch (e) {
        return String(e && e.message || e);
      }
    }
    if (!progressDb) return 'the browser keeps no storage for the game';
    for (const [key, value] of Object.entries(entries)) progressPending.set(key, {value, change: ++progressChanges});
    writeProgress();
    return '';
  }

  function handStoredPhotos(photos) {
    for (const photo of photos) {
      if (!photo || typeof photo.file !== 'string' || !(photo.pixels instanceof Uint8Array)) {
        photoStoreNotes.push(`photos: a damaged entry of the browser's storage is passed over (${JSON.stringify(photo?.file ?? null)})`);
        continue;
      }
      const at = core._pap_photo_buffer(photo.pixels.length);
      core.HEAPU8.set(photo.pixels, at);
      core.ccall('pap_photo_stored', null, ['string'], [photo.file]);
    }
  }

  function gameLog(line) { core.ccall('pap_log', null, ['string'], [line]); }

  // Keeps exactly the photos the core holds now, replacing what was stored.
  async function storePhotos() {
    if (!photoDb) return;
    const side = core._pap_photo_side();
    const photos = [];
    for (let i = 0; i < core._pap_photo_count(); ++i) {
      const at = core._pap_photo_pixels(i);
      photos.push({file: core.UTF8ToString(core._pap_photo_file(i)), pixels: core.HEAPU8.slice(at, at + side * side * 4)});
    }
    try {
      const transaction = photoDb.transaction(PHOTO_DB.store, 'readwrite');
      const store = transaction.objectStore(PHOTO_DB.store);
      store.clear();
      for (const photo of photos) store.put(photo);
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = transaction.onabort = () => reject(transaction.error || new Error('aborted'));
      });
    } catch (e) {
      gameLog(`photos: the browser's storage refused to keep the photos (${e.message}); they last for this visit`);
    }
  }

  // The pixels of photo i, as the core holds them, on a canvas the drawing copies from.
  function photoImage(index) {
    let image = photoImages.get(index);
    if (image) return image;
    const side = core._pap_photo_side(), at = core._pap_photo_pixels(index);
    image = document.createElement('canvas');
    image.width = image.height = side;
    const pixels = new ImageData(new Uint8ClampedArray(core.HEAPU8.slice(at, at + side * side * 4).buffer), side, side);
    image.getContext('2d').putImageData(pixels, 0, 0);
    photoImages.set(index, image);
    return image;
  }

  // The core began again with other photos: what was drawn of the old ones goes.
  function photosChanged() {
    photoImages.clear();
    tiles.clear();
    tinted.clear();
    redraw = true;
  }

  // The centred square of a decoded picture of width x height, scaled to the core's square.
  async function decodeSquare(blob, width, height) {
    const side = core._pap_photo_side();
    const crop = Math.min(width, height);
    const bitmap = await createImageBitmap(blob, Math.floor((width - crop) / 2), Math.floor((height - crop) / 2),
      crop, crop, {resizeWidth: side, resizeHeight: side, resizeQuality: 'high'});
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = side;
    const c = canvas.getContext('2d', {willReadFrequently: true});
    c.imageSmoothingQuality = 'high';
    c.drawImage(bitmap, 0, 0, side, side);
    bitmap.close();
    return c.getImageData(0, 0, side, side).data;
  }

  // One chosen file: judged by the core, decoded here, handed back to the core.
  // A file that cannot be shown is named in the game's log and the others go on.
  async function readPhoto(file) {
    const name = file.name;
    try {
      const head = new Uint8Array(await file.slice(0, PHOTO_HEAD_BYTES).arrayBuffer());
      core.HEAPU8.set(head, core._pap_photo_buffer(head.length));
      if (!core.ccall('pap_photo_head', 'number', ['string', 'number'], [name, file.size])) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const at = core._pap_photo_buffer(bytes.length);
      core.HEAPU8.set(bytes, at);
      const header = core.ccall('pap_photo_prepare', 'string', ['string'], [name]);
      if (!header) return;
      const [width, height, orientation] = header.split(' ').map(Number);
      const upright = new Blob([core.HEAPU8.slice(at, at + bytes.length)]);
      const square = await decodeSquare(upright, width, height);
      core.HEAPU8.set(square, core._pap_photo_buffer(square.length));
      core.ccall('pap_photo_picked', null, ['string', 'number'], [name, orientation]);
    } catch (e) {
      core.ccall('pap_photo_skip', null, ['string', 'string'], [name, `the browser cannot read or decode it (${e.message})`]);
    }
  }

  async function keepChosenPhotos(files) {
    for (const file of files) await readPhoto(file);
    if (!core._pap_photos_keep(files.length)) return;
    photosChanged();
    await storePhotos();
  }

  // The core's photo controls, past the parental gate. They are called while the
  // core runs a frame: what starts the core again waits until that frame is over.
  function pickPhotos() {
    photoInput.value = '';
    photoInput.click(); // the tap that asked for it lets the page open the picker
  }

  function clearPhotos() {
    setTimeout(() => {
      const count = core._pap_photo_count();
      if (!count || !window.confirm(`Remove the ${count} photos from Peek-a-Pair on this device?`)) return;
      queuePhotoWork(async () => {
        core._pap_photos_clear();
        photosChanged();
        await storePhotos();
      });
    }, 0);
  }

  // Each file's own trouble is caught on the way; what is left is the core's
  // failing to start again, and the game cannot go on without it.
  function queuePhotoWork(job) {
    photoWork = photoWork.then(job).catch((e) => {
      console.error(e);
      showProblem('The game stopped: ' + e.message);
    });
  }

  function onPhotosChosen() {
    const files = Array.from(photoInput.files || []);
    photoInput.value = '';
    if (files.length) queuePhotoWork(() => keepChosenPhotos(files));
  }

  function makePhotoInput() {
    photoInput = document.createElement('input');
    photoInput.type = 'file';
    photoInput.id = 'photo-picker';
    photoInput.multiple = true;
    photoInput.accept = 'image/jpeg,image/png';
    photoInput.hidden = true;
    photoInput.addEventListener('change', onPhotosChosen);
    document.body.appendChild(photoInput);
  }

  // ---- Drawing the draw list ----

  function roundedRect(c, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    c.beginPath();
    if (c.roundRect && r > 0) c.roundRect(-w / 2, -h / 2, w, h, r);
    else c.rect(-w / 2, -h / 2, w, h);
  }

  // Moves the drawing to an item's centre, turned by its angle and squeezed by
  // its turn about the vertical axis.
  function placeItem(d, o) {
    ctx.translate(d[o + F.x], d[o + F.y]);
    if (d[o + F.angle]) ctx.rotate(d[o + F.angle] * Math.PI / 180);
    ctx.scale(d[o + F.scaleX], 1);
  }

  function drawRect(d, o) {
    const w = d[o + F.width], h = d[o + F.height];
    if (d[o + F.tint + 3] <= 0) return;
    ctx.fillStyle = colour(d, o + F.tint, 1);
    if (d[o + F.coversWindow]) {
      // The bars beside the canvas take its colour too.
      coverColour = ctx.fillStyle;
      ctx.fillRect(0, 0, CANVAS.width, CANVAS.height);
      return;
    }
    if (w * d[o + F.scaleX] < 0.5 || h < 0.5) return;
    ctx.save();
    placeItem(d, o);
    roundedRect(ctx, w, h, d[o + F.radius]);
    ctx.fill();
    ctx.restore();
  }

  // A picture's tile: its background and its picture composed once at the size
  // the screen shows it, in device pixels, so that a frame only copies it.
  const tiles = new Map();
  const MAX_TILES = 800;
  const TILES_PER_FRAME = 24; // the rest wait for the next frames, drawn directly meanwhile
  let tilesMade = 0;

  // Draws the picture item centred on the origin of c, w by h canvas pixels.
  function paintPicture(c, image, d, o, w, h) {
    const tintAlpha = d[o + F.tint + 3];
    // The tint colours the picture itself; its background keeps its colour.
    if (d[o + F.background + 3] > 0) {
      c.fillStyle = colour(d, o + F.background, tintAlpha);
      roundedRect(c, w, h, d[o + F.radius]);
      c.fill();
    }
    if (!image || tintAlpha <= 0) return;
    const cw = d[o + F.cellWidth], ch = d[o + F.cellHeight], room = d[o + F.pictureScale];
    const fit = Math.min(w * room / cw, h * room / ch);
    const pw = cw * fit, ph = ch * fit;
    const white = d[o + F.tint] >= 1 && d[o + F.tint + 1] >= 1 && d[o + F.tint + 2] >= 1;
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = 'high';
    c.globalAlpha = Math.min(1, tintAlpha);
    if (white) c.drawImage(image, d[o + F.cellX], d[o + F.cellY], cw, ch, -pw / 2, -ph / 2, pw, ph);
    else c.drawImage(tintedPicture(image, d, o), -pw / 2, -ph / 2, pw, ph);
    c.globalAlpha = 1;
  }

  function tileOf(image, d, o, w, h) {
    const k = layout.scale * layout.dpr;
    const tw = Math.max(1, Math.round(w * k)), th = Math.max(1, Math.round(h * k));
    let key = `${tw}x${th}:${d[o + F.page]}:${d[o + F.cellX]}:${d[o + F.cellY]}:${d[o + F.radius].toFixed(1)}:` +
      `${d[o + F.pictureScale].toFixed(2)}:${colour(d, o + F.background, 1)}:${colour(d, o + F.tint, 1)}`;
    if (!image) key += ':plain';
    let tile = tiles.get(key);
    if (tile) return tile;
    if (tilesMade >= TILES_PER_FRAME) return null;
    ++tilesMade;
    if (tiles.size >= MAX_TILES) tiles.clear();
    tile = document.createElement('canvas');
    tile.width = tw;
    tile.height = th;
    const t = tile.getContext('2d');
    t.scale(tw / w, th / h);
    t.translate(w / 2, h / 2);
    paintPicture(t, image, d, o, w, h);
    tiles.set(key, tile);
    return tile;
  }

  function drawPicture(d, o) {
    const w = d[o + F.width], h = d[o + F.height];
    const page = d[o + F.page];
    if (page === -2 || w * d[o + F.scaleX] < 0.5 || h < 0.5) return;
    const image = page >= 0 ? pageImage(page) : page <= PHOTO_PAGE ? photoImage(PHOTO_PAGE - page) : null;
    ctx.save();
    placeItem(d, o);
    const tile = tileOf(image, d, o, w, h);
    if (tile) {
      ctx.drawImage(tile, -w / 2, -h / 2, w, h);
    } else {
      paintPicture(ctx, image, d, o, w, h);
      redraw = true; // its tile comes in a later frame
    }
    ctx.restore();
  }

  function wrapLines(text, wrapWidth) {
    const lines = [];
    for (const paragraph of text.split('\n')) {
      if (!wrapWidth) { lines.push(paragraph); continue; }
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tried = line ? line + ' ' + word : word;
        if (line && ctx.measureText(tried).width > wrapWidth) { lines.push(line); line = word; }
        else line = tried;
      }
      lines.push(line);
    }
    return lines;
  }

  function drawText(d, o) {
    const text = core.UTF8ToString(core._pap_draw_text(d[o + F.text]));
    const size = Math.max(4, d[o + F.fontSize]);
    if (!text || d[o + F.tint + 3] <= 0) return;
    ctx.save();
    placeItem(d, o);
    ctx.font = `${size}px ${FONT}, sans-serif`;
    const lines = wrapLines(text, d[o + F.wrapWidth]);
    const lineHeight = size * 1.2;
    const width = Math.max(...lines.map((l) => ctx.measureText(l).width), 1);
    const height = lines.length * lineHeight;
    // Text that does not fit its box is made smaller rather than cut.
    if (d[o + F.boxed]) {
      const fit = Math.min(1, d[o + F.width] / width, d[o + F.height] * 1.25 / height);
      ctx.scale(fit, fit);
    }
    ctx.fillStyle = colour(d, o + F.tint, 1);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    lines.forEach((line, i) => ctx.fillText(line, 0, (i - (lines.length - 1) / 2) * lineHeight));
    ctx.restore();
  }

  function drawParticle(d, o) {
    ctx.save();
    ctx.translate(d[o + F.x], d[o + F.y]);
    ctx.rotate(d[o + F.angle] * Math.PI / 180);
    ctx.fillStyle = colour(d, o + F.tint, 1);
    ctx.beginPath();
    if (d[o + F.shape] === 0) {
      const r = d[o + F.width] / 2;
      for (let i = 0; i < 10; ++i) {
        const a = (i * 36 - 90) * Math.PI / 180, ri = i % 2 ? r * 0.45 : r;
        ctx.lineTo(ri * Math.cos(a), ri * Math.sin(a));
      }
      ctx.closePath();
    } else {
      ctx.rect(-d[o + F.width] / 2, -d[o + F.height] / 2, d[o + F.width], d[o + F.height]);
    }
    ctx.fill();
    ctx.restore();
  }

  // The keys' focus: an outline inside the item's size.
  function drawRing(d, o) {
    const w = d[o + F.width], h = d[o + F.height], line = d[o + F.lineWidth];
    if (line < 0.5 || w < 2 * line || h < 2 * line) return;
    ctx.save();
    ctx.translate(d[o + F.x], d[o + F.y]);
    ctx.strokeStyle = colour(d, o + F.tint, 1);
    ctx.lineWidth = line;
    roundedRect(ctx, w - line, h - line, Math.max(0, d[o + F.radius] - line / 2));
    ctx.stroke();
    ctx.restore();
  }

  // Draws an item, cut off at its clip rectangle if it has one (the world below the bar).
  function drawItem(d, o) {
    const clipWidth = d[o + F.clip + 2];
    if (!(clipWidth > 0)) return drawers[d[o + F.kind]](d, o);
    ctx.save();
    ctx.beginPath();
    ctx.rect(d[o + F.clip], d[o + F.clip + 1], clipWidth, d[o + F.clip + 3]);
    ctx.clip();
    drawers[d[o + F.kind]](d, o);
    ctx.restore();
  }

  const drawers = [];
  drawers[KIND.picture] = drawPicture;
  drawers[KIND.rect] = drawRect;
  drawers[KIND.text] = drawText;
  drawers[KIND.particle] = drawParticle;
  drawers[KIND.ring] = drawRing;

  let coverColour = null; // what covers the whole window in this frame, if anything
  let barsColour = null;

  function draw() {
    const dpr = layout.dpr, origin = layout.device;
    const count = core._pap_draw_count();
    const per = core._pap_floats_per_item();
    const first = core._pap_draw_items() >> 2;
    const d = core.HEAPF32.subarray(first, first + count * per);
    tilesMade = 0;
    coverColour = null;
    ctx.save();
    const s = layout.scale * dpr;
    ctx.setTransform(s, 0, 0, s, layout.left * dpr - origin.left, layout.top * dpr - origin.top);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low'; // tiles come at the size they are shown
    ctx.fillStyle = CANVAS_COLOUR;
    ctx.fillRect(0, 0, CANVAS.width, CANVAS.height);
    for (let i = 0; i < count; ++i) drawItem(d, i * per);
    ctx.restore();
    const bars = coverColour || BAR_COLOUR;
    if (bars !== barsColour) document.body.style.background = barsColour = bars;
  }

  // ---- The game's loop ----

  function frame(time) {
    try {
      runFrame(time);
      requestAnimationFrame(frame);
    } catch (e) {
      // A fault of the page itself: the game stops and says so, rather than freeze.
      console.error(e);
      showProblem('The game stopped: ' + e.message);
    }
  }

  function runFrame(time) {
    pollGamepads();
    if (lastTime === null) lastTime = time;
    pending = Math.min(pending + time - lastTime, MAX_FRAMES_PER_DRAW * FRAME_MS);
    lastTime = time;
    const frames = Math.floor(pending / FRAME_MS);
    if (frames > 0) {
      pending -= frames * FRAME_MS;
      if (core._pap_step(frames)) redraw = true;
    }
    if (redraw) {
      redraw = false;
      draw();
    }
  }

  // ---- The console in the page, for tests and bug reports ----

  function requireStarted() {
    if (!core) throw new Error('Peek-a-Pair has not started yet (await window.peekapair.ready)');
  }

  window.peekapair = {
    ready,
    // What the page holds, for bug reports and the figures: the core's memory and
    // the picture pages decoded so far, in bytes.
    stats() {
      requireStarted();
      const decoded = pages.filter((p) => p && p.ready)
        .reduce((sum, p) => sum + p.image.naturalWidth * p.image.naturalHeight * 4, 0);
      return {wasmMemory: core.HEAPU8.length, picturePages: pages.filter((p) => p && p.ready).length,
              picturePixelBytes: decoded, drawItems: core._pap_draw_count()};
    },
    // The voices as the page holds them: the language they are said in, the
    // files decoded (with their length in samples) and those that failed.
    voices() {
      requireStarted();
      const decoded = {};
      for (const [file, voice] of voices) if (voice.buffer) decoded[file] = voice.buffer.length;
      return {language: core.UTF8ToString(core._pap_language()), decoded, failed: [...voiceProblems]};
    },
    // Runs one console command; returns its JSON line, as peekapair --headless prints it.
    command(line) {
      requireStarted();
      const answer = core.ccall('pap_command', 'string', ['string'], [String(line)]);
      if (core._pap_canvas_width() !== CANVAS.width || core._pap_canvas_height() !== CANVAS.height) layOutCanvas();
      redraw = true;
      return answer;
    },
    // Resolves once every change of the progress so far is in the browser's storage.
    progressSettled() {
      requireStarted();
      return new Promise((done) => {
        progressWaiters.push(done);
        progressWritten();
      });
    },
    // Resolves once the photos chosen (or cleared) so far are read, in the game and stored.
    photosSettled() {
      requireStarted();
      return photoWork.then(() => undefined);
    },
    // The scene object's rectangle in CSS pixels of the page, as a DOMRect has it; null when none.
    pageRect(path) {
      requireStarted();
      const text = core.ccall('pap_rect', 'string', ['string'], [String(path)]);
      if (!text) return null;
      const [x, y, w, h] = text.split(' ').map(Number);
      const corners = [toPage(x, y), toPage(x + w, y + h)];
      const left = Math.min(corners[0].x, corners[1].x), top = Math.min(corners[0].y, corners[1].y);
      return {x: left, y: top,
              width: Math.abs(corners[1].x - corners[0].x), height: Math.abs(corners[1].y - corners[0].y)};
    },
  };

  // ---- Start ----

  async function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showProblem('This browser cannot run WebAssembly, which the game needs. ' +
                  'Please open it in a current browser.');
      return;
    }
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch(
        (e) => console.warn('peekapair: the game will not play offline: ' + e.message));
    }
    applyLayout();
    try {
      const [module, index, photos, progress] = await Promise.all([
        loadCore(),
        fetch('pictures/atlas.json').then((r) => {
          if (!r.ok) throw new Error('pictures/atlas.json: HTTP ' + r.status);
          return r.json();
        }),
        loadStoredPhotos(),
        loadStoredProgress(),
      ]);
      core = module;
      atlas = index;
      core.peekapairProgress = progress;
      core.peekapairSaveProgress = saveProgress;
      handStoredPhotos(photos);
    } catch (e) {
      showProblem('The game could not be loaded (' + e.message + '). Check the connection and try again.');
      return;
    }
    core.peekapairSound = playSound;
    core.peekapairVoice = sayVoice;
    core.peekapairOpenLink = openLink;
    core.peekapairPickPhotos = pickPhotos;
    core.peekapairClearPhotos = clearPhotos;
    const seed = (Math.random() * 0xffffffff) >>> 0;
    const problem = core.ccall('pap_start', 'string', ['number', 'string'], [seed, navigator.language || '']);
    if (problem) {
      core = null;
      showProblem('The game could not start: ' + problem);
      return;
    }
    applyLayout();
    photoStoreNotes.forEach(gameLog);
    progressNotes.forEach(gameLog);
    makePhotoInput();
    listen();
    draw();
    performance.mark('peekapair-first-frame');
    resolveReady();
    if (document.fonts) document.fonts.load(`16px ${FONT}`).then(() => { redraw = true; }, () => {});
    requestAnimationFrame(frame);
  }

  function loadCore() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'peekapair.js';
      script.onerror = () => reject(new Error('peekapair.js could not be loaded'));
      script.onload = () => {
        window.createPeekapair({
          print: (text) => console.info('peekapair: ' + text),
          printErr: (text) => console.warn('peekapair: ' + text),
          onAbort: (what) => reject(new Error('the game stopped: ' + what)),
        }).then(resolve, reject);
      };
      document.head.appendChild(script);
    });
  }

  start().catch((e) => {
    console.error(e);
    showProblem('The game stopped: ' + e.message);
  });
})();
