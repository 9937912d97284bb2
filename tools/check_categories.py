#!/usr/bin/env python3
"""Checks the picture categories in assets/categories against the emoji font.

Every category file must have the exact layout the scene loader reads, every
emoji must be drawable by the installed Noto Color Emoji font (each code point in
the font's character map, each multi-code-point sequence a ligature of the font)
and no newer than Emoji 14, no emoji and no picture name may appear twice in the
whole set, names must be UpperCamelCase ASCII and may not look like a saved level
key, no code point may be one of the known unsuitable ones (flags, weapons,
alcohol, ...), each category needs enough pictures for the largest levels, and every picture
has its name for the voices in every language the game ships besides English
(PEEKAPAIR_LANGUAGES in CMakeLists.txt; tools/fill_translations.py fills them from
tools/translations.tsv).

The game itself loads a name that comes back, in one category or in another:
such pictures share one seen flag. The shipped set still gives every picture a
name and an emoji of its own, so that each is found on its own. For a folder of
one's own categories, --shared-names allows a name to come back, and its emoji
with it; an emoji under a second name stays a fault, and every repeat is listed.

Standard library only: the font's cmap and GSUB tables are read with struct.

Usage: check_categories.py [--font FONT] [--min N] [--shared-names] [DIR]
Exit status 0 when everything passes, 1 when any check fails, 2 on bad usage.
"""

import argparse
import json
import re
import shutil
import struct
import subprocess
import sys
from pathlib import Path

import fill_translations  # the one list of the shipped languages, beside this file

EMOJI_FAMILY = "Noto Color Emoji"
EMOJI_PACKAGE = "fonts-noto-color-emoji"
DEFAULT_DIR = Path(__file__).resolve().parent.parent / "assets" / "categories"
DEFAULT_MIN = 50  # what the default scene's picture selection reaches (tools/make_scene.py)

VS16 = 0xFE0F
ZWJ = 0x200D
IGNORED = {VS16, ZWJ}

# Emoji 15.0 added these code points. Devices a little older than the font lack
# them, so the game keeps to Emoji 14 and earlier.
EMOJI_15_CODE_POINTS = {
    0x1F6DC, 0x1FA75, 0x1FA76, 0x1FA77, 0x1FA87, 0x1FA88, 0x1FAAD, 0x1FAAE, 0x1FAAF,
    0x1FABB, 0x1FABC, 0x1FABD, 0x1FABF, 0x1FACE, 0x1FACF, 0x1FADA, 0x1FADB, 0x1FAE8,
    0x1FAF7, 0x1FAF8,
}

