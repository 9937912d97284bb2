// The picture names said in the browser: a pair found on level 1 makes the page
// fetch that picture's voice in the browser's language and decode it. Once the
// game has started and the page is idle, the service worker keeps every voice
// of the language in use, so that after one visit every name is said offline;
// a change of language keeps the new one; the first frame waits for none of
// it. The page plays Ogg Opus where the browser decodes it, else MP3. With the
// sound switched off nothing is fetched for a pair; without the worker a voice
// never fetched is silent offline and said once the network is back; a voice
// that cannot be decoded is silence and one line in the game's log, and the
// game goes on.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {animationFrames, command, openGame, phone, siteDir, startBrowser, startSite, tapObject, withGame}
  from './browser.mjs';
import {serve} from '../../tools/web/serve.mjs';

// Every sound the page starts, by its length in samples, and its loudest sample.
function countSoundsStarted(context) {
  return context.addInitScript(() => {
    window.__started = [];
    window.__peaks = new Map(); // length -> loudest sample
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      createBufferSource() {
        const source = super.createBufferSource();
        const start = source.start.bind(source);
        source.start = (...args) => {
          const samples = source.buffer.getChannelData(0);
          window.__peaks.set(samples.length, samples.reduce((peak, s) => Math.max(peak, Math.abs(s)), 0));
          window.__started.push(source.buffer.length);
          return start(...args);
        };
        return source;
      }
    };
  });
}

// A browser that says it cannot play Ogg Opus, as older Safari does.
function refuseOpus(context) {
  return context.addInitScript(() => {
    const canPlay = HTMLMediaElement.prototype.canPlayType;
    HTMLMediaElement.prototype.canPlayType = function (type) {
      return /ogg|opus/i.test(type) ? '' : canPlay.call(this, type);
    };
  });
}

// The names the build spoke in a language, as the site lists them.
function namesOf(language) {
  return readFileSync(join(siteDir, 'voices', language, 'voices.txt'), 'utf8').split('\n').filter(Boolean)
    .map((line) => line.split('\t')[0]);
}

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// What the service worker says it kept, once it has kept every voice of language.
async function waitUntilKept(page, language) {
  await page.waitForFunction((l) => {
    const kept = window.peekapair.voices().kept;
    return kept && kept.language === l && kept.kept === kept.of;
  }, language, {timeout: 60000});
  return (await page.evaluate(() => window.peekapair.voices())).kept;
}

// Each voice file fetched and decoded in the page: those that fail, or decode to
// less than a word or to silence, with why.
function unplayable(page, files) {
  return page.evaluate(async (files) => {
    const decoder = new OfflineAudioContext(1, 1, 48000);
    const bad = [];
    for (const file of files) {
      try {
        const response = await fetch(file);
        if (!response.ok) throw new Error('HTTP ' + response.status);
        const sound = await decoder.decodeAudioData(await response.arrayBuffer());
        const peak = sound.getChannelData(0).reduce((p, s) => Math.max(p, Math.abs(s)), 0);
        if (sound.duration < 0.2 || peak < 0.05) bad.push(`${file}: ${sound.duration} s, loudest ${peak}`);
      } catch (e) {
        bad.push(`${file}: ${e.message}`);
      }
    }
    return bad;
  }, files);
}

// The voice files the page asked for, with the server's answers.
function voiceRequests(page) {
  const seen = [];
  page.on('response', (r) => {
    const path = new URL(r.url()).pathname;
    if (path.includes('/voices/')) seen.push({path, status: r.status()});
  });
  return seen;
}

async function startLevelOne(page) {
  await command(page, 'start Level1');
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  const board = (await command(page, 'objects')).objects.find((o) => o.path.endsWith('/' + state.board.name));
  const pairs = new Map();
  state.board.cards.forEach((card, i) => pairs.set(card.face, [...(pairs.get(card.face) || []), i]));
  return {boardPath: board.path, pairs: [...pairs.entries()]};
}

// The first pair of level 1 found by touch taps; its picture's name.
async function findFirstPairByTouch(page) {
  const {boardPath, pairs} = await startLevelOne(page);
  const [name, [first, second]] = pairs[0];
  await tapObject(page, `${boardPath}/Card${first}`);
  await command(page, 'seconds 0.5');
  await tapObject(page, `${boardPath}/Card${second}`);
  await command(page, 'seconds 1');
  assert.equal((await command(page, 'state')).matchsATM, 1);
  return name;
}

