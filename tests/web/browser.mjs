// Debian's Chromium driven by playwright-core, as a phone or a desktop browser,
// with the site served on 127.0.0.1. Nothing is downloaded: the browser is the
// one on PATH (or PEEKAPAIR_CHROMIUM).
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.PEEKAPAIR_WEB_SITE || join(root, 'build/web');

// The sounds the game's scene can name (its "sounds").
export function sceneSounds() {
  return JSON.parse(readFileSync(join(root, 'assets/scene.json'), 'utf8')).sounds;
}

export function chromiumPath() {
  if (process.env.PEEKAPAIR_CHROMIUM) return process.env.PEEKAPAIR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set PEEKAPAIR_CHROMIUM)');
}

// A phone held upright: touch, 390x844 CSS pixels, three device pixels to each.
export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const desktop = {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1, isMobile: false, hasTouch: false};
export const tablet = {viewport: {width: 1024, height: 768}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

// Chromium without its calls home (this machine's network is closed), in a
// fresh profile that is removed afterwards.
export async function startBrowser(device = phone) {
  const profile = mkdtempSync(join(tmpdir(), 'peekapair-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...device,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The site on a free port of 127.0.0.1; close() stops it. served(path, bytes,
// request) hears of each file sent.
export async function startSite(dir = siteDir, served = null) {
  const server = await serve(dir, 0, served);
  return {server, url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => {
    server.closeAllConnections?.();
    server.close(done);
  })};
}

// Opens the page and waits for its first drawn frame; collects what the page's
// console says and every error it throws.
export async function openGame(context, url) {
  const page = context.pages()[0] || await context.newPage();
  const messages = [];
  page.on('console', (m) => messages.push({type: m.type(), text: m.text()}));
  page.on('pageerror', (e) => messages.push({type: 'error', text: String(e)}));
  await page.goto(url);
  await page.evaluate(() => Promise.race([window.peekapair.ready,
    new Promise((_, fail) => setTimeout(() => fail(new Error('the game did not start within 20 s')), 20000))]));
  return {page, messages};
}

// Runs a console command in the page; its JSON answer, or null for a command that prints nothing.
export async function command(page, line) {
  const answer = await page.evaluate((l) => window.peekapair.command(l), line);
  return answer ? JSON.parse(answer) : null;
}

// The site and a fresh browser with the game open in it (prepare may change the
// browser's context first): {site, browser, page, messages}; closeGame ends both.
export async function openOneGame(device = phone, prepare = async () => {}) {
  const site = await startSite();
  const game = {site};
  try {
    game.browser = await startBrowser(device);
    await prepare(game.browser.context);
    Object.assign(game, await openGame(game.browser.context, site.url));
    return game;
  } catch (e) {
    await closeGame(game);
    throw e;
  }
}

export async function closeGame(game) {
  await game?.browser?.close();
  await game?.site?.close();
}

// A fresh browser (prepare may change its context first, before the page opens)
// and the site; body gets the page and what its console said. Both are closed afterwards.
export async function withGame(prepare, body, device = phone) {
  const game = await openOneGame(device, prepare);
  try {
    await body(game.page, game.messages);
  } finally {
    await closeGame(game);
  }
}

// Lets the page run its animation frames, so that input reaches the game.
export async function animationFrames(page, count = 2) {
  await page.evaluate((n) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(n);
  }), count);
}

// A touch tap on the middle of a scene object as the page shows it.
export async function tapObject(page, path) {
  const rect = await page.evaluate((p) => window.peekapair.pageRect(p), path);
  if (!rect) throw new Error(`${path} is not on screen`);
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
  await animationFrames(page);
}

// The colour of page points in a real screenshot of the page, in 0-255 RGB.
export async function screenshotColours(page, points) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({png, points, scale}) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return points.map((p) => Array.from(ctx.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data)
      .slice(0, 3));
  }, {png, points, scale: await page.evaluate(() => devicePixelRatio)});
}

// Wins level n by its cards, pair by pair, and waits for the celebration.
export async function winLevel(page, n) {
  await command(page, `start Level${n}`);
  await command(page, 'frames 2');
  const state = await command(page, 'state');
  for (let i = 0; i < state.board.cards.length; ++i)
    for (let j = i + 1; j < state.board.cards.length; ++j)
      if (state.board.cards[i].face === state.board.cards[j].face) {
        await command(page, `card ${i}`);
        await command(page, 'seconds 0.5');
        await command(page, `card ${j}`);
        await command(page, 'seconds 1');
      }
  await command(page, 'seconds 3');
}
