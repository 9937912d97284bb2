// The family's photos in the browser: a grown-up past the parental gate picks
// files with the page's file picker (set here on the chooser Chromium opens),
// the good ones make the photo category, a level deals them and is won by taps,
// the gallery fills, the others are named in the log; the photos are kept
// across a reload, shown upright as their EXIF orientation says, and cleared.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {animationFrames, command, screenshotColours, tablet, tapObject, winLevel, withGame} from './browser.mjs';

const DIGITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
const RED = [255, 0, 0], BLUE = [0, 0, 255], GREEN = [0, 160, 0];

// The small photos of the test, made by the browser's own encoders: a JPEG
// stored on its side (red left, blue right) with an EXIF orientation of 6, so
// that upright it is red above blue; a green PNG; a PNG whose name a picture may
// not carry; a JPEG whose data is gone after its frame header; one cut inside
// its header; and a text file.
async function makeFiles(page) {
  const files = await page.evaluate(async () => {
    const encode = async (width, height, paint, type) => {
      const canvas = new OffscreenCanvas(width, height);
      paint(canvas.getContext('2d'), width, height);
      return new Uint8Array(await (await canvas.convertToBlob({type, quality: 0.95})).arrayBuffer());
    };
    const sideways = await encode(120, 80, (c, w, h) => {
      c.fillStyle = '#ff0000'; c.fillRect(0, 0, w / 2, h);
      c.fillStyle = '#0000ff'; c.fillRect(w / 2, 0, w / 2, h);
    }, 'image/jpeg');
    // EXIF after the JFIF segment: a big-endian TIFF block with one entry, orientation 6.
    const tiff = [0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0];
    const app1 = [0xff, 0xe1, 0, 2 + 6 + tiff.length, 0x45, 0x78, 0x69, 0x66, 0, 0, ...tiff];
    const afterJfif = 4 + ((sideways[4] << 8) | sideways[5]);
    const rotated = new Uint8Array([...sideways.slice(0, afterJfif), ...app1, ...sideways.slice(afterJfif)]);
    const green = await encode(64, 48, (c, w, h) => { c.fillStyle = '#00a000'; c.fillRect(0, 0, w, h); }, 'image/png');
    // A frame header and nothing after it: the header reads, the picture does not decode.
    let sof = 2;
    while (!(sideways[sof] === 0xff && sideways[sof + 1] === 0xc0)) sof += 2 + ((sideways[sof + 2] << 8) | sideways[sof + 3]);
    const frameEnd = sof + 2 + ((sideways[sof + 2] << 8) | sideways[sof + 3]);
    const broken = new Uint8Array([...sideways.slice(0, frameEnd), 0xff, 0xd9]);
    const text = new TextEncoder().encode('milk, bread, apples\n');
    const b64 = (bytes) => btoa(String.fromCharCode(...bytes));
    return [['Grandma.jpg', 'image/jpeg', rotated], ['Dog.png', 'image/png', green],
      ['Level7Button.png', 'image/png', green], ['Broken.jpg', 'image/jpeg', broken],
      ['Cut.jpg', 'image/jpeg', sideways.slice(0, 30)], ['Notes.txt', 'text/plain', text]]
      .map(([name, mimeType, bytes]) => ({name, mimeType, base64: b64(bytes)}));
  });
  return files.map(({name, mimeType, base64}) => ({name, mimeType, buffer: Buffer.from(base64, 'base64')}));
}

async function passParentalGate(page) {
  await command(page, 'reload');
  await tapObject(page, 'Menu/MainMenu/GrownUps');
  await command(page, 'frames 2');
  const question = (await command(page, 'draw')).draw.find((d) => d.path === 'Menu/ParentalGate/Question');
  const digits = question.text.split(/[\s,:]+/).map((w) => DIGITS.indexOf(w)).filter((n) => n >= 0);
  const digitPaths = new Map((await command(page, 'objects')).objects
    .filter((o) => o.activeInHierarchy && o.button?.bindings?.some((b) => b.method === 'Press'))
    .map((o) => [o.button.bindings[0].arg, o.path]));
  for (const digit of digits) {
    await tapObject(page, digitPaths.get(String(digit)));
    await command(page, 'frames 2');
  }
  assert.ok(await page.evaluate(() => window.peekapair.pageRect('Menu/GrownUpsCorner/Photos/Add')),
    'the photo controls are on the promotion panel, past the gate');
}

