// The browser build's figures, measured in Debian's headless Chromium against
// the site served on 127.0.0.1 (run `make web` first):
//   node bench/web/web_figures.mjs [SITE_DIR]
// - the whole site's transfer size, each file gzipped as a server would send it
//   (the first load; the voices, kept once the game is idle, apart, by language
//   and format; the large pictures, fetched as each is first shown large, apart);
// - navigation to the first drawn frame, with nothing cached and from the
//   service worker's cache (median of several loads);
// - the names said offline after one visit: when the service worker has kept
//   every voice of the language, and how many of them play with the network off;
// - CPU per frame on the page's main thread (the core's logic and the canvas's
//   drawing) while 20 cards of level 100 turn, as a phone with touch;
// - the page's memory: JS heap, the core's WebAssembly memory, the picture pages
//   decoded, and the renderer process's resident memory.
// It reports and never fails on a figure.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join, relative} from 'node:path';
import {gzipSync} from 'node:zlib';
import {chromium} from 'playwright-core';
import {chromiumPath, phone, siteDir, startSite} from '../../tests/web/browser.mjs';

const site = process.argv[2] || siteDir;
const loads = 7;

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

function transferSizes() {
  const rows = filesUnder(site).map((file) => {
    const bytes = readFileSync(file);
    return {file: relative(site, file), raw: bytes.length, sent: Math.min(bytes.length, gzipSync(bytes, {level: 9}).length)};
  }).sort((a, b) => b.sent - a.sent);
  return {rows, total: rows.reduce((sum, r) => sum + r.sent, 0)};
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1048576).toFixed(2) + ' MB';

async function firstFrame(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.peekapair.ready);
  return page.evaluate(() => performance.getEntriesByName('peekapair-first-frame')[0].startTime);
}

async function navigationTimes(browser, url) {
  const cold = [], warm = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    cold.push(await firstFrame(page, url));
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
    });
    warm.push(await firstFrame(page, url));
    await context.close();
  }
  return {cold: median(cold), warm: median(warm)};
}

// One visit online: how long after the first frame the worker has kept every
// voice of the language; then, the network off, how many of them decode.
async function voicesAfterOneVisit(browser, url) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.peekapair.ready);
    await page.waitForFunction(() => {
      const kept = window.peekapair.voices().kept;
      return kept && kept.kept === kept.of;
    }, null, {timeout: 120000});
    const kept = await page.evaluate(() => ({...window.peekapair.voices().kept,
      seconds: (performance.now() - performance.getEntriesByName('peekapair-first-frame')[0].startTime) / 1000}));
    await context.setOffline(true);
    const names = readFileSync(join(site, 'voices', kept.language, 'voices.txt'), 'utf8').split('\n').filter(Boolean)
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

// Main-thread time per animation frame while 20 cards of level 100 are turning.
// CPU seconds used so far by the browser's processes: it and all below it.
function browserCpuSeconds(browserPid) {
  if (!browserPid) return 0;
  const stat = (pid) => readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = (pid) => stat(pid).slice(stat(pid).lastIndexOf(')') + 2).split(' ');
  const parentOf = (pid) => Number(fields(pid)[1]);
  let ticks = 0;
  for (const pid of processIds()) {
    try {
      let p = pid, ours = false;
      for (let hops = 0; p > 1 && hops < 8 && !ours; ++hops, p = parentOf(p)) ours = p === browserPid;
      if (!ours) continue;
      const f = fields(pid);
      ticks += Number(f[11]) + Number(f[12]); // utime, stime
    } catch {
      // the process ended meanwhile
    }
  }
  return ticks / 100; // USER_HZ
}

