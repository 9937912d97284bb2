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

if ((${#missing[@]} == 0)); then
    exit 0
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
