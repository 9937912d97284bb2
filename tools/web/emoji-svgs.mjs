// Writes the vector source of each emoji the site shows, from the emoji set's
// own SVGs (Noto Emoji, as the npm package @iconify-json/noto holds them):
//   node tools/web/emoji-svgs.mjs LIST_FILE OUT_DIR
// LIST_FILE has one sequence a line, its code points in hex joined by "-" (as
// make_picture_atlas --list writes them); OUT_DIR/<sequence>.svg is written for
// each. The picture keeps the font's frame: the colour font's bitmaps are the
// 128-unit square widened to 136 by a margin on either side, so the SVG's view
// is widened the same way and a picture drawn from it lies on a card as the
// font's does. A sequence the set lacks stops the run, naming every one.
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';

const FONT_FRAME = 136 / 128; // the colour font's bitmap, width to height

const [listFile, outDir] = process.argv.slice(2);
if (!listFile || !outDir) {
  console.error('usage: node emoji-svgs.mjs LIST_FILE OUT_DIR');
  process.exit(2);
}

// The set as npm installed it for this checkout (package-lock.json pins it).
function readSet() {
  const require = createRequire(new URL('../../package.json', import.meta.url));
  try {
    return {
      icons: JSON.parse(readFileSync(require.resolve('@iconify-json/noto/icons.json'), 'utf8')),
      chars: JSON.parse(readFileSync(require.resolve('@iconify-json/noto/chars.json'), 'utf8')),
    };
  } catch (e) {
    console.error(`emoji-svgs: the emoji set's sources cannot be read (${e.message}); run npm ci in the checkout`);
    process.exit(1);
  }
}

// The icon of a sequence: as written, or without its presentation selectors
// (U+FE0F), which the set leaves out of most names.
function iconOf(set, sequence) {
  const plain = sequence.split('-').filter((c) => c !== 'fe0f').join('-');
  const name = set.chars[sequence] || set.chars[plain];
  if (!name) return null;
  const alias = set.icons.aliases?.[name];
  const icon = set.icons.icons[alias && Object.keys(alias).length === 1 ? alias.parent : name];
  return icon && icon.body ? icon : null;
}

function svgOf(set, icon) {
  const width = icon.width ?? set.icons.width ?? 16, height = icon.height ?? set.icons.height ?? 16;
  const left = icon.left ?? 0, top = icon.top ?? 0;
  const framed = height * FONT_FRAME;
  const viewBox = [left - (framed - width) / 2, top, framed, height].join(' ');
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `viewBox="${viewBox}">${icon.body}</svg>\n`;
}

const set = readSet();
const wanted = readFileSync(listFile, 'utf8').split('\n').map((line) => line.trim()).filter(Boolean);
const lacking = [];
mkdirSync(outDir, {recursive: true});
for (const sequence of wanted) {
  if (!/^[0-9a-f]+(-[0-9a-f]+)*$/.test(sequence)) {
    lacking.push(`"${sequence}" (not code points in hex)`);
    continue;
  }
  const icon = iconOf(set, sequence);
  if (!icon) {
    const text = String.fromCodePoint(...sequence.split('-').map((c) => parseInt(c, 16)));
    lacking.push(`${sequence} (${text})`);
    continue;
  }
  writeFileSync(join(outDir, sequence + '.svg'), svgOf(set, icon));
}
if (lacking.length) {
  console.error(`emoji-svgs: the emoji set has no picture for ${lacking.join(', ')} (listed in ${listFile})`);
  process.exit(1);
}
console.log(`emoji-svgs: ${wanted.length} pictures' sources in ${outDir}`);
