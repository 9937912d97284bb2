// The page's input in Debian's headless Chromium, as a phone held upright
// (touch, 390x844, three device pixels to a CSS pixel): a child's tap that
// slides still turns its card and presses its button; only on a big board,
// whose camera pans, does a slide past the drag distance pan and turn nothing;
// and a game controller (the page's navigator.getGamepads made up by the test)
// moves the focus and presses as on the desktop.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {animationFrames, closeGame, command, openOneGame} from './browser.mjs';

let game, page;

before(async () => {
  // The pads the test plugs in: what navigator.getGamepads answers, as a browser's.
  game = await openOneGame(undefined, (context) => context.addInitScript(() => {
    window.__pads = [];
    Object.defineProperty(navigator, 'getGamepads', {value: () => window.__pads, configurable: true});
  }));
  ({page} = game);
});

after(() => closeGame(game));

async function pageRect(path) {
  const rect = await page.evaluate((p) => window.peekapair.pageRect(p), path);
  assert.ok(rect, `${path} is on screen`);
  return rect;
}

function centre(rect) {
  return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

// One finger through the browser's own touch input, down at from, sliding by
// (dx, dy) CSS pixels in a few steps with the game's frames between, and lifted.
async function slide(from, dx, dy, steps = 4) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => [{id: 1, x: from.x + dx * t, y: from.y + dy * t}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
  await animationFrames(page);
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(i / steps)});
    await animationFrames(page);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await animationFrames(page);
  await cdp.detach();
}

// A slide across the middle of an object, from half the way before it to half the way past.
async function slideAcross(path, dx, dy) {
  const c = centre(await pageRect(path));
  await slide({x: c.x - dx / 2, y: c.y - dy / 2}, dx, dy);
}

async function activeInHierarchy(path) {
  const [object] = (await command(page, `objects ${path}`)).objects;
  return object.activeInHierarchy;
}

// Slides of up to 30 CSS pixels every way.
const SLIDES = [[0, 0], [4, -3], [7, 0], [0, -10], [-20, 0], [21, 21], [0, 30], [30, 0]];

test('a tap that slides up to 30 CSS pixels turns the card of level 1 it began on', async () => {
  for (const [dx, dy] of SLIDES) {
    await command(page, 'start Level1');
    await command(page, 'frames 2');
    await slideAcross('Boards/Easy/Level1Mode/Card0', dx, dy);
    await command(page, 'frames 30');
    const card = (await command(page, 'state')).board.cards[0];
    assert.equal(card.sideC, false, `a slide of ${dx}, ${dy} turned the card: ${JSON.stringify(card)}`);
  }
});

test('a tap that slides up to 30 CSS pixels presses the menu\'s buttons', async () => {
  for (const [dx, dy] of SLIDES) {
    await command(page, 'reload');
    await animationFrames(page);
    await slideAcross('Menu/MainMenu/Play', dx, dy);
    assert.ok(await activeInHierarchy('Menu/LevelSelect'), `a slide of ${dx}, ${dy} on Play opened the levels`);
    const firstPage = await activeInHierarchy('Menu/LevelSelect/Pages/Page1');
    await slideAcross('Menu/LevelSelect/NextPage', dx, dy);
    assert.notEqual(await activeInHierarchy('Menu/LevelSelect/Pages/Page1'), firstPage,
      `a slide of ${dx}, ${dy} on the page turner turned the page`);
  }
});

