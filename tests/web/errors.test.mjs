// A browser that cannot play the game, or a load that fails, gets a page that
// says so, never a blank one.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {startBrowser, startSite} from './browser.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(async () => {
  await site?.close();
});

// Opens the page in a fresh browser, prepared by prepare(page); returns what the
// problem page shows (null while it is hidden) and how window.peekapair.ready ended.
async function openBroken(prepare) {
  const browser = await startBrowser();
  try {
    const page = browser.context.pages()[0];
    await prepare(page);
    await page.goto(site.url);
    const ready = await page.evaluate(() => window.peekapair.ready.then(() => 'started', (e) => e.message));
    const shown = await page.evaluate(() => {
      const problem = document.getElementById('problem');
      return getComputedStyle(problem).display === 'none' ? null : problem.innerText;
    });
    return {ready, shown};
  } finally {
    await browser.close();
  }
}

test('without WebAssembly the page says the browser cannot run the game', async () => {
  const {ready, shown} = await openBroken((page) => page.addInitScript(() => { delete window.WebAssembly; }));
  assert.match(shown, /cannot start/);
  assert.match(shown, /WebAssembly/);
  assert.match(ready, /WebAssembly/);
});

test('a core that fails to load shows why and offers to try again', async () => {
  const {ready, shown} = await openBroken((page) => page.route('**/peekapair.wasm', (route) => route.abort()));
  assert.match(shown, /could not be loaded/);
  assert.match(shown, /Try again/);
  assert.notEqual(ready, 'started');
});

test('a missing picture index shows the problem page too', async () => {
  const {shown} = await openBroken((page) => page.route('**/pictures/atlas.json',
    (route) => route.fulfill({status: 404, body: 'not found'})));
  assert.match(shown, /atlas\.json: HTTP 404/);
});
