// The site as it is hosted: every file under a licence of the copyright file,
// and the cut-down text font renamed, as the font's licence asks of a changed font.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

// The site as browser.mjs finds it; read without a browser.
const root = fileURLToPath(new URL('../..', import.meta.url));
const siteDir = process.env.PEEKAPAIR_WEB_SITE || join(root, 'build/web');

test('every file of the site is under a licence of the copyright file', () => {
  // The checker exits non-zero, naming each file no paragraph covers.
  const out = execFileSync('python3', [join(root, 'tools/check_licences.py'), join(root, 'debian/copyright'),
    '--site', siteDir], {encoding: 'utf8'});
  assert.match(out, /^OK: \d+ files/);
});

test('the text font carries none of its reserved names, and its licence lies beside it', () => {
  assert.ok(existsSync(join(siteDir, 'fonts/OFL.txt')));
  // Debian's Python, where fontTools is installed (python3-fonttools).
  const names = execFileSync('/usr/bin/python3', ['-c',
    'import sys; from fontTools.ttLib import TTFont\n' +
    'n = TTFont(sys.argv[1])["name"]\n' +
    'print("\\n".join(f"{i}={n.getDebugName(i)}" for i in (1, 3, 4, 6, 16, 21) if n.getDebugName(i)))',
    join(siteDir, 'fonts/text.woff2')], {encoding: 'utf8'}).trim().split('\n');
  assert.ok(names.includes('1=Peek-a-Pair Text'), names.join(', '));
  for (const name of names) assert.doesNotMatch(name, /Andika|SIL/, name);
});

test('the pictures, drawn from the emoji set\'s sources, have the set\'s licence beside them', () => {
  const text = readFileSync(join(siteDir, 'pictures/LICENSE-Apache-2.0.txt'), 'utf8');
  assert.match(text, /Apache License\s+Version 2\.0/);
});