async function pickPhotos(page, files) {
  await passParentalGate(page);
  const chooser = page.waitForEvent('filechooser');
  await tapObject(page, 'Menu/GrownUpsCorner/Photos/Add');
  const picker = await chooser;
  assert.equal(picker.isMultiple(), true);
  assert.equal(await picker.element().getAttribute('accept'), 'image/jpeg,image/png');
  await picker.setFiles(files);
  await page.evaluate(() => window.peekapair.photosSettled());
}

async function photoButton(page) {
  return (await command(page, 'objects Menu/MainMenu/Categories')).objects
    .find((o) => o.path === 'Menu/MainMenu/Categories/Photos');
}

function assertColour(actual, expected, what) {
  const off = Math.max(...actual.map((v, i) => Math.abs(v - expected[i])));
  assert.ok(off <= 40, `${what}: ${actual} is not ${expected}`);
}

// The colours a quarter of the way down a shown picture and three quarters down.
async function topAndBottom(page, path) {
  const r = await page.evaluate((p) => window.peekapair.pageRect(p), path);
  const x = r.x + r.width / 2;
  return screenshotColours(page, [{x, y: r.y + r.height * 0.3}, {x, y: r.y + r.height * 0.7}]);
}

test('photos picked past the gate make a category that plays, fills its gallery and stays after a reload', async () => {
  await withGame(() => {}, async (page, messages) => {
    assert.equal(await photoButton(page), undefined, 'no photos yet: no category');
    const files = await makeFiles(page);
    // Nothing that can be shown: the grown-up stays on the panel, and the log says why.
    await pickPhotos(page, files.filter((f) => f.name === 'Notes.txt'));
    assert.ok((await command(page, 'log')).log.includes('photos: none of the 1 files chosen can be shown'));
    assert.ok(await page.evaluate(() => window.peekapair.pageRect('Menu/GrownUpsCorner/Photos/Add')));
    await pickPhotos(page, files);

    // Each file that cannot be shown has its one line naming it (the log tells what is new since it was last read).
    const log = (await command(page, 'log')).log;
    const skipped = (file) => log.filter((l) => l.startsWith(`photo ${file} skipped: `));
    for (const [file, times] of [['Level7Button.png', 1], ['Broken.jpg', 1], ['Cut.jpg', 1], ['Notes.txt', 1]])
      assert.equal(skipped(file).length, times, `${file}:\n${log.join('\n')}`);
    assert.match(skipped('Notes.txt')[0], /not a JPEG or PNG picture/);
    assert.match(skipped('Cut.jpg')[0], /the JPEG header is cut short/);
    assert.match(skipped('Broken.jpg')[0], /the browser cannot read or decode it/);
    assert.equal(skipped('Grandma.jpg').length + skipped('Dog.png').length, 0, log.join('\n'));
    assert.ok(log.includes('photos: 3 of the 6 files chosen read; 2 photos kept'), log.join('\n'));

    // The category is there at once, at the main menu; level 1 deals its two photos.
    assert.equal((await command(page, 'state')).menuActive, true);
    assert.ok(await photoButton(page));
    await tapObject(page, 'Menu/MainMenu/Categories/Photos');
    await command(page, 'start Level1');
    await command(page, 'frames 2');
    const state = await command(page, 'state');
    assert.deepEqual([...new Set(state.board.cards.map((c) => c.face))].sort(), ['Dog', 'Grandma']);
    const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name)).path;
    const pairs = new Map();
    state.board.cards.forEach((c, i) => pairs.set(c.face, [...(pairs.get(c.face) || []), `${board}/Card${i}`]));
    for (const [face, [first, second]] of pairs) {
      await tapObject(page, first);
      await command(page, 'seconds 0.6');
      await animationFrames(page, 3);
      // Face up, the photo taken on its side shows upright: red above blue.
      const [top, bottom] = await topAndBottom(page, first);
      if (face === 'Grandma') {
        assertColour(top, RED, 'the top of Grandma');
        assertColour(bottom, BLUE, 'the bottom of Grandma');
      } else {
        assertColour(top, GREEN, 'the Dog');
      }
      await tapObject(page, second);
      await command(page, 'seconds 1');
    }
    await command(page, 'seconds 3');
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    assert.deepEqual(await command(page, 'prefs Grandma'), {key: 'Grandma', value: 1});

    // After a reload the photos come from the browser's storage; the gallery shows both, upright.
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    assert.ok(await photoButton(page), 'the category is still there after a reload');
    const reloaded = (await command(page, 'log')).log;
    assert.deepEqual(reloaded.filter((l) => l.startsWith('photo ')), [], 'only the photos shown were kept');
    // The prepared scene holds none of the photos: with them the scene is read from its JSON.
    assert.ok(reloaded.some((l) => l.startsWith('scene: the family\'s photos are read with the scene')),
      reloaded.join('\n'));
    await tapObject(page, 'Menu/MainMenu/Gallery');
    await tapObject(page, 'Menu/Galleries/Choices/Photos');
    await command(page, 'frames 2');
    const cells = (await command(page, 'objects Menu/PhotosGallery/Pages')).objects.filter((o) => o.button);
    assert.deepEqual(cells.map((o) => o.image.picture), ['Dog', 'Grandma']);
    cells.forEach((o) => assert.deepEqual(o.image.tint, [1, 1, 1, 1], `${o.path} is found, in its colours`));
    await animationFrames(page, 3);
    const [top, bottom] = await topAndBottom(page, cells[1].path);
    assertColour(top, RED, 'Grandma in the gallery, at the top');
    assertColour(bottom, BLUE, 'Grandma in the gallery, at the bottom');
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);

    // A grown-up may remove them all; they stay removed after a reload.
    await passParentalGate(page);
    page.once('dialog', (dialog) => dialog.accept());
    await tapObject(page, 'Menu/GrownUpsCorner/Photos/Clear');
    await page.waitForFunction(() => window.peekapair.command('log').includes('every photo forgotten'));
    await page.evaluate(() => window.peekapair.photosSettled());
    assert.equal(await photoButton(page), undefined);
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    assert.equal(await photoButton(page), undefined, 'still none after a reload');
    assert.deepEqual(await command(page, 'prefs Grandma'), {key: 'Grandma', value: 1}, 'the progress stays');
  }, tablet);
});

