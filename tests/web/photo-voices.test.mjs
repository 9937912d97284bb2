// The family's photos' names in the browser, said as on the desktop: once the
// photos are chosen (and once the game is idle after a later visit's first
// frame) the page makes each name's voice with espeak-ng built for the browser,
// in a worker, and keeps it with its photo in IndexedDB; a pair of the photo
// found says it. A later visit finds the voices kept and loads no speech module
// at all; one whose voices are gone makes them again only after its first frame;
// another language chosen makes them in that language too. Where the speech
// module cannot be loaded the photos play silent, with one line in the log.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {command, openGame, phone, startBrowser, startSite, tapObject, withGame} from './browser.mjs';

// Every sound the page starts: its length in samples -> its loudest sample.
function listenToSounds(context) {
  return context.addInitScript(() => {
    window.__sounds = new Map();
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      createBufferSource() {
        const source = super.createBufferSource();
        const start = source.start.bind(source);
        source.start = (...args) => {
          const samples = source.buffer.getChannelData(0);
          window.__sounds.set(samples.length, samples.reduce((peak, s) => Math.max(peak, Math.abs(s)), 0));
          return start(...args);
        };
        return source;
      }
    };
  });
}

// Two small PNG photos made by the browser's own encoder.
async function choosePhotos(page) {
  const files = await page.evaluate(async () => {
    const png = async (colour) => {
      const canvas = new OffscreenCanvas(64, 64);
      const c = canvas.getContext('2d');
      c.fillStyle = colour;
      c.fillRect(0, 0, 64, 64);
      return btoa(String.fromCharCode(...new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer())));
    };
    return [['Uncle_Bob.png', await png('#c04000')], ['Grandma.png', await png('#0040c0')]];
  });
  await page.setInputFiles('#photo-picker', files.map(([name, base64]) =>
    ({name, mimeType: 'image/png', buffer: Buffer.from(base64, 'base64')})));
  await page.evaluate(() => window.peekapair.photosSettled());
}

// The voices kept in the photos' entries of the browser's storage: file -> [{language, text, rate, samples}].
function storedVoices(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('peekapair');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction('photos').objectStore('photos').getAll();
      all.onsuccess = () => {
        done(Object.fromEntries(all.result.map((e) => [e.file, (e.voices || []).map((v) =>
          ({language: v.language, text: v.text, rate: v.rate, samples: v.samples.length}))])));
        open.result.close();
      };
    };
  }));
}

async function forgetStoredVoices(page) {
  await page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open('peekapair');
    open.onsuccess = () => {
      const transaction = open.result.transaction('photos', 'readwrite');
      const store = transaction.objectStore('photos');
      store.getAll().onsuccess = (event) => {
        for (const entry of event.target.result) store.put({...entry, voices: []});
      };
      transaction.oncomplete = () => { open.result.close(); done(); };
    };
  }));
}

// Level 1 of the photos, each pair found by touch taps; the number of samples of
// each name said, by its words.
async function findThePhotosPairs(page) {
  await tapObject(page, 'Menu/MainMenu/Categories/Photos');
  await command(page, 'start Level1');
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name)).path;
  const pairs = new Map();
  state.board.cards.forEach((c, i) => pairs.set(c.face, [...(pairs.get(c.face) || []), `${board}/Card${i}`]));
  assert.deepEqual([...pairs.keys()].sort(), ['Grandma', 'Uncle_Bob']);
  for (const [first, second] of pairs.values()) {
    await tapObject(page, first);
    await command(page, 'seconds 0.6');
    await tapObject(page, second);
    await command(page, 'seconds 1');
  }
  assert.equal((await command(page, 'state')).matchsATM, 2);
}

