// The site's pictures in Debian's headless Chromium: drawn from the emoji set's
// vector sources, each picture is the font's picture of the same name, a phone's cards and the gallery's large view are as sharp as
// the screen's pixels (their edges as narrow as the picture drawn at that size
// straight from its large source), the sharp and large pictures are fetched
// only when a picture is shown larger than its atlas cell and never on the
// first load, a category never opened plays offline after one visit from its
// atlas page, and a larger picture that cannot be had leaves its cell in its place. Sharpness is measured on real
// screenshots: the mean of the squared gradient over the mean gradient, which
// for the same picture at the same size falls as its edges widen.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';
import {animationFrames, command, openGame, phone, siteDir, startBrowser, startSite, tapObject, withGame} from './browser.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));

const POPUP = 'Menu/AnimalsGallery/Popup/Picture';
const DOG_LARGE = 'pictures/large/1f436.webp';
// Where the crops are kept for a look by eye, when asked (not by the test run).
const cropsDir = process.env.PEEKAPAIR_PICTURE_CROPS;

// The middle of an object's page rectangle, part across: inside its picture.
function middle(rect, part) {
  const w = rect.width * part, h = rect.height * part;
  return {x: rect.x + (rect.width - w) / 2, y: rect.y + (rect.height - h) / 2, width: w, height: h};
}

// The sharpness of a PNG's pixels (the page decodes it).
async function sharpnessOf(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const {data, width, height} = c.getImageData(0, 0, bitmap.width, bitmap.height);
    const lum = (x, y) => {
      const i = (y * width + x) * 4;
      return 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
    };
    let sum = 0, squares = 0;
    for (let y = 0; y + 1 < height; ++y) {
      for (let x = 0; x + 1 < width; ++x) {
        const g = Math.hypot(lum(x + 1, y) - lum(x, y), lum(x, y + 1) - lum(x, y));
        sum += g;
        squares += g * g;
      }
    }
    return sum > 0 ? squares / sum : 0;
  }, png.toString('base64'));
}

// A crop of the page as the screen shows it, in device pixels.
async function crop(page, clip, name) {
  const png = await page.screenshot({clip});
  if (cropsDir) {
    mkdirSync(cropsDir, {recursive: true});
    writeFileSync(join(cropsDir, name + '.png'), png);
  }
  return png;
}

// The same part of an object drawn as sharp as the screen can show it: its
// large source (the site's file, read from disk) drawn once, straight at the
// size and place the page gives the object's picture, on white; a crop of that.
async function idealCrop(page, path, file, clip, name) {
  const source = 'data:image/webp;base64,' + readFileSync(join(siteDir, file)).toString('base64');
  await page.evaluate(async ({path, source}) => {
    const rect = window.peekapair.pageRect(path);
    const image = new Image();
    image.src = source;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.id = 'ideal';
    const dpr = devicePixelRatio;
    canvas.width = Math.round(rect.width * dpr);
    canvas.height = Math.round(rect.height * dpr);
    Object.assign(canvas.style, {position: 'fixed', left: rect.x + 'px', top: rect.y + 'px',
      width: rect.width + 'px', height: rect.height + 'px', zIndex: 10});
    const c = canvas.getContext('2d');
    c.fillStyle = 'white';
    c.fillRect(0, 0, canvas.width, canvas.height);
    // As the draw list places an emoji: 0.78 of the object, the font's frame kept.
    const fit = Math.min(canvas.width * 0.78 / image.width, canvas.height * 0.78 / image.height);
    const w = image.width * fit, h = image.height * fit;
    c.imageSmoothingQuality = 'high';
    c.drawImage(image, (canvas.width - w) / 2, (canvas.height - h) / 2, w, h);
    document.body.appendChild(canvas);
  }, {path, source});
  const png = await crop(page, clip, name);
  await page.evaluate(() => document.getElementById('ideal').remove());
  return png;
}

// The large picture of a category's picture, by its name: its emoji's code points.
function largeFileOf(name) {
  const categories = join(root, 'assets/categories');
  for (const file of readdirSync(categories)) {
    const found = JSON.parse(readFileSync(join(categories, file), 'utf8')).pictures.find((p) => p.name === name);
    if (found) return `pictures/large/${[...found.emoji].map((c) => c.codePointAt(0).toString(16)).join('-')}.webp`;
  }
  throw new Error(`no category has a picture named ${name}`);
}