# A safety net under the hand-picked lists: code points that never belong in a
# game for small children (flags, skin tones and gender signs, weapons, alcohol,
# tobacco, drugs and needles, scary figures, religious and political symbols).
UNSUITABLE_RANGES = [
    (0x1F1E6, 0x1F1FF, "a flag letter"),
    (0x1F3FB, 0x1F3FF, "a skin-tone modifier"),
    (0xE0020, 0xE007F, "a flag tag"),
]
UNSUITABLE = {
    **dict.fromkeys([0x2640, 0x2642, 0x26A7], "a gender sign"),
    **dict.fromkeys([0x1F3F3, 0x1F3F4, 0x1F6A9, 0x1F38C, 0x1F3C1], "a flag"),
    **dict.fromkeys([0x1F52B, 0x1F5E1, 0x2694, 0x1F3F9, 0x1FA93, 0x1F52A, 0x1F4A3, 0x1F9E8, 0x1FA96,
                     0x1F94A, 0x1F93A], "a weapon or fighting"),
    **dict.fromkeys([0x1F376, 0x1F377, 0x1F378, 0x1F379, 0x1F37A, 0x1F37B, 0x1F37E, 0x1F942, 0x1F943],
                    "alcohol"),
    **dict.fromkeys([0x1F6AC], "tobacco"),
    **dict.fromkeys([0x1F489, 0x1F48A, 0x1FA78, 0x1FA7B, 0x1F9EC, 0x1F9EB], "medicine or blood"),
    **dict.fromkeys([0x1F480, 0x2620, 0x1F47B, 0x1F479, 0x1F47A, 0x1F47F, 0x1F608, 0x1F9DF, 0x1F9DB,
                     0x1F9CC, 0x26B0, 0x26B1, 0x1FAA6, 0x1F383, 0x1F921, 0x1F631, 0x2622, 0x2623,
                     0x1FAA4], "frightening"),
    **dict.fromkeys([0x271D, 0x2626, 0x262A, 0x2638, 0x2721, 0x262F, 0x1F52F, 0x1F54E, 0x1F549, 0x1F6D0,
                     0x26EA, 0x1F54C, 0x1F54D, 0x1F54B, 0x1F6D5, 0x26E9, 0x1F4FF, 0x1F9FF, 0x1FAAC,
                     0x1F47C, 0x1F64F, 0x1F385, 0x1F936, 0x1F384, 0x1FA94, 0x1F52E, 0x1F492,
                     0x26CE, *range(0x2648, 0x2654)], "a religious or star-sign symbol"),
    **dict.fromkeys([0x262E, 0x1F5F3, 0x1F5FD], "a political symbol"),
    **dict.fromkeys([0x1F51E, 0x1F595, 0x1F48F, 0x1F491, 0x1F3E9, 0x1F4A9, 0x1F92C, 0x1F92E], "not for children"),
}

NAME_PATTERN = re.compile(r"[A-Z][A-Za-z0-9]*\Z")
LEVEL_KEY_PATTERN = re.compile(r"Level(\d+Button)?\Z")
# The languages the voices speak besides English, which says the name itself.
SPOKEN_LANGUAGES = tuple(fill_translations.LANGUAGES)
# Keys of the progress store that are not pictures: the sound switch.
GAME_KEYS = {"SoundOff"}
COLOUR_PATTERN = re.compile(r"#[0-9A-Fa-f]{6}\Z")


class FontError(Exception):
    pass


