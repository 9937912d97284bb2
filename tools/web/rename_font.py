#!/usr/bin/python3
"""Renames a cut-down font, as the SIL Open Font License asks of a Modified
Version: the family and full names no longer carry the original's Reserved Font
Names, while its copyright notice and licence stay in the name table.

Usage: rename_font.py FONT_FILE FAMILY   (rewrites FONT_FILE; a WOFF2 stays WOFF2)
Debian's Python, where python3-fonttools (fonttools) installs fontTools.
"""

import sys

from fontTools.ttLib import TTFont

# The name table's records of the font's names (OpenType "name" IDs): family,
# unique id, full name, PostScript name, typographic family, WWS family, and
# the variations' PostScript prefix.
FAMILY, UNIQUE, FULL, POSTSCRIPT, TYPO_FAMILY, WWS_FAMILY, VARIATIONS_PREFIX = 1, 3, 4, 6, 16, 21, 25
STYLE = 2


def rename(font, family):
    names = font["name"]
    style = names.getDebugName(STYLE) or "Regular"
    postscript = family.replace(" ", "").replace("-", "")
    wanted = {
        FAMILY: family,
        UNIQUE: f"{family} {style}",
        FULL: f"{family} {style}" if style != "Regular" else family,
        POSTSCRIPT: f"{postscript}-{style.replace(' ', '')}",
    }
    for record in list(names.names):
        if record.nameID in wanted:
            record.string = wanted[record.nameID]
        elif record.nameID in (TYPO_FAMILY, WWS_FAMILY, VARIATIONS_PREFIX):
            names.removeNames(nameID=record.nameID)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [wanted[POSTSCRIPT]]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    file, family = argv
    try:
        font = TTFont(file)
        rename(font, family)
        font.save(file)
    except Exception as e:  # fontTools raises many kinds; every one is reported, named by the file
        print(f"rename_font.py: cannot rename {file}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
