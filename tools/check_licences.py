#!/usr/bin/env python3
"""Checks that every file the game ships is under a licence of its copyright file.

The copyright file is Debian's machine-readable format (DEP-5). Besides Files,
its paragraphs name what they cover of what is shipped: Installed-Files (an
installed copy, relative to its prefix) and Site-Files (the browser build's
site, relative to its root), whose last matching pattern holds, as for Files.
The file is checked for its own form (a Format header; each Files paragraph with
Copyright and License; every licence it names given its text once), then each
file under the folder is looked up. Faults are printed one per line; the exit
status is 1 when there is any.

Usage: check_licences.py COPYRIGHT_FILE (--installed PREFIX_DIR | --site SITE_DIR)
Standard library only.
"""

import argparse
import re
import sys
from pathlib import Path

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def paragraphs(text):
    """The paragraphs of a DEP-5 file as dictionaries of field to value (continuation lines joined by newlines)."""
    found = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, last = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and last:
                fields[last] += "\n" + line.strip()
            elif ":" in line:
                last, value = line.split(":", 1)
                fields[last] = value.strip()
            else:
                raise ValueError(f"line is neither a field nor a continuation: {line!r}")
        found.append(fields)
    return found


def licence_names(expression):
    return [name.strip() for name in re.split(r"\s+(?:and|or)\s+", expression) if name.strip()]


def form_faults(parts):
    faults = []
    if not parts or parts[0].get("Format") != FORMAT:
        return [f"the first paragraph must be the header with Format: {FORMAT}"]
    texts = {}
    for part in parts[1:]:
        if "Files" in part:
            continue
        name, _, body = part.get("License", "").partition("\n")
        if not name or not body.strip():
            faults.append(f"a stand-alone License paragraph needs a name and its text: {name or part}")
        elif name in texts:
            faults.append(f"the licence {name} is given its text twice")
        texts[name] = body
    for part in parts[1:]:
        if "Files" not in part:
            continue
        for field in ("Copyright", "License"):
            if not part.get(field, "").strip():
                faults.append(f"the paragraph of Files: {part['Files']} has no {field}")
        name, _, body = part.get("License", "").partition("\n")
        if body.strip():
            continue  # the text given in place
        for licence in licence_names(name):
            if licence not in texts:
                faults.append(f"the paragraph of Files: {part['Files']} names {licence}, whose text is nowhere")
    return faults


def pattern_regex(pattern):
    """A DEP-5 pattern as a regular expression: * matches anything, slashes too; ? one character."""
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern) + r"\Z")


def licence_of(relative, parts, field):
    """The License of the last paragraph whose field matches the file; None when none does."""
    held = None
    for part in parts:
        for pattern in part.get(field, "").split():
            if pattern_regex(pattern).match(relative):
                held = part["License"].partition("\n")[0]
    return held


def unlicensed(folder, parts, field):
    files = sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file() or p.is_symlink())
    return files, [f for f in files if licence_of(f, parts, field) is None]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("copyright")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--installed", metavar="PREFIX_DIR")
    where.add_argument("--site", metavar="SITE_DIR")
    args = parser.parse_args(argv)
    try:
        parts = paragraphs(Path(args.copyright).read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, ValueError) as e:
        print(f"error: cannot read the copyright file {args.copyright}: {e}", file=sys.stderr)
        return 1
    faults = [f"{args.copyright}: {fault}" for fault in form_faults(parts)]
    folder, field = (Path(args.installed), "Installed-Files") if args.installed else (Path(args.site), "Site-Files")
    if not folder.is_dir():
        faults.append(f"{folder}: no such folder")
        files = []
    else:
        files, missing = unlicensed(folder, parts, field)
        faults += [f"{folder / f}: no paragraph of {args.copyright} covers it ({field})" for f in missing]
        if not files:
            faults.append(f"{folder}: holds no file")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"OK: {len(files)} files under {folder}, each under a licence of {Path(args.copyright).name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