async function waitForVoice(page, file) {
  await page.waitForFunction((f) => {
    const v = window.peekapair.voices();
    return f in v.decoded || v.failed.includes(f);
  }, file, {timeout: 10000});
  return page.evaluate(() => window.peekapair.voices());
}

async function waitForDecoded(page, file) {
  await page.waitForFunction((f) => f in window.peekapair.voices().decoded, file, {timeout: 10000});
  return page.evaluate(() => window.peekapair.voices());
}

async function serviceWorkerInCharge(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  });
}

async function cachedVoices(page) {
  return page.evaluate(async () => {
    const files = [];
    for (const name of await caches.keys())
      for (const request of await (await caches.open(name)).keys())
        if (request.url.includes('/voices/')) files.push(new URL(request.url).pathname);
    return files;
  });
}

// Finds the pair of picture name on the dealt level 1 by the console.
async function findPairOf(page, name) {
  const [a, b] = (await startLevelOne(page)).pairs.find(([n]) => n === name)[1];
  await command(page, `card ${a}`);
  await command(page, 'seconds 0.5');
  await command(page, `card ${b}`);
  await command(page, 'seconds 1');
}

for (const {locale, language} of [{locale: 'fr-FR', language: 'fr'}, {locale: 'pt-BR', language: 'pt-BR'}]) {
  test(`with the browser in ${locale} a pair found says its name in ${language}, and after one visit every name is said offline`, async () => {
    const site = await startSite();
    const served = []; // what the server was asked for, and when
    site.server.on('request', (request) => served.push({path: request.url, at: Date.now()}));
    const browser = await startBrowser({...phone, locale});
    try {
      await countSoundsStarted(browser.context);
      const {page, messages} = await openGame(browser.context, site.url);
      const firstFrame = await page.evaluate(() =>
        performance.timeOrigin + performance.getEntriesByName('peekapair-first-frame')[0].startTime);
      const requests = voiceRequests(page);
      await serviceWorkerInCharge(page);
      assert.equal((await page.evaluate(() => window.peekapair.voices())).language, language);
      assert.equal((await page.evaluate(() => window.peekapair.voices())).format, 'opus');
      const name = await findFirstPairByTouch(page);
      const file = `voices/${language}/${name}.opus`;
      const voices = await waitForVoice(page, file);
      assert.deepEqual(voices.failed, []);
      assert.ok(voices.decoded[file] > 2400, `${file} decoded to ${voices.decoded[file]} samples`);
      assert.deepEqual(requests, [{path: '/' + file, status: 200}]);
      await page.waitForFunction((n) => window.__started.includes(n), voices.decoded[file]);
      assert.equal((await command(page, 'state')).sounds[`say:${name}`], 1);

      // Once the page is idle the worker keeps every voice of the language, in
      // the format played here and no other, and of no other language; the first
      // frame had asked for none of them.
      const names = namesOf(language);
      assert.deepEqual(await waitUntilKept(page, language), {language, format: 'opus', kept: names.length, of: names.length});
      assert.deepEqual((await cachedVoices(page)).sort(), names.map((n) => `/voices/${language}/${n}.opus`).sort());
      const voicesServed = served.filter((r) => r.path.includes('/voices/'));
      assert.deepEqual([...new Set(voicesServed.map((r) => r.path))].sort(),
        names.map((n) => `/voices/${language}/${n}.opus`).sort());
      assert.deepEqual(voicesServed.filter((r) => r.at < firstFrame), [], 'the first frame waits for no voice');

      // The network gone, the next visit plays from the worker's cache alone, and
      // every name of the language is there to be said.
      await site.close();
      await page.context().setOffline(true);
      await page.reload();
      await page.evaluate(() => window.peekapair.ready);
      assert.deepEqual(await unplayable(page, names.map((n) => `voices/${language}/${n}.opus`)), []);
      // A pair found offline says its name.
      const other = await findFirstPairByTouch(page);
      const otherFile = `voices/${language}/${other}.opus`;
      const offline = await waitForVoice(page, otherFile);
      assert.deepEqual(offline.failed, []);
      await page.waitForFunction((n) => window.__started.includes(n), offline.decoded[otherFile]);
      assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
    } finally {
      await browser.close();
      await site.close();
    }
  });
}

