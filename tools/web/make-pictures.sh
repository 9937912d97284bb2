#!/usr/bin/env bash
# The site's pictures, icons and text font:
#   make-pictures.sh ATLAS_TOOL SCENE_FILE WORK_DIR SITE_DIR
# draws every picture the scene uses from the emoji set's vector sources (Noto
# Emoji's SVGs, the npm package @iconify-json/noto) at three sizes: the font's
# own into atlas pages, one a category, which the service worker keeps on the
# first visit so that every category plays offline; twice that, one file a
# picture, for a phone's cards and the menus' larger buttons; and the gallery's
# large view's size. The page fetches a picture's sharper file only where it is
# shown larger than its cell holds, and the worker keeps it as it passes. All
# are turned into WebP for the site (at a quality where the emoji's flat colours
# and edges look as in the PNG, at under a quarter of its size). It also cuts
# the text font down to the letters the game writes.
# The checkout's node_modules holds the emoji set (npm ci).
set -euo pipefail
tool="$1" scene="$2" work="$3" site="$4"
here="$(dirname "$0")"

# Heights in pixels (the width is the colour font's, 136/128 of it). The atlas
# is at the font's size, as sharp as a desktop's cards at one device pixel a
# canvas pixel and everything a phone shows small. A card is at most 208 canvas
# pixels, its picture 0.78 of that; a phone upright at three device pixels a
# CSS pixel shows 1.63 device pixels a canvas pixel, so a card's picture needs
# 264 x 248 pixels: twice the font's 136 x 128, the sharp size. The large
# view's picture, 0.78 of 500 canvas pixels, is drawn for up to two device
# pixels a canvas pixel (a tablet, a large window on a dense screen): six times
# the font's size. Whole multiples of the sources' 128 units keep their
# straight edges on the pixel grid.
ATLAS_HEIGHT=128
SHARP_HEIGHT=256
LARGE_HEIGHT=768

command -v rsvg-convert >/dev/null || {
    echo "make-pictures.sh: rsvg-convert is missing; on Debian: apt install librsvg2-bin" >&2
    exit 1
}

# Each SVG drawn at a height, into a folder of PNGs of the same names.
draw_svgs() {
    local from="$1" to="$2" height="$3"
    mkdir -p "$to"
    # Two at a time, as the rest of the build.
    find "$from" -name '*.svg' -print0 | HEIGHT="$height" TO="$to" xargs -0 -r -n 16 -P 2 sh -c '
        for svg in "$@"; do
            name="$(basename "$svg" .svg)"
            rsvg-convert --height "$HEIGHT" --keep-aspect-ratio "$svg" -o "$TO/$name.png" ||
                { echo "make-pictures.sh: rsvg-convert cannot draw $svg" >&2; exit 255; }
        done' sh
}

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
mkdir -p "$work"
"$tool" --list "$scene" >"$work/emoji.txt"
node "$here/emoji-svgs.mjs" "$work/emoji.txt" "$work/svg"
for size in cells:$ATLAS_HEIGHT sharp:$SHARP_HEIGHT large:$LARGE_HEIGHT; do
    draw_svgs "$work/svg" "$work/${size%%:*}" "${size#*:}"
done
"$tool" "$scene" "$work/atlas" --pictures "$work/cells" --sharp "$work/sharp" --large "$work/large"

# The atlas pages are what every first visit sends: a lower quality for their
# colours, and their edges' transparency in fewer steps, make them a fifth
# smaller (0.35 MB for the six), at a look at the font's size that stays the
# emoji's (the page tests compare each with the font's own picture).
webp_page() { cwebp -quiet -q 40 -alpha_q 10 -m 6 "$1" -o "$2"; }
rm -rf "$site/pictures"
mkdir -p "$site/pictures/sharp" "$site/pictures/large" "$site/icons" "$site/fonts"
for page in "$work/atlas"/*.png; do
    name="$(basename "$page" .png)"
    case "$name" in
    icon-*) cp "$page" "$site/icons/$name.png" ;;
    *) webp_page "$page" "$site/pictures/$name.webp" ;;
    esac
done
for size in sharp large; do
    find "$work/$size" -name '*.png' -print0 | TO="$site/pictures/$size" xargs -0 -r -n 16 -P 2 sh -c '
        for picture in "$@"; do
            cwebp -quiet -q 55 -alpha_q 30 -m 6 "$picture" -o "$TO/$(basename "$picture" .png).webp" || exit 255
        done' sh
done
# The emoji set's licence, which its pictures carry (Apache-2.0 asks for its text beside them).
cp /usr/share/common-licenses/Apache-2.0 "$site/pictures/LICENSE-Apache-2.0.txt"

# Latin letters, digits and punctuation: what the game's labels are written in.
# The cut is a changed font, which the font's licence (OFL) lets carry none of
# its Reserved Font Names ("Andika", "SIL"): it is renamed, keeps the copyright
# and licence records of its name table, and has the licence's text beside it.
rm -f "$site/fonts/"*.woff2
pyftsubset "$text_font" \
    --unicodes='U+0020-007E,U+00A0-00FF,U+2010-2027,U+2032-2033,U+20AC' \
    --name-IDs='*' --name-languages='*' \
    --layout-features='*' --flavor=woff2 --output-file="$site/fonts/text.woff2"
"$here/rename_font.py" "$site/fonts/text.woff2" "Peek-a-Pair Text"
cp "$here/OFL.txt" "$site/fonts/OFL.txt"

# Last, so that a failed run is made again.
cp "$work/atlas/atlas.json" "$site/pictures/atlas.json"
