// The page in a desktop browser: the mouse turns cards, the wheel zooms the
// large boards.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {command, desktop, openGame, sceneSounds, startBrowser, startSite} from './browser.mjs';

let browser, site, page;

before(async () => {
  site = await startSite();
  browser = await startBrowser(desktop);
  ({page} = await openGame(browser.context, site.url));
});

after(async () => {
  await browser?.close();
  await site?.close();
});

async function start(level) {
  await command(page, `start Level${level}`);
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name));
  return {state, board: board.path};
}

// First, before anything presses the page: only the keys have touched it.
test('a player on the keys alone hears the game: the first key makes the page\'s sounds', async () => {
  assert.deepEqual(await page.evaluate(() => window.peekapair.sounds()), {}, 'no sound before a key');
  await page.keyboard.press('ArrowRight');
  const sounds = await page.evaluate(() => window.peekapair.sounds());
  const named = sceneSounds();
  assert.deepEqual(Object.keys(sounds).sort(), [...named].sort());
});

test('a mouse click on a card turns it', async () => {
  const {board} = await start(1);
  const r = await page.evaluate((p) => window.peekapair.pageRect(p), `${board}/Card2`);
  await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await command(page, 'seconds 0.5');
  const card = (await command(page, 'state')).board.cards[2];
  assert.equal(card.shown, card.face);
});

test('the wheel zooms the board of level 51 in and out', async () => {
  const {state} = await start(51);
  await page.mouse.move(640, 400);
  await page.mouse.wheel(0, -100); // one notch away from the player: closer
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const closer = (await command(page, 'state')).camera.size;
  assert.ok(closer < state.camera.size, `${closer} < ${state.camera.size}`);
  await page.mouse.wheel(0, 200);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.ok((await command(page, 'state')).camera.size > closer);
});

test('the arrow keys move the focus ring and Enter presses what it is on', async () => {
  await command(page, 'reload');
  await command(page, 'frames 2');
  const next = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  // The first key shows the ring on the sound switch; Tab moves it on, past the
  // grown-ups' door and the players' choice, to Play.
  await page.keyboard.press('ArrowRight');
  await next();
  assert.equal((await command(page, 'state')).focus, 'Menu/MainMenu/Sound');
  for (const _ of [1, 2, 3]) {
    await page.keyboard.press('Tab');
    await next();
  }
  assert.equal((await command(page, 'state')).focus, 'Menu/MainMenu/Play');
  const ring = (await command(page, 'draw')).draw.find((item) => item.kind === 'ring');
  assert.equal(ring?.path, 'Menu/MainMenu/Play');
  await page.keyboard.press('Enter');
  await next();
  const screen = (await command(page, 'objects')).objects.find((o) => o.path === 'Menu/LevelSelect');
  assert.equal(screen.activeInHierarchy, true);
});
