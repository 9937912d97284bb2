// The first frame waits for its pictures and font, which come while the core
// loads; then the page draws only what changed: a still board is neither
// stepped nor drawn (yet a call that falls due still comes, and a tap still
// lands), and cards turning are drawn again only in their rectangles, to the
// same pixels as the whole canvas drawn again.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {animationFrames, closeGame, command, openOneGame, tapObject, withGame} from './browser.mjs';

let game, page;

before(async () => {
  game = await openOneGame();
  ({page} = game);
});

after(() => closeGame(game));

const drawing = () => page.evaluate(() => window.peekapair.stats().drawing);

// The pictures come late (the network is slow): the first frame waits for them.
test('the first frame is drawn with its pictures and font, asked for while the core loads', async () => {
  const late = (route) => new Promise((done) => setTimeout(done, 1500)).then(() => route.continue());
  await withGame((context) => context.route('**/pictures/*.webp', late), async (slow) => {
    const times = await slow.evaluate(async () => {
      const atlas = await (await fetch('pictures/atlas.json')).json();
      const entry = (file) => performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + file));
      const pictures = entry(`pictures/${atlas.pages[0].name}.webp`), font = entry('fonts/text.woff2');
      const core = performance.getEntriesByName('peekapair-core-start')[0];
      return {picturesAsked: pictures.startTime, picturesCame: pictures.responseEnd, fontAsked: font.startTime,
        fontCame: font.responseEnd, coreStarted: core.startTime,
        firstFrame: performance.getEntriesByName('peekapair-first-frame')[0].startTime};
    });
    const json = JSON.stringify(times);
    assert.ok(times.picturesAsked < times.coreStarted && times.fontAsked < times.coreStarted, json);
    assert.ok(times.firstFrame >= times.picturesCame && times.firstFrame >= times.fontCame, json);
  });
});

async function startLevel(level) {
  await command(page, `start Level${level}`);
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name));
  return {state, boardPath: board.path};
}

// Whole on the canvas and inside its clip (the world below the bar).
function inView(d) {
  const [cx, cy, cw, ch] = d.clip || [d.x, d.y, Infinity, Infinity];
  return Math.abs(d.x - cx) + d.width / 2 <= cw / 2 && Math.abs(d.y - cy) + d.height / 2 <= ch / 2;
}

async function untilResting() {
  for (let frame = 0; frame < 240 && !(await drawing()).resting; frame += 10) await animationFrames(page, 10);
  assert.ok((await drawing()).resting, 'the page rests once nothing moves');
}

test('a still board is neither stepped nor drawn, yet a call that falls due comes and a tap lands', async () => {
  const {state, boardPath} = await startLevel(1);
  const faces = state.board.cards.map((card) => card.face);
  await untilResting();
  const still = await drawing();
  await animationFrames(page, 60);
  const later = await drawing();
  assert.deepEqual({steps: later.steps, whole: later.whole, partial: later.partial},
    {steps: still.steps, whole: still.whole, partial: still.partial});

  // A console command that starts a turn keeps the page awake until the turn is
  // over, though the picture changes only in the frames after it: even when it
  // comes in the frame the page woke in, so that the next frame has no step to run.
  await page.waitForTimeout(1500); // every call of the level's start is over: the rest lasts until woken
  await page.evaluate((card) => window.peekapair.command(`call ${card}|CustomButton|FlipCard`), `${boardPath}/Card1`);
  await animationFrames(page, 30);
  const turned = (await command(page, 'state')).board.cards[1];
  assert.deepEqual({shown: turned.shown, finishedFlip: turned.finishedFlip}, {shown: faces[1], finishedFlip: true},
    'the card the command turned is face up');
  await command(page, `call ${boardPath}/Card1|CustomButton|FlipCard`);
  await animationFrames(page, 40);

  // Two different cards: the pair turns back by itself 0.7 s later, with no input to wake the page.
  const other = faces.findIndex((face) => face !== faces[0]);
  await tapObject(page, `${boardPath}/Card0`);
  await tapObject(page, `${boardPath}/Card${other}`);
  const open = await command(page, 'state');
  assert.equal(open.board.cards[0].shown, faces[0], 'the tap on a resting board turned the card');
  await page.waitForTimeout(2000);
  const back = (await command(page, 'state')).board.cards;
  assert.notEqual(back[0].shown, faces[0], 'the first card turned back when its call fell due');
  assert.notEqual(back[other].shown, faces[other], 'and the second');
});

test('cards turning are drawn again only in their rectangles, to the pixels of the whole canvas drawn again', async () => {
  const {boardPath} = await startLevel(100);
  await untilResting();
  const cards = (await command(page, 'draw')).draw.filter((d) => d.path && d.path.startsWith(boardPath + '/Card'))
    .filter(inView).map((d) => d.path).slice(0, 20);
  assert.ok(cards.length >= 10, `${cards.length} cards in view`);
  const result = await page.evaluate((cards) => new Promise((done) => {
    for (const card of cards) window.peekapair.command(`call ${card}|CustomButton|FlipCard`);
    const before = window.peekapair.stats().drawing;
    let frames = 6;
    const look = () => {
      if (--frames > 0) return requestAnimationFrame(look);
      // This frame's callback comes after the page's: the page has just drawn it.
      const now = window.peekapair.stats();
      const canvas = document.getElementById('game');
      const context = canvas.getContext('2d');
      const drawnInPart = context.getImageData(0, 0, canvas.width, canvas.height).data;
      window.peekapair.redraw();
      const whole = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let differing = 0;
      for (let i = 0; i < whole.length; ++i) if (whole[i] !== drawnInPart[i]) ++differing;
      done({before, now: now.drawing, items: now.drawItems, differing});
    };
    requestAnimationFrame(look);
  }), cards);
  assert.ok(result.now.turning >= cards.length, `${result.now.turning} cards were turning`);
  assert.ok(result.now.partial >= result.before.partial + 5, JSON.stringify(result));
  assert.equal(result.now.whole, result.before.whole, 'no frame of the turn was drawn whole');
  // The turning cards and what lies across them; not the board's other cards.
  assert.ok(result.now.itemsDrawn >= cards.length && result.now.itemsDrawn < result.items / 2,
    `${result.now.itemsDrawn} of ${result.items} items drawn in a frame of the turn`);
  assert.equal(result.differing, 0, 'the frame drawn in part has the pixels of the whole');
});
