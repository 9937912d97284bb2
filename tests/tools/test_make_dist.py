"""tools/web/make-dist.sh on small sites written for each case."""

import subprocess
import tarfile
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "web" / "make-dist.sh"

FINISHED = {
    "index.html": "<!DOCTYPE html>",
    "page.js": "'use strict';",
    "sw.js": "const VERSION = '0123456789abcdef';\nconst FILES = [\"./\"];",
    "pictures/animals.webp": "RIFF",
    "fonts/text.woff2": "wOF2",
    "fonts/OFL.txt": "SIL OPEN FONT LICENSE",
}


class MakeDist(unittest.TestCase):
    def make(self, folder, files):
        site = Path(folder, "site")
        for name, text in files.items():
            Path(site, name).parent.mkdir(parents=True, exist_ok=True)
            Path(site, name).write_text(text, encoding="utf-8")
        archive = Path(folder, "out", "site.tar.gz")
        run = subprocess.run([str(TOOL), str(site), str(archive)], capture_output=True, text=True, check=False)
        return run, archive

    def test_a_finished_site_makes_one_archive_with_its_guide_the_same_each_time(self):
        with tempfile.TemporaryDirectory() as folder:
            run, archive = self.make(folder, FINISHED)
            self.assertEqual(run.returncode, 0, run.stderr)
            with tarfile.open(archive) as tar:
                names = set(tar.getnames())
            for name in ("peekapair-web/HOSTING.md", "peekapair-web/copyright",
                         "peekapair-web/site/index.html", "peekapair-web/site/sw.js",
                         "peekapair-web/site/fonts/OFL.txt"):
                self.assertIn(name, names)
            first = archive.read_bytes()
            run = subprocess.run([str(TOOL), str(Path(folder, "site")), str(archive)],
                                 capture_output=True, text=True, check=False)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(archive.read_bytes(), first, "the same site made another archive")

    def test_refuses_a_site_that_is_not_ready(self):
        cases = [
            ("no service worker", {k: v for k, v in FINISHED.items() if k != "sw.js"}, "sw.js"),
            ("an unfinished service worker", {**FINISHED, "sw.js": "const VERSION = '@VERSION@';"}, "placeholders"),
            ("no page", {k: v for k, v in FINISHED.items() if k != "index.html"}, "index.html"),
            ("a file under no licence", {**FINISHED, "extra/tool.exe": "MZ"}, "extra/tool.exe: no paragraph"),
        ]
        for name, files, said in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                run, archive = self.make(folder, files)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(said, run.stderr)
                self.assertTrue(run.stderr.strip().splitlines()[-1].startswith("make-dist.sh: "), run.stderr)
                self.assertFalse(archive.exists())


if __name__ == "__main__":
    unittest.main()
