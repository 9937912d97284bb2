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
    lineWidth: 28, clip: 29, object: 33,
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
  const pages = [];     // the atlas's pages: {image, ready, failed, settled}
  const larges = new Map(); // the sharper pictures loaded or loading, by file: {image, ready}
  let largeFiles = null;    // each atlas cell's sharper pictures, by "page:x:y", smallest first (from the index)
  const tinted = new Map(); // pictures drawn in a tint colour other than white
  let layout = null;    // where the canvas lies on the page
  let fullRedraw = true; // the whole canvas is drawn at the next frame
  let dirty = false;     // the draw list changed: what differs is drawn at the next frame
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
    fullRedraw = true;
    wake();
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
    wake();
    startAudio();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    canvas.setPointerCapture?.(event.pointerId);
    const p = pointerAt(event);
    core._pap_pointer_down(isFinger(event), event.pointerId, p.x, p.y);
  }

  function onPointerMove(event) {
    event.preventDefault();
    wake();
    const events = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    const last = events.length ? events[events.length - 1] : event;
    const p = pointerAt(last);
    core._pap_pointer_move(isFinger(event), event.pointerId, p.x, p.y);
  }

  function onPointerUp(event) {
    event.preventDefault();
    wake();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    const p = pointerAt(event);
    core._pap_pointer_up(isFinger(event), event.pointerId, p.x, p.y);
  }

  function onPointerCancel(event) {
    wake();
    core._pap_pointer_cancel(event.pointerId);
  }

  function onWheel(event) {
    event.preventDefault();
    wake();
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
    wake();
    // A player on the keys alone hears the game too; Escape is no press that lets a page sound.
    if (event.type === 'keydown' && event.key !== 'Escape') startAudio();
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
    return pads.length;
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
    window.addEventListener('gamepadconnected', wake); // read from the next frame on
  }

  // ---- Sound: the core's synthesized sounds through WebAudio ----

  let audio = null;
  const sounds = new Map();

  // Browsers let a page make sound only after the player touches it or presses a key.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try {
      audio = new AudioContext();
    } catch (e) {
      console.warn('peekapair: no sound: ' + e.message);
      return;
    }
    const startedAt = performance.now();
    // Every sound the game has, as the core's table lists them.
    for (const name of core.ccall('pap_sound_names', 'string', [], []).split('\n').filter(Boolean)) {
      const samples = core.ccall('pap_sound', 'number', ['string', 'number'], [name, audio.sampleRate]);
      const length = core._pap_sound_length();
      const buffer = audio.createBuffer(1, Math.max(1, length), audio.sampleRate);
      buffer.copyToChannel(core.HEAPF32.subarray(samples >> 2, (samples >> 2) + length), 0);
      sounds.set(name, buffer);
    }
    performance.measure('peekapair-sounds-made', {start: startedAt}); // for the figures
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

  // ---- Voices: the picture names, spoken at build time into Ogg Opus and MP3 files ----

  // The core asks for a voice by its address without the format
  // (voices/<language>/<Name>) only when the name is to be heard (the sound
  // switch and --mute are its to judge) and only for the names the build spoke.
  // The page plays Ogg Opus where the browser decodes it, else MP3 (older
  // Safari). Each is fetched the first time it is said, decoded once and kept;
  // one that cannot be had is silent, and said once in the game's log.
  const VOICE_FORMATS = [{extension: 'opus', type: 'audio/ogg; codecs=opus'}, {extension: 'mp3', type: 'audio/mpeg'}];
  const VOICE_FORMAT = pickVoiceFormat();
  const VOICE_LATE_MS = 2000;  // a voice decoded later than this after it was asked for is not said then
  const voices = new Map();    // file -> {buffer} once decoded, {failed} when it cannot be
  let saying = null;           // the voice speaking now: a new name cuts it short, as on the desktop
  let voiceWanted = null;      // the voice last asked for, while its file is on the way
  const voiceProblems = new Set(); // the files whose trouble the game's log was told of

  // The first format the browser says it can play; the last one (MP3, which
  // every current browser decodes) when it answers for neither.
  function pickVoiceFormat() {
    const probe = document.createElement('audio');
    const playable = (format) => probe.canPlayType && probe.canPlayType(format.type) !== '';
    return VOICE_FORMATS.find(playable) || VOICE_FORMATS[VOICE_FORMATS.length - 1];
  }

  function sayVoice(address) {
    const file = address + '.' + VOICE_FORMAT.extension;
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

  // Every name said offline after one visit: once the game has started and the
  // page is idle, the service worker is asked to keep every voice of the
  // language in use, in the format played here; asked again when the language
  // changes, and when a new worker takes over (its cache starts without them).
  // It answers with what it kept ({language, format, kept, of}).
  const VOICES_IDLE_WAIT_MS = 5000; // the longest the page waits for an idle moment
  let voicesAskedFor = null;        // the language last asked for
  let voicesKept = null;            // the worker's last answer

  function whenIdle(work) {
    if (window.requestIdleCallback) requestIdleCallback(work, {timeout: VOICES_IDLE_WAIT_MS});
    else setTimeout(work, 1000);
  }

  function keepVoicesOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    const language = core.UTF8ToString(core._pap_language());
    voicesAskedFor = language;
    whenIdle(() => navigator.serviceWorker.ready.then((registration) => {
      registration.active?.postMessage({type: 'keep-voices', language, format: VOICE_FORMAT.extension});
    }, (e) => console.warn('peekapair: the voices are not kept for offline play: ' + e.message)));
  }

  function onWorkerMessage(event) {
    const message = event.data || {};
    if (message.type !== 'voices-kept') return;
    voicesKept = {language: message.language, format: message.format, kept: message.kept, of: message.of};
    if (message.problem)
      gameLog(`voices: ${message.of - message.kept} of the ${message.of} ${message.language} voices are not ` +
              `kept for offline play (${message.problem}); they are tried again at the next visit`);
  }

  function listenToWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.addEventListener('message', onWorkerMessage);
    navigator.serviceWorker.addEventListener('controllerchange', keepVoicesOffline);
    navigator.serviceWorker.addEventListener('controllerchange', keepWhatWasFetched);
  }

  // The large pictures the page had before the worker took over are kept too
  // (from the browser's HTTP cache), so that they show offline.
  function keepWhatWasFetched() {
    const files = [...larges].filter(([, large]) => large.ready).map(([file]) => 'pictures/' + file);
    if (files.length) navigator.serviceWorker.controller?.postMessage({type: 'keep-fetched', files});
  }

  // The grown-ups may choose another language: its voices are kept too.
  function noticeLanguage() {
    if (voicesAskedFor === null || core.UTF8ToString(core._pap_language()) === voicesAskedFor) return;
    keepVoicesOffline();
    whenIdle(makePhotoVoices);
  }

  // ---- The family's photos' names: made in the page, kept with the photos ----

  // A photo's name the game ships no voice of is made here, as on the desktop:
  // espeak-ng built for the browser says its words in the game's voice, in a
  // worker of its own (speech/worker.js), loaded only when a voice is to be
  // made, once the first frame is drawn and the page is idle. Each voice is
  // kept with its photo in IndexedDB (its entry's voices: {language, text, rate,
  // samples}), so a later visit only finds it; a voice not made yet is silence,
  // and the name is said the next time once it is made.
  const photoVoices = new Map(); // `${language}\n${words}` -> {rate, samples, buffer once played}
  let speechWorker = null;
  const speechAsked = new Map();  // job id -> its promise's {resolve, reject}
  let speechJobs = 0;
  let speechProblemTold = false;
  let photoVoicesWork = Promise.resolve(); // one making at a time

  const photoVoiceKey = (language, words) => language + '\n' + words;

  function speak(language, text) {
    if (!speechWorker) {
      performance.mark('peekapair-speech-started');
      speechWorker = new Worker('speech/worker.js');
      speechWorker.onmessage = (event) => {
        const {id, samples, rate, problem} = event.data;
        const asked = speechAsked.get(id);
        speechAsked.delete(id);
        if (problem) asked.reject(new Error(problem));
        else asked.resolve({samples, rate});
      };
      speechWorker.onerror = (event) => {
        event.preventDefault();
        const problem = new Error(event.message || 'speech/worker.js cannot be loaded');
        for (const asked of speechAsked.values()) asked.reject(problem);
        speechAsked.clear();
        speechWorker = null; // tried again at the next making
      };
    }
    const id = ++speechJobs;
    return new Promise((resolve, reject) => {
      speechAsked.set(id, {resolve, reject});
      speechWorker.postMessage({id, language, text});
    });
  }

  // Every photo's name in the language in use whose voice is not kept yet is made and kept.
  function makePhotoVoices() {
    photoVoicesWork = photoVoicesWork.then(async () => {
      const language = core.UTF8ToString(core._pap_language());
      for (let i = 0; i < core._pap_photo_count(); ++i) {
        const words = core.UTF8ToString(core._pap_photo_words(i));
        const file = core.UTF8ToString(core._pap_photo_file(i));
        if (!words || photoVoices.has(photoVoiceKey(language, words))) continue;
        let voice;
        try {
          voice = await speak(language, words);
        } catch (e) {
          if (!speechProblemTold) gameLog(`photos: the name "${words}" cannot be said in this browser (${e.message}); the photos' names are not said`);
          speechProblemTold = true;
          return;
        }
        photoVoices.set(photoVoiceKey(language, words), voice);
        await keepPhotoVoice(file, {language, text: words, rate: voice.rate, samples: voice.samples});
      }
    }).catch((e) => {
      // A fault of the page's own: the names wait for the next making, the game goes on.
      console.error(e);
      gameLog('photos: the names could not be made (' + (e && e.message || e) + ')');
    });
    return photoVoicesWork;
  }

  // The voice joins its photo's entry in the browser's storage, in place of one
  // of the same language; where the storage cannot be used it lasts the visit.
  async function keepPhotoVoice(file, voice) {
    if (!photoDb) return;
    try {
      const transaction = photoDb.transaction(PHOTO_DB.store, 'readwrite');
      const store = transaction.objectStore(PHOTO_DB.store);
      const entry = await request(store.get(file));
      if (entry) {
        entry.voices = (Array.isArray(entry.voices) ? entry.voices : []).filter((v) => v.language !== voice.language);
        entry.voices.push(voice);
        store.put(entry);
      }
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = transaction.onabort = () => reject(transaction.error || new Error('aborted'));
      });
    } catch (e) {
      gameLog(`photos: the browser's storage refused to keep the voice of "${voice.text}" (${e.message}); it lasts for this visit`);
    }
  }

  // The voices kept with the photos of an earlier visit.
  function takeStoredPhotoVoices(photo) {
    if (!Array.isArray(photo.voices)) return;
    for (const v of photo.voices) {
      if (v && typeof v.language === 'string' && typeof v.text === 'string' && v.samples instanceof Int16Array &&
          v.rate > 0) photoVoices.set(photoVoiceKey(v.language, v.text), {rate: v.rate, samples: v.samples});
      else photoStoreNotes.push(`photos: a damaged voice of ${JSON.stringify(photo.file)} in the browser's storage is passed over`);
    }
  }

  // The voices of the photo of that name, to be stored with it again.
  function voicesOfWords(words) {
    return [...photoVoices].filter(([key]) => key.endsWith('\n' + words)).map(([key, v]) =>
      ({language: key.split('\n')[0], text: words, rate: v.rate, samples: v.samples}));
  }

  function sayPhotoVoice(language, words) {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const voice = photoVoices.get(photoVoiceKey(language, words));
    if (!voice) {
      makePhotoVoices(); // silent this time; said once it is made
      return;
    }
    if (!voice.buffer) {
      voice.buffer = audio.createBuffer(1, voice.samples.length, voice.rate);
      const channel = voice.buffer.getChannelData(0);
      for (let i = 0; i < voice.samples.length; ++i) channel[i] = voice.samples[i] / 32768;
    }
    startVoice(voice.buffer);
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

  // The first page holds the scene's own pictures, which the menus of the first
  // screen use: it is asked for while the core loads.
  const FIRST_SCREEN_PAGE = 0;

  function pageImage(index) {
    const page = pages[index] || loadPage(index);
    return page.ready ? page.image : null;
  }

  // A page of pictures, decoded before it is first drawn; settled resolves once
  // it is ready to draw or has failed.
  function loadPage(index) {
    const info = atlas.pages[index];
    const page = pages[index] = {image: new Image(), ready: false};
    page.image.src = 'pictures/' + info.name + '.webp';
    page.settled = page.image.decode().then(() => {
      page.ready = true;
      fullRedraw = true;
      wake();
    }, () => {
      page.failed = true;
      console.warn('peekapair: the pictures ' + info.name + ' cannot be loaded');
    });
    return page;
  }

  // ---- Sharper pictures: a picture shown larger than its cell holds sharply ----
  // (a phone's cards, the menus' larger buttons, the gallery's large view, a
  // zoomed board) comes from a file of its own at the smallest size that holds
  // it, loaded the first time it is needed; its cell stands in meanwhile, and for
  // good where the file cannot be loaded (offline, one never shown before).
  const LARGE_FROM = 1.15; // shown this many device pixels a cell pixel, a picture is soft
  // The sizes drawn larger than the cell, smallest first: how many times the
  // cell's size each is, and where the index's cell names its file of that size.
  const SHARPER = [{times: 2, at: 6}, {times: 6, at: 5}];

  const cellKeyOf = (d, o) => `${d[o + F.page]}:${d[o + F.cellX]}:${d[o + F.cellY]}`;

  function sharperFilesOf(d, o) {
    if (!largeFiles) {
      largeFiles = new Map();
      for (const cell of Object.values(atlas.pictures)) {
        const files = SHARPER.map((size) => cell[size.at]);
        if (files.some(Boolean)) largeFiles.set(`${cell[0]}:${cell[1]}:${cell[2]}`, files);
      }
    }
    return largeFiles.get(cellKeyOf(d, o));
  }

  // The cells ("page:x:y") whose sharper picture came since the last frame:
  // only the items drawn from them are drawn again.
  const sharperCame = new Set();

  // A sharper picture of a cell, loaded the first time it is asked for and
  // decoded before it is drawn, so that the frames of cards turning meanwhile
  // only copy pixels. Offline only one the service worker kept is asked for;
  // the others are asked for again once the network is back.
  function sharperPicture(file, cell) {
    let large = larges.get(file);
    if (large) return large;
    large = {image: new Image(), ready: false};
    larges.set(file, large);
    const url = 'pictures/' + file;
    const offline = navigator.onLine === false && self.caches;
    (offline ? caches.match(url).then(Boolean, () => false) : Promise.resolve(true)).then((kept) => {
      if (!kept) {
        window.addEventListener('online', () => { larges.delete(file); fullRedraw = true; wake(); }, {once: true});
        return;
      }
      large.image.src = url;
      large.image.decode().then(() => { large.ready = true; sharperCame.add(cell); dirty = true; wake(); },
        () => console.warn('peekapair: the picture ' + url + ' cannot be loaded; its atlas cell is shown enlarged'));
    });
    return large;
  }

  // The picture to draw the item from at w by h canvas pixels, when its cell
  // would be enlarged: the smallest size that holds it once loaded (asked for
  // now), else another already loaded; null for the cell. A tinted picture (a
  // gallery's silhouette) keeps its cell.
  function largeImageOf(d, o, w, h) {
    const cw = d[o + F.cellWidth], ch = d[o + F.cellHeight], room = d[o + F.pictureScale];
    const shown = Math.min(w * room / cw, h * room / ch) * layout.scale * layout.dpr;
    if (d[o + F.page] < 0 || !untinted(d, o) || shown <= LARGE_FROM) return null;
    const files = sharperFilesOf(d, o);
    if (!files) return null;
    // The smallest size that holds it; past them all, the largest there is.
    let wanted = -1;
    files.forEach((file, i) => {
      if (file && (wanted < 0 || shown > SHARPER[wanted].times * LARGE_FROM)) wanted = i;
    });
    sharperPicture(files[wanted], cellKeyOf(d, o));
    // Meanwhile (or for good, when it cannot be loaded) a larger one already
    // loaded, else a smaller one: either is sharper than the cell.
    const order = [...files.slice(wanted), ...files.slice(0, wanted).reverse()];
    const ready = order.map((file) => file && larges.get(file)).find((l) => l && l.ready);
    return ready ? ready.image : null;
  }

  // Whether the item's picture shows in its own colours (a tint of white).
  function untinted(d, o) {
    return d[o + F.tint] >= 1 && d[o + F.tint + 1] >= 1 && d[o + F.tint + 2] >= 1;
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
  // The game's IndexedDB: the photos and, since version 2, the progress; since
  // version 3 a store of its own for each further child's profile (2 to 6).
  const PROFILES_MOST = 6;
  const GAME_DB = {name: 'peekapair', version: 3, photos: 'photos', progress: 'progress'};
  // The first child's progress is where it always was; a further child's beside it.
  const progressStoreName = (store) => (store === 1 ? GAME_DB.progress : `${GAME_DB.progress}-${store}`);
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
          for (let store = 1; store <= PROFILES_MOST; ++store) {
            const name = progressStoreName(store);
            if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
          }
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
  const localPrefix = (store) => (store === 1 ? LOCAL_PREFIX : `peekapair-${store}.`);
  // The grown-ups' list of children, in the first store: which further stores are a child's.
  const PROFILE_FACE_KEY = 'GrownUps/ProfileFace';
  const PROGRESS_RETRY_MS = 1000;
  let progressDb = null;            // where progress is written; null: local storage, or nowhere
  let progressLocal = false;        // local storage keeps the progress (IndexedDB cannot be used)
  const progressPending = new Map(); // store + '\n' + key -> {store, key, value, change}, not yet known to be stored
  // What each store holds as the core last said, handed to a core made again
  // (photos chosen) or to a child chosen: store -> {entries, prefix, carryOver}.
  const progressHeld = new Map();
  let progressChanges = 0;
  let progressWrites = 0;           // transactions under way
  let progressRefused = false;      // the refusal was told; the next success is told too
  let progressRetry = null;
  const progressNotes = [];         // for the game's log once it runs
  let progressWaiters = [];

  function readLocalProgress(prefix = LOCAL_PREFIX) {
    const storage = window.localStorage;
    const entries = {};
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key.startsWith(prefix)) entries[key.slice(prefix.length)] = storage.getItem(key);
    }
    return entries;
  }

  // The stores of the further children the first store lists.
  function listedStores(entries) {
    const stores = [];
    for (let store = 2; store <= PROFILES_MOST; ++store)
      if (Number(entries[PROFILE_FACE_KEY + store]) > 0) stores.push(store);
    return stores;
  }

  async function readDbStore(db, store) {
    const objects = db.transaction(progressStoreName(store)).objectStore(progressStoreName(store));
    const [keys, values] = await Promise.all([request(objects.getAllKeys()), request(objects.getAll())]);
    const entries = {};
    keys.forEach((key, i) => {
      if (typeof key === 'string') entries[key] = values[i];
      else progressNotes.push(`progress: an entry of the browser's storage under ${JSON.stringify(key)} is no key of the game and is passed over`);
    });
    return entries;
  }

  // Every child's progress, the first's as loadStoredProgress read it; each is
  // held for the core, which asks for a child's when that child is chosen.
  async function loadAllProgress() {
    const first = await loadStoredProgress();
    progressHeld.set(1, first);
    if (first.error) return first;
    for (const store of listedStores(first.entries)) {
      try {
        if (progressDb) progressHeld.set(store, {entries: await withinWait(() => readDbStore(progressDb, store))});
        else progressHeld.set(store, {entries: readLocalProgress(localPrefix(store)), prefix: localPrefix(store)});
      } catch (e) {
        progressHeld.set(store, {error: e.message});
      }
    }
    return first;
  }

  // What the core reads of a child's store; a store nothing was read of is a new child's, empty.
  function heldProgress(store) {
    if (!progressHeld.has(store)) progressHeld.set(store, progressDb || progressLocal ? {entries: {}} : {error: 'the browser keeps no storage for the game'});
    return progressHeld.get(store);
  }

  // What the core reads at its start (BrowserProgressStore): the entries, how
  // their keys are named where they lie, and whether to carry them over.
  async function loadStoredProgress() {
    let dbError;
    try {
      const entries = await withinWait(async () => {
        const db = await openGameDb();
        const read = await readDbStore(db, 1);
        progressDb = db;
        return read;
      });
      if (Object.keys(entries).length > 0) return {entries};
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

  // Writes every pending change, of every child's store, in one durable transaction.
  function writeProgress() {
    if (progressPending.size === 0) return;
    const batch = [...progressPending].map(([id, change]) => ({id, ...change}));
    const names = [...new Set(batch.map((b) => progressStoreName(b.store)))];
    let transaction;
    try {
      transaction = progressDb.transaction(names, 'readwrite', {durability: 'strict'});
      for (const {store, key, value} of batch) transaction.objectStore(progressStoreName(store)).put(value, key);
      if (transaction.commit) transaction.commit(); // now, not when the page next idles
    } catch (e) {
      try { transaction?.abort(); } catch { /* already ended */ }
      progressFailed(e, batch.map((b) => b.key));
      return;
    }
    ++progressWrites;
    transaction.oncomplete = () => {
      --progressWrites;
      for (const {id, change} of batch) if (progressPending.get(id)?.change === change) progressPending.delete(id);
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

  // The core's changes to a child's store since its last flush ({key: value});
  // '' or why they cannot be kept.
  function saveProgress(entries, store = 1) {
    const held = heldProgress(store);
    if (progressLocal) {
      try {
        for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(localPrefix(store) + key, String(value));
      } catch (e) {
        return String(e && e.message || e);
      }
    } else if (!progressDb) {
      return 'the browser keeps no storage for the game';
    } else {
      for (const [key, value] of Object.entries(entries))
        progressPending.set(`${store}\n${key}`, {store, key, value, change: ++progressChanges});
      writeProgress();
    }
    if (held.entries) Object.assign(held.entries, entries);
    return '';
  }

  // Empties a further child's store, after every write asked for before; '' or why it cannot.
  function removeProgress(store) {
    if (!(store >= 2 && store <= PROFILES_MOST)) return `there is no further child's store ${store}`;
    for (const [id, change] of progressPending) if (change.store === store) progressPending.delete(id);
    progressHeld.set(store, {entries: {}});
    try {
      if (progressLocal) {
        for (const key of Object.keys(readLocalProgress(localPrefix(store)))) window.localStorage.removeItem(localPrefix(store) + key);
        return '';
      }
      if (!progressDb) return '';
      const transaction = progressDb.transaction(progressStoreName(store), 'readwrite', {durability: 'strict'});
      transaction.objectStore(progressStoreName(store)).clear();
      if (transaction.commit) transaction.commit();
      ++progressWrites;
      transaction.oncomplete = () => { --progressWrites; progressWritten(); };
      transaction.onabort = () => {
        --progressWrites;
        gameLog(`progress: the store of child ${store} could not be emptied (${transaction.error && transaction.error.message}); it is emptied when a child is given it again`);
        progressWritten();
      };
      return '';
    } catch (e) {
      return String(e && e.message || e);
    }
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
      takeStoredPhotoVoices(photo);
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
      photos.push({file: core.UTF8ToString(core._pap_photo_file(i)), pixels: core.HEAPU8.slice(at, at + side * side * 4),
                   voices: voicesOfWords(core.UTF8ToString(core._pap_photo_words(i)))});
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
    fullRedraw = true;
    wake();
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
    whenIdle(makePhotoVoices);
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

  // Draws the picture item centred on the origin of c, w by h canvas pixels:
  // from its large picture where one is given, else from its atlas cell.
  function paintPicture(c, image, d, o, w, h, large) {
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
    const white = untinted(d, o);
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = 'high';
    c.globalAlpha = Math.min(1, tintAlpha);
    if (large) c.drawImage(large, -pw / 2, -ph / 2, pw, ph);
    else if (white) c.drawImage(image, d[o + F.cellX], d[o + F.cellY], cw, ch, -pw / 2, -ph / 2, pw, ph);
    else c.drawImage(tintedPicture(image, d, o), -pw / 2, -ph / 2, pw, ph);
    c.globalAlpha = 1;
  }

  function tileOf(image, d, o, w, h, large) {
    const k = layout.scale * layout.dpr;
    const tw = Math.max(1, Math.round(w * k)), th = Math.max(1, Math.round(h * k));
    let key = `${tw}x${th}:${d[o + F.page]}:${d[o + F.cellX]}:${d[o + F.cellY]}:${d[o + F.radius].toFixed(1)}:` +
      `${d[o + F.pictureScale].toFixed(2)}:${colour(d, o + F.background, 1)}:${colour(d, o + F.tint, 1)}`;
    if (!image) key += ':plain';
    if (large) key += ':large';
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
    paintPicture(t, image, d, o, w, h, large);
    tiles.set(key, tile);
    return tile;
  }

  function drawPicture(d, o) {
    const w = d[o + F.width], h = d[o + F.height];
    const page = d[o + F.page];
    if (page === -2 || w * d[o + F.scaleX] < 0.5 || h < 0.5) return;
    const image = page >= 0 ? pageImage(page) : page <= PHOTO_PAGE ? photoImage(PHOTO_PAGE - page) : null;
    const large = image && largeImageOf(d, o, w, h);
    ctx.save();
    placeItem(d, o);
    const tile = tileOf(image, d, o, w, h, large);
    if (tile) {
      ctx.drawImage(tile, -w / 2, -h / 2, w, h);
    } else {
      paintPicture(ctx, image, d, o, w, h, large);
      fullRedraw = true; // its tile comes in a later frame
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

  // A label's lines and the box they take, in canvas pixels before its fit;
  // kept, since a label is measured again only when it changes.
  const textLayouts = new Map();
  const MAX_TEXT_LAYOUTS = 400;

  function textLayout(d, o, text) {
    const size = Math.max(4, d[o + F.fontSize]);
    const key = `${size}|${d[o + F.wrapWidth]}|${d[o + F.boxed]}|${d[o + F.width]}|${d[o + F.height]}|${text}`;
    let laid = textLayouts.get(key);
    if (laid) return laid;
    ctx.save();
    ctx.font = `${size}px ${FONT}, sans-serif`;
    const lines = wrapLines(text, d[o + F.wrapWidth]);
    const lineHeight = size * 1.2;
    const width = Math.max(...lines.map((l) => ctx.measureText(l).width), 1);
    ctx.restore();
    const height = lines.length * lineHeight;
    // Text that does not fit its box is made smaller rather than cut.
    const fit = d[o + F.boxed] ? Math.min(1, d[o + F.width] / width, d[o + F.height] * 1.25 / height) : 1;
    laid = {size, lines, lineHeight, width, height, fit};
    if (textLayouts.size >= MAX_TEXT_LAYOUTS) textLayouts.clear();
    textLayouts.set(key, laid);
    return laid;
  }

  function drawText(d, o, text) {
    if (!text || d[o + F.tint + 3] <= 0) return;
    const laid = textLayout(d, o, text);
    ctx.save();
    placeItem(d, o);
    ctx.font = `${laid.size}px ${FONT}, sans-serif`;
    ctx.scale(laid.fit, laid.fit);
    ctx.fillStyle = colour(d, o + F.tint, 1);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    const lines = laid.lines;
    lines.forEach((line, i) => ctx.fillText(line, 0, (i - (lines.length - 1) / 2) * laid.lineHeight));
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
  function drawItem(d, o, text) {
    const clipWidth = d[o + F.clip + 2];
    if (!(clipWidth > 0)) return drawers[d[o + F.kind]](d, o, text);
    ctx.save();
    ctx.beginPath();
    ctx.rect(d[o + F.clip], d[o + F.clip + 1], clipWidth, d[o + F.clip + 3]);
    ctx.clip();
    drawers[d[o + F.kind]](d, o, text);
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

  // The core's draw list as it stands: its floats (a copy, which outlives the
  // core's memory growing) and each item's text.
  function currentList() {
    const count = core._pap_draw_count();
    const per = core._pap_floats_per_item();
    const first = core._pap_draw_items() >> 2;
    const floats = core.HEAPF32.slice(first, first + count * per);
    const texts = new Array(count);
    let cover = false;
    for (let i = 0, o = 0; i < count; ++i, o += per) {
      texts[i] = floats[o + F.kind] === KIND.text ? core.UTF8ToString(core._pap_draw_text(floats[o + F.text])) : '';
      if (floats[o + F.coversWindow]) cover = true;
    }
    return {floats, texts, count, per, cover, bounds: new Array(count)};
  }

  // ---- Drawing only what changed ----

  // The frame drawn last: a new one whose items differ from it in a few places
  // is drawn again only there (the rectangles those items took before and take
  // now, in device pixels), with everything that lies across them, in order.
  let drawn = null;
  const DAMAGE_MARGIN = 2;          // device pixels: the soft edges of what is drawn
  const MOST_DAMAGE_RECTS = 48;     // more, or more than this share of the canvas: all of it is drawn
  const MOST_DAMAGE_SHARE = 0.6;
  const drawing = {steps: 0, whole: 0, partial: 0, itemsDrawn: 0, turning: 0}; // for stats()

  // Where an item lies on the canvas in device pixels [left, top, right, bottom],
  // a little larger than what it paints; null when that is nothing.
  function boundsOf(d, o, text) {
    const kind = d[o + F.kind];
    if (kind === KIND.rect && d[o + F.coversWindow]) return [0, 0, canvas.width, canvas.height];
    let w = d[o + F.width], h = d[o + F.height], angle = d[o + F.angle] * Math.PI / 180, extra = 0;
    if (kind === KIND.picture || kind === KIND.rect) {
      w *= d[o + F.scaleX];
    } else if (kind === KIND.ring) {
      angle = 0;
    } else if (kind === KIND.particle) {
      if (d[o + F.shape] === 0) { h = w; angle = 0; }
    } else if (kind === KIND.text) {
      if (!text) return null;
      const laid = textLayout(d, o, text);
      w = laid.width * laid.fit * d[o + F.scaleX];
      h = laid.height * laid.fit;
      extra = laid.size * laid.fit * 0.4; // what a letter reaches past its line
    }
    const cos = Math.abs(Math.cos(angle)), sin = Math.abs(Math.sin(angle));
    const hx = (w * cos + h * sin) / 2 + extra, hy = (w * sin + h * cos) / 2 + extra;
    let left = d[o + F.x] - hx, top = d[o + F.y] - hy, right = d[o + F.x] + hx, bottom = d[o + F.y] + hy;
    const clipWidth = d[o + F.clip + 2];
    if (clipWidth > 0) {
      left = Math.max(left, d[o + F.clip]);
      top = Math.max(top, d[o + F.clip + 1]);
      right = Math.min(right, d[o + F.clip] + clipWidth);
      bottom = Math.min(bottom, d[o + F.clip + 1] + d[o + F.clip + 3]);
    }
    const s = layout.scale * layout.dpr;
    const ox = layout.left * layout.dpr - layout.device.left, oy = layout.top * layout.dpr - layout.device.top;
    const b = [Math.max(0, Math.floor(left * s + ox) - DAMAGE_MARGIN), Math.max(0, Math.floor(top * s + oy) - DAMAGE_MARGIN),
      Math.min(canvas.width, Math.ceil(right * s + ox) + DAMAGE_MARGIN),
      Math.min(canvas.height, Math.ceil(bottom * s + oy) + DAMAGE_MARGIN)];
    return b[0] < b[2] && b[1] < b[3] ? b : null;
  }

  // Whether item o of the list now is drawn as item p of the frame drawn last.
  function sameItem(now, o, text, before, p, beforeText) {
    const a = now.floats, b = before.floats;
    for (let f = 0; f < now.per; ++f) if (f !== F.text && a[o + f] !== b[p + f]) return false;
    return text === beforeText;
  }

  function sameKey(now, o, before, p) {
    return now.floats[o + F.object] === before.floats[p + F.object] && now.floats[o + F.kind] === before.floats[p + F.kind];
  }

  // The rectangles to draw again for the list now, its items' bounds filled in
  // on the way; null when all of it is to be drawn (an item drawn in another
  // order than before, a covering advertisement, or most of the canvas changed).
  function damageSince(before, now) {
    if (now.cover || before.cover || now.per !== before.per) return null;
    const rects = [];
    // What an item took before and takes now, as one rectangle: a card turning
    // narrows within itself.
    const changed = (i, j) => {
      const was = before.bounds[j];
      const is = now.bounds[i] = boundsOf(now.floats, i * now.per, now.texts[i]);
      if (was && is) rects.push(union(was, is));
      else if (was || is) rects.push(was || is);
    };
    const matchAt = (i, j) => {
      if (sameItem(now, i * now.per, now.texts[i], before, j * before.per, before.texts[j])) now.bounds[i] = before.bounds[j];
      else changed(i, j);
    };
    let inStep = now.count === before.count;
    for (let i = 0; inStep && i < now.count; ++i) inStep = sameKey(now, i * now.per, before, i * before.per);
    if (inStep) {
      for (let i = 0; i < now.count; ++i) matchAt(i, i);
    } else if (!matchByKey(before, now, rects, matchAt)) {
      return null;
    }
    if (rects.length > MOST_DAMAGE_RECTS) return null;
    const area = rects.reduce((sum, r) => sum + (r[2] - r[0]) * (r[3] - r[1]), 0);
    return area > MOST_DAMAGE_SHARE * canvas.width * canvas.height ? null : rects;
  }

  // Items come and go (a match's stars, a panel shown): each is matched with the
  // one of the same object, kind and place among them drawn before; false when
  // those drawn both times are not in the same order.
  function matchByKey(before, now, rects, matchAt) {
    const keyOf = (list, i, seen) => {
      const key = list.floats[i * list.per + F.object] * 8 + list.floats[i * list.per + F.kind];
      const n = seen.get(key) || 0;
      seen.set(key, n + 1);
      return key + ':' + n;
    };
    const earlier = new Map(), seenBefore = new Map(), seenNow = new Map();
    for (let j = 0; j < before.count; ++j) earlier.set(keyOf(before, j, seenBefore), j);
    const matched = new Uint8Array(before.count);
    let last = -1;
    for (let i = 0; i < now.count; ++i) {
      const j = earlier.get(keyOf(now, i, seenNow));
      if (j === undefined) {
        now.bounds[i] = boundsOf(now.floats, i * now.per, now.texts[i]);
        if (now.bounds[i]) rects.push(now.bounds[i]);
        continue;
      }
      if (j < last) return false;
      last = j;
      matched[j] = 1;
      matchAt(i, j);
    }
    for (let j = 0; j < before.count; ++j) if (!matched[j] && before.bounds[j]) rects.push(before.bounds[j]);
    return true;
  }

  const union = (a, b) => [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
  const overlaps = (a, b) => a && a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

  // Paints the list's items (those for which wanted says so) on the canvas, in order.
  function paint(list, wanted) {
    const dpr = layout.dpr, origin = layout.device;
    // The first frame paints its pictures straight on: making their tiles (in
    // the frames after it) would hold it up.
    tilesMade = firstFrameMarked ? 0 : TILES_PER_FRAME;
    coverColour = null;
    ctx.save();
    const s = layout.scale * dpr;
    ctx.setTransform(s, 0, 0, s, layout.left * dpr - origin.left, layout.top * dpr - origin.top);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low'; // tiles come at the size they are shown
    ctx.fillStyle = CANVAS_COLOUR;
    ctx.fillRect(0, 0, CANVAS.width, CANVAS.height);
    let items = 0;
    for (let i = 0; i < list.count; ++i) {
      if (!wanted(i)) continue;
      drawItem(list.floats, i * list.per, list.texts[i]);
      ++items;
    }
    ctx.restore();
    drawing.itemsDrawn = items;
  }

  function drawWhole(list) {
    for (let i = 0; i < list.count; ++i) list.bounds[i] = boundsOf(list.floats, i * list.per, list.texts[i]);
    paint(list, () => true);
    const bars = coverColour || BAR_COLOUR;
    if (bars !== barsColour) document.body.style.background = barsColour = bars;
    ++drawing.whole;
  }

  // Only the rectangles that changed, each in whole device pixels.
  function drawRegions(list, rects) {
    const all = rects.reduce(union);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    for (const r of rects) ctx.rect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
    ctx.clip();
    paint(list, (i) => overlaps(list.bounds[i], all) && rects.some((r) => overlaps(list.bounds[i], r)));
    ctx.restore();
    ++drawing.partial;
  }

  function drawFrame() {
    const whole = fullRedraw || !drawn;
    fullRedraw = dirty = false;
    const list = currentList();
    const rects = whole ? null : damageSince(drawn, list);
    if (rects) rects.push(...sharperCameIn(list));
    sharperCame.clear();
    if (!rects) drawWhole(list);
    else if (rects.length) drawRegions(list, rects);
    drawn = list;
    drawing.turning = turningIn(list);
    if (!firstFrameMarked && firstScreenComplete(list)) {
      firstFrameMarked = true;
      performance.mark('peekapair-first-frame');
    }
  }

  // The rectangles of the list's pictures whose sharper picture just came.
  function sharperCameIn(list) {
    const rects = [];
    for (let i = 0; i < list.count && sharperCame.size; ++i) {
      const o = i * list.per;
      if (list.floats[o + F.kind] === KIND.picture && list.bounds[i] && sharperCame.has(cellKeyOf(list.floats, o)))
        rects.push(list.bounds[i]);
    }
    return rects;
  }

  // The pictures narrowed by a turn, for the figures.
  function turningIn(list) {
    let turning = 0;
    for (let o = 0; o < list.floats.length; o += list.per)
      if (list.floats[o + F.kind] === KIND.picture && list.floats[o + F.scaleX] < 0.99) ++turning;
    return turning;
  }

  // ---- The first frame: drawn once its pictures and its text can be ----

  const FIRST_FRAME_WAIT_MS = 4000; // pictures or a font later than this are drawn when they come
  let firstFrameMarked = false;
  let fontSettled = false;
  let fontLoad = Promise.resolve();

  function pagesUsed(list) {
    const used = new Set();
    for (let o = 0; o < list.floats.length; o += list.per)
      if (list.floats[o + F.kind] === KIND.picture && list.floats[o + F.page] >= 0) used.add(list.floats[o + F.page]);
    return used;
  }

  // Whether the frame of this list is drawn with all it shows: its picture pages
  // (or their failure) and the font.
  function firstScreenComplete(list) {
    if (!fontSettled) return false;
    for (const index of pagesUsed(list)) if (!pages[index] || !pages[index].ready && !pages[index].failed) return false;
    return true;
  }

  function firstScreenLoaded() {
    const waits = [...pagesUsed(currentList())].map((index) => (pages[index] || loadPage(index)).settled);
    let timer;
    const late = new Promise((done) => { timer = setTimeout(done, FIRST_FRAME_WAIT_MS); });
    return Promise.race([Promise.all([...waits, fontLoad]), late]).finally(() => clearTimeout(timer));
  }

  // ---- The game's loop ----

  // While nothing moves and nothing is due the page rests: it asks for no
  // animation frame, and a still board costs nothing. Input, a console command,
  // a new layout or pictures that came wake it, and so does a timer when the
  // next delayed call is due.
  let resting = false;
  let stillSince = false; // the last step changed nothing, and nothing came in since
  let restTimer = null;
  let restFrames = 0; // how long the rest may last, in frames; -1: until woken

  function frame(time) {
    try {
      // A game controller's buttons are only read, never heard: the page does
      // not rest while one is plugged in.
      const pads = pollGamepads();
      advance(time, MAX_FRAMES_PER_DRAW);
      if (fullRedraw || dirty) drawFrame();
      const rest = stillSince && !fullRedraw && !dirty && pads === 0 ? core._pap_rest_frames() : 0;
      if (rest !== 0) startRest(rest);
      else requestAnimationFrame(frame);
    } catch (e) {
      stopped(e);
    }
  }

  // A fault of the page itself: the game stops and says so, rather than freeze.
  function stopped(e) {
    console.error(e);
    showProblem('The game stopped: ' + e.message);
  }

  function startRest(frames) {
    resting = true;
    restFrames = frames;
    if (frames > 0) restTimer = setTimeout(wake, frames * FRAME_MS);
  }

  // The frames of real time that passed in the rest are run first (at most as
  // many as it was to last: nothing was due in them), so that what woke the
  // game lands in the frame it came in.
  function wake() {
    if (resting) {
      resting = false;
      clearTimeout(restTimer);
      restTimer = null;
      try {
        advance(performance.now(), Math.max(restFrames, MAX_FRAMES_PER_DRAW));
        requestAnimationFrame(frame);
      } catch (e) {
        stopped(e);
      }
    }
    stillSince = false; // what woke it may change what only the next steps show
  }

  // Runs the logic frames that the time since the last ones holds.
  function advance(time, mostFrames) {
    if (lastTime === null) lastTime = time;
    pending = Math.min(pending + Math.max(0, time - lastTime), mostFrames * FRAME_MS);
    lastTime = Math.max(lastTime, time);
    const frames = Math.floor(pending / FRAME_MS);
    if (frames <= 0) return;
    pending -= frames * FRAME_MS;
    ++drawing.steps;
    stillSince = !core._pap_step(frames);
    if (!stillSince) {
      dirty = true;
      noticeLanguage();
    }
  }

  // ---- The console in the page, for tests and bug reports ----

  function requireStarted() {
    if (!core) throw new Error('Peek-a-Pair has not started yet (await window.peekapair.ready)');
  }

  window.peekapair = {
    ready,
    // What the page holds, for bug reports and the figures: the core's memory and
    // the picture pages and the sharper pictures decoded so far, in bytes.
    stats() {
      requireStarted();
      const pixelBytes = (images) => images.reduce((sum, i) => sum + i.naturalWidth * i.naturalHeight * 4, 0);
      const sharper = [...larges.values()].filter((l) => l.ready).map((l) => l.image);
      return {wasmMemory: core.HEAPU8.length, picturePages: pages.filter((p) => p && p.ready).length,
              picturePixelBytes: pixelBytes(pages.filter((p) => p && p.ready).map((p) => p.image)),
              sharperPictures: sharper.length, sharperPixelBytes: pixelBytes(sharper),
              drawItems: core._pap_draw_count(),
              // How the page has run so far: its logic steps, the frames drawn whole and
              // in part, the items the last one drew and the pictures turning in it.
              drawing: {...drawing, resting}};
    },
    // Draws the whole canvas again now, as the game stands (a picture that looks
    // wrong after drawing only what changed, for a bug report).
    redraw() {
      requireStarted();
      fullRedraw = true;
      drawFrame();
    },
    // The voices as the page holds them: the language they are said in, the
    // format played, the files decoded (with their length in samples), those
    // that failed, what the service worker last said it kept for offline
    // play ({language, format, kept, of}; null before it answers), and the
    // photos' names made or kept ("en Uncle Bob": its length in samples).
    voices() {
      requireStarted();
      const decoded = {};
      for (const [file, voice] of voices) if (voice.buffer) decoded[file] = voice.buffer.length;
      const photos = {};
      for (const [key, voice] of photoVoices) photos[key.replace('\n', ' ')] = voice.samples.length;
      return {language: core.UTF8ToString(core._pap_language()), format: VOICE_FORMAT.extension, decoded,
              failed: [...voiceProblems], kept: voicesKept, photos};
    },
    // The game's sounds the page made (on the first touch or key): name -> length in samples.
    sounds() {
      requireStarted();
      return Object.fromEntries([...sounds].map(([name, buffer]) => [name, buffer.length]));
    },
    // Runs one console command; returns its JSON line, as peekapair --headless prints it.
    command(line) {
      requireStarted();
      wake();
      const answer = core.ccall('pap_command', 'string', ['string'], [String(line)]);
      if (core._pap_canvas_width() !== CANVAS.width || core._pap_canvas_height() !== CANVAS.height) layOutCanvas();
      dirty = true;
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
    // Resolves once every photo's name in the language in use is made and kept.
    photoVoicesSettled() {
      requireStarted();
      return photoWork.then(makePhotoVoices).then(() => undefined);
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
    applyLayout();
    // The font and the first screen's pictures come while the core loads.
    if (document.fonts) fontLoad = document.fonts.load(`16px ${FONT}`).catch(() => {});
    fontLoad = fontLoad.then(() => {
      fontSettled = true;
      textLayouts.clear(); // measured in the fallback font, if any was
      fullRedraw = true;
      wake();
    });
    try {
      const [module, , photos, progress] = await Promise.all([
        loadCore(),
        fetch('pictures/atlas.json').then((r) => {
          if (!r.ok) throw new Error('pictures/atlas.json: HTTP ' + r.status);
          return r.json();
        }).then((index) => {
          atlas = index;
          if (atlas.pages && atlas.pages.length > FIRST_SCREEN_PAGE) loadPage(FIRST_SCREEN_PAGE);
        }),
        loadStoredPhotos(),
        loadAllProgress(),
      ]);
      core = module;
      core.peekapairProgress = progress;
      core.peekapairSaveProgress = saveProgress;
      core.peekapairProfileProgress = heldProgress;
      core.peekapairRemoveProgress = removeProgress;
      handStoredPhotos(photos);
    } catch (e) {
      showProblem('The game could not be loaded (' + e.message + '). Check the connection and try again.');
      return;
    }
    core.peekapairSound = playSound;
    core.peekapairVoice = sayVoice;
    core.peekapairPhotoVoice = sayPhotoVoice;
    core.peekapairOpenLink = openLink;
    core.peekapairPickPhotos = pickPhotos;
    core.peekapairClearPhotos = clearPhotos;
    const seed = (Math.random() * 0xffffffff) >>> 0;
    const startedAt = performance.now();
    // The browser's languages in its order of preference; the core takes the first it speaks.
    const languages = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                          : [navigator.language || '']).join(',');
    const problem = core.ccall('pap_start', 'string', ['number', 'string'], [seed, languages]);
    performance.measure('peekapair-core-start', {start: startedAt}); // for the figures
    if (problem) {
      core = null;
      showProblem('The game could not start: ' + problem);
      return;
    }
    applyLayout();
    photoStoreNotes.forEach(gameLog);
    progressNotes.forEach(gameLog);
    makePhotoInput();
    await firstScreenLoaded();
    listen();
    drawFrame();
    resolveReady();
    registerWorker();
    listenToWorker();
    keepVoicesOffline();
    if (core._pap_photo_count() > 0) whenIdle(makePhotoVoices);
    requestAnimationFrame(frame);
  }

  // Once the first frame is drawn: what the page fetched for it is then in the
  // browser's cache, where the worker takes it from.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(
      (e) => console.warn('peekapair: the game will not play offline: ' + e.message));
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
