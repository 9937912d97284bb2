#!/bin/bash
# Fetches Debian 12's own espeak-ng source, of the version of the espeak-ng-data
# installed here (the voice data the page's speech module carries), unpacked
# with Debian's patches, into OUT_DIR/espeak-ng, for the browser build's speech
# module (the family's photos' names said in the page). It reads the system's
# Debian sources, asks for their source packages in a private apt state of its
# own and leaves the system's apt settings and lists as they are. The one
# download of the browser build beyond the packages: nothing is fetched when
# OUT_DIR/espeak-ng already holds that version.
#   tools/web/espeak-source.sh OUT_DIR
set -euo pipefail

fail() { echo "espeak-source: $*" >&2; exit 1; }
[[ $# -eq 1 ]] || fail "usage: tools/web/espeak-source.sh OUT_DIR"
out=$1
version=$(dpkg-query -W -f='${Version}' espeak-ng-data 2>/dev/null) ||
  fail "espeak-ng-data is not installed (tools/debian-packages-play.txt lists it)"
[[ -f "$out/espeak-ng/.version" && "$(cat "$out/espeak-ng/.version")" == "$version" ]] && exit 0

command -v dpkg-source >/dev/null || fail "dpkg-source is missing (the package dpkg-dev)"
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -p "$state/lists/partial" "$state/archives/partial" "$state/sources.list.d"
# The system's Debian sources, each also for source packages.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$f" ]] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$state/sources.list.d/src.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$state/sources.list.d/$(basename "$f")"
done
touch "$state/sources.list.d/src.list"
apt=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/sources.list.d"
  -o "Dir::State::Lists=$state/lists" -o "Dir::Cache::Archives=$state/archives" -o "APT::Sandbox::User=root")
apt-get "${apt[@]}" -qq update || fail "the Debian source lists cannot be read (is the network reachable?)"
rm -rf "$out/espeak-ng" "$out/unpack"
mkdir -p "$out/unpack"
(cd "$out/unpack" && apt-get "${apt[@]}" -qq source "espeak-ng=$version") >/dev/null ||
  fail "Debian's source of espeak-ng $version cannot be fetched"
mv "$out/unpack"/espeak-ng-*/ "$out/espeak-ng"
rm -rf "$out/unpack"
echo "$version" >"$out/espeak-ng/.version"
echo "espeak-source: espeak-ng $version in $out/espeak-ng"
