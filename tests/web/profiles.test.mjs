// Two children's profiles in the browser keep apart across reloads of the page:
// the first child's progress stays under the keys it always had, the second
// child's in a store of its own, in IndexedDB or, where only it can be used,
// in local storage; removing the second child empties their store only.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {command, tapObject, winLevel, withGame} from './browser.mjs';

// What one of the game's IndexedDB stores holds for key, or null.
function inIndexedDb(page, store, key) {
  return page.evaluate(({store, key}) => new Promise((done, fail) => {
    const open = indexedDB.open('peekapair');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const read = open.result.transaction(store).objectStore(store).get(key);
      read.onerror = () => fail(read.error);
      read.onsuccess = () => { open.result.close(); done(read.result ?? null); };
    };
  }), {store, key});
}

// Where each kind of storage keeps a child's store: 1 the first, 2 the second.
const storages = [
  {name: 'IndexedDB', prepare: async () => {},
    stored: (page, store, key) => inIndexedDb(page, store === 1 ? 'progress' : `progress-${store}`, key)},
  {name: 'local storage, IndexedDB refused',
    prepare: (context) => context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('IndexedDB is off', 'SecurityError'); }});
    }),
    stored: async (page, store, key) => {
      const text = await page.evaluate((k) => localStorage.getItem(k), `${store === 1 ? 'peekapair' : `peekapair-${store}`}.${key}`);
      return text === null ? null : Number(text);
    }},
];

async function reload(page) {
  await page.evaluate(() => window.peekapair.progressSettled());
  await page.reload();
  await page.evaluate(() => window.peekapair.ready);
}

async function wins(page) {
  const value = async (key) => (await command(page, `prefs ${key}`)).value;
  return {level1: await value('Level1Button'), level2: await value('Level2Button')};
}

async function facesShown(page) {
  return (await command(page, 'objects Menu/Faces')).objects[0].activeInHierarchy;
}

async function chooseChild(page, index) {
  assert.equal(await facesShown(page), true, 'the faces come first with two children');
  await tapObject(page, `Menu/Faces/Children/Child${index}`);
  await command(page, 'frames 1');
  assert.equal((await command(page, 'state')).profile.index, index);
}

for (const storage of storages) {
  test(`two children keep apart across a reload, the first with the keys of before (${storage.name})`, async () => {
    await withGame(storage.prepare, async (page) => {
      await winLevel(page, 1); // the one child there was
      assert.deepEqual((await command(page, 'state')).profile, {index: 0, face: 'Bear'});
      assert.equal(await facesShown(page), false);
      // A second child, as the grown-ups' corner adds one past the gate.
      assert.equal(await command(page, 'call Menu/Children|ProfileControls|Add|4'), null);
      await reload(page);

      await chooseChild(page, 1);
      assert.deepEqual((await command(page, 'state')).profile, {index: 1, face: 'Frog'});
      assert.deepEqual(await wins(page), {level1: 0, level2: 0});
      await winLevel(page, 2);
      assert.deepEqual(await wins(page), {level1: 0, level2: 1});
      await reload(page);

      await chooseChild(page, 0);
      assert.deepEqual(await wins(page), {level1: 1, level2: 0});
      await reload(page);
      await chooseChild(page, 1);
      assert.deepEqual(await wins(page), {level1: 0, level2: 1});

      assert.equal(await storage.stored(page, 1, 'Level1Button'), 1);
      assert.equal(await storage.stored(page, 1, 'Level2Button'), null);
      assert.equal(await storage.stored(page, 2, 'Level2Button'), 1);
      assert.equal(await storage.stored(page, 1, 'GrownUps/ProfileFace2'), 5);

      // The second child goes, past the gate as the corner asks: their store is emptied, the first's stays.
      await command(page, 'call Menu/Children|ProfileControls|AskRemove|1');
      await command(page, 'call Menu/Children|ProfileControls|RemoveAsked');
      await reload(page);
      assert.equal(await facesShown(page), false, 'one child again: no faces');
      assert.deepEqual(await wins(page), {level1: 1, level2: 0});
      assert.equal(await storage.stored(page, 2, 'Level2Button'), null);
      assert.equal(await storage.stored(page, 1, 'GrownUps/ProfileFace2'), 0);
      assert.equal(await storage.stored(page, 1, 'Level1Button'), 1);
    });
  });
}
