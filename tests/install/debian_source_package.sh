#!/usr/bin/env bash
# Builds the Debian package from debian/ (tools/build-deb.sh, dpkg-buildpackage)
# and checks what Debian asks of it: the files of the package, the C++ runtime
# linked shared, the hardening of dpkg-buildflags (PIE, full RELRO, stack
# protector, fortified functions), the menu entry's full path, and lintian
# --pedantic on the binary and the source package with no error and no warning.
# Usage: debian_source_package.sh SOURCE_DIR ASSETS_DIR APP_ID VERSION VOICES_DIR MODULE
set -euo pipefail
source "$(dirname "$0")/common.sh"
source_dir="$1" assets="$2" app_id="$3" version="$4" voices="$5" module="$6"

for tool in dpkg-buildpackage dh lintian readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (debhelper, dpkg-dev, lintian, binutils)"
done
make_scratch
"$source_dir/tools/build-deb.sh" "$dir/out" >"$dir/build.log" 2>&1 || fail "build-deb.sh: $(cat "$dir/build.log")"
deb="$dir/out/peekapair_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$dir/out")"

actual="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)"
same_files "the package of debian/" "$(expected_files games "$assets" "$app_id" "$voices" "$module")" "$actual"

dpkg-deb -x "$deb" "$dir/unpacked"
program="$dir/unpacked/usr/games/peekapair"
dynamic="$(readelf -dW "$program")"
grep -q 'NEEDED.*\[libstdc++\.so\.6\]' <<<"$dynamic" || fail "the program does not link the shared C++ runtime"
grep -q 'FLAGS_1.*NOW.*PIE' <<<"$dynamic" || fail "the program is not a PIE bound now: $(grep FLAGS <<<"$dynamic")"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
symbols="$(readelf --dyn-syms -W "$program")"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program is built without the stack protector"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "the program calls no fortified function (_FORTIFY_SOURCE)"
grep -qx 'Exec=/usr/games/peekapair' "$dir/unpacked/usr/share/applications/$app_id.desktop" ||
    fail "the menu entry runs $(grep '^Exec=' "$dir/unpacked/usr/share/applications/$app_id.desktop")"
[[ "$("$program" --version)" == "peekapair $version" ]] || fail "the packaged program does not say its version"
depends="$(dpkg-deb -f "$deb" Depends)"
names="$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")"
for package in libstdc++6 fonts-noto-color-emoji fonts-sil-andika espeak-ng-data libfontconfig1; do
    grep -Fqx "$package" <<<"$names" || fail "the package does not depend on $package: $depends"
done

lintian --pedantic --fail-on error,warning "$deb" "$dir/out/peekapair_$version.dsc" >"$dir/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'running with root' "$dir/lintian.log")"
echo "package $(basename "$deb") and its source checked"
