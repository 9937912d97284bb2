#!/usr/bin/env bash
# Plays the same console script with the same seeds on two builds of the game
# (say, one with libstdc++ and one with libc++) and fails when they print
# anything different: a seed must deal the same boards with every compiler and
# standard library.
#   tools/same-boards.sh BUILD_A/src/app/peekapair BUILD_B/src/app/peekapair
set -euo pipefail

tool=same-boards
# shellcheck source=tools/play-two.sh
source "$(dirname "$0")/play-two.sh"

# Every level group, the random picks of the large boards, a few cards turned.
script=""
for level in 1 2 3 4 5 6 7 12 30 50 51 52 76 100; do
    script+="start Level$level"$'\n'"state"$'\n'
done
script+="card 0"$'\n'"card 1"$'\n'"frames 90"$'\n'"state"$'\n'"log"$'\n'

for seed in 0 1 42 4294967295; do
    play_two "with seed $seed" "$1" "$2" "$script" --mute --seed "$seed"
done
echo "same-boards: $1 and $2 deal the same boards for every seed tried"