class Font:
    """The character map and the ligatures of an OpenType/TrueType font."""

    def __init__(self, path):
        self.data = Path(path).read_bytes()
        self.tables = self._read_table_directory()
        self.cmap = self._read_cmap()
        self.ligatures = self._read_ligatures()

    def _u16(self, offset):
        return struct.unpack_from(">H", self.data, offset)[0]

    def _u32(self, offset):
        return struct.unpack_from(">I", self.data, offset)[0]

    def _read_table_directory(self):
        if len(self.data) < 12:
            raise FontError("file too short for a font header")
        num_tables = self._u16(4)
        tables = {}
        for i in range(num_tables):
            record = 12 + 16 * i
            tag = self.data[record:record + 4].decode("latin-1")
            offset = self._u32(record + 8)
            length = self._u32(record + 12)
            if offset + length > len(self.data):
                raise FontError(f"table {tag!r} runs past the end of the file")
            tables[tag] = offset
        return tables

    def _read_cmap(self):
        if "cmap" not in self.tables:
            raise FontError("font has no cmap table")
        base = self.tables["cmap"]
        mapping = {}
        seen_subtables = set()
        for i in range(self._u16(base + 2)):
            record = base + 4 + 8 * i
            platform, encoding = self._u16(record), self._u16(record + 2)
            sub = base + self._u32(record + 4)
            unicode_map = platform == 0 or (platform == 3 and encoding in (1, 10))
            if not unicode_map or sub in seen_subtables:
                continue
            seen_subtables.add(sub)
            fmt = self._u16(sub)
            if fmt == 12:
                self._read_cmap_format12(sub, mapping)
            elif fmt == 4:
                self._read_cmap_format4(sub, mapping)
        if not mapping:
            raise FontError("font has no Unicode cmap subtable of format 4 or 12")
        return mapping

    def _read_cmap_format12(self, sub, mapping):
        for g in range(self._u32(sub + 12)):
            start, end, glyph = struct.unpack_from(">III", self.data, sub + 16 + 12 * g)
            for cp in range(start, end + 1):
                mapping.setdefault(cp, glyph + cp - start)

    def _read_cmap_format4(self, sub, mapping):
        seg_count = self._u16(sub + 6) // 2
        ends = sub + 14
        starts = ends + 2 * seg_count + 2
        deltas = starts + 2 * seg_count
        range_offsets = deltas + 2 * seg_count
        for s in range(seg_count):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, range_offset = self._u16(deltas + 2 * s), self._u16(range_offsets + 2 * s)
            for cp in range(start, end + 1):
                if cp == 0xFFFF:
                    continue
                if range_offset == 0:
                    glyph = (cp + delta) & 0xFFFF
                else:
                    glyph = self._u16(range_offsets + 2 * s + range_offset + 2 * (cp - start))
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                if glyph:
                    mapping.setdefault(cp, glyph)

    def _coverage(self, offset):
        fmt = self._u16(offset)
        count = self._u16(offset + 2)
        if fmt == 1:
            return [self._u16(offset + 4 + 2 * i) for i in range(count)]
        if fmt == 2:
            glyphs = []
            for i in range(count):
                start, end, _ = struct.unpack_from(">HHH", self.data, offset + 4 + 6 * i)
                glyphs.extend(range(start, end + 1))
            return glyphs
        raise FontError(f"unknown coverage format {fmt}")

    def _read_ligatures(self):
        """Every glyph sequence that a GSUB ligature lookup joins into one glyph."""
        ligatures = set()
        if "GSUB" not in self.tables:
            return ligatures
        base = self.tables["GSUB"]
        lookups = base + self._u16(base + 8)
        for i in range(self._u16(lookups)):
            lookup = lookups + self._u16(lookups + 2 + 2 * i)
            lookup_type = self._u16(lookup)
            for j in range(self._u16(lookup + 4)):
                sub = lookup + self._u16(lookup + 6 + 2 * j)
                kind = lookup_type
                if kind == 7:  # extension: the real subtable lies further on
                    kind = self._u16(sub + 2)
                    sub = sub + self._u32(sub + 4)
                if kind == 4:
                    self._read_ligature_subtable(sub, ligatures)
        return ligatures

    def _read_ligature_subtable(self, sub, ligatures):
        firsts = self._coverage(sub + self._u16(sub + 2))
        for k, first in enumerate(firsts):
            lig_set = sub + self._u16(sub + 6 + 2 * k)
            for m in range(self._u16(lig_set)):
                lig = lig_set + self._u16(lig_set + 2 + 2 * m)
                count = self._u16(lig + 2)
                rest = tuple(self._u16(lig + 4 + 2 * n) for n in range(count - 1))
                ligatures.add((first,) + rest)

    def draws_sequence(self, code_points):
        """True when the font joins the sequence (with or without its VS16s) into one glyph."""
        variants = [code_points, [cp for cp in code_points if cp != VS16]]
        for variant in variants:
            if all(cp in self.cmap for cp in variant):
                if tuple(self.cmap[cp] for cp in variant) in self.ligatures:
                    return True
        return False


def unsuitable_reason(cp):
    for first, last, reason in UNSUITABLE_RANGES:
        if first <= cp <= last:
            return reason
    return UNSUITABLE.get(cp)


def claim(owners, key, where):
    """Records where key is first used; gives the earlier place if it was used before."""
    if key in owners:
        return owners[key]
    owners[key] = where
    return None


def describe(emoji):
    return " ".join(f"U+{ord(c):04X}" for c in emoji)