test('a photo\'s name is made in the page, said when its pair is found, and kept with the photo', async () => {
  const site = await startSite();
  const served = []; // the speech module's files the server was asked for
  site.server.on('request', (r) => { if (r.url.includes('/speech/')) served.push({path: r.url}); });
  const browser = await startBrowser({...phone, locale: 'en-US'});
  try {
    await listenToSounds(browser.context);
    const {page, messages} = await openGame(browser.context, site.url);
    await page.waitForTimeout(500);
    assert.deepEqual(served, [], 'a game without photos loads no speech module');

    await choosePhotos(page);
    await page.evaluate(() => window.peekapair.photoVoicesSettled());
    assert.deepEqual(served.map((r) => r.path).sort(),
      ['/speech/speech.data', '/speech/speech.js', '/speech/speech.wasm', '/speech/worker.js']);
    const made = (await page.evaluate(() => window.peekapair.voices())).photos;
    assert.deepEqual(Object.keys(made).sort(), ['en Grandma', 'en Uncle Bob']);
    // About half a second of speech or more, at espeak-ng's own rate.
    for (const [words, samples] of Object.entries(made)) assert.ok(samples > 8000, `${words}: ${samples} samples`);
    assert.deepEqual(await storedVoices(page), {
      'Grandma.png': [{language: 'en', text: 'Grandma', rate: 22050, samples: made['en Grandma']}],
      'Uncle_Bob.png': [{language: 'en', text: 'Uncle Bob', rate: 22050, samples: made['en Uncle Bob']}],
    });

    await findThePhotosPairs(page);
    for (const words of ['Grandma', 'Uncle Bob']) {
      const peak = await page.evaluate((n) => window.__sounds.get(n), made[`en ${words}`]);
      assert.ok(peak > 0.05, `"${words}" was not heard: ${peak}`);
    }

    // The next visit finds the voices with the photos: no speech module, the names said.
    served.length = 0;
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    assert.deepEqual((await page.evaluate(() => window.peekapair.voices())).photos, made);
    await findThePhotosPairs(page);
    assert.ok(await page.evaluate((n) => window.__sounds.has(n), made['en Grandma']));
    assert.deepEqual(served, []);

    // A visit whose voices are gone makes them again, once its first frame is drawn.
    await forgetStoredVoices(page);
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    await page.waitForFunction(() => Object.keys(window.peekapair.voices().photos).length === 2, null,
      {timeout: 20000});
    await page.evaluate(() => window.peekapair.photoVoicesSettled());
    assert.deepEqual((await storedVoices(page))['Uncle_Bob.png'].map((v) => v.text), ['Uncle Bob']);
    const [firstFrame, speechStarted] = await page.evaluate(() =>
      ['peekapair-first-frame', 'peekapair-speech-started'].map((m) => performance.getEntriesByName(m)[0]?.startTime));
    assert.ok(speechStarted > firstFrame, `the speech started at ${speechStarted} ms, the first frame at ${firstFrame} ms`);

    // The grown-ups choose French: the names are made in French and kept beside the English ones.
    await command(page, 'call Menu/GrownUpsCorner|GrownUpsCorner|SetLanguage|fr');
    await command(page, 'frames 2');
    await page.waitForFunction(() => 'fr Uncle Bob' in window.peekapair.voices().photos, null, {timeout: 20000});
    await page.evaluate(() => window.peekapair.photoVoicesSettled());
    assert.deepEqual((await storedVoices(page))['Uncle_Bob.png'].map((v) => v.language).sort(), ['en', 'fr']);
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
  } finally {
    await browser.close();
    await site.close();
  }
});

test('without its speech module the page plays the photos silent, with one line in the log', async () => {
  await withGame(async (context) => {
    await listenToSounds(context);
    await context.route('**/speech/**', (route) => route.fulfill({status: 404, body: 'not found'}));
  }, async (page, messages) => {
    await choosePhotos(page);
    await page.evaluate(() => window.peekapair.photoVoicesSettled());
    await findThePhotosPairs(page); // each name asked for again, and still not to be had
    await page.evaluate(() => window.peekapair.photoVoicesSettled());
    const lines = (await command(page, 'log')).log.filter((l) => l.includes('cannot be said'));
    assert.equal(lines.length, 1, JSON.stringify(lines));
    assert.match(lines[0], /^photos: the name "(Grandma|Uncle Bob)" cannot be said in this browser \(.+\); the photos' names are not said$/);
    assert.deepEqual((await page.evaluate(() => window.peekapair.voices())).photos, {});
    assert.equal((await command(page, 'state')).matchsATM, 2, 'the game goes on');
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
  }, {...phone, locale: 'en-US', serviceWorkers: 'block'});
});
