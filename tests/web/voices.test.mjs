// The picture names said in the browser: a pair found on level 1 makes the page
// fetch that picture's voice in the browser's language and decode it; the
// service worker keeps it for offline play, and only it (a voice never said is
// silent offline, and said when the network is back); with the sound
// switched off nothing is fetched; a voice that cannot be decoded is silence
// and one line in the game's log, and the game goes on.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {animationFrames, command, phone, tapObject, withGame} from './browser.mjs';

// Every sound the page starts, by its length in samples.
function countSoundsStarted(context) {
  return context.addInitScript(() => {
    window.__started = [];
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      createBufferSource() {
        const source = super.createBufferSource();
        const start = source.start.bind(source);
        source.start = (...args) => { window.__started.push(source.buffer.length); return start(...args); };
        return source;
      }
    };
  });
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

for (const {locale, language} of [{locale: 'fr-FR', language: 'fr'}, {locale: 'pt-BR', language: 'pt-BR'},
  {locale: 'ja-JP', language: 'en'}]) {
  test(`with the browser in ${locale} a pair found says its name in ${language}, kept for offline play`, async () => {
    await withGame(countSoundsStarted, async (page, messages) => {
      const requests = voiceRequests(page);
      await serviceWorkerInCharge(page);
      assert.deepEqual(await cachedVoices(page), [], 'no voice is kept before it is said');
      assert.equal((await page.evaluate(() => window.peekapair.voices())).language, language);
      const name = await findFirstPairByTouch(page);
      const file = `voices/${language}/${name}.opus`;
      const voices = await waitForVoice(page, file);
      assert.deepEqual(voices.failed, []);
      assert.ok(voices.decoded[file] > 2400, `${file} decoded to ${voices.decoded[file]} samples`);
      assert.deepEqual(requests, [{path: '/' + file, status: 200}]);
      await page.waitForFunction((n) => window.__started.includes(n), voices.decoded[file]);
      assert.equal((await command(page, 'state')).sounds[`say:${name}`], 1);
      assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
      // The worker keeps it as it passes, and it is there with the network off.
      await page.waitForFunction(async (f) => !!(await caches.match(f)), file);
      assert.deepEqual(await cachedVoices(page), ['/' + file]);
      await page.context().setOffline(true);
      const offline = await page.evaluate(async (f) => {
        const r = await fetch(f);
        return {ok: r.ok, bytes: (await r.arrayBuffer()).byteLength};
      }, file);
      assert.ok(offline.ok && offline.bytes > 100, JSON.stringify(offline));
      // The other pair, whose voice was never fetched: silent offline, with one
      // line in the log; said once the network is back.
      const {boardPath, pairs} = await startLevelOne(page);
      const [other, [a, b]] = pairs.find(([n]) => n !== name);
      const otherFile = `voices/${language}/${other}.opus`;
      await tapObject(page, `${boardPath}/Card${a}`);
      await command(page, 'seconds 0.5');
      await tapObject(page, `${boardPath}/Card${b}`);
      await command(page, 'seconds 1');
      await page.waitForFunction((f) => window.peekapair.voices().failed.includes(f), otherFile);
      await page.context().setOffline(false);
      const again = (await startLevelOne(page)).pairs.find(([n]) => n === other)[1];
      await command(page, `card ${again[0]}`);
      await command(page, 'seconds 0.5');
      await command(page, `card ${again[1]}`);
      await command(page, 'seconds 1');
      assert.ok(otherFile in (await waitForDecoded(page, otherFile)).decoded);
      const lines = (await command(page, 'log')).log.filter((l) => l.includes(otherFile));
      assert.equal(lines.length, 1, JSON.stringify(lines));
      assert.match(lines[0], /cannot be played \(no network: .+\); its name is not said/);
    }, {...phone, locale});
  });
}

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
    assert.deepEqual(await page.evaluate(() => window.peekapair.voices()), {language: 'en', decoded: {}, failed: []});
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