class Checker:
    def __init__(self, font, minimum, shared_names=False):
        self.font = font
        self.minimum = minimum
        self.shared_names = shared_names
        self.errors = []
        self.notes = []
        self.emoji_owner = {}
        self.name_owner = {}
        self.category_owner = {}

    def fail(self, where, message):
        self.errors.append(f"{where}: {message}")

    def note(self, where, message):
        self.notes.append(f"{where}: {message}")

    def check_emoji(self, where, emoji, name=None):
        if not isinstance(emoji, str) or not emoji:
            self.fail(where, "emoji must be a non-empty string")
            return
        code_points = [ord(c) for c in emoji]
        drawn = [cp for cp in code_points if cp not in IGNORED]
        if not drawn:
            self.fail(where, f"emoji {describe(emoji)} has nothing to draw")
            return
        for cp in drawn:
            if cp not in self.font.cmap:
                self.fail(where, f"code point U+{cp:04X} of emoji {describe(emoji)} is not in the font")
            if cp in EMOJI_15_CODE_POINTS:
                self.fail(where, f"code point U+{cp:04X} of emoji {describe(emoji)} is newer than Emoji 14")
            reason = unsuitable_reason(cp)
            if reason:
                self.fail(where, f"code point U+{cp:04X} of emoji {describe(emoji)} is {reason}")
        if len(drawn) > 1 and all(cp in self.font.cmap for cp in drawn):
            if not self.font.draws_sequence(code_points):
                self.fail(where, f"the font has no single glyph for the sequence {describe(emoji)}")
        # With or without VS16 the font draws the same picture.
        owner = claim(self.emoji_owner, emoji.replace(chr(VS16), ""), (where, name))
        if owner:
            owner_where, owner_name = owner
            if self.shared_names and name is not None and name == owner_name:
                self.note(where, f"emoji {emoji} comes back with its name {name!r} from {owner_where}")
            else:
                self.fail(where, f"emoji {emoji} ({describe(emoji)}) is already used at {owner_where}")

    def check_name(self, where, name):
        if not isinstance(name, str) or not NAME_PATTERN.match(name):
            self.fail(where, f"name {name!r} is not UpperCamelCase ASCII")
            return
        if LEVEL_KEY_PATTERN.match(name):
            self.fail(where, f"name {name!r} has the form of a saved level key")
        if name in GAME_KEYS:
            self.fail(where, f"name {name!r} is a key the game keeps for itself")
        owner = claim(self.name_owner, name, where)
        if owner and self.shared_names:
            self.note(where, f"name {name!r} comes back from {owner}; the two share one seen flag")
        elif owner:
            self.fail(where, f"name {name!r} is already used at {owner} (the game allows it, and the two then "
                             "share one seen flag, but this set gives each picture a name of its own; "
                             "--shared-names allows it)")

    def check_spoken(self, where, picture):
        """The names the voices say: French, German and Spanish, and an optional English say text."""
        names = picture["names"]
        if not isinstance(names, dict):
            self.fail(f"{where}: names", f"must be an object of {', '.join(SPOKEN_LANGUAGES)} names")
            return
        for language in SPOKEN_LANGUAGES:
            text = names.get(language)
            if not isinstance(text, str) or not text.strip():
                self.fail(f"{where}: names", f"needs a {language} name (tools/fill_translations.py fills it "
                                             "from tools/translations.tsv)")
        for language in names:
            if language not in SPOKEN_LANGUAGES:
                self.fail(f"{where}: names", f"no voice speaks {language!r} (the languages are "
                                             f"{', '.join(SPOKEN_LANGUAGES)})")
        if "say" in picture and (not isinstance(picture["say"], str) or not picture["say"].strip()):
            self.fail(f"{where}: say", "must be a non-empty text")

    def check_keys(self, where, obj, keys, optional=()):
        if not isinstance(obj, dict):
            self.fail(where, "must be an object")
            return False
        missing = [k for k in keys if k not in obj]
        extra = [k for k in obj if k not in keys and k not in optional]
        if missing:
            self.fail(where, "missing " + ", ".join(missing))
        if extra:
            self.fail(where, "unknown " + ", ".join(extra))
        return not missing

    def check_file(self, path):
        where = path.name
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
            self.fail(where, f"cannot be read as JSON: {e}")
            return None
        if not self.check_keys(where, data, ("name", "cardBack", "pictures")):
            return None
        if not isinstance(data["name"], str) or not data["name"].strip():
            self.fail(f"{where}: name", "must be a non-empty string")
        else:
            owner = claim(self.category_owner, data["name"], where)
            if owner:
                self.fail(f"{where}: name", f"category name {data['name']!r} is already used by {owner}")
        back = data["cardBack"]
        if self.check_keys(f"{where}: cardBack", back, ("name", "emoji", "background")):
            self.check_name(f"{where}: cardBack", back["name"])
            self.check_emoji(f"{where}: cardBack", back["emoji"], back["name"])
            if not isinstance(back["background"], str) or not COLOUR_PATTERN.match(back["background"]):
                self.fail(f"{where}: cardBack", f"background {back['background']!r} is not #RRGGBB")
        pictures = data["pictures"]
        if not isinstance(pictures, list):
            self.fail(f"{where}: pictures", "must be a list")
            return None
        for i, picture in enumerate(pictures):
            place = f"{where}: pictures[{i}]"
            if self.check_keys(place, picture, ("name", "emoji", "names"), optional=("say",)):
                self.check_name(place, picture["name"])
                self.check_emoji(place, picture["emoji"], picture["name"])
                self.check_spoken(place, picture)
        if len(pictures) < self.minimum:
            self.fail(f"{where}: pictures", f"has {len(pictures)} pictures, needs at least {self.minimum}")
        return data


