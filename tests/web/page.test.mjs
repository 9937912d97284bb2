// The browser build in Debian's headless Chromium, as a phone held upright
// (touch, 390x844, three device pixels to a CSS pixel), turned sideways, and as
// a tablet: played by touch on the cards' page rectangles, its progress kept
// across a reload, the large boards pinched and dragged, its picture checked,
// and played again with the server gone, from the service worker's cache.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {command, openGame, sceneSounds, screenshotColours, startBrowser, startSite, tablet} from './browser.mjs';

let browser, site, page, messages;

before(async () => {
  site = await startSite();
  browser = await startBrowser();
  // The links the page opens are recorded, not followed (the machine has no network).
  await browser.context.addInitScript(() => {
    window.__opened = [];
    window.open = (...args) => { window.__opened.push(args); return null; };
    // The sounds the page starts, counted by their length in samples.
    window.__audio = {contexts: 0, started: []};
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        ++window.__audio.contexts;
      }
      createBufferSource() {
        const source = super.createBufferSource();
        const start = source.start.bind(source);
        source.start = (...args) => { window.__audio.started.push(source.buffer.length); return start(...args); };
        return source;
      }
    };
  });
  ({page, messages} = await openGame(browser.context, site.url));
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// Lets the page run its animation frames, so that input reaches the game.
async function animationFrames(count = 2) {
  await page.evaluate((n) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(n);
  }), count);
}

async function pageRect(path) {
  return page.evaluate((p) => window.peekapair.pageRect(p), path);
}

function centre(rect) {
  return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

async function tapObject(path) {
  const rect = await pageRect(path);
  assert.ok(rect, `${path} is on screen`);
  const at = centre(rect);
  await page.touchscreen.tap(at.x, at.y);
  await animationFrames();
}

// The cards' rectangle on the page: the board as the player sees it.
async function boardRect(boardPath, cards) {
  const rects = await Promise.all([...Array(cards).keys()].map((i) => pageRect(`${boardPath}/Card${i}`)));
  const left = Math.min(...rects.map((r) => r.x)), top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.width)), bottom = Math.max(...rects.map((r) => r.y + r.height));
  return {x: left, y: top, width: right - left, height: bottom - top};
}

function within(inner, outer) {
  return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.x + inner.width <= outer.x + outer.width + 0.5 &&
    inner.y + inner.height <= outer.y + outer.height + 0.5;
}

async function objects() {
  return (await command(page, 'objects')).objects;
}

async function startLevel(level) {
  await command(page, `start Level${level}`);
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  assert.equal(state.lastMode, `Level${level}`);
  const board = (await objects()).find((o) => o.path.endsWith('/' + state.board.name));
  return {state, boardPath: board.path};
}

// The cards of the board as dealt: their paths grouped by the picture they hide.
function pairsOf(state, boardPath) {
  const byFace = new Map();
  state.board.cards.forEach((card, i) => {
    byFace.set(card.face, [...(byFace.get(card.face) || []), `${boardPath}/Card${i}`]);
  });
  return [...byFace.values()];
}

// A two-finger gesture through the browser's own touch input: each finger from
// its start to its end in steps, the game's frames running between them.
async function touchGesture(fingers, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => fingers.map((f, id) => ({
    id, x: f.from.x + (f.to.x - f.from.x) * t, y: f.from.y + (f.to.y - f.from.y) * t,
  }));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
  await animationFrames();
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(i / steps)});
    await animationFrames();
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await animationFrames();
  await cdp.detach();
}

function assertColour(actual, expected, what) {
  const off = Math.max(...actual.map((v, i) => Math.abs(v - expected[i])));
  assert.ok(off <= 12, `${what}: ${actual} is not ${expected}`);
}

function hex(text) {
  return [1, 3, 5].map((i) => parseInt(text.slice(i, i + 2), 16));
}

// The canvas element: its size in device pixels and where it lies on the page.
async function canvasBox() {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const r = c.getBoundingClientRect();
    return {width: c.width, height: c.height, page: {x: r.x, y: r.y, width: r.width, height: r.height},
            transform: getComputedStyle(c).transform};
  });
}