test('on level 51 a slide past the drag distance pans and turns nothing; a shorter one turns its card', async () => {
  // 3 mm on a phone's glass, where a CSS pixel is 1/160 inch: 19 CSS pixels.
  for (const {dx, dy, drag} of [{dx: 0, dy: 0, drag: false}, {dx: 12, dy: 0, drag: false},
    {dx: 0, dy: -24, drag: true}, {dx: 30, dy: 0, drag: true}]) {
    await command(page, 'start Level51');
    await command(page, 'frames 2');
    const before = await command(page, 'state');
    // The card nearest the middle of the window: the big board reaches past its edges.
    const middle = await page.evaluate(() => ({x: innerWidth / 2, y: innerHeight / 2}));
    let nearest = null;
    for (let i = 0; i < before.board.cards.length; ++i) {
      const rect = await page.evaluate((p) => window.peekapair.pageRect(p), `Boards/Medium/Level51Mode/Card${i}`);
      if (!rect) continue;
      const c = centre(rect);
      const away = Math.hypot(c.x - middle.x, c.y - middle.y);
      if (!nearest || away < nearest.away) nearest = {c, away};
    }
    await slide(nearest.c, dx, dy);
    await command(page, 'frames 30');
    const after = await command(page, 'state');
    const moved = Math.hypot(after.camera.x - before.camera.x, after.camera.y - before.camera.y);
    const turned = after.board.cards.filter((card) => !card.sideC).length;
    const what = `a slide of ${dx}, ${dy}: the camera moved ${moved}, ${turned} cards turned`;
    assert.equal(moved > 1e-4, drag, what);
    assert.equal(turned, drag ? 0 : 1, what);
  }
});

// A standard pad with the given buttons held and its left stick leaning.
function pad(pressed = [], axes = [0, 0], mapping = 'standard') {
  return {id: 'Test pad', index: 0, connected: true, mapping, axes: [...axes, 0, 0],
          buttons: [...Array(17).keys()].map((i) => ({pressed: pressed.includes(i), value: pressed.includes(i) ? 1 : 0}))};
}

async function plug(...pads) {
  await page.evaluate((p) => { window.__pads = p; }, pads);
  await animationFrames(page, 3);
}

async function focus() {
  return (await command(page, 'state')).focus;
}

const DPAD_DOWN = 13, DPAD_RIGHT = 15, BUTTON_A = 0, BUTTON_B = 1;

test('a game controller\'s pad, stick and buttons move the focus and press, as on the desktop', async () => {
  await command(page, 'reload');
  await plug(pad());
  assert.equal(await focus(), null);
  // The first press shows the focus, at the top of the menu, and presses nothing.
  await plug(pad([DPAD_DOWN]));
  await plug(pad());
  const first = await focus();
  assert.ok(first, 'the pad showed the focus');
  // Held, a button is one press; let go and pressed again, another.
  await plug(pad([DPAD_RIGHT]));
  const second = await focus();
  assert.notEqual(second, first);
  await plug(pad([DPAD_RIGHT]));
  assert.equal(await focus(), second, 'a button held is pressed once');
  await plug(pad());
  // The stick leaning far is an arrow; leaning back a little lets it go only near the middle.
  await plug(pad([], [0.9, 0]));
  const third = await focus();
  assert.notEqual(third, second);
  await plug(pad([], [0.4, 0]));
  await plug(pad([], [0.9, 0]));
  assert.equal(await focus(), third, 'the stick never came back near the middle');
  await plug(pad([], [0, 0]));

  // The focus on Play, A presses it: the levels open.
  for (let i = 0; i < 12 && await focus() !== 'Menu/MainMenu/Play'; ++i) {
    await plug(pad([DPAD_RIGHT]));
    await plug(pad());
  }
  assert.equal(await focus(), 'Menu/MainMenu/Play');
  await plug(pad([BUTTON_A]));
  await plug(pad());
  assert.ok(await activeInHierarchy('Menu/LevelSelect'), 'A pressed Play');

  // B is the back key: on a board it quits, as the desktop's does.
  await command(page, 'start Level1');
  await command(page, 'frames 2');
  await plug(pad([BUTTON_B]));
  await plug(pad());
  assert.equal((await command(page, 'state')).quit, true);
});

test('a pad the browser cannot map is said once in the game\'s log and moves nothing', async () => {
  await command(page, 'reload');
  await command(page, 'log');
  await plug(pad([DPAD_DOWN], [0, 0], ''));
  await plug(pad([], [0, 0], ''));
  await plug(pad([DPAD_DOWN], [0, 0], ''));
  assert.equal(await focus(), null);
  const {log} = await command(page, 'log');
  const said = log.filter((line) => line.includes('"Test pad"') && line.includes('standard'));
  assert.equal(said.length, 1, JSON.stringify(log));
  await plug();
});
