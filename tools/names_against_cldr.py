#!/usr/bin/env python3
"""Sets every shipped picture's spoken name beside CLDR's name of its emoji.

CLDR (Debian's unicode-cldr-core) names each emoji in each language: a short
name ("muso di cane", a dog's face) and keywords ("cane"). A parent says the
thing, not the drawing, so many of the game's names differ from CLDR's short
name; each difference needs its reason: one tools/names-against-cldr.tsv gives
for the picture in that language, else the one the names give themselves (the
game's word is one of CLDR's keywords, or CLDR's name is the game's word with
the drawing's details: "lupa nakloněná doleva" for "Lupa"), else the table's
reason for the picture in every language (*). Names are compared without case, the shape of
an apostrophe, or a hyphen for a space.

Writes docs/names-against-cldr.md: every difference and its reason.

Usage: names_against_cldr.py [--check] [--cldr DIR]
  --check  change nothing; exit 1 when the page is not what this would write.
Exit status 1 also when a difference has no reason, or CLDR is not installed.
Standard library only.
"""

import argparse
import csv
import json
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

import fill_translations  # the one list of the shipped languages, beside this file

ROOT = Path(__file__).resolve().parent.parent
CLDR = Path("/usr/share/unicode/cldr/common/annotations")
CLDR_PACKAGE = "unicode-cldr-core"
REASONS = ROOT / "tools" / "names-against-cldr.tsv"
PAGE = ROOT / "docs" / "names-against-cldr.md"
# CLDR's files of each language, the regional one first (pt_PT holds only what differs from pt).
CLDR_FILES = {"en": ["en"], "pt-BR": ["pt"], "pt-PT": ["pt_PT", "pt"]}
VS16 = "\ufe0f"


def cldr_names(folder, language):
    """CLDR's names of language: emoji to (short name, keywords)."""
    names = {}
    for stem in reversed(CLDR_FILES.get(language, [language])):
        root = ET.parse(folder / f"{stem}.xml").getroot()
        for annotation in root.iter("annotation"):
            emoji, text = annotation.get("cp"), (annotation.text or "").strip()
            if not text or text == "↑↑↑":
                continue
            short, keywords = names.get(emoji, ("", []))
            if annotation.get("type") == "tts":
                short = text
            else:
                keywords = [k.strip() for k in text.split("|")]
            names[emoji] = (short, keywords)
    return names


def plain(text):
    return re.sub(r"[\s\-]+", " ", text.replace("\u2019", "'").lower()).strip()


def spoken(picture, language):
    if language == "en":
        return picture.get("say") or re.sub(r"(?<=[a-z0-9])([A-Z0-9])", lambda m: " " + m.group(1).lower(),
                                            picture["name"])
    return picture["names"][language]


def read_reasons(path):
    reasons = {}
    with open(path, encoding="utf-8", newline="") as f:
        for number, row in enumerate(csv.reader(f, delimiter="\t"), start=1):
            if not row or row[0].startswith("#"):
                continue
            if len(row) != 3 or not all(cell.strip() for cell in row):
                sys.exit(f"{path}:{number}: a line is a picture name, a language (or *) and a reason")
            reasons[(row[0], row[1])] = row[2].strip()
    return reasons


def own_reason(word, short, keywords):
    """The reason a difference explains itself; None when it does not."""
    if plain(word) in {plain(k) for k in keywords}:
        return "one of CLDR's keywords; its name describes the drawing"
    if plain(word) in plain(short):
        return "CLDR's name is this word with the drawing's details"
    return None


def differences(pictures, languages, folder, reasons):
    """The names that differ, each with its reason; the differences without one,
    and then the table's reasons no difference needs (left from a name since changed)."""
    rows, missing, used = [], [], set()
    for language in languages:
        names = cldr_names(folder, language)
        for category, picture in pictures:
            emoji = picture["emoji"]
            short, keywords = names.get(emoji) or names.get(emoji.replace(VS16, "")) or ("", [])
            word = spoken(picture, language)
            if plain(word) == plain(short):
                continue
            # A reason of this language first, then one the names give themselves, then one of every language.
            key = next((k for k in [(picture["name"], language)] if k in reasons), None)
            reason = reasons[key] if key else own_reason(word, short, keywords)
            if reason is None and (picture["name"], "*") in reasons:
                key = (picture["name"], "*")
                reason = reasons[key]
            used.add(key)
            if reason is None:
                missing.append(f"{picture['name']} ({language}): ours \"{word}\" and CLDR's \"{short}\" differ, "
                               "and no reason is given")
                continue
            rows.append((language, category, picture["name"], word, short or "(none)", reason))
    for key in reasons:
        if key not in used:
            missing.append(f"{key[0]} ({key[1]}): the table gives a reason, but no name differs that needs it")
    return rows, missing


def page(rows, compared):
    cell = lambda text: text.replace("|", "\\|")
    lines = [
        "# The pictures' names against CLDR's",
        "",
        "Written by `tools/names_against_cldr.py` (do not edit by hand): each shipped picture's",
        "spoken name in each language set beside CLDR's short name of its emoji (Debian's",
        "`unicode-cldr-core`), and for every name that differs, the reason the game keeps its own.",
        "Names are compared without case, the shape of an apostrophe, or a hyphen for a space.",
        f"Of {compared} names, {compared - len(rows)} are CLDR's own and {len(rows)} differ.",
        "",
        "Most differ because CLDR names the drawing (\"dog face\", \"pot of food\", \"red triangle",
        "pointed up\") where a parent names the thing; the word is then among CLDR's keywords or",
        "inside its name. The others give their reason one by one.",
        "",
    ]
    by_language = {}
    for row in rows:
        by_language.setdefault(row[0], []).append(row)
    for language, language_rows in by_language.items():
        lines += [f"## {language} ({len(language_rows)})", "", "| picture | ours | CLDR's | why ours |",
                  "|---|---|---|---|"]
        lines += [f"| {name} | {cell(word)} | {cell(short)} | {cell(reason)} |"
                  for _, _, name, word, short, reason in language_rows]
        lines.append("")
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--cldr", default=str(CLDR))
    parser.add_argument("--categories", default=str(ROOT / "assets" / "categories"))
    parser.add_argument("--reasons", default=str(REASONS))
    parser.add_argument("--page", default=str(PAGE))
    args = parser.parse_args(argv)
    folder = Path(args.cldr)
    if not (folder / "en.xml").is_file():
        print(f"error: CLDR's emoji names are not in {folder}; on Debian: apt install {CLDR_PACKAGE}",
              file=sys.stderr)
        return 1
    pictures = []
    for path in sorted(Path(args.categories).glob("*.json")):
        pictures += [(path.stem, p) for p in json.loads(path.read_text(encoding="utf-8"))["pictures"]]
    languages = ["en", *fill_translations.LANGUAGES]
    rows, missing = differences(pictures, languages, folder, read_reasons(args.reasons))
    for line in missing:
        print(f"error: {args.reasons}: {line}", file=sys.stderr)
    text = page(rows, len(pictures) * len(languages))
    target = Path(args.page)
    current = target.read_text(encoding="utf-8") if target.exists() else ""
    if args.check and text != current:
        print(f"error: {target} is not up to date; run tools/names_against_cldr.py", file=sys.stderr)
        return 1
    if not args.check and text != current:
        target.write_text(text, encoding="utf-8")
        print(f"wrote {target}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