test('the page starts on the main menu, upright in a portrait phone\'s window', async () => {
  const state = await command(page, 'state');
  assert.equal(state.menuActive, true);
  assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]), [390, 844, 3]);
  // The core lays the game out on its portrait canvas, 720 pixels across and as
  // tall as the phone's proportions make it (720 * 844 / 390 = 1558), which the
  // page shows upright over the whole window, a pixel for every device pixel.
  const {orientation, canvas: size} = await command(page, 'orientation');
  assert.equal(orientation, 'portrait');
  assert.deepEqual(size.map(Math.round), [720, 1558]);
  const canvas = await canvasBox();
  assert.equal(canvas.transform, 'none', 'the canvas is not turned');
  assert.deepEqual([canvas.width, canvas.height], [1170, 2532]);
  assert.equal(canvas.page.width, 390);
  assert.ok(Math.abs(canvas.page.height - 844) < 0.5, `${canvas.page.height}`);
  // Upright on the page: the title above the play button, the play button above the categories.
  const [title, play, category] = await Promise.all(['Menu/MainMenu/Title', 'Menu/MainMenu/Play',
    'Menu/MainMenu/Categories/Animals'].map(pageRect));
  assert.ok(title.y + title.height <= play.y && play.y + play.height <= category.y,
    JSON.stringify({title, play, category}));
});

test('the core starts from the scene prepared at build time, not from its JSON', async () => {
  const {log} = await command(page, 'log');
  assert.ok(log.includes('scene: read from its prepared form /assets/scene.prepared'), log.join('\n'));
  assert.deepEqual(log.filter((l) => l.includes('not used')), []);
});

test('sound starts with the first touch, and a turning card plays the synthesized turn', async () => {
  assert.deepEqual(await page.evaluate(() => window.__audio), {contexts: 0, started: []},
    'no sound before the player touches the page');
  const {boardPath} = await startLevel(1);
  await tapObject(`${boardPath}/Card0`);
  await command(page, 'seconds 0.5');
  const audio = await page.evaluate(() => window.__audio);
  assert.equal(audio.contexts, 1);
  assert.ok(audio.started.length >= 1 && audio.started.every((n) => n > 100), JSON.stringify(audio));
  await command(page, 'reload');
});

test('every sound the scene can name is made, and a miss and a tap on a locked level play theirs', async () => {
  const named = sceneSounds();
  const made = await page.evaluate(() => window.peekapair.sounds());
  assert.deepEqual(Object.keys(made).sort(), [...named].sort(), 'the page made every sound the scene names');
  for (const name of named) assert.ok(made[name] > 100, `${name}: ${made[name]} samples`);
  // Each sound started is told by its length in samples.
  assert.equal(new Set(Object.values(made)).size, named.length, JSON.stringify(made));
  const startedSince = async (count) => (await page.evaluate(() => window.__audio.started)).slice(count);
  const playedSince = async (count, name) => (await startedSince(count)).filter((n) => n === made[name]).length;
  const core = async (name) => (await command(page, 'state')).sounds[name] || 0;

  // A miss: a card of each pair of level 1, and the miss as they turn back.
  const {state, boardPath} = await startLevel(1);
  const [[first], [second]] = pairsOf(state, boardPath);
  const misses = await core('miss');
  let count = (await page.evaluate(() => window.__audio.started)).length;
  await tapObject(first);
  await command(page, 'seconds 0.3');
  await tapObject(second);
  await command(page, 'seconds 0.3');
  assert.equal(await playedSince(count, 'miss'), 0, 'not before the cards turn back');
  await command(page, 'seconds 0.6');
  assert.equal(await playedSince(count, 'miss'), 1, JSON.stringify(await startedSince(count)));
  assert.equal(await core('miss'), misses + 1);
  await command(page, 'reload');
  await command(page, 'frames 1');

  // A tap on a level still locked: the friendly knock, and no level starts.
  await command(page, 'click Menu/MainMenu/Play');
  await command(page, 'frames 1');
  const knocks = await core('locked');
  count = (await page.evaluate(() => window.__audio.started)).length;
  await tapObject('Menu/LevelSelect/Pages/Page1/Level4Button');
  await command(page, 'frames 2');
  assert.equal(await playedSince(count, 'locked'), 1, JSON.stringify(await startedSince(count)));
  assert.equal(await core('locked'), knocks + 1);
  assert.equal((await command(page, 'state')).lastMode, '');
  await command(page, 'reload');
});

test('level 1 is won by touch taps on the cards\' page rectangles', async () => {
  const {state, boardPath} = await startLevel(1);
  const pairs = pairsOf(state, boardPath);
  assert.equal(pairs.length, 2);
  const board = await boardRect(boardPath, 4);
  assert.ok(within(board, {x: 0, y: 0, width: 390, height: 844}), `the board ${JSON.stringify(board)} lies in the window`);
  assert.ok(board.height >= board.width - 0.5, 'the board stands upright as the phone does');
  for (const [first, second] of pairs) {
    await tapObject(first);
    await command(page, 'seconds 0.5');
    await tapObject(second);
    await command(page, 'seconds 1');
  }
  await command(page, 'seconds 3');
  assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
  const won = await command(page, 'state');
  assert.equal(won.matchsATM, won.matchsNeeded);
  assert.ok(won.board.cards.every((card) => card.shown === card.face), 'every card shows its face');
});

