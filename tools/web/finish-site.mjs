// Lays out the browser build's site: copies the page's own files next to the
// core and the pictures, and writes the service worker with the list of every
// file it keeps on the first load, each with the hash of its contents (the
// worker takes the copy the page has just fetched only when it is this build's),
// and a version made from the contents of all of them, so that a new build
// replaces the cache of the old one. The voices
// (voices/<language>/) are left out of that list: four languages would double
// the first load, so the worker keeps each voice as it is first said.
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
const saidWhenFirstPlayed = (file) => file.startsWith('voices/');
const hash = createHash('sha256');
for (const file of files) hash.update(file + '\0').update(readFileSync(join(site, file)));
hash.update(readFileSync(join(source, 'sw.js')));
const version = hash.digest('hex').slice(0, 16);

// The hashes as a request's integrity has them. The page itself is kept as './',
// the address it is opened at, and the worker keeps that copy as index.html too.
const kept = files.filter((file) => !saidWhenFirstPlayed(file) && file !== 'index.html');
const integrityOf = (file) => 'sha256-' + createHash('sha256').update(readFileSync(join(site, file))).digest('base64');
const hashes = Object.fromEntries([['./', integrityOf('index.html')], ...kept.map((file) => [file, integrityOf(file)])]);
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...kept]))
  .replace('@HASHES@', JSON.stringify(hashes));
writeFileSync(join(site, 'sw.js'), worker);
const voices = files.filter(saidWhenFirstPlayed).length;
console.log(`finish-site: ${kept.length + 1} files kept on the first load, ${voices} voice files, ` +
  `version ${version}`);
