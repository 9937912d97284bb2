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

# Both speak every language the game speaks: each text of the menu entry and
# each summary, caption and paragraph of the metainfo has its translation.
for lang in fr de es; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$desktop" || fail "the menu entry has no ${key}[$lang]"
    done
    for tag in summary caption p; do
        untranslated="$(grep -c "<$tag>" "$metainfo" || true)"
        translated="$(grep -c "<$tag xml:lang=\"$lang\">" "$metainfo" || true)"
        [[ "$untranslated" -gt 0 && "$translated" == "$untranslated" ]] ||
            fail "the metainfo has $translated <$tag> in $lang for $untranslated in English"
    done
done
# The controls it supports, and where to report a fault and find the sources.
for control in pointing touch keyboard gamepad; do
    grep -q "<control>$control</control>" "$metainfo" || fail "the metainfo does not name the control $control"
done
for url in homepage bugtracker vcs-browser; do
    grep -q "<url type=\"$url\">https://" "$metainfo" || fail "the metainfo has no $url link"
done
grep -A1 '<release version=' "$metainfo" | grep -q '<description>' || fail "the metainfo's release has no notes"
grep -q 'page on privacy' "$metainfo" || fail "the metainfo does not point to the privacy page"
# The manual page sends the reader to the installed README.
grep -q 'share/doc/peekapair/README.md' <<<"$manual" || fail "the manual page does not name the installed README"
[[ -f "$share/doc/peekapair/README.md" ]] || fail "the README is not installed under share/doc/peekapair"

# The screenshots it names were taken by this build, at the size it states.
for shot in menu board gallery; do
    grep -q "/$shot.png</image>" "$metainfo" || fail "the metainfo names no $shot.png"
    file="$build/packaging/screenshots/$shot.png"
    [[ -f "$file" ]] || fail "the build took no $file"
    [[ "$(png_size "$file")" == 1280x800 ]] || fail "$file is $(png_size "$file"), not the 1280x800 the metainfo states"
done
echo "menu entry and metainfo valid"