test('a browser that plays no Ogg Opus gets the MP3 voices, and hears them', async () => {
  await withGame(async (context) => {
    await countSoundsStarted(context);
    await refuseOpus(context);
  }, async (page, messages) => {
    const requests = voiceRequests(page);
    await serviceWorkerInCharge(page);
    assert.equal((await page.evaluate(() => window.peekapair.voices())).format, 'mp3');
    const name = await findFirstPairByTouch(page);
    const file = `voices/en/${name}.mp3`;
    const voices = await waitForVoice(page, file);
    assert.deepEqual(voices.failed, []);
    assert.deepEqual(requests, [{path: '/' + file, status: 200}]);
    const samples = voices.decoded[file];
    await page.waitForFunction((n) => window.__started.includes(n), samples);
    const peak = await page.evaluate((n) => window.__peaks.get(n), samples);
    assert.ok(peak > 0.05, `${file} is silent: its loudest sample is ${peak}`);
    // The worker keeps the MP3 voices for offline play, and no Ogg Opus.
    const names = namesOf('en');
    assert.deepEqual(await waitUntilKept(page, 'en'), {language: 'en', format: 'mp3', kept: names.length, of: names.length});
    assert.deepEqual((await cachedVoices(page)).sort(), names.map((n) => `/voices/en/${n}.mp3`).sort());
    await page.context().setOffline(true);
    assert.deepEqual(await unplayable(page, names.map((n) => `voices/en/${n}.mp3`)), []);
    await page.context().setOffline(false);
    // As long as the Ogg Opus voice, within half of one of MP3's frames: the
    // encoder's delay and padding are cut (its LAME tag), not said as silence.
    const opus = await page.evaluate(async (f) => {
      const response = await fetch(f); // served from the site: the network is back
      return (await new OfflineAudioContext(1, 1, 48000).decodeAudioData(await response.arrayBuffer())).duration;
    }, `voices/en/${name}.opus`);
    const mp3 = samples / await page.evaluate(() => new AudioContext().sampleRate);
    assert.ok(Math.abs(mp3 - opus) < 0.012, `${file} lasts ${mp3} s, its Ogg Opus ${opus} s`);
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
  }, {...phone, locale: 'en-US'});
});

test('a later visit keeps what is missing after its first frame, and another language chosen is kept too', async () => {
  const site = await startSite();
  const served = []; // the voices the server was asked for, and when
  site.server.on('request', (request) => {
    if (/\/voices\/.+\.(opus|mp3)$/.test(request.url)) served.push({path: request.url, at: Date.now()});
  });
  const browser = await startBrowser({...phone, locale: 'en-GB'});
  try {
    const {page} = await openGame(browser.context, site.url);
    await serviceWorkerInCharge(page);
    await waitUntilKept(page, 'en');
    // Half the voices lost from the cache: the next visit, its worker in charge
    // from the start, fetches them again, and only once its first frame is drawn.
    const lost = namesOf('en').filter((_, i) => i % 2).map((n) => `voices/en/${n}.opus`);
    await page.evaluate(async (files) => {
      for (const name of await caches.keys()) for (const f of files) await (await caches.open(name)).delete(f);
    }, lost);
    served.length = 0;
    await page.reload();
    await page.evaluate(() => window.peekapair.ready);
    const firstFrame = await page.evaluate(() =>
      performance.timeOrigin + performance.getEntriesByName('peekapair-first-frame')[0].startTime);
    await waitUntilKept(page, 'en');
    assert.deepEqual(served.map((r) => r.path.slice(1)).sort(), [...lost].sort());
    assert.deepEqual(served.filter((r) => r.at < firstFrame), [], 'the first frame waits for no voice');

    await command(page, 'call Menu/GrownUpsCorner|GrownUpsCorner|SetLanguage|de');
    await command(page, 'frames 2');
    await animationFrames(page, 3);
    assert.equal((await page.evaluate(() => window.peekapair.voices())).language, 'de');
    const names = namesOf('de');
    assert.deepEqual(await waitUntilKept(page, 'de'), {language: 'de', format: 'opus', kept: names.length, of: names.length});
    const cached = await cachedVoices(page);
    for (const n of names) assert.ok(cached.includes(`/voices/de/${n}.opus`), `${n} is not kept in German`);
  } finally {
    await browser.close();
    await site.close();
  }
});

