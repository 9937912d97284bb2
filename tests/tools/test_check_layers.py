"""tools/check_layers.py on small source trees written for each case."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402  (found through the path above)


class CheckLayers(unittest.TestCase):
    def faults(self, files):
        with tempfile.TemporaryDirectory() as folder:
            src = Path(folder)
            for name, text in files.items():
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text(text, encoding="utf-8")
            return check_layers.check(src)

    def test_includes_downwards_and_of_the_own_folder_pass(self):
        self.assertEqual(self.faults({
            "game/MainScript.cpp": '#include "game/MainScript.h"\n#include "collections/LevelDealer.h"\n'
                                   '#include "engine/Engine.h"\n#include <vector>\n',
            "platform/linux/PrefsStore.cpp": '#include "platform/ProgressStore.h"\n',
            "frontend/web/WebBindings.cpp": '#include "sound/SoundSynth.h"\n#include "script/ConsoleHost.h"\n',
        }), [])

    def test_an_include_upwards_or_sideways_is_named_with_its_line(self):
        cases = [
            ("collections/CatCollection.cpp", '#include "game/MainScript.h"'),
            ("scene/CategoryLoader.cpp", '#include "collections/PrefKeys.h"'),
            ("engine/Engine.cpp", '#include "platform/linux/PrefsStore.h"'),
            ("frontend/sdl/SdlFrontend.cpp", '#include "frontend/console/ConsoleFrontend.h"'),
            ("script/CommandRunner.cpp", '#include "platform/linux/PrefsStore.h"'),
            ("platform/web/WebPlatform.cpp", '#include "platform/linux/PrefsStore.h"'),
            ("frontend/web/WebGame.cpp", '#include "frontend/sdl/SoundBank.h"'),
            ("sound/SoundSynth.cpp", '#include "session/GameSession.h"'),
        ]
        for file, include in cases:
            with self.subTest(file=file):
                faults = self.faults({file: "// one line before\n" + include + "\n"})
                self.assertEqual(len(faults), 1)
                self.assertIn(file + ":2:", faults[0])
                self.assertIn("may not include", faults[0])

    def test_a_folder_without_a_row_is_reported(self):
        faults = self.faults({"newthing/Thing.cpp": '#include "engine/Engine.h"\n'})
        self.assertEqual(len(faults), 1)
        self.assertIn("no row", faults[0])

    def test_the_games_own_sources_keep_to_the_layers(self):
        self.assertEqual(check_layers.check(Path(__file__).resolve().parents[2] / "src"), [])


if __name__ == "__main__":
    unittest.main()