test('the game begun again with the photos chosen keeps what was won since the page opened', async () => {
  await withGame(() => {}, async (page) => {
    await winLevel(page, 1);
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
    await pickPhotos(page, (await makeFiles(page)).filter((f) => ['Grandma.jpg', 'Dog.png'].includes(f.name)));
    assert.ok(await photoButton(page), 'the game began again with the photos');
    assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1});
  });
});

test('without the browser\'s storage the photos picked play for this visit, and the log says so', async () => {
  await withGame((context) => context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('storage is off', 'SecurityError'); }});
  }), async (page) => {
    const files = (await makeFiles(page)).filter((f) => f.name === 'Grandma.jpg' || f.name === 'Dog.png');
    await pickPhotos(page, files);
    const log = (await command(page, 'log')).log.join('\n');
    assert.match(log, /photos: the browser's storage cannot be used \(.*storage is off\); photos chosen now last for this visit/);
    assert.ok(await photoButton(page));
  }, tablet);
});

test('a storage that never answers does not hold up the game, and a damaged entry of it is named and passed over', async () => {
  await withGame((context) => context.addInitScript(() => {
    if (location.hash !== '#silent') return;
    indexedDB.open = () => ({}); // a request whose answer never comes
  }), async (page) => {
    // A damaged entry beside a good one, written as the page keeps its photos.
    await pickPhotos(page, (await makeFiles(page)).filter((f) => f.name === 'Grandma.jpg' || f.name === 'Dog.png'));
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('peekapair');
      open.onsuccess = () => {
        const transaction = open.result.transaction('photos', 'readwrite');
        transaction.objectStore('photos').put({file: 'Cat.jpg', pixels: 'not pixels'});
        transaction.oncomplete = () => { open.result.close(); done(); };
        transaction.onerror = () => fail(transaction.error);
      };
      open.onerror = () => fail(open.error);
    }));
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    const log = (await command(page, 'log')).log;
    assert.ok(log.includes('photos: a damaged entry of the browser\'s storage is passed over ("Cat.jpg")'), log.join('\n'));
    assert.ok(await photoButton(page), 'the good entries still make the category');

    const started = Date.now();
    await page.goto(page.url() + '#silent');
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    assert.ok(Date.now() - started < 10000);
    assert.ok((await command(page, 'log')).log.some((l) =>
      /^photos: the browser's storage cannot be used \(no answer within 3 s\)/.test(l)));
    assert.equal(await photoButton(page), undefined);
  }, tablet);
});