async function cpuPerFrame(page, browserPid) {
  await command(page, 'start Level100');
  await command(page, 'frames 2');
  const board = (await command(page, 'objects')).objects.find((o) => /\/Level100Mode$/.test(o.path)).path;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  // Twenty of the cards in view (the board of level 100 opens zoomed in).
  const inView = (await command(page, 'draw')).draw.map((d) => d.path)
    .filter((path) => path && path.startsWith(board + '/Card')).slice(0, 20);
  const flipTwenty = async () => {
    for (const card of inView) await command(page, `call ${card}|CustomButton|FlipCard`);
  };
  const animationFrames = (count) => page.evaluate((n) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(n);
  }), count);
  let busy = 0, all = 0, frames = 0;
  for (let round = 0; round < 8; ++round) {
    await flipTwenty();
    const before = await taskSeconds();
    const allBefore = browserCpuSeconds(browserPid);
    await animationFrames(12); // a turn to the face takes 15 frames
    busy += (await taskSeconds()) - before;
    all += browserCpuSeconds(browserPid) - allBefore;
    frames += 12;
    await command(page, 'seconds 2'); // every card at rest again
  }
  // How many were turning in such a frame.
  await flipTwenty();
  let turning = 0;
  for (let frame = 0; frame < 6; ++frame) {
    await command(page, 'frames 1');
    const drawn = (await command(page, 'draw')).draw;
    turning = Math.max(turning, drawn.filter((d) => d.kind === 'picture' && d.scaleX < 0.99).length);
  }
  await cdp.detach();
  return {msPerFrame: (busy * 1000) / frames, allMsPerFrame: (all * 1000) / frames, frames, turning};
}

function processIds() {
  return new Set(readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map(Number));
}

