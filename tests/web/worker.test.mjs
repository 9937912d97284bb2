// The service worker keeps the site with each file sent once: on a first visit
// it takes what the page has just fetched from the browser's cache rather than
// fetching it again, and a copy an older build left in that cache is fetched
// anew rather than kept under the new build's name; a phone's first visit sends
// under 0.85 MB as a host that gzips sends it (the voices, kept once the game
// is idle, apart).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';
import {openGame, phone, siteDir, startBrowser, startSite} from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// The files the worker keeps, as its build wrote them into it; the page itself
// ('./') is index.html.
function keptFiles(dir) {
  const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  return JSON.parse(/const FILES = (\[.*?\]);/.exec(worker)[1]).map((file) => (file === './' ? 'index.html' : file));
}

// Waits until the worker of this build controls the page and has kept every file.
async function workerFilled(page, files) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const kept = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = (await caches.keys()).filter((name) => name.startsWith('peekapair-'));
      return {active: !!registration.active, names};
    });
    if (kept.active && kept.names.length === 1) {
      // Every file of the first load (the page also as index.html); the large
      // pictures the first screen showed are kept beside them.
      const paths = await page.evaluate((name) => caches.open(name).then((c) => c.keys())
        .then((keys) => keys.map((r) => new URL(r.url).pathname.slice(1) || 'index.html')), kept.names[0]);
      if (files.every((file) => paths.includes(file))) return kept.names[0];
    }
    assert.ok(Date.now() < deadline, 'the worker kept the site within 20 s: ' + JSON.stringify(kept));
    await page.waitForTimeout(100);
  }
}

// What the site sends, by file: to the page (and the browser for it) and to the worker.
function countingSite(dir) {
  const sent = new Map(), toPage = new Map(), toWorker = new Map();
  const count = (map, file) => map.set(file, (map.get(file) || 0) + 1);
  const served = (file, bytes, request) => {
    count(sent, file);
    count(/\/sw\.js$/.test(request.headers.referer || '') ? toWorker : toPage, file);
  };
  return {sent, toPage, toWorker, start: () => startSite(dir, served)};
}

test('a first visit sends each file of the site once, to the page and the worker together', async () => {
  const files = keptFiles(siteDir);
  const {sent, toPage, toWorker, start} = countingSite(siteDir);
  const site = await start();
  const browser = await startBrowser();
  try {
    const {page} = await openGame(browser.context, site.url);
    await workerFilled(page, files);
    // The browser asks for the tab's icon of its own accord, twice, and on its own
    // schedule (before or after the worker has kept it); the page's own files are sent once.
    const icons = await page.evaluate(() => [...document.querySelectorAll('link[rel~="icon"]')]
      .map((link) => link.getAttribute('href')));
    const again = [...toWorker.keys()].filter((file) => toPage.has(file) && !icons.includes(file));
    assert.deepEqual(again, [], 'files the worker fetched again after the page');
    const twice = [...toWorker].filter(([, times]) => times > 1);
    assert.deepEqual(twice, [], 'files the worker fetched twice');
    const pageTwice = [...toPage].filter(([file, times]) => times > 1 && !icons.includes(file));
    assert.deepEqual(pageTwice, [], 'files sent to the page twice');
    const unsent = files.filter((file) => !sent.has(file));
    assert.deepEqual(unsent, [], 'files kept but never sent');
  } finally {
    await browser.close();
    await site.close();
  }
});

// What a host that gzips sends of a file: the smaller of it and its gzip.
const gzippedSize = (file) => {
  const bytes = readFileSync(join(siteDir, file));
  return Math.min(bytes.length, gzipSync(bytes, {level: 9}).length);
};

test('a phone\'s first visit sends under 0.85 MB as a host that gzips sends it, the voices apart', async () => {
  const files = keptFiles(siteDir);
  const {sent, start} = countingSite(siteDir);
  const site = await start();
  const browser = await startBrowser(phone);
  try {
    const {page} = await openGame(browser.context, site.url);
    await workerFilled(page, files);
    // Until nothing more is sent for a second and a half: the first screen's
    // sharper pictures too.
    for (let quiet = 0, count = -1; quiet < 15; ++quiet) {
      const now = [...sent.values()].reduce((a, b) => a + b, 0);
      if (now !== count) [count, quiet] = [now, 0];
      await page.waitForTimeout(100);
    }
    const pictures = [...sent.keys()].filter((file) => /^pictures\/.+\.webp$/.test(file));
    assert.ok(pictures.includes('pictures/home.webp'), 'every category\'s atlas page is kept: ' + pictures.join(' '));
    const bytes = [...sent].filter(([file]) => !file.startsWith('voices/'))
      .reduce((sum, [file, times]) => sum + times * gzippedSize(file), 0);
    const sharper = pictures.filter((file) => /^pictures\/(sharp|large)\//.test(file));
    console.log(`first visit on a phone: ${(bytes / 1048576).toFixed(3)} MB gzipped, ${sharper.length} sharper pictures ` +
      `(${sharper.join(' ')})`);
    assert.ok(bytes < 0.85 * 1048576, `the first visit sends ${(bytes / 1048576).toFixed(3)} MB`);
  } finally {
    await browser.close();
    await site.close();
  }
});

test('a file an older build left in the browser\'s cache is fetched anew, not kept as the new one', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'peekapair-site-'));
  cpSync(siteDir, copy, {recursive: true});
  const {sent, start} = countingSite(copy);
  const site = await start();
  const browser = await startBrowser();
  try {
    const {page} = await openGame(browser.context, site.url);
    const first = await workerFilled(page, keptFiles(copy));
    // The next build changes a file the page fetched (and the browser's cache holds).
    appendFileSync(join(copy, 'pictures/atlas.json'), '\n\n');
    execFileSync(process.execPath, [join(root, 'tools/web/finish-site.mjs'), join(root, 'src/frontend/web/site'), copy]);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const deadline = Date.now() + 20000;
    let names = [first];
    while (Date.now() < deadline && (names.length !== 1 || names[0] === first)) {
      await page.waitForTimeout(100);
      names = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('peekapair-')));
    }
    assert.notEqual(names[0], first, 'the new build took over');
    const kept = await page.evaluate((name) => caches.open(name).then((c) => c.match('pictures/atlas.json'))
      .then((r) => r.text()), names[0]);
    assert.equal(kept, readFileSync(join(copy, 'pictures/atlas.json'), 'utf8'));
    assert.equal(sent.get('pictures/atlas.json'), 2, 'sent once for each build');
    assert.equal(sent.get('peekapair.wasm'), 1, 'what did not change is not sent again');
  } finally {
    await browser.close();
    await site.close();
    rmSync(copy, {recursive: true, force: true});
  }
});
