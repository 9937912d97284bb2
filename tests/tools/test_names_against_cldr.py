"""tools/names_against_cldr.py on a small category, a small CLDR and a small table of reasons."""

import contextlib
import io
import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import names_against_cldr  # noqa: E402  (found through the path above)

LANGUAGES = ["en", *names_against_cldr.fill_translations.LANGUAGES]


def annotations(names):
    """A CLDR annotations file: emoji to (short name, keywords)."""
    rows = "".join(f'<annotation cp="{emoji}">{" | ".join(keywords)}</annotation>'
                   f'<annotation cp="{emoji}" type="tts">{short}</annotation>'
                   for emoji, (short, keywords) in names.items())
    return f"<ldml><annotations>{rows}</annotations></ldml>"


class NamesAgainstCldr(unittest.TestCase):
    def run_tool(self, pictures, cldr, reasons="", *options, page=None):
        """pictures: name, emoji, names; cldr: language to its file's names (others: the dog's face)."""
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "categories").mkdir()
            (root / "cldr").mkdir()
            (root / "categories" / "mine.json").write_text(json.dumps({"pictures": pictures}), encoding="utf-8")
            for stem in {s for language in LANGUAGES for s in names_against_cldr.CLDR_FILES.get(language, [language])}:
                (root / "cldr" / f"{stem}.xml").write_text(annotations(cldr.get(stem, {})), encoding="utf-8")
            (root / "reasons.tsv").write_text(reasons, encoding="utf-8")
            if page is not None:
                (root / "page.md").write_text(page, encoding="utf-8")
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = names_against_cldr.main([*options, "--cldr", str(root / "cldr"), "--categories",
                                                  str(root / "categories"), "--reasons", str(root / "reasons.tsv"),
                                                  "--page", str(root / "page.md")])
            written = (root / "page.md").read_text(encoding="utf-8") if (root / "page.md").exists() else None
            return status, written, err.getvalue()

    @staticmethod
    def dog(**names):
        every = {language: "Hond" for language in LANGUAGES[1:]}
        return {"name": "Dog", "emoji": "🐶", "names": {**every, **names}}

    def cldr(self, short, keywords, stem="it"):
        same = {language: ("hond", ["hond"]) for language in LANGUAGES}
        files = {stem: {"🐶": same[language]} for language in LANGUAGES
                 for stem in names_against_cldr.CLDR_FILES.get(language, [language])}
        files["en"] = {"🐶": ("dog", ["dog"])}
        files[stem] = {"🐶": (short, keywords)}
        return files

    def test_a_difference_explains_itself_or_takes_the_tables_reason_or_fails(self):
        cases = [
            # CLDR's short name, keywords, the reasons table, what the page says or the error names
            ("muso di cane", ["cane", "muso"], "", 0, "one of CLDR's keywords"),
            ("cane da pastore", ["pastore"], "", 0, "CLDR's name is this word with the drawing's details"),
            ("botolo", ["botolo"], "Dog\tit\tthe word a parent says\n", 0, "the word a parent says"),
            ("botolo", ["botolo"], "Dog\t*\tsaid so everywhere\n", 0, "said so everywhere"),
            ("botolo", ["botolo"], "", 1, "Dog (it): ours \"Cane\" and CLDR's \"botolo\" differ"),
            ("botolo", ["botolo"], "Dog\tfr\tnot this language's\n", 1, "Dog (it): ours"),
            ("Cane", [], "Dog\tit\tleft from an older word\n", 1, "Dog (it): the table gives a reason, but no name"),
        ]
        for short, keywords, reasons, status, said in cases:
            with self.subTest(short=short, reasons=reasons):
                got, page, err = self.run_tool([self.dog(it="Cane")], self.cldr(short, keywords), reasons)
                self.assertEqual(got, status, err)
                self.assertIn(said, err if status else page)

    def test_case_apostrophes_and_hyphens_are_not_differences(self):
        status, page, err = self.run_tool([self.dog(it="Cane-d\u2019oro")], self.cldr("cane d'Oro", []))
        self.assertEqual(status, 0, err)
        self.assertNotIn("| Dog |", page)

    def test_portugal_reads_its_own_file_then_brazils(self):
        cldr = self.cldr("cachorro", ["cachorro"], stem="pt")
        cldr["pt_PT"] = {}  # nothing of its own: Brazil's name holds
        status, page, err = self.run_tool([self.dog(**{"pt-BR": "Cachorro", "pt-PT": "Cão"})], cldr)
        self.assertEqual(status, 1)
        self.assertIn("Dog (pt-PT): ours \"Cão\" and CLDR's \"cachorro\" differ", err)
        self.assertNotIn("(pt-BR)", err)

    def test_check_changes_nothing_and_fails_on_a_page_behind(self):
        status, page, err = self.run_tool([self.dog()], self.cldr("hond", ["hond"]), "", "--check", page="old\n")
        self.assertEqual(status, 1)
        self.assertEqual(page, "old\n")
        self.assertIn("is not up to date", err)

    def test_without_cldr_it_says_which_package_brings_it(self):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            status = names_against_cldr.main(["--cldr", "/nonexistent"])
        self.assertEqual(status, 1)
        self.assertIn("apt install unicode-cldr-core", err.getvalue())


if __name__ == "__main__":
    unittest.main()