// Resident memory of the renderer processes that descend from the browser's own.
function rendererResident(browserPid) {
  const parentOf = (pid) => Number(/PPid:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  const descends = (pid) => {
    for (let hops = 0; pid > 1 && hops < 8; ++hops, pid = parentOf(pid)) if (pid === browserPid) return true;
    return false;
  };
  let total = 0;
  for (const pid of processIds()) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer') || !descends(pid)) continue;
      total += Number(/RssAnon:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

async function memory(page, browserPid) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  const stats = await page.evaluate(() => window.peekapair.stats());
  return {jsHeap: heap.usedSize, ...stats, renderer: rendererResident(browserPid)};
}

const isVoice = (file) => file.startsWith('voices/');
const isSpeech = (file) => file.startsWith('speech/'); // loaded only to make a photo's name
const isLarge = (file) => file.startsWith('pictures/large/');
const {rows: allRows} = transferSizes();
const rows = allRows.filter((r) => !isVoice(r.file) && !isSpeech(r.file) && !isLarge(r.file));
const total = rows.reduce((sum, r) => sum + r.sent, 0);
console.log('Transfer size, each file gzipped (-9) where that makes it smaller:');
for (const r of rows) console.log(`  ${r.file.padEnd(28)} ${String(r.raw).padStart(9)} B raw ${String(r.sent).padStart(9)} B sent`);
console.log(`  whole site, as the first load fetches it: ${mb(total)} (goal under 1.5 MB)`);
const largeRows = allRows.filter((r) => isLarge(r.file));
console.log(`  large pictures, each fetched as it is first shown large: ${largeRows.length} files, ` +
  `${mb(largeRows.reduce((sum, r) => sum + r.sent, 0))}`);
// The voices come apart from the first load: once the game is idle the worker
// keeps those of the language in use, in the one format the browser plays
// (Ogg Opus, else MP3).
const voiceRows = allRows.filter((r) => isVoice(r.file) && /\.(opus|mp3)$/.test(r.file));
const byLanguage = new Map(); // "en opus" -> {files, sent}
for (const r of voiceRows) {
  const key = `${r.file.split('/')[1]} ${r.file.split('.').pop()}`;
  const sum = byLanguage.get(key) || {files: 0, sent: 0};
  byLanguage.set(key, {files: sum.files + 1, sent: sum.sent + r.sent});
}
for (const [key, sum] of [...byLanguage].sort())
  console.log(`  voices ${key}: ${sum.files} files, ${mb(sum.sent)} (${(sum.sent / sum.files / 1024).toFixed(1)} KB a name)`);
const largest = (format) => Math.max(...[...byLanguage].filter(([k]) => k.endsWith(format)).map(([, s]) => s.sent));
const sitesize = allRows.reduce((sum, r) => sum + r.sent, 0);
console.log(`  all voices: ${mb(voiceRows.reduce((sum, r) => sum + r.sent, 0))} (Ogg Opus ` +
  `${mb(voiceRows.filter((r) => r.file.endsWith('.opus')).reduce((sum, r) => sum + r.sent, 0))}, MP3 ` +
  `${mb(voiceRows.filter((r) => r.file.endsWith('.mp3')).reduce((sum, r) => sum + r.sent, 0))}); the whole site on the ` +
  `server ${mb(sitesize)}; a browser after one visit holds the first load and one language's voices: ` +
  `${mb(total + largest('opus'))} with Ogg Opus, ${mb(total + largest('mp3'))} with MP3`);
const speechRows = allRows.filter((r) => isSpeech(r.file));
console.log(`  the speech module that says the family's photos' names (speech/, loaded only to make one): ` +
  `${mb(speechRows.reduce((sum, r) => sum + r.sent, 0))} (${speechRows.map((r) => `${r.file} ${r.sent} B`).join(', ')})`);
// The first frame needs the page, the core and the scene's own pictures; each
// category's pictures come when it is first shown (the service worker still
// keeps them all).
const firstFrameBytes = rows.filter((r) => !/^pictures\/.*\.webp$/.test(r.file) || r.file === 'pictures/icons.webp')
  .filter((r) => !/^icons\//.test(r.file)).reduce((sum, r) => sum + r.sent, 0);
console.log(`  of which the first frame needs ${mb(firstFrameBytes)}`);

const server = await startSite();
const options = {
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
};
const launch = () => chromium.launch(options);
try {
  const browser = await launch();
  try {
    const nav = await navigationTimes(browser, server.url);
    console.log(`Navigation to the first drawn frame (median of ${loads}): ${nav.cold.toFixed(0)} ms with nothing cached, ` +
      `${nav.warm.toFixed(0)} ms from the service worker's cache (goal under 300 ms)`);
    const offline = await voicesAfterOneVisit(browser, server.url);
    console.log(`Names offline after one visit: ${offline.kept} of the ${offline.of} ${offline.language} names kept ` +
      `(${offline.format}) ${(offline.seconds).toFixed(1)} s after the first frame; offline, ` +
      `${offline.playable} of them decode to sound`);
  } finally {
    await browser.close();
  }

  // A browser of its own, whose process is known, so that its renderer is this page's alone.
  const server2 = await chromium.launchServer(options);
  const second = await chromium.connect(server2.wsEndpoint());
  try {
    const context = await second.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => window.peekapair.ready);
    const cpu = await cpuPerFrame(page, server2.process().pid);
    console.log(`CPU per frame on level 100 with ${cpu.turning} cards turning: ${cpu.msPerFrame.toFixed(2)} ms ` +
      `on the page's main thread, ${cpu.allMsPerFrame.toFixed(1)} ms in all the browser's processes together, ` +
      `over ${cpu.frames} frames at 390x844, 3 device pixels each (goal under 4 ms)`);
    const m = await memory(page, server2.process().pid);
    console.log(`Memory on level 100: JS heap ${mb(m.jsHeap)}, WebAssembly ${mb(m.wasmMemory)}, ` +
      `${m.picturePages} picture pages decoded ${mb(m.picturePixelBytes)}; together ` +
      `${mb(m.jsHeap + m.wasmMemory + m.picturePixelBytes)} (goal under 64 MB); ` +
      `the renderer process${"'"}s own resident memory (RssAnon) ${mb(m.renderer)}`);
  } finally {
    await second.close();
    await server2.close();
  }
} finally {
  await server.close();
}
