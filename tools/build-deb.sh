#!/usr/bin/env bash
# Builds the Debian package from the debian/ folder as a Debian builder would,
# from a copy of the source tree (dpkg-buildpackage writes beside the tree it
# builds), and checks it and the source with lintian:
#   tools/build-deb.sh OUT_DIR
# leaves the .deb (and its debug symbols, .buildinfo, .changes) in OUT_DIR.
# The build needs debhelper and the packages of debian/control's Build-Depends.
set -euo pipefail
out="${1:?usage: build-deb.sh OUT_DIR}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

for tool in dpkg-buildpackage dh; do
    command -v "$tool" >/dev/null || {
        echo "build-deb.sh: $tool is missing; on Debian: apt install dpkg-dev debhelper" >&2
        exit 1
    }
done
version="$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)"
work="$(mktemp -d "${TMPDIR:-/tmp}/peekapair-deb.XXXXXX")"
trap 'rm -rf "$work"' EXIT
tree="$work/peekapair-$version"
mkdir -p "$tree" "$out"
# The files git knows and the new ones it does not ignore: no build folders.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$tree") || {
    echo "build-deb.sh: cannot copy the source tree of $source_dir (is it a git work tree?)" >&2
    exit 1
}
# The missing build dependencies, in one line, before anything is built.
(cd "$tree" && dpkg-checkbuilddeps) || exit 1
# The source package first, from the clean tree.
(cd "$work" && dpkg-source --build "peekapair-$version" >"$work/source.log" 2>&1) || {
    cat "$work/source.log" >&2
    echo "build-deb.sh: dpkg-source cannot build the source package" >&2
    exit 1
}
(cd "$tree" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
    dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) || {
    tail -n 40 "$work/build.log" >&2
    echo "build-deb.sh: dpkg-buildpackage failed (the last lines above)" >&2
    exit 1
}
find "$work" -maxdepth 1 -type f -name 'peekapair*' -exec mv -t "$out" {} +
echo "build-deb.sh: $(cd "$out" && ls peekapair_"$version"_*.deb) and the source package in $out"
