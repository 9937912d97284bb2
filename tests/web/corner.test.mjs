// The grown-ups' screen in the browser, by touch on a phone held upright: past
// the gate, the language and the advertising are chosen, kept in the browser's
// storage across a page reload; the gate's lock holds across a reload too.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {animationFrames, command, tapObject, withGame} from './browser.mjs';

// The digits in every language the game asks in.
const WORDS = new Map([
  ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'],
  ['zero', 'uno', 'due', 'tre', 'quattro', 'cinque', 'sei', 'sette', 'otto', 'nove'],
  ['zéro', 'un', 'deux', 'trois', 'quatre', 'cinq', 'six', 'sept', 'huit', 'neuf'],
  ['null', 'eins', 'zwei', 'drei', 'vier', 'fünf', 'sechs', 'sieben', 'acht', 'neun'],
  ['cero', 'uno', 'dos', 'tres', 'cuatro', 'cinco', 'seis', 'siete', 'ocho', 'nueve'],
].flatMap((words) => words.map((w, digit) => [w, digit])));

const CORNER = 'Menu/GrownUpsCorner';

async function textOf(page, path) {
  return (await command(page, `objects ${path}`)).objects[0].text;
}

async function question(page) {
  return textOf(page, 'Menu/ParentalGate/Question');
}

// A locked gate shows no dots: there is nothing to answer.
async function gateLocked(page) {
  return !(await command(page, 'objects Menu/ParentalGate/Progress/Dot0')).objects[0].activeInHierarchy;
}

async function openGate(page) {
  await tapObject(page, 'Menu/MainMenu/GrownUps');
  await command(page, 'frames 2');
}

async function answerGate(page) {
  const digits = (await question(page)).split(/[\s,:]+/).filter((w) => WORDS.has(w)).map((w) => WORDS.get(w));
  assert.equal(digits.length, 4, await question(page));
  for (const digit of digits) {
    await tapObject(page, `Menu/ParentalGate/Digits/Digit${digit}`);
    await command(page, 'frames 2');
  }
}

async function reloadPage(page) {
  await page.reload();
  await page.evaluate(() => window.peekapair.ready);
  await animationFrames(page);
}

test('on a phone the grown-ups choose by touch, and the choices and the lock hold across a reload', async () => {
  await withGame(async () => {}, async (page) => {
    assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight]), [390, 844]);
    // A wrong digit locks the gate; a reload of the page does not end the lock.
    await openGate(page);
    const first = WORDS.get((await question(page)).split(/[\s,:]+/).find((w) => WORDS.has(w)));
    await tapObject(page, `Menu/ParentalGate/Digits/Digit${(first + 1) % 10}`);
    assert.ok(await gateLocked(page), await question(page));
    await reloadPage(page);
    await openGate(page);
    assert.ok(await gateLocked(page), await question(page));
    await command(page, 'seconds 31');
    assert.ok(!(await gateLocked(page)), await question(page));
    await answerGate(page);
    assert.ok(await page.evaluate((p) => window.peekapair.pageRect(p), CORNER), 'the right answer opens the screen');

    // Every control of the screen lies on the phone's screen.
    const controls = (await command(page, `objects ${CORNER}`)).objects
      .filter((o) => o.activeInHierarchy && o.button);
    assert.ok(controls.length >= 12, controls.map((o) => o.path).join(', '));
    for (const o of controls) {
      const rect = await page.evaluate((p) => window.peekapair.pageRect(p), o.path);
      assert.ok(rect && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= 390 && rect.y + rect.height <= 844,
        `${o.path} lies off the screen: ${JSON.stringify(rect)}`);
    }

    await tapObject(page, `${CORNER}/LanguageChoice`);
    // Every language's control lies on the phone's screen, as large as the corner's own.
    for (const o of (await command(page, `objects ${CORNER}/Language`)).objects.filter((c) => c.button)) {
      const rect = await page.evaluate((p) => window.peekapair.pageRect(p), o.path);
      assert.ok(rect && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= 390 && rect.y + rect.height <= 844,
        `${o.path} lies off the screen: ${JSON.stringify(rect)}`);
      assert.ok(rect.width >= 50 && rect.height >= 50, `${o.path} is small: ${JSON.stringify(rect)}`);
    }
    await tapObject(page, `${CORNER}/Language/fr`);
    await tapObject(page, `${CORNER}/Advertising`);
    const chosen = (await command(page, 'state')).settings;
    assert.equal(chosen.languageChoice, 'fr');
    assert.equal(chosen.advertising, false);
    assert.equal(await page.evaluate(() => window.peekapair.voices().language), 'fr');
    assert.equal(await textOf(page, `${CORNER}/Title`), 'Pour les adultes');

    await reloadPage(page);
    const kept = await command(page, 'state');
    assert.equal(kept.settings.languageChoice, 'fr');
    assert.equal(kept.settings.advertising, false);
    assert.equal(kept.ads.requests, 0, 'no advertisement is asked for');
    assert.equal(await page.evaluate(() => window.peekapair.voices().language), 'fr');
  });
});
