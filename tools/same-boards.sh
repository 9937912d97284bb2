#!/usr/bin/env bash
# Plays the same console script with the same seeds on two builds of the game
# (say, one with libstdc++ and one with libc++) and fails when they print
# anything different: a seed must deal the same boards with every compiler and
# standard library.
#   tools/same-boards.sh BUILD_A/src/app/peekapair BUILD_B/src/app/peekapair
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM_A PROGRAM_B" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every level group, the random picks of the large boards, a few cards turned.
script=""
for level in 1 2 3 4 5 6 7 12 30 50 51 52 76 100; do
    script+="start Level$level"$'\n'"state"$'\n'
done
script+="card 0"$'\n'"card 1"$'\n'"frames 90"$'\n'"state"$'\n'"log"$'\n'

for seed in 0 1 42 4294967295; do
    for side in a b; do
        program="$1"
        [[ $side == b ]] && program="$2"
        rm -rf "$work/data"
        printf '%s' "$script" |
            "$program" --headless --mute --seed "$seed" --data-dir "$work/data" \
                --settings "$work/settings.json" >"$work/$side.out" 2>"$work/$side.err" || {
            echo "same-boards: $program failed with seed $seed:" >&2
            cat "$work/$side.err" >&2
            exit 1
        }
    done
    if ! cmp -s "$work/a.out" "$work/b.out"; then
        echo "same-boards: seed $seed deals differently in $1 and $2:" >&2
        { diff "$work/a.out" "$work/b.out" || true; } | head -4 | cut -c1-300 >&2
        exit 1
    fi
    [[ -s $work/a.out ]] || { echo "same-boards: no output with seed $seed" >&2; exit 1; }
done
echo "same-boards: $1 and $2 deal the same boards for every seed tried"