async function pageRect(page, path) {
  const rect = await page.evaluate((p) => window.peekapair.pageRect(p), path);
  if (!rect) throw new Error(`${path} is not on screen`);
  return rect;
}

// Opens the animals' gallery and shows the dog large.
async function showDogLarge(page) {
  await tapObject(page, 'Menu/MainMenu/Gallery');
  await tapObject(page, 'Menu/Galleries/Choices/Animals');
  await command(page, 'call Menu/AnimalsGallery|ImageEnable|showPopup|Dog');
  await command(page, 'frames 2');
  await animationFrames(page, 3);
}

// Deals level 1 and turns its first card by touch: the state dealt and the card's path.
async function turnFirstCardOfLevelOne(page) {
  await command(page, 'start Level1');
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name)).path;
  const card = `${board}/Card0`;
  await tapObject(page, card);
  await command(page, 'seconds 0.6');
  return {state, card};
}

const largeRequests = (requests) => [...new Set(requests.filter((url) => url.includes('/pictures/large/')))];
const fetched = (page, file) => page.waitForFunction(
  (f) => performance.getEntriesByType('resource').some((e) => e.name.endsWith(f)), file);

test('a phone\'s large view is drawn from its large picture, as sharp as the screen\'s pixels', async () => {
  const requests = [];
  await withGame((context) => context.on('request', (r) => requests.push(r.url())), async (page, messages) => {
    await animationFrames(page, 4);
    assert.ok(!largeRequests(requests).some((u) => u.endsWith(DOG_LARGE)), 'the dog is not fetched before it is shown');
    await showDogLarge(page);
    await fetched(page, DOG_LARGE);
    await animationFrames(page, 4);

    const clip = middle(await pageRect(page, POPUP), 0.6);
    const shown = await sharpnessOf(page, await crop(page, clip, 'large-view'));
    const ideal = await sharpnessOf(page, await idealCrop(page, POPUP, DOG_LARGE, clip, 'large-view-ideal'));
    console.log(`large view: sharpness ${shown.toFixed(2)}, drawn straight from its source ${ideal.toFixed(2)}`);
    assert.ok(shown >= 0.7 * ideal, `the large view is soft: ${shown.toFixed(2)} against ${ideal.toFixed(2)}`);
    assert.deepEqual(messages.filter((m) => m.type === 'error' || m.type === 'warning'), []);
  }, phone);
});

test('without its large picture the large view shows its cell enlarged, measurably softer, and the console names the file', async () => {
  const refused = [];
  const block = (context) => context.route('**/pictures/large/**', (route) => {
    refused.push(route.request().url());
    return route.fulfill({status: 404, body: 'gone'});
  });
  await withGame(block, async (page, messages) => {
    await showDogLarge(page);
    for (let i = 0; i < 50 && !messages.some((m) => m.text.includes(DOG_LARGE)); ++i) await animationFrames(page, 2);
    await animationFrames(page, 4);
    assert.ok(refused.some((u) => u.endsWith(DOG_LARGE)), 'the large picture was asked for');
    const warned = messages.filter((m) => m.type === 'warning').map((m) => m.text);
    assert.ok(warned.some((t) => t.includes(DOG_LARGE) && t.includes('cannot be loaded')), warned.join('\n'));

    const clip = middle(await pageRect(page, POPUP), 0.6);
    const shown = await sharpnessOf(page, await crop(page, clip, 'large-view-from-cell'));
    const ideal = await sharpnessOf(page, await idealCrop(page, POPUP, DOG_LARGE, clip, 'large-view-ideal'));
    console.log(`large view from its cell: sharpness ${shown.toFixed(2)}, drawn straight from its source ${ideal.toFixed(2)}`);
    // Still the dog, drawn: its edges are there, only wider (its cell, at the
    // font's size, is shown five times enlarged; a crop of nothing drawn is 0).
    assert.ok(shown > 0.15 * ideal, `the dog is not drawn: ${shown.toFixed(2)}`);
    assert.ok(shown < 0.6 * ideal, `the enlarged cell measures as sharp as the source: ${shown.toFixed(2)} against ` +
      `${ideal.toFixed(2)}, so the measure cannot tell a soft large view`);
  }, phone);
});

