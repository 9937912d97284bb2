#!/usr/bin/env bash
# The site's pictures, icons and text font:
#   make-pictures.sh ATLAS_TOOL SCENE_FILE WORK_DIR SITE_DIR
# draws every picture the scene uses into atlas pages (PNG, in WORK_DIR), turns
# them into WebP for the site (at a quality where the emoji's flat colours and
# edges look as in the PNG, at under a quarter of its size), and cuts the text
# font down to the letters the game writes.
set -euo pipefail
tool="$1" scene="$2" work="$3" site="$4"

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
pyftsubset /usr/share/fonts/truetype/andika/Andika-Regular.ttf \
    --unicodes='U+0020-007E,U+00A0-00FF,U+2010-2027,U+2032-2033,U+20AC' \
    --layout-features='*' --flavor=woff2 --output-file="$site/fonts/andika.woff2"

# Last, so that a failed run is made again.
cp "$work/atlas.json" "$site/pictures/atlas.json"
