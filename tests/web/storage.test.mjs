// Storage the browser refuses leaves the game playing in memory, saying so in
// its log; a new build's service worker replaces the old cache.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {execFileSync, spawn} from 'node:child_process';
import {test} from 'node:test';
import {chromium} from 'playwright-core';
import {chromiumPath, command, openGame, siteDir, startBrowser, startSite, winLevel, withGame} from './browser.mjs';
import {serve} from '../../tools/web/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

const winLevelOne = (page) => winLevel(page, 1);

// The number IndexedDB holds for key, or null.
function storedProgress(page, key) {
  return page.evaluate((k) => new Promise((done, fail) => {
    const open = indexedDB.open('peekapair');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const read = open.result.transaction('progress').objectStore('progress').get(k);
      read.onerror = () => fail(read.error);
      read.onsuccess = () => { open.result.close(); done(read.result ?? null); };
    };
  }), key);
}

test('without any storage the game plays on in memory and says so in its log', async () => {
  await withGame((context) => context.addInitScript(() => {
    const off = {get() { throw new DOMException('storage is off', 'SecurityError'); }};
    Object.defineProperty(window, 'localStorage', off);
    Object.defineProperty(window, 'indexedDB', off);
  }), async (page, messages) => {
    const log = (await command(page, 'log')).log.join('\n');
    assert.match(log, /progress: the browser's storage cannot be used \(storage is off\)/);
    await winLevelOne(page);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    assert.ok(messages.some((m) => /storage cannot be used/.test(m.text)), 'the line reaches the console too');
  });
});

test('where only local storage can be used, a full one keeps the win in memory, reports it once, and stores it when there is room again', async () => {
  await withGame((context) => context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('IndexedDB is off', 'SecurityError'); }});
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

test('a full IndexedDB keeps the win in memory, reports it once, and stores it when there is room again', async () => {
  await withGame((context) => context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    window.__full = true;
    IDBObjectStore.prototype.put = function (value, key) {
      if (window.__full && this.name === 'progress') throw new DOMException('the quota is used up', 'QuotaExceededError');
      return put.call(this, value, key);
    };
  }), async (page) => {
    await winLevelOne(page);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    const refusals = (await command(page, 'log')).log.filter((l) => /refused to store/.test(l));
    assert.equal(refusals.length, 1, refusals.join('\n'));
    assert.match(refusals[0], /the quota is used up/);
    assert.equal(await storedProgress(page, 'Level1Button'), null);
    await page.evaluate(() => { window.__full = false; });
    await page.evaluate(() => window.peekapair.progressSettled());
    assert.equal(await storedProgress(page, 'Level1Button'), 1);
    assert.ok((await command(page, 'log')).log.some((l) => /stores it again/.test(l)));
  });
});

test('progress an earlier version kept in local storage is carried over once and left as it is', async () => {
  await withGame((context) => context.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      indexedDB.deleteDatabase('peekapair');
      localStorage.setItem('peekapair.Level3Button', '1');
      localStorage.setItem('peekapair.Dog', '1');
      localStorage.setItem('someone else', 'theirs');
      location.reload();
    }
  }), async (page) => {
    assert.deepEqual(await command(page, 'prefs Level3Button'), {key: 'Level3Button', value: 1});
    await page.evaluate(() => window.peekapair.progressSettled());
    assert.equal(await storedProgress(page, 'Level3Button'), 1);
    assert.equal(await storedProgress(page, 'Dog'), 1);
    assert.equal(await storedProgress(page, 'someone else'), null);
    assert.equal(await page.evaluate(() => localStorage.getItem('peekapair.Level3Button')), '1', 'left as it is');
    // Once IndexedDB holds progress, local storage is not read again.
    await page.evaluate(() => localStorage.setItem('peekapair.Level4Button', '1'));
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    assert.deepEqual(await command(page, 'prefs Level3Button'), {key: 'Level3Button', value: 1});
    assert.deepEqual(await command(page, 'prefs Level4Button'), {key: 'Level4Button', value: 0});
  });
});

