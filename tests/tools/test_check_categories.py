"""tools/check_categories.py on small folders of categories written for each case."""

import contextlib
import io
import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_categories  # noqa: E402  (found through the path above)


def category(name, back, pictures):
    return {
        "name": name,
        "cardBack": {"name": back[0], "emoji": back[1], "background": "#FFFFFF"},
        "pictures": [{"name": n, "emoji": e, "names": every_name(n)} for n, e in pictures],
    }


def every_name(name):
    """The picture's name in each language the game ships besides English."""
    return {language: name for language in check_categories.SPOKEN_LANGUAGES}


FRUIT = category("Fruit", ("FruitBack", "🧺"), [("Apple", "🍎"), ("Pear", "🍐")])


@unittest.skipUnless(check_categories.system_font(check_categories.EMOJI_FAMILY), "the emoji font is not installed")
class CheckCategories(unittest.TestCase):
    def run_tool(self, categories, *options):
        with tempfile.TemporaryDirectory() as folder:
            for file, data in categories.items():
                Path(folder, file).write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = check_categories.main([*options, "--min", "1", folder])
            return status, out.getvalue(), err.getvalue()

    def test_every_picture_needs_its_spoken_names(self):
        self.assertEqual(check_categories.SPOKEN_LANGUAGES[:4], ("fr", "de", "es", "it"))
        cases = [
            ({**every_name("Pomme"), "nb": "Eple"}, "no voice speaks 'nb'"),
            ({**every_name("Pomme"), "pt": "Maçã"}, "no voice speaks 'pt'"),
            ("Pomme", "fruit.json: pictures[0]: names: must be an object"),
            ({**every_name("Pomme"), "cs": " "}, "fruit.json: pictures[0]: names: needs a cs name"),
        ]
        # Whichever shipped language a name is missing in, the check names it.
        for language in check_categories.SPOKEN_LANGUAGES:
            names = every_name("Pomme")
            del names[language]
            cases.append((names, f"fruit.json: pictures[0]: names: needs a {language} name"))
        for names, message in cases:
            with self.subTest(names=names):
                fruit = json.loads(json.dumps(FRUIT))
                fruit["pictures"][0]["names"] = names
                status, _, err = self.run_tool({"fruit.json": fruit})
                self.assertEqual(status, 1)
                self.assertIn(message, err)
        fruit = json.loads(json.dumps(FRUIT))
        del fruit["pictures"][1]["names"]
        status, _, err = self.run_tool({"fruit.json": fruit})
        self.assertEqual(status, 1)
        self.assertIn("fruit.json: pictures[1]: missing names", err)

    def test_a_say_text_is_taken_when_it_is_a_text(self):
        fruit = json.loads(json.dumps(FRUIT))
        fruit["pictures"][0]["say"] = "Red apple"
        self.assertEqual(self.run_tool({"fruit.json": fruit})[0], 0)
        fruit["pictures"][0]["say"] = ""
        status, _, err = self.run_tool({"fruit.json": fruit})
        self.assertEqual(status, 1)
        self.assertIn("fruit.json: pictures[0]: say: must be a non-empty text", err)

    def test_a_name_that_comes_back_fails_by_default_and_says_how_the_game_takes_it(self):
        mine = category("Mine", ("MineBack", "🎈"), [("Apple", "🍎"), ("Dog", "🐶")])
        status, _, err = self.run_tool({"fruit.json": FRUIT, "mine.json": mine})
        self.assertEqual(status, 1)
        self.assertIn("mine.json: pictures[0]: name 'Apple' is already used at fruit.json: pictures[0]", err)
        self.assertIn("share one seen flag", err)
        self.assertIn("mine.json: pictures[0]: emoji 🍎 (U+1F34E) is already used at fruit.json: pictures[0]", err)

    def test_shared_names_allows_a_name_and_its_emoji_to_come_back_and_lists_them(self):
        mine = category("Mine", ("MineBack", "🎈"), [("Apple", "🍎"), ("Dog", "🐶"), ("Apple", "🍏")])
        status, out, err = self.run_tool({"fruit.json": FRUIT, "mine.json": mine}, "--shared-names")
        self.assertEqual(status, 0, err)
        self.assertIn("note: mine.json: pictures[0]: name 'Apple' comes back from fruit.json: pictures[0]", out)
        self.assertIn("note: mine.json: pictures[0]: emoji 🍎 comes back with its name 'Apple'", out)
        self.assertIn("note: mine.json: pictures[2]: name 'Apple' comes back from fruit.json: pictures[0]", out)

    def test_shared_names_still_refuses_an_emoji_under_a_second_name_and_a_level_key_name(self):
        cases = [
            ([("RedApple", "🍎")], "mine.json: pictures[0]: emoji 🍎 (U+1F34E) is already used at fruit.json"),
            ([("Level7Button", "🐶")], "name 'Level7Button' has the form of a saved level key"),
            ([("Level", "🐶")], "name 'Level' has the form of a saved level key"),
        ]
        for pictures, message in cases:
            with self.subTest(pictures=pictures):
                mine = category("Mine", ("MineBack", "🎈"), pictures)
                status, _, err = self.run_tool({"fruit.json": FRUIT, "mine.json": mine}, "--shared-names")
                self.assertEqual(status, 1)
                self.assertIn(message, err)


if __name__ == "__main__":
    sys.exit(unittest.main())
