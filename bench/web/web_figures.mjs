// The browser build's figures, measured in Debian's headless Chromium as a phone
// held upright (390x844, three device pixels each, touch) against the sites
// served on 127.0.0.1, side by side in one run with a floor: a bare canvas page
// that draws the first screen's pictures and a line in the game's font, and
// has a service worker of its own (run `make web` first):
//   node bench/web/web_figures.mjs [SITE_DIR ...]
// Several sites (an older build's and this one's) are measured in turns with
// the floor, each load in a fresh browser context:
// - navigation to the first frame with its pictures and its text: the first
//   animation frame by which the page has drawn and the first screen's picture
//   page and the font have come (whatever the page marks), with nothing cached
//   and from the service worker, unthrottled and at 4x CPU throttling (a
//   mid-range phone);
// - 20 cards of level 100 in view turned together in one call into the page,
//   at 4x: the time an animation frame takes, the page's main-thread time in
//   it, and how many cards were turning in the measured frames;
// - a still board's main-thread time a frame (of 60 a second) against the bare
//   page at rest, unthrottled and at 4x;
// - the bytes a first visit sends, the page's fetches and the service worker's
//   together, as the server sent them and as a host that gzips would, the
//   voices the worker keeps once the game is idle apart;
// - the names said offline after one visit: when the service worker has kept
//   every voice of the language, and how many of them play with the network off;
// - the whole site's transfer size, each file gzipped (apart: the voices by
//   language and format, kept once the game is idle; the speech module, loaded
//   only to make a photo's name; the sharp and large pictures, fetched as each
//   is first shown larger than its atlas cell), and the page's memory on level 100.
// It reports and never fails on a figure.
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync, copyFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, join, relative, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {chromium} from 'playwright-core';
import {chromiumPath, phone, siteDir, startSite} from '../../tests/web/browser.mjs';

const sites = (process.argv.length > 2 ? process.argv.slice(2) : [siteDir]).map((dir) => resolve(dir));
const loads = Number(process.env.WEB_FIGURES_LOADS) || 7; // fewer for a quick look
const THROTTLED = 4;

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const gzipped = new Map();
function sentGzipped(file) {
  if (!gzipped.has(file)) {
    const bytes = readFileSync(file);
    gzipped.set(file, Math.min(bytes.length, gzipSync(bytes, {level: 9}).length));
  }
  return gzipped.get(file);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1048576).toFixed(2) + ' MB';
const ms = (value) => (value >= 1000 ? (value / 1000).toFixed(2) + ' s' : value.toFixed(0) + ' ms');

