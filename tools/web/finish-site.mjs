// Lays out the browser build's site: copies the page's own files next to the
// core and the pictures, and writes the service worker with the list of every
// file it keeps on the first load, each with the hash of its contents (the
// worker takes the copy the page has just fetched only when it is this build's),
// and a version made from the contents of all of them, so that a new build
// replaces the cache of the old one. The voices (voices/<language>/) are left
// out of that list: thirteen languages in two formats would be many times the
// first load. The worker is given their names instead, by language, and fetches
// those of the language in use, in the one format the page plays, once the game
// has started. Every name a language lists (voices.txt) must have its file in
// every format, else the site is not laid out. So are the speech module
// (speech/), loaded only to make a photo's name, and the sharp and large
// pictures (pictures/sharp/, pictures/large/), kept as they are first shown
// larger than their atlas cell: they are more than the rest of the site, a
// screen that shows pictures small needs none of them, and the atlas pages on
// the first load play every category offline.
//   node tools/web/finish-site.mjs SITE_SOURCE_DIR SITE_DIR
import {createHash} from 'node:crypto';
import {copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {join, relative, sep} from 'node:path';

const [source, site] = process.argv.slice(2);
if (!source || !site) {
  console.error('usage: node finish-site.mjs SITE_SOURCE_DIR SITE_DIR');
  process.exit(2);
}

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

mkdirSync(site, {recursive: true});
for (const file of filesUnder(source)) {
  const target = join(site, relative(source, file));
  mkdirSync(join(target, '..'), {recursive: true});
  if (relative(source, file) !== 'sw.js') copyFileSync(file, target);
}

const files = filesUnder(site)
  .map((file) => relative(site, file).split(sep).join('/'))
  .filter((file) => file !== 'sw.js')
  .sort();
// The voices, and the speech module that says the family's photos' names
// (loaded only when a photo's name is to be made), are not of the first load.
const saidWhenFirstPlayed = (file) => file.startsWith('voices/');
const shownWhenFirstOpened = (file) => file.startsWith('pictures/large/') || file.startsWith('pictures/sharp/');
const notOfTheFirstLoad = (file) => saidWhenFirstPlayed(file) || file.startsWith('speech/') || shownWhenFirstOpened(file);
const hash = createHash('sha256');
for (const file of files) hash.update(file + '\0').update(readFileSync(join(site, file)));
hash.update(readFileSync(join(source, 'sw.js')));
const version = hash.digest('hex').slice(0, 16);

// The names of each language, as make_voices listed them ("Dog<tab>Dog").
const VOICE_FORMATS = ['opus', 'mp3'];
function voiceNames() {
  const names = {};
  const voices = join(site, 'voices');
  for (const language of readdirSync(voices).sort()) {
    const list = readFileSync(join(voices, language, 'voices.txt'), 'utf8');
    names[language] = list.split('\n').filter(Boolean).map((line) => line.split('\t')[0]);
    const missing = names[language].flatMap((name) => VOICE_FORMATS.map((f) => `voices/${language}/${name}.${f}`))
      .filter((file) => !files.includes(file));
    if (missing.length) {
      const more = missing.length > 1 ? ` and ${missing.length - 1} more` : '';
      console.error(`finish-site: voices/${language}/voices.txt lists voices the site lacks: ${missing[0]}${more} ` +
        '(the MP3 voices need the desktop build configured with -DPEEKAPAIR_MP3_VOICES=ON, which make web does)');
      process.exit(1);
    }
  }
  return names;
}

// The hashes as a request's integrity has them. The page itself is kept as './',
// the address it is opened at, and the worker keeps that copy as index.html too.
const kept = files.filter((file) => !notOfTheFirstLoad(file) && file !== 'index.html');
const integrityOf = (file) => 'sha256-' + createHash('sha256').update(readFileSync(join(site, file))).digest('base64');
const hashes = Object.fromEntries([['./', integrityOf('index.html')], ...kept.map((file) => [file, integrityOf(file)])]);
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...kept]))
  .replace('@HASHES@', JSON.stringify(hashes))
  .replace('@VOICE_FORMATS@', JSON.stringify(VOICE_FORMATS))
  .replace('@VOICES@', JSON.stringify(voiceNames()));
writeFileSync(join(site, 'sw.js'), worker);
const voices = files.filter(saidWhenFirstPlayed).length, larges = files.filter(shownWhenFirstOpened).length;
console.log(`finish-site: ${kept.length + 1} files kept on the first load, ${voices} voice files, ` +
  `${larges} sharp and large pictures, ` +
  `version ${version}`);
