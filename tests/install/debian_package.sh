#!/usr/bin/env bash
# Builds the Debian package as `make deb` does, into a scratch folder, and
# checks it: its file list, its dependencies computed from the program, and
# lintian, which must find no error and no warning.
# Usage: debian_package.sh BUILD_DIR ASSETS_DIR APP_ID VERSION VOICES_DIR MODULE
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$1" assets="$2" app_id="$3" version="$4" voices="$5" module="$6"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs tools/debian-packages-test.txt)"
done
make_scratch
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir" -D CPACK_OUTPUT_FILE_PREFIX="$dir" >"$dir/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$dir/cpack.log")"
deb="$(ls "$dir"/peekapair_"$version"_*.deb)" || fail "cpack made no peekapair_${version}_*.deb: $(ls "$dir")"

# Files only: dpkg-deb lists them as ./usr/...; the program lies in /usr/games.
actual="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)"
same_files "the package" "$(expected_files games "$assets" "$app_id" "$voices" "$module")" "$actual"
mode="$(dpkg-deb -c "$deb" | awk '$6 == "./usr/games/peekapair" { print $1 }')"
[[ "$mode" == "-rwxr-xr-x" ]] || fail "the program's mode in the package is $mode"
mode="$(dpkg-deb -c "$deb" | awk -v f="./usr/$module" '$6 == f { print $1 }')"
[[ "$mode" == "-rw-r--r--" ]] || fail "the speech module's mode in the package is '$mode'"

depends="$(dpkg-deb -f "$deb" Depends)"
names="$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")"
for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 \
    libfreetype6 libharfbuzz0b libc6 fonts-noto-color-emoji fonts-sil-andika \
    libespeak-ng1 espeak-ng-data libopusenc0 libopusfile0; do
    grep -Fqx "$package" <<<"$names" || fail "the package does not depend on $package: $depends"
done
# The menu entry starts the program where the package put it.
dpkg-deb -x "$deb" "$dir/unpacked"
entry="$dir/unpacked/usr/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the package's $app_id.desktop"
grep -qx 'Exec=/usr/games/peekapair' "$entry" || fail "the package's menu entry runs $(grep '^Exec=' "$entry")"
[[ "$("$dir/unpacked/usr/games/peekapair" --version)" == "peekapair $version" ]] ||
    fail "the packaged program does not say its version"

[[ "$(dpkg-deb -f "$deb" Section)" == games ]] || fail "the package is not in the section games"

# lintian ends with a failure on errors; warnings are refused here too.
lintian --fail-on error,warning "$deb" >"$dir/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'running with root' "$dir/lintian.log")"
echo "package $(basename "$deb") checked"