test('a damaged entry of IndexedDB is named in the log and reads 0; the others are kept', async () => {
  await withGame(async () => {}, async (page) => {
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('peekapair');
      open.onsuccess = () => {
        const write = open.result.transaction('progress', 'readwrite');
        write.objectStore('progress').put('lots', 'Level1Button');
        write.objectStore('progress').put(1, 'Level2Button');
        write.objectStore('progress').put(2.5, 'Level3Button');
        write.oncomplete = () => { open.result.close(); done(); };
        write.onerror = () => fail(write.error);
      };
    }));
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    const log = (await command(page, 'log')).log.join('\n');
    assert.match(log, /the stored entry Level1Button holds "lots", not a whole number/);
    assert.match(log, /the stored entry Level3Button holds "2.5", not a whole number/);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 0});
    assert.deepEqual(await command(page, 'prefs Level2Button'), {key: 'Level2Button', value: 1});
  });
});

// Chromium started by hand, so that its process can be killed outright: a
// profile of the test's own, driven over the DevTools protocol. It has a process
// group of its own, so that a kill takes all its processes at once, as a crash of
// the whole browser would. Its sandbox stays on but for root, and where the
// system gives it none (a chroot, where no user namespace can be made); the page
// tests that playwright-core starts always run without one.
function startChromium(profile, sandbox) {
  const child = spawn(chromiumPath(), ['--headless=new', ...(sandbox ? [] : ['--no-sandbox']), '--disable-gpu',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'],
  {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  const endpoint = new Promise((done, fail) => {
    let said = '';
    const timer = setTimeout(() => fail(new Error('chromium did not open its DevTools port: ' + said)), 20000);
    child.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(said);
      if (found) {
        clearTimeout(timer);
        done(found[1]);
      }
    });
    child.on('exit', () => {
      clearTimeout(timer);
      fail(Object.assign(new Error('chromium ended: ' + said), {noSandbox: /No usable sandbox/.test(said)}));
    });
  });
  return {child, endpoint};
}

async function killableBrowser(profile) {
  let started = startChromium(profile, process.getuid?.() !== 0);
  const endpoint = await started.endpoint.catch((e) => {
    if (!e.noSandbox) throw e;
    started = startChromium(profile, false);
    return started.endpoint;
  });
  const {child} = started;
  const browser = await chromium.connectOverCDP(endpoint);
  const gone = new Promise((done) => child.on('exit', done));
  const kill = async () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // the whole group has ended already
    }
    await gone;
  };
  return {child, context: browser.contexts()[0], browser, kill};
}

test('a browser killed right after the last pair keeps the win', async () => {
  const site = await startSite();
  const profile = mkdtempSync(join(tmpdir(), 'peekapair-chromium-'));
  let first;
  try {
    first = await killableBrowser(profile);
    const {page} = await openGame(first.context, site.url);
    await command(page, 'start Level1');
    await command(page, 'frames 2');
    const state = await command(page, 'state');
    const pairs = [];
    for (let i = 0; i < state.board.cards.length; ++i)
      for (let j = i + 1; j < state.board.cards.length; ++j)
        if (state.board.cards[i].face === state.board.cards[j].face) pairs.push([i, j]);
    for (const [i, j] of pairs) {
      await command(page, `card ${i}`);
      await command(page, 'seconds 0.5');
      await command(page, `card ${j}`);
      if (pairs.at(-1)[1] !== j) await command(page, 'seconds 1');
    }
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    await page.evaluate(() => window.peekapair.progressSettled());
    await first.kill();

    const second = await killableBrowser(profile);
    try {
      const reopened = await openGame(second.context, site.url);
      assert.deepEqual(await command(reopened.page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    } finally {
      await second.browser.close();
      await second.kill();
    }
  } finally {
    await first?.kill();
    await site.close();
    rmSync(profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 200});
  }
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
