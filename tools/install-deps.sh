#!/usr/bin/env bash
# Installs the Debian packages of tools/debian-packages.txt that are not installed
# yet. When every package is there it only asks dpkg, so a second run is quick.
set -euo pipefail

list="${1:-$(dirname "$0")/debian-packages.txt}"
if [[ ! -r "$list" ]]; then
    echo "install-deps: cannot read the package list $list" >&2
    exit 1
fi

mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')

missing=()
for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == "installed" ]] || missing+=("$package")
done

# The npm packages of package.json, exactly as its lock file has them. A copy of
# the lock file inside node_modules tells that they are installed already. The
# install scripts stay off: nothing here needs building, and none may download.
install_npm_packages() {
    local root
    root="$(cd "$(dirname "$0")/.." && pwd)"
    [[ -f "$root/package-lock.json" ]] || return 0
    if cmp -s "$root/package-lock.json" "$root/node_modules/.installed-lock.json"; then
        return 0
    fi
    if ! command -v npm >/dev/null; then
        echo "install-deps: npm not found; please install Node.js 20 with npm" >&2
        return 1
    fi
    echo "install-deps: installing the npm packages of package-lock.json"
    (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund) &&
        cp "$root/package-lock.json" "$root/node_modules/.installed-lock.json"
}

if ((${#missing[@]} == 0)); then
    install_npm_packages
    exit $?
fi

echo "install-deps: installing ${missing[*]}"
if ! command -v apt-get >/dev/null; then
    echo "install-deps: apt-get not found; please install these Debian packages: ${missing[*]}" >&2
    exit 1
fi

sudo=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: not root and no sudo; please install as root: ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
install_npm_packages
