// Two children's profiles in the browser keep apart across reloads of the page:
// the first child's progress stays under the keys it always had, the second
// child's in a store of its own.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {command, openGame, tapObject, winLevel, withGame} from './browser.mjs';

// What one of the game's IndexedDB stores holds for key, or null.
function stored(page, store, key) {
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

async function reload(page) {
  await page.evaluate(() => window.peekapair.progressSettled());
  await page.reload();
  await page.evaluate(() => window.peekapair.ready);
}

async function wins(page) {
  const value = async (key) => (await command(page, `prefs ${key}`)).value;
  return {level1: await value('Level1Button'), level2: await value('Level2Button')};
}

async function chooseChild(page, index) {
  const faces = (await command(page, 'objects Menu/Faces')).objects[0];
  assert.equal(faces.activeInHierarchy, true, 'the faces come first with two children');
  await tapObject(page, `Menu/Faces/Children/Child${index}`);
  await command(page, 'frames 1');
  assert.equal((await command(page, 'state')).profile.index, index);
}

test('two children keep apart across a reload, the first with the keys of before', async () => {
  await withGame(async () => {}, async (page) => {
    await winLevel(page, 1); // the one child there was
    assert.deepEqual((await command(page, 'state')).profile, {index: 0, face: 'Bear'});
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

    assert.equal(await stored(page, 'progress', 'Level1Button'), 1);
    assert.equal(await stored(page, 'progress', 'Level2Button'), null);
    assert.equal(await stored(page, 'progress-2', 'Level2Button'), 1);
    assert.equal(await stored(page, 'progress', 'GrownUps/ProfileFace2'), 5);
  });
});
