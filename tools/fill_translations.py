#!/usr/bin/env python3
"""Fills the spoken names of the picture categories from tools/translations.tsv.

Each picture of assets/categories/*.json gets "names" with its name in every
language the game speaks besides English (PEEKAPAIR_LANGUAGES in CMakeLists.txt),
and an English "say" text where the table gives one (the voice says the name
split into words otherwise: "FireTruck" says "Fire truck"). A picture that
already has them keeps its own. Names missing from the table are listed (add
them to the table, then run this again): the build speaks every name in every
language and fails without them.

The table has one line a picture name, tab-separated, its columns named by the
first line: name, one column a language (fr, de, ... pt-BR, ...) and say, the
optional English say text. A line may leave a language empty while no shipped
picture has that name.

Usage: fill_translations.py [--check] [--table FILE] [DIR]
  --check  change nothing; exit 1 when a file lacks a name the table would fill.
Standard library only.
"""

import argparse
import csv
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def shipped_languages(cmake=ROOT / "CMakeLists.txt"):
    """The languages the build speaks besides English, as CMakeLists.txt lists them."""
    found = re.search(r"^set\(PEEKAPAIR_LANGUAGES ([^)]*)\)", cmake.read_text(encoding="utf-8"), re.MULTILINE)
    if not found:
        sys.exit(f"{cmake}: no set(PEEKAPAIR_LANGUAGES ...) line")
    languages = found.group(1).split()
    if languages[:1] != ["en"]:
        sys.exit(f"{cmake}: PEEKAPAIR_LANGUAGES must begin with en")
    return languages[1:]


LANGUAGES = shipped_languages()


def read_table(path):
    table = {}
    with open(path, encoding="utf-8", newline="") as f:
        rows = csv.reader(f, delimiter="\t")
        header = next(rows, None) or []
        if header[:1] != ["name"] or header[-1:] != ["say"] or any(l not in header for l in LANGUAGES):
            sys.exit(f"{path}: the first line must be: name, a column for each of {', '.join(LANGUAGES)}, say")
        for number, row in enumerate(rows, start=2):
            if not row or not row[0]:
                continue
            if len(row) > len(header):
                sys.exit(f"{path}:{number}: {row[0]} has {len(row)} columns, more than the {len(header)} "
                         "of the first line")
            if row[0] in table:
                sys.exit(f"{path}:{number}: {row[0]} is in the table twice")
            cells = dict(zip(header, row))
            table[row[0]] = {"names": {l: cells.get(l, "").strip() for l in LANGUAGES if cells.get(l, "").strip()},
                             "say": cells.get("say", "").strip(), "line": number}
    return table


def dumps_category(data):
    """The layout of the shipped files: one picture a line."""
    head = [f"  {json.dumps(k, ensure_ascii=False)}: {json.dumps(v, ensure_ascii=False)}"
            for k, v in data.items() if k != "pictures"]
    pictures = ",\n".join("    " + json.dumps(p, ensure_ascii=False) for p in data["pictures"])
    return "{\n" + ",\n".join(head + [f'  "pictures": [\n{pictures}\n  ]']) + "\n}\n"


def fill(picture, entry):
    """The picture with its spoken names added, in the table's order of languages;
    keys keep their order, names and say come last."""
    out = dict(picture)
    own = out.get("names", {})
    names = {l: own.get(l) or entry["names"][l] for l in LANGUAGES if own.get(l) or l in entry["names"]}
    names.update({l: text for l, text in own.items() if l not in names})
    out["names"] = names
    if entry["say"] and "say" not in out:
        out["say"] = entry["say"]
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir", nargs="?", default=str(ROOT / "assets" / "categories"))
    parser.add_argument("--table", default=str(ROOT / "tools" / "translations.tsv"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    table = read_table(args.table)
    missing, stale = [], []
    for path in sorted(Path(args.dir).glob("*.json")):
        data = json.loads(path.read_text(encoding="utf-8"))
        pictures = []
        for i, picture in enumerate(data["pictures"]):
            entry = table.get(picture.get("name"))
            if entry is None:
                if not all(picture.get("names", {}).get(l) for l in LANGUAGES):
                    missing.append(f"{path.name}: /pictures/{i}: {picture.get('name')!r} is not in {args.table}; "
                                   f"add its names there")
                pictures.append(picture)
                continue
            filled = fill(picture, entry)
            lacking = [l for l in LANGUAGES if not filled["names"].get(l)]
            if lacking:
                missing.append(f"{path.name}: /pictures/{i}: {picture.get('name')!r} has no {', '.join(lacking)} "
                               f"name in {args.table} (line {entry['line']})")
            pictures.append(filled)
        data["pictures"] = pictures
        text = dumps_category(data)
        if text != path.read_text(encoding="utf-8"):
            stale.append(path.name)
            if not args.check:
                path.write_text(text, encoding="utf-8")
                print(f"filled {path}")
    for line in missing:
        print(f"error: {line}", file=sys.stderr)
    if args.check and stale:
        print(f"not filled from the table: {', '.join(stale)}; run tools/fill_translations.py", file=sys.stderr)
    return 1 if missing or (args.check and stale) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