// The floor: a canvas that draws the first screen's picture page and a line in
// the game's font as soon as both are there, with a service worker that keeps them.
function bareSite(gameSite) {
  const dir = mkdtempSync(join(tmpdir(), 'peekapair-bare-'));
  const atlas = JSON.parse(readFileSync(join(gameSite, 'pictures/atlas.json'), 'utf8'));
  copyFileSync(join(gameSite, 'pictures', atlas.pages[0].name + '.webp'), join(dir, 'pictures.webp'));
  copyFileSync(join(gameSite, 'fonts/text.woff2'), join(dir, 'text.woff2'));
  writeFileSync(join(dir, 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>@font-face { font-family: "Peek-a-Pair Text"; src: url(text.woff2) format("woff2"); }
html, body { margin: 0; height: 100%; background: #2e344a; } canvas { position: absolute; left: 0; top: 0; }</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById('c'), dpr = devicePixelRatio;
c.width = innerWidth * dpr; c.height = innerHeight * dpr;
c.style.width = innerWidth + 'px'; c.style.height = innerHeight + 'px';
const ctx = c.getContext('2d', {alpha: false});
const image = new Image();
image.src = 'pictures.webp';
Promise.all([image.decode(), document.fonts.load('16px "Peek-a-Pair Text"')]).then(() => requestAnimationFrame(() => {
  ctx.fillStyle = '#fff8e7'; ctx.fillRect(0, 0, c.width, c.height);
  ctx.drawImage(image, 0, 0, c.width, c.width * image.height / image.width);
  ctx.font = 48 * dpr + 'px "Peek-a-Pair Text"'; ctx.fillStyle = '#2e344a'; ctx.fillText('Peek-a-Pair', 40, c.height / 2);
  performance.mark('peekapair-first-frame');
  window.bareReady = true;
  navigator.serviceWorker.register('sw.js');
}));
</script></body></html>
`);
  writeFileSync(join(dir, 'sw.js'), `const FILES = ['./', 'pictures.webp', 'text.woff2'];
self.addEventListener('install', (e) => e.waitUntil(caches.open('bare')
  .then((c) => c.addAll(FILES.map((f) => new Request(f, {cache: 'force-cache'})))).then(() => self.skipWaiting())));
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => e.respondWith(caches.match(e.request.mode === 'navigate' ? './' : e.request)
  .then((r) => r || fetch(e.request))));
`);
  return {dir, picture: 'pictures.webp', font: 'text.woff2', bare: true};
}

function gameSite(dir) {
  const atlas = JSON.parse(readFileSync(join(dir, 'pictures/atlas.json'), 'utf8'));
  return {dir, picture: `pictures/${atlas.pages[0].name}.webp`, font: 'fonts/text.woff2', bare: false};
}

// Notes the first animation frame by which the page has drawn (its mark) and the
// first screen's picture page and font have come.
function watchFirstFrame({picture, font}) {
  const came = (suffix) => performance.getEntriesByType('resource').some((e) => e.name.endsWith('/' + suffix) && e.responseEnd > 0);
  const look = () => {
    if (performance.getEntriesByName('peekapair-first-frame').length && came(picture) && came(font)) {
      window.__firstFrameWithPictures = performance.now();
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function firstFrame(page, site, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.__firstFrameWithPictures !== undefined, null, {timeout: 60000, polling: 20});
  return page.evaluate(() => window.__firstFrameWithPictures);
}

async function workerControls(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  });
}

async function throttle(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  return cdp;
}

// One cold load and one from the service worker, in a fresh context, at a CPU rate.
async function navigation(browser, site, rate) {
  const context = await browser.newContext(phone);
  await context.addInitScript(watchFirstFrame, {picture: site.picture, font: site.font});
  const page = await context.newPage();
  const cdp = await throttle(page, rate);
  try {
    const cold = await firstFrame(page, site, site.url);
    const core = await page.evaluate(() => performance.getEntriesByName('peekapair-core-start')[0]?.duration);
    await workerControls(page);
    const warm = await firstFrame(page, site, site.url);
    return {cold, warm, core};
  } finally {
    await cdp.detach();
    await context.close();
  }
}

// The bytes of a first visit, until the service worker has kept what it keeps
// (nothing more sent for a second and a half).
async function firstVisitBytes(browser, site) {
  site.sent = [];
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  try {
    await page.goto(site.url);
    await (site.bare ? page.waitForFunction(() => window.bareReady) : page.evaluate(() => window.peekapair.ready));
    await workerControls(page);
    for (let quiet = 0, count = -1; quiet < 15; ++quiet) {
      if (site.sent.length !== count) { count = site.sent.length; quiet = 0; }
      await page.waitForTimeout(100);
    }
  } finally {
    await context.close();
  }
  const voice = (s) => s.file.startsWith('voices/');
  const load = site.sent.filter((s) => !voice(s)), voices = site.sent.filter(voice);
  const gzOf = (list) => list.reduce((sum, s) => sum + sentGzipped(join(site.dir, s.file)), 0);
  const counts = new Map();
  for (const s of site.sent) counts.set(s.file, (counts.get(s.file) || 0) + 1);
  return {raw: load.reduce((sum, s) => sum + s.bytes, 0), gz: gzOf(load), requests: load.length,
          voices: {files: voices.length, gz: gzOf(voices)},
          sharper: load.filter((s) => /^pictures\/(sharp|large)\//.test(s.file)).map((s) => s.file),
          twice: [...counts].filter(([, n]) => n > 1).map(([f]) => f)};
}

// One visit online: how long after the first frame the worker has kept every
// voice of the language; then, the network off, how many of them decode.
async function voicesAfterOneVisit(browser, {dir, url}) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.peekapair.ready);
    // An older build keeps no voices once idle: nothing to measure.
    if (!(await page.evaluate(() => 'kept' in window.peekapair.voices()))) return null;
    await page.waitForFunction(() => {
      const kept = window.peekapair.voices().kept;
      return kept && kept.kept === kept.of;
    }, null, {timeout: 120000});
    const kept = await page.evaluate(() => ({...window.peekapair.voices().kept,
      seconds: (performance.now() - performance.getEntriesByName('peekapair-first-frame')[0].startTime) / 1000}));
    await context.setOffline(true);
    const names = readFileSync(join(dir, 'voices', kept.language, 'voices.txt'), 'utf8').split('\n').filter(Boolean)
      .map((line) => `voices/${kept.language}/${line.split('\t')[0]}.${kept.format}`);
    const playable = await page.evaluate(async (files) => {
      const decoder = new OfflineAudioContext(1, 1, 48000);
      let good = 0;
      for (const file of files) {
        try {
          const sound = await decoder.decodeAudioData(await (await fetch(file)).arrayBuffer());
          if (sound.duration > 0.2) ++good;
        } catch {
          // not playable offline
        }
      }
      return good;
    }, names);
    return {...kept, playable};
  } finally {
    await context.close();
  }
}

async function command(page, line) {
  const answer = await page.evaluate((l) => window.peekapair.command(l), line);
  return answer ? JSON.parse(answer) : null;
}

const taskSeconds = async (cdp) =>
  (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;

// Whole on the canvas and inside its clip (the world below the bar).
function inView(d) {
  const [cx, cy, cw, ch] = d.clip || [d.x, d.y, Infinity, Infinity];
  return Math.abs(d.x - cx) + d.width / 2 <= cw / 2 && Math.abs(d.y - cy) + d.height / 2 <= ch / 2;
}

// Level 100 with twenty cards in view turned together, at a CPU rate: per
// animation frame while they turn, its time, the main thread's time and the
// cards turning in it (where the page tells; else counted once the frames are over).
async function turningCards(page, cdp) {
  await command(page, 'start Level100');
  await command(page, 'seconds 3');
  const state = await command(page, 'state');
  const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name)).path;
  const cards = (await command(page, 'draw')).draw.filter((d) => d.path && d.path.startsWith(board + '/Card'))
    .filter(inView).map((d) => d.path).slice(0, 20);
  await page.waitForTimeout(500);
  const rounds = [];
  for (let round = 0; round < 5; ++round) {
    const before = await taskSeconds(cdp);
    const frames = await page.evaluate((cards) => new Promise((done) => {
      for (const card of cards) window.peekapair.command(`call ${card}|CustomButton|FlipCard`);
      const times = [], turning = [];
      const start = performance.now();
      const tells = () => window.peekapair.stats().drawing?.turning;
      const next = () => {
        times.push(performance.now());
        turning.push(tells());
        if (times.length < 10) return requestAnimationFrame(next);
        const told = turning.some((t) => t !== undefined);
        const atEnd = told ? null : JSON.parse(window.peekapair.command('draw')).draw
          .filter((d) => d.kind === 'picture' && d.scaleX < 0.99).length;
        done({msPerFrame: (times[times.length - 1] - start) / times.length, turning: told ? turning : [atEnd], told});
      };
      requestAnimationFrame(next);
    }), cards);
    frames.mainMs = ((await taskSeconds(cdp)) - before) * 1000 / 10;
    rounds.push(frames);
    await command(page, 'seconds 2'); // every card at rest again
    await page.waitForTimeout(300);
  }
  const turning = rounds.flatMap((r) => r.turning);
  return {msPerFrame: median(rounds.map((r) => r.msPerFrame)), mainMs: median(rounds.map((r) => r.mainMs)),
    cards: cards.length, frames: turning.length, allTurning: turning.filter((t) => t >= cards.length).length,
    turningLeast: Math.min(...turning), told: rounds[0].told};
}

// The main thread's time over three seconds of a still page (once what a level's
// start sets off is over), a frame of 60 a second.
async function stillMs(page, cdp) {
  await page.waitForTimeout(3000);
  const before = await taskSeconds(cdp), start = Date.now();
  await page.waitForTimeout(3000);
  return ((await taskSeconds(cdp)) - before) * 1000 / ((Date.now() - start) / 1000 * 60);
}

async function boardFigures(browser, site) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  try {
    await page.goto(site.url);
    if (site.bare) {
      await page.waitForFunction(() => window.bareReady);
      const still = await stillMs(page, cdp);
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: THROTTLED});
      return {still, stillThrottled: await stillMs(page, cdp)};
    }
    await page.evaluate(() => window.peekapair.ready);
    await command(page, 'start Level100');
    const still = await stillMs(page, cdp);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: THROTTLED});
    const stillThrottled = await stillMs(page, cdp);
    const turning = await turningCards(page, cdp);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const stats = await page.evaluate(() => window.peekapair.stats());
    return {still, stillThrottled, turning, memory: {jsHeap: heap.usedSize, ...stats}};
  } finally {
    await cdp.detach();
    await context.close();
  }
}

// Apart from the first load: the voices, the speech module and the sharp and large pictures.
const partOf = (file) => ['voices/', 'speech/', 'pictures/sharp/', 'pictures/large/']
  .find((folder) => file.startsWith(folder)) || '';

function transferSizes(dir) {
  const all = filesUnder(dir).map((file) => ({file: relative(dir, file), raw: statSync(file).size, sent: sentGzipped(file)}))
    .sort((a, b) => b.sent - a.sent);
  const rows = all.filter((r) => !partOf(r.file));
  const sum = (list) => list.reduce((total, r) => total + r.sent, 0);
  const voices = new Map(); // "en opus" -> {files, sent}
  for (const r of all.filter((r) => /^voices\/.+\.(opus|mp3)$/.test(r.file))) {
    const key = `${r.file.split('/')[1]} ${r.file.split('.').pop()}`;
    const v = voices.get(key) || {files: 0, sent: 0};
    voices.set(key, {files: v.files + 1, sent: v.sent + r.sent});
  }
  return {rows, total: sum(rows), voices, speech: sum(all.filter((r) => partOf(r.file) === 'speech/')),
          sharp: all.filter((r) => partOf(r.file) === 'pictures/sharp/'),
          large: all.filter((r) => partOf(r.file) === 'pictures/large/'), site: sum(all)};
}

const floor = bareSite(sites[0]);
const all = [floor, ...sites.map(gameSite)];
all.forEach((site, i) => { site.name = site.bare ? 'bare canvas' : `${basename(site.dir)} (${i})`; });
for (const site of all) {
  site.sent = [];
  site.server = await startSite(site.dir, (file, bytes) => site.sent.push({file, bytes}));
  site.url = site.server.url;
}
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
try {
  for (const site of all) site.nav = {1: {cold: [], warm: [], core: []}, [THROTTLED]: {cold: [], warm: [], core: []}};
  for (let i = 0; i < loads; ++i) {
    // Each load of each site in turn, starting with another site each time.
    const order = all.map((_, k) => all[(k + i) % all.length]);
    for (const rate of [1, THROTTLED]) {
      for (const site of order) {
        const {cold, warm, core} = await navigation(browser, site, rate);
        site.nav[rate].cold.push(cold);
        site.nav[rate].warm.push(warm);
        if (core !== undefined) site.nav[rate].core.push(core);
      }
    }
  }
  for (const site of all) site.bytes = await firstVisitBytes(browser, site);
  for (const site of all) site.board = await boardFigures(browser, site);
  for (const site of all.filter((s) => !s.bare)) site.offline = await voicesAfterOneVisit(browser, site);
} finally {
  await browser.close();
  for (const site of all) await site.server.close();
}

const column = (text) => String(text).padEnd(34);
const row = (what, cell) => console.log(column(what) + all.map((site) => String(cell(site)).padEnd(26)).join(''));
console.log(`Chromium headless, ${phone.viewport.width}x${phone.viewport.height} at ${phone.deviceScaleFactor} device ` +
  `pixels, touch; medians of ${loads} loads of each, in turns`);
row('', (site) => site.name);
row('first frame with pictures, cold', (site) => ms(median(site.nav[1].cold)));
row('... from the service worker', (site) => ms(median(site.nav[1].warm)));
row(`... cold at ${THROTTLED}x CPU throttling`, (site) => ms(median(site.nav[THROTTLED].cold)));
row(`... service worker at ${THROTTLED}x`, (site) => ms(median(site.nav[THROTTLED].warm)));
const coreStart = (site, rate) => (site.nav[rate].core.length ? ms(median(site.nav[rate].core)) : '');
row('the core\'s start (pap_start), cold', (site) => coreStart(site, 1));
row(`... at ${THROTTLED}x`, (site) => coreStart(site, THROTTLED));
row(`20 cards turning at ${THROTTLED}x: a frame`, (site) => site.board.turning
  ? `${site.board.turning.msPerFrame.toFixed(1)} ms (${(1000 / site.board.turning.msPerFrame).toFixed(0)} fps)` : '');
row('... main thread in a frame', (site) => site.board.turning ? `${site.board.turning.mainMs.toFixed(1)} ms` : '');
// Where the page tells, every measured frame; else the cards turning once they are over.
row('... frames with all of them turning', (site) => {
  const t = site.board.turning;
  if (!t) return '';
  return t.told ? `${t.allTurning} of ${t.frames} (fewest ${t.turningLeast})` : `${t.turningLeast} at the end`;
});
row('still board, main thread a frame', (site) => `${site.board.still.toFixed(2)} ms`);
row(`... at ${THROTTLED}x`, (site) => `${site.board.stillThrottled.toFixed(2)} ms`);
row('first visit, bytes sent', (site) => `${mb(site.bytes.raw)} (${site.bytes.requests} files)`);
row('... as a host that gzips sends', (site) => mb(site.bytes.gz));
row('... of them sharper pictures', (site) => `${(site.bytes.sharper || []).length}`);
row('... then the voices, when idle', (site) => `${mb(site.bytes.voices.gz)} (${site.bytes.voices.files} files)`);
row('... files sent twice', (site) => site.bytes.twice.length ? site.bytes.twice.join(' ') : 'none');
for (const site of all.filter((s) => !s.bare)) {
  const m = site.board.memory;
  console.log(`${site.name}: memory on level 100: JS heap ${mb(m.jsHeap)}, WebAssembly ${mb(m.wasmMemory)}, ` +
    `${m.picturePages} picture pages decoded ${mb(m.picturePixelBytes)}, ` +
    `${m.sharperPictures ?? 0} sharper pictures ${mb(m.sharperPixelBytes ?? 0)}; the whole site gzipped ` +
    `${mb(transferSizes(site.dir).total)} (the voices, the speech module and the sharp and large pictures apart)`);
  const sizes = transferSizes(site.dir);
  for (const [key, v] of [...sizes.voices].sort())
    console.log(`  voices ${key}: ${v.files} files, ${mb(v.sent)} (${(v.sent / v.files / 1024).toFixed(1)} KB a name)`);
  console.log(`  the speech module (speech/, loaded only to make a photo's name): ${mb(sizes.speech)}; ` +
    `sharp and large pictures, each fetched as it is first shown larger than its cell: ` +
    `${sizes.sharp.length} files, ${mb(sizes.sharp.reduce((sum, r) => sum + r.sent, 0))} and ` +
    `${sizes.large.length} files, ${mb(sizes.large.reduce((sum, r) => sum + r.sent, 0))}; ` +
    `the whole site on the server ${mb(sizes.site)}`);
  const offline = site.offline;
  if (!offline) console.log('  names offline after one visit: this build keeps no voices once idle');
  else console.log(`  names offline after one visit: ${offline.kept} of the ${offline.of} ${offline.language} names kept ` +
    `(${offline.format}) ${offline.seconds.toFixed(1)} s after the first frame; offline, ${offline.playable} of them decode to sound`);
}
rmSync(floor.dir, {recursive: true, force: true});
