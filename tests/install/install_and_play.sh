#!/usr/bin/env bash
# Installs the game into a temporary DESTDIR, as `make install` does, and plays
# the installed copy from its install folder: it finds its own data, keeps the
# child's progress in the user's folder, wins a level headless, draws its window,
# and still plays once its prefix is moved elsewhere.
# Usage: install_and_play.sh BUILD_DIR ASSETS_DIR APP_ID VERSION VOICES_DIR MODULE
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$1" assets="$2" app_id="$3" version="$4" voices="$5" module="$6"

make_scratch
DESTDIR="$dir/stage" cmake --install "$build" --prefix /opt/peekapair >"$dir/install.log" ||
    fail "cmake --install failed: $(cat "$dir/install.log")"
prefix="$dir/stage/opt/peekapair"
[[ -d "$prefix" ]] || fail "nothing was installed under DESTDIR/PREFIX ($prefix)"

actual="$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
same_files "make install" "$(expected_files bin "$assets" "$app_id" "$voices" "$module")" "$actual"
for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ "$(png_size "$icon")" == "${size}x${size}" ]] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
done

program="$prefix/bin/peekapair"
[[ "$("$program" --version)" == "peekapair $version" ]] || fail "--version says '$("$program" --version)'"

# A child's first game: no options but the headless console, a fresh home.
home="$dir/home"
mkdir -p "$home"
play() {
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$@" --headless --seed 3
}
win='start Level1
click HUD/Hint
seconds 1
click HUD/Hint
seconds 2
state
prefs Level1Button'
out="$(play "$program" <<<"$win" 2>"$dir/errors")" || fail "the installed game failed: $(cat "$dir/errors")"
state="$(grep '"lastMode"' <<<"$out")" || fail "no state was printed: $out"
grep -q '"lastMode":"Level1"' <<<"$state" || fail "level 1 was not started: $state"
grep -q '"matchsNeeded":2,"matchsATM":2' <<<"$state" || fail "not every pair was found: $state"
grep -q '"winSplash1":true' <<<"$state" || fail "the win splash is not shown: $state"
grep -q '{"key":"Level1Button","value":1}' <<<"$out" || fail "the win was not stored: $out"
[[ -f "$home/.local/share/peekapair/progress.sqlite3" ]] || fail "no progress store in the user's folder"

# The family's photos: the installed copy says their names with espeak-ng as it
# plays, and keeps the voices beside the photos.
photos="$home/.local/share/peekapair/photos"
mkdir -p "$photos"
python3 - "$photos" <<'PNG'
import struct, sys, zlib
def png(colour):
    rows = b"".join(b"\x00" + bytes(colour) * 16 for _ in range(16))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
for name, colour in (("Grandma", (200, 40, 40)), ("Our dog", (40, 40, 200))):
    open(f"{sys.argv[1]}/{name}.png", "wb").write(png(colour))
PNG
voices="$photos/.peekapair/voices/en"
spoken() { find "$voices" -name '*.opus' 2>/dev/null | wc -l; }
# The console waits for the photos (read while its menu is shown), then quits
# once both voices are there (or after 30 s).
( echo photos; for _ in $(seq 300); do [[ "$(spoken)" == 2 ]] && break; sleep 0.1; done; echo quit ) |
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 HOME="$home" \
        "$program" --headless --seed 3 >/dev/null 2>"$dir/errors" ||
    fail "the installed game failed with photos: $(cat "$dir/errors")"
[[ "$(spoken)" == 2 ]] || fail "the installed game made $(spoken) voices of 2 photos: $(cat "$dir/errors")"
[[ "$(find "$photos/.peekapair/squares" -name '*.square' | wc -l)" == 2 ]] || fail "the photos' squares are not kept"

# Without its speech module the installed copy plays the photos silent, and one
# line names what could not be loaded and where.
rm -r "$voices"
mv "$prefix/$module" "$dir/speech.so.aside"
out="$(printf 'photos\nclick Menu/MainMenu/Categories/Photos\nstart Level1\nstate\n' | play "$program" 2>"$dir/errors")" ||
    fail "the installed game failed without its speech module: $(cat "$dir/errors")"
grep -q '"active":true' <<<"$out" || fail "no photo level was played without the speech module: $out"
expected="photo voices: cannot load the speech module $prefix/$module ($prefix/$module: cannot open shared object file"
[[ "$(wc -l <"$dir/errors")" == 1 && "$(cat "$dir/errors")" == "$expected"* ]] ||
    fail "without the speech module stderr is not the one line '$expected...': $(cat "$dir/errors")"
[[ "$(spoken)" == 0 ]] || fail "$(spoken) voices were made without the speech module"
mv "$dir/speech.so.aside" "$prefix/$module"
rm -r "$photos"

# The window of the installed copy draws the menu, under SDL's offscreen driver,
# and says the picture names from its own voices in the locale's language.
printf 'frames 2\nscreenshot %s\nlog\n' "$dir/menu.png" >"$dir/shot.txt"
out="$(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u LC_ALL -u LC_MESSAGES HOME="$home" LANG=fr_FR.UTF-8 \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" --script "$dir/shot.txt" --mute 2>"$dir/errors")" ||
    fail "the installed game's window failed: $(cat "$dir/errors")"
[[ "$(png_size "$dir/menu.png")" == 1280x800 ]] || fail "the installed game's window drew $(png_size "$dir/menu.png")"
grep -q "the picture names are said from $prefix/share/peekapair/voices/fr\"" <<<"$out" ||
    fail "the installed game does not say the names from its own French voices: $out"
[[ -s "$prefix/share/peekapair/voices/fr/Dog.opus" ]] || fail "no French voice of Dog in $prefix"

# The prefix moved elsewhere: the copy still finds its own data, and the win
# is read back from the store.
mv "$prefix" "$dir/moved"
out="$(play "$dir/moved/bin/peekapair" <<<"prefs Level1Button" 2>"$dir/errors")" ||
    fail "the moved copy failed: $(cat "$dir/errors")"
[[ "$out" == '{"key":"Level1Button","value":1}' ]] || fail "the moved copy read '$out'"

# Without its data the program says what is missing and stops.
rm "$dir/moved/share/peekapair/scene.json"
status=0
play "$dir/moved/bin/peekapair" </dev/null >/dev/null 2>"$dir/errors" || status=$?
[[ $status -eq 3 ]] || fail "without its data the program ended with status $status, not 3"
grep -q "share/peekapair/scene.json" "$dir/errors" || fail "the message does not name the missing file: $(cat "$dir/errors")"
echo "installed, played and won from $prefix"
