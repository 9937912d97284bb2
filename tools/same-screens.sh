#!/usr/bin/env bash
# Visits every screen of the game on two builds, in landscape and in portrait,
# and fails when they draw, report or log anything different: a change to how
# the scene is read or built must leave what the child sees the same.
#   tools/same-screens.sh BUILD_A/src/app/peekapair BUILD_B/src/app/peekapair
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM_A PROGRAM_B" >&2
    exit 2
fi

work="$(mktemp -d)"
trap '[[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT; [[ -n ${KEEP:-} ]] && echo "$work"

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
for gallery in Animals Food Toys Outdoors Home; do
    screens+=("click Menu/Galleries/Choices/$gallery"$'\n')
    screens+=("click Menu/${gallery}Gallery/Pages/Page1/Picture1"$'\n')
    screens+=("click Menu/${gallery}Gallery/Popup/Close"$'\n'"click Menu/${gallery}Gallery/Home"$'\n'"click Menu/MainMenu/Gallery"$'\n')
done
screens+=(
    $'click Menu/Galleries/Home\nclick Menu/MainMenu/GrownUps\n'
    $'click Menu/ParentalGate/Close\ncall Menu/Promotion|ShowHide|Show\n'
    $'click Menu/Promotion/Close\nstart Level30\n'
    $'click HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nframes 1\nclick HUD/Hint\nseconds 2\n'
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
    for side in a b; do
        program="$1"
        [[ $side == b ]] && program="$2"
        rm -rf "$work/data"
        printf '%s' "$script" |
            "$program" --headless --seed 7 --data-dir "$work/data" \
                --settings "$work/settings.json" >"$work/$side.out" 2>"$work/$side.err" || {
            echo "same-screens: $program failed in $orientation:" >&2
            grep -m3 error "$work/$side.out" >&2 || cat "$work/$side.err" >&2
            exit 1
        }
    done
    if ! cmp -s "$work/a.out" "$work/b.out"; then
        echo "same-screens: $1 and $2 differ in $orientation:" >&2
        { diff "$work/a.out" "$work/b.out" || true; } | head -4 | cut -c1-300 >&2
        exit 1
    fi
    lines=$(wc -l <"$work/a.out")
    ((lines > ${#screens[@]} * 3)) || { echo "same-screens: too little output in $orientation" >&2; exit 1; }
done
echo "same-screens: $1 and $2 show the same on every screen, in both orientations"
