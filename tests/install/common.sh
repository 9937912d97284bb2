# shellcheck shell=bash
# Helpers of the install tests, sourced by them.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Sets dir to a scratch folder that is removed when the test ends, however it ends.
make_scratch() {
    dir="$(mktemp -d "${TMPDIR:-/tmp}/peekapair-install-test.XXXXXX")"
    trap 'rm -rf "$dir"' EXIT
}

# The files a prefix of the game holds, one per line, sorted: PROGRAM_DIR is
# bin or games; the speech module lies at MODULE; every file of the assets
# folder lies in share/peekapair, and every voice the build spoke (VOICES,
# <language>/<Name>.opus) in its voices folder.
expected_files() {
    local program_dir="$1" assets="$2" app_id="$3" voices="$4" module="$5"
    {
        echo "$program_dir/peekapair"
        echo "$module"
        echo "share/applications/$app_id.desktop"
        echo "share/metainfo/$app_id.metainfo.xml"
        for size in 48 64 128 256; do
            echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        done
        echo "share/man/man6/peekapair.6.gz"
        echo "share/doc/peekapair/copyright"
        echo "share/doc/peekapair/changelog.gz"
        echo "share/doc/peekapair/PRIVACY.md"
        echo "share/doc/peekapair/README.md"
        (cd "$assets" && find . -type f | sed 's|^\./|share/peekapair/|')
        (cd "$voices" && find . -type f -name '*.opus' | sed 's|^\./|share/peekapair/voices/|')
    } | LC_ALL=C sort
}

# Compares two sorted lists of files; names what is missing and what is extra.
same_files() {
    local what="$1" expected="$2" actual="$3"
    if ! diff -u <(echo "$expected") <(echo "$actual") >&2; then
        fail "$what: the files differ from the expected list (- missing, + not expected)"
    fi
}

# Width and height of a PNG file, from its header.
png_size() {
    local bytes
    bytes="$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ')"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$bytes"
    echo "$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))x$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
}