test('the win is still stored after a reload', async () => {
  await page.reload();
  await page.evaluate(() => window.peekapair.ready);
  assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
  const stored = await page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('peekapair');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const read = open.result.transaction('progress').objectStore('progress').get('Level1Button');
      read.onsuccess = () => { open.result.close(); done(read.result); };
      read.onerror = () => fail(read.error);
    };
  }));
  assert.equal(stored, 1);
});

test('the board\'s screenshot has its colours: card backs, the canvas, the game\'s bar at the window\'s top', async () => {
  const {boardPath} = await startLevel(1);
  await animationFrames(3);
  const cards = [0, 1, 2, 3].map((i) => `${boardPath}/Card${i}`);
  const rects = await Promise.all(cards.map(pageRect));
  // Near a card's edge its back's own colour shows (the paw prints sit in the middle).
  const backs = rects.map((r) => ({x: r.x + r.width * 0.5, y: r.y + r.height * 0.06}));
  const board = await pageRect(boardPath.split('/').slice(0, 1).join('/'));
  const box = (await canvasBox()).page;
  const canvasCorner = {x: box.x + 3, y: box.y + box.height / 2}; // the canvas's left margin, beside the board
  const bar = {x: 195, y: 4}; // the canvas covers the phone's window: its top is the game's bar, no letterbox
  const colours = await screenshotColours(page, [...backs, canvasCorner, bar]);
  assert.ok(board === null || board.width >= 0);
  const back = hex('#7FC8F8');
  colours.slice(0, 4).forEach((c, i) => assertColour(c, back, `the back of card ${i}`));
  assertColour(colours[4], [255, 248, 231], 'the canvas');
  assertColour(colours[5], hex('#FFE3B8'), 'the game\'s bar at the top of the window');
});

test('on level 51 two fingers pinch the camera\'s size and one finger drags it', async () => {
  const {state} = await startLevel(51);
  assert.equal(state.mainZoomEnabled, true);
  const size0 = state.camera.size;
  const board = await page.evaluate(() => ({x: innerWidth / 2, y: innerHeight / 2}));
  // Fingers moving apart zoom in: the camera shows less of the board.
  await touchGesture([
    {from: {x: board.x, y: board.y - 60}, to: {x: board.x, y: board.y - 160}},
    {from: {x: board.x, y: board.y + 60}, to: {x: board.x, y: board.y + 160}},
  ]);
  const pinched = (await command(page, 'state')).camera;
  assert.ok(pinched.size < size0 - 0.5, `the camera's size ${pinched.size} is smaller than ${size0}`);
  // The pinch zoomed the game, not the page; nothing scrolled.
  assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]), [1, 0, 0]);
  // One finger dragging moves the camera; it does not zoom.
  await touchGesture([{from: {x: board.x + 80, y: board.y}, to: {x: board.x - 40, y: board.y}}]);
  const dragged = (await command(page, 'state')).camera;
  assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX, scrollY,
    String(getSelection())]), [1, 0, 0, '']);
  assert.ok(Math.abs(dragged.x - pinched.x) + Math.abs(dragged.y - pinched.y) > 0.2,
    `the camera moved from ${JSON.stringify(pinched)} to ${JSON.stringify(dragged)}`);
  assert.equal(dragged.size, pinched.size);
});

test('the controls are at least 48 CSS pixels and the board lies whole in the window', async () => {
  // The phone upright and sideways, the tablet sideways and upright.
  for (const viewport of [{width: 390, height: 844}, {width: 844, height: 390}, tablet.viewport,
    {width: 768, height: 1024}]) {
    await page.setViewportSize(viewport);
    await animationFrames(2);
    await command(page, 'reload');
    const {boardPath} = await startLevel(1);
    await animationFrames(2);
    const shown = (await objects()).filter((o) => o.activeInHierarchy && o.components.includes('UiButton') &&
      o.button?.interactable);
    const controls = shown.filter((o) => !o.path.startsWith('Boards/'));
    assert.ok(controls.length > 0);
    for (const control of controls) {
      const rect = await pageRect(control.path);
      assert.ok(Math.min(rect.width, rect.height) >= 48,
        `${control.path} is ${rect.width}x${rect.height} CSS px at ${viewport.width}x${viewport.height}`);
    }
    const cards = shown.filter((o) => o.path.startsWith(boardPath + '/'));
    assert.equal(cards.length, 4);
    for (const card of cards) {
      const r = await pageRect(card.path);
      assert.ok(r.x >= 0 && r.y >= 0 && r.x + r.width <= viewport.width && r.y + r.height <= viewport.height,
        `${card.path} at ${JSON.stringify(r)} lies in ${viewport.width}x${viewport.height}`);
      assert.ok(r.width >= 0.15 * Math.min(viewport.width, viewport.height), 'the cards are as large as fits');
    }
  }
  await page.setViewportSize({width: 390, height: 844});
  await animationFrames(2);
});