test('a new build\'s worker, taking over, keeps the voices of the language again', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'peekapair-site-'));
  cpSync(siteDir, copy, {recursive: true});
  const server = await serve(copy, 0);
  const browser = await startBrowser({...phone, locale: 'es-ES'});
  const voicesIn = (page, cache) => page.evaluate(async (name) =>
    (await (await caches.open(name)).keys()).filter((r) => r.url.includes('/voices/es/')).length, cache);
  const ourCache = (page) => page.evaluate(async () =>
    (await caches.keys()).filter((name) => name.startsWith('peekapair-')));
  try {
    const {page} = await openGame(browser.context, `http://127.0.0.1:${server.address().port}/`);
    await serviceWorkerInCharge(page);
    const names = namesOf('es');
    await waitUntilKept(page, 'es');
    const [before] = await ourCache(page);
    assert.equal(await voicesIn(page, before), names.length);
    // The next build: its worker's cache starts with the first load's files alone.
    writeFileSync(join(copy, 'notes.txt'), 'a new build\n');
    execFileSync(process.execPath, [join(root, 'tools/web/finish-site.mjs'), join(root, 'src/frontend/web/site'), copy]);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const until = async (holds, what) => {
      for (const deadline = Date.now() + 30000; !(await holds());) {
        assert.ok(Date.now() < deadline, await what());
        await page.waitForTimeout(100);
      }
    };
    let after;
    await until(async () => {
      [after] = await ourCache(page);
      return (await ourCache(page)).length === 1 && after !== before;
    }, () => 'the new build\'s worker did not take over');
    await until(async () => await voicesIn(page, after) === names.length,
      async () => `the new cache holds ${await voicesIn(page, after)} of the ${names.length} voices`);
  } finally {
    await browser.close();
    server.closeAllConnections?.();
    server.close();
    rmSync(copy, {recursive: true, force: true});
  }
});

test('without the service worker a voice never fetched is silent offline, with one line, and said once the network is back', async () => {
  await withGame(countSoundsStarted, async (page) => {
    const name = await findFirstPairByTouch(page);
    await waitForDecoded(page, `voices/en/${name}.opus`);
    await page.context().setOffline(true);
    const {pairs} = await startLevelOne(page);
    const other = pairs.map(([n]) => n).find((n) => n !== name);
    const otherFile = `voices/en/${other}.opus`;
    await findPairOf(page, other);
    await page.waitForFunction((f) => window.peekapair.voices().failed.includes(f), otherFile);
    await page.context().setOffline(false);
    await findPairOf(page, other);
    assert.ok(otherFile in (await waitForDecoded(page, otherFile)).decoded);
    const lines = (await command(page, 'log')).log.filter((l) => l.includes(otherFile));
    assert.equal(lines.length, 1, JSON.stringify(lines));
    assert.match(lines[0], /cannot be played \(no network: .+\); its name is not said/);
  }, {...phone, locale: 'en-US', serviceWorkers: 'block'});
});

// navigator.languages in the browser's order of preference: the first the game
// speaks is taken, and the grown-ups' choice goes over it.
test('the first of the browser\'s languages the game speaks is taken; the grown-ups\' choice goes over it', async () => {
  const cases = [
    {languages: ['nb-NO', 'da', 'sv-SE', 'en'], language: 'sv'},
    {languages: ['pt', 'pt-BR'], language: 'pt-PT'},
    {languages: ['ja', 'ko'], language: 'en'},
  ];
  for (const {languages, language} of cases) {
    await withGame(async (context) => {
      await context.addInitScript((list) => {
        Object.defineProperty(Navigator.prototype, 'languages', {get: () => list});
        Object.defineProperty(Navigator.prototype, 'language', {get: () => list[0]});
      }, languages);
    }, async (page) => {
      assert.equal((await page.evaluate(() => window.peekapair.voices())).language, language, languages.join(','));
      assert.equal((await command(page, 'state')).settings.language, language);
      // The grown-ups' choice, kept in the browser's storage, over the browser's languages.
      await command(page, 'call Menu/GrownUpsCorner|ShowHide|Show');
      await command(page, 'frames 1');
      await command(page, 'call Menu/GrownUpsCorner|GrownUpsCorner|SetLanguage|cs');
      await animationFrames(page, 5); // the page's frames commit the choice to its storage
      await page.reload();
      await page.evaluate(() => window.peekapair.ready);
      assert.equal((await page.evaluate(() => window.peekapair.voices())).language, 'cs');
    }, phone);
  }
});