def system_font(family):
    """The file of the family's regular face as fontconfig finds it, as the game
    does; None when fc-match is missing or only a fallback of another family comes."""
    if shutil.which("fc-match") is None:
        return None
    found = subprocess.run(["fc-match", "-f", "%{family}\n%{file}", f"{family}:style=Regular"],
                           capture_output=True, text=True, check=False)
    lines = found.stdout.splitlines()
    if found.returncode != 0 or len(lines) != 2:
        return None
    families = [name.strip().lower() for name in lines[0].split(",")]
    return lines[1] if family.lower() in families else None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir", nargs="?", default=str(DEFAULT_DIR), help="folder of category files")
    parser.add_argument("--font", help=f"emoji font to check against (default: the system's {EMOJI_FAMILY})")
    parser.add_argument("--min", type=int, default=DEFAULT_MIN, help="fewest pictures per category")
    parser.add_argument("--shared-names", action="store_true",
                        help="allow a picture name (and its emoji) to come back; such pictures share one seen flag")
    args = parser.parse_args(argv)
    if args.font is None:
        args.font = system_font(EMOJI_FAMILY)
        if args.font is None:
            print(f"error: the font \"{EMOJI_FAMILY}\" is not installed (or fc-match, of fontconfig, is "
                  f"missing); on Debian: apt install {EMOJI_PACKAGE} fontconfig", file=sys.stderr)
            return 1

    try:
        font = Font(args.font)
    except (OSError, FontError, struct.error) as e:
        print(f"error: cannot read font {args.font}: {e}", file=sys.stderr)
        return 1

    files = sorted(Path(args.dir).glob("*.json"))
    if not files:
        print(f"error: no category files (*.json) in {args.dir}", file=sys.stderr)
        return 1

    checker = Checker(font, args.min, args.shared_names)
    for path in files:
        data = checker.check_file(path)
        if data is not None and isinstance(data.get("pictures"), list):
            print(f"{path.name}: {data['name']!r}, {len(data['pictures'])} pictures")

    for note in checker.notes:
        print(f"note: {note}")
    for error in checker.errors:
        print(f"error: {error}", file=sys.stderr)
    if checker.errors:
        print(f"FAILED: {len(checker.errors)} problem(s) in {len(files)} category file(s)", file=sys.stderr)
        return 1
    total = len(checker.emoji_owner)
    print(f"OK: {len(files)} categories, {total} distinct emoji, all in {Path(args.font).name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