test('turned sideways mid-level the page lays the game out in landscape, with the cards as they were', async () => {
  await command(page, 'reload');
  const {state, boardPath} = await startLevel(1);
  const [[first, second], [third, fourth]] = pairsOf(state, boardPath);
  await tapObject(first);
  await command(page, 'seconds 0.5');
  const upright = await boardRect(boardPath, 4);
  // The phone turns: the window becomes wide, and the page takes the landscape
  // canvas, 800 pixels high and as wide as the window's proportions (1731).
  await page.setViewportSize({width: 844, height: 390});
  await animationFrames(2);
  const {orientation, canvas: size} = await command(page, 'orientation');
  assert.equal(orientation, 'landscape');
  assert.deepEqual(size.map(Math.round), [1731, 800]);
  const canvas = await canvasBox();
  assert.equal(canvas.transform, 'none');
  assert.ok(Math.abs(canvas.page.width / canvas.page.height - 844 / 390) < 0.01, JSON.stringify(canvas.page));
  assert.ok(Math.abs(canvas.page.height - 390) < 0.5, 'as large as the window allows');
  const sideways = await boardRect(boardPath, 4);
  assert.ok(within(sideways, {x: 0, y: 0, width: 844, height: 390}), JSON.stringify(sideways));
  assert.notDeepEqual(sideways, upright);
  const turned = (await command(page, 'state')).board.cards;
  const index = (path) => Number(path.slice(path.lastIndexOf('Card') + 4));
  assert.equal(turned[index(first)].shown, turned[index(first)].face, 'the open card stays open');
  // And it still plays: the pair is made by taps on the cards where they lie now.
  await tapObject(second);
  await command(page, 'seconds 1');
  await tapObject(third);
  await command(page, 'seconds 0.5');
  await tapObject(fourth);
  await command(page, 'seconds 3');
  assert.equal((await command(page, 'state')).matchsATM, 2);
  await page.setViewportSize({width: 390, height: 844});
  await animationFrames(2);
  assert.equal((await command(page, 'orientation')).orientation, 'portrait');
});

const DIGITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];

test('a store link opens in a new tab without a way back, and only after the parental gate', async () => {
  await command(page, 'reload');
  await tapObject('Menu/MainMenu/GrownUps');
  await command(page, 'frames 2');
  const question = (await command(page, 'draw')).draw.find((d) => d.path === 'Menu/ParentalGate/Question');
  const digits = question.text.split(/[\s,:]+/).map((w) => DIGITS.indexOf(w)).filter((n) => n >= 0);
  assert.ok(digits.length >= 3, question.text);
  // The promotion's buttons are not there while the gate asks.
  assert.equal(await pageRect('Menu/Promotion/Tamboril'), null);
  const digitPaths = (await objects()).filter((o) => o.activeInHierarchy &&
    o.button?.bindings?.some((b) => b.method === 'Press')).map((o) => [o.button.bindings[0].arg, o.path]);
  for (const digit of digits) {
    await tapObject(new Map(digitPaths).get(String(digit)));
    await command(page, 'frames 2');
  }
  assert.deepEqual(await page.evaluate(() => window.__opened), []);
  // The promotion is one control of the grown-ups' screen the gate opens.
  await tapObject('Menu/GrownUpsCorner/Games');
  await tapObject('Menu/Promotion/Envelope');
  await command(page, 'seconds 3');
  await tapObject('Menu/Promotion/Tamboril');
  await command(page, 'frames 2');
  const opened = await page.evaluate(() => window.__opened);
  assert.equal(opened.length, 1, JSON.stringify(opened));
  const [url, target, features] = opened[0];
  assert.match(url, /^https:\/\/play\.google\.com\/store\/apps\/details\?id=/);
  assert.equal(target, '_blank');
  assert.match(features, /noopener/);
});

test('with the server gone after the first load, a reload still plays', async () => {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  });
  await site.close();
  site = null;
  await page.context().setOffline(true);
  await page.reload();
  await page.evaluate(() => window.peekapair.ready);
  const {boardPath} = await startLevel(1);
  await animationFrames(3);
  await tapObject(`${boardPath}/Card0`);
  await command(page, 'seconds 0.5');
  const state = await command(page, 'state');
  assert.equal(state.board.cards[0].shown, state.board.cards[0].face, 'the tapped card turned');
  const colours = await screenshotColours(page, [centre(await pageRect(`${boardPath}/Card1`))]);
  assert.notDeepEqual(colours[0], [46, 52, 74], 'the pictures came from the cache');
  await page.context().setOffline(false);
});

test('nothing went wrong in the page\'s console', () => {
  const errors = messages.filter((m) => m.type === 'error');
  assert.deepEqual(errors, []);
});
