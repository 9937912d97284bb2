#!/usr/bin/env bash
# The site's pictures, icons and text font:
#   make-pictures.sh ATLAS_TOOL SCENE_FILE WORK_DIR SITE_DIR
# draws every picture the scene uses into atlas pages (PNG, in WORK_DIR), turns
# them into WebP for the site (at a quality where the emoji's flat colours and
# edges look as in the PNG, at under a quarter of its size), and cuts the text
# font down to the letters the game writes.
set -euo pipefail
tool="$1" scene="$2" work="$3" site="$4"

# The file of a font family's regular face, found by fontconfig as the game
# finds it; one line naming the family and its package when it is missing.
font_file() {
    local family="$1" package="$2" found
    command -v fc-match >/dev/null || {
        echo "make-pictures.sh: fc-match is missing; on Debian: apt install fontconfig" >&2
        exit 1
    }
    found="$(fc-match -f '%{family}\n%{file}' "$family:style=Regular")"
    if ! sed -n 1p <<<"$found" | tr ',' '\n' | grep -Fqix "$family"; then
        echo "make-pictures.sh: the font \"$family\" is not installed; on Debian: apt install $package" >&2
        exit 1
    fi
    sed -n 2p <<<"$found"
}
text_font="$(font_file Andika fonts-sil-andika)"

rm -rf "$work"
"$tool" "$scene" "$work"
rm -rf "$site/pictures"
mkdir -p "$site/pictures" "$site/icons" "$site/fonts"
for page in "$work"/*.png; do
    name="$(basename "$page" .png)"
    case "$name" in
    icon-*) cp "$page" "$site/icons/$name.png" ;;
    *) cwebp -quiet -q 55 -alpha_q 30 -m 6 "$page" -o "$site/pictures/$name.webp" ;;
    esac
done

# Latin letters, digits and punctuation: what the game's labels are written in.
# The cut is a changed font, which the font's licence (OFL) lets carry none of
# its Reserved Font Names ("Andika", "SIL"): it is renamed, keeps the copyright
# and licence records of its name table, and has the licence's text beside it.
rm -f "$site/fonts/"*.woff2
pyftsubset "$text_font" \
    --unicodes='U+0020-007E,U+00A0-00FF,U+2010-2027,U+2032-2033,U+20AC' \
    --name-IDs='*' --name-languages='*' \
    --layout-features='*' --flavor=woff2 --output-file="$site/fonts/text.woff2"
"$(dirname "$0")/rename_font.py" "$site/fonts/text.woff2" "Peek-a-Pair Text"
cp "$(dirname "$0")/OFL.txt" "$site/fonts/OFL.txt"

# Last, so that a failed run is made again.
cp "$work/atlas.json" "$site/pictures/atlas.json"
