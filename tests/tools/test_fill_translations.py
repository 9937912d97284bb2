"""tools/fill_translations.py on a small folder of categories and a small table."""

import contextlib
import io
import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import fill_translations  # noqa: E402  (found through the path above)

LANGUAGES = fill_translations.LANGUAGES
HEAD = "\t".join(["name", *LANGUAGES, "say"]) + "\n"
OTHERS = "\t".join(["x"] * (len(LANGUAGES) - 3))  # the languages after es, in the table's order
TABLE = HEAD + f"Dog\tChien\tHund\tPerro\t{OTHERS}\nOkHand\tD'accord\tOkay\tVale\t{OTHERS}\tOK\n"


def category(*pictures):
    return {"name": "Mine", "cardBack": {"name": "MineBack", "emoji": "🎈", "background": "#FFFFFF"},
            "pictures": list(pictures)}


class FillTranslations(unittest.TestCase):
    def run_tool(self, data, *options, table=TABLE):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "table.tsv").write_text(table, encoding="utf-8")
            file = Path(folder, "mine.json")
            file.write_text(fill_translations.dumps_category(data), encoding="utf-8")
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = fill_translations.main([*options, "--table", str(Path(folder, "table.tsv")), folder])
            return status, json.loads(file.read_text(encoding="utf-8")), err.getvalue()

    def test_missing_names_are_filled_and_a_files_own_are_kept(self):
        status, data, err = self.run_tool(category(
            {"name": "Dog", "emoji": "🐶"},
            {"name": "OkHand", "emoji": "👌", "names": {"fr": "OK"}}))
        self.assertEqual(status, 0, err)
        others = {language: "x" for language in LANGUAGES[3:]}
        self.assertEqual(data["pictures"][0], {"name": "Dog", "emoji": "🐶",
                                               "names": {"fr": "Chien", "de": "Hund", "es": "Perro", **others}})
        self.assertEqual(data["pictures"][1]["names"], {"fr": "OK", "de": "Okay", "es": "Vale", **others})
        self.assertEqual(list(data["pictures"][1]["names"]), LANGUAGES)  # in the table's order
        self.assertEqual(data["pictures"][1]["say"], "OK")

    def test_a_name_missing_from_the_table_is_listed_and_fails(self):
        status, data, err = self.run_tool(category({"name": "Dog", "emoji": "🐶"}, {"name": "Cat", "emoji": "🐱"}))
        self.assertEqual(status, 1)
        self.assertIn("mine.json: /pictures/1: 'Cat' is not in", err)
        self.assertIn("names", data["pictures"][0])  # the others are still filled

    def test_check_changes_nothing_and_fails_while_a_file_is_behind_the_table(self):
        status, data, err = self.run_tool(category({"name": "Dog", "emoji": "🐶"}), "--check")
        self.assertEqual(status, 1)
        self.assertNotIn("names", data["pictures"][0])
        self.assertIn("run tools/fill_translations.py", err)

    def test_a_picture_whose_table_line_lacks_a_language_is_listed_and_fails(self):
        # A line may lack languages while no shipped picture has its name.
        table = HEAD + f"Dog\tChien\t\tPerro\t{OTHERS}\nUnused\tRien\n"
        status, data, err = self.run_tool(category({"name": "Dog", "emoji": "🐶"}), table=table)
        self.assertEqual(status, 1)
        self.assertIn("mine.json: /pictures/0: 'Dog' has no de name in", err)
        self.assertIn("(line 2)", err)
        self.assertNotIn("Unused", err)

    def test_a_table_without_a_column_for_a_shipped_language_is_refused(self):
        for missing in ("it", "pt-BR", "say"):
            with self.subTest(missing=missing):
                head = "\t".join(c for c in ["name", *LANGUAGES, "say"] if c != missing) + "\n"
                with self.assertRaises(SystemExit) as stop:
                    self.run_tool(category({"name": "Dog", "emoji": "🐶"}), table=head)
                self.assertIn("the first line must be", str(stop.exception.code))


if __name__ == "__main__":
    unittest.main()
