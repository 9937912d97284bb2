#!/usr/bin/env bash
# Visits every screen of the game on two builds, in landscape and in portrait,
# and fails when they draw, report or log anything different: a change to how
# the scene is read or built must leave what the child sees the same.
#   tools/same-screens.sh BUILD_A/src/app/peekapair BUILD_B/src/app/peekapair
set -euo pipefail

tool=same-screens
# shellcheck source=tools/play-two.sh
source "$(dirname "$0")/play-two.sh"

look=$'frames 2\ndraw\nstate\nlog\n'
# Every screen, each reached from the one before; the whole tree at the start
# and on a large board.
screens=(
    $'objects\n'
    $'click Menu/MainMenu/Categories/Food\n'
    $'click Menu/MainMenu/Sound\nclick Menu/MainMenu/Sound\n'
    $'click Menu/MainMenu/Play\n'
    $'click Menu/LevelSelect/NextPage\n'
    $'click Menu/LevelSelect/NextPage\nclick Menu/LevelSelect/NextPage\nclick Menu/LevelSelect/NextPage\n'
    $'click Menu/LevelSelect/PreviousPage\n'
    $'click Menu/LevelSelect/Home\n'
    $'start Level1\ncard 0\ncard 1\nframes 60\n'
    $'click HUD/Home\nframes 1\nclick Menu/MainMenu/Gallery\n'
)
# A level won by its hints, one a frame.
hints=""
for _ in $(seq 17); do hints+=$'click HUD/Hint\nframes 1\n'; done
hints+=$'seconds 2\n'
for gallery in Animals Food Toys Outdoors Home; do
    screens+=("click Menu/Galleries/Choices/$gallery"$'\n')
    screens+=("click Menu/${gallery}Gallery/Pages/Page1/Picture1"$'\n')
    screens+=("click Menu/${gallery}Gallery/Popup/Close"$'\n'"click Menu/${gallery}Gallery/Home"$'\n'"click Menu/MainMenu/Gallery"$'\n')
done
screens+=(
    $'click Menu/Galleries/Home\nclick Menu/MainMenu/GrownUps\n'
    $'click Menu/ParentalGate/Close\ncall Menu/Promotion|ShowHide|Show\n'
    $'click Menu/Promotion/Close\nstart Level30\n'
    "$hints"
    $'click WinSplash\n'
    $'adclose\n'
    $'call RewardPanel|ShowHide|Show\n'
    $'call RewardPanel|ShowHide|Hide\ncall NoRewardPanel|ShowHide|Show\n'
    $'call NoRewardPanel|ShowHide|Hide\nstart Level51\ncard 3\ncard 4\nframes 60\n'
    $'start Level100\nobjects Boards/Hard/Level100Mode\ncall Boards/Hard/Level100Mode/Card7|CustomButton|FlipCard\n'
    $'card 0\ncard 59\nframes 90\n'
)

for orientation in landscape portrait; do
    script=$'orientation '"$orientation"$'\nseconds 3\n'
    for steps in "${screens[@]}"; do script+="$steps$look"; done
    play_two "in $orientation" "$1" "$2" "$script" --seed 7
    lines=$(wc -l <"$work/a.out")
    ((lines > ${#screens[@]} * 3)) || { echo "same-screens: too little output in $orientation" >&2; exit 1; }
done
echo "same-screens: $1 and $2 show the same on every screen, in both orientations"
