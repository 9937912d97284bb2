#!/usr/bin/env bash
# One archive of the browser build's site, ready to host:
#   make-dist.sh SITE_DIR ARCHIVE.tar.gz
# holds peekapair-web/site/ (the site as it is), peekapair-web/HOSTING.md (the
# hosting guide: HTTPS, the service worker's scope, the cache headers) and
# peekapair-web/copyright (the licence of every file). The same site makes the
# same archive, byte for byte.
set -euo pipefail
site="${1:?usage: make-dist.sh SITE_DIR ARCHIVE.tar.gz}" archive="${2:?usage: make-dist.sh SITE_DIR ARCHIVE.tar.gz}"
here="$(cd "$(dirname "$0")" && pwd)"

fail() {
    echo "make-dist.sh: $*" >&2
    exit 1
}
[[ -f "$site/index.html" ]] || fail "$site holds no index.html: build the site first (make web)"
[[ -f "$site/sw.js" ]] || fail "$site holds no sw.js: the site was not finished (tools/web/finish-site.mjs)"
! grep -q '@VERSION@\|@FILES@\|@VOICES@' "$site/sw.js" || fail "$site/sw.js still holds its placeholders: it was not finished"
python3 -B "$here/../check_licences.py" "$here/../../debian/copyright" --site "$site" >/dev/null ||
    fail "the site is not ready to host: a file above is under no licence of debian/copyright"

work="$(mktemp -d "${TMPDIR:-/tmp}/peekapair-web-dist.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/peekapair-web"
cp -r "$site" "$work/peekapair-web/site"
cp "$here/HOSTING.md" "$here/../../debian/copyright" "$work/peekapair-web/"
mkdir -p "$(dirname "$archive")"
# Names sorted, one owner and one time: the archive depends on the files only.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 --mode='u+rw,go+r,go-w' \
    -C "$work" -cf - peekapair-web | gzip -9n >"$archive.part"
mv "$archive.part" "$archive"
echo "make-dist.sh: $archive ($(du -h "$archive" | cut -f1))"