test('a phone\'s cards are as sharp as the screen\'s pixels, from their sharp pictures', async () => {
  const requests = [];
  await withGame((context) => context.on('request', (r) => requests.push(r.url())), async (page) => {
    const {state, card} = await turnFirstCardOfLevelOne(page);
    const large = largeFileOf(state.board.cards[0].face);
    await fetched(page, large.replace('/large/', '/sharp/'));
    await animationFrames(page, 4);
    assert.equal((await command(page, 'state')).board.cards[0].shown, state.board.cards[0].face, 'the card shows its face');

    const clip = middle(await pageRect(page, card), 0.5);
    const shown = await sharpnessOf(page, await crop(page, clip, 'card'));
    const ideal = await sharpnessOf(page, await idealCrop(page, card, large, clip, 'card-ideal'));
    console.log(`card: sharpness ${shown.toFixed(2)}, drawn straight from its source ${ideal.toFixed(2)}`);
    assert.ok(shown >= 0.7 * ideal, `the card is soft: ${shown.toFixed(2)} against ${ideal.toFixed(2)}`);
    assert.deepEqual(largeRequests(requests).filter((u) => u.endsWith(large)), [],
      'a card at its usual size needs no large picture');
  }, phone);
});

test('after one visit a category never opened plays offline, its cards drawn from its atlas page, and sharp once the network is back', async () => {
  const served = [];
  let site = await startSite(siteDir, (file) => served.push(file));
  const browser = await startBrowser(phone);
  try {
    const {page, messages} = await openGame(browser.context, site.url);
    // The worker of this build controls the page and keeps the home category's page.
    const kept = () => page.evaluate(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith('peekapair-'));
      return !!navigator.serviceWorker.controller && names.length === 1 &&
        !!(await (await caches.open(names[0])).match('pictures/home.webp'));
    });
    for (const deadline = Date.now() + 20000; !(await kept());) {
      assert.ok(Date.now() < deadline, 'the worker kept the home category\'s atlas page within 20 s');
      await page.waitForTimeout(100);
    }
    await page.context().setOffline(true);
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    await tapObject(page, 'Menu/MainMenu/Categories/Home');
    const {state, card} = await turnFirstCardOfLevelOne(page);
    await animationFrames(page, 4);
    assert.equal((await command(page, 'state')).board.cards[0].shown, state.board.cards[0].face, 'the card shows its face');
    const large = largeFileOf(state.board.cards[0].face);
    assert.ok(JSON.parse(readFileSync(join(root, 'assets/categories/home.json'), 'utf8')).pictures
      .some((p) => p.name === state.board.cards[0].face), 'a picture of the home category is dealt');

    const clip = middle(await pageRect(page, card), 0.5);
    const shown = await sharpnessOf(page, await crop(page, clip, 'card-offline'));
    const ideal = await sharpnessOf(page, await idealCrop(page, card, large, clip, 'card-offline-ideal'));
    console.log(`card offline from its atlas page: sharpness ${shown.toFixed(2)}, drawn straight from its source ${ideal.toFixed(2)}`);
    // Drawn from its cell at the font's size, enlarged: its edges there, only wider.
    assert.ok(shown > 0.3 * ideal, `the card's picture is not drawn: ${shown.toFixed(2)} against ${ideal.toFixed(2)}`);
    assert.deepEqual(messages.filter((m) => m.text.includes('pictures home cannot be loaded')), []);
    // Offline, the sharp picture the worker never kept is not asked for: no
    // failed load in the console. Once the network is back it is, and drawn.
    const sharp = large.replace('/large/', '/sharp/');
    assert.ok(!served.includes(sharp), 'nothing reached the server offline');
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
    await page.context().setOffline(false);
    await fetched(page, sharp);
    await animationFrames(page, 4);
    const online = await sharpnessOf(page, await crop(page, clip, 'card-online'));
    console.log(`the same card online again: sharpness ${online.toFixed(2)}`);
    assert.ok(online >= 0.7 * ideal, `the card stays soft online: ${online.toFixed(2)} against ${ideal.toFixed(2)}`);
  } finally {
    await browser.close();
    if (site) await site.close();
  }
});

