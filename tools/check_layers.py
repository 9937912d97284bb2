#!/usr/bin/env python3
"""Checks that each folder of src/ includes only the folders below it.

The layers, top to bottom: the program (app), the frontends, the command
language (script), the session, the game's components, the scene reader, the
platform's implementations and the platform layer. A folder may include itself
and the folders its row names; anything else is reported with the file and the
line, and the exit status is 1.

Usage: check_layers.py [SRC_DIR]   (default: the src/ folder beside tools/)
Standard library only.
"""

import re
import sys
from pathlib import Path

COMPONENTS = ["game", "collections", "camera", "ads", "promo", "together", "profiles"]

# What the game's code builds on.
ENGINE = ["media", "platform", "engine"]

# What every frontend may build on: the core, and what the frontends share.
FRONTEND = ["media", "platform", "engine", "script", "session", "sound"]

# The folders each folder may include besides itself.
MAY_INCLUDE = {
    # The photo and pixel code: photo headers, upright squares, resampling, kept pixels.
    "media": [],
    # The interfaces of the platform's services and what they share.
    "platform": ["media"],
    "platform/linux": ["media", "platform", "platform/linux/speech"],
    # The speech module (espeak-ng, the Opus encoder), which the desktop's
    # services load only when a photo's name must be said: it stands alone.
    "platform/linux/speech": [],
    "platform/web": ["media", "platform"],
    # Objects, components, the frame, input, focus, camera, the draw list.
    "engine": ["media", "platform"],
    "camera": ENGINE,
    "collections": ENGINE,
    "ads": ENGINE,
    "promo": ENGINE,
    "together": ENGINE,
    "profiles": ENGINE,
    "game": ENGINE + ["camera", "collections", "ads", "promo", "together", "profiles"],
    "scene": ENGINE,
    # The game's sounds: which there are and their samples, made from code, for every frontend.
    "sound": ENGINE,
    # The session reads its scene against the game's sounds.
    "session": ENGINE + ["scene", "sound"] + COMPONENTS,
    "script": ENGINE + ["scene", "session"] + COMPONENTS,
    "frontend/console": FRONTEND,
    "frontend/sdl": FRONTEND,
    # The page, on the browser's services.
    "frontend/web": FRONTEND + ["platform/web"],
    # The page's speech module (espeak-ng built for the browser) and the desktop's speaker it shares.
    "frontend/web/speech": ["platform/linux/speech"],
    "app": ENGINE + ["platform/linux", "scene", "session", "frontend/console", "frontend/sdl"],
    # The build-time tool that draws the page's pictures with the desktop's code.
    "frontend/web/atlas": ENGINE + ["platform/linux", "scene", "session", "game", "frontend/sdl", "frontend/web"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path, src):
    return path.parent.relative_to(src).as_posix()


def included_folder(target):
    """The folder of an include such as "platform/linux/PrefsStore.h"."""
    return target.rsplit("/", 1)[0] if "/" in target else ""


def check(src):
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = folder_of(path, src)
        allowed = MAY_INCLUDE.get(folder)
        if allowed is None:
            faults.append(f"{path}: the folder {folder} has no row in check_layers.py")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_folder(match.group(1))
            if target and target != folder and target not in allowed:
                faults.append(f"{path}:{number}: {folder} may not include {match.group(1)}")
    return faults


def main():
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    faults = check(src)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
