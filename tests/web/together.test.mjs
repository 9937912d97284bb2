// Two children play together in the browser, by touch on a phone held upright:
// the players chosen on the main menu, the faces above the board and clear of
// it, the turn passing on a miss and staying on a match, and the end with the
// crown of the child with more pairs.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {command, tapObject, withGame} from './browser.mjs';

// The cards of the board two by two with the same face, in the order of their first card.
// The faces sit above the board, clear of its cards.
async function facesClearOfTheBoard(page, state) {
  const rectOf = (path) => page.evaluate((p) => window.peekapair.pageRect(p), path);
  const faces = await Promise.all(state.players.map((_, n) => rectOf(`HUD/Players/Seat${n + 1}/Face`)));
  const cards = await Promise.all(state.board.cards.map((_, i) => rectOf(`${boardPath(state)}/Card${i}`)));
  const topOfBoard = Math.min(...cards.map((r) => r.y));
  for (const face of faces) assert.ok(face.y + face.height <= topOfBoard, JSON.stringify({face, topOfBoard}));
}

function boardPath(state) {
  const level = Number(state.board.name.match(/\d+/)[0]);
  return `Boards/${level <= 50 ? 'Easy' : level <= 75 ? 'Medium' : 'Hard'}/${state.board.name}`;
}

function pairsOf(state) {
  const waiting = new Map();
  const pairs = [];
  state.board.cards.forEach((card, i) => {
    if (waiting.has(card.faceCard)) {
      pairs.push([waiting.get(card.faceCard), i]);
      waiting.delete(card.faceCard);
    } else {
      waiting.set(card.faceCard, i);
    }
  });
  return pairs;
}

async function shown(page, path) {
  return (await command(page, `objects ${path}`)).objects[0].activeInHierarchy;
}

test('on a phone two children take turns by touch and the one with more pairs wears the crown', async () => {
  await withGame(async () => {}, async (page, messages) => {
    await tapObject(page, 'Menu/MainMenu/Players');
    await command(page, 'frames 2');
    await tapObject(page, 'Menu/PlayersChoice/Two');
    await command(page, 'frames 2');
    await tapObject(page, 'Menu/MainMenu/Play');
    await command(page, 'frames 2');
    await tapObject(page, 'Menu/LevelSelect/Pages/Page1/Level1Button');
    await command(page, 'frames 2');

    let state = await command(page, 'state');
    assert.deepEqual(state.players.map((p) => p.face), ['Fox', 'Frog']);
    assert.equal(state.turn, 0);
    const card = (i) => `${boardPath(state)}/Card${i}`;
    await facesClearOfTheBoard(page, state);

    assert.equal(await shown(page, 'HUD/Hint'), false);

    // Fox misses: the turn passes to Frog once the cards turn back.
    const [a, b] = pairsOf(state);
    await tapObject(page, card(a[0]));
    await tapObject(page, card(b[0]));
    await command(page, 'seconds 1.6');
    state = await command(page, 'state');
    assert.equal(state.turn, 1);

    // Frog finds both pairs, one after the other, and goes again after the first.
    await tapObject(page, card(a[0]));
    await tapObject(page, card(a[1]));
    await command(page, 'seconds 0.5');
    state = await command(page, 'state');
    assert.equal(state.turn, 1);
    assert.deepEqual(state.players.map((p) => p.pairs), [0, 1]);
    await tapObject(page, card(b[0]));
    await tapObject(page, card(b[1]));
    await command(page, 'seconds 1.5');

    state = await command(page, 'state');
    assert.deepEqual(state.players.map((p) => p.pairs), [0, 2]);
    assert.deepEqual(state.players.map((p) => p.crown), [false, true]);
    assert.equal(await shown(page, 'TogetherEnd'), true);
    assert.equal(await shown(page, 'TogetherEnd/Players/Seat2/Crown'), true);
    assert.equal(await shown(page, 'TogetherEnd/Players/Seat2/Cards/Card2'), true);
    assert.equal((await command(page, 'prefs Level1Button')).value, 0, 'a together game wins no level');

    // Again with the same two children, by touch.
    await tapObject(page, 'TogetherEnd/PlayAgain');
    await command(page, 'frames 2');
    state = await command(page, 'state');
    assert.deepEqual(state.players.map((p) => [p.face, p.pairs]), [['Fox', 0], ['Frog', 0]]);
    assert.equal(await shown(page, 'TogetherEnd'), false);

    // The tallest board of the first view, too, lies below the faces.
    await command(page, 'start Level50');
    await command(page, 'frames 2');
    await facesClearOfTheBoard(page, await command(page, 'state'));
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
  });
});
