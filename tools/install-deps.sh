#!/usr/bin/env bash
# Installs what the game needs and is missing, from Debian 12's own archive:
#   tools/install-deps.sh play   the packages of debian-packages-play.txt: building and playing
#   tools/install-deps.sh test   those, the packages of debian-packages-test.txt and the npm
#                                packages of package-lock.json: every build and every test
# When everything is there it only asks dpkg, so a second run is quick.
set -euo pipefail

tool=install-deps
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
die() {
    echo "$tool: $*" >&2
    exit 1
}

case "${1:-}" in
play) lists=("$here/debian-packages-play.txt") ;;
test) lists=("$here/debian-packages-play.txt" "$here/debian-packages-test.txt") ;;
*) die "say what for: '$0 play' (building and playing) or '$0 test' (every build and test)" ;;
esac
what="$1"

packages=()
for list in "${lists[@]}"; do
    [[ -r "$list" ]] || die "cannot read the package list $list"
    mapfile -t -O "${#packages[@]}" packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
done

# A package counts as there when it is installed, or when an installed package
# provides it (as a Node.js from outside Debian provides npm): apt would
# otherwise replace that package with Debian's.
there_already() {
    dpkg-query -W -f='${db:Status-Status} ${Package} ${Provides}\n' 2>/dev/null |
        awk '$1 == "installed" { $1 = ""; print }' | tr ',' '\n' |
        sed -e 's/([^)]*)//g' -e 's/:[a-z0-9]*//g' | tr -s ' ' '\n' | grep -v '^$' | sort -u
}
mapfile -t missing < <(printf '%s\n' "${packages[@]}" | sort -u | comm -23 - <(there_already))

install_debian_packages() {
    ((${#missing[@]})) || return 0
    echo "$tool: installing ${missing[*]}"
    command -v apt-get >/dev/null || die "apt-get not found; please install these Debian packages: ${missing[*]}"
    local sudo=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || die "not root and no sudo; please install as root: ${missing[*]}"
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
        die "apt-get update failed; check the machine's package sources (/etc/apt/sources.list*)"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" ||
        die "apt-get could not install: ${missing[*]}"
}

# The npm packages of package.json, exactly as its lock file has them. A copy of
# the lock file inside node_modules tells that they are installed already. The
# install scripts stay off: nothing here needs building, and none may download.
install_npm_packages() {
    [[ -f "$root/package-lock.json" ]] || return 0
    cmp -s "$root/package-lock.json" "$root/node_modules/.installed-lock.json" && return 0
    command -v node >/dev/null || die "node not found; install Debian's nodejs (apt-get install nodejs)"
    command -v npm >/dev/null || die "npm not found; install Debian's npm (apt-get install npm)"
    local major
    major="$(node -p 'process.versions.node.split(".")[0]')"
    ((major >= 18)) || die "node $(node --version) is too old for the page tests; Debian 12's nodejs (18) or newer is needed"
    echo "$tool: installing the npm packages of package-lock.json"
    (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund --engine-strict) ||
        die "npm ci failed (see above); the packages are pinned in package-lock.json"
    cp "$root/package-lock.json" "$root/node_modules/.installed-lock.json"
}

install_debian_packages
[[ "$what" == test ]] && install_npm_packages
exit 0
