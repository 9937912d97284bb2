#!/usr/bin/env bash
# Times each part of `make test` in a fresh clone, one part after another, in the
# order `make test` runs them, and prints a table: wall time and the CPU seconds
# (user + sys) of each. CPU seconds do not depend on what else the machine runs,
# so they compare across runs on a shared machine; wall time says what a
# developer waits.
#   bench/test-run/time-parts.sh REPO COMMIT CLONE_DIR [CORES]
# CORES (for example 13,14) pins every part to those cores with taskset, as a
# 2-core machine would run it. The clone folder is removed first.
set -euo pipefail

[[ $# -ge 3 ]] || { echo "usage: $0 REPO COMMIT CLONE_DIR [CORES]" >&2; exit 2; }
repo="$(cd "$1" && pwd)" commit="$2" clone="$3" cores="${4:-}"
parts_file="${PARTS:-$(cd "$(dirname "$0")" && pwd)/parts.txt}"
[[ -r "$parts_file" ]] || { echo "$0: cannot read the list of parts $parts_file" >&2; exit 2; }
pin=()
[[ -n "$cores" ]] && pin=(taskset -c "$cores")
jobs=2

rm -rf "$clone"
git clone -q "$repo" "$clone"
git -C "$clone" checkout -q "$commit"
ln -s "$repo/node_modules" "$clone/node_modules"
cd "$clone"
table="$clone.parts.tsv"
printf 'part\twall_s\tcpu_s\n' >"$table"

# One part: its name and its command, timed; a failing part stops the run.
part() {
    local name="$1"
    shift
    local log="$clone.$name.log"
    local stats="$clone.$name.time"
    echo "== $name: $*" >&2
    if ! /usr/bin/time -f '%e %U %S' -o "$stats" "${pin[@]}" "$@" >"$log" 2>&1; then
        echo "$name failed; see $log" >&2
        tail -20 "$log" >&2
        exit 1
    fi
    awk -v n="$name" '{ printf "%s\t%.0f\t%.0f\n", n, $1, $2 + $3 }' "$stats" >>"$table"
}

timed_parts() {
    local start=$SECONDS
    "$@"
    echo "total wall $((SECONDS - start)) s" >&2
}

run_all() {
    while read -r name command; do
        [[ -z "$name" || "$name" == \#* ]] && continue
        part "$name" bash -c "$command"
    done <"$parts_file"
}

timed_parts run_all
awk -F'\t' 'NR > 1 { w += $2; c += $3 } { print } END { printf "total\t%d\t%d\n", w, c }' "$table" | column -t -s "$(printf '\t')"
