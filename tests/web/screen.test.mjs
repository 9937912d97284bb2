// The whole screen, in Debian's headless Chromium with touch: at the sizes of
// common phones and tablets, upright and sideways (and a phone of 844 x 390 held
// sideways), the canvas takes the window's proportions and covers at least 97%
// of the page; on every screen a child reaches (the menus, the level screen, the galleries, the boards) each
// control is at least 48 CSS pixels and no control or text overlaps another.
// Prints the coverage table.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {animationFrames, closeGame, command, openOneGame} from './browser.mjs';

const SIZES = [[360, 640], [390, 844], [412, 915], [768, 1024], [1024, 768], [844, 390]];
const LEAST_COVER = 0.97, LEAST_CONTROL = 48;

let game, page;

before(async () => {
  game = await openOneGame();
  ({page} = game);
});

after(() => closeGame(game));

// How much of the page the canvas element covers.
async function coverage() {
  return page.evaluate(() => {
    const r = document.getElementById('game').getBoundingClientRect();
    const w = Math.max(0, Math.min(r.right, innerWidth) - Math.max(r.left, 0));
    const h = Math.max(0, Math.min(r.bottom, innerHeight) - Math.max(r.top, 0));
    return {cover: (w * h) / (innerWidth * innerHeight), width: r.width, height: r.height};
  });
}

// What the child sees and can press on the screen now, in page rectangles: the
// controls (buttons that take a tap) and the texts that are not part of one.
async function shown(viewport) {
  const {objects} = await command(page, 'objects');
  // A root that covers the whole page (the menu's backdrop, a panel's dimming)
  // hides every root drawn before it.
  const roots = objects.filter((o) => !o.path.includes('/') && o.activeInHierarchy);
  let from = 0;
  for (const [i, root] of roots.entries()) {
    if (root.screen && backdrop({rect: await page.evaluate((p) => window.peekapair.pageRect(p), root.path)}, viewport))
      from = i;
  }
  const seen = roots.slice(from).map((r) => r.path);
  const visible = (o) => seen.some((r) => o.path === r || o.path.startsWith(r + '/'));
  const buttons = objects.filter((o) => visible(o) && o.activeInHierarchy && o.components.includes('UiButton') &&
    o.button?.interactable && !o.components.includes('ParticleEffect'));
  const isInside = (o, parents) => parents.some((p) => o.path.startsWith(p.path + '/'));
  const texts = objects.filter((o) => visible(o) && o.activeInHierarchy && o.components.includes('UiText') && o.text &&
    !isInside(o, buttons));
  const withRects = async (list, kind) => (await Promise.all(list.map(async (o) => ({
    path: o.path, kind, rect: await page.evaluate((p) => window.peekapair.pageRect(p), o.path)}))))
    .filter((o) => o.rect);
  return [...await withRects(buttons, 'control'), ...await withRects(texts, 'text')];
}

function overlap(a, b) {
  const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  return w > 0.5 && h > 0.5 ? w * h : 0;
}

// A whole-canvas backdrop that takes a tap anywhere (the win splash) is no control of its own size.
function backdrop(item, page) {
  return !!item.rect && item.rect.width >= page.width - 1 && item.rect.height >= page.height - 1;
}

// Checks the screen now: sizes, overlaps, and that every control lies on the page.
async function check(where, viewport, smallest) {
  const items = (await shown(viewport)).filter((o) => !backdrop(o, viewport));
  for (const o of items) {
    if (o.kind !== 'control') continue;
    const r = o.rect;
    assert.ok(r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= viewport.width + 0.5 &&
      r.y + r.height <= viewport.height + 0.5, `${where}: ${o.path} lies off the page: ${JSON.stringify(r)}`);
    const side = Math.min(r.width, r.height);
    smallest.value = Math.min(smallest.value, side);
    assert.ok(side >= LEAST_CONTROL - 0.01, `${where}: ${o.path} is ${side.toFixed(1)} CSS px, under ${LEAST_CONTROL}`);
  }
  for (let i = 0; i < items.length; ++i) {
    for (let j = i + 1; j < items.length; ++j) {
      const area = overlap(items[i].rect, items[j].rect);
      assert.equal(area, 0, `${where}: ${items[i].path} and ${items[j].path} overlap by ${area.toFixed(1)} CSS px²`);
    }
  }
}

// Every screen a child reaches, each brought up the way the console's commands do.
const SCREENS = [
  ['the main menu', []],
  ['the level screen', ['click Menu/MainMenu/Play']],
  ['the galleries', ['click Menu/MainMenu/Gallery']],
  ['a gallery', ['click Menu/MainMenu/Gallery', 'click Menu/Galleries/Choices/Animals']],
  ['level 1', ['start Level1', 'frames 2']],
  ['level 50', ['start Level50', 'frames 2']],
];

test('the canvas covers the page at phone and tablet sizes, its controls large and apart', async () => {
  const rows = [];
  for (const [width, height] of SIZES) {
    const viewport = {width, height};
    await page.setViewportSize(viewport);
    await animationFrames(page, 3);
    const {cover, width: cw, height: ch} = await coverage();
    const {canvas} = await command(page, 'orientation');
    const smallest = {value: Infinity};
    for (const [where, commands] of SCREENS) {
      await command(page, 'reload');
      for (const line of commands) await command(page, line);
      await animationFrames(page, 2);
      await check(`${width}x${height}, ${where}`, viewport, smallest);
    }
    rows.push({page: `${width}x${height}`, canvas: `${Math.round(canvas[0])}x${Math.round(canvas[1])}`,
      shown: `${cw.toFixed(0)}x${ch.toFixed(0)}`, cover: (100 * cover).toFixed(1) + '%',
      smallest: smallest.value.toFixed(1)});
    assert.ok(cover >= LEAST_COVER, `at ${width}x${height} the canvas covers ${(100 * cover).toFixed(1)}% of the page`);
  }
  console.log('page (CSS px) | canvas (its px) | canvas on the page (CSS px) | covered | smallest control (CSS px)');
  for (const r of rows) console.log(`${r.page} | ${r.canvas} | ${r.shown} | ${r.cover} | ${r.smallest}`);
});
