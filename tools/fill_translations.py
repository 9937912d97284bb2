#!/usr/bin/env python3
"""Fills the spoken names of the picture categories from tools/translations.tsv.

Each picture of assets/categories/*.json gets "names" with its French, German
and Spanish names, and an English "say" text where the table gives one (the
voice says the name split into words otherwise: "FireTruck" says "Fire truck").
A picture that already has them keeps its own. Names missing from the table are
listed (add a line to the table, then run this again): the build speaks every
name in every language and fails without them.

The table has one line a picture name, tab-separated: name, fr, de, es and an
optional English say text; the first line is the header.

Usage: fill_translations.py [--check] [--table FILE] [DIR]
  --check  change nothing; exit 1 when a file lacks a name the table would fill.
Standard library only.
"""

import argparse
import csv
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LANGUAGES = ["fr", "de", "es"]


def read_table(path):
    table = {}
    with open(path, encoding="utf-8", newline="") as f:
        rows = csv.reader(f, delimiter="\t")
        header = next(rows, None)
        if header[:4] != ["name", *LANGUAGES]:
            sys.exit(f"{path}: the first line must be: name, {', '.join(LANGUAGES)}, say")
        for number, row in enumerate(rows, start=2):
            if not row or not row[0]:
                continue
            if len(row) < 4 or not all(row[1:4]):
                sys.exit(f"{path}:{number}: {row[0]} needs a name in each of {', '.join(LANGUAGES)}")
            if row[0] in table:
                sys.exit(f"{path}:{number}: {row[0]} is in the table twice")
            table[row[0]] = {"names": dict(zip(LANGUAGES, row[1:4])), "say": row[4] if len(row) > 4 else ""}
    return table


def dumps_category(data):
    """The layout of the shipped files: one picture a line."""
    head = [f"  {json.dumps(k, ensure_ascii=False)}: {json.dumps(v, ensure_ascii=False)}"
            for k, v in data.items() if k != "pictures"]
    pictures = ",\n".join("    " + json.dumps(p, ensure_ascii=False) for p in data["pictures"])
    return "{\n" + ",\n".join(head + [f'  "pictures": [\n{pictures}\n  ]']) + "\n}\n"


def fill(picture, entry):
    """The picture with its spoken names added; keys keep their order, names and say come last."""
    out = dict(picture)
    names = dict(out.get("names", {}))
    for language in LANGUAGES:
        names.setdefault(language, entry["names"][language])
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
                    missing.append(f"{path.name}: /pictures/{i}: {picture.get('name')!r}")
                pictures.append(picture)
                continue
            pictures.append(fill(picture, entry))
        data["pictures"] = pictures
        text = dumps_category(data)
        if text != path.read_text(encoding="utf-8"):
            stale.append(path.name)
            if not args.check:
                path.write_text(text, encoding="utf-8")
                print(f"filled {path}")
    for line in missing:
        print(f"error: {line} is not in {args.table}; add its fr, de and es names there", file=sys.stderr)
    if args.check and stale:
        print(f"not filled from the table: {', '.join(stale)}; run tools/fill_translations.py", file=sys.stderr)
    return 1 if missing or (args.check and stale) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