test('the sharp and large pictures stay out of the service worker\'s first load, and each is kept as it is first shown', () => {
  const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
  const files = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
  const index = JSON.parse(readFileSync(join(siteDir, 'pictures/atlas.json'), 'utf8'));
  const pages = index.pages.map((p) => `pictures/${p.name}.webp`);
  assert.deepEqual(pages.filter((file) => !files.includes(file)), [], 'every atlas page is of the first load');
  assert.ok(files.includes('pictures/atlas.json'), files.join(' '));
  assert.match(worker, /'\/pictures\/sharp\/', '\/pictures\/large\/'/, 'kept as they pass');
  for (const [size, at] of [['large', 5], ['sharp', 6]]) {
    assert.deepEqual(files.filter((f) => f.startsWith(`pictures/${size}/`)), [], size);
    const held = readdirSync(join(siteDir, 'pictures', size));
    // Every emoji's cell names its picture of that size, and the site holds each one.
    for (const [key, cell] of Object.entries(index.pictures)) {
      if (!key.startsWith('emoji:')) continue;
      assert.match(cell[at] || '', new RegExp(`^${size}/[0-9a-f-]+\\.webp$`), key);
      assert.ok(held.includes(cell[at].slice(size.length + 1)), `${key}: ${cell[at]} is not in the site`);
    }
  }
});

// Each picture of the site's atlas against the one the desktop draws from the
// colour font (the atlas tool's own drawing, made here): both brought to a
// small common size on white, it is close to its own and closer to its own
// than to any other, so every name keeps its picture and the set its look.
test('every picture drawn from the vector sources is the font\'s picture of the same name', async () => {
  const tool = join(process.env.PEEKAPAIR_BUILD_DIR || join(root, 'build'), 'src/frontend/web/atlas/make_picture_atlas');
  const fontDir = mkdtempSync(join(tmpdir(), 'peekapair-font-atlas-'));
  const browser = await startBrowser();
  try {
    execFileSync(tool, [join(root, 'assets/scene.json'), fontDir], {stdio: 'pipe'});
    const atlasOf = (dir, extension) => {
      const index = JSON.parse(readFileSync(join(dir, 'atlas.json'), 'utf8'));
      return {pictures: index.pictures, pages: index.pages.map((p) => `data:image/${extension};base64,` +
        readFileSync(join(dir, p.name + '.' + extension)).toString('base64'))};
    };
    const site = atlasOf(join(siteDir, 'pictures'), 'webp'), font = atlasOf(fontDir, 'png');
    assert.deepEqual(Object.keys(site.pictures).sort(), Object.keys(font.pictures).sort());
    const page = await browser.context.newPage();
    const {faults, worst} = await page.evaluate(async ({site, font}) => {
      const W = 34, H = 32; // the font's frame, 136 x 128, a quarter across
      const SAME = 8; // the mean difference, of 255, within which two pictures are the same
      const load = (pages) => Promise.all(pages.map(async (url) => createImageBitmap(await (await fetch(url)).blob())));
      const [sitePages, fontPages] = await Promise.all([load(site.pages), load(font.pages)]);
      const c = new OffscreenCanvas(W, H).getContext('2d', {willReadFrequently: true});
      const small = (pages, cell) => {
        c.fillStyle = 'white';
        c.fillRect(0, 0, W, H);
        c.imageSmoothingQuality = 'high';
        c.drawImage(pages[cell[0]], cell[1], cell[2], cell[3], cell[4], 0, 0, W, H);
        return c.getImageData(0, 0, W, H).data;
      };
      const keys = Object.keys(site.pictures);
      const drawn = keys.map((k) => small(sitePages, site.pictures[k]));
      const fonts = keys.map((k) => small(fontPages, font.pictures[k]));
      const difference = (a, b) => {
        let sum = 0;
        for (let i = 0; i < a.length; i += 4) sum += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
        return sum / (W * H * 3);
      };
      const faults = [];
      let worst = 0;
      keys.forEach((key, i) => {
        const own = difference(drawn[i], fonts[i]);
        worst = Math.max(worst, own);
        if (own > SAME) faults.push(`${key}: ${own.toFixed(1)} from the font's picture`);
        // Names the font draws alike, within what counts as the same picture (a
        // sequence with and without U+FE0F), need not be told apart.
        const others = fonts.map((f, j) => j).filter((j) => j !== i && difference(fonts[i], fonts[j]) > SAME);
        const nearest = others.reduce((best, j) => {
          const d = difference(drawn[i], fonts[j]);
          return d < best.d ? {j, d} : best;
        }, {j: -1, d: Infinity});
        if (nearest.d <= own) faults.push(`${key} is nearer the font's ${keys[nearest.j]} than its own`);
      });
      return {faults, worst};
    }, {site, font});
    console.log(`pictures against the font's: the largest mean difference ${worst.toFixed(1)} of 255`);
    assert.deepEqual(faults, []);
  } finally {
    await browser.close();
    rmSync(fontDir, {recursive: true, force: true});
  }
});
