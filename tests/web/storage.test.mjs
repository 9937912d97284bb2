// Storage the browser refuses leaves the game playing in memory, saying so in
// its log; a new build's service worker replaces the old cache.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {execFileSync} from 'node:child_process';
import {test} from 'node:test';
import {command, openGame, siteDir, startBrowser, startSite, withGame} from './browser.mjs';
import {serve} from '../../tools/web/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

async function winLevelOne(page) {
  await command(page, 'start Level1');
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  for (let i = 0; i < state.board.cards.length; ++i)
    for (let j = i + 1; j < state.board.cards.length; ++j)
      if (state.board.cards[i].face === state.board.cards[j].face) {
        await command(page, `card ${i}`);
        await command(page, 'seconds 0.5');
        await command(page, `card ${j}`);
        await command(page, 'seconds 1');
      }
  await command(page, 'seconds 3');
}

test('without local storage the game plays on in memory and says so in its log', async () => {
  await withGame((context) => context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('storage is off', 'SecurityError'); }});
  }), async (page, messages) => {
    const log = (await command(page, 'log')).log.join('\n');
    assert.match(log, /progress: the browser's storage cannot be used \(storage is off\)/);
    await winLevelOne(page);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    assert.ok(messages.some((m) => /storage cannot be used/.test(m.text)), 'the line reaches the console too');
  });
});

test('a full storage keeps the win in memory, reports it once, and stores it when there is room again', async () => {
  await withGame((context) => context.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    window.__full = true;
    Storage.prototype.setItem = function (key, value) {
      if (window.__full) throw new DOMException('the quota is used up', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  }), async (page) => {
    await winLevelOne(page);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    const refusals = (await command(page, 'log')).log.filter((l) => /refused to store/.test(l));
    assert.equal(refusals.length, 1, refusals.join('\n'));
    assert.match(refusals[0], /the quota is used up/);
    await page.evaluate(() => { window.__full = false; });
    await command(page, 'frames 1');
    assert.equal(await page.evaluate(() => localStorage.getItem('peekapair.Level1Button')), '1');
  });
});

test('a damaged stored value is named in the log and reads 0; the others are kept', async () => {
  await withGame((context) => context.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('peekapair.Level1Button', 'lots');
      localStorage.setItem('peekapair.Level2Button', '1');
      location.reload();
    }
  }), async (page) => {
    const log = (await command(page, 'log')).log.join('\n');
    assert.match(log, /peekapair\.Level1Button holds "lots", not a whole number/);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 0});
    assert.deepEqual(await command(page, 'prefs Level2Button'), {key: 'Level2Button', value: 1});
  });
});

test('a new build of the site replaces the old cache', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'peekapair-site-'));
  cpSync(siteDir, copy, {recursive: true});
  const server = await serve(copy, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await startBrowser();
  const cacheNames = (page) => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return (await caches.keys()).filter((name) => name.startsWith('peekapair-'));
  });
  try {
    const {page} = await openGame(browser.context, url);
    const before = await cacheNames(page);
    assert.equal(before.length, 1, JSON.stringify(before));
    // The next build: one more file, so another version.
    writeFileSync(join(copy, 'notes.txt'), 'a new build\n');
    execFileSync(process.execPath, [join(root, 'tools/web/finish-site.mjs'), join(root, 'src/frontend/web/site'), copy]);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new worker fills its cache and, taking over, removes the old one.
    const deadline = Date.now() + 20000;
    let names = before;
    while (Date.now() < deadline && (names.length !== 1 || names[0] === before[0])) {
      await page.waitForTimeout(100);
      names = await cacheNames(page);
    }
    assert.equal(await page.evaluate((name) => caches.open(name).then((c) => c.match('notes.txt'))
      .then((r) => r ? r.text() : null), names[0]), 'a new build\n');
    const after = await cacheNames(page);
    assert.equal(after.length, 1, JSON.stringify(after));
    assert.notEqual(after[0], before[0]);
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
  } finally {
    await browser.close();
    server.closeAllConnections?.();
    server.close();
    rmSync(copy, {recursive: true, force: true});
  }
});
