#!/usr/bin/env bash
# The installed menu entry and AppStream metainfo pass the desktop's own
# validators, and the metainfo declares the in-game advertising.
# Usage: desktop_files_valid.sh BUILD_DIR APP_ID
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$1" app_id="$2"

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs tools/debian-packages-test.txt)"
done
make_scratch
DESTDIR="$dir/stage" cmake --install "$build" --prefix /usr >/dev/null
share="$dir/stage/usr/share"

desktop="$share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
grep -qx 'Categories=Game;KidsGame;Education;' "$desktop" || fail "the menu categories are not Game, KidsGame, Education"
grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry does not name the installed icon $app_id"

metainfo="$share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -q '<content_attribute id="money-advertising">intense</content_attribute>' "$metainfo" ||
    fail "the content rating does not declare the advertising"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the menu entry"

# The installed manual page documents every option that --help lists.
manual="$(zcat "$share/man/man6/peekapair.6.gz" | sed 's/\\-/-/g')"
options="$("$build/src/app/peekapair" --help | grep -o '^  --[a-z-]*' | tr -d ' ')"
[[ -n "$options" ]] || fail "--help lists no options"
for option in $options; do
    grep -q -- "^\.B[I]* $option\b" <<<"$manual" || fail "the manual page does not document $option"
done

# The screenshots it names were taken by this build, at the size it states.
for shot in menu board gallery; do
    grep -q "/$shot.png</image>" "$metainfo" || fail "the metainfo names no $shot.png"
    file="$build/packaging/screenshots/$shot.png"
    [[ -f "$file" ]] || fail "the build took no $file"
    [[ "$(png_size "$file")" == 1280x800 ]] || fail "$file is $(png_size "$file"), not the 1280x800 the metainfo states"
done
echo "menu entry and metainfo valid"
