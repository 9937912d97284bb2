"""tools/check_licences.py on small copyright files and folders written for each case."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

import check_licences  # noqa: E402  (found through the path above)

HEADER = f"Format: {check_licences.FORMAT}\nUpstream-Name: game\n"
GAME = "Files: *\nCopyright: 2026 Us\nLicense: GPL-3+\nInstalled-Files: bin/* share/game/*\n"
FONT = "Files: tools/draw/*\nCopyright: 2020 Font Makers\nLicense: GPL-3+ and OFL-1.1\nInstalled-Files: share/game/pictures/*\n"
GPL = "License: GPL-3+\n The text.\n"
OFL = "License: OFL-1.1\n The font licence.\n"


def copyright_file(*paragraphs):
    return "\n".join(paragraphs)


class CheckLicences(unittest.TestCase):
    def run_tool(self, text, files):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "copyright").write_text(text, encoding="utf-8")
            prefix = Path(folder, "prefix")
            for file in files:
                Path(prefix, file).parent.mkdir(parents=True, exist_ok=True)
                Path(prefix, file).write_text("x", encoding="utf-8")
            return check_licences.main([str(Path(folder, "copyright")), "--installed", str(prefix)])

    def test_cases(self):
        shipped = ["bin/game", "share/game/scene.json", "share/game/pictures/a.png"]
        cases = [
            ("every file covered", copyright_file(HEADER, GAME, FONT, GPL, OFL), shipped, 0),
            ("a file no paragraph covers", copyright_file(HEADER, GAME, FONT, GPL, OFL),
             shipped + ["share/fonts/extra.ttf"], 1),
            ("a licence without its text", copyright_file(HEADER, GAME, FONT, GPL), shipped, 1),
            ("a licence's text given twice", copyright_file(HEADER, GAME, GPL, GPL), shipped[:2], 1),
            ("a paragraph without Copyright", copyright_file(HEADER, GAME.replace("Copyright: 2026 Us\n", ""), GPL),
             shipped[:2], 1),
            ("no Format header", copyright_file(GAME, GPL), shipped[:2], 1),
            ("text given in place", copyright_file(HEADER, GAME.replace("GPL-3+\n", "GPL-3+\n The text.\n")),
             shipped[:2], 0),
            ("an empty folder", copyright_file(HEADER, GAME, GPL), [], 1),
            ("not a DEP-5 file", "just some words\n", shipped[:2], 1),
        ]
        for name, text, files, status in cases:
            with self.subTest(name):
                self.assertEqual(self.run_tool(text, files), status)

    def test_the_last_matching_paragraph_holds_and_star_crosses_slashes(self):
        parts = check_licences.paragraphs(copyright_file(HEADER, GAME, FONT, GPL, OFL))
        cases = [
            ("share/game/pictures/a.png", "GPL-3+ and OFL-1.1"),
            ("share/game/pictures/deep/b.png", "GPL-3+ and OFL-1.1"),
            ("share/game/scene.json", "GPL-3+"),
            ("share/gamex", None),
            ("bin", None),
        ]
        for file, licence in cases:
            with self.subTest(file):
                self.assertEqual(check_licences.licence_of(file, parts, "Installed-Files"), licence)


if __name__ == "__main__":
    unittest.main()