test('with the sound switched off a pair found fetches and plays no voice', async () => {
  await withGame(countSoundsStarted, async (page) => {
    const requests = voiceRequests(page);
    await tapObject(page, 'Menu/MainMenu/Sound');
    await command(page, 'frames 2');
    assert.equal((await command(page, 'state')).sound, false);
    const name = await findFirstPairByTouch(page);
    await command(page, 'seconds 1');
    await animationFrames(page, 5);
    assert.equal((await command(page, 'state')).sounds[`say:${name}`], 1, 'the game said it, unheard');
    assert.deepEqual(requests, []);
    const voices = await page.evaluate(() => window.peekapair.voices());
    assert.deepEqual({...voices, kept: undefined},
      {language: 'en', format: 'opus', decoded: {}, failed: [], kept: undefined, photos: {}});
    assert.deepEqual(await page.evaluate(() => window.__started), []);
  }, {...phone, locale: 'en-GB'});
});

test('a voice that does not decode is silence and one line in the log, however often it is said', async () => {
  await withGame(async (context) => {
    await countSoundsStarted(context);
    await context.route('**/voices/**', (route) => route.fulfill({status: 200, contentType: 'audio/ogg',
      body: 'no sound in here'}));
  }, async (page, messages) => {
    const requests = voiceRequests(page);
    const lines = [];
    const said = new Map(); // name -> times said
    const note = async () => { lines.push(...(await command(page, 'log')).log); };
    const first = await findFirstPairByTouch(page); // the touch starts the page's sound
    said.set(first, 1);
    // Level 1 again and again, by the console, until a name comes a second time.
    while (![...said.values()].some((n) => n > 1)) {
      assert.ok(said.size <= 60, 'a name came again');
      const {pairs} = await startLevelOne(page);
      for (const [name, [a, b]] of pairs) {
        await command(page, `card ${a}`);
        await command(page, 'seconds 0.5');
        await command(page, `card ${b}`);
        await command(page, 'seconds 1');
        said.set(name, (said.get(name) || 0) + 1);
        await waitForVoice(page, `voices/en/${name}.opus`);
      }
      await command(page, 'seconds 3');
      assert.deepEqual(await command(page, 'prefs Level1Button'), {key: 'Level1Button', value: 1}, 'the game goes on');
      await note();
    }
    const voices = await page.evaluate(() => window.peekapair.voices());
    assert.deepEqual(voices.decoded, {});
    assert.deepEqual(voices.failed.sort(), [...said.keys()].map((n) => `voices/en/${n}.opus`).sort());
    for (const name of said.keys()) {
      const file = `voices/en/${name}.opus`;
      const about = lines.filter((l) => l.includes(file));
      assert.equal(about.length, 1, `one line for ${file}: ${JSON.stringify(about)}`);
      assert.match(about[0], /cannot be played \(it does not decode: .+\); its name is not said/);
      assert.equal(requests.filter((r) => r.path === '/' + file).length, 1, `${file} is fetched once`);
    }
    assert.deepEqual(await page.evaluate(() => window.__started.filter((n) => n === 0)), []);
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
  }, {...phone, locale: 'en-US', serviceWorkers: 'block'});
});

test('the site is not laid out while a voice listed lacks one of its formats', () => {
  const copy = mkdtempSync(join(tmpdir(), 'peekapair-site-'));
  try {
    cpSync(siteDir, copy, {recursive: true});
    const name = namesOf('es')[3];
    rmSync(join(copy, 'voices', 'es', `${name}.mp3`));
    const finish = spawnSync(process.execPath, [join(root, 'tools/web/finish-site.mjs'),
      join(root, 'src/frontend/web/site'), copy], {encoding: 'utf8'});
    assert.equal(finish.status, 1, finish.stdout + finish.stderr);
    assert.match(finish.stderr, new RegExp(`voices/es/voices.txt lists voices the site lacks: voices/es/${name}.mp3 \\(`));
    assert.match(finish.stderr, /-DPEEKAPAIR_MP3_VOICES=ON/);
  } finally {
    rmSync(copy, {recursive: true, force: true});
  }
});
